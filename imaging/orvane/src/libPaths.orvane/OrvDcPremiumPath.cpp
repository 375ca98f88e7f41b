#include "OrvDcPremiumPath.h"

#include "OrvDcFastrayPremiumPath.h"
#include "OrvOrder.h"
#include "OrvScene.h"
#include "orvAnalyzeOrderScenes.h"
#include "orvMatchSceneContext.h"
#include "orvNoError.h"
#include "orvPathNotBuilt.h"
#include "orvPropagateError.h"
#include "orvTerminateCapabilities.h"

namespace orv_dc_premium_path {

const char *const kOrvDcPremiumPathFile = "orvane/src/libPaths.orvane/DC-Premium";

}  // namespace orv_dc_premium_path

using orv_dc_premium_path::kOrvDcPremiumPathFile;

OrvDcPremiumPath::~OrvDcPremiumPath() = default;

OrvErrorPtr OrvDcPremiumPath::declare(DroskSmartPtr<OrvScene>) {
  return orvPathNotBuilt(*this, {"OrvDcPremiumPath::declare", kOrvDcPremiumPathFile, __LINE__});
}

OrvErrorPtr OrvDcPremiumPath::analyzeOrder(DroskSmartPtr<OrvOrder> order) {
  return orvAnalyzeOrderScenes(*this, order, {"OrvDcPremiumPath::analyzeOrder", kOrvDcPremiumPathFile, __LINE__},
                               false);
}

OrvErrorPtr OrvDcPremiumPath::analyzeScene(DroskSmartPtr<OrvScene>) {
  return orvPathNotBuilt(*this, {"OrvDcPremiumPath::analyzeScene", kOrvDcPremiumPathFile, __LINE__});
}

OrvErrorPtr OrvDcPremiumPath::exportParameterPack(DroskSmartPtr<OrvScene>) {
  return orvPathNotBuilt(*this, {"OrvDcPremiumPath::exportParameterPack", kOrvDcPremiumPathFile, __LINE__});
}

std::list<std::string> OrvDcPremiumPath::getCapabilityNames() {
  return {"area",       "derender", "dsba",   "sba",        "flesh",    "color",    "manualBalanceTwo",
          "lighting",   "flare",    "shasta", "toneHelper", "contrast", "rerender", "sharpenRecommend",
          "noiseTable", "pnr",      "nra",    "blemish",    "date",     "dust",     "redeye",
          "scratch"};
}

std::list<std::string> OrvDcPremiumPath::getExcludableCapabilityNames() { return OrvDcExclusions::excludableNames(); }

std::string OrvDcPremiumPath::getName() { return "DC-Premium"; }

OrvErrorPtr OrvDcPremiumPath::initialize(const std::string &installDir, const std::list<std::string> &excludedNames,
                                         OrvRegisterName &registry) {
  const OrvGuardSite site{"OrvDcPremiumPath::initialize", kOrvDcPremiumPathFile, __LINE__};
  const OrvErrorPtr own = orvGuard(site, [&] {
    const OrvErrorPtr error = exclusions.apply(excludedNames, site);
    if (error != orvNoError) return error;
    excludedCapabilityNames = excludedNames;
    return orvNoError;
  });
  if (own != orvNoError) return own;
  // The path it hands enhanced scenes to starts with the same arguments, so
  // that what that path needs is set up too.
  return orvGuard(site, [&] {
    const DroskSmartPtr<OrvDcFastrayPremiumPath> inner(new OrvDcFastrayPremiumPath());
    return orvPropagateError(inner->initialize(installDir, excludedNames, registry), site.function, site.file,
                             site.line);
  });
}

OrvErrorPtr OrvDcPremiumPath::match(const DroskSmartPtr<OrvSceneContext> &sceneContext, bool &matched,
                                    std::int32_t &score) {
  const OrvGuardSite site{"OrvDcPremiumPath::match", kOrvDcPremiumPathFile, __LINE__};
  return orvGuard(site, [&] {
    return orvMatchSceneContext(sceneContext, {5}, {ORV_ROM12}, {100, false, site.function, site.file, site.line},
                                matched, score);
  });
}

void OrvDcPremiumPath::registerPathCapabilities(OrvRegisterName &terminatedNames) {
  orvTerminateCapabilities(terminatedNames, {orvDeRenderTeardown, orvReRenderTeardown});
  // An excluded area capability was never set up by this path.
  if (!exclusions.areaExcluded) orvTerminateCapabilities(terminatedNames, {orvAreaTeardown});
  orvTerminateCapabilities(terminatedNames, {orvFleshTeardown});
}

OrvErrorPtr OrvDcPremiumPath::verifyImage(const OrvImageData &image) {
  return verifyDigitalCameraImage(image, 1u << ORV_ROM12,
                                  {"OrvDcPremiumPath::verifyImage", kOrvDcPremiumPathFile, __LINE__});
}
