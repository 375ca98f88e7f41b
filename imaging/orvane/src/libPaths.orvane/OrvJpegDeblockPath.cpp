/*
 * Takes a scene through declaration, analysis and export with a single capability, kept on the
 * scene under "jpegDeblock". The path object holds no state of its own: analysis and export look
 * the capability up again by that name, so declare has to run on the scene first. The capability's
 * two switches decide whether analysis runs and whether its operand goes into the exported pack.
 * Match does not look at the context.
 */
#include "OrvJpegDeblockPath.h"

#include <new>

#include "OrvJpegDeblockCapability.h"
#include "OrvOrder.h"
#include "OrvParameterPack.h"
#include "OrvSceneCapability.h"
#include "OrvScene.h"
#include "orvAnalyzeOrderScenes.h"
#include "orvMatchSceneContext.h"
#include "orvNoError.h"
#include "orvInitializeCapabilityClasses.h"
#include "orvPropagateError.h"
#include "pathFindCapability.h"
#include "pathUtils.h"
#include "orvVerifyImageFormat.h"

namespace orv_jpeg_deblock_path {

const char *const kOrvJpegDeblockPathFile = "orvane/src/libPaths.orvane/JpegDeblock";

}  // namespace orv_jpeg_deblock_path

using orv_jpeg_deblock_path::kOrvJpegDeblockPathFile;

OrvJpegDeblockPath::~OrvJpegDeblockPath() = default;

// No catch wrapper: what the capability's set-up throws reaches the caller.
OrvErrorPtr OrvJpegDeblockPath::declare(DroskSmartPtr<OrvScene> scene) {
  const char *const function = "OrvJpegDeblockPath::declare";
  const auto context = [&](const OrvErrorPtr &status, std::int32_t line) {
    return orvPropagateError(status, function, kOrvJpegDeblockPathFile, line);
  };
  if (!scene) return OrvError::create(105, function, "Parameter scene is null.", kOrvJpegDeblockPathFile, __LINE__);
  OrvSceneImpl::ImageList &images = scene->getImageList();
  if (images.empty())
    return OrvError::create(1, function, "Scene has no image(s).", kOrvJpegDeblockPathFile, __LINE__);
  // Looks at the first image alone, and before the capability is acquired, so a refused scene is
  // left without one.
  if (OrvErrorPtr status = verifyImage(images.front()); status != orvNoError) return context(status, __LINE__);
  OrvJpegDeblockCapabilityPtr capability;
  if (OrvErrorPtr status = OrvJpegDeblockCapability::acquire(scene, "jpegDeblock", capability); status != orvNoError)
    return context(status, __LINE__);
  // Both switches start on and are read later, by analyzeScene and exportParameterPack, so a
  // caller can still turn either off in between.
  capability->isAnalysisEnabled = true;
  capability->isExportEnabled = true;
  OrvErrorPtr status;
  opuCollectData(status, scene);
  return context(status, __LINE__);
}

OrvErrorPtr OrvJpegDeblockPath::analyzeOrder(DroskSmartPtr<OrvOrder> order) {
  return orvAnalyzeOrderScenes(*this, order, {"OrvJpegDeblockPath::analyzeOrder", kOrvJpegDeblockPathFile, __LINE__},
                               false);
}

OrvErrorPtr OrvJpegDeblockPath::analyzeScene(DroskSmartPtr<OrvScene> scene) {
  const char *const function = "OrvJpegDeblockPath::analyzeScene";
  return orvGuard({function, kOrvJpegDeblockPathFile, __LINE__}, [&]() -> OrvErrorPtr {
    OrvJpegDeblockCapabilityPtr capability;
    if (OrvErrorPtr status = pathFindCapability(*scene, "jpegDeblock", "JpegDeblock",
                                                {function, kOrvJpegDeblockPathFile, __LINE__}, capability);
        status != orvNoError)
      return status;
    // Analysis that is switched off counts as success, and the scene goes on to export.
    if (!capability->isAnalysisEnabled) return orvNoError;
    return orvPropagateError(capability->analyze(scene), function, kOrvJpegDeblockPathFile, __LINE__);
  });
}

// The errors of the look-up, the capability and the scene come back as
// they are.
OrvErrorPtr OrvJpegDeblockPath::exportParameterPack(DroskSmartPtr<OrvScene> scene) {
  const char *const function = "OrvJpegDeblockPath::exportParameterPack";
  return orvGuard({function, kOrvJpegDeblockPathFile, __LINE__}, [&]() -> OrvErrorPtr {
    OrvCapabilityPtr found;
    if (OrvErrorPtr status = scene->findCapability("jpegDeblock", found); status != orvNoError) return status;
    // The look-up can succeed and still find nothing, so the pointer needs its own test before it
    // is used below.
    if (!found)
      return OrvError::create(8, function, "Jpeg Deblock capability not found.", kOrvJpegDeblockPathFile, __LINE__);
    // The nothrow form returns null when memory runs out, which the next test turns into error
    // 202. A plain new would throw instead and go past that test.
    OrvParameterPackPtr pack(new (std::nothrow) OrvParameterPack());
    if (!pack)
      return OrvError::create(202, function, "Failed in 'new OrvParameterPack'.", kOrvJpegDeblockPathFile, __LINE__);
    // A constructor cannot return a status, so the pack is asked for its error before anything is
    // added.
    if (OrvErrorPtr status = pack->getError(); status != orvNoError) return status;
    // Exporting belongs to OrvSceneCapability, not to the general capability type. The cast gives
    // null for another kind, which is then passed over without an error.
    auto *sceneCapability = dynamic_cast<OrvSceneCapability *>(found.get());
    if (found->isExportEnabled && sceneCapability != nullptr) {
      OrvCapabilityParameterPackPtr exported;
      if (OrvErrorPtr status = sceneCapability->exportPack(exported); status != orvNoError) return status;
      if (OrvErrorPtr status = pack->addCapParamPack(exported); status != orvNoError) return status;
    }
    // Reached with export switched off too: the scene then gets a pack to which nothing was added,
    // rather than keeping its earlier one.
    return scene->setParameterPack(pack);
  });
}

std::list<std::string> OrvJpegDeblockPath::getCapabilityNames() { return {"jpegDeblock"}; }

std::list<std::string> OrvJpegDeblockPath::getExcludableCapabilityNames() { return {}; }

// Agrees with initialize, which ignores the excluded names it is given.
std::list<std::string> OrvJpegDeblockPath::getExcludedCapabilityNames() { return {}; }

std::string OrvJpegDeblockPath::getName() { return "jpegDeblock"; }

std::string OrvJpegDeblockPath::getFamilyName() { return "jpegDeblock"; }

std::string OrvJpegDeblockPath::getVersion() { return kVersion; }

OrvErrorPtr OrvJpegDeblockPath::initialize(const std::string &, const std::list<std::string> &,
                                           OrvRegisterName &registry) {
  const OrvGuardSite site{"OrvJpegDeblockPath::initialize", kOrvJpegDeblockPathFile, __LINE__};
  return orvGuard(site, [&] {
    return orvInitializeCapabilityClasses(
        registry, {{"OrvJpegDeblockCapability", &OrvJpegDeblockCapability::initialize}}, site);
  });
}

// The context is ignored, so the answer is the same for each scene; the path has to be chosen by
// other means than matching.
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
