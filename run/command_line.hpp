#pragma once
// The program's arguments: it runs only without any; the two requests of a
// console tool are answered without opening, creating or writing a file.

namespace wt {

// What the arguments ask for: a run (none given), or an answer already
// printed whose exit status is `status`.
struct ArgumentAnswer {
  bool run = false;
  int status = 0;
};

// "--help" or "-h": the usage text on standard output, status 0.
// "--version": the program, its capacity IMAX and the source version on
// standard output, status 0. Anything else: the usage text on standard
// error, status 2. A failed write of the answer gives status 2.
ArgumentAnswer answer_arguments(int argc, const char* const* argv, int imax,
                                const char* source_version);

}  // namespace wt
