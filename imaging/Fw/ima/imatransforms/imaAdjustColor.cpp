#include "imaAdjustColor.h"

#include "ImaColorSpaceFamily.h"
#include "ImaError.h"
#include "ImaICCEffectOperation.h"
#include "ImaLutOperation.h"
#include "ImaUnsharpMaskOperationT.h"
#include "Tsc1DLutT.h"
#include "TscSeparableKernel.h"
#include "imaPlanarSamples.h"

namespace ima_adjust_color {

constexpr std::int32_t kBands = 3;
constexpr std::int32_t kToneEntries = 4096;
constexpr const char *kImaAdjustColorFile = "imaAdjustColor";

// A missing channel would be read by every tile of the look-up kernel.
void requireChannels(short *const *toneTables) {
  for (std::int32_t c = 0; c < kBands; ++c)
    if (toneTables[c] == nullptr)
      throw ImaError(13, "A tone table channel of the colour adjustment is missing", kImaAdjustColorFile, __LINE__);
}

}  // namespace ima_adjust_color

void imaAdjustColor(short *samples, std::int32_t width, std::int32_t height, short *destination,
                    short *const *toneTables, std::int32_t sharpening, const ConstDroskSmartPtr<ImaICCXForm> &combined,
                    std::int32_t colorSpace) {
  const ImaDataType type(ImaDataType::Short);
  DroskSmartPtr<ImaTransform> last =
      imaPlanarSource(samples, type, width, height, ima_adjust_color::kBands, imaSelectedColorSpace(colorSpace));
  last->setLabel("ImaMemorySourceOperation");

  if (toneTables != nullptr) {
    ima_adjust_color::requireChannels(toneTables);
    // Borrowed: the tables are the caller's, on its stack for the call.
    const ConstDroskSmartPtr<Tsc1DLut> table(new Tsc1DLutT<short>(
        const_cast<short **>(toneTables), ima_adjust_color::kBands, ima_adjust_color::kToneEntries,
        Tsc1DLutT<short>::borrow));
    last = DroskSmartPtr<ImaTransform>(new ImaLutOperation(last, table));
    last->setLabel("ImaContrastLutOperation");
    imaRequireGoodStatus(*last);
  }

  if (sharpening != 0) {
    static const double kTaps[3] = {0.25, 0.5, 0.25};
    const ConstDroskSmartPtr<TscKernel> blur(new TscSeparableKernel(3, 3, kTaps, kTaps));
    last = DroskSmartPtr<ImaTransform>(
        new ImaUnsharpMaskOperationT<short>(last, blur, sharpening * 0.01, ImaPadOp::EXTEND));
    last->setLabel("ImaUnsharpMaskOperation");
  }

  const DroskSmartPtr<ImaICCEffectOperation> effect(new ImaICCEffectOperation(last, combined));
  effect->setLabel("ImaICCEffectOperation_profileCombined");
  effect->colorSpace->setValue(ConstDroskSmartPtr<ImaColorSpace>(new ImaSRGBColorSpace(0, 255)));
  effect->outPrecision->setValue(ImaDataType::Error);
  imaRenderPlanar(DroskSmartPtr<ImaTransform>(effect.get()), type, width, height, ima_adjust_color::kBands,
                  destination);
}
