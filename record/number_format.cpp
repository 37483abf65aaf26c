// Number formatting of the record layer. Rounding works on the decimal
// expansion of the exact binary value, printed with guard digits, so that a
// value is rounded once, half away from zero, whatever the C library's own
// rounding of the last digit would be; fixed-point fields of the sizes the
// model writes are rounded the same way on the exact value in 128-bit
// integers, without printing. NaN and infinities get their names;
// a negative value keeps its sign even when it rounds to zero, zero (negative
// zero included) has none.
#include "record/number_format.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace wt::rec {

namespace {

void stars(std::string& out, int w) { out.append(static_cast<std::size_t>(w), '*'); }

void right(std::string& out, std::string_view text, int w) {
  if (static_cast<int>(text.size()) > w) {
    stars(out, w);
    return;
  }
  out.append(static_cast<std::size_t>(w) - text.size(), ' ');
  out.append(text);
}

// Not-a-number and infinities in a numeric field.
bool special(std::string& out, double x, int w) {
  if (std::isnan(x)) {
    right(out, "NaN", w);
    return true;
  }
  if (std::isinf(x)) {
    const char* lng = x > 0 ? "Infinity" : "-Infinity";
    const char* shrt = x > 0 ? "Inf" : "-Inf";
    right(out, static_cast<int>(std::strlen(lng)) <= w ? lng : shrt, w);
    return true;
  }
  return false;
}

// Adds one unit in the last place of a string of decimal digits; returns
// true when the carry runs out of the front (all nines).
bool increment(char* digits, int n) {
  for (int k = n - 1; k >= 0; --k) {
    if (digits[k] == '9') {
      digits[k] = '0';
    } else {
      ++digits[k];
      return false;
    }
  }
  return true;
}

// Extra digits beyond the rounding position: enough for the printed
// expansion to tell an exact half from its neighbours at any magnitude the
// model writes, so that rounding is half away from zero on the exact value.
constexpr int kGuard = 40;

// The magnitude a (finite, not negative) rounded half away from zero at d
// decimals, as the integer R = a * 10^d rounded, from the exact binary value
// m * 2^e: R = (m * 10^d * 2^e + 1/2) rounded down, in 128-bit integers. False
// when a or d is too large for that; the caller then takes the long way.
// Where it answers it agrees with the long way, whose guard digits cannot
// move a fraction below one half by 2^-127 or more up to one half.
bool rounded_fixed(double a, int d, unsigned __int128& R) {
  if (d < 0 || d > 18) return false;
  std::uint64_t bits;
  std::memcpy(&bits, &a, sizeof bits);
  const int biased = static_cast<int>(bits >> 52);
  std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
  int e;
  if (biased == 0) {
    e = -1074;  // subnormal
  } else {
    m |= std::uint64_t{1} << 52;
    e = biased - 1075;
  }
  unsigned __int128 p10 = 1;
  for (int k = 0; k < d; ++k) p10 *= 10;
  const unsigned __int128 N = static_cast<unsigned __int128>(m) * p10;  // below 2^113
  if (e >= 0) {
    if (e > 14) return false;  // keeps N * 2^e below 2^127
    R = N << e;
  } else if (-e >= 128) {
    R = 0;  // below 2^-15 units of the last decimal
  } else {
    R = (N + (static_cast<unsigned __int128>(1) << (-e - 1))) >> (-e);
  }
  return true;
}

// Decimal digits of v, most significant first; returns their number.
int decimal(unsigned __int128 v, char* out) {
  char rev[48];
  int n = 0;
  do {
    rev[n++] = static_cast<char>('0' + static_cast<int>(v % 10));
    v /= 10;
  } while (v != 0);
  for (int k = 0; k < n; ++k) out[k] = rev[n - 1 - k];
  return n;
}

}  // namespace

void put_int(std::string& out, long long v, int w) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  right(out, std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)), w);
}

void put_fixed(std::string& out, double x, int w, int d) {
  if (special(out, x, w)) return;
  const bool neg = x < 0.0;
  const double a = std::fabs(x);
  unsigned __int128 R;
  if (rounded_fixed(a, d, R)) {
    unsigned __int128 p10 = 1;
    for (int k = 0; k < d; ++k) p10 *= 10;
    const unsigned __int128 ip = R / p10, fp = R % p10;
    char text[96];
    int t = 0;
    if (neg) text[t++] = '-';
    // The zero before the full stop is optional when there is no room.
    if (ip != 0 || !(t + 1 + 1 + d > w && d > 0)) t += decimal(ip, text + t);
    text[t++] = '.';
    char frac[48];
    const int nf = d > 0 ? decimal(fp, frac) : 0;
    for (int k = nf; k < d; ++k) text[t++] = '0';
    for (int k = 0; k < nf && d > 0; ++k) text[t++] = frac[k];
    right(out, std::string_view(text, static_cast<std::size_t>(t)), w);
    return;
  }
  char buf[400];
  int n = std::snprintf(buf, sizeof buf, "%.*f", d + kGuard, a);
  if (n <= 0 || n >= static_cast<int>(sizeof buf)) {
    stars(out, w);
    return;
  }
  // buf = integer digits '.' d+kGuard decimals
  char* dot = std::strchr(buf, '.');
  const int ni = static_cast<int>(dot - buf);
  // Gather integer digits and d decimals contiguously.
  char digits[400];
  std::memcpy(digits, buf, static_cast<std::size_t>(ni));
  std::memcpy(digits + ni, dot + 1, static_cast<std::size_t>(d));
  int nd = ni + d;
  const bool up = dot[1 + d] >= '5';
  char lead = '\0';
  if (up && increment(digits, nd)) lead = '1';
  std::string_view ipart(digits, static_cast<std::size_t>(ni));
  // Integer part without leading zeros; "0" is optional when there is no room.
  char text[420];
  int t = 0;
  if (neg) text[t++] = '-';
  int first = 0;
  if (lead) {
    text[t++] = lead;
  } else {
    while (first < ni - 1 && ipart[first] == '0') ++first;
  }
  bool zero_int = !lead && ni - first == 1 && ipart[first] == '0';
  const int len_with_zero = t + (ni - first) + 1 + d;
  if (zero_int && len_with_zero > w && d > 0) {
    // drop the optional zero before the full stop
    first = ni;
  }
  for (int k = first; k < ni; ++k) text[t++] = digits[k];
  text[t++] = '.';
  for (int k = 0; k < d; ++k) text[t++] = digits[ni + k];
  right(out, std::string_view(text, static_cast<std::size_t>(t)), w);
  (void)nd;
}

void put_exp(std::string& out, double x, int w, int d) {
  if (special(out, x, w)) return;
  const bool neg = x < 0.0;
  const double a = std::fabs(x);
  char mant[64];
  int exp10 = 0;
  if (d <= 0) {
    stars(out, w);
    return;
  }
  if (a == 0.0) {
    std::memset(mant, '0', static_cast<std::size_t>(d));
  } else {
    char buf[128];
    // d.ddd...e±xx with d + kGuard digits after the first
    std::snprintf(buf, sizeof buf, "%.*e", d + kGuard, a);
    char* e = std::strchr(buf, 'e');
    exp10 = std::atoi(e + 1) + 1;  // value = 0.D1D2... x 10^exp10
    char digits[128];
    int nd = 0;
    for (char* p = buf; p < e; ++p)
      if (*p != '.') digits[nd++] = *p;
    const bool up = digits[d] >= '5';
    if (up && increment(digits, d)) {
      // 0.999.. rounded up to 1.000..: one more power of ten
      digits[0] = '1';
      for (int k = 1; k < d; ++k) digits[k] = '0';
      ++exp10;
    }
    std::memcpy(mant, digits, static_cast<std::size_t>(d));
  }
  char text[128];
  int t = 0;
  if (neg) text[t++] = '-';
  const int ae = exp10 < 0 ? -exp10 : exp10;
  if (ae > 999) {
    stars(out, w);
    return;
  }
  const int body = (neg ? 1 : 0) + 1 + d + 4;  // sign, '.', digits, exponent
  if (body + 1 <= w) text[t++] = '0';          // the zero before the full stop when there is room
  text[t++] = '.';
  std::memcpy(text + t, mant, static_cast<std::size_t>(d));
  t += d;
  if (ae <= 99) {
    text[t++] = 'E';
    text[t++] = exp10 < 0 ? '-' : '+';
    text[t++] = static_cast<char>('0' + ae / 10);
    text[t++] = static_cast<char>('0' + ae % 10);
  } else {
    text[t++] = exp10 < 0 ? '-' : '+';
    text[t++] = static_cast<char>('0' + ae / 100);
    text[t++] = static_cast<char>('0' + (ae / 10) % 10);
    text[t++] = static_cast<char>('0' + ae % 10);
  }
  right(out, std::string_view(text, static_cast<std::size_t>(t)), w);
}

}  // namespace wt::rec
