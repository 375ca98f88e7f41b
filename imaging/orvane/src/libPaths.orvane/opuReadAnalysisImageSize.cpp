/*
 * Settles the longer side wanted for a scene's analysis image, handing it back in `size` and
 * success or failure in `error`. The standard size is written first, so a missing context or entry
 * needs no further step. A stored 16-bit number replaces it only after passing the range check,
 * and the whole body runs inside orvGuard.
 */
#include <cstdint>
#include <string>

#include "orvGuard.h"
#include "orvNoError.h"
#include "orvPropagateError.h"
#include "pathUtils.h"

namespace opu_read_analysis_image_size {

const char *const kOpuReadAnalysisImageSizeFile = "orvane/src/libPaths.orvane/pathUtils";
constexpr std::int32_t kGuardLine = 402;
constexpr std::int32_t kFindLine = 409;
constexpr std::int32_t kRangeLine = 414;

}  // namespace opu_read_analysis_image_size

void opuReadAnalysisImageSize(OrvErrorPtr &error, DroskSmartPtr<OrvSceneContext> context, int *size) {
  namespace here = opu_read_analysis_image_size;
  const char *const function = "opuReadAnalysisImageSize";
  const char *const file = here::kOpuReadAnalysisImageSizeFile;
  error = orvGuard({function, file, here::kGuardLine}, [&]() -> OrvErrorPtr {
    if (size == nullptr) return OrvError::create(105, function, "Parameter size is null.", file, here::kFindLine);
    *size = kOpuAnalysisImageSize;
    if (!context) return orvNoError;
    std::int16_t stored = 0;
    void *buffer = &stored;
    if (OrvErrorPtr status = context->find("_OrvaneAnalysisImageSize_", &buffer, sizeof stored, true);
        status != orvNoError)
      return orvPropagateError(status, function, file, here::kFindLine);
    // A pointer that comes back null means no such entry, so the standard 376 stands.
    if (buffer == nullptr) return orvNoError;
    // A stored size of nothing, below nothing or far beyond an analysis
    // image would make an empty or a full-size picture of the scene.
    if (stored < kOpuLeastAnalysisImageSize || stored > kOpuGreatestAnalysisImageSize)
      return OrvError::createFromString(1, function,
                                        "Analysis image size " + std::to_string(stored) + " is outside 1 to 4096.",
                                        file, here::kRangeLine);
    *size = stored;
    return orvNoError;
  });
}
