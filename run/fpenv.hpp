#pragma once

namespace wt {

// Flush subnormal results to zero and treat subnormal inputs as zero
// (MXCSR FTZ and DAZ); exceptions stay masked.
void enable_flush_to_zero();

// True when both modes are in force.
bool flush_to_zero_enabled();

}  // namespace wt
