// Record descriptions: the Fortran-style edit list of a record ("4I10,F10.0",
// "(TR2,'IS =',I5)", "(I5,3(TR1,E9.2))") turned into a flat list of edits.
// Repeated groups are written out; a data edit keeps its repeat count, so that
// a long row such as "600F10.4" stays one edit.
#include "record/description.hpp"

#include <cctype>

namespace wt::rec {

namespace {

// A recursive-descent parser that walks f_ with pos_ and appends each edit to out_. A group is
// expanded by copying the edits appended since it opened.
class Parser {
 public:
  Parser(std::string_view f, EditList& out) : f_(f), out_(out) {}

  void parse() {
    skip_blanks();
    // The outer parentheses are stripped only when the matching close is the last non-blank
    // character. "(I5,3(TR1,E9.2))" is stripped; "(I5),(I3)" is parsed as a list of two groups.
    if (pos_ < f_.size() && f_[pos_] == '(') {
      // The enclosing parentheses of a whole description are optional.
      std::size_t depth = 0, k = pos_;
      for (; k < f_.size(); ++k) {
        // Quoted text is skipped so that parentheses inside literals do not count. A doubled quote
        // is an escaped quote that stays inside the literal.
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
  bool at_end(char close) {
    skip_blanks();
    // At top level the end of the text ends the list. Inside a group, reaching the end before the
    // close is malformed.
    if (close == '\0') return pos_ >= f_.size();
    if (pos_ >= f_.size()) bad();
    return f_[pos_] == close;
  }
  int number() {
    int v = 0;
    bool any = false;
    while (pos_ < f_.size() && f_[pos_] >= '0' && f_[pos_] <= '9') {
      v = v * 10 + (f_[pos_++] - '0');
      any = true;
    }
    // Returns -1 when there are no digits, which tells an absent count apart from an explicit 0.
    return any ? v : -1;
  }
  void list(char close) {
    while (!at_end(close)) {
      item();
      skip_blanks();
      // The comma between items is optional.
      if (pos_ < f_.size() && f_[pos_] == ',') ++pos_;
    }
    if (close != '\0') ++pos_;
  }
  void item() {
    skip_blanks();
    const char c0 = f_[pos_];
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
      // lit is a view into fmt and keeps any doubled quote as written, so fmt must outlive the
      // edit list.
      e.lit = f_.substr(start, pos_ - start);
      ++pos_;
      out_.add(e, f_);
      return;
    }
    int rep = number();
    skip_blanks();
    if (pos_ >= f_.size()) bad();
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(f_[pos_])));
    if (c == '(') {
      ++pos_;
      const int first = out_.n;
      list(')');
      const int last = out_.n;
      // The group's first copy is already appended, so the loop copies it rep-1 more times.
      // "3(TR1,E9.2)" gives 6 edits; a count of 0 or none gives one copy.
      for (int r = 1; r < (rep < 0 ? 1 : rep); ++r)
        for (int k = first; k < last; ++k) out_.add(out_.e[k], f_);
      return;
    }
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
    if (c == 'T') {
      // TR is the only tab edit accepted.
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
      // An A edit without a width gets 0, meaning the value's own width.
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

}  // namespace

void parse_description(std::string_view fmt, EditList& out) {
  // The list is reset so that one EditList can be reused.
  out.n = 0;
  Parser(fmt, out).parse();
}

}  // namespace wt::rec
