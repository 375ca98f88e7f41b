/*
 * Puts up to two stages after the given transform and returns the last one. `image` is reassigned
 * as each stage is added, so the mask works on the toned samples when both are asked for. The tone
 * stage is set up and checked here; the mask is handed back without that.
 */
#include "imaToneAndSharpen.h"

#include "ImaError.h"
#include "ImaLutOperation.h"
#include "ImaUnsharpMaskOperationT.h"
#include "Tsc1DLutT.h"
#include "TscSeparableKernel.h"
#include "imaPlanarSamples.h"

namespace ima_tone_and_sharpen {

constexpr std::int32_t kBands = 3;
constexpr std::int32_t kToneEntries = 4096;
constexpr const char *kImaToneAndSharpenFile = "imaToneAndSharpen";

// A missing channel would be read by every tile of the look-up kernel.
void requireChannels(short *const *toneTables) {
  for (std::int32_t c = 0; c < kBands; ++c)
    if (toneTables[c] == nullptr)
      throw ImaError(13, "A tone table channel of the colour adjustment is missing", kImaToneAndSharpenFile, __LINE__);
}

}  // namespace ima_tone_and_sharpen

DroskSmartPtr<ImaTransform> imaToneAndSharpen(DroskSmartPtr<ImaTransform> image, short *const *toneTables,
                                              std::int32_t sharpening) {
  if (toneTables != nullptr) {
    // Has to run before the table object is built over the three pointers.
    ima_tone_and_sharpen::requireChannels(toneTables);
    // Borrowed: the tables are the caller's, alive for the call.
    const ConstDroskSmartPtr<Tsc1DLut> table(new Tsc1DLutT<short>(const_cast<short **>(toneTables),
                                                                  ima_tone_and_sharpen::kBands,
                                                                  ima_tone_and_sharpen::kToneEntries,
                                                                  Tsc1DLutT<short>::borrow));
    image = DroskSmartPtr<ImaTransform>(new ImaLutOperation(image, table));
    image->setLabel("ImaContrastLutOperation");
    imaRequireGoodStatus(*image);
  }
  if (sharpening != 0) {
    // Row and column taps multiply out to 0.25 at the centre, 0.125 at the sides and 0.0625 at the
    // corners, 1 in all. Being static, they outlive the graph.
    static const double kTaps[3] = {0.25, 0.5, 0.25};
    const ConstDroskSmartPtr<TscKernel> blur(new TscSeparableKernel(3, 3, kTaps, kTaps));
    // An amount of 150 gives a gain of 1.5; a negative amount is passed on as a negative gain.
    image = DroskSmartPtr<ImaTransform>(
        new ImaUnsharpMaskOperationT<short>(image, blur, sharpening * 0.01, ImaPadOp::EXTEND));
    image->setLabel("ImaUnsharpMaskOperation");
  }
  return image;
}
