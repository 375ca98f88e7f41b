#include "OrvDcEnhancedPath.h"

#include "OrvOrder.h"
#include "OrvScene.h"
#include "orvAnalyzeOrderScenes.h"
#include "orvMatchSceneContext.h"
#include "orvNoError.h"
#include "orvPathNotBuilt.h"
#include "orvTerminateCapabilities.h"

namespace orv_dc_enhanced_path {

const char *const kOrvDcEnhancedPathFile = "orvane/src/libPaths.orvane/DC-Enhanced";

}  // namespace orv_dc_enhanced_path

using orv_dc_enhanced_path::kOrvDcEnhancedPathFile;

OrvDcEnhancedPath::~OrvDcEnhancedPath() = default;

OrvErrorPtr OrvDcEnhancedPath::declare(DroskSmartPtr<OrvScene>) {
  return orvPathNotBuilt(*this, {"OrvDcEnhancedPath::declare", kOrvDcEnhancedPathFile, __LINE__});
}

OrvErrorPtr OrvDcEnhancedPath::analyzeOrder(DroskSmartPtr<OrvOrder> order) {
  return orvAnalyzeOrderScenes(*this, order, {"OrvDcEnhancedPath::analyzeOrder", kOrvDcEnhancedPathFile, __LINE__},
                               false);
}

OrvErrorPtr OrvDcEnhancedPath::analyzeScene(DroskSmartPtr<OrvScene>) {
  return orvPathNotBuilt(*this, {"OrvDcEnhancedPath::analyzeScene", kOrvDcEnhancedPathFile, __LINE__});
}

OrvErrorPtr OrvDcEnhancedPath::exportParameterPack(DroskSmartPtr<OrvScene>) {
  return orvPathNotBuilt(*this, {"OrvDcEnhancedPath::exportParameterPack", kOrvDcEnhancedPathFile, __LINE__});
}

std::list<std::string> OrvDcEnhancedPath::getCapabilityNames() {
  return {"area",   "sba",        "dsba",       "lighting",    "color",       "sra",       "sharpenAdjust",
          "dtt",    "noiseTable", "pnr",        "nra",         "blemish",     "date",      "dust",
          "redeye", "scratch",    "gainOffset", "gammaAdjust", "noiseFilter", "blackPrint"};
}

std::list<std::string> OrvDcEnhancedPath::getExcludableCapabilityNames() { return {}; }

std::string OrvDcEnhancedPath::getName() { return "DC-Enhanced"; }

OrvErrorPtr OrvDcEnhancedPath::initialize(const std::string &, const std::list<std::string> &, OrvRegisterName &) {
  return orvNoError;
}

OrvErrorPtr OrvDcEnhancedPath::match(const DroskSmartPtr<OrvSceneContext> &sceneContext, bool &matched,
                                     std::int32_t &score) {
  // A failed read comes back as the context gave it, without a context of
  // this path's own.
  return orvGuard({"OrvDcEnhancedPath::match", kOrvDcEnhancedPathFile, __LINE__}, [&] {
    return orvMatchSceneContext(sceneContext, {5}, {ORV_RIM12, ORV_ROM12}, {0, false, nullptr, nullptr, 0}, matched,
                                score);
  });
}

void OrvDcEnhancedPath::registerPathCapabilities(OrvRegisterName &terminatedNames) {
  orvTerminateCapabilities(terminatedNames, {orvAreaTeardown});
}

OrvErrorPtr OrvDcEnhancedPath::verifyImage(const OrvImageData &image) {
  return verifyDigitalCameraImage(image, (1u << ORV_RIM12) | (1u << ORV_ROM12),
                                  {"OrvDcEnhancedPath::verifyImage", kOrvDcEnhancedPathFile, __LINE__});
}
