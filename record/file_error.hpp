#pragma once
// The one stop of the file layer.
#include <stdexcept>
#include <string>

namespace wt::rec {

// A file that cannot be opened, read or written, or a keyboard answer that
// is not a number: what() is a one-line report naming the file as opened
// (directory included) and, where it applies, the record, the columns of the
// field and the text found there. Only the program entry turns it into
// output and an exit status.
struct FileError : std::runtime_error {
  explicit FileError(const std::string& report) : std::runtime_error(report) {}
  static constexpr int status = 2;
};

}  // namespace wt::rec
