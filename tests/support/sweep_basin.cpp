#include "support/sweep_basin.hpp"

#include <cmath>
#include <utility>

#include "support/sweep_state.hpp"

namespace wt::test {

constexpr int kFar = 1000;  // a generation column outside the grid

void build_x_lines(State& s) {
  int n = 0;
  for (int j = 2; j <= s.JMAX - 1; ++j) {
    bool open = false;
    for (int k = 2; k <= s.IMAX; ++k) {
      const bool wet = s.depths.DEP(k - 1, j) + s.flow.ETA(k - 1, j) > s.su.HDRY &&
                       s.depths.DEP(k, j) + s.flow.ETA(k, j) > s.su.HDRY;
      if (wet && !open) {
        ++n;
        s.lines.JLX(n) = j;
        s.lines.ISLX(n) = k;
        open = true;
      } else if (!wet && open) {
        s.lines.IELX(n) = k - 1;
        open = false;
      }
    }
  }
  s.lines.NLX = n;
}

void build_y_lines(State& s) {
  int n = 0;
  for (int i = 2; i <= s.IMAX - 1; ++i) {
    bool open = false;
    for (int k = 2; k <= s.JMAX; ++k) {
      const bool w = wet(s, i, k - 1) && wet(s, i, k);
      if (w && !open) {
        ++n;
        s.lines.ILY(n) = i;
        s.lines.JSLY(n) = k;
        open = true;
      } else if (!w && open) {
        s.lines.JELY(n) = k - 1;
        open = false;
      }
    }
  }
  s.lines.NLY = n;
}

namespace {

double corner_depth(const State& s, int i, int j) {
  double sum = 0;
  int m = 0;
  for (auto [di, dj] : {std::pair{-1, -1}, {0, -1}, {-1, 0}, {0, 0}})
    if (wet(s, i + di, j + dj)) {
      sum += s.depths.DEP(i + di, j + dj);
      ++m;
    }
  return m ? sum / m : 0.0;
}

}  // namespace

void prepare_x_faces(State& s, double fr, double vis, double fd) {
  for (int j = 1; j <= s.JMAX; ++j)
    for (int i = 1; i <= s.IMAX; ++i) {
      const bool w = wet(s, i - 1, j) && wet(s, i, j);
      s.depths.DEPX(i, j) = w ? 0.5 * (s.depths.DEP(i - 1, j) + s.depths.DEP(i, j)) : 0.0;
      s.depths.DEPC(i, j) = corner_depth(s, i, j);
      s.depths.FRX(i, j) = w ? fr : 0.0;
      s.breaking.VISX(i, j) = w ? vis : 0.0;
      s.depths.FDX(i, j) = w ? fd : 0.0;
    }
}

void prepare_y_faces(State& s, double fr, double vis, double fd) {
  for (int j = 1; j <= s.JMAX; ++j)
    for (int i = 1; i <= s.IMAX; ++i) {
      const bool w = wet(s, i, j - 1) && wet(s, i, j);
      s.depths.DEPY(i, j) = w ? 0.5 * (s.depths.DEP(i, j - 1) + s.depths.DEP(i, j)) : 0.0;
      s.depths.DEPC(i, j) = corner_depth(s, i, j);
      s.depths.FRY(i, j) = w ? fr : 0.0;
      s.breaking.VISY(i, j) = w ? vis : 0.0;
      s.depths.FDY(i, j) = w ? fd : 0.0;
    }
}

std::unique_ptr<State> closed_x_basin() {
  auto s = sweep_state(16, 12, 0.5, 0.05);
  for (int j = 2; j <= 10; ++j)
    for (int i = 2; i <= 14; ++i) s->depths.DEP(i, j) = 1.2 + 0.05 * i - 0.04 * j;
  for (int j = 5; j <= 6; ++j)
    for (int i = 7; i <= 8; ++i) s->depths.DEP(i, j) = -1.0;
  for (int j = 9; j <= 10; ++j)
    for (int i = 2; i <= 3; ++i) s->depths.DEP(i, j) = 0.0;
  prepare_x_faces(*s, 0.01, 0.02, 0.05);
  build_x_lines(*s);
  return s;
}

std::unique_ptr<State> closed_y_basin() {
  auto s = sweep_state(12, 16, 0.5, 0.05, kFar);
  for (int j = 2; j <= 14; ++j)
    for (int i = 2; i <= 10; ++i) s->depths.DEP(i, j) = 1.2 + 0.05 * j - 0.04 * i;
  for (int j = 7; j <= 8; ++j)
    for (int i = 5; i <= 6; ++i) s->depths.DEP(i, j) = -1.0;
  for (int j = 2; j <= 3; ++j)
    for (int i = 9; i <= 10; ++i) s->depths.DEP(i, j) = 0.0;
  prepare_y_faces(*s, 0.01, 0.02, 0.05);
  build_y_lines(*s);
  return s;
}

void disturb_x_basin(State& s) {
  for (int j = 1; j <= s.JMAX; ++j)
    for (int i = 1; i <= s.IMAX; ++i) {
      if (wet(s, i, j)) s.flow.ETA(i, j) = 0.03 * std::sin(0.6 * i + 0.4 * j) + 0.01;
      if (wet(s, i - 1, j) && wet(s, i, j)) {
        s.flow.P(i, j) = 0.02 * std::cos(0.5 * i + 0.3 * j);
        s.flow.POLD(i, j) = 0.018 * std::cos(0.5 * i + 0.3 * j - 0.1);
      }
      if (wet(s, i, j - 1) && wet(s, i, j)) {
        s.flow.Q(i, j) = 0.015 * std::sin(0.3 * i - 0.5 * j);
        s.flow.QOLD(i, j) = 0.012 * std::sin(0.3 * i - 0.5 * j + 0.1);
      }
    }
  for (int k = 1; k <= s.lines.NLX; ++k) {
    s.flow.P(s.lines.IELX(k) + 1, s.lines.JLX(k)) = 0.0;
    s.flow.POLD(s.lines.IELX(k) + 1, s.lines.JLX(k)) = 0.0;
  }
}

void disturb_y_basin(State& s) {
  for (int j = 1; j <= s.JMAX; ++j)
    for (int i = 1; i <= s.IMAX; ++i) {
      if (wet(s, i, j)) s.flow.ETA(i, j) = 0.03 * std::sin(0.6 * j + 0.4 * i) + 0.01;
      if (wet(s, i - 1, j) && wet(s, i, j)) {
        s.flow.P(i, j) = 0.015 * std::sin(0.3 * j - 0.5 * i);
        s.flow.POLD(i, j) = 0.012 * std::sin(0.3 * j - 0.5 * i + 0.1);
      }
      if (wet(s, i, j - 1) && wet(s, i, j)) {
        s.flow.Q(i, j) = 0.02 * std::cos(0.5 * j + 0.3 * i);
        s.flow.QOLD(i, j) = 0.018 * std::cos(0.5 * j + 0.3 * i - 0.1);
      }
    }
}

}  // namespace wt::test
