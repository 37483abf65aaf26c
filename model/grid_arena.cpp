#include "model/grid_arena.hpp"

#include <cstdint>
#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace wt {

namespace {
constexpr std::size_t kHugePage = std::size_t{2} << 20;  // bytes of a huge page on x86-64
constexpr std::size_t kLine = 64;                         // bytes of a cache line
}  // namespace

GridArena::GridArena(std::size_t bytes) {
  // A block of at least two huge pages is made of whole ones, so that the
  // advice covers it exactly; a smaller one (a test's small grid) gains
  // nothing from it and stays a block of cache lines.
  const bool huge = bytes >= 2 * kHugePage;
  const std::size_t align = huge ? kHugePage : kLine;
  size_ = (bytes + align - 1) / align * align;
  if (size_ == 0) return;
  block_ = static_cast<unsigned char*>(std::aligned_alloc(align, size_));
  if (!block_) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  // Only advice: where the system refuses it, the block is ordinary memory.
  if (huge) (void)madvise(block_, size_, MADV_HUGEPAGE);
#endif
}

GridArena::~GridArena() { std::free(block_); }

std::size_t GridArena::room(int grids, std::size_t each) {
  return static_cast<std::size_t>(grids) * ((each + kLine - 1) / kLine * kLine);
}

void* GridArena::take(std::size_t bytes) {
  const std::size_t start = (used_ + kLine - 1) / kLine * kLine;
  if (!block_ || start > size_ || bytes > size_ - start) {
    ++overflows_;
    return nullptr;
  }
  used_ = start + bytes;
  pieces_.push_back({block_ + start, bytes});
  return block_ + start;
}

bool GridArena::holds(const void* p) const {
  const auto a = reinterpret_cast<std::uintptr_t>(p);
  const auto b = reinterpret_cast<std::uintptr_t>(block_);
  return block_ && a >= b && a < b + size_;
}

}  // namespace wt
