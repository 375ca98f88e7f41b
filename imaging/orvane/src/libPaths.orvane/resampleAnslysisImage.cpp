/*
 * Scales an image so that its longer side gets the requested number of samples, by bilinear
 * interpolation on 16-bit data. Arguments are checked first, padded rows are closed up into a
 * temporary copy, and source and result are then wrapped as buffers that borrow their samples.
 * Guard objects own the temporary copy and the result, so a failure on the way releases them. On
 * success the result's samples pass to the caller, who has to release them; on failure the target
 * keeps its old value.
 */
#include <algorithm>
#include <cstdint>
#include <new>
#include <typeinfo>

#include "Ima2DImage.h"
#include "ImaDataType.h"
#include "ImaRectBuffer.h"
#include "ImaResampleOpT.h"
#include "ImaResamplingType.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvPropagateError.h"
#include "pathUtils.h"

namespace resample_anslysis_image {

const char *const kResampleAnslysisImageFile = "orvane/src/libPaths.orvane/pathUtils";
// Errors report these fixed numbers with the file name above; they do not follow the position of
// the code here.
constexpr std::int32_t kGuardLine = 331;
constexpr std::int32_t kLayoutLine = 337;
constexpr std::int32_t kSizeLine = 341;
constexpr std::int32_t kCompactLine = 348;
constexpr std::int32_t kBufferLine = 372;
constexpr std::int32_t kDescribeLine = 380;

// A buffer over the record's samples (rows of exactly `width` samples),
// which the record keeps owning.
DroskSmartPtr<ImaRectBuffer> wrap(const OrvImageData &record) {
  // Anything but band-interleaved becomes pixel-interleaved, so the caller has to reject other
  // layouts first.
  const ImaLayout layout = record.layout == ORV_BAND_INTERLEAVED ? BandInterleaved : PixelInterleaved;
  return DroskSmartPtr<ImaRectBuffer>(new (std::nothrow) ImaRectBuffer(
      record.width, record.height, record.nBands, layout, ImaDataType(typeid(short), sizeof(short)),
      reinterpret_cast<std::uint8_t *>(record.image), false));
}

// Releases a buffer this operation made on every way out.
struct OwnedSamples {
  ~OwnedSamples() { record.releaseMemory(); }
  OrvImageData record;
};

}  // namespace resample_anslysis_image

void pathUtils::resampleAnslysisImage(OrvErrorPtr &error, OrvImageData source, int size, OrvImageData *target) {
  namespace here = resample_anslysis_image;
  const char *const function = "pathUtils::resampleAnslysisImage";
  const char *const file = here::kResampleAnslysisImageFile;
  error = orvGuard({function, file, here::kGuardLine}, [&]() -> OrvErrorPtr {
    if (source.layout != ORV_BAND_INTERLEAVED && source.layout != ORV_PIXEL_INTERLEAVED)
      return OrvError::create(1, function, "Unsupported image layout", file, here::kLayoutLine);
    // The size limits also keep the two divisions in the scale below away from zero.
    if (target == nullptr || source.image == nullptr || size < 1 || source.width < 1 || source.height < 1 ||
        source.nBands < 1)
      return OrvError::create(1, function, "Nothing to resample.", file, here::kSizeLine);
    // The kernel reads rows of exactly `width` samples: padded rows are
    // closed up first, or every row after the first would be read askew.
    here::OwnedSamples compact;
    if (source.lineStride != 0) {
      if (OrvErrorPtr status = source.copyToBandInterleaved(compact.record); status != orvNoError)
        return orvPropagateError(status, function, file, here::kCompactLine);
      // The record was passed by value, so the caller's stays unchanged; compact still owns these
      // samples.
      source = compact.record;
    }
    const std::int32_t longer = std::max(source.width, source.height);
    // For 3000 x 2000 samples and size 376 the scale is about 0.1253, which gives 376 x 251
    // (250.67 rounded).
    const double scale = 1.0 / (static_cast<double>(longer) / size);
    OrvImageData made = source;
    // The copied record still points at the source's samples; without this the result guard could
    // release memory it does not own.
    made.image = nullptr;
    made.lineStride = 0;
    made.width = static_cast<std::int32_t>(source.width * scale + 0.5);
    made.height = static_cast<std::int32_t>(source.height * scale + 0.5);
    // A side that rounds to nothing keeps one sample.
    made.width = std::max(made.width, 1);
    made.height = std::max(made.height, 1);
    // A failed allocation shows as the missing buffer below.
    (void)made.allocateMemory();
    // Declared before the wrappers, so it is destroyed after them and they do not outlive their
    // samples.
    here::OwnedSamples result{made};
    const DroskSmartPtr<ImaRectBuffer> in = here::wrap(source);
    const DroskSmartPtr<ImaRectBuffer> out = result.record.image ? here::wrap(result.record) : nullptr;
    const DroskSmartPtr<Ima2DImage> image(in ? new (std::nothrow) Ima2DImage(in) : nullptr);
    if (!result.record.image || !in || !out || !image)
      return OrvError::create(202, function, "Couldn't allocate RectBuffer.", file, here::kBufferLine);
    ImaResampleOpT<short> resample(image, made.width, made.height, ImaResamplingType::BILINEAR, -32768, 32767);
    ImaOutputInfo info;
    if (!resample.getOutputInfo(info, 0))
      return OrvError::createFromString(info.status.getCode(), function, info.status.getMessage(), file,
                                        here::kDescribeLine);
    resample.genRect(*out, 0);
    *target = result.record;
    // The samples now belong to the caller; emptying the record keeps the guard from releasing
    // them.
    result.record = OrvImageData();
    return orvNoError;
  });
}
