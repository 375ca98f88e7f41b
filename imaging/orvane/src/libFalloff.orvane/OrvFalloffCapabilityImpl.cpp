/*
 * Chooses a scene's falloff settings from the cache and brightens images toward the corners to
 * make up for lens falloff. Construction either copies given settings or derives a cache key from
 * the scene context, and it reports failure through the status. analyze then stores the exposure
 * level, and runFalloff decides whether applyFalloff and exportPack do anything. The same params
 * are also written to and read from a tag group, together with the flags of the facade behind
 * tagHeader.
 */
#include "OrvFalloffCapabilityImpl.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "OrvCache.h"
#include "OrvCapability.h"
#include "OrvFalloffDPI.h"
#include "OrvFalloffOperand.h"
#include "orvEngineState.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvPropagateError.h"

namespace orv_falloff_capability_impl {

const char *const kOrvFalloffCapabilityImplFile = "src\\libFalloff.orvane\\OrvFalloffCapabilityImpl";
const char *const kConstructor = "OrvFalloffCapabilityImpl::OrvFalloffCapabilityImpl";

// The single-use cameras' range of the film identification word.
constexpr std::uint32_t kSingleUseFirst = 800000000u;
constexpr std::uint32_t kSingleUseLast = 998999999u;
constexpr std::uint32_t kAidSize = 1100;
// Byte offset of the film word inside the block; its four bytes end at 672, well within the 1100.
constexpr std::uint32_t kAidWord = 668;
constexpr std::int32_t kGroupCode = 1204;

// Whether the context holds `name` with exactly `size` bytes.
bool found(const OrvSceneContextPtr &context, const char *name, void *value, std::uint32_t size) {
  // find receives the address of this local pointer, so it can change it without touching the
  // caller's. A null afterwards counts as not found.
  void *buffer = value;
  return context && context->find(name, &buffer, size, true) == orvNoError && buffer != nullptr;
}

// Separates a miss from a failure: an absent key returns no error with got false, while a cache
// error is returned as such. The caller relies on this to try its next key after a miss.
OrvErrorPtr fetch(const std::string &key, OrvFalloffDPI &dpi, bool &got) {
  got = false;
  OrvCacheToken token = OrvInvalidToken;
  if (OrvErrorPtr error = orvEngineCache->lookup(token, key); error != orvNoError) return error;
  if (token == OrvInvalidToken) return orvNoError;
  if (OrvErrorPtr error = orvEngineCache->getByKey(key, dpi); error != orvNoError) return error;
  got = true;
  return orvNoError;
}

}  // namespace orv_falloff_capability_impl

OrvFalloffCapabilityImpl::OrvFalloffCapabilityImpl(OrvScenePtr scene, const std::string &,
                                                   const OrvFalloffParams *given) {
  // Given settings bypass the scene and the cache, so this path works without either.
  if (given != nullptr) {
    params = *given;
    return;
  }
  setStatus(orvGuard(
      {orv_falloff_capability_impl::kConstructor, orv_falloff_capability_impl::kOrvFalloffCapabilityImplFile, __LINE__},
      [&] { return construct(scene); }));
}

OrvFalloffCapabilityImpl::~OrvFalloffCapabilityImpl() = default;

// Yields the source part of the cache key, so each word must match the spelling in the settings
// file names. A missing or unlisted type falls back to the default word.
std::string OrvFalloffCapabilityImpl::sourceTypeWord(const OrvSceneContextPtr &context) {
  std::int32_t type = 0;
  if (!orv_falloff_capability_impl::found(context, "sourceType", &type, sizeof type)) return "default";
  switch (type) {
    case 1: return "NEGATIVE_35";
    case 2: return "NEGATIVE_APS";
    case 3:
    case 4: return "CHROME_35";
    case 5: return "DIGITAL_CAMERA";
    case 6: return "SCANNED_PRINT";
    case 7: return "ARCHIVE";
    default: return "default";
  }
}

std::string OrvFalloffCapabilityImpl::singleUseWord(const OrvSceneContextPtr &context) {
  std::vector<unsigned char> aid(orv_falloff_capability_impl::kAidSize);
  if (orv_falloff_capability_impl::found(context, "aid", aid.data(), orv_falloff_capability_impl::kAidSize)) {
    std::uint32_t word = 0;
    // Copied bytewise because the offset in a byte buffer promises no alignment for a 32-bit read.
    // The word is taken in the machine's own byte order.
    std::memcpy(&word, aid.data() + orv_falloff_capability_impl::kAidWord, sizeof word);
    if (word >= orv_falloff_capability_impl::kSingleUseFirst && word <= orv_falloff_capability_impl::kSingleUseLast)
      return "YES";
  }
  // A film word outside the range does not settle the answer; the separate flag can still say YES.
  std::uint8_t singleUse = 0;
  if (orv_falloff_capability_impl::found(context, "isSingleUse", &singleUse, 1) && singleUse != 0) return "YES";
  return "NO";
}

OrvErrorPtr OrvFalloffCapabilityImpl::construct(const OrvScenePtr &scene) {
  const char *const function = orv_falloff_capability_impl::kConstructor;
  if (!scene || scene->getOwningOrder() == nullptr)
    return OrvError::create(1, function, "Scene does not belong to an order.",
                            orv_falloff_capability_impl::kOrvFalloffCapabilityImplFile, __LINE__);
  OrvSceneContextPtr context;
  if (scene->getSceneContext(context) != orvNoError || !context)
    return OrvError::create(1, function, "Can't get scene context.",
                            orv_falloff_capability_impl::kOrvFalloffCapabilityImplFile, __LINE__);
  if (orvEngineCache == nullptr)
    return OrvError::create(8, function, "Orvane cache does not exist.",
                            orv_falloff_capability_impl::kOrvFalloffCapabilityImplFile, __LINE__);
  const std::string singleUse = singleUseWord(context);
  // Tries the scene's own type, then the default, keeping the single-use word fixed. Type 1
  // without single use looks for "falloff-srcType-SUC-NEGATIVE_35-NO.dpi", then
  // "falloff-srcType-SUC-default-NO.dpi". If the type is already the default, the same key is
  // tried twice.
  for (const std::string &type : {sourceTypeWord(context), std::string("default")}) {
    OrvFalloffDPI file;
    bool got = false;
    const std::string key = "falloff-srcType-SUC-" + type + "-" + singleUse + ".dpi";
    // A cache error ends the search at once; a plain miss moves on to the default.
    if (OrvErrorPtr error = orv_falloff_capability_impl::fetch(key, file, got); error != orvNoError)
      return orvPropagateError(error, function, orv_falloff_capability_impl::kOrvFalloffCapabilityImplFile, __LINE__);
    if (got) {
      params = file.params;
      return orvNoError;
    }
  }
  return OrvError::create(8, function, "FALLOFF dpi not found.",
                          orv_falloff_capability_impl::kOrvFalloffCapabilityImplFile, __LINE__);
}

OrvErrorPtr OrvFalloffCapabilityImpl::analyze(const OrvSceneContextPtr &, float exposureLevel) {
  // Leaves the settings from construction untouched. The correction formula in applyFalloff does
  // not use the level.
  params.exposure_level = exposureLevel;
  return orvNoError;
}

OrvErrorPtr OrvFalloffCapabilityImpl::applyFalloff(OrvImageData &image) const {
  const char *const function = "OrvFalloffCapabilityImpl::applyFalloff";
  // Comes before the buffer check, so with the correction off even an empty image returns success.
  if (!runFalloff()) return orvNoError;
  if (image.image == nullptr || image.width <= 0 || image.height <= 0 || image.nBands <= 0)
    return OrvError::create(105, function, "Image buffer is empty.",
                            orv_falloff_capability_impl::kOrvFalloffCapabilityImplFile, __LINE__);
  const std::int32_t width = image.width, height = image.height;
  const std::int32_t d = width * width + height * height;
  const double diagonal = std::sqrt(static_cast<double>(d));
  // Covers radii from the centre to the corner. A 300 x 400 image has a diagonal of 500 and gets
  // 251 entries, indices 0 to 250.
  const auto count = static_cast<std::int32_t>(1 + static_cast<std::int32_t>(diagonal / 2.0));
  // The field angle at which cos^4 has lost `stops` stops, and the focal
  // length in pixels that puts it at the corner.
  const double q = std::pow(0.5, params.stops / 4.0);
  const double theta = std::acos(q);
  const auto f = static_cast<std::int32_t>(diagonal / (2.0 * std::tan(theta)));
  // A frame too small for the angle has no focal length to divide by.
  if (f <= 0)
    return OrvError::create(105, function, "The focal length of the correction is 0.",
                            orv_falloff_capability_impl::kOrvFalloffCapabilityImplFile, __LINE__);
  // Squared in 64 bits, since a focal length above 46340 would overflow 32.
  const std::int64_t focal = static_cast<std::int64_t>(f) * f;
  std::vector<std::int16_t> correction;
  try {
    correction.resize(static_cast<std::size_t>(count));
  } catch (const std::bad_alloc &) {
    return OrvError::create(202, function, "Failed creating correction vector.",
                            orv_falloff_capability_impl::kOrvFalloffCapabilityImplFile, __LINE__);
  }
  for (std::int32_t i = 0; i < count; ++i) {
    const double r2 = static_cast<double>(i + 1) * (i + 1);
    // log10(1 + r2 / focal) is the logarithmic form of the cosine law, so the lift is added to
    // samples rather than multiplied. With f = 388 and a scale of 1000, the last entry has r2 =
    // 63001 and comes to 151.
    const double value = params.scale * std::log10((r2 + static_cast<double>(focal)) / static_cast<double>(focal));
    // Capped before narrowing so that a large value cannot wrap to a negative lift.
    correction[i] = static_cast<std::int16_t>(value >= 32767.0 ? 32767 : static_cast<std::int32_t>(value));
  }
  std::ptrdiff_t line = 0, pixel = 0;
  // Stepping by the image's own line, pixel and band increments lets one loop serve interleaved
  // and planar layouts.
  image.getIncrements(line, pixel);
  const std::ptrdiff_t band = image.getBandIncrement();
  const auto top = static_cast<std::int16_t>(params.max);
  for (std::int32_t y = 0; y < height; ++y) {
    // The centre is the truncated half: with four rows it is row 2, and the offsets run from -2 to
    // 1.
    const std::int32_t dy = y - height / 2;
    for (std::int32_t x = 0; x < width; ++x) {
      const std::int32_t dx = x - width / 2;
      const auto r = static_cast<std::int32_t>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
      const std::int16_t lift = correction[r < count ? r : count - 1];
      // Comparing with max - lift before adding keeps the sum from passing max. With max 4095 and
      // lift 151 the limit is 3944: a sample of 3943 becomes 4094, and anything from 3944 up
      // becomes 4095. All bands of a pixel share the same lift.
      const auto limit = static_cast<std::int16_t>(params.max - lift);
      orvPixel_t *sample = image.image + y * line + x * pixel;
      for (std::int32_t b = 0; b < image.nBands; ++b, sample += band)
        *sample = *sample < limit ? static_cast<orvPixel_t>(*sample + lift) : top;
    }
  }
  return orvNoError;
}

OrvErrorPtr OrvFalloffCapabilityImpl::exportPack(OrvCapabilityParameterPackPtr &pack) const {
  const char *const function = "OrvFalloffCapabilityImpl::export";
  return orvGuard({function, orv_falloff_capability_impl::kOrvFalloffCapabilityImplFile, __LINE__},
                  [&]() -> OrvErrorPtr {
                    pack = OrvCapabilityParameterPackPtr();
                    // Nothing to export is a success with an empty pack, so callers must test the
                    // pack as well as the error.
                    if (!runFalloff()) return orvNoError;
                    OrvCapabilityParameterPackPtr made(new (std::nothrow) OrvCapabilityParameterPack("falloff"));
                    if (!made)
                      return OrvError::create(202, function, "Failed in 'new OrvCapabilityParameterPack'.",
                                              orv_falloff_capability_impl::kOrvFalloffCapabilityImplFile, __LINE__);
                    // The operand carries the correction's three parameters; the exposure values
                    // stay out of the pack.
                    OrvOperandPtr operand(new (std::nothrow) OrvFalloffOperand(params.scale, params.max, params.stops));
                    if (!operand)
                      return OrvError::create(202, function, "Failed in 'new OrvFalloffOperand'.",
                                              orv_falloff_capability_impl::kOrvFalloffCapabilityImplFile, __LINE__);
                    if (OrvErrorPtr error = made->addOperand(operand); error != orvNoError)
                      return orvPropagateError(error, function,
                                               orv_falloff_capability_impl::kOrvFalloffCapabilityImplFile, __LINE__);
                    // Handed over as the last step, so a failure above leaves the caller's pack
                    // empty rather than half built.
                    pack = made;
                    return orvNoError;
                  });
}

OrvErrorPtr OrvFalloffCapabilityImpl::getParams(OrvFalloffParams &out) const {
  out = params;
  return orvNoError;
}

std::int32_t OrvFalloffCapabilityImpl::writeTags(TagPacker &packer, std::int32_t tag) {
  TagEntry *group = beginGroup(packer, tag, orv_falloff_capability_impl::kGroupCode);
  if (group == nullptr) return 0;
  // Stand for the three flags when no facade is attached: analysis and export enabled, analysis
  // not complete.
  std::uint8_t header[3] = {1, 1, 0};
  if (tagHeader != nullptr) {
    header[0] = tagHeader->isAnalysisEnabled ? 1 : 0;
    header[1] = tagHeader->isExportEnabled ? 1 : 0;
    header[2] = tagHeader->isAnalysisComplete ? 1 : 0;
  }
  // A braced list is evaluated left to right, which fixes the order of the fields in the group.
  const std::int32_t puts[] = {
      putString(packer, 1, "01.03"),          putByte(packer, 2, &header[0]),
      putByte(packer, 3, &header[1]),         putByte(packer, 4, &header[2]),
      putLong(packer, 101, &params.scale),    putLong(packer, 102, &params.max),
      putFloat(packer, 103, &params.stops),   putFloat(packer, 104, &params.exposure_min),
      putFloat(packer, 105, &params.exposure_max), putFloat(packer, 106, &params.exposure_level),
  };
  std::int32_t sum = 0;
  for (const std::int32_t written : puts) {
    // All the puts have already run here; one that wrote nothing makes the whole group count as
    // failed, and its byte count is not set.
    if (written <= 0) return 0;
    sum += written;
  }
  group->setByteCount(sum);
  return sum;
}

std::int32_t OrvFalloffCapabilityImpl::extractTags(TagPacker &packer) {
  return readFields(packer, [&](const TagEntry &entry) -> std::int32_t {
    const std::int32_t tag = entry.getTag();
    switch (tag) {
      // The version string is skipped without being compared.
      case 1: return 0;
      case 2:
      case 3:
      case 4: {
        unsigned char flag = 0;
        // Read even without a facade, so the result still reports whether the field was readable.
        const std::int32_t got = getChar(&entry, &flag);
        if (tagHeader != nullptr) {
          // Listed in the order writeTags uses for tags 2, 3 and 4, so tag - 2 is the index.
          // Changing one order requires changing the other.
          bool *const flags[] = {&tagHeader->isAnalysisEnabled, &tagHeader->isExportEnabled,
                                 &tagHeader->isAnalysisComplete};
          *flags[tag - 2] = flag != 0;
        }
        return got;
      }
      case 101: return getLong(&entry, &params.scale);
      case 102: return getLong(&entry, &params.max);
      case 103: return getFloat(&entry, &params.stops);
      case 104: return getFloat(&entry, &params.exposure_min);
      case 105: return getFloat(&entry, &params.exposure_max);
      case 106: return getFloat(&entry, &params.exposure_level);
      // An unknown tag gives a negative result, unlike the 0 for the skipped version field.
      default: return -1;
    }
  });
}
