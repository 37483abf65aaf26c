/*
 * Decides from the command line whether the model runs, or whether a help, version or refusal text
 * is printed instead, and with which exit status. answer_arguments looks only at the argument
 * count and argv[1], with argv[2] only to name a stray argument. usage builds the shared help
 * text, and print writes any answer, turning a failed write or flush into status 2. A run starts
 * only when no argument is given.
 */
#include "run/command_line.hpp"

#include <cstdio>
#include <string>
#include <string_view>

#include "model/capacity.hpp"

namespace wt {

namespace {

// The program name carries the column capacity: an imax of 225 gives wavetrans-225. pad is blanks
// of that name's length, so the continued --version line lines up under the first.
std::string usage(int imax) {
  const std::string exe = "wavetrans-" + std::to_string(imax);
  const std::string pad(exe.size(), ' ');
  return "Usage: " + exe + "              run the case in the working directory\n"
         "       " + exe + " --help | -h  print this text\n"
         "       " + exe + " --version    print the program, its capacity and the\n"
         "       " + pad + "              source version\n"
         "\n" +
         exe + " is a Boussinesq-type coastal wave model for grids of up to\n"
         "IMAX = " + std::to_string(imax) + " columns and JMAX = " + std::to_string(JMAX_BUILD) +
         " rows. Run without arguments, it reads from the\n"
         "working directory:\n"
         "  calcnd_d     control file: input directory, output directory, run parameters\n"
         "  spectdat.in  component waves (only when NS < 0)\n"
         "from the input directory named on line 1 of calcnd_d:\n"
         "  depth_d, addfd_d, pnt   depths, damping, output points\n"
         "and from standard input a depth, only when it asks for one. It writes\n"
         "  eta h h13 nwave eavg uvavg cwavg1 cwavg2 saiha depth2 fd te foravs eh\n"
         "into the output directory named on line 2 (the working directory when that\n"
         "line is empty), and its progress to standard output.\n"
         "\n"
         "Exit status: 0 normal end, every output on the disk; 1 refused by one of the\n"
         "program's own checks (CHECK ...); 2 an input or output file or standard output\n"
         "failed (message on standard error); 3 the run became unstable.\n"
         "\n"
         "See README.md at the top of the wavetrans source.\n";
}

// A write to a closed or full standard stream is a failed answer.
int print(std::FILE* stream, const std::string& text, int status) {
  // Flushing here catches a full or closed stream that a buffered fputs alone would not report.
  const bool written = std::fputs(text.c_str(), stream) >= 0 && std::fflush(stream) == 0;
  return written ? status : 2;
}

}  // namespace

ArgumentAnswer answer_arguments(int argc, const char* const* argv, int imax,
                                const char* source_version) {
  // No arguments (argc 1, or 0 with no program name) means a run, with nothing printed.
  if (argc <= 1) return {true, 0};
  const std::string_view arg = argv[1];
  if (argc == 2 && (arg == "--help" || arg == "-h")) return {false, print(stdout, usage(imax), 0)};
  if (argc == 2 && arg == "--version")
    return {false, print(stdout,
                         "wavetrans-" + std::to_string(imax) + " " + source_version + "\n" +
                             "capacity IMAX = " + std::to_string(imax) + " columns, JMAX = " +
                             std::to_string(JMAX_BUILD) + " rows\n",
                         0)};
  // A stray argument must never start a run that overwrites the outputs.
  // Named is the first one not understood (after a known one, the next).
  const bool known = arg == "--help" || arg == "-h" || arg == "--version";
  // For example, '--help extra' names 'extra', while 'foo bar' names 'foo'.
  const std::string stray = known && argc > 2 ? argv[2] : argv[1];
  print(stderr,
        "wavetrans-" + std::to_string(imax) + ": unexpected argument '" + stray +
            "': nothing was run\n\n" + usage(imax),
        2);
  // The status is 2 whatever print returned, since a refusal and a failed write give the same
  // status.
  return {false, 2};
}

}  // namespace wt
