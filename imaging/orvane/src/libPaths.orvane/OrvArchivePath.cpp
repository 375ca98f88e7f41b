#include "OrvArchivePath.h"

#include "OrvOrder.h"
#include "OrvScene.h"
#include "orvMatchSceneContext.h"
#include "orvNoError.h"
#include "orvPathNotBuilt.h"
#include "orvTerminateCapabilities.h"
#include "orvVerifyImageFormat.h"

namespace orv_archive_path {

const char *const kOrvArchivePathFile = "orvane/src/libPaths.orvane/archive";

}  // namespace orv_archive_path

using orv_archive_path::kOrvArchivePathFile;

OrvArchivePath::~OrvArchivePath() = default;

OrvErrorPtr OrvArchivePath::declare(DroskSmartPtr<OrvScene>) {
  return orvPathNotBuilt(*this, {"OrvArchivePath::declare", kOrvArchivePathFile, __LINE__});
}

OrvErrorPtr OrvArchivePath::analyzeOrder(DroskSmartPtr<OrvOrder>) {
  return orvPathNotBuilt(*this, {"OrvArchivePath::analyzeOrder", kOrvArchivePathFile, __LINE__});
}

OrvErrorPtr OrvArchivePath::analyzeScene(DroskSmartPtr<OrvScene>) {
  return orvPathNotBuilt(*this, {"OrvArchivePath::analyzeScene", kOrvArchivePathFile, __LINE__});
}

OrvErrorPtr OrvArchivePath::exportParameterPack(DroskSmartPtr<OrvScene>) {
  return orvPathNotBuilt(*this, {"OrvArchivePath::exportParameterPack", kOrvArchivePathFile, __LINE__});
}

std::list<std::string> OrvArchivePath::getCapabilityNames() {
  return {"area", "pnr", "nra", "noiseTable", "dtt", "color", "sra", "blemish", "date", "dust", "redeye", "scratch"};
}

std::list<std::string> OrvArchivePath::getExcludableCapabilityNames() { return {}; }

std::list<std::string> OrvArchivePath::getExcludedCapabilityNames() { return {}; }

std::string OrvArchivePath::getName() { return "Archive"; }

std::string OrvArchivePath::getFamilyName() { return "archive"; }

std::string OrvArchivePath::getVersion() { return kVersion; }

OrvErrorPtr OrvArchivePath::initialize(const std::string &, const std::list<std::string> &, OrvRegisterName &) {
  return orvNoError;
}

OrvErrorPtr OrvArchivePath::match(const DroskSmartPtr<OrvSceneContext> &sceneContext, bool &matched,
                                  std::int32_t &score) {
  // A failed read comes back as the context gave it, without a context of
  // this path's own.
  return orvGuard({"OrvArchivePath::match", kOrvArchivePathFile, __LINE__}, [&] {
    return orvMatchSceneContext(sceneContext, {7}, {ORV_RIM12}, {0, false, nullptr, nullptr, 0}, matched, score);
  });
}

void OrvArchivePath::registerPathCapabilities(OrvRegisterName &terminatedNames) {
  orvTerminateCapabilities(terminatedNames, {orvAreaTeardown});
}

// No catch wrapper: the check builds its texts only.
OrvErrorPtr OrvArchivePath::verifyImage(const OrvImageData &image) {
  return orvVerifyImageFormat(image, {1u << ORV_RIM12, ORV_SINGLE_16, 12, true, true},
                              orvPathRefusal(getName(), getVersion(), "..\n"),
                              {"OrvArchivePath::verifyImage", kOrvArchivePathFile, __LINE__});
}
