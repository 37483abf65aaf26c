#include "setup/lines.hpp"

#include <string>

#include "model/stops.hpp"
#include "record/record.hpp"

namespace wt {

namespace {

// One scan over `lines` lines (rows or columns) of `faces` faces each.
// wet(l, k) tells whether face k of line l is wet. The last face `faces`
// is never entered: a run open there ends at face faces-1, and a run that
// would start there is no run.
template <class WetFace>
void scan_lines(int first_line, int last_line, int last_face, WetFace wet, int NLMAX,
                const char* routine, std::int32_t& NL, Table<std::int32_t>& LN,
                Table<std::int32_t>& FIRST, Table<std::int32_t>& LAST) {
  int n = 0;
  for (int l = first_line; l <= last_line; ++l) {
    bool open = false;
    for (int k = 2; k <= last_face - 1; ++k) {
      const bool w = wet(l, k);
      if (w && !open) {
        n = n + 1;
        if (n > NLMAX)
          throw CheckStop(rec::format("('** KEISANSEN NO KAZU GA TARINAI (" + std::string(routine) +
                                          ") **',I10)",
                                      n));
        LN(n) = l;
        FIRST(n) = k;
        open = true;
      } else if (!w && open) {
        LAST(n) = k - 1;
        open = false;
      }
    }
    if (open) LAST(n) = last_face - 1;
  }
  NL = n;
  if (n == 0)
    throw CheckStop(rec::free_line("** KEISANSEN GA NAI (" + std::string(routine) + ") **"));
}

}  // namespace

void BDCALX(Lines& lines, const Depths& dep, const Flow& flow, double HDRY) {
  const Field& DEP = dep.DEP;
  const Field& ETA = flow.ETA;
  auto wet = [&](int j, int k) {
    return DEP(k - 1, j) + ETA(k - 1, j) > HDRY && DEP(k, j) + ETA(k, j) > HDRY;
  };
  scan_lines(2, DEP.jmax() - 1, DEP.imax(), wet, lines.JLX.size(), "BDCALX", lines.NLX, lines.JLX,
             lines.ISLX, lines.IELX);
}

void BDCALY(Lines& lines, const Depths& dep, const Flow& flow, double HDRY) {
  const Field& DEP = dep.DEP;
  const Field& ETA = flow.ETA;
  auto wet = [&](int i, int k) {
    return DEP(i, k - 1) + ETA(i, k - 1) > HDRY && DEP(i, k) + ETA(i, k) > HDRY;
  };
  scan_lines(2, DEP.imax() - 1, DEP.jmax(), wet, lines.ILY.size(), "BDCALY", lines.NLY, lines.ILY,
             lines.JSLY, lines.JELY);
}

}  // namespace wt
