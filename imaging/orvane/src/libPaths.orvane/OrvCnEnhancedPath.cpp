#include "OrvCnEnhancedPath.h"

#include "OrvOrder.h"
#include "OrvScene.h"
#include "orvMatchSceneContext.h"
#include "orvNoError.h"
#include "orvPathNotBuilt.h"
#include "orvTerminateCapabilities.h"

namespace orv_cn_enhanced_path {

const char *const kOrvCnEnhancedPathFile = "orvane/src/libPaths.orvane/CN-Enhanced";

}  // namespace orv_cn_enhanced_path

using orv_cn_enhanced_path::kOrvCnEnhancedPathFile;

OrvCnEnhancedPath::~OrvCnEnhancedPath() = default;

OrvErrorPtr OrvCnEnhancedPath::declare(DroskSmartPtr<OrvScene>) {
  return orvPathNotBuilt(*this, {"OrvCnEnhancedPath::declare", kOrvCnEnhancedPathFile, __LINE__});
}

OrvErrorPtr OrvCnEnhancedPath::analyzeOrder(DroskSmartPtr<OrvOrder>) {
  return orvPathNotBuilt(*this, {"OrvCnEnhancedPath::analyzeOrder", kOrvCnEnhancedPathFile, __LINE__});
}

OrvErrorPtr OrvCnEnhancedPath::analyzeScene(DroskSmartPtr<OrvScene>) {
  return orvPathNotBuilt(*this, {"OrvCnEnhancedPath::analyzeScene", kOrvCnEnhancedPathFile, __LINE__});
}

OrvErrorPtr OrvCnEnhancedPath::exportParameterPack(DroskSmartPtr<OrvScene>) {
  return orvPathNotBuilt(*this, {"OrvCnEnhancedPath::exportParameterPack", kOrvCnEnhancedPathFile, __LINE__});
}

std::list<std::string> OrvCnEnhancedPath::getCapabilityNames() {
  return {"sba",        "color",
          "filmLut",    "flesh",
          "pan",        "fos",
          "scpLut",     "afterSCPLutSba",
          "area",       "orderOrientation",
          "asea",       "noiseTable",
          "pnr",        "nra",
          "dei",        "dtt",
          "falloff",    "fugc",
          "cna",        "dra",
          "toneHelper", "contrast",
          "ast",        "citras",
          "pfd",        "sharpenAdjust",
          "adaptSharp", "blemish",
          "date",       "dust",
          "scratch",    "redeye"};
}

std::string OrvCnEnhancedPath::getName() { return "CN-Enhanced"; }

OrvErrorPtr OrvCnEnhancedPath::initialize(const std::string &, const std::list<std::string> &excludedNames,
                                          OrvRegisterName &) {
  const OrvGuardSite site{"OrvCnEnhancedPath::initialize", kOrvCnEnhancedPathFile, __LINE__};
  return orvGuard(site, [&] { return refuseExclusions(excludedNames, site); });
}

OrvErrorPtr OrvCnEnhancedPath::match(const DroskSmartPtr<OrvSceneContext> &sceneContext, bool &matched,
                                     std::int32_t &score) {
  const OrvGuardSite site{"OrvCnEnhancedPath::match", kOrvCnEnhancedPathFile, __LINE__};
  return orvGuard(site, [&] {
    return orvMatchSceneContext(sceneContext, {1, 2, 9, 11}, {ORV_PD12}, {0, true, site.function, site.file, site.line},
                                matched, score);
  });
}

void OrvCnEnhancedPath::registerPathCapabilities(OrvRegisterName &terminatedNames) {
  orvTerminateCapabilities(terminatedNames, {orvAreaTeardown, orvFleshTeardown});
}

OrvErrorPtr OrvCnEnhancedPath::verifyImage(const OrvImageData &image) {
  return verifyColorNegativeImage(image, {"OrvCnEnhancedPath::verifyImage", kOrvCnEnhancedPathFile, __LINE__});
}
