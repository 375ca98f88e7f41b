/*
 * Tests a rule position by position; unspecified values are skipped, so an all-"any" rule always
 * matches.
 */
#include "OrvKSRule.h"

bool OrvKSRule::matches(const std::vector<OrvKSValueHolder> &parameters) const {
  for (std::size_t i = 0; i < values.size() && i < parameters.size(); ++i)
    if (values[i]->isSpecified() && !values[i]->matches(*parameters[i].get())) return false;
  return true;
}
