/*
 * Builds a graph for one call and renders it at once: the caller's planes become a source,
 * imaToneAndSharpen adds its steps, the ICC effect converts the result, and imaRenderPlanar writes
 * it to the destination.
 */
#include "imaAdjustColor.h"

#include "ImaColorSpaceFamily.h"
#include "ImaICCEffectOperation.h"
#include "imaPlanarSamples.h"
#include "imaToneAndSharpen.h"

namespace ima_adjust_color {
constexpr std::int32_t kBands = 3;
}  // namespace ima_adjust_color

void imaAdjustColor(short *samples, std::int32_t width, std::int32_t height, short *destination,
                    short *const *toneTables, std::int32_t sharpening, const ConstDroskSmartPtr<ImaICCXForm> &combined,
                    std::int32_t colorSpace) {
  // One sample type describes both the source planes and the destination, so both buffers hold
  // shorts.
  const ImaDataType type(ImaDataType::Short);
  DroskSmartPtr<ImaTransform> source =
      imaPlanarSource(samples, type, width, height, ima_adjust_color::kBands, imaSelectedColorSpace(colorSpace));
  source->setLabel("ImaMemorySourceOperation");
  const DroskSmartPtr<ImaTransform> last = imaToneAndSharpen(source, toneTables, sharpening);

  const DroskSmartPtr<ImaICCEffectOperation> effect(new ImaICCEffectOperation(last, combined));
  effect->setLabel("ImaICCEffectOperation_profileCombined");
  // The output space is given the bounds 0 and 255, although the samples stay 16 bits wide.
  effect->colorSpace->setValue(ConstDroskSmartPtr<ImaColorSpace>(new ImaSRGBColorSpace(0, 255)));
  effect->outPrecision->setValue(ImaDataType::Error);
  imaRenderPlanar(DroskSmartPtr<ImaTransform>(effect.get()), type, width, height, ima_adjust_color::kBands,
                  destination);
}
