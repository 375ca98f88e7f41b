/*
 * Computes the parts of a tone adjustment on signed 16-bit RGB planes: a luminance, the change a
 * tone table makes to it, and the addition of that change to the bands. Each step hands its result
 * on in a buffer and reports by a return code, 0 for success.
 */
#include "ImaI16ArfOp.h"

#include "ImaPlaneView.h"
#include "Tsc1DLutT.h"
#include "blockToneBlend.h"
#include "blockTonePipeline.h"
#include "blockToneSteps.h"

ImaI16ArfOp::ImaI16ArfOp(const DroskSmartPtr<Ima2DImage> &image, const ConstDroskSmartPtr<Tsc1DLut> &toneLut,
                         const ImaArfParams &params)
    : ImaArfOpBase(image, toneLut, params) {}

ImaI16ArfOp::~ImaI16ArfOp() = default;

bool ImaI16ArfOp::outputInfo(ImaOutputInfo &info, int) { return blockToneDescribe(*image, info, status); }

std::int32_t ImaI16ArfOp::makeLuminance(DroskSmartPtr<ImaRectBuffer> source, DroskSmartPtr<ImaRectBuffer> luminance) {
  const ImaPlaneView<std::int16_t> bands[3] = {{*source, 0}, {*source, 1}, {*source, 2}};
  blockToneNeutral(bands, ImaPlaneView<std::int16_t>(*luminance, 0));
  return 0;
}

std::int32_t ImaI16ArfOp::makeToneDifference(DroskSmartPtr<ImaRectBuffer> luminance,
                                             DroskSmartPtr<ImaRectBuffer> difference) {
  const auto *table = dynamic_cast<const Tsc1DLutT<short> *>(toneLut.get());
  // The cast gives null both for no table and for one of another entry type. An empty table is
  // refused as well, since it has no end entry to hold an index to.
  if (table == nullptr || table->numEntries < 1) return -1;
  const std::int32_t first = table->firstIndex, count = table->numEntries;
  const short *entries = table->channel(0);
  const ImaPlaneView<std::int16_t> y(*luminance, 0), d(*difference, 0);
  for (std::int32_t row = 0; row < y.height; ++row)
    for (std::int32_t x = 0; x < y.width; ++x) {
      const std::int16_t value = y.at(x, row);
      // A table value of 300 at luminance 250 gives 50. A difference beyond 16 bits wraps: 30000 -
      // (-30000) is stored as -5536.
      d.at(x, row) = static_cast<std::int16_t>(blockToneLookup(entries, first, count, value) - value);
    }
  return 0;
}

std::int32_t ImaI16ArfOp::addToneDifference(DroskSmartPtr<ImaRectBuffer> difference,
                                            DroskSmartPtr<ImaRectBuffer> scratch, DroskSmartPtr<ImaRectBuffer> output) {
  const std::int32_t result = blockToneAddDelta(difference, scratch, output, true, params.minValue, params.maxValue);
  // An empty buffer got nothing written; it is refused all the same.
  const auto empty = [](const ImaRectBuffer &buffer) {
    return buffer.getRect().width <= 0 || buffer.getRect().height <= 0;
  };
  // A failure code from the addition is passed on unchanged; -3 only ever replaces a 0.
  return result == 0 && (empty(*output) || empty(*difference)) ? -3 : result;
}
