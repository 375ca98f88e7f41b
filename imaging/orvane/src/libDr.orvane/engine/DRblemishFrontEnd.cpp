/*
 * Finds reddish spots within skin-coloured areas and repairs them by blending in filled pixels,
 * offered to the engine as a table of callbacks. Detection turns the region into hue, lightness,
 * saturation and redness samples, then into a skin plane, a weight per pixel and a class map. The
 * repair reads that map, the skin plane and the weights from the detection buffers, so detection
 * must have succeeded first and those buffers must still exist. Both passes take their limits from
 * the blemish settings in the context, which the tuning callback changes one at a time and the
 * validators check as a whole.
 */
#include "DRblemishFrontEnd.h"

#include "DRsettingChecks.h"

#include "DRblemishThreshold.h"
#include "DRclassMapOut.h"
#include "DRclassify.h"
#include "DRfill.h"
#include "DRfixPlaneFromDetect.h"
#include "DRmorphology.h"
#include "DRpixels.h"
#include "DRsettingsFile.h"
#include "DRstatus.h"

#include <cmath>
#include <cstring>

namespace DRblemishFrontEndFile {

bool within(int32_t v, int32_t low, int32_t high) { return v >= low && v <= high; }

// Defines the buffer layout that detect and fix index by number, so a change here must be matched
// there. State 1 selects the repair layout of two sample buffers and four planes; otherwise there
// are two sample buffers, three planes and two single-band buffers.
int32_t needs(const DRcontext* c, int32_t* count, int32_t* sizes) {
  const bool fixing = c->state == 1;
  const DRbufferTable& t = fixing ? c->fixWork : c->detectWork;
  const int32_t w = t.workWidth, h = t.workHeight;
  sizes[0] = sizes[1] = DRsampleBufferSize(w, h);
  sizes[2] = sizes[3] = sizes[4] = DRplaneBufferSize(w, h);
  if (fixing) {
    *count = 6;
    sizes[5] = DRplaneBufferSize(w, h);
  } else {
    *count = 7;
    // One 16-bit value per pixel: a 100 by 50 area needs 10000 bytes for redness and as many for
    // the weights.
    sizes[5] = sizes[6] = w * h * 2;
  }
  return kDRok;
}

int32_t bufferNeeds(DRcontext* c, int32_t* count, int32_t* sizes) {
  if (!c || !count || !sizes) return kDRbadArgument;
  return needs(c, count, sizes);
}

int32_t checkBuffers(DRcontext* c, int32_t count, const int32_t* sizes) {
  if (!c) return kDRbadArgument;
  int32_t needCount = 0;
  int32_t needSizes[kDRmaxBuffers] = {};
  needs(c, &needCount, needSizes);
  return DRcheckBufferNeeds(count, sizes, needCount, needSizes);
}

// Skin ranges move from degrees and percent onto the 0..255 scale.
int32_t hueScaled(int32_t degrees) { return (degrees * 255 + 180) / 360; }
// Adding half the divisor rounds to nearest: 50 percent gives 12800 / 100 = 128, and 100 percent
// gives exactly 255.
int32_t percentScaled(int32_t percent) { return (percent * 255 + 50) / 100; }

// Buffer 0 holds the imported samples first and hue, lightness and saturation later; buffer 1
// keeps the display RGB, which the redness step still needs after that overwrite.
int32_t detect(DRcontext* c, void* pixels) {
  DRblemishSettings& s = c->blemish;
  DRbufferTable& t = c->detectWork;
  const int32_t w = t.workWidth, h = t.workHeight, n = w * h;
  const int32_t top = (1 << c->detectImage.bitDepth) - 1;
  int16_t* planes = DRsamples(t, 0);
  int16_t* display = DRsamples(t, 1);
  int16_t* redness = DRsamples(t, 5);
  int16_t* weights = DRsamples(t, 6);

  // QuillYCC samples go to display RGB through their own conversion below,
  // so they are imported as stored.
  const int32_t encoding = c->detectImage.colourEncoding;
  const DRcolourHook hook = c->importHook;
  if (encoding == kDRencodingQuillYcc) {
    c->detectImage.colourEncoding = kDRencodingHooks;
    c->importHook = nullptr;
  }
  int32_t status = DRimportRegion(c, pixels, 0, planes);
  // Restored before the status is looked at, so a failed import leaves the context's encoding and
  // hook as they were.
  c->detectImage.colourEncoding = encoding;
  c->importHook = hook;
  if (status != kDRok) return status;
  // Later steps assume 0..255; with 12-bit input top is 4095 and the samples are scaled down,
  // while 8-bit input is already in range.
  if (top != 255 && (status = DRlinearMap3(0, top, planes, w, h, 0, 255, planes)) != kDRok) return status;
  status = DRtransformPixels(0, 255, planes, w, h, encoding == kDRencodingQuillYcc ? DRyccToDisplay : DRrgbToDisplay,
                             nullptr, 0, 255, display);
  if (status != kDRok) return status;
  if ((status = DRtransformPixels(0, 255, display, w, h, nullptr, DRrgbToHueLightSat, 0, 255, planes)) != kDRok)
    return status;

  DRbandLimits skinRange{};
  int32_t lowHue = hueScaled(s.lowSkinHue), highHue = hueScaled(s.highSkinHue);
  if (highHue < lowHue) {
    // A hue range through red: turn the hue circle so that it is one range.
    if ((status = DRshiftCyclic(planes, n, 255 - highHue, 0, 255, planes)) != kDRok) return status;
    // With limits of 340 and 20 degrees the scaled hues are 241 and 14. The samples turn by 255 -
    // 14 = 241, and the range becomes 227..255. Only the first n samples, the hue band, are
    // turned.
    lowHue -= highHue;
    highHue = 255;
  }
  // In this use middle carries the lower limit and threshold the upper limit of each band, in the
  // order hue, lightness, saturation.
  skinRange.middle[0] = static_cast<int16_t>(lowHue);
  skinRange.threshold[0] = static_cast<int16_t>(highHue);
  skinRange.middle[1] = static_cast<int16_t>(percentScaled(s.lowSkinLightness));
  skinRange.threshold[1] = static_cast<int16_t>(percentScaled(s.highSkinLightness));
  skinRange.middle[2] = static_cast<int16_t>(percentScaled(s.lowSkinSaturation));
  skinRange.threshold[2] = static_cast<int16_t>(percentScaled(s.highSkinSaturation));
  DRbitPlane* map = DRbufferPlane(t, 2);
  DRbitPlane* skin = DRbufferPlane(t, 3);
  DRbitPlane* output = DRbufferPlane(t, 4);
  // The three planes must exist before the classification writes into skin.
  if ((status = DRplaneArrayCreate(&t, 2, 4)) != kDRok) return status;
  if ((status = DRclassifyInRange(planes, w, h, &skinRange, skin)) != kDRok) return status;

  // Redness is the first band over the second, stretched onto 0..255.
  for (int32_t i = 0; i < n; ++i) {
    // Bands lie one after another, so n + i is the same pixel in the second band. Pixels where the
    // second band is stronger give a negative difference and count as 0.
    const int32_t v = display[i] - display[n + i];
    redness[i] = static_cast<int16_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
  }
  int32_t low = 0, high = 0;
  DRminMax(redness, n, &low, &high);
  // Lows and highs of 10 and 61 give a factor of 255 / 51 = 5. A region of uniform redness gets
  // factor 0, which avoids a division by zero.
  DRstretchFromLow(redness, n, low, high > low ? 255.0 / (high - low) : 0.0, redness);

  int32_t threshold = 0, upper = 0, count = 0;
  if ((status = DRblemishThreshold(&s, redness, skin, map, output, w, h, &threshold, &upper)) != kDRok) return status;
  if ((status = DRweightMap(redness, skin, w, h, 255, threshold, upper, weights, &count)) != kDRok) return status;
  // A factor of 1 means no growth, so the mask goes straight into map. Larger factors build it in
  // output first and dilate from there; either way map ends up with the result.
  if (s.dilationFactor < 2) {
    if ((status = DRmaskFromWeights(weights, skin, map)) != kDRok) return status;
  } else {
    if ((status = DRmaskFromWeights(weights, skin, output)) != kDRok) return status;
    if ((status = DRplaneDilate(map, output, 1, s.dilationFactor, s.dilationFactor)) != kDRok) return status;
  }
  // The repair still reads the class map in buffer 2, the skin plane in 3 and the weights in 6, so
  // these must not be marked for release.
  t.freeAfter[0] = t.freeAfter[1] = t.freeAfter[5] = 1;
  t.freeAfter[2] = t.freeAfter[3] = t.freeAfter[4] = t.freeAfter[6] = 0;
  c->classMap = map;
  return kDRok;
}

// Carries what blendPixel needs through the untyped user pointer of DRplaneForEach.
struct BlendJob {
  const int16_t* weights;
  const int16_t* filled;
  // Both input and destination: the blend overwrites these samples in place.
  int16_t* unrepaired;
  int32_t planeSize;
  int32_t width;
  // Row length of weights, which differs from width when the fix image is rescaled.
  int32_t detectWidth;
  // The fix image's integer scale per axis (1 when not rescaled): k for an
  // enlargement by k, -d for a reduction by d; the fix geometry accepts
  // both axes enlarged or both reduced.
  int32_t fx;
  int32_t fy;
};

// The detection weight behind a fix pixel.
int32_t weightAt(const BlendJob& job, int32_t x, int32_t y) {
  const int32_t w = job.detectWidth;
  // Enlarged by 2, fix pixels 4 and 5 both read detection column 2.
  if (job.fx > 0) return job.weights[(y / job.fy) * w + x / job.fx];
  // For a reduction the weights of the covered block are averaged with rounding. At -2 on both
  // axes fix pixel (3, 1) covers columns 6..7 and rows 2..3; a sum of 511 gives 513 / 4 = 128.
  const int32_t kx = -job.fx, ky = -job.fy, cells = kx * ky;
  int32_t sum = 0;
  for (int32_t j = 0; j < ky; ++j)
    for (int32_t i = 0; i < kx; ++i) sum += job.weights[(y * ky + j) * w + x * kx + i];
  return (sum + cells / 2) / cells;
}

// Mixes filled over unrepaired in proportion to the weight: weight 51 gives a = 0.2, so 100 and
// 200 become 120. As the result replaces the input, a pixel must be visited only once per job.
int32_t blendPixel(void* user, int32_t x, int32_t y) {
  auto* job = static_cast<BlendJob*>(user);
  double a = weightAt(*job, x, y) / 255.0;
  a = a < 0 ? 0 : (a > 1 ? 1 : a);
  for (int b = 0; b < 3; ++b) {
    const int32_t at = b * job->planeSize + y * job->width + x;
    const double v = (1.0 - a) * job->unrepaired[at] + a * job->filled[at];
    // Halves round away from zero for both signs: 2.5 becomes 3 and -2.5 becomes -3.
    job->unrepaired[at] = static_cast<int16_t>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
  }
  return kDRok;
}

int32_t fix(DRcontext* c, void* pixels) {
  const DRblemishSettings& s = c->blemish;
  DRbufferTable& t = c->fixWork;
  DRflagBuffers(&t, 6, 1);
  const DRbufferTable& d = c->detectWork;
  // The count is tested before buffers 3 and 6 are indexed; a repair without a finished detection
  // ends here.
  if (!c->classMap || d.count < 7 || !d.buffers[3] || !d.buffers[6]) return kDRwrongState;
  const int32_t w = t.workWidth, h = t.workHeight;
  int32_t status;
  if ((status = DRplaneArrayCreate(&t, 2, 5)) != kDRok) return status;
  DRbitPlane* mask = DRbufferPlane(t, 2);
  DRbitPlane* usable = DRbufferPlane(t, 4);
  if ((status = DRfixPlaneFromDetect(c, c->classMap, mask)) != kDRok) return status;
  // Starts from the detected skin, brought to the fix geometry, so the fill is steered by skin
  // pixels.
  if ((status = DRfixPlaneFromDetect(c, DRbufferPlane(d, 3), usable)) != kDRok) return status;
  if ((status = DRimportRegion(c, pixels, 0, DRsamples(t, 0))) != kDRok) return status;
  if ((status = DRplaneCombine(usable, usable, mask, 2)) != kDRok) return status;

  DRfillParams fill = DRfixFillParams(c, w, h, DRsamples(t, 0), DRsamples(t, 1), mask, DRbufferPlane(t, 3),
                                      s.erosionWidth, s.erosionHeight, s.nErosionPixels);
  fill.usable = usable;
  fill.nextUsable = DRbufferPlane(t, 5);
  if ((status = DRfillInverseDistance(&fill)) != kDRok) return status;
  // The fill may leave its result in either sample buffer. The other one is free to take a fresh
  // import of the original pixels, which the blend needs as its base.
  int16_t* unrepaired = fill.target == DRsamples(t, 0) ? DRsamples(t, 1) : DRsamples(t, 0);
  if ((status = DRimportRegion(c, pixels, 0, unrepaired)) != kDRok) return status;
  // The fill was handed this mask to work with, so it is derived anew and the blend covers the
  // full class map.
  if ((status = DRfixPlaneFromDetect(c, c->classMap, mask)) != kDRok) return status;

  const int32_t fx = c->rescaled ? DRintegerScaleFactor(c->scaleX) : 1;
  const int32_t fy = c->rescaled ? DRintegerScaleFactor(c->scaleY) : 1;
  BlendJob job{DRsamples(d, 6), fill.target, unrepaired, w * h, w, d.workWidth, fx, fy};
  if ((status = DRplaneForEach(mask, 1, blendPixel, &job)) != kDRok) return status;
  // Writes back the whole work area; pixels outside the mask carry the values just imported.
  return DRexportRect(c, pixels, c->fixRegion.left, c->fixRegion.top, unrepaired, 0, 0, w, h, w, h);
}

int32_t classMap(DRcontext* c, DRbitPlane** out) {
  if (!c || !out) return kDRbadArgument;
  return DRclassMapOut(c, c->detectWork.workWidth, c->detectWork.workHeight, 4, out);
}

int32_t defaults(DRcontext* c) {
  if (!c) return kDRbadArgument;
  return BlemishGetParameterSet(&c->blemish);
}

int32_t tune(DRcontext* c, int32_t tag, void* value) {
  if (!c || !value) return kDRbadArgument;
  DRblemishSettings& s = c->blemish;
  int32_t i;
  float f;
  // The tag decides whether the four bytes are an integer or a float, so both readings are taken
  // up front; value must point to at least four readable bytes.
  std::memcpy(&i, value, sizeof i);
  std::memcpy(&f, value, sizeof f);
  // Fields 14..23 follow one another in the record from lowBlemScore on.
  int32_t* const free[] = {&s.maxBlemMode,     nullptr,           &s.lowBlemScore,   &s.lowMidBlemScore,
                           &s.highMidBlemScore, &s.highBlemScore, &s.nonBlemAreaPct, &s.minBndPct,
                           &s.minBndPixels,    &s.nonBlemBndPct,  &s.maxErosions,    &s.blemThresholdDelta};
  switch (tag) {
  case 0x4101:
  case 0x4104:
    if (!within(i, 0, 360)) return kDRbadArgument;
    (tag == 0x4101 ? s.lowSkinHue : s.highSkinHue) = i;
    break;
  case 0x4102:
  case 0x4103:
  case 0x4105:
  case 0x4106:
  case 0x410B: {
    if (!within(i, 0, 100)) return kDRbadArgument;
    int32_t* field = tag == 0x4102   ? &s.lowSkinLightness
                     : tag == 0x4103 ? &s.lowSkinSaturation
                     : tag == 0x4105 ? &s.highSkinLightness
                     : tag == 0x4106 ? &s.highSkinSaturation
                                     : &s.aggression;
    *field = i;
    break;
  }
  case 0x4107:
    if (!DRoddWithin(i, 1, 5)) return kDRbadArgument;
    s.dilationFactor = i;
    break;
  // Two tags lead to each erosion field, so the later call wins whichever tag it used.
  case 0x4108:
  case 0xF101:
  case 0x4109:
  case 0xF102:
    if (!DRoddWithin(i, 3, 5)) return kDRbadArgument;
    (tag == 0x4108 || tag == 0xF101 ? s.erosionWidth : s.erosionHeight) = i;
    break;
  case 0x410A:
  case 0xF103:
    // Only the lower limit is tested here; validateFix checks the count together with the window
    // size.
    if (i < 1) return kDRbadArgument;
    s.nErosionPixels = i;
    break;
  case 0x420D:
    s.fomWeight = f;
    break;
  default:
    // The tag is the index: 0x410F gives 3, lowMidBlemScore, and 0x4117 gives 11, the last entry.
    // 0x410D would hit the null entry and is left out by the condition. Other unknown tags are
    // ignored and still return kDRok.
    if (tag == 0x410C || (tag >= 0x410E && tag <= 0x4117)) *free[tag - 0x410C] = i;
    break;
  }
  return kDRok;
}

// Reports kDRwrongState because the stored settings, not an argument, are at fault. A low hue
// above the high hue passes, since detect reads it as a range through red.
int32_t validateDetect(DRcontext* c) {
  if (!c) return kDRbadArgument;
  const DRblemishSettings& s = c->blemish;
  if (!within(s.lowSkinHue, 0, 360) || !within(s.highSkinHue, 0, 360)) return kDRwrongState;
  if (!within(s.lowSkinLightness, 0, 100) || !within(s.highSkinLightness, 0, 100) ||
      !within(s.lowSkinSaturation, 0, 100) || !within(s.highSkinSaturation, 0, 100))
    return kDRwrongState;
  if (!DRoddWithin(s.dilationFactor, 1, 5)) return kDRwrongState;
  return kDRok;
}

int32_t validateFix(DRcontext* c) {
  if (!c) return kDRbadArgument;
  const DRblemishSettings& s = c->blemish;
  if (!DRerosionWindowValid(s.erosionWidth, s.erosionHeight, s.nErosionPixels, 3, 5)) return kDRwrongState;
  return kDRok;
}

} // namespace DRblemishFrontEndFile

// The bounds are inclusive, so left 10 and right 19 give a width of 10. The work area equals the
// region exactly, and a rejected region changes nothing.
int32_t DRsetRegionNoMargin(DRcontext* context, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  const int32_t status = DRcheckRegion(context, left, top, right, bottom);
  if (status != kDRok) return status;
  context->region = {left, top, right, bottom};
  context->detectWork.workWidth = right - left + 1;
  context->detectWork.workHeight = bottom - top + 1;
  return kDRok;
}

// Entries are matched by position, so their order must follow the members of DRcallbacks.
const DRcallbacks DRblemishCallbacks = {
    DRsharedFixGeometry,            DRblemishFrontEndFile::bufferNeeds, DRblemishFrontEndFile::checkBuffers,
    DRblemishFrontEndFile::detect,  DRblemishFrontEndFile::fix,         DRblemishFrontEndFile::classMap,
    DRsetRegionNoMargin,            DRblemishFrontEndFile::defaults,    DRblemishFrontEndFile::tune,
    DRblemishFrontEndFile::validateDetect, DRblemishFrontEndFile::validateFix,
};

int32_t readBlemishSettingsFile(const char* path, DRblemishSettings* out) {
  if (!out) return kDRbadArgument;
  // The defaults are delivered into a context, so a local one serves to collect them; only its
  // blemish part is kept.
  DRcontext scratch;
  if (DRsettingsFileDefaults(kDRdefectBlemish, &scratch) != kDRok) return kDRbadArgument;
  *out = scratch.blemish;
  DRblemishSettings& s = *out;
  // The key table points straight into out, which already holds the defaults, so a setting the
  // file does not mention keeps its default. The general EROSION names and the BLEM names share
  // the same fields.
  const DRsettingsKey keys[] = {
      {"BLEM_LOW_SKIN_HUE", 0, 0, &s.lowSkinHue, nullptr},
      {"BLEM_LOW_SKIN_LIGHTNESS", 0, 0, &s.lowSkinLightness, nullptr},
      {"BLEM_LOW_SKIN_SATURATION", 0, 0, &s.lowSkinSaturation, nullptr},
      {"BLEM_HIGH_SKIN_HUE", 0, 0, &s.highSkinHue, nullptr},
      {"BLEM_HIGH_SKIN_LIGHTNESS", 0, 0, &s.highSkinLightness, nullptr},
      {"BLEM_HIGH_SKIN_SATURATION", 0, 0, &s.highSkinSaturation, nullptr},
      {"BLEM_DILATION_FACTOR", 0, 0, &s.dilationFactor, nullptr},
      {"EROSION_WINDOW_WIDTH", 0, 0, &s.erosionWidth, nullptr},
      {"BLEM_EROSION_WIDTH", 0, 0, &s.erosionWidth, nullptr},
      {"EROSION_WINDOW_HEIGHT", 0, 0, &s.erosionHeight, nullptr},
      {"BLEM_EROSION_HEIGHT", 0, 0, &s.erosionHeight, nullptr},
      {"EROSION_QUORUM", 0, 0, &s.nErosionPixels, nullptr},
      {"BLEM_N_EROSION_PIXELS", 0, 0, &s.nErosionPixels, nullptr},
  };
  return DRapplySettingsFile(path, keys, static_cast<int32_t>(sizeof keys / sizeof keys[0]));
}
