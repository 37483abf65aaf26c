#pragma once
// Record descriptions, parsed: the edit list that the writer and the reader
// of the record layer walk. Internal to record/.
#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

namespace wt::rec {

// One edit of a description: a data edit (I, F, E, A) with its repeat count,
// a skip (TRn, nX) or a literal.
struct Edit {
  enum Type { I, F, E, A, TR, LIT } type;
  int w = 0;                // field width (A: 0 = the value's own width)
  int d = 0;                // decimals (F, E)
  std::string_view lit;     // LIT: the text between the quotes
  bool doubled = false;     // LIT: contains a doubled quote
  int rep = 1;              // data edits: repeat count, kept unexpanded
};

// A parsed description, groups written out; fixed capacity, so that the
// records written from the time loop allocate nothing.
constexpr int kMaxEdits = 256;

struct EditList {
  std::array<Edit, kMaxEdits> e;
  int n = 0;
  void add(const Edit& x, std::string_view fmt) {
    if (n == kMaxEdits) throw std::logic_error("record description too long: " + std::string(fmt));
    e[n++] = x;
  }
};

// Parses a record description (with or without its enclosing parentheses)
// into out, groups expanded by their repeat counts, data edits kept with
// theirs. A malformed description is a fault of the program: logic_error.
void parse_description(std::string_view fmt, EditList& out);

inline bool is_data(const Edit& e) { return e.type == Edit::I || e.type == Edit::F || e.type == Edit::E || e.type == Edit::A; }

}  // namespace wt::rec
