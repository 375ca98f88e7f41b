/*
 * Stores one band-interleaved analysis image in the scene's portfolio under the given name, its
 * longer side brought down to size where the scene's images allow. An image of exactly that size
 * is copied; otherwise choose picks a source, which is resampled when larger and copied at its own
 * size when smaller. Working holds the pixels until the portfolio item takes them over, so an
 * early return before that releases them.
 */
#include <algorithm>
#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "OrvAnalysisPortfolioImage.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvPropagateError.h"
#include "pathUtils.h"

namespace opu_put_analysis_image_in_portfolio {

const char *const kOpuPutAnalysisImageInPortfolioFile = "orvane/src/libPaths.orvane/pathUtils";
constexpr std::int32_t kGuardLine = 212;
constexpr std::int32_t kSceneLine = 218;
constexpr std::int32_t kSizeLine = 221;
constexpr std::int32_t kNoImageLine = 226;
constexpr std::int32_t kCopyLine = 262;
constexpr std::int32_t kInterleaveLine = 270;
constexpr std::int32_t kInsertLine = 281;

std::int32_t longerSide(const OrvImageData &image) { return std::max(image.width, image.height); }

// The supplied image to bring down to `size`: a whole multiple of it at
// once; otherwise, while the best so far is too small, a larger one; while
// it is too large, the smallest that is still larger than `size`.
const OrvImageData &choose(const std::list<OrvImageData> &images, std::int32_t size) {
  // Needs a non-empty list and a size above zero, for the final dereference and the remainder; the
  // caller checks both first.
  const OrvImageData *best = nullptr;
  std::int32_t bestSide = 0;
  for (const OrvImageData &image : images) {
    const std::int32_t side = longerSide(image);
    const bool multiple = side > 0 && side % size == 0;
    // For size 100 and sides 80, 150, 130: 80 is taken as the first, 150 because 80 is too small,
    // and 130 because it is closer but still above 100. A side of 200 would end the search at
    // once.
    if (multiple || best == nullptr || (bestSide < size && side > bestSide) ||
        (bestSide > size && side > size && side < bestSide)) {
      best = &image;
      bestSide = side;
    }
    if (multiple) break;
  }
  return *best;
}

// Releases the working buffer unless the portfolio took it.
struct Working {
  ~Working() { record.releaseMemory(); }
  OrvImageData record{ORV_METRIC_UNKNOWN, ORV_PIXEL_INTERLEAVED, ORV_SINGLE_16, 0, 0, 3, 12, 0, nullptr};
};

}  // namespace opu_put_analysis_image_in_portfolio

void opuPutAnalysisImageInPortfolio(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, int size, const char *name) {
  namespace here = opu_put_analysis_image_in_portfolio;
  const char *const function = "opuPutAnalysisImageInPortfolio";
  const char *const file = here::kOpuPutAnalysisImageInPortfolioFile;
  error = orvGuard({function, file, here::kGuardLine}, [&]() -> OrvErrorPtr {
    if (!scene || name == nullptr)
      return OrvError::create(105, function, "Parameter scene or name is null.", file, here::kSceneLine);
    if (size < kOpuLeastAnalysisImageSize || size > kOpuGreatestAnalysisImageSize)
      return OrvError::createFromString(1, function,
                                        "Analysis image size " + std::to_string(size) + " is outside 1 to 4096.",
                                        file, here::kSizeLine);
    // chosen refers into this list, so the list has to live until the copy or the resampling is
    // done.
    const std::list<OrvImageData> images = scene->getImageList();
    if (images.empty()) return OrvError::create(1, function, "Scene has no analysis image(s).", file, here::kNoImageLine);

    here::Working working;
    // An exact match anywhere in the list goes first; with size 256 and sides 512 and 256, choose
    // alone would stop at 512, a multiple.
    const auto exact = std::find_if(images.begin(), images.end(),
                                    [size](const OrvImageData &image) { return here::longerSide(image) == size; });
    const OrvImageData &chosen = exact != images.end() ? *exact : here::choose(images, size);
    if (exact == images.end() && here::longerSide(chosen) > size) {
      OrvErrorPtr resampled;
      pathUtils::resampleAnslysisImage(resampled, chosen, size, &working.record);
      if (resampled != orvNoError) return resampled;
      // Plane sharing and the tone-scale images read the analysis image
      // plane by plane: it is always stored band-interleaved.
      if (working.record.layout != ORV_BAND_INTERLEAVED) {
        here::Working planes;
        if (OrvErrorPtr status = working.record.copyToBandInterleaved(planes.record); status != orvNoError)
          return orvPropagateError(status, function, file, here::kInterleaveLine);
        // After the swap planes holds the resampled buffer and releases it at the end of this
        // block.
        std::swap(working.record, planes.record);
      }
    } else if (OrvErrorPtr status = const_cast<OrvImageData &>(chosen).copyToBandInterleaved(working.record);
               status != orvNoError) {
      return orvPropagateError(status, function, file, here::kCopyLine);
    }

    if (scene->getPortfolioItem(name) != nullptr)
      return OrvError::createFromString(1, function, std::string("Unable to insert ") + name, file,
                                        here::kInsertLine);
    auto item = std::make_unique<OrvAnalysisPortfolioImage>(name, working.record);
    // The item now answers for the pixels, so the pointer is cleared to keep Working's destructor
    // from releasing them.
    working.record.image = nullptr;
    if (!scene->addToPortfolio(item.get()))
      return OrvError::createFromString(1, function, std::string("Unable to insert ") + name, file,
                                        here::kInsertLine);
    // Until here the unique_ptr deletes an item that the portfolio refused; after success the
    // portfolio holds it, and deleting it here would leave a dangling entry.
    item.release();
    return orvNoError;
  });
}
