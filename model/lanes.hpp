#pragma once
// Packs of doubles (GCC vector extension) for the row builders and the
// statistics. A pack holds the values of neighbouring faces or cells, one per
// lane; an expression on packs does in every lane the IEEE operation the same
// expression does on doubles, in the same order, so every lane's result is
// the one-face result bit for bit.
// The scalar constants of an expression are combined first, as in the
// one-face code, and then applied to every lane. The routines are templates
// over the value type: double for one face or cell, a pack for several.
#include <cmath>

// Packs of four are returned from inlined helpers only, never across a call
// between code compiled for different processors, so the warning about AVX
// vectors returned without AVX does not apply; it is off for every file that
// uses packs (the warning stands at the caller's line). The helpers take
// their packs by reference: a pack of four passed by value to a function
// compiled without AVX draws a note on its changed stack alignment, which no
// pragma silences.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace wt::lanes {

// Whether the builders take packs of four, in functions compiled for AVX2,
// or packs of two (SSE2, every x86-64): four when the processor has AVX2.
// Both give the same bits, lane by lane; the tests switch between them.
inline bool& wide_packs() {
  static bool yes = __builtin_cpu_supports("avx2");
  return yes;
}

// Whether the loops that work on several faces or cells at once (packs,
// pairs behind a pre-filter, lines solved side by side, y lines visited row
// by row, the sines of a row formed together) take instead every face and
// cell on its own, by the one-face operations, line after line. Both ways
// give the same bits; the tests compare them. The program never sets it.
inline bool& one_by_one() {
  static bool yes = false;
  return yes;
}

typedef double d2 __attribute__((vector_size(16)));
typedef double d4 __attribute__((vector_size(32)));

template <class V>
inline constexpr int width = sizeof(V) / sizeof(double);

// A pack at any double's place. A pack is read and written as a pack of
// doubles, not as bytes: a store then changes doubles only, so the compiler
// keeps the grids' places and the other pointers of a loop in registers
// across it instead of reading them again after every store.
typedef double d2u __attribute__((vector_size(16), aligned(8)));
typedef double d4u __attribute__((vector_size(32), aligned(8)));

// W values from W consecutive doubles.
template <class V>
[[gnu::always_inline]] inline V load(const double* p) {
  if constexpr (width<V> == 1) {
    return *p;
  } else {
    if constexpr (width<V> == 2)
      return *reinterpret_cast<const d2u*>(p);
    else
      return *reinterpret_cast<const d4u*>(p);
  }
}

// Stores the W values at W consecutive doubles.
template <class V>
[[gnu::always_inline]] inline void store(double* p, const V& v) {
  if constexpr (width<V> == 1) {
    *p = v;
  } else {
    if constexpr (width<V> == 2)
      *reinterpret_cast<d2u*>(p) = v;
    else
      *reinterpret_cast<d4u*>(p) = v;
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

// The magnitude of every lane (the sign bit cleared, as std::fabs).
template <class V>
[[gnu::always_inline]] inline V abs(const V& x) {
  if constexpr (width<V> == 1) {
    return std::fabs(x);
  } else {
    V r = x;
    for (int q = 0; q < width<V>; ++q) r[q] = std::fabs(r[q]);
    return r;
  }
}

// Whether any lane of a mask (a comparison of packs) is set.
template <class M>
[[gnu::always_inline]] inline bool any(M m) {
  bool yes = false;
  for (int q = 0; q < static_cast<int>(sizeof(M) / sizeof(m[0])); ++q) yes = yes || m[q] != 0;
  return yes;
}

// The mask of a pack of two from two tests.
template <class V>
[[gnu::always_inline]] inline auto mask_of(bool first, bool second) {
  static_assert(width<V> == 2);
  decltype(V{} < V{}) m = {first ? -1 : 0, second ? -1 : 0};
  return m;
}

// Correctly rounded square root of every lane.
template <class V>
[[gnu::always_inline]] inline V sqrt(const V& x) {
  if constexpr (width<V> == 1) {
    return std::sqrt(x);
  } else if constexpr (width<V> == 2) {
    return __builtin_ia32_sqrtpd(x);  // SSE2, every x86-64
  } else {
    // Two halves of two, each by the SSE2 instruction: lane by lane the
    // correctly rounded root std::sqrt gives, without its test for a
    // negative argument (errno) after every lane.
    static_assert(width<V> == 4);
    const d2 lo = __builtin_ia32_sqrtpd(d2{x[0], x[1]});
    const d2 hi = __builtin_ia32_sqrtpd(d2{x[2], x[3]});
    return V{lo[0], lo[1], hi[0], hi[1]};
  }
}

}  // namespace wt::lanes
