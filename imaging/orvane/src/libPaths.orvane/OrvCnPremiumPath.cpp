#include "OrvCnPremiumPath.h"

#include "OrvOrder.h"
#include "OrvScene.h"
#include "orvMatchSceneContext.h"
#include "orvNoError.h"
#include "orvPathNotBuilt.h"
#include "orvTerminateCapabilities.h"

namespace orv_cn_premium_path {

const char *const kOrvCnPremiumPathFile = "orvane/src/libPaths.orvane/CN-Premium";

}  // namespace orv_cn_premium_path

using orv_cn_premium_path::kOrvCnPremiumPathFile;

OrvCnPremiumPath::~OrvCnPremiumPath() = default;

OrvErrorPtr OrvCnPremiumPath::declare(DroskSmartPtr<OrvScene>) {
  return orvPathNotBuilt(*this, {"OrvCnPremiumPath::declare", kOrvCnPremiumPathFile, __LINE__});
}

OrvErrorPtr OrvCnPremiumPath::analyzeOrder(DroskSmartPtr<OrvOrder>) {
  return orvPathNotBuilt(*this, {"OrvCnPremiumPath::analyzeOrder", kOrvCnPremiumPathFile, __LINE__});
}

OrvErrorPtr OrvCnPremiumPath::analyzeScene(DroskSmartPtr<OrvScene>) {
  return orvPathNotBuilt(*this, {"OrvCnPremiumPath::analyzeScene", kOrvCnPremiumPathFile, __LINE__});
}

OrvErrorPtr OrvCnPremiumPath::exportParameterPack(DroskSmartPtr<OrvScene>) {
  return orvPathNotBuilt(*this, {"OrvCnPremiumPath::exportParameterPack", kOrvCnPremiumPathFile, __LINE__});
}

std::list<std::string> OrvCnPremiumPath::getCapabilityNames() {
  return {"color",
          "filmLut",
          "flesh",
          "pan",
          "fos",
          "scpLut",
          "afterSCPLutSba",
          "area",
          "orderOrientation",
          "noiseTable",
          "pnr",
          "nra",
          "ane",
          "aneOrder",
          "falloff",
          "fugc",
          "flare",
          "shasta",
          "toneHelper",
          "contrast",
          "manualBalanceTwo",
          "sharpenAdjust",
          "adaptSharp",
          "blemish",
          "date",
          "dust",
          "scratch",
          "redeye"};
}

std::string OrvCnPremiumPath::getName() { return "CN-Premium"; }

OrvErrorPtr OrvCnPremiumPath::initialize(const std::string &, const std::list<std::string> &excludedNames,
                                         OrvRegisterName &) {
  const OrvGuardSite site{"OrvCnPremiumPath::initialize", kOrvCnPremiumPathFile, __LINE__};
  return orvGuard(site, [&] { return refuseExclusions(excludedNames, site); });
}

OrvErrorPtr OrvCnPremiumPath::match(const DroskSmartPtr<OrvSceneContext> &sceneContext, bool &matched,
                                    std::int32_t &score) {
  const OrvGuardSite site{"OrvCnPremiumPath::match", kOrvCnPremiumPathFile, __LINE__};
  return orvGuard(site, [&] {
    return orvMatchSceneContext(sceneContext, {1, 2, 9, 11}, {ORV_PD12},
                                {0, false, site.function, site.file, site.line}, matched, score);
  });
}

void OrvCnPremiumPath::registerPathCapabilities(OrvRegisterName &terminatedNames) {
  orvTerminateCapabilities(terminatedNames, {orvAreaTeardown, orvFleshTeardown});
}

OrvErrorPtr OrvCnPremiumPath::verifyImage(const OrvImageData &image) {
  return verifyColorNegativeImage(image, {"OrvCnPremiumPath::verifyImage", kOrvCnPremiumPathFile, __LINE__});
}
