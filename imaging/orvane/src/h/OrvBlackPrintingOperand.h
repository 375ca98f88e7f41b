// The black printing settings a capability exports; the record starts with its
// defaults and the capability fills it.
#pragma once

#include "OrvNamedOperand.h"
#include "OrvBlackPrintingParams.h"

class OrvBlackPrintingOperand : public OrvNamedOperand<OrvBlackPrintingOperand> {
 public:
  static constexpr std::int32_t kGroupCode = 942;

  OrvBlackPrintingOperand() : OrvNamedOperand("blackPrinting", 830) {}
  explicit OrvBlackPrintingOperand(const OrvBlackPrintingParams &record) : OrvNamedOperand("blackPrinting", 830), params(record) {}
  // 202 "Failed in 'new OrvBlackPrintingOperand'." when no copy can be made.
  OrvErrorPtr dup(OrvOperand *&copy) override;
  std::ostream &print(std::ostream &stream) override;
  void fields(OrvFieldVisitor &visitor) { params.fields(visitor); }

  OrvBlackPrintingParams params;
};
