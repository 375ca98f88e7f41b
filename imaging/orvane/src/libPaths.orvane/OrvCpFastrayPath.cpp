#include "OrvCpFastrayPath.h"

#include "OrvOrder.h"
#include "OrvScene.h"
#include "orvAnalyzeOrderScenes.h"
#include "orvMatchSceneContext.h"
#include "orvNoError.h"
#include "orvPathNotBuilt.h"
#include "orvTerminateCapabilities.h"

namespace orv_cp_fastray_path {

const char *const kOrvCpFastrayPathFile = "orvane/src/libPaths.orvane/CP-Fastray";

}  // namespace orv_cp_fastray_path

using orv_cp_fastray_path::kOrvCpFastrayPathFile;

OrvCpFastrayPath::~OrvCpFastrayPath() = default;

OrvErrorPtr OrvCpFastrayPath::declare(DroskSmartPtr<OrvScene>) {
  return orvPathNotBuilt(*this, {"OrvCpFastrayPath::declare", kOrvCpFastrayPathFile, __LINE__});
}

OrvErrorPtr OrvCpFastrayPath::analyzeOrder(DroskSmartPtr<OrvOrder> order) {
  return orvAnalyzeOrderScenes(*this, order, {"OrvCpFastrayPath::analyzeOrder", kOrvCpFastrayPathFile, __LINE__},
                               false);
}

OrvErrorPtr OrvCpFastrayPath::analyzeScene(DroskSmartPtr<OrvScene>) {
  return orvPathNotBuilt(*this, {"OrvCpFastrayPath::analyzeScene", kOrvCpFastrayPathFile, __LINE__});
}

OrvErrorPtr OrvCpFastrayPath::exportParameterPack(DroskSmartPtr<OrvScene>) {
  return orvPathNotBuilt(*this, {"OrvCpFastrayPath::exportParameterPack", kOrvCpFastrayPathFile, __LINE__});
}

std::list<std::string> OrvCpFastrayPath::getCapabilityNames() {
  return {"dtt",     "color", "sra",  "exposure", "sharpenAdjust", "area", "luts6_postROMM_equalRGBshort.lut",
          "blemish", "date",  "dust", "redeye",   "scratch"};
}

std::string OrvCpFastrayPath::getName() { return "CP-Fastray"; }

OrvErrorPtr OrvCpFastrayPath::initialize(const std::string &, const std::list<std::string> &, OrvRegisterName &) {
  return orvNoError;
}

OrvErrorPtr OrvCpFastrayPath::match(const DroskSmartPtr<OrvSceneContext> &sceneContext, bool &matched,
                                    std::int32_t &score) {
  const OrvGuardSite site{"OrvCpFastrayPath::match", kOrvCpFastrayPathFile, __LINE__};
  return orvGuard(site, [&] {
    return orvMatchSceneContext(sceneContext, {3, 4, 10}, {ORV_ROM12}, {0, false, site.function, site.file, site.line},
                                matched, score);
  });
}

void OrvCpFastrayPath::registerPathCapabilities(OrvRegisterName &terminatedNames) {
  orvTerminateCapabilities(terminatedNames, {orvAreaTeardown});
}

OrvErrorPtr OrvCpFastrayPath::verifyImage(const OrvImageData &image) {
  return verifyColorPositiveImage(image, {"OrvCpFastrayPath::verifyImage", kOrvCpFastrayPathFile, __LINE__});
}
