#include "OrvDcFastrayPath.h"

#include "OrvOrder.h"
#include "OrvScene.h"
#include "orvAnalyzeOrderScenes.h"
#include "orvMatchSceneContext.h"
#include "orvNoError.h"
#include "orvPathNotBuilt.h"
#include "orvTerminateCapabilities.h"

namespace orv_dc_fastray_path {

const char *const kOrvDcFastrayPathFile = "orvane/src/libPaths.orvane/DC-Fastray";

}  // namespace orv_dc_fastray_path

using orv_dc_fastray_path::kOrvDcFastrayPathFile;

OrvDcFastrayPath::~OrvDcFastrayPath() = default;

OrvErrorPtr OrvDcFastrayPath::declare(DroskSmartPtr<OrvScene>) {
  return orvPathNotBuilt(*this, {"OrvDcFastrayPath::declare", kOrvDcFastrayPathFile, __LINE__});
}

OrvErrorPtr OrvDcFastrayPath::analyzeOrder(DroskSmartPtr<OrvOrder> order) {
  return orvAnalyzeOrderScenes(*this, order, {"OrvDcFastrayPath::analyzeOrder", kOrvDcFastrayPathFile, __LINE__},
                               false);
}

OrvErrorPtr OrvDcFastrayPath::analyzeScene(DroskSmartPtr<OrvScene>) {
  return orvPathNotBuilt(*this, {"OrvDcFastrayPath::analyzeScene", kOrvDcFastrayPathFile, __LINE__});
}

OrvErrorPtr OrvDcFastrayPath::exportParameterPack(DroskSmartPtr<OrvScene>) {
  return orvPathNotBuilt(*this, {"OrvDcFastrayPath::exportParameterPack", kOrvDcFastrayPathFile, __LINE__});
}

std::list<std::string> OrvDcFastrayPath::getCapabilityNames() {
  return {"area", "lighting", "color",   "sra",  "sharpenAdjust", "dtt",    "noiseTable",
          "pnr",  "nra",      "blemish", "date", "dust",          "redeye", "scratch"};
}

std::list<std::string> OrvDcFastrayPath::getExcludableCapabilityNames() { return OrvDcExclusions::excludableNames(); }

std::string OrvDcFastrayPath::getName() { return "DC-Fastray"; }

OrvErrorPtr OrvDcFastrayPath::initialize(const std::string &, const std::list<std::string> &excludedNames,
                                         OrvRegisterName &) {
  const OrvGuardSite site{"OrvDcFastrayPath::initialize", kOrvDcFastrayPathFile, __LINE__};
  return orvGuard(site, [&] { return exclusions.apply(excludedNames, site); });
}

OrvErrorPtr OrvDcFastrayPath::match(const DroskSmartPtr<OrvSceneContext> &, bool &matched, std::int32_t &score) {
  return orvMatchNothing(matched, score);
}

void OrvDcFastrayPath::registerPathCapabilities(OrvRegisterName &terminatedNames) {
  // An excluded area capability was never set up by this path.
  if (!exclusions.areaExcluded) orvTerminateCapabilities(terminatedNames, {orvAreaTeardown});
}

OrvErrorPtr OrvDcFastrayPath::verifyImage(const OrvImageData &image) {
  return verifyDigitalCameraImage(image, (1u << ORV_RIM12) | (1u << ORV_ROM12),
                                  {"OrvDcFastrayPath::verifyImage", kOrvDcFastrayPathFile, __LINE__});
}
