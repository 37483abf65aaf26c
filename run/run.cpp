#include "run/run.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <span>

#include "incident/components.hpp"
#include "incident/generation.hpp"
#include "incident/phase_offsets.hpp"
#include "incident/ratios.hpp"
#include "model/stops.hpp"
#include "output/console.hpp"
#include "output/field_files.hpp"
#include "output/series.hpp"
#include "output/setup_files.hpp"
#include "setup/control_file.hpp"
#include "setup/depth_prep.hpp"
#include "setup/finite_checks.hpp"
#include "setup/input_grids.hpp"
#include "setup/lines.hpp"
#include "solver/absorbing.hpp"
#include "solver/breaking.hpp"
#include "solver/coefdf.hpp"
#include "solver/row_factors.hpp"
#include "solver/sweepx.hpp"
#include "solver/sweepy.hpp"
#include "stats/level.hpp"
#include "stats/velocity.hpp"
#include "stats/waves.hpp"

namespace wt {

std::string RunContext::path(const std::string& name) const {
  if (workdir.empty()) return name;
  return (std::filesystem::path(workdir) / name).string();
}

namespace {

// The directory that the output prefix names files in: up to its last '/',
// the working directory when it has none.
std::string output_directory(const std::string& outdir) {
  const std::size_t slash = outdir.rfind('/');
  return slash == std::string::npos ? "." : outdir.substr(0, slash + 1);
}

// An output that is one of the run's inputs under another name (a link)
// would overwrite the input with its records, so that the next run reads
// them: refused before anything is written, naming both.
void refuse_input(const rec::OutputFile& file, const std::string& input) {
  throw rec::FileError(file.path() + ": the same file as the input " + input +
                       ": an output must not overwrite an input of the run");
}

// Opens the fourteen output files in their fixed order (creating the missing
// ones empty; an existing file keeps its content until this run writes to it).
// Two names of one regular file (a link from one output to another) would
// mix two outputs in it, a buffer of one after a buffer of the other, and an
// output that is an input file would destroy it: the run is refused before
// anything is written. Devices and pipes are streams set up on purpose
// (every output may go to /dev/null): they are not compared.
void open_output_files(OutputFiles& f, const RunContext& ctx, const std::string& outdir,
                       std::span<const rec::InputFile* const> inputs) {
  std::array<const rec::OutputFile*, 14> opened{};
  std::size_t n = 0;
  auto open = [&](rec::OutputFile& file, const char* name) {
    file.open(ctx.path(outdir + name));
    for (const rec::InputFile* in : inputs)
      if (file.identity().same(in->identity())) refuse_input(file, in->path());
    for (std::size_t k = 0; k < n; ++k)
      if (file.identity().same(opened[k]->identity()))
        throw rec::FileError(file.path() + ": the same file as " + opened[k]->path() +
                             ": each output needs a file of its own");
    opened[n++] = &file;
  };
  open(f.eta, "eta");
  open(f.h, "h");
  open(f.h13, "h13");
  open(f.uvavg, "uvavg");
  open(f.depth2, "depth2");
  open(f.saiha, "saiha");
  open(f.te, "te");
  open(f.fd, "fd");
  open(f.eavg, "eavg");
  open(f.cwavg1, "cwavg1");
  open(f.cwavg2, "cwavg2");
  open(f.nwave, "nwave");
  open(f.eh, "eh");
  open(f.foravs, "foravs");
}

// The component file is an input only of a run that reads it (NS < 0), known
// once the run parameters are read; nothing has been written by then.
void check_component_file(OutputFiles& f, const std::string& path) {
  const rec::FileIdentity components = rec::identity_of(path);
  for (const rec::OutputFile* file : f.all())
    if (file->identity().same(components)) refuse_input(*file, path);
}

}  // namespace

// A run that has gone unstable must not write garbage fields and end as a
// success. An unstable mode does not always overflow: it may level off at a
// huge but finite surface. So the first cell (I fastest) whose surface is not
// finite, or lies further from the datum than any real surface can (ETALIM),
// stops the run.
void check_finite_surface(const Flow& flow, const LoopState& lp, double ETALIM) {
  const Field& ETA = flow.ETA;
  for (int j = 1; j <= ETA.jmax(); ++j)
    for (int i = 1; i <= ETA.imax(); ++i) {
      const double eta = ETA(i, j);
      if (!std::isfinite(eta))
        throw UnstableStop(rec::format(
            "(' UNSTABLE RUN: ETA IS NOT FINITE AT NSTEP =',I10,'  TIME =',F12.4,"
            "'  CELL (I,J) =',2I5)",
            lp.NSTEP, lp.TIME, i, j));
      if (std::fabs(eta) > ETALIM)
        throw UnstableStop(rec::format(
            "(' UNSTABLE RUN: |ETA| EXCEEDS THE BOUND AT NSTEP =',I10,'  TIME =',F12.4,"
            "'  CELL (I,J) =',2I5,'  ETA =',E13.5,'  BOUND =',E13.5)",
            lp.NSTEP, lp.TIME, i, j, eta, ETALIM));
    }
}

namespace {

// The bound of a physical surface: ten times the greatest prepared
// still-water depth, and never below 1 m (a shallow area still carries
// waves of some decimetres).
double surface_bound(const Field& DEP) {
  double deepest = 0.0;
  for (int j = 1; j <= DEP.jmax(); ++j)
    for (int i = 1; i <= DEP.imax(); ++i) deepest = std::max(deepest, DEP(i, j));
  return std::max(10.0 * deepest, 1.0);
}

// The after-step schedule, on NSTEP and TIME of the second half step.
void after_step(State& s, OutputFiles& f) {
  const LoopState& lp = s.lp;
  const SetupValues& su = s.su;
  // Standard deviation of the surface SIGMA.
  update_sigma(s.level, su.HDRY);
  check_finite_surface(s.flow, lp, su.ETALIM);
  if (lp.NSTEP % su.NPER == 0) {
    write_progress(rec::console(), s.output, s.flow, s.level, s.waves, lp, s.ib, su, s.par.DT);
  }
  // Each writing ends by handing its records to the files, so that a run
  // stopped at any moment leaves every earlier writing complete on disk.
  if (lp.NSTEP % su.NEND == 0 || lp.TIME >= s.par.TEND) {
    write_check_line(rec::console(), lp.NSTEP, su.NEND);
    write_field_files(f, s.output, s.flow, s.depths, s.waves, s.level, s.velocity, lp, s.ib, s.par,
                      su, lp.TIME >= s.par.TEND);
    for (rec::OutputFile* file : {&f.eta, &f.h13, &f.h, &f.nwave, &f.eavg, &f.uvavg, &f.cwavg1,
                                  &f.cwavg2})
      file->flush();
  }
  if (lp.NSTEP % su.NFOR == 0 && s.par.TSVE <= lp.TIME && lp.TIME <= su.TSVEND) {
    write_snapshot(f.foravs, s.flow, s.ib, lp.TIME);
    f.foravs.flush();
  }
  if (s.points.NPNT != 0 && lp.NSTEP % su.NDEL == 0) {
    write_time_series(f.te, s.points, s.flow, s.velocity);
    f.te.flush();
  }
  // A write that failed during the step stops the run only now, so that
  // every other file has received its records of the step.
  rec::raise_failures(f.all());
}

// The program's inputs: the point, depth and damping files of the input
// directory, each read and closed in its set-up step, and the set-up files
// "depth2" and "fd", each handed to the disk once written.
class InputFiles final : public SetupInputs {
 public:
  InputFiles(rec::InputFile& pnt, rec::InputFile& depth, rec::InputFile& addfd, OutputFiles& files)
      : pnt_(pnt), depth_(depth), addfd_(addfd), files_(files) {}
  void points(State& s) override {
    read_points(pnt_, s.points, s.IMAX, s.JMAX);
    pnt_.close();
  }
  // The mesh the depth file gives must be the build's, with a nested block.
  void depths(State& s) override {
    read_depth_grid(depth_, s.depths, s.ib, s.mesh, s.su);
    depth_.close();
    check_mesh(s.ib, s.mesh.DX, s.IMAX, s.JMAX);
    print_mesh_summary(rec::console(), s.ib, s.mesh.DX);
  }
  void damping(State& s) override {
    read_damping_grid(addfd_, s.depths, s.su);
    addfd_.close();
  }
  void prepared(const State& s) override {
    write_setup_files(files_.depth2, files_.fd, s.depths, s.ib, s.mesh.DX);
    files_.depth2.flush();
    files_.fd.flush();
    rec::raise_failures(files_.all());
  }

 private:
  rec::InputFile &pnt_, &depth_, &addfd_;
  OutputFiles& files_;
};

}  // namespace

void set_up(State& s, SetupInputs& in) {
  derive_setup_values(s.par, s.su);
  // Step 7: output points.
  in.points(s);
  check_point_interval(s.su, s.points, s.par);
  // Step 8: depths, the mesh checks and summary, the water level, DY = DX.
  in.depths(s);
  add_water_level(s.depths.DEP, s.par.WL, s.su.DEPMIN);
  s.mesh.DY = s.mesh.DX;
  // Step 9: CALDEP. Step 10: HZ(J) = DEPX(I0,J). The prepared depths are
  // checked before anything reads them or writes them to "depth2".
  const DeepestCell given = deepest_cell(s.depths.DEP, s.par.HLIMIT2, s.su.DEPMIN);
  CALDEP(s.depths, s.breaking, s.ib, s.par, s.su.HDRY, s.su.DEPMIN);
  check_finite_depths(s.depths, s.par, given);
  take_depth_profile(s.components, s.depths, s.ib.I0);
  check_generation_rows(s.depths, s.ib, s.su.HDRY);
  s.su.ETALIM = surface_bound(s.depths.DEP);
  // Step 11: damping.
  in.damping(s);
  // Step 12: CALDMP, checked before step 13 writes it. Step 13: the
  // prepared depths and damping.
  CALDMP(s.depths, s.ib, s.mesh, s.su.HDRY, s.su.DMPA);
  check_finite_damping(s.depths, s.par, s.mesh, given);
  in.prepared(s);
  // Step 14: COEF.
  COEFDF(s.par.DT, s.mesh.DX, s.mesh.DY, s.mesh.COEF);
  // The depth-only quotients of the x-momentum rows, from the final depths.
  form_row_factors(s.factors, s.depths, s.mesh, s.par.DT);
  check_finite_mesh_factors(s.mesh, s.factors, s.depths, s.par, s.su.HDRY, given);
  // Step 15: incident components; the NS and IWTP they leave decide the rest.
  const bool from_file = s.par.NS < 0;
  setup_components(s.components, s.par, s.su, in.component_file, in.keyboard);
  // Step 16: phase offsets along the generation line.
  set_phase_offsets(s.components.PHY, s.components.THN, s.components.WKB, s.par.NS, s.su.NRP,
                    s.par.H1, s.ib.J0, s.mesh.DY);
  // The components are whole now: every value the generation forms from them
  // finite, and a way in for their waves.
  check_finite_components(s.components, s.par, s.su, s.ib, s.mesh, from_file, given);
  check_generation_line(s.depths, s.components, s.ib, s.par.NS, s.su.HDRY);
  // Step 17: reference wave length and the summary line.
  summary_line(s.su, s.components, s.par, s.mesh.DX);
  // Step 18: loop counters and the averaging window NAVE.
  start_loop_counters(s.lp, s.su, s.par.NS);
  // Step 19: wave-height ratios.
  choose_ratios(s.par.NS, s.par.IWTP, s.su.GAMMA, s.su.NRP, s.components.FRN, s.components.AMPN,
                s.su.RLH, s.su.RLG);
  check_finite_ratios(s.su, from_file);
  // Step 20: computation lines, x then y.
  BDCALX(s.lines, s.depths, s.flow, s.su.HDRY);
  BDCALY(s.lines, s.depths, s.flow, s.su.HDRY);
}

// One half step: generation, sweep, statistics, breaking. The x half step
// always comes first in a pass; the statistics read what the sweep has just
// produced and the breaking model what the statistics have just produced.
void half_step(State& s, bool x_direction, rec::Sink& console) {
  ++s.lp.NSTEP;
  s.lp.TIME = s.lp.NSTEP * (0.5 * s.par.DT);  // product of counter and half step, never a running sum
  if (x_direction) {
    // Incident elevation and x-flux at the generation line, then the x sweep.
    WAVGN2(s.incident, s.components, s.depths, s.ib, s.mesh, s.par, s.su.HDRY, s.lp.TIME);
    SWEEPX(s.flow, s.incident, s.depths, s.factors, s.breaking, s.lines, s.ib, s.mesh, s.su.HDRY,
           s.su.ISMTH, s.par.DT);
  } else {
    // Incident elevation and y-flux at the generation line, then the y sweep.
    WAVGN1(s.incident, s.components, s.depths, s.ib, s.mesh, s.par, s.su.HDRY, s.lp.TIME);
    SWEEPY(s.flow, s.incident, s.depths, s.breaking, s.lines, s.ib, s.mesh, s.su.HDRY, s.su.ISMTH,
           s.par.DT);
  }
  // Statistics, in this binding order: CALWAV, CALETA, CALVEL, CALUVA.
  CALWAV(s.waves, s.flow, s.depths, s.level, s.velocity, s.su.HDRY, s.lp.NSTEP, s.su.NSVE);
  CALETA(s.level, s.lp, s.flow, s.su.NSVE, s.su.NAVE);
  CALVEL(s.velocity, s.flow, s.depths, s.lines, s.lp.NSTEP);
  CALUVA(s.velocity, s.lp, s.flow, s.lines, s.su.NSVE, s.su.NAVE, s.ib.I0);
  // Breaking: CALBRK when IBRK = 1.
  if (s.par.IBRK == 1)
    CALBRK(s.breaking, console, s.flow, s.depths, s.waves, s.level, s.velocity, s.lines, s.ib,
           s.mesh, s.par, s.su.HDRY, s.lp.NSTEP);
}

void run_model(State& s, OutputFiles& files, const RunContext& ctx) {
  // Start-up.
  rec::InputFile control(ctx.path("calcnd_d"));
  read_directory_lines(control, s.su);
  // The three input files are opened here so that a missing one ends the run
  // before anything else happens; each is read and closed in set-up.
  rec::InputFile depth(ctx.path(s.su.INDIR + "depth_d"));
  rec::InputFile addfd(ctx.path(s.su.INDIR + "addfd_d"));
  rec::InputFile pnt(ctx.path(s.su.INDIR + "pnt"));
  // A second run on the same output directory stops here, before it has
  // opened, created or written any output file.
  files.lock.lock(ctx.path(output_directory(s.su.OUTDIR)));
  const rec::InputFile* read_files[] = {&control, &depth, &addfd, &pnt};
  open_output_files(files, ctx, s.su.OUTDIR, read_files);
  INITAL(s);
  RDCOND(control, s.par);
  control.close();
  const std::string component_file = ctx.path("spectdat.in");
  if (s.par.NS < 0) check_component_file(files, component_file);

  InputFiles inputs(pnt, depth, addfd, files);
  inputs.component_file = component_file;
  inputs.keyboard = ctx.keyboard;
  set_up(s, inputs);

  // Time loop: each pass one step DT as two half steps; the end test stands
  // at the end of the pass, so the first pass always runs.
  do {
    half_step(s, true, rec::console());
    half_step(s, false, rec::console());
    after_step(s, files);
  } while (s.lp.TIME < s.par.TEND);

  // End of the run: "saiha", then the profile "eh", then close the files.
  // Closing puts each file on the disk, and the directory follows, so that a
  // run that ends with status 0 has all its outputs there under their names.
  // Every file is closed before a failure is raised: one file that cannot be
  // written leaves the others complete on the disk.
  write_breaking_count(files.saiha, s.output, s.breaking);
  files.saiha.flush();
  write_profile(files.eh, s.depths, s.waves, s.level, s.lp, s.ib, s.su);
  files.eh.flush();
  for (rec::OutputFile* f : files.all()) f->close();
  rec::raise_failures(files.all());
  files.lock.sync();
}

int run_program(int imax, const RunContext& ctx) {
  auto state = std::make_unique<State>(Capacity{imax, JMAX_BUILD});
  auto files = std::make_unique<OutputFiles>();
  int status = 0;
  std::string report;  // the stop's line for standard error
  try {
    run_model(*state, *files, ctx);
  } catch (const CheckStop& e) {
    rec::console().record(e.what());
    status = CheckStop::status;
  } catch (const ComponentFileStop& e) {
    rec::console().record(e.what());
    report = e.report;
    status = ComponentFileStop::status;
  } catch (const UnstableStop& e) {
    rec::console().record(e.what());
    status = UnstableStop::status;
  } catch (const rec::WriteFailures&) {
    status = rec::FileError::status;  // the files name themselves below
  } catch (const rec::FileError& e) {
    report = e.what();
    status = rec::FileError::status;
  }
  // A stop in the middle of a writing leaves records in the buffers: they go
  // to their files now, and may fail there too. Whatever ended the run, every
  // file that holds fewer records than were written to it is named, and so is
  // a console that could not be written; either makes it a file-layer stop.
  for (rec::OutputFile* f : files->all()) f->flush();
  rec::console().flush();
  for (const std::string& failed :
       {rec::failure_report(files->all()), rec::console().failure()}) {
    if (failed.empty()) continue;
    report += (report.empty() ? "" : "\n") + failed;
    status = rec::FileError::status;
  }
  if (!report.empty()) std::fprintf(stderr, "%s\n", report.c_str());
  return status;
}

}  // namespace wt
