// A selector value of type "i16": a signed 16-bit value or range.
#pragma once

#include "OrvKSRangeValue.h"

class OrvKSI16Value : public OrvKSRangeValue<std::int16_t> {
 public:
  OrvKSValue *clone() const override { return new OrvKSI16Value(*this); }
  std::string getTypeName() const override { return "i16"; }
};
