#pragma once
// Shared test helpers: scratch directories, files, runs of the executables.
#include <string>

namespace wt::test {

// A fresh scratch directory, removed at the end of the test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

void write_file(const std::string& path, const std::string& bytes);
std::string read_file(const std::string& path);  // "" when missing
bool file_exists(const std::string& path);

// Result of running a program.
struct RunResult {
  int status = -1;     // exit status
  std::string out;     // standard output
  std::string err;     // standard error
};

// Runs exe in directory dir with standard input from the given text.
RunResult run_exe(const std::string& exe, const std::string& dir, const std::string& stdin_text = "");

// Paths of the three executables of this build; exe_for(imax) the one of
// that column capacity (std::invalid_argument for any other).
std::string exe225();
std::string exe166();
std::string exe124();
std::string exe_for(int imax);

}  // namespace wt::test
