// A key cut at its first ".": the first step and the rest (empty when the
// key has no "."); the step's occurrence specification is read off it.
#pragma once

#include <vector>

#include "PmtOccurrenceSet.h"
#include "ptstring.h"

struct PmtKeyStep {
  ptstring<char> name;
  ptstring<char> rest;
  PmtOccurrenceSet occurrences;
  bool valid = true;

  // The indexes the step names (occurrence 0 without specification); not
  // meaningful for "[*]".
  std::vector<std::int32_t> indexes() const {
    return occurrences.mNone ? std::vector<std::int32_t>{0} : occurrences.mIndexes;
  }
};

inline PmtKeyStep pmtSplitKey(const ptstring<char> &key) {
  PmtKeyStep step;
  const ptstring<char>::size_type dot = key.find('.', 0);
  step.name = dot == ptstring<char>::npos ? key : key.substr(0, dot);
  if (dot != ptstring<char>::npos) step.rest = key.substr(dot + 1);
  if (step.name.find('[', 0) != ptstring<char>::npos) step.valid = step.occurrences.parse(step.name);
  return step;
}
