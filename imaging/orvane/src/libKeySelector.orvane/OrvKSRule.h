// One selection rule: a value, range or "any" per selection parameter, in
// parameter order, and the key that the rule selects.
#pragma once

#include <string>
#include <vector>

#include "OrvKSValueHolder.h"
#include "OrvObject.h"

class OrvKSRule : public OrvObject {
 public:
  // Whether each constrained value accepts the parameter of its position.
  bool matches(const std::vector<OrvKSValueHolder> &parameters) const;

  std::vector<OrvKSValueHolder> values;
  std::string key;
};
