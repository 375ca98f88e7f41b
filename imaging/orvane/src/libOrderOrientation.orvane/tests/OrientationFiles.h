// Order-orientation parameter texts for the tests: every name the reader
// needs, with values the caller may replace or drop.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace orientation_files {

// Every used name with a value: the prior 0.5, limits 0.9 and 0.1, the
// thresholds, lndscp 1 (entries equal their first operand), first operands
// 0.6 and second operands 0.3. `values` replaces a name's value text, and a
// value of "" drops the line.
inline std::string orientationText(const std::map<std::string, std::string> &values = {}) {
  std::vector<std::pair<std::string, std::string>> lines = {
      {"prior", "0.5"},           {"upperProbLimit", "0.9"},  {"lowerProbLimit", "0.1"},
      {"rmwxt_thresh_0", "100"},  {"rmwxt_thresh_1", "150"},  {"rmwxt_thresh_2", "200"},
      {"gywxt_thresh_0", "100"},  {"gywxt_thresh_1", "150"},  {"bwxt_thresh", "100"},
      {"biat_thresh", "20"},      {"gllim_thresh", "1800"},   {"smlt_thresh_0", "8"},
      {"smlt_thresh_1", "12"},    {"smtd_thresh_0", "10"},    {"smtd_thresh_1", "20"},
      {"uglt_thresh", "30"},      {"ugtd_thresh", "40"},      {"lndscp", "1"}};
  const struct {
    const char *first, *second;
    int size;
  } tables[] = {{"rmprb", "rprbpl", 8}, {"gmprb", "gprbpl", 4}, {"bmprb", "bprbpl", 2}, {"smmprb", "smprbpl", 11},
                {"ugmprb", "ugprbpl", 9}};
  for (const auto &table : tables)
    for (int i = 1; i < table.size; ++i) {
      lines.emplace_back(table.first + std::to_string(i), "0.6");
      lines.emplace_back(table.second + std::to_string(i), "0.3");
    }
  std::string text = "# order orientation\n";
  for (auto &[name, value] : lines) {
    if (const auto given = values.find(name); given != values.end()) value = given->second;
    if (!value.empty()) text += name + " = " + value + "\n";
  }
  return text;
}

}  // namespace orientation_files
