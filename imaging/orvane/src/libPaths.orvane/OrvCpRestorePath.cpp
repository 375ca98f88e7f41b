#include "OrvCpRestorePath.h"

#include "OrvOrder.h"
#include "OrvScene.h"
#include "orvAnalyzeOrderScenes.h"
#include "orvMatchSceneContext.h"
#include "orvNoError.h"
#include "orvPathNotBuilt.h"
#include "orvTerminateCapabilities.h"

namespace orv_cp_restore_path {

const char *const kOrvCpRestorePathFile = "orvane/src/libPaths.orvane/CP-Restore";

}  // namespace orv_cp_restore_path

using orv_cp_restore_path::kOrvCpRestorePathFile;

OrvCpRestorePath::~OrvCpRestorePath() = default;

OrvErrorPtr OrvCpRestorePath::declare(DroskSmartPtr<OrvScene>) {
  return orvPathNotBuilt(*this, {"OrvCpRestorePath::declare", kOrvCpRestorePathFile, __LINE__});
}

OrvErrorPtr OrvCpRestorePath::analyzeOrder(DroskSmartPtr<OrvOrder> order) {
  return orvAnalyzeOrderScenes(*this, order, {"OrvCpRestorePath::analyzeOrder", kOrvCpRestorePathFile, __LINE__}, true);
}

OrvErrorPtr OrvCpRestorePath::analyzeScene(DroskSmartPtr<OrvScene>) {
  return orvPathNotBuilt(*this, {"OrvCpRestorePath::analyzeScene", kOrvCpRestorePathFile, __LINE__});
}

OrvErrorPtr OrvCpRestorePath::exportParameterPack(DroskSmartPtr<OrvScene>) {
  return orvPathNotBuilt(*this, {"OrvCpRestorePath::exportParameterPack", kOrvCpRestorePathFile, __LINE__});
}

std::list<std::string> OrvCpRestorePath::getCapabilityNames() {
  return {"dtt",     "color", "sra",  "exposure", "sharpenAdjust", "area",   "luts6_postROMM_equalRGBshort.lut",
          "blemish", "date",  "dust", "redeye",   "scratch",       "dyefade"};
}

std::string OrvCpRestorePath::getName() { return "CP-Restore"; }

OrvErrorPtr OrvCpRestorePath::initialize(const std::string &, const std::list<std::string> &, OrvRegisterName &) {
  return orvNoError;
}

OrvErrorPtr OrvCpRestorePath::match(const DroskSmartPtr<OrvSceneContext> &, bool &matched, std::int32_t &score) {
  return orvMatchNothing(matched, score);
}

void OrvCpRestorePath::registerPathCapabilities(OrvRegisterName &terminatedNames) {
  orvTerminateCapabilities(terminatedNames, {orvAreaTeardown});
}

OrvErrorPtr OrvCpRestorePath::verifyImage(const OrvImageData &image) {
  return verifyColorPositiveImage(image, {"OrvCpRestorePath::verifyImage", kOrvCpRestorePathFile, __LINE__});
}
