#pragma once
// The fast paths against the one-face paths: a routine run on packs of four
// (where the processor has AVX2), on packs of two, and with every face and
// cell on its own (model/lanes.hpp) must leave the same bits in every grid.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "model/lanes.hpp"
#include "model/state.hpp"
#include "support/state_grids.hpp"

namespace wt::test {

// The pack width and the one-by-one switch, set for the life of the object.
class Paths {
 public:
  Paths(bool four, bool one_by_one) : wide_(lanes::wide_packs()), one_(lanes::one_by_one()) {
    lanes::wide_packs() = four;
    lanes::one_by_one() = one_by_one;
  }
  ~Paths() {
    lanes::wide_packs() = wide_;
    lanes::one_by_one() = one_;
  }
  Paths(const Paths&) = delete;
  Paths& operator=(const Paths&) = delete;

 private:
  bool wide_, one_;
};

// A state built by make() and then worked on by run(), once with every face
// and cell on its own and once on each pack width: every grid must hold the
// same bits, and the text run() returns (what the routine wrote to its
// console, say) must be the same. Returns the state of the one-face run,
// for the test to see that its cases were met.
inline std::unique_ptr<State> expect_paths_agree(
    const std::function<std::unique_ptr<State>()>& make,
    const std::function<std::string(State&)>& run) {
  auto alone = make();
  std::string said;
  {
    Paths p(false, true);
    said = run(*alone);
  }
  for (bool four : {true, false}) {
    if (four && !__builtin_cpu_supports("avx2")) continue;
    auto s = make();
    std::string text;
    {
      Paths p(four, false);
      text = run(*s);
    }
    const char* width = four ? "packs of four" : "packs of two";
    EXPECT_EQ(first_difference(*alone, *s), "") << width << " against every cell on its own";
    EXPECT_EQ(text, said) << width;
  }
  return alone;
}

}  // namespace wt::test
