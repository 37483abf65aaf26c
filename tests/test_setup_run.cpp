// Each executable through set-up on a realistic area: a sloping beach with
// land along the east, sponge layers on the west, south and north, and the
// still surface of a run without incident waves.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "record/record.hpp"
#include "support/fixtures.hpp"

namespace wt {
namespace {

constexpr int kJMAX = 185;

std::string control_file() {
  return std::string("  \n  \n") +
         "       1.0       8.0       0.0\n"   // H13 T13 THETA
         "         0      10.0       0.0\n"   // NS Smax TLIMIT
         "       0.5      10.0      0.05\n"   // WL H1 HLIMIT2
         "         0       0.6      0.01\n"   // IBRK RB HLIMIT3
         "     0.001     0.002       1.0\n"   // FF1 FF2 FFHLM
         "       0.1       0.1       0.0\n"   // DT TDEL TOUT
         "       0.0       0.0       0.2\n"   // TTIN TSVE TEND
         "         2         1\n";            // KAISU IWTP
}

// 12 m off the west edge, shoaling at 1:40 over DX = 5 m, dry beyond.
double beach(int i) { return 12.0 - (i - 1) * 5.0 / 40.0; }

std::string grid_file(int imax, int ie, double (*value)(int)) {
  std::string t = rec::format("4I10,F10.0", 1, 12, imax - 12, ie, 5.0) + "\n";
  t += rec::format("4I10", 1, 12, kJMAX - 12, kJMAX - 2) + "\n";
  t += rec::format("A20,2I10", "beach", imax, kJMAX) + "\n";
  std::vector<double> row(static_cast<std::size_t>(imax));
  for (int i = 1; i <= imax; ++i) row[i - 1] = value(i);
  const std::string r = rec::format("8F10.3", std::span<const double>(row)) + "\n";
  for (int j = 1; j <= kJMAX; ++j) t += r;
  return t;
}

void write_case(const test::TempDir& d, int imax, int ie) {
  test::write_file(d.file("calcnd_d"), control_file());
  test::write_file(d.file("depth_d"), grid_file(imax, ie, beach));
  test::write_file(d.file("addfd_d"), grid_file(imax, ie, [](int) { return 0.0; }));
  test::write_file(d.file("pnt"), "         0\n");
}

int count_lines(const std::string& t) {
  int n = 0;
  for (char c : t) n += c == '\n';
  return n;
}

TEST(SetupRun, EachExecutableRunsSetUpOnABeachAndEndsNormally) {
  for (int imax : {225, 166, 124}) {
    test::TempDir d;
    write_case(d, imax, imax - 2);
    const test::RunResult r = test::run_exe(test::exe_for(imax), d.path());
    EXPECT_EQ(r.status, 0) << imax << "\n" << r.out << r.err;
    const std::string summary = " *** MESH CONDITION ***\n" +
                                rec::format("(TR2,'IS =',I5,TR2,'I0 =',I5,TR2,'I1 =',I5,TR2,'IE =',I5)",
                                            1, 12, imax - 12, imax - 2) +
                                "\n  JS =    1  J0 =   12  J1 =  173  JE =  183\n  DX =  5.0\n";
    EXPECT_NE(r.out.find(summary), std::string::npos) << imax << "\n" << r.out;
    // Index records, the header and 185 rows of ceil(IMAX/8) lines each.
    const int rows = kJMAX * ((imax + 7) / 8);
    const std::string depth2 = test::read_file(d.file("depth2"));
    const std::string fd = test::read_file(d.file("fd"));
    EXPECT_EQ(count_lines(depth2), 3 + rows) << imax;
    EXPECT_EQ(count_lines(fd), 3 + rows) << imax;
    EXPECT_EQ(depth2.substr(0, 50), rec::format("4I10,F10.4", 1, 12, imax - 12, imax - 2, 5.0));
    EXPECT_NE(depth2.find("              depth2" + rec::format("2I10", imax, kJMAX) + "\r\n"),
              std::string::npos);
    EXPECT_NE(fd.find("          FD        " + rec::format("2I10", imax, kJMAX) + "\r\n"),
              std::string::npos);
    // Row 1 of "depth2" starts with the west cell: 12 m plus the water level,
    // outside the smoothed cells.
    EXPECT_NE(depth2.find("\r\n   12.5000"), std::string::npos) << imax;
  }
}

TEST(SetupRun, AMeshOfTheWrongWidthStopsBeforeAnyOutput) {
  struct Case {
    int ie;
    const char* text;
  } cases[] = {{225 - 3,
                 " CHECK IE: IE = 222 (depth_d, RECORD 1, COLUMNS 31-40) IS NOT IMAX - 2 = 223"
                 " (IMAX = 225 IN THIS PROGRAM)\n"},
                {225 - 1,
                 " CHECK IE: IE = 224 (depth_d, RECORD 1, COLUMNS 31-40) IS NOT IMAX - 2 = 223"
                 " (IMAX = 225 IN THIS PROGRAM: A WIDER PROGRAM MAY BE NEEDED)\n"}};
  for (const Case& c : cases) {
    test::TempDir d;
    write_case(d, 225, c.ie);
    test::write_file(d.file("depth2"), "old\r\n");
    const test::RunResult r = test::run_exe(test::exe225(), d.path());
    EXPECT_EQ(r.status, 1);
    ASSERT_GE(r.out.size(), std::string(c.text).size());
    EXPECT_EQ(r.out.substr(r.out.size() - std::string(c.text).size()), c.text);
    EXPECT_EQ(r.out.find("MESH CONDITION"), std::string::npos);
    EXPECT_EQ(test::read_file(d.file("depth2")), "old\r\n");
  }
}

}  // namespace
}  // namespace wt
