/*
 * Keeps a tone table and a float gain table of one shared length and derives fixed-point gains
 * from the floats on request. The constructor and setLuts fill the tables; getLuts converts the
 * gains and hands out pointers into the operand's own vectors, so a later setLuts can leave those
 * pointers dangling. The dump reads the float gains, not the converted ones.
 */
#include "OrvAstOperand.h"

#include <cmath>
#include <new>

#include "orvNoError.h"
#include "orvPrintLutLine.h"

namespace orv_ast_operand {

const char *const kOrvAstOperandFile = "src/h/OrvAstOperand";

// trunc(gain x 16384 + 0.5), held inside 32 bits.
std::int32_t fixedPoint(float gain) {
  // A gain of 1.5 gives 24576.5 and so 24576; truncation goes toward zero, so -1.0 gives -16383.5
  // and so -16383.
  const double scaled = std::trunc(static_cast<double>(gain) * 16384.0 + 0.5);
  // These tests come before the cast, which is undefined for a value that does not fit 32 bits.
  if (std::isnan(scaled)) return 0;
  if (scaled >= 2147483647.0) return 2147483647;
  if (scaled <= -2147483648.0) return -2147483647 - 1;
  return static_cast<std::int32_t>(scaled);
}

}  // namespace orv_ast_operand

using orv_ast_operand::kOrvAstOperandFile;

OrvAstOperand::OrvAstOperand(std::int32_t size, const std::int16_t *tone, const float *color, std::uint8_t clipping,
                             std::int16_t minimum, std::int16_t maximum)
    : OrvNamedOperand("ast", 810), bDoClipping(clipping), minValue(minimum), maxValue(maximum) {
  // With the default arguments setLuts returns 105, so a default-built operand starts with that
  // status and no tables.
  setStatus(setLuts(size, tone, color));
}

OrvAstOperand::~OrvAstOperand() = default;

OrvErrorPtr OrvAstOperand::setLuts(std::int32_t size, const std::int16_t *tone, const float *color) {
  const char *const function = "OrvAstOperand::setLuts";
  if (size < 1 || tone == nullptr || color == nullptr)
    return OrvError::create(105, function, "Lut size is less than 1 or LUT is NULL.", kOrvAstOperandFile, __LINE__);
  try {
    // Gains of the same size may stay, because getLuts overwrites every one of them before handing
    // them out.
    if (size != lutSize) std::vector<std::int32_t>().swap(fixedPointGains);
    toneLut.assign(tone, tone + size);
    colorLut.assign(color, color + size);
    // Set only after both copies succeeded, so the size never runs ahead of the tables.
    lutSize = size;
    return orvNoError;
  } catch (...) {
    // The tone table may already be the new one when the second copy fails, so everything is
    // dropped together; swapping with an empty vector also releases the storage.
    std::vector<std::int16_t>().swap(toneLut);
    std::vector<float>().swap(colorLut);
    std::vector<std::int32_t>().swap(fixedPointGains);
    lutSize = 0;
    return OrvError::create(202, function, "Failed in 'new'. Caught exception.", kOrvAstOperandFile, __LINE__);
  }
}

OrvErrorPtr OrvAstOperand::getLuts(std::int32_t &size, const std::int16_t *&tone, const std::int32_t *&gains) {
  // Cleared first, so the early return and the failed allocation both leave size 0 and nulls.
  size = 0;
  tone = nullptr;
  gains = nullptr;
  if (colorLut.empty()) return orvNoError;
  try {
    fixedPointGains.resize(colorLut.size());
  } catch (...) {
    return OrvError::create(202, "OrvAstOperand::getLuts", "Failed in 'new'. Caught exception.", kOrvAstOperandFile, __LINE__);
  }
  for (std::size_t i = 0; i < colorLut.size(); ++i) fixedPointGains[i] = orv_ast_operand::fixedPoint(colorLut[i]);
  size = lutSize;
  tone = toneLut.data();
  gains = fixedPointGains.data();
  return orvNoError;
}

OrvErrorPtr OrvAstOperand::dup(OrvOperand *&copy) {
  return dupReporting(copy, "OrvAstOperand::dup", "Failed in 'new OrvAstOperand'.", kOrvAstOperandFile);
}

std::ostream &OrvAstOperand::print(std::ostream &stream) {
  stream << "OrvAstOperand\n"
         << "  name = " << name << "\n"
         << "  type = ORV_AST_OPERAND\n"
         << "  lutSize = " << lutSize << "\n"
         << "  bDoClipping = " << static_cast<int>(bDoClipping) << "\n"
         << "  minValue = " << minValue << "\n"
         << "  maxValue = " << maxValue << "\n";
  orvPrintLutLine(stream, "  ToneLut = ", toneLut.empty() ? nullptr : toneLut.data(), lutSize);
  return orvPrintLutLine(stream, "  ColorLut = ", colorLut.empty() ? nullptr : colorLut.data(), lutSize, 7, 4);
}
