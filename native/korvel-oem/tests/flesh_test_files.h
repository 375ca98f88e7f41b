// A flesh folder for the flesh suites: a parameter file with every key
// and the three tables it names.
#pragma once

#include <map>
#include <string>

#include "temp_dir.h"

namespace korvel::testing {

// Every key with a value of its own, in the file's own spelling.
inline std::map<std::string, std::string> flesh_good_keys() {
  return {{"axialProb", "0.25"},       {"clipAmount", "0.5"},        {"loff", "100"},
          {"soff", "-200"},            {"toff", "-300"},             {"lscale", "250"},
          {"sscale", "100.5"},         {"tscale", "99"},             {"useAdvanced", "0"},
          {"growThreshold", "0.3"},    {"regionThreshold", "1.5"},   {"stOnly", "1"},
          {"tSpace", "0"},             {"oneDTable", "1"},           {"beta", "0.7"},
          {"frontLitBeta", "0.8"},     {"backLitBeta", "0.9"},       {"fleshPrefAdj", "1.1"},
          {"fleshNeutralAim", "-12"},  {"fleshCountThresh", "0.02"}, {"percentFleshAdj", "0.6"},
          {"exposureLimit", "-0.5"},   {"useSmallAnalysisImage", "1"}, {"darkenOnly", "0"},
          {"lcondprobkey", "l.tab"},   {"scondprobkey", "S.tab"},    {"tcondprobkey", "t.tab"}};
}

inline std::string flesh_file_of(const std::map<std::string, std::string> &keys) {
  std::string text = "# flesh parameters\n";
  for (const auto &[key, value] : keys) text += key + " = " + value + "\n";
  return text;
}

// The parameter file of `keys` and three small tables in `folder`.
inline void write_flesh_folder(const TempDir &folder, const std::map<std::string, std::string> &keys) {
  folder.write("FleshDPI/flesh-srcType-metric-default-default.dpi", flesh_file_of(keys));
  folder.write("CondProbTables/l.tab", "size = 2\nvals = 0.5 0.25\n");
  folder.write("CondProbTables/S.tab", "size = 1\nvals = 3\n");
  folder.write("CondProbTables/t.tab", "size = 3\nvals = 1\n2 -4\n");
}

}  // namespace korvel::testing
