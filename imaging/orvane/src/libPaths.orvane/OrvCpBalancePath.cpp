#include "OrvCpBalancePath.h"

#include "OrvOrder.h"
#include "OrvScene.h"
#include "orvAnalyzeOrderScenes.h"
#include "orvMatchSceneContext.h"
#include "orvNoError.h"
#include "orvPathNotBuilt.h"
#include "orvTerminateCapabilities.h"

namespace orv_cp_balance_path {

const char *const kOrvCpBalancePathFile = "orvane/src/libPaths.orvane/CP-Balance";

}  // namespace orv_cp_balance_path

using orv_cp_balance_path::kOrvCpBalancePathFile;

OrvCpBalancePath::~OrvCpBalancePath() = default;

OrvErrorPtr OrvCpBalancePath::declare(DroskSmartPtr<OrvScene>) {
  return orvPathNotBuilt(*this, {"OrvCpBalancePath::declare", kOrvCpBalancePathFile, __LINE__});
}

OrvErrorPtr OrvCpBalancePath::analyzeOrder(DroskSmartPtr<OrvOrder> order) {
  return orvAnalyzeOrderScenes(*this, order, {"OrvCpBalancePath::analyzeOrder", kOrvCpBalancePathFile, __LINE__}, true);
}

OrvErrorPtr OrvCpBalancePath::analyzeScene(DroskSmartPtr<OrvScene>) {
  return orvPathNotBuilt(*this, {"OrvCpBalancePath::analyzeScene", kOrvCpBalancePathFile, __LINE__});
}

OrvErrorPtr OrvCpBalancePath::exportParameterPack(DroskSmartPtr<OrvScene>) {
  return orvPathNotBuilt(*this, {"OrvCpBalancePath::exportParameterPack", kOrvCpBalancePathFile, __LINE__});
}

std::list<std::string> OrvCpBalancePath::getCapabilityNames() {
  return {"dtt",     "color", "sra",  "exposure", "sharpenAdjust", "area", "luts6_postROMM_equalRGBshort.lut",
          "blemish", "date",  "dust", "redeye",   "scratch"};
}

std::string OrvCpBalancePath::getName() { return "CP-Balance"; }

OrvErrorPtr OrvCpBalancePath::initialize(const std::string &, const std::list<std::string> &, OrvRegisterName &) {
  return orvNoError;
}

OrvErrorPtr OrvCpBalancePath::match(const DroskSmartPtr<OrvSceneContext> &, bool &matched, std::int32_t &score) {
  return orvMatchNothing(matched, score);
}

void OrvCpBalancePath::registerPathCapabilities(OrvRegisterName &terminatedNames) {
  orvTerminateCapabilities(terminatedNames, {orvAreaTeardown});
}

OrvErrorPtr OrvCpBalancePath::verifyImage(const OrvImageData &image) {
  return verifyColorPositiveImage(image, {"OrvCpBalancePath::verifyImage", kOrvCpBalancePathFile, __LINE__});
}
