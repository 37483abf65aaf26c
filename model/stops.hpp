#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

namespace wt {

// The ways a run ends early besides the file layer's own (rec::FileError).
// Only the program entry turns them into console output and an exit status;
// routines throw them, tests expect them.

// A failed check of the program's own: what() is the exact console text
// (one or more lines, separated by '\n', without the final line end).
struct CheckStop : std::runtime_error {
  explicit CheckStop(const std::string& console_text) : std::runtime_error(console_text) {}
  static constexpr int status = 1;
};

// The surface has become non-finite: what() names NSTEP, TIME and the cell.
struct UnstableStop : std::runtime_error {
  explicit UnstableStop(const std::string& report) : std::runtime_error(report) {}
  static constexpr int status = 3;
};

// A component-file message of its own ("Can not open spectdat.in file",
// "Can not read spectdat.in data"): what() is the console text, and report
// the line for standard error that says where and what: the file and, where
// it applies, the record, the columns and the value. The run ends with the
// file layer's status.
struct ComponentFileStop : std::runtime_error {
  ComponentFileStop(const std::string& console_text, std::string report_line)
      : std::runtime_error(console_text), report(std::move(report_line)) {}
  std::string report;
  static constexpr int status = 2;
};

// The values in the texts of the stops.
// A real value: six significant digits, upper case ("1E+308", "0.11",
// "-0.5", "INF", "NAN").
std::string stop_value(double v);
// "NAME = value (calcnd_d, RECORD r, COLUMNS a-b)": a run parameter as read
// and where it stands in the control file (records 3 to 10, ten columns a
// field).
std::string control_value(const char* name, double v);
std::string control_value(const char* name, std::int32_t v);

}  // namespace wt
