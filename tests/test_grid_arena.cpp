// The grids of a state share one block of memory: every grid of the largest
// build fits in it, and a grid stays valid however it leaves the state.
#include <gtest/gtest.h>

#include <memory>

#include "model/capacity.hpp"
#include "model/state.hpp"

namespace wt {
namespace {

TEST(GridArena, HoldsEveryGridOfTheLargestState) {
  auto s = std::make_unique<State>(Capacity{225, JMAX_BUILD});
  EXPECT_EQ(s->arena->overflows(), 0);
  // The first and the last grid built, and one of each element type.
  for (const void* p : {static_cast<const void*>(s->flow.ETA.base()),
                        static_cast<const void*>(s->waves.NDIRC.base()),
                        static_cast<const void*>(s->output.PIC.base()),
                        static_cast<const void*>(s->output.PIC.base() +
                                                 s->output.PIC.index(226, JMAX_BUILD + 1))})
    EXPECT_TRUE(s->arena->holds(p));
}

TEST(GridArena, GridsOutliveTheirStateAndOverflowToTheHeap) {
  Field moved;
  Field copied;
  {
    auto s = std::make_unique<State>(Capacity{12, 10});
    s->flow.ETA(3, 4) = 1.5;
    copied = s->flow.ETA;
    EXPECT_FALSE(s->arena->holds(copied.base()));
    moved = std::move(s->flow.ETA);
  }
  // The moved grid keeps the block alive; the copy has storage of its own.
  EXPECT_EQ(moved(3, 4), 1.5);
  EXPECT_EQ(copied(3, 4), 1.5);
  EXPECT_EQ(moved(0, 0), 0.0);

  // Room for one grid only: the second comes from the heap, zeroed as well.
  auto arena = std::make_shared<GridArena>(Field::bytes(12, 10));
  Field a(12, 10, arena), b(12, 10, arena);
  EXPECT_TRUE(arena->holds(a.base()));
  EXPECT_FALSE(arena->holds(b.base()));
  EXPECT_EQ(arena->overflows(), 1);
  EXPECT_EQ(b(13, 11), 0.0);
}

}  // namespace
}  // namespace wt
