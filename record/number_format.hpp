#pragma once
// Numbers into fixed-width fields, appended to a record under construction:
// right-aligned, asterisks when the value does not fit. Internal to record/.
#include <string>

namespace wt::rec {

// Iw.
void put_int(std::string& out, long long v, int w);
// Fw.d: rounded half away from zero on the exact binary value.
void put_fixed(std::string& out, double x, int w, int d);
// Ew.d: 0.ddE+xx, an exponent of three digits dropping the E.
void put_exp(std::string& out, double x, int w, int d);

}  // namespace wt::rec
