// Regression: whole runs of the three programs whose every output file and
// console text must equal the stored references byte for byte, so that any
// change of results is seen. The cases and how to regenerate the references
// (only for a change of results that is intended and explained) are in
// tests/reference/README.md.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "support/fixtures.hpp"

namespace wt {
namespace {

namespace fs = std::filesystem;

struct Case {
  const char* name;  // folder under tests/reference/
  int imax;          // the program that runs it
  const char* input;  // input directory, relative to the source tree
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const Case kCases[] = {
    {"shoal-beach-short", 225, "tests/reference/shoal-beach-short/input"},
    {"flume-124", 124, "tests/reference/flume-124/input"},
    {"basin-166", 166, "tests/reference/basin-166/input"},
};

const char* const kOutputs[] = {"eta", "h",      "h13",    "uvavg", "depth2", "saiha", "te",
                                "fd",  "eavg",   "cwavg1", "cwavg2", "nwave", "eh",    "foravs"};

std::string source(const std::string& rel) { return std::string(WAVETRANS_SOURCE_DIR) + "/" + rel; }

bool regenerating() {
  const char* v = std::getenv("WAVETRANS_REGENERATE_REFERENCES");
  return v != nullptr && std::string(v) == "1";
}

// Where two texts first differ: the line number and both lines.
std::string first_difference(const std::string& expected, const std::string& actual) {
  std::size_t line = 1, start = 0, k = 0;
  const std::size_t n = std::min(expected.size(), actual.size());
  while (k < n && expected[k] == actual[k]) {
    if (expected[k] == '\n') ++line, start = k + 1;
    ++k;
  }
  auto line_at = [&](const std::string& s) {
    const std::size_t e = s.find('\n', start);
    return s.substr(start, e == std::string::npos ? std::string::npos : e - start);
  };
  return "first difference in line " + std::to_string(line) + "\n  expected: " + line_at(expected) +
         "\n  actual:   " + line_at(actual) + "\n  (sizes " + std::to_string(expected.size()) +
         " and " + std::to_string(actual.size()) + " bytes)";
}

class Regression : public testing::TestWithParam<Case> {};

TEST_P(Regression, OutputsEqualTheReferences) {
  const Case& c = GetParam();
  const std::string ref = source(std::string("tests/reference/") + c.name);
  test::TempDir dir;
  fs::copy(source(c.input), dir.file("input"), fs::copy_options::recursive);
  fs::create_directory(dir.file("output"));
  fs::copy_file(ref + "/calcnd_d", dir.file("calcnd_d"));
  if (fs::exists(ref + "/spectdat.in")) fs::copy_file(ref + "/spectdat.in", dir.file("spectdat.in"));

  const test::RunResult r = test::run_exe(test::exe_for(c.imax), dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");

  std::vector<std::pair<std::string, std::string>> produced = {{"console.txt", r.out}};
  for (const char* name : kOutputs) produced.emplace_back(name, test::read_file(dir.file(std::string("output/") + name)));

  const std::string expected_dir = ref + "/expected";
  if (regenerating()) {
    fs::create_directories(expected_dir);
    for (const auto& [name, bytes] : produced) test::write_file(expected_dir + "/" + name, bytes);
    GTEST_SKIP() << "references of " << c.name << " written to " << expected_dir;
  }
  for (const auto& [name, bytes] : produced) {
    const std::string path = expected_dir + "/" + name;
    ASSERT_TRUE(test::file_exists(path)) << "no reference " << path;
    const std::string expected = test::read_file(path);
    if (expected != bytes) ADD_FAILURE() << c.name << "/" << name << ": " << first_difference(expected, bytes);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Regression, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& p) {
                           std::string n = p.param.name;
                           for (char& ch : n)
                             if (ch == '-') ch = '_';
                           return n;
                         });

}  // namespace
}  // namespace wt
