// The noise filtering settings a capability exports.
#pragma once

#include <ostream>

#include "OrvNamedOperand.h"
#include "OrvNoiseFilteringParams.h"

class OrvNoiseFilteringOperand : public OrvNamedOperand<OrvNoiseFilteringOperand> {
 public:
  static constexpr std::int32_t kGroupCode = 940;

  // The blank that a parameter pack's reader fills: the defaults.
  OrvNoiseFilteringOperand() : OrvNamedOperand("noiseFiltering", 833) {}
  explicit OrvNoiseFilteringOperand(const OrvNoiseFilteringParams &record)
      : OrvNamedOperand("noiseFiltering", 833), params(record) {}

  // 202 "Failed in 'new OrvNoiseFilteringOperand'." when no copy can be made.
  OrvErrorPtr dup(OrvOperand *&copy) override;
  std::ostream &print(std::ostream &stream) override;
  // A setting the stream leaves out reads back as its default, not as what
  // this operand held before.
  std::int32_t extractTags(TagPacker &packer) override;
  void fields(OrvFieldVisitor &visitor) { params.fields(visitor); }

  OrvNoiseFilteringParams params;
};
