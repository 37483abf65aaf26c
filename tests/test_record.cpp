// The fixed-column record layer: field writing and reading, continuation
// lines, the error reports of the file layer, console lines, output files.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <limits>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "record/record.hpp"
#include "support/fixtures.hpp"

namespace {

using namespace wt;
using wt::test::read_file;
using wt::test::TempDir;
using wt::test::write_file;

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// ---------------------------------------------------------------------------
// Writing

struct RealWrite {
  const char* fmt;
  double x;
  const char* want;
};

TEST(RecordWrite, RealFields) {
  const RealWrite cases[] = {
      // Ew.d: 0.dd, the letter E, the exponent's sign and two digits.
      {"E9.2", 1.5, " 0.15E+01"},
      {"E9.2", -1.5, "-0.15E+01"},
      {"E8.2", -1.5, "-.15E+01"},  // no room for the zero before the full stop
      {"E9.2", 123456.0, " 0.12E+06"},
      {"E9.2", 1.0e-5, " 0.10E-04"},
      {"E9.2", 0.996, " 0.10E+01"},  // rounding up carries into the exponent
      {"E9.2", 0.0, " 0.00E+00"},
      {"E9.2", -0.0, " 0.00E+00"},  // negative zero without a sign
      {"E15.6", 123.456, "   0.123456E+03"},
      // A three-digit exponent drops the letter E.
      {"E9.2", 1.0e100, " 0.10+101"},
      {"E9.2", 1.0e-101, " 0.10-100"},
      {"E9.2", -2.5e-120, "-0.25-119"},
      {"E9.2", 1.0e-100, " 0.10E-99"},
      // Fw.d: minus only, integer digits, the full stop, d rounded decimals.
      {"F10.5", -900.0, "-900.00000"},  // exactly ten columns: fits
      {"F10.5", -9000.0, "**********"},
      {"F10.5", 12345.678, "**********"},
      {"F10.4", 1.5, "    1.5000"},
      {"F10.4", 2.71828, "    2.7183"},
      {"F10.6", 1.0 / 3.0, "  0.333333"},
      {"F5.2", 8.0, " 8.00"},
      {"F4.1", 12.34, "12.3"},
      {"F4.1", 99.94, "99.9"},
      {"F4.1", 99.96, "****"},  // rounds to 100.0: five columns
      {"F10.2", 1.0e300, "**********"},
      // A negative value that rounds to zero keeps its minus; zero has none.
      {"F10.4", -0.00004, "   -0.0000"},
      {"F5.2", -0.001, "-0.00"},
      {"F10.4", 0.0, "    0.0000"},
      {"F10.4", -0.0, "    0.0000"},
      // The zero before the full stop only when there is room.
      {"F4.1", 0.5, " 0.5"},
      {"F3.1", 0.5, "0.5"},
      {"F2.1", 0.5, ".5"},
      {"F4.2", -0.5, "-.50"},
      // Rounding half away from zero on the exact binary value: exact halves
      // go away from zero, a decimal half stored below it goes down, also for
      // large values and far from the decimal point.
      {"F5.2", 0.125, " 0.13"},
      {"F5.2", -0.125, "-0.13"},
      {"F4.1", 0.15, " 0.1"},   // 0.1499999999999999944...
      {"F4.1", 0.35, " 0.3"},   // 0.3499999999999999778...
      {"F4.1", 0.45, " 0.5"},   // 0.4500000000000000111...
      {"F22.1", 123456789012345.25, "     123456789012345.3"},  // an exact half
      {"F25.0", 2.5e20, "   250000000000000000000."},
      {"F12.9", 5.0e-10, " 0.000000001"},
      {"F12.9", 4.9999999999999995e-10, " 0.000000000"},
      // F10.0: a rounded whole number followed by a full stop.
      {"F10.0", 1234.6, "     1235."},
      {"F10.0", 0.4, "        0."},
      {"F10.0", -0.4, "       -0."},
      {"F10.0", -0.0, "        0."},
      // Not-a-number and infinities, the long form where it fits.
      {"F10.4", kNaN, "       NaN"},
      {"E9.2", kNaN, "      NaN"},
      {"F2.1", kNaN, "**"},
      {"F10.4", kInf, "  Infinity"},
      {"E9.2", kInf, " Infinity"},
      {"F10.4", -kInf, " -Infinity"},
      {"F5.2", kInf, "  Inf"},
      {"F8.2", -kInf, "    -Inf"},
      {"F3.1", -kInf, "***"},
  };
  for (const RealWrite& c : cases)
    EXPECT_EQ(rec::format(c.fmt, c.x), c.want) << c.fmt << " of " << c.x;
}

struct IntWrite {
  const char* fmt;
  std::int32_t v;
  const char* want;
};

TEST(RecordWrite, IntegerFields) {
  const IntWrite cases[] = {
      {"I5", 3, "    3"},          {"I5", 0, "    0"},         {"I5", -1234, "-1234"},
      {"I5", -12345, "*****"},     {"I5", 123456, "*****"},     {"I7", 0, "      0"},
      {"I10", 2147483647, "2147483647"}, {"I20", -202, "                -202"},
  };
  for (const IntWrite& c : cases) EXPECT_EQ(rec::format(c.fmt, c.v), c.want) << c.fmt << " of " << c.v;
}

TEST(RecordWrite, ListsLiteralsAndContinuation) {
  const std::int32_t three[] = {1, 2, 3};
  const std::int32_t five[] = {1, 2, 3, 4, 5};
  double ten[10];
  for (int k = 0; k < 10; ++k) ten[k] = k + 1;
  struct Case {
    std::string got;
    const char* want;
  };
  const Case cases[] = {
      {rec::format("(TR2,'IS =',I5,TR2,'I0 =',I5)", 1, 3), "  IS =    1  I0 =    3"},
      {rec::format("(' CHECK',2I20)", 200, 200),
       " CHECK                 200                 200"},
      {rec::format("(I5,3(TR1,E9.2))", 7, 1.5, 2.5, -1.0),
       "    7  0.15E+01  0.25E+01 -0.10E+01"},
      // More values than the list: a new line with the same list.
      {rec::format("(2I5)", std::span<const std::int32_t>(three)), "    1    2\n    3"},
      {rec::format("(2(I3,TR1),I3)", std::span<const std::int32_t>(five)), "  1   2   3\n  4   5"},
      {rec::format("(79A1)", "a", "b", "c"), "abc"},
      {rec::format("8F10.4", std::span<const double>(ten)),
       "    1.0000    2.0000    3.0000    4.0000    5.0000    6.0000    7.0000    8.0000\n"
       "    9.0000   10.0000"},
      // Fewer values: the line ends after the last value (and the literal
      // that follows it), without trailing blanks.
      {rec::format("(3F10.4)", 1.0), "    1.0000"},
      {rec::format("(I5,'s',I5)", 1), "    1s"},
      {rec::format("(I5,TR3)", 1), "    1"},
      // A fields: right-aligned when shorter, the first w characters when longer.
      {rec::format("(A20,A)", "  INPUT  FILES DIR; ", "in/"), "  INPUT  FILES DIR; in/"},
      {rec::format("(A5)", "abc"), "  abc"},
      {rec::format("(A2)", "abc"), "ab"},
      // A literal with Japanese bytes passes through unchanged.
      {rec::format("(TR2,'\x83\xc6 =',F5.2)", 1.5), "  \x83\xc6 = 1.50"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(RecordWrite, ConsoleLinesEndWithLineFeed) {
  testing::internal::CaptureStdout();
  rec::say("CHECK IE");
  rec::say_empty();
  rec::put(rec::console(), "(2I5)", 1, 2);
  const std::int32_t three[] = {1, 2, 3};
  rec::put(rec::console(), "(2I5)", std::span<const std::int32_t>(three));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " CHECK IE\n\n    1    2\n    1    2\n    3\n");
  EXPECT_EQ(rec::free_line("CHECK DX"), " CHECK DX");
}

// ---------------------------------------------------------------------------
// Output files

TEST(RecordOutputFile, RecordsEndWithCarriageReturnLineFeed) {
  TempDir d;
  {
    rec::OutputFile f(d.file("eta"));
    const std::int32_t three[] = {1, 2, 3};
    rec::put(f, "(2I5)", std::span<const std::int32_t>(three));
    rec::put(f, "(A20,2I10)", "eta label", 3, 4);
    f.close();
  }
  EXPECT_EQ(read_file(d.file("eta")),
            "    1    2\r\n    3\r\n           eta label         3         4\r\n");
}

TEST(RecordOutputFile, OldContentStaysUntilTheFirstRecord) {
  TempDir d;
  write_file(d.file("kept"), "OLD 1\r\nOLD 2\r\n");
  write_file(d.file("replaced"), "OLD 1\r\nOLD 2\r\n");
  {
    rec::OutputFile kept(d.file("kept")), replaced(d.file("replaced")), fresh(d.file("fresh"));
    // Opened: a missing file is created empty, existing ones are untouched.
    EXPECT_TRUE(wt::test::file_exists(d.file("fresh")));
    EXPECT_EQ(read_file(d.file("fresh")), "");
    EXPECT_EQ(read_file(d.file("replaced")), "OLD 1\r\nOLD 2\r\n");
    rec::put(replaced, "(I5)", 1);
    rec::put(replaced, "(I5)", 2);
    kept.close();
    replaced.close();
    fresh.close();
  }
  EXPECT_EQ(read_file(d.file("kept")), "OLD 1\r\nOLD 2\r\n");
  EXPECT_EQ(read_file(d.file("replaced")), "    1\r\n    2\r\n");
  EXPECT_EQ(read_file(d.file("fresh")), "");
}

// The file receives whole records only, however many are written: what is
// on disk at any moment ends in a record's CR LF (a stop by a signal cuts no
// record), and after flush() it holds every record written.
TEST(RecordOutputFile, TheFileReceivesWholeRecordsAndAllOfThemAtAFlush) {
  TempDir d;
  rec::OutputFile f(d.file("eta"));
  const std::string row(78, '7');  // 80 bytes a record: 64 KiB is no multiple of it
  std::string all;
  for (int k = 0; k < 3000; ++k) {
    f.record(row);
    all += row + "\r\n";
    if (k % 97 == 0 || k > 2990) {
      const std::string disk = read_file(d.file("eta"));
      ASSERT_EQ(disk.size() % 80, 0u) << "record " << k + 1 << ": " << disk.size() << " bytes";
      ASSERT_EQ(disk, all.substr(0, disk.size()));
    }
  }
  EXPECT_LT(read_file(d.file("eta")).size(), all.size()) << "flushed after every record";
  f.flush();
  EXPECT_EQ(read_file(d.file("eta")), all);
  f.record(row);
  f.close();
  EXPECT_EQ(read_file(d.file("eta")), all + row + "\r\n");
}

// A write that fails part-way (here at a file-size limit) once left a part
// of a record at the end of the file. Now the file is cut back to the end of
// its last whole record, the records that went through whole stay, and the
// failure names the first record that is not in the file: with records
// shorter than the buffer and with one longer than it, which goes straight
// through in two writes.
TEST(RecordOutputFile, AFailedWriteCutsTheFileBackToItsLastWholeRecord) {
  struct Case {
    std::size_t length;  // characters of each record
    int records;
    std::size_t limit;  // bytes the file may hold
    int kept;           // whole records left in the file
  };
  const Case cases[] = {
      {78, 100, 1000, 12},      // 80 bytes a record: twelve fit, the 13th is cut
      {78, 100, 960, 12},       // the limit on a record's end
      {78, 1000, 70000, 875},   // past the first buffer
      {70000, 3, 100000, 1},    // longer than the buffer
      {70000, 3, 140002, 1},    // its CR LF cut
      {70000, 3, 140004, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.length) + " x " + std::to_string(c.records) + " at " +
                 std::to_string(c.limit));
    TempDir d;
    const std::string path = d.file("foravs");
    // The limit holds for a process of its own.
    const pid_t pid = fork();
    if (pid == 0) {
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{c.limit, c.limit};
      setrlimit(RLIMIT_FSIZE, &limit);
      rec::OutputFile f(path);
      for (int k = 0; k < c.records; ++k) f.record(std::string(c.length, 'a' + k % 26));
      f.close();
      write_file(d.file("report"), f.failure().empty() ? "closed" : f.failure());
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    std::string want;
    for (int k = 0; k < c.kept; ++k) want += std::string(c.length, 'a' + k % 26) + "\r\n";
    EXPECT_EQ(read_file(path), want);
    EXPECT_EQ(read_file(d.file("report")),
              path + ": cannot write record " + std::to_string(c.kept + 1) + " (File too large)");
  }
}

// A failed write once raised at once, and the records that the other files
// of the same writing held in their buffers never reached them. Now a file
// that fails keeps the records before the failed one, drops (and counts) the
// later ones, and the others go on; the report names every failed file, in
// the order they failed, and nothing while none has.
TEST(RecordOutputFile, AFailedFileStopsAloneAndTheReportNamesEveryFailedFileInOrder) {
  TempDir d;
  std::filesystem::create_symlink("/dev/full", d.file("first"));
  std::filesystem::create_symlink("/dev/full", d.file("second"));
  rec::OutputFile second(d.file("second")), kept(d.file("eta")), first(d.file("first"));
  rec::OutputFile* const files[] = {&second, &kept, &first};
  const std::string fails = ": cannot write record 1 (No space left on device)";
  std::string all;
  for (int k = 0; k < 1000; ++k) {
    const std::string line(78, static_cast<char>('a' + k % 26));
    first.record(line);  // fails when its buffer is full, at record 820
    kept.record(line);
    if (k < 10) second.record(line);  // all in its buffer until closing
    all += line + "\r\n";
  }
  EXPECT_EQ(rec::failure_report(files), d.file("first") + fails);
  EXPECT_EQ(first.records(), 1000) << "the records after the failure are counted";
  kept.close();
  second.close();
  first.close();
  EXPECT_EQ(kept.failure(), "");
  EXPECT_EQ(read_file(d.file("eta")), all);
  try {
    rec::raise_failures(files);
    ADD_FAILURE() << "no failure raised";
  } catch (const rec::WriteFailures& e) {
    EXPECT_EQ(std::string(e.what()), d.file("first") + fails + "\n" + d.file("second") + fails);
  }
  rec::OutputFile* const intact[] = {&kept};
  EXPECT_NO_THROW(rec::raise_failures(intact));
  EXPECT_EQ(rec::failure_report(intact), "");
}

TEST(RecordOutputFile, UnopenableFileIsAFileError) {
  TempDir d;
  const std::string path = d.file("no-such-dir/eta");
  try {
    rec::OutputFile f(path);
    FAIL() << "opened " << path;
  } catch (const rec::FileError& e) {
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
  }
}

// ---------------------------------------------------------------------------
// Reading

struct RealRead {
  const char* fmt;
  const char* text;  // file contents
  std::vector<double> want;
};

TEST(RecordRead, RealFields) {
  const RealRead cases[] = {
      {"F10.0", "       1.5\n", {1.5}},
      {"F10.0", "        15\n", {15.0}},            // no point: a whole number
      {"F10.0", "  1 2 . 5 \n", {12.5}},            // blanks inside are ignored
      {"F10.0", "          \n", {0.0}},             // an empty field reads 0
      {"F10.0", "\n", {0.0}},                       // ... and so does a field past the end
      {"3F10.0", "       1.0\n", {1.0, 0.0, 0.0}},  // a short line
      {"3F10.0", "       1.0     2\n", {1.0, 2.0, 0.0}},
      {"2F10.0", "       1.0       2.0   remark\n", {1.0, 2.0}},  // columns after the list
      {"F10.0", "    1.5E+2\n", {150.0}},
      {"F10.0", "    1.5e-1\n", {0.15}},
      {"F10.0", "     1.5D2\n", {150.0}},
      {"F10.0", "    1.5+02\n", {150.0}},  // a signed exponent without its letter
      {"F10.0", "   -2.5   \n", {-2.5}},
      {"F10.0", "       +3.\n", {3.0}},
      {"F10.0", "      -.25\n", {-0.25}},
      {"F10.0", "       1.5\r\n", {1.5}},  // a CR LF line end
      {"F10.2", "      1234\n", {12.34}},  // implied decimals
      {"E15.6", "        1234567\n", {1.234567}},  // six implied decimals
      {"E15.6", "            -15\n", {-0.000015}},
      {"E15.6", "           15E1\n", {0.00015}},
      {"E15.6", "   0.123456E+03\n", {123.456}},
      {"E15.6", "            2.5\n", {2.5}},
      // More values than the list: the next line with the same list.
      {"8F10.0",
       "       1.0       2.0       3.0       4.0       5.0       6.0       7.0       8.0\n"
       "       9.0      10.0\n",
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"(3F10.0)", "         1         2         3\n         4\n", {1, 2, 3, 4}},
  };
  TempDir d;
  for (const RealRead& c : cases) {
    write_file(d.file("in"), c.text);
    rec::InputFile f(d.file("in"));
    std::vector<double> got(c.want.size(), -99.0);
    f.get(c.fmt, std::span<double>(got));
    EXPECT_EQ(got, c.want) << c.fmt << " of '" << c.text << "'";
  }
}

struct IntRead {
  const char* fmt;
  const char* text;
  std::vector<std::int32_t> want;
};

TEST(RecordRead, IntegerFields) {
  const IntRead cases[] = {
      {"I10", "        -7\n", {-7}},
      {"I10", "       +12\n", {12}},
      {"I10", "\n", {0}},
      {"2I5", "    1    2\n", {1, 2}},
      {"2I5", "  1 2\n", {12, 0}},
      {"2I10", "        20         1   remark\n", {20, 1}},
      {"2I5", "    1    2\n    3\n", {1, 2, 3}},
      {"(2(I2,TR1),I2)", " 1  2  3\n 4  5\n", {1, 2, 3, 4, 5}},
  };
  TempDir d;
  for (const IntRead& c : cases) {
    write_file(d.file("in"), c.text);
    rec::InputFile f(d.file("in"));
    std::vector<std::int32_t> got(c.want.size(), -99);
    f.get(c.fmt, std::span<std::int32_t>(got));
    EXPECT_EQ(got, c.want) << c.fmt << " of '" << c.text << "'";
  }
}

TEST(RecordRead, MixedListsAndCharacterFields) {
  TempDir d;
  const std::string long_line(160, 'x');
  write_file(d.file("in"), "grid title         X        12         9\n" + long_line +
                                "\n         1         3        10        10      5.0\n");
  rec::InputFile f(d.file("in"));
  std::string title;
  std::int32_t nx = 0, ny = 0;
  f.get("A20,2I10", title, nx, ny);
  EXPECT_EQ(title, "grid title         X");
  EXPECT_EQ(nx, 12);
  EXPECT_EQ(ny, 9);
  std::string dir;
  f.get("A150", dir);
  EXPECT_EQ(dir, std::string(150, 'x'));  // the first 150 characters
  std::int32_t is = 0, i0 = 0, i1 = 0, ie = 0;
  double dx = 0;
  f.get("4I10,F10.0", is, i0, i1, ie, dx);
  EXPECT_EQ(is, 1);
  EXPECT_EQ(i0, 3);
  EXPECT_EQ(i1, 10);
  EXPECT_EQ(ie, 10);
  EXPECT_EQ(dx, 5.0);
  EXPECT_EQ(f.records_read(), 3);

  // A character field shorter in the line is filled with blanks.
  write_file(d.file("short"), "abc\n");
  rec::InputFile g(d.file("short"));
  std::string t;
  g.get("A20", t);
  EXPECT_EQ(t, "abc" + std::string(17, ' '));
}

// The file layer's report names the file as opened, the record, the columns
// of the field and the text found there.
TEST(RecordRead, FileErrorsNameFileRecordColumnsAndText) {
  TempDir d;
  struct Case {
    const char* text;
    const char* fmt;
    int values;  // F10.0 values to read (after one good record)
    std::vector<std::string> parts;
  };
  const Case cases[] = {
      {"       1.0\n       1.0       1.x       3.0\n", "3F10.0", 3,
       {"record 2", "columns 11-20", "'       1.x'"}},
      {"       1.0\n    abc\n", "F10.0", 1, {"record 2", "columns 1-10", "'    abc'"}},
      {"       1.0\n       1.0       2.0       3.0       4.0       5.0       6.0       7.0       8.0\n",
       "8F10.0", 10, {"record 3", "end of file"}},  // the continuation line is missing
      {"       1.0\n", "F10.0", 1, {"record 2", "end of file"}},
      // Numbers beyond the double range are refused, not run on as infinity.
      {"       1.0\n     1e999\n", "F10.0", 1, {"record 2", "columns 1-10", "not a finite number '     1e999'"}},
      {"       1.0\n       1.0    -1D400\n", "2F10.0", 2, {"record 2", "columns 11-20", "not a finite number"}},
      {"       1.0\n1e99999999999999999999\n", "E25.0", 1, {"record 2", "columns 1-25", "not a finite number"}},
      {"       1.0\n       inf\n", "F10.0", 1, {"record 2", "columns 1-10", "not a number '       inf'"}},
  };
  for (const Case& c : cases) {
    const std::string path = d.file("calcnd_d");
    write_file(path, c.text);
    rec::InputFile f(path);
    double first = 0;
    f.get("F10.0", first);
    std::vector<double> v(static_cast<std::size_t>(c.values));
    try {
      f.get(c.fmt, std::span<double>(v));
      ADD_FAILURE() << "no error for '" << c.text << "'";
    } catch (const rec::FileError& e) {
      const std::string m = e.what();
      EXPECT_NE(m.find(path), std::string::npos) << m;
      for (const std::string& p : c.parts) EXPECT_NE(m.find(p), std::string::npos) << m << " lacks " << p;
      EXPECT_EQ(m.find('\n'), std::string::npos) << "one line: " << m;
    }
  }
  // A real value under an integer field is no integer.
  write_file(d.file("pnt"), "       1.5\n");
  rec::InputFile p(d.file("pnt"));
  std::int32_t n = 0;
  try {
    p.get("I10", n);
    ADD_FAILURE() << "1.5 read as an integer";
  } catch (const rec::FileError& e) {
    const std::string m = e.what();
    EXPECT_NE(m.find(d.file("pnt")), std::string::npos) << m;
    EXPECT_NE(m.find("'       1.5'"), std::string::npos) << m;
  }
  // A missing file.
  try {
    rec::InputFile missing(d.file("depth_d"));
    ADD_FAILURE() << "opened a missing file";
  } catch (const rec::FileError& e) {
    EXPECT_NE(std::string(e.what()).find(d.file("depth_d")), std::string::npos) << e.what();
  }
}

// No read is unbounded: a record longer than any of the formats can hold is
// a file error naming its record; the bound itself still reads.
TEST(RecordRead, RecordsAndKeyboardAnswersAreBounded) {
  TempDir d;
  const std::string at_bound(rec::kMaxRecord, '7'), over_bound(rec::kMaxRecord + 1, '7');
  struct Case {
    std::string text;
    int good_records;  // records read before the error (-1: no error)
  };
  const Case cases[] = {
      {"1\r\n" + at_bound + "\r\n2\r\n", -1},
      {"1\n" + at_bound, -1},               // the last record without a line end
      {"1\r\n" + over_bound + "\r\n", 1},
      {"1\n" + std::string(3 * rec::kMaxRecord, '\0'), 1},  // no line end at all
  };
  for (const Case& c : cases) {
    write_file(d.file("depth_d"), c.text);
    rec::InputFile f(d.file("depth_d"));
    EXPECT_EQ(f.line(), "1");
    if (c.good_records < 0) {
      EXPECT_EQ(f.line(), at_bound);
      continue;
    }
    try {
      f.line();
      ADD_FAILURE() << "a record of more than " << rec::kMaxRecord << " characters was read";
    } catch (const rec::FileError& e) {
      const std::string m = e.what();
      EXPECT_NE(m.find(d.file("depth_d") + ": record 2: longer than 65536 characters"), std::string::npos) << m;
    }
  }
  for (const std::string& endless : {std::string(rec::kMaxRecord + 1, 'x'),
                                     std::string(rec::kMaxRecord + 1, ' ') + "1.0",
                                     std::string(rec::kMaxRecord + 1, '\0')}) {
    std::istringstream in(endless);
    try {
      rec::read_keyboard_number(in);
      ADD_FAILURE() << "an answer of more than " << rec::kMaxRecord << " characters was read";
    } catch (const rec::FileError& e) {
      EXPECT_EQ(std::string(e.what()),
                "keyboard (standard input): no number within the first 65536 characters");
    }
  }
  std::istringstream at(std::string(rec::kMaxRecord - 3, ' ') + "2.5");
  EXPECT_EQ(rec::read_keyboard_number(at), 2.5);
}

// Lines that end in CR alone once read as one record, and the file then
// "ended" at record 2; a directory opened and read as an empty file. Each is
// now named as what it is.
TEST(RecordRead, CrOnlyLineEndsAndDirectoriesAreNamed) {
  TempDir d;
  const std::string cr_only = ": the file has CR-only line ends (each record must end in LF or CR LF)";
  struct Case {
    std::string text;
    int good_records;   // records that read before the error
    std::string error;  // after the path; "" when the file reads to its end
  };
  const Case cases[] = {
      {"       1.0\r       2.0\r       3.0\r", 0, ": record 1" + cr_only},
      {"       1.0\r\n       2.0\r\n       3.0\r       4.0\r\n", 2, ": record 3" + cr_only},
      {"       1.0\r\n       2.0\r", 2, ""},  // a last record without its LF
      {"       1.0\n\r\n", 2, ""},            // an empty record
  };
  for (const Case& c : cases) {
    write_file(d.file("depth_d"), c.text);
    rec::InputFile f(d.file("depth_d"));
    for (int k = 0; k < c.good_records; ++k) f.line();
    try {
      f.line();
      EXPECT_EQ(c.error, "") << "read on: " << c.text;
    } catch (const rec::FileError& e) {
      EXPECT_EQ(std::string(e.what()),
                d.file("depth_d") + (c.error.empty() ? ": record " + std::to_string(c.good_records + 1) +
                                                           ": end of file"
                                                     : c.error));
    }
  }
  std::filesystem::create_directory(d.file("addfd_d"));
  try {
    rec::InputFile f(d.file("addfd_d"));
    ADD_FAILURE() << "a directory opened as an input file";
  } catch (const rec::FileError& e) {
    EXPECT_EQ(std::string(e.what()), d.file("addfd_d") + ": cannot open for reading (Is a directory)");
  }
}

TEST(RecordRead, KeyboardNumber) {
  struct Case {
    const char* text;
    double want;
  };
  const Case good[] = {{"12.5\n", 12.5}, {"  3 \n", 3.0}, {"1.5D1\n", 15.0}, {"\n\n 2.0e1\n", 20.0},
                       {"3.5,\n", 3.5}, {"3.5,4.0\n", 3.5}, {"3.5/\n", 3.5}};  // separators end the value
  for (const Case& c : good) {
    std::istringstream in(c.text);
    EXPECT_EQ(rec::read_keyboard_number(in), c.want) << c.text;
  }
  // An exponent of any length reads without overflow: far below the range
  // the value is zero.
  std::istringstream tiny("1e-99999999999999999999\n");
  EXPECT_EQ(rec::read_keyboard_number(tiny), 0.0);
  for (const char* bad : {"", "abc\n", "   \n", ",\n", "1e999\n", "nan\n"}) {
    std::istringstream in(bad);
    EXPECT_THROW(rec::read_keyboard_number(in), rec::FileError) << "'" << bad << "'";
  }
}

}  // namespace
