// A selector value of type "i32": a signed 32-bit value or range.
#pragma once

#include "OrvKSRangeValue.h"

class OrvKSI32Value : public OrvKSRangeValue<std::int32_t> {
 public:
  OrvKSValue *clone() const override { return new OrvKSI32Value(*this); }
  std::string getTypeName() const override { return "i32"; }
};
