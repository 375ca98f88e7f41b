/*
 * Turns the mean brightness of an image into an exposure level by table lookup. The constructor
 * picks a table by the scene's source type and copies it out of the engine's cache, so later calls
 * don't touch the cache. Analyze averages the band means, maps the average to a column and the
 * scene's metric to a row, and keeps both the average and the level. The record and the tag form
 * are written from these members, and extractTags fills the same members from stored tags.
 */
#include "OrvCalcExposureCapabilityImpl.h"

#include <algorithm>

#include "OrvBytesOut.h"
#include "OrvCache.h"
#include "orvContextOfOrderScene.h"
#include "orvEngineState.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvReadContextWord.h"

namespace orv_calc_exposure_capability_impl {

const char *const kOrvCalcExposureCapabilityImplFile = "src\\libCalcExposure.orvane\\OrvCalcExposureCapabilityImpl";
// Array element kind of single-precision floats.
constexpr std::int32_t kFloatKind = 8;

OrvErrorPtr fail(std::uint32_t code, const char *function, const char *message, std::int32_t line) {
  return OrvError::create(code, function, message, kOrvCalcExposureCapabilityImplFile, line);
}

// The order of the tests matters: a null scene is not called, and a call that succeeds but yields
// a null context still counts as a failure. The line is the caller's, so the error points to the
// place that asked.
OrvErrorPtr contextOf(const OrvScenePtr &scene, OrvSceneContextPtr &context, const char *function,
                      std::int32_t line) {
  if (!scene || scene->getSceneContext(context) != orvNoError || !context)
    return fail(1, function, "Can't get scene context.", line);
  return orvNoError;
}

}  // namespace orv_calc_exposure_capability_impl

using orv_calc_exposure_capability_impl::fail;

OrvCalcExposureCapabilityImpl::OrvCalcExposureCapabilityImpl(const OrvScenePtr &scene) {
  using namespace orv_calc_exposure_capability_impl;
  const char *const function = "OrvCalcexposureCapabilityImpl::OrvCalcExposureCapabilityImpl";
  setStatus(orvGuard({function, kOrvCalcExposureCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    OrvSceneContextPtr context;
    if (OrvErrorPtr error =
            orvContextOfOrderScene(scene, context, function, kOrvCalcExposureCapabilityImplFile, __LINE__);
        error != orvNoError)
      return error;
    std::int32_t sourceType = 0;
    if (!orvReadContextWord(context, "sourceType", sourceType))
      return fail(1, function, "Can't find 'sourceType' in scene context.", __LINE__);
    if (orvEngineCache == nullptr) return fail(8, function, "Orvane cache does not exist.", __LINE__);
    OrvCalcExposureDPI dpi;
    // Tries the table for the source type, then the default one, and if neither can be read falls
    // back to a newly constructed one, which also discards anything a failed read left in dpi. A
    // missing table is therefore not an error, unlike a missing cache or sourceType.
    if (orvEngineCache->getByKey(keyOf(sourceType), dpi) != orvNoError &&
        orvEngineCache->getByKey("exposure-default", dpi) != orvNoError)
      dpi = OrvCalcExposureDPI();
    std::copy(dpi.table, dpi.table + OrvCalcExposureDPI::kValues, table);
    return orvNoError;
  }));
}

OrvCalcExposureCapabilityImpl::~OrvCalcExposureCapabilityImpl() = default;

// Types outside 1 to 7 map to the default key. The constructor then asks for that same key a
// second time if the first read fails.
const char *OrvCalcExposureCapabilityImpl::keyOf(std::int32_t sourceType) {
  switch (sourceType) {
    case 1:
    case 2:
      return "exposure-colorNegative";
    case 3:
    case 4:
      return "exposure-colorPositive";
    case 5:
      return "exposure-digitalCamera";
    case 6:
      return "exposure-scannedPrint";
    case 7:
      return "exposure-archive";
    default:
      return "exposure-default";
  }
}

// Column 0 takes everything up to 400, negative values included; after that each column spans 250,
// with the upper end belonging to it. 401 and 650 give 1, 651 gives 2, 3150 gives 11, and from
// 3151 on the result stays at 12, the last column.
int OrvCalcExposureCapabilityImpl::binOf(std::int32_t neutral) {
  if (neutral <= 400) return 0;
  return static_cast<int>(std::min<std::int64_t>((static_cast<std::int64_t>(neutral) - 400 + 249) / 250, 12));
}

OrvErrorPtr OrvCalcExposureCapabilityImpl::Analyze(const OrvScenePtr &scene, const OrvImageData &image) {
  using namespace orv_calc_exposure_capability_impl;
  const char *const function = "OrvCalcExposureCapabilityImpl::Analyze";
  return orvGuard({function, kOrvCalcExposureCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    OrvImageData source = image;
    std::int16_t means[3] = {};
    if (OrvErrorPtr error = source.calcBandMeans(means[0], means[1], means[2]); error != orvNoError) return error;
    // The sum is formed in int, so three 16-bit means can't overflow it, and the division drops
    // the remainder: 1000, 1100 and 1201 give 1100, which is column 3. The average is stored
    // before the context is read, so a later error leaves it updated and exposureLevel as it was.
    neutralAvg = (means[0] + means[1] + means[2]) / 3;
    const int bin = binOf(neutralAvg);
    OrvSceneContextPtr context;
    if (OrvErrorPtr error = contextOf(scene, context, function, __LINE__); error != orvNoError) return error;
    std::int32_t metric = 0;
    if (!orvReadContextWord(context, "metric", metric))
      return fail(1, function, "Could not get image metric.", __LINE__);
    const int row = metric == ORV_ROM12 ? 1 : 0;
    // The two rows lie one after the other, 13 values each. Column 3 is index 3 in row 0 and index
    // 16 in row 1, which is used for ORV_ROM12 alone.
    exposureLevel = table[row * OrvCalcExposureDPI::kColumns + bin];
    return orvNoError;
  });
}

OrvErrorPtr OrvCalcExposureCapabilityImpl::getExposureLevel(float &level) {
  level = exposureLevel;
  return orvNoError;
}

// Writes 4 bytes for the average and 26 times 4 for the table, 108 in all, without checking the
// buffer. The average must stay first, because the facade's print reads it from the start of the
// record.
OrvErrorPtr OrvCalcExposureCapabilityImpl::getExposureRecord(void *record) {
  OrvBytesOut out(record);
  out.put(neutralAvg);
  for (float value : table) out.put(value);
  return orvNoError;
}

std::int32_t OrvCalcExposureCapabilityImpl::writeTags(TagPacker &packer, std::int32_t tag) {
  TagEntry *group = beginGroup(packer, tag, kGroupTag);
  if (group == nullptr) return 0;
  // Elements of a braced list are evaluated from left to right, so the header is put first and the
  // tags follow in rising order. The array size is given in bytes, as extractTags expects it.
  return closeGroup(*group, {putHeader(packer, "01.01"), putLong(packer, 101, &neutralAvg),
                             putArray(packer, 102, table, static_cast<std::int32_t>(sizeof table),
                                      orv_calc_exposure_capability_impl::kFloatKind),
                             putFloat(packer, 103, &exposureLevel)});
}

// Values go straight into the members, so a group that fails partway leaves the earlier ones
// replaced. A tag other than 101 to 103 is answered with -1.
std::int32_t OrvCalcExposureCapabilityImpl::extractTags(TagPacker &packer) {
  return readGroup(packer, [&](const TagEntry &entry) -> std::int32_t {
    switch (entry.getTag()) {
      case 101:
        return getLong(&entry, &neutralAvg);
      case 102:
        // Exactly the table: a longer array would run past it.
        if (entry.getDataCount() != static_cast<std::int32_t>(sizeof table)) return -1;
        return getArray(&entry, table);
      case 103:
        return getFloat(&entry, &exposureLevel);
      default:
        return -1;
    }
  });
}
