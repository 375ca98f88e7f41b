#include "OrvAstOperand.h"

OrvAstOperand::OrvAstOperand(std::int32_t size, const std::int16_t *tone, const float *color, std::uint8_t clipping,
                             std::int16_t minimum, std::int16_t maximum)
    : OrvNamedOperand("ast", 810), bDoClipping(clipping), minValue(minimum), maxValue(maximum) {
  setStatus(setLuts(size, tone, color));
}

OrvErrorPtr OrvAstOperand::setLuts(std::int32_t size, const std::int16_t *tone, const float *color) {
  if (size < 1 || tone == nullptr || color == nullptr)
    return OrvError::create(105, "OrvAstOperand::setLuts", "Lut size is less than 1 or LUT is NULL.",
                            "src/h/OrvAstOperand", __LINE__);
  if (size != lutSize) thirdLut.clear();
  toneLut.assign(tone, tone + size);
  colorLut.assign(color, color + size);
  lutSize = size;
  return orvNoError;
}
