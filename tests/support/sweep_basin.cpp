#include "support/sweep_basin.hpp"

#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>

#include "support/sweep_state.hpp"

namespace wt::test {

constexpr int kFar = 1000;  // a generation column outside the grid

namespace {

// The runs of faces whose two cells are wet, along the rows 2..JMAX-1 (the
// x lines) or the columns 2..IMAX-1 (the y lines), first to last: a line
// from the first wet face of a run to the one before the next face that is
// not wet. A run that reaches the end of its row or column keeps no last
// face.
void runs_of_wet_faces(State& s, bool x, const std::function<bool(int, int)>& wet) {
  Lines& L = s.lines;
  Table<std::int32_t>& at = x ? L.JLX : L.ILY;
  Table<std::int32_t>& first = x ? L.ISLX : L.JSLY;
  Table<std::int32_t>& last = x ? L.IELX : L.JELY;
  const int across = x ? s.JMAX : s.IMAX, along = x ? s.IMAX : s.JMAX;
  int n = 0;
  for (int m = 2; m <= across - 1; ++m) {
    bool open = false;
    for (int k = 2; k <= along; ++k) {
      const bool w = x ? wet(k - 1, m) && wet(k, m) : wet(m, k - 1) && wet(m, k);
      if (w && !open) {
        ++n;
        at(n) = m;
        first(n) = k;
        open = true;
      } else if (!w && open) {
        last(n) = k - 1;
        open = false;
      }
    }
  }
  (x ? L.NLX : L.NLY) = n;
}

}  // namespace

void build_x_lines(State& s) {
  runs_of_wet_faces(s, true, [&](int i, int j) {
    return s.depths.DEP(i, j) + s.flow.ETA(i, j) > s.su.HDRY;
  });
}

void build_y_lines(State& s) {
  runs_of_wet_faces(s, false, [&](int i, int j) { return wet(s, i, j); });
}

void build_lines(State& s, const std::function<bool(int, int)>& wet) {
  runs_of_wet_faces(s, true, wet);
  runs_of_wet_faces(s, false, wet);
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

namespace {

// The faces of one direction: x faces (i-1, j | i, j) or y faces
// (i, j-1 | i, j), with their depth, friction, viscosity and damping grids.
void prepare_faces(State& s, bool x, double fr, double vis, double fd) {
  Field& DEPF = x ? s.depths.DEPX : s.depths.DEPY;
  Field& FR = x ? s.depths.FRX : s.depths.FRY;
  Field& VIS = x ? s.breaking.VISX : s.breaking.VISY;
  Field& FD = x ? s.depths.FDX : s.depths.FDY;
  for (int j = 1; j <= s.JMAX; ++j)
    for (int i = 1; i <= s.IMAX; ++i) {
      const int io = x ? i - 1 : i, jo = x ? j : j - 1;  // the other cell of the face
      const bool w = wet(s, io, jo) && wet(s, i, j);
      DEPF(i, j) = w ? 0.5 * (s.depths.DEP(io, jo) + s.depths.DEP(i, j)) : 0.0;
      s.depths.DEPC(i, j) = corner_depth(s, i, j);
      FR(i, j) = w ? fr : 0.0;
      VIS(i, j) = w ? vis : 0.0;
      FD(i, j) = w ? fd : 0.0;
    }
}

}  // namespace

void prepare_x_faces(State& s, double fr, double vis, double fd) {
  prepare_faces(s, true, fr, vis, fd);
}

void prepare_y_faces(State& s, double fr, double vis, double fd) {
  prepare_faces(s, false, fr, vis, fd);
}

namespace {

// The basin along x, or transposed: cell (i, j) of the x basin is cell
// (j, i) of the y basin.
std::unique_ptr<State> closed_basin(bool x) {
  auto s = x ? sweep_state(16, 12, 0.5, 0.05) : sweep_state(12, 16, 0.5, 0.05, kFar);
  auto dep = [&](int i, int j) -> double& { return x ? s->depths.DEP(i, j) : s->depths.DEP(j, i); };
  for (int j = 2; j <= 10; ++j)
    for (int i = 2; i <= 14; ++i) dep(i, j) = 1.2 + 0.05 * i - 0.04 * j;
  for (int j = 5; j <= 6; ++j)
    for (int i = 7; i <= 8; ++i) dep(i, j) = -1.0;
  for (int j = 9; j <= 10; ++j)
    for (int i = 2; i <= 3; ++i) dep(i, j) = 0.0;
  prepare_faces(*s, x, 0.01, 0.02, 0.05);
  if (x)
    build_x_lines(*s);
  else
    build_y_lines(*s);
  return s;
}

}  // namespace

std::unique_ptr<State> closed_x_basin() { return closed_basin(true); }

std::unique_ptr<State> closed_y_basin() { return closed_basin(false); }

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

void lay_incident_beside(State& s, int I0) {
  for (int j = 2; j <= 10; ++j)
    for (int i = I0 - 1; i <= I0; ++i) {
      s.incident.EINC(i, j) = 0.02 * std::cos(0.3 * j + i);
      s.incident.EINCO(i, j) = 0.015 * std::cos(0.3 * j + i - 0.3);
      s.incident.PINC(i, j) = 0.01 * std::sin(0.4 * j + i);
      s.incident.PINCO(i, j) = 0.008 * std::sin(0.4 * j + i - 0.2);
      s.incident.QINC(i, j) = 0.012 * std::cos(0.5 * j - i);
      s.incident.QINCO(i, j) = 0.009 * std::cos(0.5 * j - i - 0.2);
    }
}

std::unique_ptr<State> generation_x_basin() {
  auto s = closed_x_basin();
  s->ib.I0 = 5;
  s->depths.DEP(5, 4) = 0.0;  // row 4: the line ends at face I0-1, next to a dry cell I0
  prepare_x_faces(*s, 0.01, 0.02, 0.05);
  build_x_lines(*s);
  disturb_x_basin(*s);
  for (int j = 1; j <= s->JMAX; ++j)
    for (int i = 3; i <= 6; ++i)
      if (wet(*s, i, j)) {
        s->incident.EINC(i, j) = 0.02 * std::cos(0.4 * j + 0.7 * i);
        s->incident.EINCO(i, j) = 0.019 * std::cos(0.4 * j + 0.7 * i - 0.1);
        s->incident.PINC(i, j) = 0.03 * std::cos(0.3 * j - 0.9 * i);
        s->incident.PINCO(i, j) = 0.028 * std::cos(0.3 * j - 0.9 * i - 0.1);
        s->incident.QINC(i, j) = 0.005 * std::sin(0.3 * j + 1.1 * i);
        s->incident.QINCO(i, j) = 0.004 * std::sin(0.3 * j + 1.1 * i - 0.1);
      }
  return s;
}

std::unique_ptr<State> generation_y_basin() {
  auto s = closed_y_basin();
  disturb_y_basin(*s);
  s->ib.I0 = 5;
  lay_incident_beside(*s, 5);
  return s;
}

}  // namespace wt::test
