/*
 * Tells whether a scene's image is large enough for analysis: both sides must reach 107 samples,
 * so 107 by 107 passes and 2000 by 106 does not. It asks the scene for the image through a record
 * with no size and no pixel buffer, and uses only the width and height that come back.
 */
#include <cstdint>

#include "orvGuard.h"
#include "orvNoError.h"
#include "orvPropagateError.h"
#include "pathUtils.h"

namespace opu_check_analysis_image {

const char *const kOpuCheckAnalysisImageFile = "orvane/src/libPaths.orvane/pathUtils";
constexpr std::int32_t kGuardLine = 431;
constexpr std::int32_t kGetLine = 437;
// Below this many samples either way the analyses have too little to go on.
constexpr std::int32_t kLeastSide = 107;

}  // namespace opu_check_analysis_image

void opuCheckAnalysisImage(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, bool *large) {
  namespace here = opu_check_analysis_image;
  const char *const function = "opuCheckAnalysisImage";
  const char *const file = here::kOpuCheckAnalysisImageFile;
  error = orvGuard({function, file, here::kGuardLine}, [&]() -> OrvErrorPtr {
    if (!scene || large == nullptr)
      return OrvError::create(105, function, "Parameter scene or large is null.", file, here::kGetLine);
    *large = false;
    OrvImageData image{ORV_METRIC_UNKNOWN, ORV_PIXEL_INTERLEAVED, ORV_SINGLE_16, 0, 0, 3, 12, 0, nullptr};
    // *large is already false, so a failed getImage leaves a defined answer beside the error.
    if (OrvErrorPtr status = scene->getImage(image); status != orvNoError)
      return orvPropagateError(status, function, file, here::kGetLine);
    *large = image.width >= here::kLeastSide && image.height >= here::kLeastSide;
    return orvNoError;
  });
}
