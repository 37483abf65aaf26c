// The labelled grid and the set-up files "depth2" and "fd".
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/state.hpp"
#include "output/field_grid.hpp"
#include "output/setup_files.hpp"
#include "record/record.hpp"
#include "support/count_allocations.hpp"
#include "support/fixtures.hpp"

namespace wt {
namespace {

// Keeps each record the writer emits as its own string, so the tests can compare whole lines and
// count them.
struct Lines : rec::Sink {
  std::vector<std::string> v;
  void record(std::string_view l) override { v.emplace_back(l); }
};

// Ends every line with a carriage return and line feed, including the last one. For example, {"a",
// "b"} gives "a\r\nb\r\n". The expected file contents are built this way, so each written record
// must end in CRLF.
std::string crlf(const std::vector<std::string>& lines) {
  std::string t;
  for (const std::string& l : lines) t += l + "\r\n";
  return t;
}

TEST(SetupFiles, Depth2AndFdByteForByte) {
  auto s = std::make_unique<State>(Capacity{10, 2});
  INITAL(*s);
  // The first four indices and DX form the first header record of both files. The last four
  // indices form the second.
  s->ib = {1, 3, 7, 8, 1, 12, 173, 183};
  s->mesh.DX = 5.0;
  // Row 1 holds i * 1.25 - 3, so i = 1 gives -1.75 and i = 10 gives 9.50. Ten values wrap after
  // eight per line.
  for (int i = 1; i <= 10; ++i) s->depths.DEP(i, 1) = i * 1.25 - 3.0;
  s->depths.DEP(1, 2) = 123.45678;
  s->depths.DEP(2, 2) = -0.00001;  // rounds to zero, keeps its sign
  s->depths.FD(1, 1) = 3.8755218;
  s->depths.FD(9, 1) = 0.25;
  // This value is below half of the sixth decimal, so it prints as 0.000000 under the six-decimal
  // format of fd.
  s->depths.FD(10, 2) = 0.0000004;

  test::TempDir d;
  {
    // Both files are closed before read_file, so the comparison sees their complete contents.
    rec::OutputFile depth2(d.file("depth2")), fd(d.file("fd"));
    write_setup_files(depth2, fd, s->depths, s->ib, s->mesh.DX);
    depth2.close();
    fd.close();
  }
  // depth2 puts its label in the last columns of a 20-character field, then IMAX and JMAX as I10,
  // then values as F10.4. 123.45678 becomes 123.4568, and -0.00001 keeps its sign as -0.0000.
  EXPECT_EQ(test::read_file(d.file("depth2")),
            crlf({
                "         1         3         7         8    5.0000",
                "         1        12       173       183",
                "              depth2        10         2",
                "   -1.7500   -0.5000    0.7500    2.0000    3.2500    4.5000    5.7500    7.0000",
                "    8.2500    9.5000",
                "  123.4568   -0.0000    0.0000    0.0000    0.0000    0.0000    0.0000    0.0000",
                "    0.0000    0.0000",
            }));
  // fd uses six decimals, and its label sits at the start of a padded 20-character field, unlike
  // depth2's.
  EXPECT_EQ(test::read_file(d.file("fd")),
            crlf({
                "         1         3         7         8    5.0000",
                "         1        12       173       183",
                "          FD                10         2",
                "  3.875522  0.000000  0.000000  0.000000  0.000000  0.000000  0.000000  0.000000",
                "  0.250000  0.000000",
                "  0.000000  0.000000  0.000000  0.000000  0.000000  0.000000  0.000000  0.000000",
                "  0.000000  0.000000",
            }));
}

TEST(SetupFiles, LabelledGridLayout) {
  // IMAX = 225 under 8F10.x: 28 lines of 80 characters and one of 10 per row.
  Field g(225, 2);
  Lines out;
  write_labelled_grid(out, "ETA", g, "8F10.5");
  // One label record, then 29 lines for each of the two rows: 28 full lines hold 224 values and
  // one line holds the 225th.
  ASSERT_EQ(out.v.size(), 1u + 2u * 29u);
  EXPECT_EQ(out.v[0], "                 ETA       225         2");
  for (int r = 0; r < 2; ++r) {
    // Row r starts right after the label record, at index 1 + 29 * r.
    for (int l = 0; l < 28; ++l) EXPECT_EQ(out.v[1 + 29 * r + l].size(), 80u);
    // An unset cell is 0, which F10.5 writes as three spaces and "0.00000".
    EXPECT_EQ(out.v[1 + 29 * r + 28], "   0.00000");
  }
  // An integer grid; a label of exactly 20 characters is written as it is.
  IField n(10, 1);
  n(1, 1) = -7;
  n(10, 1) = 123;
  Lines o2;
  write_labelled_grid(o2, "ABCDEFGHIJKLMNOPQRST", n, "8I10");
  EXPECT_EQ(o2.v, (std::vector<std::string>{
                      "ABCDEFGHIJKLMNOPQRST        10         1",
                      "        -7         0         0         0         0         0         0         0",
                      "         0       123",
                  }));
  // 20 values per line.
  Field sa(25, 1);
  sa(25, 1) = 2.0;
  Lines o3;
  // 25 values under 20F4.1 give one full line of 20 values (80 characters) and one line of 5,
  // after the label.
  write_labelled_grid(o3, "SAIHA", sa, "20F4.1");
  ASSERT_EQ(o3.v.size(), 3u);
  EXPECT_EQ(o3.v[1].size(), 80u);
  EXPECT_EQ(o3.v[2], " 0.0 0.0 0.0 0.0 2.0");
}

// The field files are written from the time loop: once the record layer has
// reached its working size, writing a labelled grid (a short label padded to
// 20 characters included) allocates nothing.
TEST(SetupFiles, LabelledGridWritesWithoutAllocating) {
  // Counts records and bytes instead of storing them, so the sink itself adds no allocations to
  // the count.
  struct Count : rec::Sink {
    long records = 0, bytes = 0;
    void record(std::string_view l) override {
      ++records;
      bytes += static_cast<long>(l.size());
    }
  };
  Field g(225, 4);
  g(3, 2) = -1.25;
  IField n(225, 4);
  n(7, 3) = 12;
  Count out;
  // These first two writes bring the record layer to its working size. Only the writes after
  // `before` are measured.
  write_labelled_grid(out, "HRMS", g, "8F10.5");
  write_labelled_grid(out, "NWAVE", n, "8I10");
  const long before = test::allocations;
  write_labelled_grid(out, "HRMS", g, "8F10.5");
  write_labelled_grid(out, "NWAVE", n, "8I10");
  // This label is already 20 characters, so no padding is needed. The measured writes cover both a
  // padded label and an unpadded one.
  write_labelled_grid(out, "          FD        ", g, "8F10.6");
  EXPECT_EQ(test::allocations - before, 0);
  // Five grids of 4 rows each give 5 * (1 + 4 * 29) = 585 records.
  EXPECT_EQ(out.records, 5 * (1 + 4 * 29));
}

}  // namespace
}  // namespace wt
