/*
 * Turns on, and reports, the SSE modes that treat subnormal inputs and results as zero, leaving
 * the other control bits as found.
 */
#include "run/fpenv.hpp"

#include <xmmintrin.h>

namespace wt {

namespace {
constexpr unsigned kFlushToZero = 0x8000;      // MXCSR bit 15
constexpr unsigned kDenormalsAreZero = 0x0040; // MXCSR bit 6
}  // namespace

void enable_flush_to_zero() { _mm_setcsr(_mm_getcsr() | kFlushToZero | kDenormalsAreZero); }

bool flush_to_zero_enabled() {
  const unsigned csr = _mm_getcsr();
  return (csr & kFlushToZero) && (csr & kDenormalsAreZero);
}

}  // namespace wt
