/*
 * Computes a sharpening recommendation as a weighted sum of picture properties and the caller's
 * arguments. The weights come from a parameter file that analyze selects for the scene, through
 * the same mapping that initialize hands to the loader. Film speed, JPEG quality, focal length and
 * picture size are read from the scene context into members and limited to fixed ranges before
 * they enter the sum. Where an optional value is absent, the member's present value is used, while
 * a failed look-up ends the analysis. The getters return copies of what the members hold.
 */
#include "OrvSharpenRecommendCapabilityImpl.h"

#include <cmath>

#include "OrvCoreMisc.h"
#include "OrvInitializeMapping.h"
#include "OrvSharpenRecommendDpi.h"
#include "orvEstimateJpegQuality.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvPropagateError.h"
#include "orvSharpenRecommendMapping.h"

namespace orv_sharpen_recommend_capability_impl {

const char *const kOrvSharpenRecommendCapabilityImplFile =
    "src\\libSharpenRecommend.orvane\\OrvSharpenRecommendCapabilityImpl";
const char *const kAnalyze = "OrvSharpenRecommendCapabilityImpl::analyze";

// Keeps a missing value apart from a failed look-up: the first lets the analysis go on, the second
// ends it with an error.
enum class Lookup { absent, found, failed };

// One value of exactly its own size; a value stored with another size is a
// failed look-up.
template <class T>
Lookup lookUp(const OrvSceneContextPtr &context, const char *name, T &value) {
  // The context receives the address of this pointer, not just the pointer, so it can signal
  // absence by setting it to null; that is tested after the call.
  void *buffer = &value;
  if (context->find(name, &buffer, sizeof value, true) != orvNoError) return Lookup::failed;
  return buffer == nullptr ? Lookup::absent : Lookup::found;
}

// The line comes in as an argument so that the error names the failing step in analyze and not
// this helper.
OrvErrorPtr withContext(const OrvErrorPtr &error, std::int32_t line) {
  return orvPropagateError(error, kAnalyze, kOrvSharpenRecommendCapabilityImplFile, line);
}

OrvErrorPtr findFailed(std::int32_t line) {
  return OrvError::create(1, kAnalyze, "Failed in OrvSceneContext::find().", kOrvSharpenRecommendCapabilityImplFile,
                          line);
}

// All three arguments must have the same type, which is why callers write 100.0f for a float and
// 10.0 for a double. A NaN fails both comparisons and is returned unchanged.
template <class T>
T clamped(T value, T low, T high) {
  return value > high ? high : value < low ? low : value;
}

// The lower limit also keeps the height from being zero where readImageSize divides by it: a
// stored 0 becomes 64.
std::uint32_t clampedSize(std::uint32_t size) { return clamped<std::uint32_t>(size, 64, 6000); }

}  // namespace orv_sharpen_recommend_capability_impl

using orv_sharpen_recommend_capability_impl::kAnalyze;
using orv_sharpen_recommend_capability_impl::kOrvSharpenRecommendCapabilityImplFile;
using orv_sharpen_recommend_capability_impl::Lookup;

OrvErrorPtr OrvSharpenRecommendCapabilityImpl::initialize(const std::string &folder) {
  OrvSharpenRecommendMapping &mapping = orvSharpenRecommendMapping();
  return OrvInitializeMapping<OrvSharpenRecommendDpi>::initialize(folder, "sharpenRecommend.map", "sharpenRecommend",
                                                                  mapping.keySelector);
}

// The scene is not kept. It is passed to analyze, which does all the reading.
OrvSharpenRecommendCapabilityImpl::OrvSharpenRecommendCapabilityImpl(const OrvScenePtr &) {}

OrvSharpenRecommendCapabilityImpl::~OrvSharpenRecommendCapabilityImpl() = default;

// Sets longSide from one of two width and height pairs, preferring the actual size. The two are
// not mixed: if either actual value is absent, both are taken from the container's plain size.
OrvErrorPtr OrvSharpenRecommendCapabilityImpl::readImageSize(const OrvSceneContextPtr &context) {
  using orv_sharpen_recommend_capability_impl::clampedSize;
  using orv_sharpen_recommend_capability_impl::findFailed;
  using orv_sharpen_recommend_capability_impl::lookUp;
  Lookup width = lookUp(context, "ImageContainer.ActualImageWidth", imageWidth);
  if (width == Lookup::failed) return findFailed(__LINE__);
  // Starting as absent sends a missing actual width down the same fallback path as a missing
  // actual height.
  Lookup height = Lookup::absent;
  if (width == Lookup::found) {
    imageWidth = clampedSize(imageWidth);
    height = lookUp(context, "ImageContainer.ActualImageHeight", imageHeight);
    if (height == Lookup::failed) return findFailed(__LINE__);
  }
  if (height == Lookup::absent) {
    width = lookUp(context, "ImageContainer.Width", imageWidth);
    if (width == Lookup::failed) return findFailed(__LINE__);
    // Without a complete pair this is still a success, and longSide stays as it was.
    if (width == Lookup::absent) return orvNoError;
    imageWidth = clampedSize(imageWidth);
    height = lookUp(context, "ImageContainer.Height", imageHeight);
    if (height == Lookup::failed) return findFailed(__LINE__);
    if (height == Lookup::absent) return orvNoError;
  }
  imageHeight = clampedSize(imageHeight);
  // The long side of a 3:2 picture in landscape; a portrait or square one
  // is measured by its height.
  const double ratio = static_cast<double>(imageWidth) / imageHeight;
  // A 4000 by 3000 picture gives 4500 and a 2000 by 3000 one gives 3000. The ratio is computed in
  // double because integer division would turn 4000 / 3000 into 1 and treat the picture as square.
  // Limits apply first: 8000 by 7000 becomes 6000 by 6000 and gives 6000.
  longSide = ratio > 1.0 ? 1.5 * imageHeight : imageHeight;
  return orvNoError;
}

OrvErrorPtr OrvSharpenRecommendCapabilityImpl::analyze(const OrvScenePtr &scene, double resampleFactor,
                                                      std::int32_t shadowDelta, double balance) {
  using orv_sharpen_recommend_capability_impl::clamped;
  using orv_sharpen_recommend_capability_impl::findFailed;
  using orv_sharpen_recommend_capability_impl::lookUp;
  using orv_sharpen_recommend_capability_impl::withContext;
  return orvGuard({kAnalyze, kOrvSharpenRecommendCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    OrvSceneContextPtr context;
    OrvErrorPtr error = scene ? scene->getSceneContext(context)
                              : OrvError::create(1, kAnalyze, "Can't get scene context.",
                                                 kOrvSharpenRecommendCapabilityImplFile, __LINE__);
    // A successful call that leaves the context empty is treated as an error too, since the
    // look-ups below go through it.
    if (error == orvNoError && !context)
      error = OrvError::create(1, kAnalyze, "Can't get scene context.", kOrvSharpenRecommendCapabilityImplFile,
                               __LINE__);
    if (error != orvNoError) return withContext(error, __LINE__);

    // No defaults stand in for a scene without a parameter file.
    OrvSharpenRecommendDpi dpi;
    OrvSharpenRecommendMapping &mapping = orvSharpenRecommendMapping();
    error = OrvInitializeMapping<OrvSharpenRecommendDpi>::selectDpi(context, mapping.keySelector, mapping.lock, dpi);
    if (error != orvNoError) return withContext(error, __LINE__);
    // Stored before the remaining steps, so getParams returns the newly selected coefficients even
    // if a later look-up fails.
    params = dpi.params;

    error = OrvCoreMisc::getDoraIso(context, iso);
    if (error != orvNoError) return withContext(error, __LINE__);
    // Speeds beyond the range count as its ends: 1600 enters the formula as 800. The lower end
    // also keeps the logarithm below defined.
    iso = clamped(iso, 100.0f, 800.0f);

    const Lookup table = lookUp(context, "DigitalProcess.Jpeg.LuminQTable", luminanceQTable);
    if (table == Lookup::failed) return findFailed(__LINE__);
    // The quality is estimated from the luminance table only when the scene has one; otherwise
    // qFactor keeps its value.
    if (table == Lookup::found) qFactor = clamped(orvEstimateJpegQuality(luminanceQTable), 10.0, 100.0);

    const Lookup focal = lookUp(context, "CaptureConditions.FocalLength", focalLength);
    if (focal == Lookup::failed) return findFailed(__LINE__);
    // The look-up has written straight into the member, so it is limited in place: 50 becomes 30.
    if (focal == Lookup::found) focalLength = clamped(focalLength, 3.0f, 30.0f);

    // Returned without further context, because readImageSize builds its errors under the name of
    // analyze already.
    if (OrvErrorPtr size = readImageSize(context); size != orvNoError) return size;

    // Summed term by term in extended precision, as the coefficients were
    // fitted.
    const OrvSharpenRecommendParams &p = params;
    long double sum = static_cast<long double>(p.focal_length_coefficient) * focalLength;
    // Both speed terms are subtracted together. At speed 100 the logarithm is 2, so the sum drops
    // by iso_coefficient_1 plus twice iso_coefficient_2.
    sum -= p.iso_coefficient_1 +
           static_cast<long double>(p.iso_coefficient_2) * std::log10(static_cast<long double>(iso));
    sum += static_cast<long double>(p.q_factor_coefficient) * qFactor;
    sum += static_cast<long double>(p.shadow_delta_coefficient) * shadowDelta;
    // A factor of 1 makes this term zero. With 0.5 and a long side of 3000 it is 1800 * 0.5 /
    // 3000, so 0.3 times the coefficient is subtracted; a factor above 1 turns the sign around.
    sum -= static_cast<long double>(p.resample_factor_coefficient) * 1800.0L * (1.0L - resampleFactor) / longSide;
    sum += static_cast<long double>(p.balance_coefficient) * (p.gray_point + static_cast<long double>(balance));
    // The result is narrowed to double once, at the very end. A failure in any earlier step leaves
    // the previous recommendation in place.
    sharpeningRecommendation = static_cast<double>(sum);
    return orvNoError;
  });
}

OrvErrorPtr OrvSharpenRecommendCapabilityImpl::exportPack(OrvCapabilityParameterPackPtr &pack) {
  // Whatever the caller's pointer held is replaced by an empty one and the call succeeds, so
  // success does not mean there is a pack to use.
  pack = OrvCapabilityParameterPackPtr();
  return orvNoError;
}

OrvErrorPtr OrvSharpenRecommendCapabilityImpl::getParams(OrvSharpenRecommendParams &out) const {
  out = params;
  return orvNoError;
}

OrvErrorPtr OrvSharpenRecommendCapabilityImpl::getResults(OrvSharpenRecommendResults &out) const {
  out.sharpeningRecommendation = sharpeningRecommendation;
  return orvNoError;
}
