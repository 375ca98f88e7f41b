// The operand "ast" (type 810): a tone table and one colour gain per table
// entry, with the clipping settings it carries for the render builder. The
// Ast capability exports it, and so does Fugc to apply its own table with
// colour gains. The pixel operation takes the gains in fixed point (14
// fraction bits), made on the first request.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "OrvNamedOperand.h"

class OrvAstOperand : public OrvNamedOperand<OrvAstOperand> {
 public:
  static constexpr std::int32_t kGroupCode = 929;

  // The tables go through setLuts, whose result is the status.
  OrvAstOperand(std::int32_t size = 0, const std::int16_t *tone = nullptr, const float *color = nullptr,
                std::uint8_t clipping = 0, std::int16_t minimum = 0, std::int16_t maximum = 0);
  ~OrvAstOperand() override;

  // Copies of both tables: 105 "Lut size is less than 1 or LUT is NULL."
  // for a missing table or a size below 1 (nothing changes); a new size
  // drops the fixed-point gains; a failed allocation leaves no tables.
  OrvErrorPtr setLuts(std::int32_t size, const std::int16_t *tone, const float *color);
  // The size, the tone table and the gains as trunc(gain x 16384 + 0.5)
  // (held at the ends of 32 bits; a gain that is not a number gives 0), all
  // still the operand's; size 0 and nulls without a colour table.
  OrvErrorPtr getLuts(std::int32_t &size, const std::int16_t *&tone, const std::int32_t *&gains);
  // A new operand made from this one's tables and settings.
  OrvErrorPtr dup(OrvOperand *&copy) override;
  std::ostream &print(std::ostream &stream) override;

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
  // Made by getLuts; not part of the tag form.
  std::vector<std::int32_t> fixedPointGains;
  std::uint8_t bDoClipping;
  std::int16_t minValue;
  std::int16_t maxValue;
};
