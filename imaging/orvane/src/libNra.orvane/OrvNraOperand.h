// The noise-table driven noise reduction a capability exports: the noise
// sigmas (entries per code value, band after band), the window size and
// the threshold scale. The operand holds its own copy of the sigmas, so a
// duplicate never depends on the operand it was made from.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "DroskSmartPtr.h"
#include "OrvNamedOperand.h"

class ImaTransform;

class OrvNraOperand : public OrvNamedOperand<OrvNraOperand> {
 public:
  static constexpr std::int32_t kGroupCode = 932;

  // The blank that a parameter pack's reader fills from tags.
  OrvNraOperand() : OrvNamedOperand("nra", 813) {}
  // `copyNoiseData` is kept for callers: the noise data is copied either
  // way. A failed copy is 202 in the status.
  OrvNraOperand(std::int16_t noiseRows, std::int16_t noiseCols, const float *noiseData, float scaleFactor,
                std::int16_t windowSize, bool copyNoiseData);

  // The render builder's aggregate for the operand (OrvImaNraAggregate, made
  // by the render builder's module), with the builder's texts (the aggregate
  // itself refuses an operand of another class, in its status): 202 when it
  // cannot be made, 1 for anything else thrown.
  static OrvErrorPtr createAggregate(const DroskSmartPtr<OrvOperand> &operand, DroskSmartPtr<ImaTransform> &aggregate);
  OrvErrorPtr dup(OrvOperand *&copy) override;
  std::ostream &print(std::ostream &stream) override;

  void fields(OrvFieldVisitor &visitor) {
    visitor.i16(3, noiseRows);
    visitor.i16(4, noiseCols);
    visitor.f32Bytes(5, noiseData);
    visitor.i16(6, windowSize);
    visitor.f32(7, scaleFactor);
  }
  bool fieldsAgree() const;

  std::int16_t noiseRows = 0;
  std::int16_t noiseCols = 0;
  std::vector<float> noiseData;
  float scaleFactor = 0;
  std::int16_t windowSize = 0;
};
