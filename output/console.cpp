#include "output/console.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string_view>

namespace wt {

namespace {

// Index 1 is the blank (never chosen), 2..27 the steps above zero, 28 the
// exact zero, 29..54 the steps below zero.
constexpr std::string_view kAlphabet = " ABCDEFGHIJKLMNOPQRSTUVWXYZ.abcdefghijklmnopqrstuvwxyz";

constexpr std::string_view kRuler = "0---------1---------2---------3---------4---------5---------6";

// Characters per row line of the picture; a longer row continues on the next.
constexpr int kRowWidth = 79;

}  // namespace

char level_char(double e, double HSTEP) {
  if (std::isnan(e)) return '*';
  if (e == 0.0) return kAlphabet[28 - 1];
  // Whole steps of |e|; a ratio beyond any integer (an infinite surface, a
  // zero step) counts as 25 steps or more. A negative step, which only a
  // negative H13 gives, is taken as less than one step.
  const double r = std::fabs(e) / HSTEP;
  int n = 25;
  if (r < 25.0) n = r > 0.0 ? static_cast<int>(r) : 0;
  const int k = e > 0.0 ? n + 2 : n + 29;
  return kAlphabet[k - 1];
}

void write_picture(rec::Sink& out, OutputGrids& og, const Flow& flow, const IndexBlock& b,
                   double HSTEP) {
  std::array<rec::Item, kRowWidth> items{};
  for (int j = b.JE; j >= b.JS; j -= 4) {
    if (j == b.J0) rec::put(out, "(A61)", kRuler);
    if (j == b.J1) rec::put(out, "(A61)", kRuler);
    int n = 0;
    bool written = false;
    for (int i = b.IS; i <= b.IE; i += 4) {
      char& c = og.PIC(i, j);
      c = level_char(flow.ETA(i, j), HSTEP);
      items[n++] = rec::item(std::string_view(&c, 1));
      if (n == kRowWidth) {
        rec::put_items(out, "(79A1)", std::span<const rec::Item>(items.data(), n));
        n = 0;
        written = true;
      }
    }
    if (n > 0 || !written)
      rec::put_items(out, "(79A1)", std::span<const rec::Item>(items.data(), n));
  }
}

void write_time_line(rec::Sink& out, std::int32_t NSTEP, double DT) {
  const double t = (NSTEP / 2) * DT;
  rec::put(out, "(TR10,A2,F10.2,TR5,A7,I10)", "T=", t, " NSTEP=", NSTEP);
}

void write_centre_line(rec::Sink& out, const LevelStats& level, const WaveStats& waves,
                       const LoopState& lp, const IndexBlock& ib, std::int32_t NSVE) {
  const int i = ib.I1 - 1;
  const int j = (ib.J0 + ib.J1) / 2;
  const double mean_all = level.SUM1(i, j) / static_cast<double>(lp.N1);
  if (lp.NSTEP < NSVE) {
    rec::put(out, "(I10,F10.4,2F10.4,TR1,E9.2,TR4,A2,TR4,TR1,E9.2)", lp.NSTEP, lp.TIME,
             waves.HMEAN(i, j), level.ERMS(i, j), mean_all, "--", level.EAVG(i, j));
  } else {
    const double mean_stat = level.SUM2(i, j) / static_cast<double>(lp.N2);
    rec::put(out, "(I10,F10.4,2F10.4,3(TR1,E9.2))", lp.NSTEP, lp.TIME, waves.HMEAN(i, j),
             level.ERMS(i, j), mean_all, mean_stat, level.EAVG(i, j));
  }
}

void write_progress(rec::Sink& out, OutputGrids& og, const Flow& flow, const LevelStats& level,
                    const WaveStats& waves, const LoopState& lp, const IndexBlock& ib,
                    const SetupValues& su, double DT) {
  write_picture(out, og, flow, ib, su.HSTEP);
  write_time_line(out, lp.NSTEP, DT);
  write_centre_line(out, level, waves, lp, ib, su.NSVE);
}

void write_check_line(rec::Sink& out, std::int32_t NSTEP, std::int32_t NEND) {
  rec::put(out, "(' CHECK',2I20)", NSTEP, NEND);
}

}  // namespace wt
