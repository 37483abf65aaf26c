// Reading records: an input file read line by line, each value taken from the
// columns its edit gives it, and the one free-format number of the keyboard.
// A field that is not a number, a missing record or a file that cannot be
// opened is reported with the file, the record, the columns and the text.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "record/description.hpp"
#include "record/record.hpp"

namespace wt::rec {

namespace {

std::string columns(int from, int to) { return std::to_string(from) + "-" + std::to_string(to); }

// Parses a numeric field with its blanks removed. d implied decimals apply
// when the field has no decimal point. Returns false when it is not a number.
bool parse_real(std::string_view s, int d, double& out) {
  std::string t;
  for (char c : s)
    if (c != ' ' && c != '\t') t.push_back(c);
  if (t.empty()) {
    out = 0.0;
    return true;
  }
  std::size_t k = 0;
  std::string m;  // normalised mantissa
  if (t[k] == '+' || t[k] == '-') m.push_back(t[k++]);
  bool digits = false, point = false;
  for (; k < t.size(); ++k) {
    const char c = t[k];
    if (c >= '0' && c <= '9') {
      m.push_back(c);
      digits = true;
    } else if (c == '.' && !point) {
      m.push_back(c);
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return false;
  long exp = 0;
  if (k < t.size()) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(t[k])));
    if (c == 'E' || c == 'D' || c == 'Q') ++k;
    else if (c != '+' && c != '-') return false;
    std::size_t start = k;
    if (k < t.size() && (t[k] == '+' || t[k] == '-')) ++k;
    if (k >= t.size()) return false;
    for (std::size_t q = k; q < t.size(); ++q)
      if (t[q] < '0' || t[q] > '9') return false;
    exp = std::strtol(t.c_str() + start, nullptr, 10);
    // Beyond this any value overflows or underflows anyway; held here, the
    // implied-decimal shift below cannot overflow the exponent.
    exp = std::clamp(exp, -100000L, 100000L);
  }
  if (!point) exp -= d;
  m += "e" + std::to_string(exp);
  errno = 0;
  out = std::strtod(m.c_str(), nullptr);
  return true;
}

bool parse_int(std::string_view s, std::int32_t& out) {
  std::string t;
  for (char c : s)
    if (c != ' ' && c != '\t') t.push_back(c);
  if (t.empty()) {
    out = 0;
    return true;
  }
  std::size_t k = 0;
  if (t[0] == '+' || t[0] == '-') k = 1;
  if (k >= t.size()) return false;
  for (std::size_t q = k; q < t.size(); ++q)
    if (t[q] < '0' || t[q] > '9') return false;
  const long long v = std::strtoll(t.c_str(), nullptr, 10);
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
    return false;
  out = static_cast<std::int32_t>(v);
  return true;
}

}  // namespace

InputFile::InputFile(std::string path) : path_(std::move(path)) {
  fp_ = std::fopen(path_.c_str(), "rb");
  if (!fp_) throw FileError(path_ + ": cannot open for reading (" + std::strerror(errno) + ")");
  // A directory opens, and then reads as a file without records.
  struct stat st;
  if (::fstat(fileno(fp_), &st) == 0 && S_ISDIR(st.st_mode)) {
    std::fclose(fp_);
    fp_ = nullptr;
    throw FileError(path_ + ": cannot open for reading (" + std::strerror(EISDIR) + ")");
  }
  identity_ = descriptor_identity(fileno(fp_));
}

InputFile::~InputFile() {
  if (fp_) std::fclose(fp_);
}

void InputFile::close() {
  if (fp_) std::fclose(fp_);
  fp_ = nullptr;
}

std::string InputFile::line() {
  if (!fp_) throw FileError(path_ + ": read after it was closed");
  buf_.clear();
  int c;
  bool any = false, over = false;
  auto here = [&] { return path_ + ": record " + std::to_string(record_ + 1); };
  // A record never grows past the bound (its CR included): a file without
  // line ends, or a device that never ends, is refused, not read for ever.
  while ((c = std::fgetc(fp_)) != EOF) {
    any = true;
    if (c == '\n') break;
    // A CR followed by more of the line: the file's lines end in CR alone,
    // and read as one record they would end in a false end of file.
    if (!buf_.empty() && buf_.back() == '\r')
      throw FileError(here() +
                      ": the file has CR-only line ends (each record must end in LF or CR LF)");
    if (buf_.size() > kMaxRecord) {
      over = true;
      break;
    }
    buf_.push_back(static_cast<char>(c));
  }
  if (c == EOF && std::ferror(fp_))
    throw FileError(here() + ": cannot read (" + std::strerror(errno) + ")");
  if (!any) throw FileError(here() + ": end of file");
  if (!over && !buf_.empty() && buf_.back() == '\r') buf_.pop_back();
  if (over || buf_.size() > kMaxRecord)
    throw FileError(here() + ": longer than " + std::to_string(kMaxRecord) + " characters");
  ++record_;
  return buf_;
}

void InputFile::get_items(std::string_view fmt, std::span<const Item> items) {
  EditList edits;
  parse_description(fmt, edits);
  bool any_data = false;
  for (int k = 0; k < edits.n; ++k) any_data = any_data || is_data(edits.e[k]);
  // Cursor over the values to fill (the same walk as for writing).
  std::size_t ki = 0, mi = 0;
  auto skip_empty = [&] {
    while (ki < items.size() && items[ki].kind != Item::TextOut && items[ki].count == 0) ++ki;
  };
  skip_empty();
  do {
    const std::string rec = line();
    int col = 0;  // 0-based column of the next field
    for (int k = 0, r = 0; k < edits.n && ki < items.size(); r + 1 < edits.e[k].rep ? ++r : (r = 0, ++k)) {
      const Edit& e = edits.e[k];
      if (e.type == Edit::TR) {
        col += e.w;
        continue;
      }
      if (e.type == Edit::LIT) {
        col += static_cast<int>(e.lit.size());
        continue;
      }
      const Item& it = items[ki];
      const int w = e.w == 0 ? static_cast<int>(rec.size()) - col : e.w;
      std::string_view field;
      if (col < static_cast<int>(rec.size()))
        field = std::string_view(rec).substr(static_cast<std::size_t>(col),
                                             static_cast<std::size_t>(w < 0 ? 0 : w));
      auto fail = [&](const char* what) {
        throw FileError(path_ + ": record " + std::to_string(record_) + ", columns " +
                        columns(col + 1, col + w) + ": " + what + " '" + std::string(field) + "'");
      };
      if (e.type == Edit::A) {
        if (it.kind != Item::TextOut) throw std::logic_error("record: A edit for a numeric value");
        std::string& s = *static_cast<std::string*>(const_cast<void*>(it.ptr));
        s.assign(field);
        if (e.w > 0) s.resize(static_cast<std::size_t>(e.w), ' ');
      } else if (e.type == Edit::I) {
        std::int32_t v;
        if (!parse_int(field, v)) fail("not an integer");
        if (it.kind == Item::Int) *static_cast<std::int32_t*>(const_cast<void*>(it.ptr)) = v;
        else if (it.kind == Item::IntSpan) static_cast<std::int32_t*>(const_cast<void*>(it.ptr))[mi] = v;
        else throw std::logic_error("record: I edit for a real value");
      } else {
        double v;
        if (!parse_real(field, e.d, v)) fail("not a number");
        // 1e999 reads as infinity: no value of the model is that.
        if (!std::isfinite(v)) fail("not a finite number");
        if (it.kind == Item::Real) *static_cast<double*>(const_cast<void*>(it.ptr)) = v;
        else if (it.kind == Item::RealSpan) static_cast<double*>(const_cast<void*>(it.ptr))[mi] = v;
        else throw std::logic_error("record: F or E edit for an integer value");
      }
      col += w;
      ++mi;
      if (it.kind == Item::TextOut || mi >= it.count) {
        ++ki;
        mi = 0;
        skip_empty();
      }
    }
  } while (ki < items.size() && any_data);
}

double read_keyboard_number(std::istream& in) {
  // One blank-separated token, after any blanks and line ends; neither may
  // run on without bound (an input that never ends, or never breaks).
  using traits = std::istream::traits_type;
  auto blank = [](int ch) { return std::isspace(static_cast<unsigned char>(ch)) != 0; };
  auto too_long = [] {
    return FileError("keyboard (standard input): no number within the first " +
                     std::to_string(kMaxRecord) + " characters");
  };
  std::string tok;
  std::size_t seen = 0;
  int ch = in.get();
  for (; ch != traits::eof() && blank(ch); ch = in.get())
    if (++seen > kMaxRecord) throw too_long();
  for (; ch != traits::eof() && !blank(ch); ch = in.get()) {
    if (++seen > kMaxRecord) throw too_long();
    tok.push_back(static_cast<char>(ch));
  }
  if (tok.empty()) throw FileError("keyboard (standard input): end of input where a number was expected");
  // Free-format input: a comma separates values and a slash ends the read,
  // so the value is the text before either.
  const std::string value = tok.substr(0, tok.find_first_of(",/"));
  double v;
  if (value.empty() || !parse_real(value, 0, v))
    throw FileError("keyboard (standard input): not a number '" + tok + "'");
  if (!std::isfinite(v)) throw FileError("keyboard (standard input): not a finite number '" + tok + "'");
  return v;
}

}  // namespace wt::rec
