// Every field of every input record, each with a value of its own: the last
// column of every field holds a character that matters (a digit other than 0
// for a number, a non-blank for a text), and no two fields of a file hold the
// same value. So a field read one column short, or a value stored in its
// neighbour's place, changes what is read. One table of the input files
// ("calcnd_d", "depth_d", "addfd_d", "pnt", "spectdat.in" with one and with
// several spectra), record by record; for each file the reader of the
// program, what it keeps and its console echo. Checked: every value kept,
// exactly (the double of the decimal text), the echo byte for byte, and for
// every numeric field that a field whose last column is no digit is refused
// with that record and the field's own columns (the only trace a discarded
// field leaves).
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "dispersion/wavelength.hpp"
#include "incident/components.hpp"
#include "model/state.hpp"
#include "model/stops.hpp"
#include "record/record.hpp"
#include "setup/control_file.hpp"
#include "setup/input_grids.hpp"
#include "support/fixtures.hpp"

namespace {

using wt::test::TempDir;

using Value = std::variant<std::int32_t, double, std::string>;
using Kept = std::map<std::string, Value>;  // by name, what a reader keeps

// A field: the name its reader keeps it under ("" where no value stays: the
// index records of the damping file; the header, frequencies, directions and
// phases of a spectrum that a later one overwrites), and its text,
// right-aligned in its columns.
struct Field {
  std::string name;
  std::string text;
};

// One line of a file: its field list and its fields.
struct Record {
  std::string description;
  std::vector<Field> fields;
};

struct InputCase {
  std::string what;
  std::string file;
  std::vector<Record> records;                      // the lines, in file order
  std::function<Kept(const std::string&)> read;     // the program's reader, on the file's path
  std::string echo;                                  // its console output
};

// The data edits of a field list ("2I5,F10.0,I5", "8F10.0"): kind and width.
struct Edit {
  char kind;
  int width;
};

std::vector<Edit> edits(const std::string& description) {
  std::vector<Edit> out;
  std::stringstream list(description);
  std::string item;
  while (std::getline(list, item, ',')) {
    std::size_t k = 0;
    int repeat = 0;
    while (std::isdigit(static_cast<unsigned char>(item[k])))
      repeat = 10 * repeat + (item[k++] - '0');
    const char kind = item[k++];
    const int width = std::stoi(item.substr(k));
    for (int r = 0; r < std::max(repeat, 1); ++r) out.push_back({kind, width});
  }
  return out;
}

// Where field f of record r starts (1-based column) and its edit.
struct Place {
  int first, last;
  char kind;
};

Place place(const Record& r, std::size_t f) {
  const std::vector<Edit> e = edits(r.description);
  int first = 1;
  for (std::size_t k = 0; k < f; ++k) first += e.at(k).width;
  return {first, first + e.at(f).width - 1, e.at(f).kind};
}

std::string line(const Record& r) {
  std::string s;
  for (std::size_t f = 0; f < r.fields.size(); ++f) {
    const Place p = place(r, f);
    const std::string& t = r.fields[f].text;
    s += std::string(static_cast<std::size_t>(p.last - p.first + 1) - t.size(), ' ') + t;
  }
  return s;
}

std::string file_text(const InputCase& c) {
  std::string s;
  for (const Record& r : c.records) s += line(r) + "\r\n";
  return s;
}

// The value of a field's text, converted apart from the record layer.
Value want(const Record& r, std::size_t f) {
  const std::string& t = r.fields[f].text;
  switch (place(r, f).kind) {
    case 'I': return static_cast<std::int32_t>(std::stol(t));
    case 'F':
    case 'E': return std::strtod(t.c_str(), nullptr);
    default: return t;
  }
}

std::string show(const Value& v) {
  if (const auto* i = std::get_if<std::int32_t>(&v)) return std::to_string(*i);
  if (const auto* d = std::get_if<double>(&v)) {
    char b[32];
    std::snprintf(b, sizeof b, "%.17g", *d);
    return b;
  }
  return "'" + std::get<std::string>(v) + "'";
}

std::string where(const InputCase& c, std::size_t r, std::size_t f) {
  const Record& rec = c.records[r];
  const Place p = place(rec, f);
  return c.file + " record " + std::to_string(r + 1) + " (" + rec.description + ") " +
         (rec.fields[f].name.empty() ? "field " + std::to_string(f + 1) : rec.fields[f].name) +
         ", columns " + std::to_string(p.first) + "-" + std::to_string(p.last);
}

struct Outcome {
  Kept kept;
  std::string echo;
  std::string error;  // "" when the reader returned; else its stop or the file layer's report
};

Outcome run(const InputCase& c, const std::string& text) {
  TempDir d;
  const std::string path = d.file(c.file);
  wt::test::write_file(path, text);
  Outcome o;
  testing::internal::CaptureStdout();
  try {
    o.kept = c.read(path);
  } catch (const wt::ComponentFileStop& e) {
    o.error = std::string(e.what()) + " | " + e.report;
  } catch (const wt::CheckStop& e) {
    o.error = e.what();
  } catch (const wt::rec::FileError& e) {
    o.error = e.what();
  }
  o.echo = testing::internal::GetCapturedStdout();
  return o;
}

std::string text(const char* format, int a, int b) {
  char s[32];
  std::snprintf(s, sizeof s, format, a, b);
  return s;
}

// Rows 1..ny of nx values, eight to a line, row after row; value (i,j) is
// named name(i,j) and its text is format(j, i).
void add_rows(std::vector<Record>& out, const char* name, int nx, int ny, const char* format) {
  for (int j = 1; j <= ny; ++j)
    for (int i = 1; i <= nx; ++i) {
      if ((i - 1) % 8 == 0) out.push_back({"8F10.0", {}});
      out.back().fields.push_back(
          {std::string(name) + "(" + std::to_string(i) + "," + std::to_string(j) + ")",
           text(format, j, i)});
    }
}

// Component n of spectrum b of a component file: frequency, amplitude,
// direction and phase, in both the exponent and the plain form of E15.6.
// The frequency, direction and phase of a block that a later block
// overwrites are kept nowhere.
Record component(int n, int b, const std::string& amplitude, bool kept) {
  const std::string k = "(" + std::to_string(n) + ")";
  return {"4E15.6",
          {{kept ? "FRN" + k : "", text("0.%d%d34567", n, b)},
           {amplitude, text("0.%d%d4568E-01", n, b)},
           {kept ? "THN" + k : "", text("-0.%d%d5679", n, b)},
           {kept ? "PHN" + k : "", text("0.%d%d6789E+01", n, b)}}};
}

// Depth along the generation column of the component-file cases.
double hz(int j) { return 4.0 + 0.04 * j; }

// The component file read into a state of generation-column depths hz, with
// a boundary depth given (H1 > 0): what it keeps of each spectrum.
Kept read_components(const std::string& path) {
  auto s = std::make_unique<wt::State>(wt::Capacity{8, 185});
  for (int j = 1; j <= s->JMAX; ++j) s->components.HZ(j) = hz(j);
  s->par.H1 = 10.0;
  s->su.HB = 10.5;
  wt::RDSPEC(s->components, s->par, s->su, path, nullptr);
  const wt::Components& c = s->components;
  Kept k{{"NRP", s->su.NRP}, {"NS", s->par.NS}, {"IWTP", s->par.IWTP}, {"GAMMA", s->su.GAMMA}};
  for (int n = 1; n <= s->par.NS; ++n) {
    const std::string i = "(" + std::to_string(n) + ")";
    k["FRN" + i] = c.FRN(n);
    k["AMPN" + i] = c.AMPN(n);
    k["THN" + i] = c.THN(n);
    k["PHN" + i] = c.PHN(n);
  }
  if (s->su.NRP >= 2)
    for (int p = 1; p <= s->su.NRP; ++p) {
      k["JRP(" + std::to_string(p) + ")"] = c.JRP(p);
      for (int n = 1; n <= s->par.NS; ++n)
        k["AMPP(" + std::to_string(n) + "," + std::to_string(p) + ")"] = c.AMPP(n, p);
    }
  return k;
}

std::vector<InputCase> input_cases() {
  std::vector<InputCase> cases;

  // The control file: directories of the full 150 columns, then parameters
  // that pass every check of the reader (NS <= 1000, H1 > 0, TOUT <= TEND).
  const std::string indir = std::string(146, 'i') + "/in/";
  const std::string outdir = std::string(145, 'o') + "/out/";
  cases.push_back(
      {"control file",
       "calcnd_d",
       {{"A150", {{"INDIR", indir}}},
        {"A150", {{"OUTDIR", outdir}}},
        {"3F10.0", {{"H13", "1.234567"}, {"T13", "8.765432"}, {"THETA", "-2.345678"}}},
        {"I10,2F10.0", {{"NS", "987"}, {"Smax", "23.45678"}, {"TLIMIT", "3.456789"}}},
        {"3F10.0", {{"WL", "0.456789"}, {"H1", "5.678912"}, {"HLIMIT2", "0.012345"}}},
        {"I10,2F10.0", {{"IBRK", "1"}, {"RB", "0.6789123"}, {"HLIMIT3", "0.023456"}}},
        {"3F10.0", {{"FF1", "0.034567"}, {"FF2", "0.045678"}, {"FFHLM", "1.567891"}}},
        {"3F10.0", {{"DT", "0.056789"}, {"TDEL", "0.567891"}, {"TOUT", "123.45678"}}},
        {"3F10.0", {{"TTIN", "12.34567"}, {"TSVE", "45.67891"}, {"TEND", "234.56789"}}},
        {"2I10", {{"KAISU", "3"}, {"IWTP", "2"}}}},
       [](const std::string& path) {
         wt::rec::InputFile in(path);
         wt::SetupValues su;
         wt::RunParams p;
         wt::read_directory_lines(in, su);
         wt::RDCOND(in, p);
         return Kept{{"INDIR", su.INDIR}, {"OUTDIR", su.OUTDIR}, {"H13", p.H13},
                     {"T13", p.T13},      {"THETA", p.THETA},    {"NS", p.NS},
                     {"Smax", p.Smax},    {"TLIMIT", p.TLIMIT},  {"WL", p.WL},
                     {"H1", p.H1},        {"HLIMIT2", p.HLIMIT2}, {"IBRK", p.IBRK},
                     {"RB", p.RB},        {"HLIMIT3", p.HLIMIT3}, {"FF1", p.FF1},
                     {"FF2", p.FF2},      {"FFHLM", p.FFHLM},    {"DT", p.DT},
                     {"TDEL", p.TDEL},    {"TOUT", p.TOUT},      {"TTIN", p.TTIN},
                     {"TSVE", p.TSVE},    {"TEND", p.TEND},      {"KAISU", p.KAISU},
                     {"IWTP", p.IWTP}};
       },
       "  INPUT  FILES DIR; " + indir + "\n" + "  OUTPUT FILES DIR; " + outdir + "\n" +
           "  H13 = 1.23s  T13 = 8.77s  \x83\xc6 =-2.35  Smax =   23.5  TLIMIT= 3.46s\n"
           "  NS =    987\n"
           "  WL =  0.457  H1 =    5.68  HLIMIT2 =   0.012\n"
           "  IBRK =    1  RB =  0.679  HLIMIT3 =   0.023\n"
           "  FF1 =  0.035  FF2 =    0.05  FFHLM =   1.568\n"
           "  DT =  0.057  TDEL =  0.568  TOUT =    123.46\n"
           "  TTIN =   12.35  TSVE =   45.68  TEND =  234.57\n"
           "  KAISU =    3  IWTP =    2\n"});

  // The depth file of the build of 225 columns: an index block that passes
  // the mesh checks (IE = 223, JE = 183, nested), rows of nine depths on two
  // lines each. The echo is the mesh summary.
  InputCase depth{"depth file",
                  "depth_d",
                  {{"4I10,F10.0",
                    {{"IS", "1"}, {"I0", "12"}, {"I1", "214"}, {"IE", "223"}, {"DX", "5.123457"}}},
                   {"4I10", {{"JS", "2"}, {"J0", "13"}, {"J1", "174"}, {"JE", "183"}}},
                   {"A20,2I10", {{"TITLE", "DEPTHS OF THE BAY 17"}, {"NX", "9"}, {"NY", "3"}}}},
                  [](const std::string& path) {
                    auto s = std::make_unique<wt::State>(wt::Capacity{225, 185});
                    wt::rec::InputFile in(path);
                    wt::read_depth_grid(in, s->depths, s->ib, s->mesh, s->su);
                    const wt::IndexBlock& b = s->ib;
                    wt::check_mesh(b, s->mesh.DX, s->IMAX, s->JMAX);
                    wt::print_mesh_summary(wt::rec::console(), b, s->mesh.DX);
                    Kept k{{"IS", b.IS}, {"I0", b.I0}, {"I1", b.I1}, {"IE", b.IE},
                           {"DX", s->mesh.DX}, {"JS", b.JS}, {"J0", b.J0}, {"J1", b.J1},
                           {"JE", b.JE}, {"TITLE", s->su.TITLE}, {"NX", s->su.NX},
                           {"NY", s->su.NY}};
                    for (int j = 1; j <= s->su.NY; ++j)
                      for (int i = 1; i <= s->su.NX; ++i)
                        k["DEP(" + std::to_string(i) + "," + std::to_string(j) + ")"] =
                            s->depths.DEP(i, j);
                    return k;
                  },
                  " *** MESH CONDITION ***\n"
                  "  IS =    1  I0 =   12  I1 =  214  IE =  223\n"
                  "  JS =    2  J0 =   13  J1 =  174  JE =  183\n"
                  "  DX =  5.1\n"};
  add_rows(depth.records, "DEP", 9, 3, "%d.%02d1");
  cases.push_back(depth);

  // The damping file: its index records are read and discarded; its own
  // sizes govern its rows of eleven values. No echo.
  InputCase damping{
      "damping file",
      "addfd_d",
      {{"4I10,F10.0", {{"", "4"}, {"", "14"}, {"", "215"}, {"", "221"}, {"", "7.654321"}}},
       {"4I10", {{"", "5"}, {"", "15"}, {"", "175"}, {"", "181"}}},
       {"A20,2I10", {{"TITLE", "DAMPING OF THE BAY 9"}, {"NX", "11"}, {"NY", "2"}}}},
      [](const std::string& path) {
        auto s = std::make_unique<wt::State>(wt::Capacity{225, 185});
        wt::rec::InputFile in(path);
        wt::read_damping_grid(in, s->depths, s->su);
        Kept k{{"TITLE", s->su.TITLE}, {"NX", s->su.NX}, {"NY", s->su.NY}};
        for (int j = 1; j <= s->su.NY; ++j)
          for (int i = 1; i <= s->su.NX; ++i)
            k["FD(" + std::to_string(i) + "," + std::to_string(j) + ")"] = s->depths.FD(i, j);
        return k;
      },
      ""};
  add_rows(damping.records, "FD", 11, 2, "0.%d%02d3");
  cases.push_back(damping);

  // The point file, with points inside the recordable cells of the build of
  // 225 columns. No echo.
  cases.push_back({"point file",
                   "pnt",
                   {{"I10", {{"NPNT", "2"}}},
                    {"2I5", {{"IPNT(1)", "123"}, {"JPNT(1)", "45"}}},
                    {"2I5", {{"IPNT(2)", "67"}, {"JPNT(2)", "181"}}}},
                   [](const std::string& path) {
                     wt::Points pt;
                     wt::rec::InputFile in(path);
                     wt::read_points(in, pt, 225, 185);
                     Kept k{{"NPNT", pt.NPNT}};
                     for (int n = 1; n <= pt.NPNT; ++n) {
                       k["IPNT(" + std::to_string(n) + ")"] = pt.IPNT(n);
                       k["JPNT(" + std::to_string(n) + ")"] = pt.JPNT(n);
                     }
                     return k;
                   },
                   ""});

  // The component file with one spectrum; the header is echoed, GAMMA
  // rounded to a whole number.
  cases.push_back({"component file, one spectrum",
                   "spectdat.in",
                   {{"I5", {{"NRP", "1"}}},
                    {"2I5,F10.0", {{"NS", "2"}, {"IWTP", "3"}, {"GAMMA", "3.456789"}}},
                    component(1, 0, "AMPN(1)", true),
                    component(2, 0, "AMPN(2)", true)},
                   read_components,
                   "    2    3        3.\n"});

  // The component file with two spectra, at rows 57 and 123 (already in
  // order). The second block overwrites the header and the frequencies,
  // directions and phases of the first; the amplitudes of both stay. Each
  // header is echoed, then each spectrum's row, first amplitude and first
  // wave number (from the depth of its row and its own first frequency).
  auto amplitude = [](int n, int np) {
    return "AMPP(" + std::to_string(n) + "," + std::to_string(np) + ")";
  };
  std::vector<Record> two{
      {"I5", {{"NRP", "2"}}},
      {"2I5,F10.0,I5", {{"", "4"}, {"", "1"}, {"", "4.567891"}, {"JRP(1)", "57"}}}};
  for (int n = 1; n <= 4; ++n) two.push_back(component(n, 1, amplitude(n, 1), false));
  two.push_back(
      {"2I5,F10.0,I5", {{"NS", "5"}, {"IWTP", "3"}, {"GAMMA", "6.789123"}, {"JRP(2)", "123"}}});
  for (int n = 1; n <= 5; ++n) two.push_back(component(n, 2, amplitude(n, 2), true));
  auto spectrum_line = [](int np, int row, double amp, double frn) {
    char s[64];
    std::snprintf(s, sizeof s, "%5d%5d%10.4f%10.4f\n", np, row, amp,
                  6.2831853 / wt::wavlen(hz(row), 1.0 / frn));
    return std::string(s);
  };
  cases.push_back({"component file, two spectra", "spectdat.in", two, read_components,
                   "    4    1        5.   57\n"
                   "    5    3        7.  123\n" +
                       spectrum_line(1, 57, 0.114568E-01, 0.1134567) +
                       spectrum_line(2, 123, 0.124568E-01, 0.1234567)});
  return cases;
}

// What the table promises of itself: fields that fit their columns, a last
// column that matters, no two values alike within a file.
void check_table(const InputCase& c) {
  std::vector<std::pair<Value, std::string>> seen;
  for (std::size_t r = 0; r < c.records.size(); ++r) {
    const Record& rec = c.records[r];
    ASSERT_LE(rec.fields.size(), edits(rec.description).size()) << where(c, r, 0);
    for (std::size_t f = 0; f < rec.fields.size(); ++f) {
      const Place p = place(rec, f);
      const std::string& t = rec.fields[f].text;
      const char last = t.empty() ? ' ' : t.back();
      EXPECT_LE(static_cast<int>(t.size()), p.last - p.first + 1) << where(c, r, f);
      EXPECT_TRUE(p.kind == 'A' ? last != ' ' : last >= '1' && last <= '9') << where(c, r, f);
      Value v = want(rec, f);
      if (const auto* i = std::get_if<std::int32_t>(&v)) v = static_cast<double>(*i);
      for (const auto& [other, at] : seen) EXPECT_NE(v, other) << where(c, r, f) << " as " << at;
      seen.emplace_back(v, where(c, r, f));
    }
  }
}

TEST(InputFields, EveryValueKeptExactlyAndTheEcho) {
  for (const InputCase& c : input_cases()) {
    SCOPED_TRACE(c.what);
    check_table(c);
    const Outcome o = run(c, file_text(c));
    EXPECT_EQ(o.error, "");
    EXPECT_EQ(o.echo, c.echo);
    for (std::size_t r = 0; r < c.records.size(); ++r)
      for (std::size_t f = 0; f < c.records[r].fields.size(); ++f) {
        const std::string& name = c.records[r].fields[f].name;
        if (name.empty()) continue;
        const auto it = o.kept.find(name);
        const Value w = want(c.records[r], f);
        if (it == o.kept.end())
          ADD_FAILURE() << where(c, r, f) << ": not kept, want " << show(w);
        else if (it->second != w)
          ADD_FAILURE() << where(c, r, f) << " '" << c.records[r].fields[f].text << "': read "
                        << show(it->second) << ", want " << show(w);
      }
  }
}

// A number field whose last column is no digit is refused, named by its
// record and its own columns: a reader that stops a column short reads a
// number there, and one that starts a column late names other columns.
TEST(InputFields, ALastColumnThatIsNoDigitIsRefusedWithTheFieldsColumns) {
  for (const InputCase& c : input_cases()) {
    SCOPED_TRACE(c.what);
    for (std::size_t r = 0; r < c.records.size(); ++r)
      for (std::size_t f = 0; f < c.records[r].fields.size(); ++f) {
        const Place p = place(c.records[r], f);
        if (p.kind == 'A') continue;  // a text is taken as it stands
        InputCase bad = c;
        bad.records[r].fields[f].text.back() = 'x';
        const std::string report = run(bad, file_text(bad)).error;
        const std::string named = ": record " + std::to_string(r + 1) + ", columns " +
                                  std::to_string(p.first) + "-" + std::to_string(p.last) +
                                  ": not a";
        if (report.find(named) == std::string::npos)
          ADD_FAILURE() << where(c, r, f) << " ending in 'x': "
                        << (report.empty() ? "read without a refusal" : "refused as " + report);
      }
  }
}

}  // namespace
