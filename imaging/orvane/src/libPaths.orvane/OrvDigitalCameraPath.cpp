/*
 * Gives the digital-camera paths their family name and one image check, in which the concrete path
 * supplies the accepted metrics and, through getName, the name in the refusal.
 */
#include "OrvDigitalCameraPath.h"

#include "orvVerifyImageFormat.h"

OrvDigitalCameraPath::~OrvDigitalCameraPath() = default;

std::string OrvDigitalCameraPath::getFamilyName() { return "digitalCamera"; }

OrvErrorPtr OrvDigitalCameraPath::verifyDigitalCameraImage(const OrvImageData &image, std::uint32_t metrics,
                                                           const OrvGuardSite &site) {
  return orvGuard(site, [&] {
    return orvVerifyImageFormat(image, {metrics, ORV_SINGLE_16, 12, true, true},
                                orvPathRefusal(getName(), getVersion(), "..\n"), site);
  });
}
