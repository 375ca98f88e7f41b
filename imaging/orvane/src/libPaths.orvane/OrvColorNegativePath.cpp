/*
 * Supplies what the colour-negative paths share: the family name, an empty list of excludable
 * capabilities, and two checks for derived paths to call. Both checks take the caller's site, so
 * an error names the path method that asked.
 */
#include "OrvColorNegativePath.h"

#include "cnMethods.h"
#include "orvNoError.h"
#include "orvPropagateError.h"
#include "orvVerifyImageFormat.h"

namespace orv_color_negative_path {

const char *const kOrvColorNegativePathFile = "orvane/src/libPaths.orvane/ColorNegativePath";

}  // namespace orv_color_negative_path

OrvColorNegativePath::~OrvColorNegativePath() = default;

std::string OrvColorNegativePath::getFamilyName() { return "colorNegative"; }

std::list<std::string> OrvColorNegativePath::getExcludableCapabilityNames() { return {}; }

OrvErrorPtr OrvColorNegativePath::refuseExclusions(const std::list<std::string> &excludedNames,
                                                   const OrvGuardSite &site) {
  // An empty list is the only one accepted; a single name is enough for the refusal, whichever
  // capability it names.
  if (excludedNames.empty()) return orvNoError;
  return OrvError::createFromString(1, site.function, "No capability in the " + getName() + " path can be excluded",
                                    site.file, site.line);
}

OrvErrorPtr OrvColorNegativePath::verifyColorNegativeImage(const OrvImageData &image, const OrvGuardSite &site) {
  return orvGuard(site, [&] {
    // The check reports under the family's own site first; orvPropagateError then handles the
    // result with the caller's site.
    const OrvErrorPtr error = orvVerifyImageFormat(
        image, ColorNegativePath::kImageFormat, ColorNegativePath::kImageRefusal,
        {"ColorNegativePath::verifyImage", orv_color_negative_path::kOrvColorNegativePathFile, __LINE__});
    return orvPropagateError(error, site.function, site.file, site.line);
  });
}
