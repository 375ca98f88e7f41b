/*
 * Chooses a parameter set when built and turns a scene's values into one table entry when
 * analysed. The constructor reads the source type from the scene context, maps it to a cache key
 * and copies the cached set, so later changes in the cache don't reach an existing object. analyze
 * reads the source type again, from the scene it is given, and that type decides the table, row
 * and column, or a fixed value instead of a lookup. The outcome stays in sharpenAdjust, where
 * getResults and print pick it up.
 */
#include "OrvSharpenAdjustCapabilityImpl.h"

#include <cmath>
#include <string>

#include "OrvCache.h"
#include "OrvSharpenAdjustDPI.h"
#include "orvContextOfOrderScene.h"
#include "orvEngineState.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvPropagateError.h"

namespace orv_sharpen_adjust_capability_impl {

const char *const kOrvSharpenAdjustCapabilityImplFile =
    "src\\libSharpenAdjust.orvane\\OrvSharpenAdjustCapabilityImpl";
const char *const kDefaultKey = "sharpenAdjust-default";

enum class Rule { none, colorNegative, colorPositive, digitalCamera };

// The groups follow the key names in keyOf and must change together with them. Types 6, 7 and 8
// have a key but no rule: a set is loaded for them, yet analyze gives kNoAdjustment.
Rule ruleOf(std::int32_t sourceType) {
  switch (sourceType) {
    case 1:
    case 2:
    case 9:
    case 11:
      return Rule::colorNegative;
    case 3:
    case 4:
    case 10:
    case 12:
      return Rule::colorPositive;
    case 5:
      return Rule::digitalCamera;
    default:
      return Rule::none;
  }
}

// Half a level a row, from level -8 (row 0) on; a level above 8 has no row.
double rowOf(float level) { return level <= -8.0f ? 0.0 : std::trunc(2.0 * (static_cast<double>(level) + 8.0)); }

std::int32_t columnOf(std::int32_t iso) {
  // Each limit is the highest speed of its column: 100 stops at column 2, 101 moves on to 3,
  // anything above 800 ends in 6, and zero or a negative speed stays in 0. Six limits make the
  // seven columns of the table.
  const std::int32_t limits[] = {25, 50, 100, 200, 400, 800};
  std::int32_t column = 0;
  while (column < 6 && iso > limits[column]) ++column;
  return column;
}

// The source type, 4 bytes of the context; false when it is not there.
OrvErrorPtr readSourceType(const OrvSceneContextPtr &context, std::int32_t &sourceType, bool &found) {
  void *buffer = &sourceType;
  OrvErrorPtr error = context->find("sourceType", &buffer, 4, true);
  // An error-free find that leaves a null buffer also counts as not found, so callers have to look
  // at both the error and the flag.
  found = error == orvNoError && buffer != nullptr;
  return error;
}

}  // namespace orv_sharpen_adjust_capability_impl

using orv_sharpen_adjust_capability_impl::kOrvSharpenAdjustCapabilityImplFile;

const char *OrvSharpenAdjustCapabilityImpl::keyOf(std::int32_t sourceType) {
  // Entry n - 1 belongs to source type n, so the order matters; type 8 has the default key as its
  // own.
  const char *const keys[] = {"sharpenAdjust-colorNegative35",  "sharpenAdjust-colorNegativeAPS",
                              "sharpenAdjust-colorPositive35",  "sharpenAdjust-colorPositiveAPS",
                              "sharpenAdjust-digitalCamera",    "sharpenAdjust-scannedPrint",
                              "sharpenAdjust-archive",          orv_sharpen_adjust_capability_impl::kDefaultKey,
                              "sharpenAdjust-colorNegative120", "sharpenAdjust-colorPositive120",
                              "sharpenAdjust-colorNegative110", "sharpenAdjust-colorPositive110"};
  // Keeps the index within the twelve entries; 0, negative and larger types fall back to the
  // default key.
  if (sourceType < 1 || sourceType > 12) return orv_sharpen_adjust_capability_impl::kDefaultKey;
  return keys[sourceType - 1];
}

OrvSharpenAdjustCapabilityImpl::OrvSharpenAdjustCapabilityImpl(const OrvScenePtr &scene,
                                                               const OrvSharpenAdjustParams *given) {
  const char *const function = "OrvSharpenAdjustCapabilityImpl::OrvSharpenAdjustCapabilityImpl";
  setStatus(orvGuard({function, kOrvSharpenAdjustCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    // A given set bypasses the scene, the context and the cache altogether.
    if (given != nullptr) {
      params = *given;
      return orvNoError;
    }
    OrvSceneContextPtr context;
    if (OrvErrorPtr error =
            orvContextOfOrderScene(scene, context, function, kOrvSharpenAdjustCapabilityImplFile, __LINE__);
        error != orvNoError)
      return error;
    std::int32_t sourceType = 0;
    bool found = false;
    if (orv_sharpen_adjust_capability_impl::readSourceType(context, sourceType, found) != orvNoError || !found)
      return OrvError::createFromString(1, function, std::string("Can't find '") + "sourceType" + "' in scene context.",
                                        kOrvSharpenAdjustCapabilityImplFile, __LINE__);
    if (orvEngineCache == nullptr)
      return OrvError::create(8, function, "Orvane cache does not exist.", kOrvSharpenAdjustCapabilityImplFile,
                              __LINE__);
    OrvSharpenAdjustDPI dpi;
    // The default key is looked up only when the first lookup fails. With neither in the cache the
    // constructor still succeeds, and the all-zero tables of a new set make each lookup give 0.
    if (orvEngineCache->getByKey(keyOf(sourceType), dpi) == orvNoError ||
        orvEngineCache->getByKey(orv_sharpen_adjust_capability_impl::kDefaultKey, dpi) == orvNoError)
      params = dpi.params;
    else
      params = OrvSharpenAdjustParams();
    return orvNoError;
  }));
}

OrvSharpenAdjustCapabilityImpl::~OrvSharpenAdjustCapabilityImpl() = default;

OrvErrorPtr OrvSharpenAdjustCapabilityImpl::analyze(const OrvScenePtr &scene, float level, std::int32_t iso,
                                                    float contrastValue, float noiseValue, float sharpeningValue,
                                                    float fleshValue) {
  using namespace orv_sharpen_adjust_capability_impl;
  const char *const function = "OrvSharpenAdjustCapabilityImpl::analyze";
  // An error raised before the switch leaves sharpenAdjust at its earlier value, so callers must
  // go by the returned error and not by the number.
  return orvGuard({function, kOrvSharpenAdjustCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    OrvSceneContextPtr context;
    if (!scene) return OrvError::create(1, function, "Can't get scene context.", kOrvSharpenAdjustCapabilityImplFile, __LINE__);
    if (OrvErrorPtr error = scene->getSceneContext(context); error != orvNoError)
      return orvPropagateError(error, function, kOrvSharpenAdjustCapabilityImplFile, __LINE__);
    std::int32_t sourceType = 0;
    bool found = false;
    if (OrvErrorPtr error = readSourceType(context, sourceType, found); error != orvNoError) {
      orvAddContext(error, function, "Error searching for source type in scene context",
                    kOrvSharpenAdjustCapabilityImplFile, __LINE__);
      return error;
    }
    if (!found)
      return OrvError::create(1, function, "Could not get source type.", kOrvSharpenAdjustCapabilityImplFile,
                              __LINE__);

    // Only a colour negative can swap this for the low or high table.
    const float *table = params.aNormalSharpeningTbl;
    double row = 0;
    double column = 0;
    switch (ruleOf(sourceType)) {
      case Rule::colorNegative: {
        // Level 8 is row 32, the last one; anything above it succeeds with 0 and no lookup.
        if (level > 8.0f) {
          sharpenAdjust = 0;
          return orvNoError;
        }
        const float s = contrastValue * params.contrastWeight + noiseValue * params.noiseWeight +
                        sharpeningValue * params.sharpeningWeight + fleshValue * params.fleshWeight;
        // Both thresholds are inclusive and the low one is tested first, so it wins if the two
        // overlap. With the default weights the sum is 0, which lies between -1000 and 1000 and
        // keeps the normal table.
        if (s <= params.lowThreshold)
          table = params.aLowSharpeningTbl;
        else if (s >= params.highThreshold)
          table = params.aHighSharpeningTbl;
        // Level 1.5 gives trunc(2 * 9.5) = 19, and 1.9 gives trunc(19.8), also 19: a level between
        // two rows takes the lower one.
        row = rowOf(level);
        column = columnOf(iso);
        break;
      }
      case Rule::colorPositive:
        if (level > 8.0f) {
          sharpenAdjust = 0;
          return orvNoError;
        }
        row = rowOf(level);
        // The column a film speed of 51 to 100 would get; the speed passed in plays no part here.
        column = 2;
        break;
      case Rule::digitalCamera:
        // Exactly -1 marks a scene without adjustment; -0.9 or -1.1 goes on to row 0.
        if (level == -1.0f) {
          sharpenAdjust = kNoAdjustment;
          return orvNoError;
        }
        // The column stays 0, so only entries 0, 7 and 14 are read: for levels up to 1, up to 2
        // and above 2.
        row = level <= 1.0f ? 0 : level <= 2.0f ? 1 : 2;
        break;
      case Rule::none:
        sharpenAdjust = kNoAdjustment;
        return orvNoError;
    }
    // Only a level that is no number gets here without a row in the table;
    // it is checked before it becomes an index.
    const double index = row * OrvSharpenAdjustParams::kColumns + column;
    // Written as a negated range test because comparisons with NaN are false: "index < 0 || index
    // >= kEntries" would let NaN through to the integer cast, which is undefined for it. The
    // highest valid index is 32 * 7 + 6 = 230.
    if (!(index >= 0 && index < OrvSharpenAdjustParams::kEntries)) {
      // Replaces the value of an earlier analysis, so a stale adjustment can't be read after this
      // error.
      sharpenAdjust = kNoAdjustment;
      return OrvError::create(1, function, "Invalid sharpen adjust table position.",
                              kOrvSharpenAdjustCapabilityImplFile, __LINE__);
    }
    sharpenAdjust = table[static_cast<std::int32_t>(index)];
    return orvNoError;
  });
}

OrvErrorPtr OrvSharpenAdjustCapabilityImpl::getResults(OrvSharpenAdjustResults &results) const {
  results.sharpenAdjust = sharpenAdjust;
  return orvNoError;
}

std::ostream &OrvSharpenAdjustCapabilityImpl::print(std::ostream &stream) const {
  OrvSharpenAdjustResults results;
  getResults(results);
  return stream << params << results;
}
