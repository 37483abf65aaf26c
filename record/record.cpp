/*
 * Converts values to and from fixed-column text records described by Fortran-style edit lists.
 * parse_description flattens a description into an EditList: it expands parenthesised groups by
 * copying their edits, but keeps data repeat counts as they are. For writing, build_records walks
 * that list with a Values cursor over the caller's Items and formats each value through put_int,
 * put_fixed, put_exp or an A field. It hands every finished record to a callback, and runs the
 * list again while values remain. For reading, InputFile::get_items walks the same list over lines
 * from line(), cuts each field out by column, and parses it with parse_int or parse_real into the
 * Item's storage.
 */
#include "record/record.hpp"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace wt::rec {

namespace {

// ---------------------------------------------------------------------------
// Record descriptions

struct Edit {
  // TR stands for both TRn and nX, as a count of blanks; D descriptions become E.
  enum Type { I, F, E, A, TR, LIT } type;
  int w = 0;                // field width (A: 0 = the value's own width)
  int d = 0;                // decimals (F, E)
  std::string_view lit;     // LIT: the text between the quotes
  bool doubled = false;     // LIT: contains a doubled quote
  // Because data repeats stay unexpanded, "8F10.4" takes one slot; only parenthesised groups are
  // copied out.
  int rep = 1;              // data edits: repeat count, kept unexpanded
};

// This caps the flattened list, group copies included; add throws logic_error when a description
// would exceed it.
constexpr int kMaxEdits = 256;

struct EditList {
  std::array<Edit, kMaxEdits> e;
  int n = 0;
  void add(const Edit& x, std::string_view fmt) {
    if (n == kMaxEdits) throw std::logic_error("record description too long: " + std::string(fmt));
    e[n++] = x;
  }
};

// A recursive-descent parser whose only cursor is pos_: list reads items up to a closing
// character, and item reads one edit or recurses into a group.
class Parser {
 public:
  Parser(std::string_view f, EditList& out) : f_(f), out_(out) {}

  // The outer parentheses are consumed only when the first '(' closes at the end of the text. So
  // "(I5),F10.2" is parsed whole as a list whose first item is a group.
  void parse() {
    skip_blanks();
    if (pos_ < f_.size() && f_[pos_] == '(') {
      // The enclosing parentheses of a whole description are optional.
      std::size_t depth = 0, k = pos_;
      for (; k < f_.size(); ++k) {
        // Quoted text is skipped so that parentheses inside literals are not counted; a doubled
        // quote stays inside the literal.
        if (f_[k] == '\'' || f_[k] == '"') {
          const char q = f_[k];
          for (++k; k < f_.size(); ++k)
            if (f_[k] == q) {
              if (k + 1 < f_.size() && f_[k + 1] == q) ++k;
              else break;
            }
        } else if (f_[k] == '(') {
          ++depth;
        } else if (f_[k] == ')') {
          if (--depth == 0) break;
        }
      }
      bool whole = true;
      for (std::size_t m = k + 1; m < f_.size(); ++m)
        if (f_[m] != ' ') whole = false;
      // An unbalanced '(' leaves k at the end of the text, so the text falls through to list('\0')
      // and fails there.
      if (whole && k < f_.size()) {
        ++pos_;
        list(')');
        return;
      }
    }
    list('\0');
  }

 private:
  [[noreturn]] void bad() const {
    throw std::logic_error("bad record description: " + std::string(f_));
  }
  void skip_blanks() {
    while (pos_ < f_.size() && f_[pos_] == ' ') ++pos_;
  }
  // At top level only the end of the text ends the list; inside a group, running out of text
  // before the closing character is an error.
  bool at_end(char close) {
    skip_blanks();
    if (close == '\0') return pos_ >= f_.size();
    if (pos_ >= f_.size()) bad();
    return f_[pos_] == close;
  }
  // Returns -1 when no digit is present, so callers can tell a missing count from an explicit 0.
  int number() {
    int v = 0;
    bool any = false;
    while (pos_ < f_.size() && f_[pos_] >= '0' && f_[pos_] <= '9') {
      v = v * 10 + (f_[pos_++] - '0');
      any = true;
    }
    return any ? v : -1;
  }
  // Commas between items are optional. After the loop, pos_ steps over the closing character when
  // there is one.
  void list(char close) {
    while (!at_end(close)) {
      item();
      skip_blanks();
      if (pos_ < f_.size() && f_[pos_] == ',') ++pos_;
    }
    if (close != '\0') ++pos_;
  }
  void item() {
    skip_blanks();
    const char c0 = f_[pos_];
    // Doubled quotes stay in lit as two characters, flagged by doubled, and put_literal collapses
    // them when writing. pos_ ends past the closing quote.
    if (c0 == '\'' || c0 == '"') {
      Edit e{};
      e.type = Edit::LIT;
      const std::size_t start = ++pos_;
      for (; pos_ < f_.size(); ++pos_) {
        if (f_[pos_] == c0) {
          if (pos_ + 1 < f_.size() && f_[pos_ + 1] == c0) {
            e.doubled = true;
            ++pos_;
          } else {
            break;
          }
        }
      }
      if (pos_ >= f_.size()) bad();
      e.lit = f_.substr(start, pos_ - start);
      ++pos_;
      out_.add(e, f_);
      return;
    }
    int rep = number();
    skip_blanks();
    if (pos_ >= f_.size()) bad();
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(f_[pos_])));
    // The group's edits are parsed once and then copied rep-1 more times. For example,
    // "3(TR1,E9.2)" yields six edits.
    if (c == '(') {
      ++pos_;
      const int first = out_.n;
      list(')');
      const int last = out_.n;
      for (int r = 1; r < (rep < 0 ? 1 : rep); ++r)
        for (int k = first; k < last; ++k) out_.add(out_.e[k], f_);
      return;
    }
    // An X without a count gives one blank.
    if (c == 'X') {  // nX: n blanks
      ++pos_;
      Edit e{};
      e.type = Edit::TR;
      e.w = rep < 0 ? 1 : rep;
      out_.add(e, f_);
      return;
    }
    ++pos_;
    Edit e{};
    // T is only accepted as TR, and TR needs a count; TR0 is allowed.
    if (c == 'T') {
      if (pos_ >= f_.size() || std::toupper(static_cast<unsigned char>(f_[pos_])) != 'R') bad();
      ++pos_;
      e.type = Edit::TR;
      e.w = number();
      if (e.w < 0) bad();
      out_.add(e, f_);
      return;
    }
    switch (c) {
      case 'I': e.type = Edit::I; break;
      case 'F': e.type = Edit::F; break;
      case 'E':
      case 'D': e.type = Edit::E; break;
      case 'A': e.type = Edit::A; break;
      default: bad();
    }
    e.w = number();
    if (e.type == Edit::A) {
      if (e.w < 0) e.w = 0;
    } else {
      if (e.w <= 0) bad();
      if (pos_ < f_.size() && f_[pos_] == '.') {
        ++pos_;
        e.d = number();
        if (e.d < 0) bad();
      } else if (e.type != Edit::I) {
        bad();
      }
    }
    e.rep = rep < 0 ? 1 : rep;
    out_.add(e, f_);
  }

  std::string_view f_;
  EditList& out_;
  std::size_t pos_ = 0;
};

// Resets n because build_records reuses one thread-local EditList for every call.
void parse_description(std::string_view fmt, EditList& out) {
  out.n = 0;
  Parser(fmt, out).parse();
}

bool is_data(const Edit& e) { return e.type == Edit::I || e.type == Edit::F || e.type == Edit::E || e.type == Edit::A; }

// ---------------------------------------------------------------------------
// Value fields

void stars(std::string& out, int w) { out.append(static_cast<std::size_t>(w), '*'); }

// A text that is too long becomes w asterisks rather than being cut; for example, "12345" in width
// 4 gives "****".
void right(std::string& out, std::string_view text, int w) {
  if (static_cast<int>(text.size()) > w) {
    stars(out, w);
    return;
  }
  out.append(static_cast<std::size_t>(w) - text.size(), ' ');
  out.append(text);
}

// Not-a-number and infinities in a numeric field.
bool special(std::string& out, double x, int w) {
  if (std::isnan(x)) {
    right(out, "NaN", w);
    return true;
  }
  if (std::isinf(x)) {
    const char* lng = x > 0 ? "Infinity" : "-Infinity";
    const char* shrt = x > 0 ? "Inf" : "-Inf";
    right(out, static_cast<int>(std::strlen(lng)) <= w ? lng : shrt, w);
    return true;
  }
  return false;
}

// 32 bytes hold any long long with its sign; the field gets asterisks when that text exceeds w.
void put_int(std::string& out, long long v, int w) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  right(out, std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)), w);
}

// Adds one unit in the last place of a string of decimal digits; returns
// true when the carry runs out of the front (all nines).
bool increment(char* digits, int n) {
  for (int k = n - 1; k >= 0; --k) {
    if (digits[k] == '9') {
      digits[k] = '0';
    } else {
      ++digits[k];
      return false;
    }
  }
  return true;
}

// Extra digits beyond the rounding position: enough for the printed
// expansion to tell an exact half from its neighbours at any magnitude the
// model writes, so that rounding is half away from zero on the exact value.
constexpr int kGuard = 40;

// Prints |x| with d+kGuard decimals, rounds at decimal d by looking at the next digit, and carries
// into the integer digits. When the carry runs out of the front, a leading '1' is added. For
// example, 9.96 with F5.1 gives digits "99", next digit '6', carry out, so the field is " 10.0".
void put_fixed(std::string& out, double x, int w, int d) {
  if (special(out, x, w)) return;
  const bool neg = x < 0.0;
  const double a = std::fabs(x);
  char buf[400];
  int n = std::snprintf(buf, sizeof buf, "%.*f", d + kGuard, a);
  // Magnitudes whose expansion does not fit in buf print as asterisks.
  if (n <= 0 || n >= static_cast<int>(sizeof buf)) {
    stars(out, w);
    return;
  }
  // buf = integer digits '.' d+kGuard decimals
  char* dot = std::strchr(buf, '.');
  const int ni = static_cast<int>(dot - buf);
  // Gather integer digits and d decimals contiguously.
  char digits[400];
  std::memcpy(digits, buf, static_cast<std::size_t>(ni));
  std::memcpy(digits + ni, dot + 1, static_cast<std::size_t>(d));
  int nd = ni + d;
  // The first guard digit decides the rounding. For example, 0.25 at d=1 expands to "0.25000…",
  // and the '5' rounds it up to 0.3.
  const bool up = dot[1 + d] >= '5';
  char lead = '\0';
  if (up && increment(digits, nd)) lead = '1';
  std::string_view ipart(digits, static_cast<std::size_t>(ni));
  // Integer part without leading zeros; "0" is optional when there is no room.
  char text[420];
  int t = 0;
  if (neg) text[t++] = '-';
  int first = 0;
  // After a carry out, the integer digits are all zeros and are kept whole behind the '1'. For
  // example, 99.7 with F5.0 gives " 100.".
  if (lead) {
    text[t++] = lead;
  } else {
    while (first < ni - 1 && ipart[first] == '0') ++first;
  }
  bool zero_int = !lead && ni - first == 1 && ipart[first] == '0';
  const int len_with_zero = t + (ni - first) + 1 + d;
  // The lone zero is dropped only when the field would overflow and decimals follow. For example,
  // 0.5 with F3.2 gives ".50", and -0.25 with F4.2 gives "-.25". With d=0 the zero stays, so that
  // some digit is printed.
  if (zero_int && len_with_zero > w && d > 0) {
    // drop the optional zero before the full stop
    first = ni;
  }
  for (int k = first; k < ni; ++k) text[t++] = digits[k];
  text[t++] = '.';
  for (int k = 0; k < d; ++k) text[t++] = digits[ni + k];
  right(out, std::string_view(text, static_cast<std::size_t>(t)), w);
  (void)nd;
}

// Writes the value as 0.D1…Dd times 10^exp10. For example, 1234.5 with E10.3 is printed by %e as
// "1.2345…e+03", so exp10=4, the mantissa is "123", and the field is " 0.123E+04".
void put_exp(std::string& out, double x, int w, int d) {
  if (special(out, x, w)) return;
  const bool neg = x < 0.0;
  const double a = std::fabs(x);
  char mant[64];
  int exp10 = 0;
  // Ew.0 is accepted by the parser but always prints asterisks, since the mantissa needs at least
  // one digit.
  if (d <= 0) {
    stars(out, w);
    return;
  }
  // Zero keeps exp10 at 0, giving 0.000E+00 at d=3.
  if (a == 0.0) {
    std::memset(mant, '0', static_cast<std::size_t>(d));
  } else {
    char buf[128];
    // d.ddd...e±xx with d + kGuard digits after the first
    std::snprintf(buf, sizeof buf, "%.*e", d + kGuard, a);
    char* e = std::strchr(buf, 'e');
    exp10 = std::atoi(e + 1) + 1;  // value = 0.D1D2... x 10^exp10
    char digits[128];
    int nd = 0;
    for (char* p = buf; p < e; ++p)
      if (*p != '.') digits[nd++] = *p;
    const bool up = digits[d] >= '5';
    // For example, 0.9996 at d=3 gives digits "9996", which round to "000" with a carry. The
    // mantissa becomes "100" and exp10 goes from 0 to 1, so the value reads 0.100E+01.
    if (up && increment(digits, d)) {
      // 0.999.. rounded up to 1.000..: one more power of ten
      digits[0] = '1';
      for (int k = 1; k < d; ++k) digits[k] = '0';
      ++exp10;
    }
    std::memcpy(mant, digits, static_cast<std::size_t>(d));
  }
  char text[128];
  int t = 0;
  if (neg) text[t++] = '-';
  const int ae = exp10 < 0 ? -exp10 : exp10;
  // Exponents of 100 to 999 print as ±ddd without the E; anything larger prints as asterisks.
  if (ae > 999) {
    stars(out, w);
    return;
  }
  // Both exponent forms, E±dd and ±ddd, take four columns. The zero before the point is added only
  // when one more column remains.
  const int body = (neg ? 1 : 0) + 1 + d + 4;  // sign, '.', digits, exponent
  if (body + 1 <= w) text[t++] = '0';          // the zero before the full stop when there is room
  text[t++] = '.';
  std::memcpy(text + t, mant, static_cast<std::size_t>(d));
  t += d;
  if (ae <= 99) {
    text[t++] = 'E';
    text[t++] = exp10 < 0 ? '-' : '+';
    text[t++] = static_cast<char>('0' + ae / 10);
    text[t++] = static_cast<char>('0' + ae % 10);
  } else {
    text[t++] = exp10 < 0 ? '-' : '+';
    text[t++] = static_cast<char>('0' + ae / 100);
    text[t++] = static_cast<char>('0' + (ae / 10) % 10);
    text[t++] = static_cast<char>('0' + ae % 10);
  }
  right(out, std::string_view(text, static_cast<std::size_t>(t)), w);
}

// A cursor over the flattened values of an item list.
class Values {
 public:
  explicit Values(std::span<const Item> items) : items_(items) { skip_empty(); }
  bool done() const { return k_ >= items_.size(); }
  const Item& item() const { return items_[k_]; }
  std::size_t index() const { return m_; }
  void next() {
    ++m_;
    if (items_[k_].kind == Item::Chars || m_ >= items_[k_].count) {
      ++k_;
      m_ = 0;
      skip_empty();
    }
  }

 private:
  void skip_empty() {
    while (k_ < items_.size() && items_[k_].kind != Item::Chars && items_[k_].kind != Item::TextOut &&
           items_[k_].count == 0)
      ++k_;
  }
  std::span<const Item> items_;
  std::size_t k_ = 0, m_ = 0;
};

// Integers are widened to double, so Fw.d and Ew.d can print an int32 value.
double real_of(const Values& v) {
  const Item& it = v.item();
  switch (it.kind) {
    case Item::Real: return *static_cast<const double*>(it.ptr);
    case Item::RealSpan: return static_cast<const double*>(it.ptr)[v.index()];
    case Item::Int: return *static_cast<const std::int32_t*>(it.ptr);
    case Item::IntSpan: return static_cast<const std::int32_t*>(it.ptr)[v.index()];
    default: throw std::logic_error("record: text value under a numeric edit");
  }
}

long long int_of(const Values& v) {
  const Item& it = v.item();
  switch (it.kind) {
    case Item::Int: return *static_cast<const std::int32_t*>(it.ptr);
    case Item::IntSpan: return static_cast<const std::int32_t*>(it.ptr)[v.index()];
    case Item::Real: return static_cast<long long>(*static_cast<const double*>(it.ptr));
    case Item::RealSpan: return static_cast<long long>(static_cast<const double*>(it.ptr)[v.index()]);
    default: throw std::logic_error("record: text value under an integer edit");
  }
}

void put_value(std::string& out, const Edit& e, const Values& v) {
  switch (e.type) {
    case Edit::I: put_int(out, int_of(v), e.w); break;
    case Edit::F: put_fixed(out, real_of(v), e.w, e.d); break;
    case Edit::E: put_exp(out, real_of(v), e.w, e.d); break;
    // With no width, the text is written as it is. A longer text is cut to its first w characters
    // instead of becoming asterisks; a shorter one is right-aligned.
    case Edit::A: {
      const Item& it = v.item();
      if (it.kind != Item::Chars) throw std::logic_error("record: numeric value under an A edit");
      std::string_view s(static_cast<const char*>(it.ptr), it.count);
      if (e.w == 0) {
        out.append(s);
      } else if (static_cast<int>(s.size()) >= e.w) {
        out.append(s.substr(0, static_cast<std::size_t>(e.w)));
      } else {
        out.append(static_cast<std::size_t>(e.w) - s.size(), ' ');
        out.append(s);
      }
      break;
    }
    default: break;
  }
}

// Each doubled quote in the literal is written once, so IT''S prints as IT'S.
void put_literal(std::string& out, const Edit& e) {
  if (!e.doubled) {
    out.append(e.lit);
    return;
  }
  for (std::size_t k = 0; k < e.lit.size(); ++k) {
    out.push_back(e.lit[k]);
    if (e.lit[k] == '\'' || e.lit[k] == '"') ++k;  // a doubled quote stands for one
  }
}

// The EditList and line buffer are thread-local and reused on each call on that thread.
template <class Emit>
void build_records(std::string_view fmt, std::span<const Item> items, Emit emit) {
  thread_local EditList edits;
  thread_local std::string line;
  parse_description(fmt, edits);
  Values v(items);
  bool any_data = false;
  // A list with no data edits emits one record and stops. Without this check it would repeat
  // forever.
  for (int k = 0; k < edits.n; ++k) any_data = any_data || is_data(edits.e[k]);
  for (;;) {
    line.clear();
    // Blanks from TR or X after the last value or literal are trimmed at 469.
    std::size_t kept = 0;  // length up to the last field or literal: positioning alone leaves no blanks
    bool stopped = false;
    for (int k = 0; k < edits.n; ++k) {
      const Edit& e = edits.e[k];
      if (is_data(e)) {
        // When values run out partway, the record ends at the first data edit left without a
        // value. Literals between the last value and that edit are already in the record and are
        // kept.
        for (int r = 0; r < e.rep && !stopped; ++r) {
          if (v.done()) {
            stopped = true;
            break;
          }
          put_value(line, e, v);
          v.next();
          kept = line.size();
        }
        if (stopped) break;
      } else if (e.type == Edit::TR) {
        line.append(static_cast<std::size_t>(e.w), ' ');
      } else {
        put_literal(line, e);
        kept = line.size();
      }
    }
    line.resize(kept);
    emit(std::string_view(line));
    // With "3I5" and seven ints, the records hold 3, 3 and 1 values. When the values end exactly
    // at the end of the list, no empty record follows. With no items, the record holds only the
    // literals before the first data edit.
    if (stopped || v.done() || !any_data) return;
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Writing

void put_items(Sink& out, std::string_view fmt, std::span<const Item> items) {
  build_records(fmt, items, [&](std::string_view rec) { out.record(rec); });
}

// Records are joined by '\n' with no line end after the last one.
std::string format_items(std::string_view fmt, std::span<const Item> items) {
  std::string s;
  bool first = true;
  build_records(fmt, items, [&](std::string_view rec) {
    if (!first) s.push_back('\n');
    s.append(rec);
    first = false;
  });
  return s;
}

void Console::record(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
}

// Created on first use and shared by every caller.
Console& console() {
  static Console c;
  return c;
}

// The leading blank marks a free-format line; the buffer is reused per thread.
void say(std::string_view text) {
  thread_local std::string s;
  s.assign(1, ' ');
  s.append(text);
  console().record(s);
}

void say_empty() { console().record(""); }

std::string free_line(std::string_view text) {
  std::string s(1, ' ');
  s.append(text);
  return s;
}

OutputFile::OutputFile(std::string path) { open(std::move(path)); }

OutputFile::~OutputFile() {
  if (fp_) std::fclose(fp_);
}

// setvbuf must come before any other I/O on the stream, so it runs right after fopen. buffer_ owns
// the memory the stream uses.
void OutputFile::open(std::string path) {
  path_ = std::move(path);
  // Append mode creates a missing file and leaves an existing one untouched;
  // the first record empties it (see record()).
  fp_ = std::fopen(path_.c_str(), "ab");
  if (!fp_) throw FileError(path_ + ": cannot open for writing (" + std::strerror(errno) + ")");
  constexpr std::size_t kBuffer = 1 << 16;
  buffer_ = std::make_unique<char[]>(kBuffer);
  std::setvbuf(fp_, buffer_.get(), _IOFBF, kBuffer);
  fresh_ = true;
  records_ = 0;
}

// Truncating at the first record, not at opening, leaves a file untouched when it is opened but
// never written. Because the file is in append mode, later writes go to the new end.
void OutputFile::record(std::string_view line) {
  if (!fp_) throw FileError(path_ + ": written after it was closed");
  if (fresh_) {
    // This run's first record replaces whatever an earlier run left.
    if (ftruncate(fileno(fp_), 0) != 0)
      throw FileError(path_ + ": cannot write (" + std::strerror(errno) + ")");
    fresh_ = false;
  }
  if (std::fwrite(line.data(), 1, line.size(), fp_) != line.size() || std::fputs("\r\n", fp_) < 0)
    throw FileError(path_ + ": cannot write record " + std::to_string(records_ + 1));
  ++records_;
}

// ferror is read before fclose because the stream is gone afterwards. fp_ is cleared before
// throwing, so the destructor does not close it again.
void OutputFile::close() {
  if (!fp_) return;
  const bool bad = std::ferror(fp_) != 0;
  const int rc = std::fclose(fp_);
  fp_ = nullptr;
  if (bad || rc != 0) throw FileError(path_ + ": cannot write (error on closing)");
}

// ---------------------------------------------------------------------------
// Reading

namespace {

// A 1-based inclusive column range for error messages, such as "11-20".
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
  // A sign or a point alone is rejected; an all-blank field reads as 0 at 573.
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
  }
  // Implied decimals apply even with an exponent: "15E1" with d=1 gives "15e0", which is 15.
  if (!point) exp -= d;
  m += "e" + std::to_string(exp);
  errno = 0;
  out = std::strtod(m.c_str(), nullptr);
  return true;
}

// Blanks are removed, then an optional sign and digits only are accepted. strtoll saturates on a
// very long digit string, so "12345678901234567890" fails the int32 range check and returns false.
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
  // Binary mode keeps the CR of a CR LF line end, and line() strips it.
  fp_ = std::fopen(path_.c_str(), "rb");
  if (!fp_) throw FileError(path_ + ": cannot open for reading (" + std::strerror(errno) + ")");
}

InputFile::~InputFile() {
  if (fp_) std::fclose(fp_);
}

void InputFile::close() {
  if (fp_) std::fclose(fp_);
  fp_ = nullptr;
}

// A last line without a line feed is still a record. End of file is raised only when no character
// at all was read. "AB\r\n" yields "AB".
std::string InputFile::line() {
  if (!fp_) throw FileError(path_ + ": read after it was closed");
  buf_.clear();
  int c;
  bool any = false;
  while ((c = std::fgetc(fp_)) != EOF) {
    any = true;
    if (c == '\n') break;
    buf_.push_back(static_cast<char>(c));
  }
  if (!any) throw FileError(path_ + ": record " + std::to_string(record_ + 1) + ": end of file");
  if (!buf_.empty() && buf_.back() == '\r') buf_.pop_back();
  ++record_;
  return buf_;
}

void InputFile::get_items(std::string_view fmt, std::span<const Item> items) {
  // A local EditList, unlike the thread-local one used for writing. Each pass of the do loop reads
  // one line.
  EditList edits;
  parse_description(fmt, edits);
  bool any_data = false;
  for (int k = 0; k < edits.n; ++k) any_data = any_data || is_data(edits.e[k]);
  // Cursor over the values to fill (the same walk as for writing).
  std::size_t ki = 0, mi = 0;
  // Only TextOut is exempt here. Empty numeric spans are skipped, so they take no field.
  auto skip_empty = [&] {
    while (ki < items.size() && items[ki].kind != Item::TextOut && items[ki].count == 0) ++ki;
  };
  skip_empty();
  do {
    const std::string rec = line();
    int col = 0;  // 0-based column of the next field
    // r counts repetitions of edit k, and k advances once r+1 reaches rep. The loop also stops
    // when the items run out, so trailing edits read nothing.
    for (int k = 0, r = 0; k < edits.n && ki < items.size(); r + 1 < edits.e[k].rep ? ++r : (r = 0, ++k)) {
      const Edit& e = edits.e[k];
      // On reading, TRn, nX and literals only move the column, by their count or their literal's
      // length.
      if (e.type == Edit::TR) {
        col += e.w;
        continue;
      }
      if (e.type == Edit::LIT) {
        col += static_cast<int>(e.lit.size());
        continue;
      }
      const Item& it = items[ki];
      // A bare A takes the rest of the line. When col is beyond the end, the field stays empty, so
      // numbers read as 0 and text as blanks.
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
        // A width pads a short field with blanks up to w, so the string always holds exactly w
        // characters.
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
        if (it.kind == Item::Real) *static_cast<double*>(const_cast<void*>(it.ptr)) = v;
        else if (it.kind == Item::RealSpan) static_cast<double*>(const_cast<void*>(it.ptr))[mi] = v;
        else throw std::logic_error("record: F or E edit for an integer value");
      }
      col += w;
      ++mi;
      // A TextOut target takes one field; a span takes count fields before the cursor moves to the
      // next item.
      if (it.kind == Item::TextOut || mi >= it.count) {
        ++ki;
        mi = 0;
        skip_empty();
      }
    }
  } while (ki < items.size() && any_data);
}

// Reads one whitespace-separated token. "12,5" reads 12, while "/" alone leaves nothing and is an
// error. No implied decimals apply.
double read_keyboard_number(std::istream& in) {
  std::string tok;
  if (!(in >> tok)) throw FileError("keyboard (standard input): end of input where a number was expected");
  // Free-format input: a comma separates values and a slash ends the read,
  // so the value is the text before either.
  const std::string value = tok.substr(0, tok.find_first_of(",/"));
  double v;
  if (value.empty() || !parse_real(value, 0, v))
    throw FileError("keyboard (standard input): not a number '" + tok + "'");
  return v;
}

}  // namespace wt::rec
