#pragma once
// Every grid of a state, found through the block the state draws its grids
// from (model/grid_arena.hpp), not through a list of names: a grid added to
// the state is visited without being added anywhere else.
#include <cstddef>
#include <string>
#include <vector>

#include "model/state.hpp"

namespace wt::test {

// One grid of a state: its place among the grids (the order in which the
// parts of model/state.hpp declare them, 0 for flow.ETA), the bytes of one
// cell (8 for doubles, 4 for 32-bit integers, 1 for characters) and its
// storage from cell (0,0) on, halo included, I fastest.
struct StateGrid {
  int index = 0;
  std::size_t cell_bytes = 0;
  unsigned char* start = nullptr;
  int imax = 0, jmax = 0;
  unsigned char* at(int i, int j) const {
    return start + (static_cast<std::size_t>(j) * (imax + 2) + i) * cell_bytes;
  }
  // The value of cell (i, j) as a double (an integer or character grid's
  // cell converted).
  double value(int i, int j) const;
  // "grid 12 (doubles)", for messages.
  std::string name() const;
};

// The grids of the state, in their order. Every piece the state's arena has
// handed out is one grid of IMAX + 2 by JMAX + 2 cells.
std::vector<StateGrid> state_grids(const State& s);

// Where two states of the same capacity first differ, bit for bit, over
// every grid (halo included) and the counters and scalars of the loop: ""
// when nowhere.
std::string first_difference(const State& a, const State& b);

}  // namespace wt::test
