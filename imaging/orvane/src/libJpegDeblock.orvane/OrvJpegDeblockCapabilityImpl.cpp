/*
 * Picks the deblocking record for a scene and compares the scene's compression level with the
 * threshold for its image size. The constructor settles params, from the caller or from the engine
 * cache; collectData() writes the size into results, analyze() reads it back and adds the level
 * and the decision, and exportPack() joins params and decision in one operand. Without an earlier
 * collectData() the size is 0 by 0 and the first threshold applies.
 */
#include "OrvJpegDeblockCapabilityImpl.h"

#include <new>
#include <string>

#include "OrvCache.h"
#include "OrvJpegDeblockDPI.h"
#include "OrvJpegDeblockOperand.h"
#include "orvContextOfOrderScene.h"
#include "orvEngineState.h"
#include "orvExportOperand.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvPropagateError.h"
#include "orvReadContextWord.h"

namespace orv_jpeg_deblock_capability_impl {

const char *const kOrvJpegDeblockCapabilityImplFile = "src\\libJpegDeblock.orvane\\OrvJpegDeblockCapabilityImpl";

// The source type of JPEG pictures.
constexpr std::int32_t kJpegSource = 8;

// The line is passed in, since __LINE__ in here would name this helper and not the place that
// failed.
OrvErrorPtr fail(std::uint32_t code, const char *function, const std::string &message, std::int32_t line) {
  return OrvError::createFromString(code, function, message, kOrvJpegDeblockCapabilityImplFile, line);
}

// The record of the first key the cache holds, or the defaults.
OrvJpegDeblockParams cachedRecord(std::int32_t sourceType) {
  // Keys are told apart by case. With only "jpegDeblock-default" cached, source type 5 misses
  // "JpegDeblock-default" and takes the second key.
  const char *const keys[] = {sourceType == kJpegSource ? "jpegDeblock-jpegDeblock" : "JpegDeblock-default",
                              "jpegDeblock-default"};
  for (const char *key : keys) {
    OrvJpegDeblockDPI dpi;
    if (orvEngineCache->getByKey(key, dpi) == orvNoError) return dpi.params;
  }
  return OrvJpegDeblockParams();
}

}  // namespace orv_jpeg_deblock_capability_impl

using orv_jpeg_deblock_capability_impl::fail;
using orv_jpeg_deblock_capability_impl::kOrvJpegDeblockCapabilityImplFile;

OrvJpegDeblockCapabilityImpl::OrvJpegDeblockCapabilityImpl(const OrvScenePtr &scene,
                                                           const OrvJpegDeblockParams *record) {
  const char *const function = "OrvJpegDeblockCapabilityImpl::OrvJpegDeblockCapabilityImpl";
  setStatus(orvGuard({function, kOrvJpegDeblockCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    // Given parameters return before the scene is touched, so a null scene is accepted on this
    // path.
    if (record != nullptr) {
      params = *record;
      return orvNoError;
    }
    OrvSceneContextPtr context;
    if (OrvErrorPtr error =
            orvContextOfOrderScene(scene, context, function, kOrvJpegDeblockCapabilityImplFile, __LINE__);
        error != orvNoError)
      return error;
    std::int32_t sourceType = 0;
    // The word must be stored as 4 bytes; a 16-bit sourceType is answered as not found.
    if (!orvReadContextWord(context, "sourceType", sourceType))
      return fail(1, function, std::string("Can't find '") + "sourceType" + "' in scene context.", __LINE__);
    // cachedRecord() dereferences the cache pointer, so it is tested first.
    if (orvEngineCache == nullptr) return fail(8, function, "Orvane cache does not exist.", __LINE__);
    params = orv_jpeg_deblock_capability_impl::cachedRecord(sourceType);
    return orvNoError;
  }));
}

OrvJpegDeblockCapabilityImpl::~OrvJpegDeblockCapabilityImpl() = default;

OrvErrorPtr OrvJpegDeblockCapabilityImpl::collectData(const OrvSceneImpl::ImageList &images) {
  // Starts at 0 on each call, so a new list replaces the size of an earlier one even when its
  // images are smaller. An image whose larger side is 0 or less is passed over. 600x2000 followed
  // by 1900x1900 keeps 600x2000, as 1900 <= 2000.
  std::int32_t largest = 0;
  for (const OrvImageData &image : images) {
    const std::int32_t side = image.width > image.height ? image.width : image.height;
    if (side <= largest) continue;
    largest = side;
    results.imageWidth = image.width;
    results.imageHeight = image.height;
  }
  return orvNoError;
}

OrvErrorPtr OrvJpegDeblockCapabilityImpl::analyze(const OrvScenePtr &scene) {
  const char *const function = "OrvJpegDeblockCapabilityImpl::analyze";
  return orvGuard({function, kOrvJpegDeblockCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    // The larger side, but 0 when the width is 0 or less: 3073x2048 gives 3073, 0x5000 gives 0 and
    // so compThreshOne.
    const std::int32_t size = results.imageWidth <= 0                     ? 0
                              : results.imageWidth > results.imageHeight ? results.imageWidth
                                                                          : results.imageHeight;
    OrvSceneContextPtr context;
    if (!scene) return fail(1, function, "Can't get scene context.", __LINE__);
    if (OrvErrorPtr error = scene->getSceneContext(context); error != orvNoError)
      return orvPropagateError(error, function, kOrvJpegDeblockCapabilityImplFile, __LINE__);
    std::int32_t sourceType = 0;
    if (!orvReadContextWord(context, "sourceType", sourceType))
      return fail(1, function, "Could not get source type.", __LINE__);
    float level = -1.0f;
    void *buffer = &level;
    // Asks for a 4-byte value; a level stored with another size, such as a double, returns here
    // before results are touched.
    if (OrvErrorPtr error = context->find("compressionLevel", &buffer, 4, true); error != orvNoError)
      return orvPropagateError(error, function, kOrvJpegDeblockCapabilityImplFile, __LINE__);
    // A null buffer stands for no stored level. The -1 lies below the default thresholds, so with
    // them nothing is deblocked.
    if (buffer == nullptr) level = -1.0f;
    // Tested after the level lookup, so a level of the wrong size fails for other source types
    // too. compLevel keeps its earlier value on this path.
    if (sourceType != orv_jpeg_deblock_capability_impl::kJpegSource) {
      results.bDoDeblocking = false;
      return orvNoError;
    }
    results.compLevel = level;
    // Strictly above: at size 512 with the default 7, a level of 7.0 gives false and 7.01 gives
    // true.
    results.bDoDeblocking = level > params.thresholdFor(size);
    return orvNoError;
  });
}

OrvErrorPtr OrvJpegDeblockCapabilityImpl::exportPack(OrvCapabilityParameterPackPtr &pack) const {
  return orvExportOperand("JpegDeblock", "Failed in 'new OrvJpegDeblockOperand'.",
                          "OrvJpegDeblockCapabilityImpl::export", kOrvJpegDeblockCapabilityImplFile, pack, [&] {
                            return new (std::nothrow)
                                OrvJpegDeblockOperand(params.gradDirThresh, params.blockMeanThresh,
                                                      params.lowDetailThresh, results.bDoDeblocking ? 1 : 0);
                          });
}

std::ostream &OrvJpegDeblockCapabilityImpl::print(std::ostream &stream) const {
  return stream << params << results;
}
