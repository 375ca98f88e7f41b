/*
 * Supplies the slide family's name, its empty exclusion list and the image check that derived
 * paths call with their own site.
 */
#include "OrvColorPositivePath.h"

#include "orvVerifyImageFormat.h"

OrvColorPositivePath::~OrvColorPositivePath() = default;

std::string OrvColorPositivePath::getFamilyName() { return "colorPositive"; }

std::list<std::string> OrvColorPositivePath::getExcludableCapabilityNames() { return {}; }

OrvErrorPtr OrvColorPositivePath::verifyColorPositiveImage(const OrvImageData &image, const OrvGuardSite &site) {
  return orvGuard(site, [&] {
    // The accepted metric is passed as a bit mask, hence the shift by ORV_ROM12.
    return orvVerifyImageFormat(image, {1u << ORV_ROM12, ORV_SINGLE_16, 12, true, true},
                                orvPathRefusal(getName(), getVersion(), ".\n"), site);
  });
}
