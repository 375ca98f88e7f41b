/*
 * Decides whether a frame is panoramic from a 36 x 24 reduction of its image. The constructor
 * chooses the parameters, either those given or those cached for the scene's metric, and keeps a
 * failure as the object's status. analyze() averages the image, compares the first and last rows
 * with a film base reference and with two interior rows, and turns the two counts into percentages
 * for isPanoramic(). writeTags() and extractTags() carry parameters and results through a tag
 * group and have to agree on the tag numbers.
 */
#include "OrvPanDetectCapabilityImpl.h"

#include <cmath>

#include "OrvCache.h"
#include "OrvPanDetectDPI.h"
#include "OrvSbaCapability.h"
#include "orvContextOfOrderScene.h"
#include "orvEngineState.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvReadContextWord.h"

namespace orv_pan_detect_capability_impl {

const char *const kOrvPanDetectCapabilityImplFile = "src\\libPanDetect.orvane\\OrvPanDetectCapabilityImpl";
const char *const kAnalyze = "OrvPanDetectCapabilityImpl::analyze";

// Takes the line from the caller, since __LINE__ in here would name this helper for each failure.
OrvErrorPtr fail(std::uint32_t code, const char *function, const char *message, std::int32_t line) {
  return OrvError::create(code, function, message, kOrvPanDetectCapabilityImplFile, line);
}

// The answers are in the form of the keys that initialize() cuts from the file names. A metric
// other than 1, 2 or 3 gets the default key.
const char *keyOf(std::int32_t metric) {
  switch (metric) {
    case 1:
      return "pan-pden12";
    case 2:
      return "pan-rim12";
    case 3:
      return "pan-rom12";
    default:
      return "pan-default";
  }
}

// One row of the reduced image, 36 pixels of three samples.
struct Row {
  OrvImageData data;
  // Frees the copied row whichever way analyze() returns, so its failure paths need no release of
  // their own.
  ~Row() { data.releaseMemory(); }
  // The samples of a pixel lie side by side: x = 2 adds those at 6, 7 and 8. There is no range
  // check, so x has to stay within 0 to 35.
  std::int32_t sum(std::int32_t x) const { return data.image[3 * x] + data.image[3 * x + 1] + data.image[3 * x + 2]; }
};

}  // namespace orv_pan_detect_capability_impl

using orv_pan_detect_capability_impl::fail;
using orv_pan_detect_capability_impl::kOrvPanDetectCapabilityImplFile;

// A constructor can't return an error, so the guard's result, caught exceptions included, becomes
// the status. The key is left unnamed because the choice depends on the metric in the scene
// context.
OrvPanDetectCapabilityImpl::OrvPanDetectCapabilityImpl(const OrvScenePtr &scene, const char *,
                                                       const OrvPanDetectParams *given) {
  const char *const function = "OrvPanDetectCapabilityImpl::OrvPanDetectCapabilityImpl";
  setStatus(orvGuard({function, kOrvPanDetectCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    // Given parameters are taken as they are; neither the scene nor the cache is needed then.
    if (given != nullptr) {
      params = *given;
      return orvNoError;
    }
    OrvSceneContextPtr context;
    if (OrvErrorPtr error = orvContextOfOrderScene(scene, context, function, kOrvPanDetectCapabilityImplFile, __LINE__);
        error != orvNoError)
      return error;
    std::int32_t metric = 0;
    if (!orvReadContextWord(context, "metric", metric))
      return OrvError::createFromString(1, function, std::string("Can't find '") + "metric" + "' in scene context.",
                                        kOrvPanDetectCapabilityImplFile, __LINE__);
    if (orvEngineCache == nullptr) return fail(8, function, "Orvane cache does not exist.", __LINE__);
    OrvPanDetectDPI dpi;
    // The default entry is asked for when the metric's own is missing. If both are missing,
    // `params` keeps its initial values and construction still succeeds.
    if (orvEngineCache->getByKey(orv_pan_detect_capability_impl::keyOf(metric), dpi) == orvNoError ||
        orvEngineCache->getByKey("pan-default", dpi) == orvNoError)
      params = dpi.params;
    return orvNoError;
  }));
}

OrvPanDetectCapabilityImpl::~OrvPanDetectCapabilityImpl() = default;

// Scales a threshold by the square root of 3 for use on sums of three samples, and rounds positive
// values to the nearest: 100 gives 173.2 + 0.5, cut to 173. The result fits 16 bits up to a
// threshold of 18918.
std::int16_t OrvPanDetectCapabilityImpl::sumThreshold(std::int16_t threshold) {
  return static_cast<std::int16_t>(static_cast<std::int32_t>(threshold * std::sqrt(3.0) + 0.5));
}

// The modulation needed depends on the density. With made-up values of 80 for densityPercentile,
// -0.5 for the slope and 20 for modPercentile, a density of 60 asks for (60 - 80) * -0.5 + 20 = 30
// percent. From 80 percent density on, that limit no longer matters, but minModPercentile has to
// be reached in each case.
bool OrvPanDetectCapabilityImpl::isPanoramic(const OrvPanDetectParams &p, float densityPercent, float modPercent) {
  const float modLimit = (densityPercent - p.densityPercentile) * p.densToModSlope + p.modPercentile;
  return modPercent >= p.minModPercentile && (modPercent >= modLimit || densityPercent >= p.densityPercentile);
}

void OrvPanDetectCapabilityImpl::analyze(OrvErrorPtr &error, const OrvScenePtr &scene, const OrvImageData &image) {
  using namespace orv_pan_detect_capability_impl;
  error = orvGuard({kAnalyze, kOrvPanDetectCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (image.image == nullptr) return fail(105, kAnalyze, "Image buffer is empty.", __LINE__);
    OrvSceneContextPtr context;
    // The order matters: the scene is tested before it is used, and the context last, because a
    // successful call may still leave it empty.
    if (!scene || scene->getSceneContext(context) != orvNoError || !context)
      return fail(1, kAnalyze, "Can't get scene context.", __LINE__);
    // Below 36 x 24 no cell would have a pixel to average.
    if (image.width < kColumns || image.height < kRows)
      return fail(104, kAnalyze, "The image is smaller than 36 x 24 pixels.", __LINE__);
    // Cuts the size down to whole cells, leaving out the remainder at the right and bottom. An
    // image of 1000 x 700 uses 972 x 696, in cells of 27 x 29 pixels, and the last column and row
    // of the area are 971 and 695.
    const std::int32_t usedWidth = image.width / kColumns * kColumns, usedHeight = image.height / kRows * kRows;
    OrvImageData reduced;
    reduced.metric = image.metric;
    reduced.layout = image.layout;
    reduced.packing = image.packing;
    reduced.width = kColumns;
    reduced.height = kRows;
    reduced.nBands = 3;
    reduced.bitsPerPixel = 12;
    reduced.lineStride = 0;
    // First column, last row, last column, first row.
    const std::int32_t area[4] = {0, usedHeight - 1, usedWidth - 1, 0};
    OrvImageData source = image;
    const OrvErrorPtr averaged = source.blockAverage(reduced, nullptr, area);
    Row rows[4];
    // The measuring is a lambda of its own so that its early returns all come to the release of
    // `reduced` below. A failed average skips it and is passed on, with `results` left from
    // before.
    const OrvErrorPtr measured = averaged != orvNoError ? averaged : [&]() -> OrvErrorPtr {
      // Starts from fresh results, so that nothing of an earlier analysis is mixed in when a later
      // step fails.
      results = OrvPanDetectResults();
      results.nRows = kRows;
      results.nColumns = kColumns;
      std::int16_t dmin[3] = {};
      // Passed by address, so find() can change the pointer. If it is null afterwards, although
      // the call succeeded, the scene is taken to have no dmin and the reference comes from the
      // sba parameters.
      void *buffer = dmin;
      if (context->find("dmin", &buffer, sizeof dmin, true) != orvNoError)
        return fail(1, kAnalyze, "Error in find(OrvContextDmin, ...).", __LINE__);
      std::int16_t reference = 0, threshold = 0;
      if (buffer != nullptr) {
        for (int b = 0; b < 3; ++b) results.aDmin[b] = dmin[b];
        // The reference is a sum over three channels, like Row::sum(), so the two can be
        // subtracted directly.
        reference = static_cast<std::int16_t>(dmin[0] + dmin[1] + dmin[2]);
        threshold = params.dminThreshold;
        results.bUsedDmin = 1;
      } else {
        OrvSbaDPI sba;
        // The fallback brings its own threshold, fpoThreshold, as well as its own reference; the
        // two must be switched together.
        if (OrvErrorPtr selected = OrvSbaCapability::selectDpi(context, sba); selected != orvNoError) return selected;
        const std::int16_t *fpo = sba.params.fpo;
        reference = static_cast<std::int16_t>(fpo[0] + fpo[1] + fpo[2]);
        threshold = params.fpoThreshold;
      }
      const std::int16_t densThr = sumThreshold(threshold);
      // Despite its name the parameter is a fraction: 0.2 gives 24 * 0.2 + 0.5 = 5.3, so row 5. It
      // has to stay below about 0.979, or the index passes 23, the last row.
      results.iTopInterior = static_cast<std::int32_t>(kRows * params.topRowPercent + 0.5f);
      results.iBottomInterior = static_cast<std::int32_t>(kRows * params.bottomRowPercent + 0.5f);
      // The order of this table has to match the names given to rows[0] to rows[3] below.
      const struct {
        std::int32_t row;
        const char *failure;
      } wanted[] = {{0, "Can't extract first row of image."},
                    {kRows - 1, "Can't extract last row of image."},
                    {results.iTopInterior, "Can't extract top interior row of image."},
                    {results.iBottomInterior, "Can't extract bottom interior row of image."}};
      for (int r = 0; r < 4; ++r)
        if (reduced.copyRowPI(wanted[r].row, rows[r].data) != orvNoError) return fail(1, kAnalyze, wanted[r].failure, __LINE__);
      const Row &first = rows[0], &last = rows[1], &topInterior = rows[2], &bottomInterior = rows[3];
      std::int32_t filmBase = 0, modulated = 0;
      const std::int16_t modThr = sumThreshold(params.modThreshold);
      // Two rows of 36 cells give 72 tests for each count. An edge cell counts as film base when
      // it is at most densThr above the reference, so cells below the reference count too. An
      // interior cell counts as modulated when it is at least modThr above the edge cell of its
      // column; a difference downwards does not count.
      for (std::int32_t x = 0; x < kColumns; ++x) {
        filmBase += first.sum(x) - reference <= densThr ? 1 : 0;
        filmBase += last.sum(x) - reference <= densThr ? 1 : 0;
        modulated += topInterior.sum(x) - first.sum(x) >= modThr ? 1 : 0;
        modulated += bottomInterior.sum(x) - last.sum(x) >= modThr ? 1 : 0;
      }
      // Out of 72 tests: 54 film base cells give 5400 / 72 = 75 percent.
      results.densityPercent = static_cast<float>(filmBase * 100) / static_cast<float>(2 * kColumns);
      results.modPercent = static_cast<float>(modulated * 100) / static_cast<float>(2 * kColumns);
      results.bIsPanoramic = isPanoramic(params, results.densityPercent, results.modPercent) ? 1 : 0;
      return orvNoError;
    }();
    // Reached after success and after each returned failure, the averaging's own included.
    reduced.releaseMemory();
    return measured;
  });
}

// There is nothing to hand on, so a pack the caller still held is replaced by an empty handle and
// the call succeeds.
void OrvPanDetectCapabilityImpl::exportPack(OrvErrorPtr &error, OrvCapabilityParameterPackPtr &pack) {
  pack = OrvCapabilityParameterPackPtr();
  error = orvNoError;
}

std::int32_t OrvPanDetectCapabilityImpl::writeTags(TagPacker &packer, std::int32_t tag) {
  TagEntry *group = beginGroup(packer, tag, kGroupTag);
  // Without a group nothing is written, and the length answered is 0.
  if (group == nullptr) return 0;
  OrvPanDetectParams &p = params;
  OrvPanDetectResults &r = results;
  // The elements of a braced list are evaluated from left to right, so the entries reach the
  // packer in the order shown. Tags 101 to 108 are parameters and 201 to 208 results; a new one
  // needs its case in extractTags() too.
  return closeGroup(*group, {
                                putHeader(packer, "01.03"),
                                putShort(packer, 101, &p.fpoThreshold),
                                putShort(packer, 102, &p.dminThreshold),
                                putFloat(packer, 103, &p.densityPercentile),
                                putFloat(packer, 104, &p.topRowPercent),
                                putFloat(packer, 105, &p.bottomRowPercent),
                                putShort(packer, 106, &p.modThreshold),
                                putFloat(packer, 107, &p.modPercentile),
                                putFloat(packer, 108, &p.densToModSlope),
                                putLong(packer, 201, &r.nRows),
                                putLong(packer, 202, &r.nColumns),
                                putFloat(packer, 203, &r.densityPercent),
                                putLong(packer, 204, &r.iTopInterior),
                                putLong(packer, 205, &r.iBottomInterior),
                                putFloat(packer, 206, &r.modPercent),
                                putByte(packer, 207, &r.bUsedDmin),
                                putByte(packer, 208, &r.bIsPanoramic),
                            });
}

std::int32_t OrvPanDetectCapabilityImpl::extractTags(TagPacker &packer) {
  OrvPanDetectParams &p = params;
  OrvPanDetectResults &r = results;
  // Goes by the tag of each entry, not by its position, so the order of entries does not matter
  // here. A field whose tag is absent keeps the value it had.
  return readGroup(packer, [&](const TagEntry &entry) -> std::int32_t {
    switch (entry.getTag()) {
      case 101:
        return getShort(&entry, &p.fpoThreshold);
      case 102:
        return getShort(&entry, &p.dminThreshold);
      case 103:
        return getFloat(&entry, &p.densityPercentile);
      case 104:
        return getFloat(&entry, &p.topRowPercent);
      case 105:
        return getFloat(&entry, &p.bottomRowPercent);
      case 106:
        return getShort(&entry, &p.modThreshold);
      case 107:
        return getFloat(&entry, &p.modPercentile);
      case 108:
        return getFloat(&entry, &p.densToModSlope);
      case 201:
        return getLong(&entry, &r.nRows);
      case 202:
        return getLong(&entry, &r.nColumns);
      case 203:
        return getFloat(&entry, &r.densityPercent);
      case 204:
        return getLong(&entry, &r.iTopInterior);
      case 205:
        return getLong(&entry, &r.iBottomInterior);
      case 206:
        return getFloat(&entry, &r.modPercent);
      case 207:
        // Reads back what writeTags() stored with putByte; the types have to agree for each tag.
        return getChar(&entry, &r.bUsedDmin);
      case 208:
        return getChar(&entry, &r.bIsPanoramic);
      default:
        // Tells readGroup that the tag is not one of this group's fields.
        return -1;
    }
  });
}
