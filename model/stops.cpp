/*
 * Builds the value texts of the stop messages. stop_value prints a real with printf's %.6G.
 * control_value joins a run parameter's name, its value and its place in the control file, found
 * by name in kControlFields.
 */
#include "model/stops.hpp"

#include <cstdio>
#include <cstring>

namespace wt {

namespace {

// Where each run parameter stands in the control file.
struct ControlField {
  const char* name;
  int record, field;
};
constexpr ControlField kControlFields[] = {
    {"H13", 3, 1},     {"T13", 3, 2},     {"THETA", 3, 3},  {"NS", 4, 1},      {"Smax", 4, 2},
    {"TLIMIT", 4, 3},  {"WL", 5, 1},      {"H1", 5, 2},     {"HLIMIT2", 5, 3}, {"IBRK", 6, 1},
    {"RB", 6, 2},      {"HLIMIT3", 6, 3}, {"FF1", 7, 1},    {"FF2", 7, 2},     {"FFHLM", 7, 3},
    {"DT", 8, 1},      {"TDEL", 8, 2},    {"TOUT", 8, 3},   {"TTIN", 9, 1},    {"TSVE", 9, 2},
    {"TEND", 9, 3},    {"KAISU", 10, 1},  {"IWTP", 10, 2}};

std::string control_place(const char* name) {
  for (const ControlField& f : kControlFields)
    if (std::strcmp(f.name, name) == 0)
      return "(calcnd_d, RECORD " + std::to_string(f.record) + ", COLUMNS " +
             std::to_string(10 * f.field - 9) + "-" + std::to_string(10 * f.field) + ")";
  // A name outside the table is a program error, not a file error.
  throw std::logic_error(std::string("no run parameter ") + name);
}

}  // namespace

std::string stop_value(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6G", v);
  return text;
}

std::string control_value(const char* name, double v) {
  return std::string(name) + " = " + stop_value(v) + " " + control_place(name);
}

std::string control_value(const char* name, std::int32_t v) {
  return std::string(name) + " = " + std::to_string(v) + " " + control_place(name);
}

}  // namespace wt
