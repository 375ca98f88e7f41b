/*
 * Adds a local colour correction to an image, plane by plane, with the shared block-average
 * helpers. computeNeutral reduces the three bands to one neutral plane; applyAseaLuts blends that
 * plane with a mean plane by a weight and looks the blend up in the tables. The correction is
 * added to what the output holds, so the output must carry the image values before the call.
 */
#include "ImaI16AseaOp.h"

#include "ImaPlaneView.h"
#include "Tsc1DLutT.h"
#include "blockToneBlend.h"
#include "blockTonePipeline.h"
#include "blockToneSteps.h"

ImaI16AseaOp::~ImaI16AseaOp() = default;

bool ImaI16AseaOp::outputInfo(ImaOutputInfo &info, int) { return blockToneDescribe(*image, info, status); }

std::int32_t ImaI16AseaOp::computeNeutral(DroskSmartPtr<ImaRectBuffer> rgb, DroskSmartPtr<ImaRectBuffer> neutral) {
  const ImaPlaneView<std::int16_t> bands[3] = {{*rgb, 0}, {*rgb, 1}, {*rgb, 2}};
  blockToneNeutral(bands, ImaPlaneView<std::int16_t>(*neutral, 0));
  return 0;
}

std::int32_t ImaI16AseaOp::applyAseaLuts(DroskSmartPtr<ImaRectBuffer> mean, DroskSmartPtr<ImaRectBuffer> weights,
                                         DroskSmartPtr<ImaRectBuffer> neutral, DroskSmartPtr<ImaRectBuffer> output) {
  if (mean.isNull() || weights.isNull() || neutral.isNull() || output.isNull()) return -1;
  const Tsc1DLutT<short> *luts[3];
  for (int band = 0; band < 3; ++band) {
    // All three tables are settled before a pixel is written, so one of another type, or an empty
    // one, leaves the output untouched.
    luts[band] = dynamic_cast<const Tsc1DLutT<short> *>(tables[band].get());
    if (luts[band] == nullptr || luts[band]->numEntries < 1) return -1;
  }
  const ImaPlaneView<std::int16_t> m(*mean, 0), n(*neutral, 0);
  const ImaPlaneView<std::uint8_t> w(*weights, 0);
  const ImaPlaneView<std::int16_t> o[3] = {{*output, 0}, {*output, 1}, {*output, 2}};
  const std::int16_t low = params.minValue, high = params.maxValue;
  for (std::int32_t y = 0; y < n.height; ++y)
    for (std::int32_t x = 0; x < n.width; ++x) {
      const std::int16_t z = blockToneBlend(n.at(x, y), m.at(x, y), w.at(x, y));
      for (int band = 0; band < 3; ++band) {
        const Tsc1DLutT<short> &lut = *luts[band];
        // Each band has a table of its own, read at channel 0. With minValue 0, a sample of 100
        // and an entry of -150 give -50, stored as 0.
        const auto sum = static_cast<std::int16_t>(
            o[band].at(x, y) + blockToneLookup(lut.channel(0), lut.firstIndex, lut.numEntries, z));
        o[band].at(x, y) = sum < low ? low : sum > high ? high : sum;
      }
    }
  return 0;
}
