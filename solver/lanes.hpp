#pragma once
// Packs of doubles for the row builders (GCC vector extension). A pack holds
// the values of neighbouring faces, one per lane; an expression on packs does
// in every lane the IEEE operation the same expression does on doubles, in
// the same order, so every lane's result is the one-face result bit for bit.
// The scalar constants of an expression are combined first, as in the
// one-face code, and then applied to every lane. The builders are templates
// over the value type: double for one face, a pack for several.
#include <cmath>
#include <cstring>

// Packs of four are returned from inlined helpers only; the ABI note about
// AVX vectors passed without AVX does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace wt::lanes {

// Whether the builders take packs of four, in functions compiled for AVX2,
// or packs of two (SSE2, every x86-64): four when the processor has AVX2.
// Both give the same bits, lane by lane; the tests switch between them.
inline bool& wide_packs() {
  static bool yes = __builtin_cpu_supports("avx2");
  return yes;
}

typedef double d2 __attribute__((vector_size(16)));
typedef double d4 __attribute__((vector_size(32)));

template <class V>
inline constexpr int width = sizeof(V) / sizeof(double);

// W values from W consecutive doubles.
template <class V>
[[gnu::always_inline]] inline V load(const double* p) {
  if constexpr (width<V> == 1) {
    return *p;
  } else {
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }
}

// Every lane the value x.
template <class V>
[[gnu::always_inline]] inline V splat(double x) {
  if constexpr (width<V> == 1) {
    return x;
  } else {
    V v;
    for (int q = 0; q < width<V>; ++q) v[q] = x;
    return v;
  }
}

// Correctly rounded square root of every lane.
template <class V>
[[gnu::always_inline]] inline V sqrt(V x) {
  if constexpr (width<V> == 1) {
    return std::sqrt(x);
  } else {
    for (int q = 0; q < width<V>; ++q) x[q] = std::sqrt(x[q]);
    return x;
  }
}

}  // namespace wt::lanes
