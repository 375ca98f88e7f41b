#include "OrvCnOpticalPath.h"

#include "OrvOrder.h"
#include "OrvScene.h"
#include "orvMatchSceneContext.h"
#include "orvNoError.h"
#include "orvPathNotBuilt.h"
#include "orvTerminateCapabilities.h"

namespace orv_cn_optical_path {

const char *const kOrvCnOpticalPathFile = "orvane/src/libPaths.orvane/CN-Optical";

}  // namespace orv_cn_optical_path

using orv_cn_optical_path::kOrvCnOpticalPathFile;

OrvCnOpticalPath::~OrvCnOpticalPath() = default;

OrvErrorPtr OrvCnOpticalPath::declare(DroskSmartPtr<OrvScene>) {
  return orvPathNotBuilt(*this, {"OrvCnOpticalPath::declare", kOrvCnOpticalPathFile, __LINE__});
}

OrvErrorPtr OrvCnOpticalPath::analyzeOrder(DroskSmartPtr<OrvOrder>) {
  return orvPathNotBuilt(*this, {"OrvCnOpticalPath::analyzeOrder", kOrvCnOpticalPathFile, __LINE__});
}

OrvErrorPtr OrvCnOpticalPath::analyzeScene(DroskSmartPtr<OrvScene>) {
  return orvPathNotBuilt(*this, {"OrvCnOpticalPath::analyzeScene", kOrvCnOpticalPathFile, __LINE__});
}

OrvErrorPtr OrvCnOpticalPath::exportParameterPack(DroskSmartPtr<OrvScene>) {
  return orvPathNotBuilt(*this, {"OrvCnOpticalPath::exportParameterPack", kOrvCnOpticalPathFile, __LINE__});
}

std::list<std::string> OrvCnOpticalPath::getCapabilityNames() {
  return {"sba",     "color",   "pan",      "fos",    "area", "orderOrientation", "noiseTable", "pnr",  "nra",
          "dtt",     "falloff", "contrast", "citras", "pfd",  "sharpenAdjust",    "blemish",    "date", "dust",
          "scratch", "redeye"};
}

std::string OrvCnOpticalPath::getName() { return "CN-Optical"; }

OrvErrorPtr OrvCnOpticalPath::initialize(const std::string &, const std::list<std::string> &excludedNames,
                                         OrvRegisterName &) {
  const OrvGuardSite site{"OrvCnOpticalPath::initialize", kOrvCnOpticalPathFile, __LINE__};
  return orvGuard(site, [&] { return refuseExclusions(excludedNames, site); });
}

OrvErrorPtr OrvCnOpticalPath::match(const DroskSmartPtr<OrvSceneContext> &, bool &matched, std::int32_t &score) {
  return orvMatchNothing(matched, score);
}

void OrvCnOpticalPath::registerPathCapabilities(OrvRegisterName &terminatedNames) {
  orvTerminateCapabilities(terminatedNames, {orvAreaTeardown});
}

OrvErrorPtr OrvCnOpticalPath::verifyImage(const OrvImageData &image) {
  return verifyColorNegativeImage(image, {"OrvCnOpticalPath::verifyImage", kOrvCnOpticalPathFile, __LINE__});
}
