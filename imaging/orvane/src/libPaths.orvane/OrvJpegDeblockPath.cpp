#include "OrvJpegDeblockPath.h"

#include "OrvOrder.h"
#include "OrvScene.h"
#include "orvAnalyzeOrderScenes.h"
#include "orvMatchSceneContext.h"
#include "orvNoError.h"
#include "orvPathNotBuilt.h"
#include "orvVerifyImageFormat.h"

namespace orv_jpeg_deblock_path {

const char *const kOrvJpegDeblockPathFile = "orvane/src/libPaths.orvane/JpegDeblock";

}  // namespace orv_jpeg_deblock_path

using orv_jpeg_deblock_path::kOrvJpegDeblockPathFile;

OrvJpegDeblockPath::~OrvJpegDeblockPath() = default;

OrvErrorPtr OrvJpegDeblockPath::declare(DroskSmartPtr<OrvScene>) {
  return orvPathNotBuilt(*this, {"OrvJpegDeblockPath::declare", kOrvJpegDeblockPathFile, __LINE__});
}

OrvErrorPtr OrvJpegDeblockPath::analyzeOrder(DroskSmartPtr<OrvOrder> order) {
  return orvAnalyzeOrderScenes(*this, order, {"OrvJpegDeblockPath::analyzeOrder", kOrvJpegDeblockPathFile, __LINE__},
                               false);
}

OrvErrorPtr OrvJpegDeblockPath::analyzeScene(DroskSmartPtr<OrvScene>) {
  return orvPathNotBuilt(*this, {"OrvJpegDeblockPath::analyzeScene", kOrvJpegDeblockPathFile, __LINE__});
}

OrvErrorPtr OrvJpegDeblockPath::exportParameterPack(DroskSmartPtr<OrvScene>) {
  return orvPathNotBuilt(*this, {"OrvJpegDeblockPath::exportParameterPack", kOrvJpegDeblockPathFile, __LINE__});
}

std::list<std::string> OrvJpegDeblockPath::getCapabilityNames() { return {"jpegDeblock"}; }

std::list<std::string> OrvJpegDeblockPath::getExcludableCapabilityNames() { return {}; }

std::list<std::string> OrvJpegDeblockPath::getExcludedCapabilityNames() { return {}; }

std::string OrvJpegDeblockPath::getName() { return "jpegDeblock"; }

std::string OrvJpegDeblockPath::getFamilyName() { return "jpegDeblock"; }

std::string OrvJpegDeblockPath::getVersion() { return kVersion; }

OrvErrorPtr OrvJpegDeblockPath::initialize(const std::string &, const std::list<std::string> &, OrvRegisterName &) {
  return orvNoError;
}

OrvErrorPtr OrvJpegDeblockPath::match(const DroskSmartPtr<OrvSceneContext> &, bool &matched, std::int32_t &score) {
  return orvMatchNothing(matched, score);
}

void OrvJpegDeblockPath::registerPathCapabilities(OrvRegisterName &) {}

// No catch wrapper; the metric and the samples are not looked at, and the
// refusal's format block has no metric line.
OrvErrorPtr OrvJpegDeblockPath::verifyImage(const OrvImageData &image) {
  return orvVerifyImageFormat(image, {0, ORV_SINGLE_8, 8, false, false}, orvPathRefusal(getName(), getVersion(), ".\n"),
                              {"jpegDeblock_verifyImage", kOrvJpegDeblockPathFile, __LINE__});
}
