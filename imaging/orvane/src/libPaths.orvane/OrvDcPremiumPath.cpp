/*
 * Sets up the capability classes of this path, declares the capabilities on a scene and tears the
 * classes down again. The exclusion switches are the state these steps share: initialize fills
 * them from the configuration, and declare and registerPathCapabilities read them, so initialize
 * has to come first. A scene that asks for enhanced rendering leaves declare early through a
 * temporary inner path that is lent the same switches. Other scenes get their analysis image
 * first, then the capabilities one by one, and the first error ends the work. The compressed-bits
 * look-up stands apart and works on a scene context alone.
 */
#include "OrvDcPremiumPath.h"

#include <cstdint>
#include <utility>

#include "OrvAreaCapability.h"
#include "OrvBlemishCapability.h"
#include "OrvColorAdjustCapability.h"
#include "OrvContrastAdjustCapability.h"
#include "OrvDSbaCapability.h"
#include "OrvDateCapability.h"
#include "OrvDcFastrayPremiumPath.h"
#include "OrvDeRenderCapability.h"
#include "OrvDustCapability.h"
#include "OrvFlareCapability.h"
#include "OrvFleshCapability.h"
#include "OrvLightingAdjustCapability.h"
#include "OrvNoiseTableCapability.h"
#include "OrvNraCapability.h"
#include "OrvOrder.h"
#include "OrvPnrCapability.h"
#include "OrvReRenderCapability.h"
#include "OrvRedEyeCapability.h"
#include "OrvSbaCapability.h"
#include "OrvScene.h"
#include "OrvScratchCapability.h"
#include "OrvShastaCapability.h"
#include "OrvSharpenRecommendCapability.h"
#include "OrvToneHelperCapability.h"
#include "defectMethods.h"
#include "noiseMethods.h"
#include "orvAnalyzeOrderScenes.h"
#include "orvInitializeCapabilityClasses.h"
#include "orvMatchSceneContext.h"
#include "orvNoError.h"
#include "orvPropagateError.h"
#include "orvTerminateCapabilities.h"
#include "pathAcquire.h"
#include "pathUtils.h"

namespace orv_dc_premium_path {

const char *const kOrvDcPremiumPathFile = "orvane/src/libPaths.orvane/DC-Premium";

}  // namespace orv_dc_premium_path

using orv_dc_premium_path::kOrvDcPremiumPathFile;

OrvDcPremiumPath::~OrvDcPremiumPath() = default;

// Declares in a fixed order inside the guard, returning at the first error. Capabilities acquired
// before that error are not taken back here.
OrvErrorPtr OrvDcPremiumPath::declare(DroskSmartPtr<OrvScene> scene) {
  const OrvGuardSite site{"OrvDcPremiumPath::declare", kOrvDcPremiumPathFile, __LINE__};
  return orvGuard(site, [&]() -> OrvErrorPtr {
    const PathSite here{site.function, site.file, __LINE__};
    bool enhance = false;
    // This call also refuses a null scene, which is why the code below can use scene without a
    // check of its own. The helper has already put the site on its error, so the status goes back
    // as it is.
    if (OrvErrorPtr status = sceneIsEnhanced(scene, enhance, here); status != orvNoError) return status;
    if (enhance) {
      OrvDcFastrayPremiumPath inner;
      // The inner path is new and its initialize has not run on this object, so without this line
      // it would declare with default switches and ignore the configured exclusions.
      inner.takeExclusions(exclusions);
      return orvPropagateError(inner.declare(scene), site.function, site.file, __LINE__);
    }
    OrvSceneContextPtr context;
    OrvErrorPtr status = scene->getSceneContext(context);
    if (status != orvNoError) return orvPropagateError(status, site.function, site.file, __LINE__);
    // The default goes in and the call may replace it through the pointer, so the image put in the
    // portfolio below must use size and not the constant.
    int size = kOpuAnalysisImageSize;
    opuReadAnalysisImageSize(status, context, &size);
    if (status != orvNoError) return orvPropagateError(status, site.function, site.file, __LINE__);
    opuPutAnalysisImageInPortfolio(status, scene, size, kOpuAnalysisImageName);
    if (status != orvNoError) return orvPropagateError(status, site.function, site.file, __LINE__);
    // Colour, lighting, contrast, area and the second colour balance wait
    // for a caller to switch them on.
    if (!exclusions.areaExcluded) {
      // The true or false handed to pathAcquire is the capability's starting switch: false
      // declares it but leaves it off. An excluded area is not declared at all, since initialize
      // registered no class for it.
      if (status = pathAcquire<OrvAreaCapability>(scene, "area", false, here); status != orvNoError) return status;
    }
    if (status = pathAcquire<OrvDeRenderCapability>(scene, "derender", true, here); status != orvNoError)
      return status;
    if (status = pathAcquire<OrvDSbaCapability>(scene, "dsba", true, here); status != orvNoError) return status;
    // Made, the scene balance binds itself to the order's "fos".
    if (status = pathAcquire<OrvSbaCapability>(scene, "sba", true, here); status != orvNoError) return status;
    if (status = pathAcquire<OrvFleshCapability>(scene, "flesh", true, here); status != orvNoError) return status;
    if (status = pathAcquire<OrvColorAdjustCapability>(scene, "color", false, here); status != orvNoError)
      return status;
    if (status = pathAcquire<OrvLightingAdjustCapability>(scene, "lighting", false, here); status != orvNoError)
      return status;
    if (status = pathAcquire<OrvFlareCapability>(scene, "flare", true, here); status != orvNoError) return status;
    if (status = pathAcquire<OrvShastaCapability>(scene, "shasta", true, here); status != orvNoError) return status;
    if (status = pathAcquire<OrvToneHelperCapability>(scene, "toneHelper", true, here); status != orvNoError)
      return status;
    if (status = pathAcquire<OrvContrastAdjustCapability>(scene, "contrast", false, here); status != orvNoError)
      return status;
    // A second instance of the class already acquired as "color". The scene tells the two apart by
    // name alone, so the names must stay different.
    if (status = pathAcquire<OrvColorAdjustCapability>(scene, "manualBalanceTwo", false, here); status != orvNoError)
      return status;
    if (status = pathAcquire<OrvReRenderCapability>(scene, "rerender", true, here); status != orvNoError)
      return status;
    if (status = pathAcquire<OrvSharpenRecommendCapability>(scene, "sharpenRecommend", true, here);
        status != orvNoError)
      return status;
    declareNoise(status, scene, kPnrNoiseReduction);
    if (status != orvNoError) return orvPropagateError(status, site.function, site.file, __LINE__);
    // Five neighbouring bools, in the order blemish, date, dust, redeye, scratch. The compiler
    // cannot notice two that are swapped, so keep this order when changing the call.
    declareDefects(status, scene, exclusions.blemishExcluded, exclusions.dateExcluded, exclusions.dustExcluded,
                   exclusions.redeyeExcluded, exclusions.scratchExcluded);
    if (status != orvNoError) return orvPropagateError(status, site.function, site.file, __LINE__);
    // Comes after the last declaration, and the status it writes becomes the result of declare.
    opuCollectData(status, scene);
    return orvPropagateError(status, site.function, site.file, __LINE__);
  });
}

OrvErrorPtr OrvDcPremiumPath::analyzeOrder(DroskSmartPtr<OrvOrder> order) {
  return orvAnalyzeOrderScenes(*this, order, {"OrvDcPremiumPath::analyzeOrder", kOrvDcPremiumPathFile, __LINE__},
                               false);
}

// Answers through enhance and reports errors at the caller's site. Because enhance is cleared
// first, a null scene or a failed context look-up leaves it false.
OrvErrorPtr OrvDcPremiumPath::sceneIsEnhanced(const DroskSmartPtr<OrvScene> &scene, bool &enhance,
                                              const PathSite &site) {
  enhance = false;
  if (!scene) return OrvError::create(1, site.function, "Parameter scene is null.", site.file, site.line);
  OrvSceneContextPtr context;
  OrvErrorPtr status = scene->getSceneContext(context);
  // Skipped when the context could not be had, so that the first error is the one reported and no
  // unset context is examined.
  if (status == orvNoError) opuCheckContextForEnhancement(status, &enhance, context);
  return orvPropagateError(status, site.function, site.file, site.line);
}

// Tries the sources from the cheapest to the most derived and stops at the first that answers.
// Unknown is not an error: it gives -1 with orvNoError, so callers must test the value as well as
// the status.
OrvErrorPtr OrvDcPremiumPath::getCompressedBitsPerPixel(const DroskSmartPtr<OrvSceneContext> &context,
                                                        float &bitsPerPixel) {
  const OrvGuardSite site{"getCompressedBitsPerPixel", kOrvDcPremiumPathFile, __LINE__};
  const auto compute = [&]() -> OrvErrorPtr {
    const auto fail = [&](const OrvErrorPtr &status) {
      return orvPropagateError(status, site.function, site.file, __LINE__);
    };
    if (!context) return OrvError::create(1, site.function, "Parameter context is null.", site.file, __LINE__);
    bool found = false;
    float value = 0.0f;
    if (OrvErrorPtr status = readContextValue(*context, "compressionLevel", &value, sizeof value, found);
        status != orvNoError)
      return fail(status);
    // A level already in the context wins over the metadata and is returned without being written
    // again.
    if (found) {
      bitsPerPixel = value;
      return orvNoError;
    }
    if (OrvErrorPtr status =
            readContextValue(*context, "ImageContainer.CompressedBitsPerPixel", &value, sizeof value, found);
        status != orvNoError)
      return fail(status);
    // The metadata value, when there is one, skips the whole calculation and goes straight to the
    // insert below.
    if (!found) {
      std::int32_t fileSize = 0;
      if (OrvErrorPtr status = readContextValue(*context, "_OrvaneFileSize_", &fileSize, sizeof fileSize, found);
          status != orvNoError)
        return fail(status);
      if (!found) {
        // The two early -1 answers return before the insert, so "compressionLevel" is not stored
        // as unknown and a later call looks at the sources again.
        bitsPerPixel = -1.0f;
        return orvNoError;
      }
      std::int32_t width = 0;
      std::int32_t height = 0;
      bool complete = false;
      // Pairs are tried in this order, and a pair counts when both of its keys are there. If the
      // full width is present without its height, the next pair is read and overwrites width, so a
      // width is never combined with the height of another pair.
      for (const auto &[widthKey, heightKey] :
           {std::pair<const char *, const char *>{"_OrvaneFullImageWidth_", "_OrvaneFullImageHeight_"},
            {"ImageContainer.ActualImageWidth", "ImageContainer.ActualImageHeight"},
            {"ImageContainer.Width", "ImageContainer.Height"}}) {
        bool widthFound = false;
        if (OrvErrorPtr status = readContextValue(*context, widthKey, &width, sizeof width, widthFound);
            status != orvNoError)
          return fail(status);
        if (!widthFound) continue;
        if (OrvErrorPtr status = readContextValue(*context, heightKey, &height, sizeof height, complete);
            status != orvNoError)
          return fail(status);
        // Being complete means that both keys exist, not that the values make sense. A pair of 0
        // by 3000 still ends the search, and the check below then answers -1.
        if (complete) break;
      }
      // A size that names no pixels (or a negative one) is no size: the
      // level cannot be told, rather than a division by zero.
      if (!complete || width <= 0 || height <= 0) {
        bitsPerPixel = -1.0f;
        return orvNoError;
      }
      // The pixel count in 64 bits: large frames overflow 32.
      const std::int64_t pixels = static_cast<std::int64_t>(width) * height;
      // Bytes become bits before the division. A file of 3000000 bytes at 4000 by 3000 pixels
      // gives 24000000 / 12000000 = 2.0 bits per pixel.
      value = static_cast<float>(static_cast<double>(fileSize) * 8.0 / static_cast<double>(pixels));
    }
    // Stored before the caller's value is set, so a failed insert leaves bitsPerPixel untouched.
    // After a success the next call on this context ends at the first look-up.
    if (OrvErrorPtr status = context->insert("compressionLevel", sizeof value, &value, true); status != orvNoError)
      return fail(status);
    bitsPerPixel = value;
    return orvNoError;
  };
  // An exception leaves no level behind; a returned error leaves the
  // caller's value as it was.
  bool returned = false;
  // The flag is set once compute has come back, with or without an error. If compute throws, the
  // assignment is skipped and the flag stays false, which is how the two kinds of failure are told
  // apart after the guard.
  const OrvErrorPtr result = orvGuard(site, [&] {
    const OrvErrorPtr status = compute();
    returned = true;
    return status;
  });
  if (!returned) bitsPerPixel = -1.0f;
  return result;
}

// An absent name is not an error: find then succeeds but leaves the pointer null. Both the status
// and the pointer are therefore needed to set found, and callers must test the status before
// found.
OrvErrorPtr OrvDcPremiumPath::readContextValue(OrvSceneContext &context, const char *name, void *buffer,
                                               std::uint32_t size, bool &found) {
  // A local copy, because find takes the address of the pointer and may change it.
  void *into = buffer;
  OrvErrorPtr status = context.find(name, &into, size, true);
  found = status == orvNoError && into != nullptr;
  return status;
}

// The names under which declare puts capabilities on the scene, whatever the configuration
// excludes. The list has one entry more than the class list in initialize, as "color" and
// "manualBalanceTwo" share a class.
std::list<std::string> OrvDcPremiumPath::getCapabilityNames() {
  return {"area",       "derender", "dsba",   "sba",        "flesh",    "color",    "manualBalanceTwo",
          "lighting",   "flare",    "shasta", "toneHelper", "contrast", "rerender", "sharpenRecommend",
          "noiseTable", "pnr",      "nra",    "blemish",    "date",     "dust",     "redeye",
          "scratch"};
}

std::list<std::string> OrvDcPremiumPath::getExcludableCapabilityNames() { return OrvDcExclusions::excludableNames(); }

std::string OrvDcPremiumPath::getName() { return "DC-Premium"; }

// Works in two guarded stages, first this path's own classes and then those of the inner path. An
// error in the first stage keeps the second from running.
OrvErrorPtr OrvDcPremiumPath::initialize(const std::string &installDir, const std::list<std::string> &excludedNames,
                                         OrvRegisterName &registry) {
  const OrvGuardSite site{"OrvDcPremiumPath::initialize", kOrvDcPremiumPathFile, __LINE__};
  const OrvErrorPtr own = orvGuard(site, [&] {
    // Must run before the class list is built, because the list reads the switches set here.
    const OrvErrorPtr error = exclusions.apply(excludedNames, site);
    if (error != orvNoError) return error;
    // Reached after apply has accepted the names, so a refused list does not replace the names
    // answered by getExcludedCapabilityNames.
    excludedCapabilityNames = excludedNames;
    // A class left out here is one no scene of this path will acquire.
    const auto unless = orvCapabilityClassUnless;
    // Each exclusion test here has its counterpart in declare. With areaExcluded set, the area
    // class is left out here and declare skips "area"; changing one side alone would let declare
    // acquire a class that was not set up.
    return orvInitializeCapabilityClasses(
        registry,
        {unless(exclusions.areaExcluded, {"OrvAreaCapability", &OrvAreaCapability::initialize}),
         {"OrvDeRenderCapability", &OrvDeRenderCapability::initialize},
         {"OrvDSbaCapability", &OrvDSbaCapability::initialize},
         {"OrvSbaCapability", &OrvSbaCapability::initialize},
         {"OrvFleshCapability", &OrvFleshCapability::initialize},
         {"OrvColorAdjustCapability", &OrvColorAdjustCapability::initialize},
         {"OrvLightingAdjustCapability", &OrvLightingAdjustCapability::initialize},
         {"OrvFlareCapability", &OrvFlareCapability::initialize},
         {"OrvShastaCapability", &OrvShastaCapability::initialize},
         {"OrvToneHelperCapability", &OrvToneHelperCapability::initialize},
         {"OrvContrastAdjustCapability", &OrvContrastAdjustCapability::initialize},
         {"OrvReRenderCapability", &OrvReRenderCapability::initialize},
         {"OrvSharpenRecommendCapability", &OrvSharpenRecommendCapability::initialize},
         {"OrvNoiseTableCapability", &OrvNoiseTableCapability::initialize},
         {"OrvPnrCapability", &OrvPnrCapability::initialize},
         {"OrvNraCapability", &OrvNraCapability::initialize},
         unless(exclusions.blemishExcluded, {"OrvBlemishCapability", &OrvBlemishCapability::initialize}),
         unless(exclusions.dateExcluded, {"OrvDateCapability", &OrvDateCapability::initialize}),
         unless(exclusions.dustExcluded, {"OrvDustCapability", &OrvDustCapability::initialize}),
         unless(exclusions.redeyeExcluded, {"OrvRedEyeCapability", &OrvRedEyeCapability::initialize}),
         unless(exclusions.scratchExcluded, {"OrvScratchCapability", &OrvScratchCapability::initialize})},
        site);
  });
  if (own != orvNoError) return own;
  // The path it hands enhanced scenes to starts with the same arguments, so
  // that what that path needs is set up too.
  return orvGuard(site, [&] {
    // This object is dropped when the stage ends, together with the switches it read. What it
    // leaves behind for later scenes is in the shared registry, so declare has to hand the
    // switches over again.
    const DroskSmartPtr<OrvDcFastrayPremiumPath> inner(new OrvDcFastrayPremiumPath());
    return orvPropagateError(inner->initialize(installDir, excludedNames, registry), site.function, site.file,
                             site.line);
  });
}

OrvErrorPtr OrvDcPremiumPath::match(const DroskSmartPtr<OrvSceneContext> &sceneContext, bool &matched,
                                    std::int32_t &score) {
  const OrvGuardSite site{"OrvDcPremiumPath::match", kOrvDcPremiumPathFile, __LINE__};
  return orvGuard(site, [&] {
    // ORV_ROM12 is also the metric that verifyImage accepts; the two must change together, or the
    // path could match scenes whose images it then refuses.
    return orvMatchSceneContext(sceneContext, {5}, {ORV_ROM12}, {100, false, site.function, site.file, site.line},
                                matched, score);
  });
}

// Tears capabilities down in the order de-render, re-render, area, flesh, dsba. The same name
// register passes through each call, and the area test splits the list so that this order holds
// with or without area.
void OrvDcPremiumPath::registerPathCapabilities(OrvRegisterName &terminatedNames) {
  orvTerminateCapabilities(terminatedNames, {orvDeRenderTeardown, orvReRenderTeardown});
  // An excluded area capability was never set up by this path.
  if (!exclusions.areaExcluded) orvTerminateCapabilities(terminatedNames, {orvAreaTeardown});
  orvTerminateCapabilities(terminatedNames, {orvFleshTeardown, orvDSbaTeardown});
}

OrvErrorPtr OrvDcPremiumPath::verifyImage(const OrvImageData &image) {
  // The shift turns the metric code into a one-bit mask: a code of 3 would give 8. Passing the
  // bare code would select other metrics.
  return verifyDigitalCameraImage(image, 1u << ORV_ROM12,
                                  {"OrvDcPremiumPath::verifyImage", kOrvDcPremiumPathFile, __LINE__});
}
