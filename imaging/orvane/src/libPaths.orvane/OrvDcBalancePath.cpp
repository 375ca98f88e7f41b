#include "OrvDcBalancePath.h"

#include "OrvOrder.h"
#include "OrvScene.h"
#include "orvAnalyzeOrderScenes.h"
#include "orvMatchSceneContext.h"
#include "orvNoError.h"
#include "orvPathNotBuilt.h"
#include "orvTerminateCapabilities.h"

namespace orv_dc_balance_path {

const char *const kOrvDcBalancePathFile = "orvane/src/libPaths.orvane/DC-Balance";

}  // namespace orv_dc_balance_path

using orv_dc_balance_path::kOrvDcBalancePathFile;

OrvDcBalancePath::~OrvDcBalancePath() = default;

OrvErrorPtr OrvDcBalancePath::declare(DroskSmartPtr<OrvScene>) {
  return orvPathNotBuilt(*this, {"OrvDcBalancePath::declare", kOrvDcBalancePathFile, __LINE__});
}

OrvErrorPtr OrvDcBalancePath::analyzeOrder(DroskSmartPtr<OrvOrder> order) {
  return orvAnalyzeOrderScenes(*this, order, {"OrvDcBalancePath::analyzeOrder", kOrvDcBalancePathFile, __LINE__},
                               false);
}

OrvErrorPtr OrvDcBalancePath::analyzeScene(DroskSmartPtr<OrvScene>) {
  return orvPathNotBuilt(*this, {"OrvDcBalancePath::analyzeScene", kOrvDcBalancePathFile, __LINE__});
}

OrvErrorPtr OrvDcBalancePath::exportParameterPack(DroskSmartPtr<OrvScene>) {
  return orvPathNotBuilt(*this, {"OrvDcBalancePath::exportParameterPack", kOrvDcBalancePathFile, __LINE__});
}

std::list<std::string> OrvDcBalancePath::getCapabilityNames() {
  return {"area",       "sba", "dsba", "lighting", "color", "sra",  "sharpenAdjust", "dtt",
          "noiseTable", "pnr", "nra",  "blemish",  "date",  "dust", "redeye",        "scratch"};
}

std::list<std::string> OrvDcBalancePath::getExcludableCapabilityNames() { return {}; }

std::string OrvDcBalancePath::getName() { return "DC-Balance"; }

OrvErrorPtr OrvDcBalancePath::initialize(const std::string &, const std::list<std::string> &, OrvRegisterName &) {
  return orvNoError;
}

OrvErrorPtr OrvDcBalancePath::match(const DroskSmartPtr<OrvSceneContext> &, bool &matched, std::int32_t &score) {
  return orvMatchNothing(matched, score);
}

void OrvDcBalancePath::registerPathCapabilities(OrvRegisterName &terminatedNames) {
  orvTerminateCapabilities(terminatedNames, {orvAreaTeardown});
}

OrvErrorPtr OrvDcBalancePath::verifyImage(const OrvImageData &image) {
  return verifyDigitalCameraImage(image, (1u << ORV_RIM12) | (1u << ORV_ROM12),
                                  {"OrvDcBalancePath::verifyImage", kOrvDcBalancePathFile, __LINE__});
}
