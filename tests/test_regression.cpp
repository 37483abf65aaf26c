// Regression: whole runs of the three programs whose every output file and
// console text must equal the stored references byte for byte, so that any
// change of results is seen. The cases and how to regenerate the references
// (only for a change of results that is intended and explained) are in
// tests/reference/README.md.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/fixtures.hpp"

namespace wt {
namespace {

namespace fs = std::filesystem;

struct Case {
  const char* name;     // folder under tests/reference/ (the references in expected/)
  int imax;             // the program that runs it
  const char* input;    // input directory, relative to the source tree
  const char* control;  // control file, relative to the source tree
  // When given, the statistics start TSVE and the end time TEND that replace
  // those of the control file (F10 fields of its ninth record).
  const char* TSVE = nullptr;
  const char* TEND = nullptr;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The shipped example runs from its own input files and its own control
// file, cut short at test time to 60 s (its 16 s ramp, and the first waves
// breaking on the beach), with statistics and snapshots over the last 3 s:
// any change to the example's inputs or run parameters (but its statistics
// start and end time) changes the results, and its references are
// regenerated with it.
const Case kCases[] = {
    {"shoal-beach-short", 225, "tests/reference/shoal-beach-short/input",
     "tests/reference/shoal-beach-short/calcnd_d"},
    {"flume-124", 124, "tests/reference/flume-124/input", "tests/reference/flume-124/calcnd_d"},
    {"basin-166", 166, "tests/reference/basin-166/input", "tests/reference/basin-166/calcnd_d"},
    {"channel-friction-124", 124, "tests/reference/channel-friction-124/input",
     "tests/reference/channel-friction-124/calcnd_d"},
    {"shoal-beach-example", 225, "examples/shoal-beach/input", "examples/shoal-beach/calcnd_d",
     "57.0", "60.0"},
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

// The control file with TSVE and TEND (columns 11-20 and 21-30 of its ninth
// record) replaced by the given texts, right-aligned; every other byte kept.
std::string cut_control(const std::string& text, const std::string& TSVE, const std::string& TEND) {
  std::size_t start = 0;
  for (int k = 1; k < 9 && start != std::string::npos; ++k) {
    start = text.find('\n', start);
    if (start != std::string::npos) ++start;
  }
  const std::size_t end = start == std::string::npos ? start : text.find_first_of("\r\n", start);
  if (start == std::string::npos || end == std::string::npos || end - start < 30)
    throw std::runtime_error("the control file has no ninth record of three fields");
  auto field = [](const std::string& v) {
    return std::string(10 - std::min<std::size_t>(10, v.size()), ' ') + v;
  };
  std::string cut = text;
  cut.replace(start + 10, 20, field(TSVE) + field(TEND));
  return cut;
}

class Regression : public testing::TestWithParam<Case> {};

TEST_P(Regression, OutputsEqualTheReferences) {
  const Case& c = GetParam();
  const std::string ref = source(std::string("tests/reference/") + c.name);
  test::TempDir dir;
  fs::copy(source(c.input), dir.file("input"), fs::copy_options::recursive);
  fs::create_directory(dir.file("output"));
  const std::string control = test::read_file(source(c.control));
  ASSERT_FALSE(control.empty()) << "no control file " << c.control;
  if (c.TEND) {
    const std::string cut = cut_control(control, c.TSVE, c.TEND);
    // Nothing but the two fields differs.
    ASSERT_EQ(cut.size(), control.size());
    std::size_t differ = 0;
    for (std::size_t k = 0; k < cut.size(); ++k) differ += cut[k] != control[k];
    ASSERT_LE(differ, 20u);
    test::write_file(dir.file("calcnd_d"), cut);
  } else {
    test::write_file(dir.file("calcnd_d"), control);
  }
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
