// A selector value of type "float": a 32-bit floating-point value or range.
#pragma once

#include "OrvKSRangeValue.h"

class OrvKSFloatValue : public OrvKSRangeValue<float> {
 public:
  OrvKSValue *clone() const override { return new OrvKSFloatValue(*this); }
  std::string getTypeName() const override { return "float"; }
};
