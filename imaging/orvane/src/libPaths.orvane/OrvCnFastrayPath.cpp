#include "OrvCnFastrayPath.h"

#include "OrvOrder.h"
#include "OrvScene.h"
#include "orvMatchSceneContext.h"
#include "orvNoError.h"
#include "orvPathNotBuilt.h"
#include "orvTerminateCapabilities.h"

namespace orv_cn_fastray_path {

const char *const kOrvCnFastrayPathFile = "orvane/src/libPaths.orvane/CN-Fastray";

}  // namespace orv_cn_fastray_path

using orv_cn_fastray_path::kOrvCnFastrayPathFile;

OrvCnFastrayPath::~OrvCnFastrayPath() = default;

OrvErrorPtr OrvCnFastrayPath::declare(DroskSmartPtr<OrvScene>) {
  return orvPathNotBuilt(*this, {"OrvCnFastrayPath::declare", kOrvCnFastrayPathFile, __LINE__});
}

OrvErrorPtr OrvCnFastrayPath::analyzeOrder(DroskSmartPtr<OrvOrder>) {
  return orvPathNotBuilt(*this, {"OrvCnFastrayPath::analyzeOrder", kOrvCnFastrayPathFile, __LINE__});
}

OrvErrorPtr OrvCnFastrayPath::analyzeScene(DroskSmartPtr<OrvScene>) {
  return orvPathNotBuilt(*this, {"OrvCnFastrayPath::analyzeScene", kOrvCnFastrayPathFile, __LINE__});
}

OrvErrorPtr OrvCnFastrayPath::exportParameterPack(DroskSmartPtr<OrvScene>) {
  return orvPathNotBuilt(*this, {"OrvCnFastrayPath::exportParameterPack", kOrvCnFastrayPathFile, __LINE__});
}

std::list<std::string> OrvCnFastrayPath::getCapabilityNames() {
  return {"sba", "color",   "fos",  "area", "dtt",     "contrast", "citras",
          "pfd", "blemish", "date", "dust", "scratch", "redeye"};
}

std::string OrvCnFastrayPath::getName() { return "CN-Fastray"; }

OrvErrorPtr OrvCnFastrayPath::initialize(const std::string &, const std::list<std::string> &excludedNames,
                                         OrvRegisterName &) {
  const OrvGuardSite site{"OrvCnFastrayPath::initialize", kOrvCnFastrayPathFile, __LINE__};
  return orvGuard(site, [&] { return refuseExclusions(excludedNames, site); });
}

OrvErrorPtr OrvCnFastrayPath::match(const DroskSmartPtr<OrvSceneContext> &, bool &matched, std::int32_t &score) {
  return orvMatchNothing(matched, score);
}

void OrvCnFastrayPath::registerPathCapabilities(OrvRegisterName &terminatedNames) {
  orvTerminateCapabilities(terminatedNames, {orvAreaTeardown});
}

OrvErrorPtr OrvCnFastrayPath::verifyImage(const OrvImageData &image) {
  return verifyColorNegativeImage(image, {"OrvCnFastrayPath::verifyImage", kOrvCnFastrayPathFile, __LINE__});
}
