/*
 * Test helpers for scratch directories, files and runs of the built executables. TempDir makes a
 * unique directory under the system temporary path and removes it with its contents when
 * destroyed. run_exe sends the program's input and output through hidden files in the run
 * directory by a shell command, then reads those files and deletes them.
 */
#include "support/fixtures.hpp"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace wt::test {

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "wavetrans-test-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, hence the writable string.
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps the destructor from throwing when removal fails.
  std::filesystem::remove_all(path_, ec);
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << bytes;
}

std::string read_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  // A missing file reads as "", the same as an empty one.
  if (!f) return {};
  std::ostringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

bool file_exists(const std::string& path) { return std::filesystem::exists(path); }

RunResult run_exe(const std::string& exe, const std::string& dir, const std::string& stdin_text) {
  RunResult r;
  const std::string in = dir + "/.stdin", out = dir + "/.stdout", err = dir + "/.stderr";
  write_file(in, stdin_text);
  const std::string cmd = "cd '" + dir + "' && '" + exe + "' <'" + in + "' >'" + out + "' 2>'" + err + "'";
  const int rc = std::system(cmd.c_str());
  // A real exit status comes only from a normal exit; a failed system() or a death by signal gives
  // -1.
  r.status = (rc != -1 && WIFEXITED(rc)) ? WEXITSTATUS(rc) : -1;
  r.out = read_file(out);
  r.err = read_file(err);
  std::filesystem::remove(in);
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return r;
}

std::string exe225() { return WAVETRANS_EXE_225; }
std::string exe166() { return WAVETRANS_EXE_166; }
std::string exe124() { return WAVETRANS_EXE_124; }
std::string exe_for(int imax) {
  switch (imax) {
    case 225: return exe225();
    case 166: return exe166();
    case 124: return exe124();
  }
  throw std::invalid_argument("no program of this build has IMAX = " + std::to_string(imax));
}

}  // namespace wt::test
