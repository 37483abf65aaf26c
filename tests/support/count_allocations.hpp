#pragma once
// Every heap allocation of the test program is counted, so that a test can
// show that a writer used from the time loop allocates nothing. This header
// replaces the global operator new and delete: include it from exactly one
// source file of a test program.
#include <cstdlib>
#include <new>

namespace wt::test {
inline long allocations = 0;  // heap allocations so far
}  // namespace wt::test

// Kept out of line, as a replacement allocation function is meant to be:
// inlined into a caller, the free() of delete would meet there the pointer of
// a new-expression, which the compiler rightly takes for a mismatched pair.
[[gnu::noinline]] void* operator new(std::size_t n) {
  ++wt::test::allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
