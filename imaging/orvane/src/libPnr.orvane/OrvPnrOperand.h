// The pyramid noise reduction a capability exports: the noise sigmas to
// filter by (entries per code value, band after band), the filter's
// settings and the correction-curve table. The operand holds its own copy
// of both tables, so it never outlives the arrays it was made from.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "DroskSmartPtr.h"
#include "OrvNamedOperand.h"

class ImaTransform;

class OrvPnrOperand : public OrvNamedOperand<OrvPnrOperand> {
 public:
  static constexpr std::int32_t kGroupCode = 933;

  // The blank that a parameter pack's reader fills from tags.
  OrvPnrOperand() : OrvNamedOperand("pnr", 814) {}
  // `copyNoiseData` is kept for callers: the noise data is copied either
  // way. A failed copy is 202 in the status.
  OrvPnrOperand(std::int16_t noiseRows, std::int16_t noiseCols, const float *noiseData, std::uint8_t numPyrLevels,
                std::uint8_t numSkipLevels, float scaleFactor, float pyrNoiseFactor, std::int16_t windowSize,
                bool copyNoiseData, std::int32_t mode, std::int32_t nodes3DLut, float lumFactor, float chrFactor,
                float scrubScaleFactor, const std::string &profilePath, std::int16_t fugcRows, std::int16_t fugcCols,
                const std::int16_t *fugcData);

  // The render builder's aggregate for the operand (OrvImaPnrAggregate, made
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
    visitor.character(7, numPyrLevels);
    visitor.character(8, numSkipLevels);
    visitor.f32(9, scaleFactor);
    visitor.f32(10, pyrNoiseFactor);
    visitor.i32(11, mode);
    visitor.i32(12, nodes3DLut);
    visitor.f32(13, lumFactor);
    visitor.f32(14, chrFactor);
    visitor.f32(15, scrubScaleFactor);
    visitor.text(16, profilePath);
    visitor.i16(17, fugcRows);
    visitor.i16(18, fugcCols);
    visitor.i16Bytes(19, fugcData);
  }
  bool fieldsAgree() const;

  std::int16_t noiseRows = 0;
  std::int16_t noiseCols = 0;
  std::vector<float> noiseData;
  std::uint8_t numPyrLevels = 0;
  std::uint8_t numSkipLevels = 0;
  float scaleFactor = 0;
  float pyrNoiseFactor = 0;
  std::int16_t windowSize = 0;
  std::int32_t mode = 0;
  std::int32_t nodes3DLut = 0;
  float lumFactor = 0;
  float chrFactor = 0;
  float scrubScaleFactor = 0;
  std::string profilePath;
  std::int16_t fugcRows = 0;
  std::int16_t fugcCols = 0;
  std::vector<std::int16_t> fugcData;
};
