#pragma once
// One block of memory for all the grids of a state.
//
// A half step streams some twenty grids at a time, each a third of a
// megabyte on the largest build, and the state holds about a hundred of
// them: on pages of 4 KiB every row of every grid is a fresh translation
// and the loops wait on page walks. Placed one after the other in a block
// aligned to a huge page, and advised to the system as such, the grids are
// reached through some twenty translations in all. Where the system offers
// no huge pages the block is ordinary memory; nothing else changes.
//
// The block is handed out front to back and never reused; it is freed when
// the last grid drawn from it goes (each grid holds a share of it). A request
// that no longer fits is served from the ordinary heap. The block keeps the
// place and size of every piece it has handed out: the grids of a state, in
// the order they were built, can be visited without a list of their names
// that a new grid could be missing from.
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace wt {

class GridArena {
 public:
  // Reserves room for `bytes` of grid storage. Pages are made resident only
  // as the grids are written.
  explicit GridArena(std::size_t bytes);
  // The room that `grids` grids of `each` bytes take, each starting on a
  // cache line.
  static std::size_t room(int grids, std::size_t each);
  ~GridArena();
  GridArena(const GridArena&) = delete;
  GridArena& operator=(const GridArena&) = delete;

  // `bytes` from the block, aligned to a cache line, or nullptr when the
  // block is full.
  void* take(std::size_t bytes);
  bool holds(const void* p) const;
  // Requests that were served from the heap because the block was full.
  int overflows() const { return overflows_; }

  // A piece handed out: where it starts and how many bytes it holds.
  struct Piece {
    const void* start;
    std::size_t bytes;
  };
  // Every piece handed out so far, in the order of the requests.
  const std::vector<Piece>& pieces() const { return pieces_; }

 private:
  unsigned char* block_ = nullptr;
  std::size_t size_ = 0;
  std::size_t used_ = 0;
  int overflows_ = 0;
  std::vector<Piece> pieces_;
};

// The allocator of a grid's storage: from its arena while it has room, else
// (and for a grid built without an arena) from the heap. A copy of a grid is
// a grid of its own on the heap.
template <class T>
struct GridAllocator {
  using value_type = T;
  using propagate_on_container_copy_assignment = std::false_type;
  using propagate_on_container_move_assignment = std::true_type;
  using propagate_on_container_swap = std::true_type;

  GridAllocator() = default;
  explicit GridAllocator(std::shared_ptr<GridArena> a) : arena(std::move(a)) {}
  template <class U>
  GridAllocator(const GridAllocator<U>& o) : arena(o.arena) {}

  T* allocate(std::size_t n) {
    if (arena) {
      if (void* p = arena->take(n * sizeof(T))) return static_cast<T*>(p);
    }
    return static_cast<T*>(::operator new(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t) {
    if (arena && arena->holds(p)) return;
    ::operator delete(p);
  }
  GridAllocator select_on_container_copy_construction() const { return GridAllocator(); }

  template <class U>
  bool operator==(const GridAllocator<U>& o) const {
    return arena == o.arena;
  }

  std::shared_ptr<GridArena> arena;
};

}  // namespace wt
