// The tone and colour tables of the Ast capability, with its clipping.
#pragma once

#include <vector>

#include "OrvNamedOperand.h"

class OrvAstOperand : public OrvNamedOperand<OrvAstOperand> {
 public:
  static constexpr std::int32_t kGroupCode = 929;

  // The tables go through setLuts, whose result is the status.
  OrvAstOperand(std::int32_t size = 0, const std::int16_t *tone = nullptr, const float *color = nullptr,
                std::uint8_t clipping = 0, std::int16_t minimum = 0, std::int16_t maximum = 0);
  // 105 "Lut size is less than 1 or LUT is NULL." for a missing table or a
  // size below 1; a new size drops the third table.
  OrvErrorPtr setLuts(std::int32_t size, const std::int16_t *tone, const float *color);
  void fields(OrvFieldVisitor &visitor) {
    visitor.i32(3, lutSize);
    visitor.i16Array(4, toneLut);
    visitor.f32Array(5, colorLut);
    visitor.byte(6, bDoClipping);
    visitor.i16(7, minValue);
    visitor.i16(8, maxValue);
  }
  bool fieldsAgree() const {
    const std::size_t size = static_cast<std::size_t>(lutSize < 0 ? 0 : lutSize);
    return toneLut.size() == size && colorLut.size() == size;
  }

  std::int32_t lutSize = 0;
  std::vector<std::int16_t> toneLut;
  std::vector<float> colorLut;
  // Managed by the capability's setter; not part of the tag form.
  std::vector<float> thirdLut;
  std::uint8_t bDoClipping;
  std::int16_t minValue;
  std::int16_t maxValue;
};
