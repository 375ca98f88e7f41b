/*
 * Finds dark or light specks in a picture region and fills them from their surroundings, as one
 * entry in the engine's callback table. Settings come from tuning calls or a settings file; the
 * region and filter size fix the size of the work image and with it the buffers. Detection
 * compares the region with a smoothed copy, thresholds the difference and leaves a bit plane that
 * the context points at. The fix step starts from that plane, so detection has to run first and
 * its buffer has to stay alive.
 */
#include "DRdustFrontEnd.h"

#include "DRsettingChecks.h"

#include "DRclassMapOut.h"
#include "DRclassify.h"
#include "DRfill.h"
#include "DRfilters.h"
#include "DRfixPlaneFromDetect.h"
#include "DRmorphology.h"
#include "DRpixels.h"
#include "DRsettingsFile.h"
#include "DRstatus.h"

#include <cmath>
#include <cstddef>
#include <cstring>

namespace DRdustFrontEndFile {

bool adaptation(int32_t v) { return v == -1 || (v >= 50 && v <= 200); }
int32_t topValue(const DRcontext* c) { return (1 << c->detectImage.bitDepth) - 1; }
// Twice the half window, counted over both sides: size 11 gives 10, five pixels per side, and size
// 1 gives 0.
int32_t margin(const DRdustSettings& s) { return s.filterSize & ~1; }

// Bits of the histogram tables: the samples' own depth, two more for the
// wider range that QuillYCC samples take after conversion.
int32_t histogramBits(const DRcontext* c) {
  // 8-bit QuillYCC samples give 10 bits and so 1024 bins; 16-bit ones would give 18 and are capped
  // at 16, which is 65536 bins.
  int32_t b = c->detectImage.bitDepth;
  if (c->detectImage.colourEncoding == kDRencodingQuillYcc) b += 2;
  return b > 16 ? 16 : b;
}

// Right and bottom are inclusive, hence the + 1: left 10 and right 59 with filter size 11 give 50
// + 10 = 60 columns.
void deriveWorkSize(DRcontext* c) {
  const DRrect& r = c->region;
  c->detectWork.workWidth = r.right - r.left + 1 + margin(c->dust);
  c->detectWork.workHeight = r.bottom - r.top + 1 + margin(c->dust);
}

// Window area times ratio, rounded, but at least 1 because validateDetect refuses 0. Size 5 with
// ratio 0.5 gives 12.5 and so 13.
void deriveAveragePixels(DRdustSettings& s) {
  const int32_t n = static_cast<int32_t>(std::floor(static_cast<double>(s.filterSize) * s.filterSize * s.avgRatio + 0.5));
  s.naveNum = n < 1 ? 1 : n;
}

// State 1 asks for the fix buffers, other states for the detection buffers. The entries must keep
// the order in which detect and fix index them. Detection adds three tables of four-byte counters,
// 12 bytes per bin.
int32_t needs(const DRcontext* c, int32_t* count, int32_t* sizes) {
  if (c->state == 1) {
    const int32_t w = c->fixWork.workWidth, h = c->fixWork.workHeight;
    *count = 4;
    sizes[0] = sizes[1] = DRsampleBufferSize(w, h);
    sizes[2] = sizes[3] = DRplaneBufferSize(w, h);
    return kDRok;
  }
  const int32_t w = c->detectWork.workWidth, h = c->detectWork.workHeight;
  *count = 5;
  sizes[0] = sizes[1] = DRsampleBufferSize(w, h);
  sizes[2] = sizes[3] = DRplaneBufferSize(w, h);
  sizes[4] = (1 << histogramBits(c)) * 12;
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

// work serves in turn as candidate mask, filtered image and difference image, while original keeps
// the imported samples. Each step consumes what the one before left in work, so the order is
// fixed. A failing step ends the call before classMap is replaced.
int32_t detect(DRcontext* c, void* pixels) {
  const DRdustSettings& s = c->dust;
  DRbufferTable& t = c->detectWork;
  const int32_t w = t.workWidth, h = t.workHeight;
  const int32_t half = s.filterSize / 2, m = margin(s);
  const int32_t top = topValue(c), middle = (top + 1) / 2;
  int16_t* original = DRsamples(t, 0);
  int16_t* work = DRsamples(t, 1);

  int32_t status = DRimportRegion(c, pixels, half, original);
  if (status != kDRok) return status;
  const int32_t mode = s.type == 0 ? 1 : (s.type == 1 ? 2 : 3);
  status = DRlocalContrastDetect(original, w, h, 1, mode, s.darkThreshold, s.lightThreshold, s.darkAdaptation,
                                 s.lightAdaptation, s.filterSize, work);
  if (status != kDRok) return status;
  const int32_t bins = 1 << histogramBits(c);
  auto* histograms = static_cast<int32_t*>(t.buffers[4]);
  // Cut off, not rounded: size 5 with ratio 0.5 gives 12 here although naveNum is derived as 13.
  // With ratio 0 the filter returns each sample as it was.
  const int32_t supporting = static_cast<int32_t>(static_cast<double>(s.filterSize) * s.filterSize * s.avgRatio);
  // work can be mask and target at once because the filter reads a pixel's mask entry before
  // writing that pixel and looks at no neighbour's entry. The windows are read from original,
  // which must not change meanwhile.
  status = DRmaskedModeFilter(original, work, w, h, s.filterSize, supporting, bins, histograms, histograms + bins,
                              histograms + 2 * bins, work);
  if (status != kDRok) return status;
  // Differences are centred on middle to keep both signs in range. With 8 bits, 100 against a
  // background of 130 becomes 98 for types 0 and 1 but 158 for type 2, whose dark and light specks
  // both end above the middle.
  status = s.type == 2 ? DRabsDifference(original, work, w, h, middle, 0, top, work)
                       : DRscaledDifference(original, work, w, h, 1.0, middle, 0, top, work);
  if (status != kDRok) return status;

  // The filter writes nothing in the outer half window, so work holds no usable difference there;
  // thresholds and classification get the inner rectangle only.
  const DRclassRect inner{half, half, w - m, h - m};
  const bool dark = s.type == 0;
  // Type 2 shares the light side's deviation and classifier, since its absolute differences never
  // lie below the middle.
  const double k = dark ? s.darkStdDev : s.lightStdDev;
  DRbandLimits limits{};
  status = DRsigmaThresholds(work, w, h, &inner, top, k, k, k, dark ? 0 : 1, &limits);
  if (status != kDRok) return status;
  for (int b = 0; b < 3; ++b) limits.threshold[b] = static_cast<int16_t>(limits.threshold[b] + (dark ? 1 : -1));

  DRbitPlane* map = DRbufferPlane(t, 2);
  DRbitPlane* output = DRbufferPlane(t, 3);
  if ((status = DRplaneCreate(map, w - m, h - m, 0, 1)) != kDRok) return status;
  if ((status = DRplaneCreate(output, w - m, h - m, 0, 1)) != kDRok) return status;
  // The result must end in buffer 2, where classMap will point. Without dilation the classifier
  // writes it there directly; otherwise it writes buffer 3 and the dilation carries it into buffer
  // 2.
  DRbitPlane* classified = s.dilationFactor < 2 ? map : output;
  status = dark ? DRclassifyDark(work, w, h, &inner, &limits, classified)
                : DRclassifyLight(work, w, h, &inner, &limits, classified);
  if (status != kDRok) return status;
  if (classified == output) {
    status = DRplaneDilate(map, output, 1, s.dilationFactor, s.dilationFactor);
    if (status != kDRok) return status;
  }
  // fix reads the class map after this call has returned, so the planes are marked to be kept
  // while samples and histograms may go.
  t.freeAfter[0] = t.freeAfter[1] = t.freeAfter[4] = 1;
  t.freeAfter[2] = t.freeAfter[3] = 0;
  c->classMap = map;
  return kDRok;
}

int32_t fix(DRcontext* c, void* pixels) {
  DRbufferTable& t = c->fixWork;
  DRflagBuffers(&t, 4, 1);
  if (!c->classMap) return kDRwrongState;
  int32_t empty = 0;
  // An all-clear map means there is nothing to fill: the call succeeds without touching the
  // picture or setting up a plane.
  DRplaneIsUniform(c->classMap, 0, &empty);
  if (empty) return kDRok;
  const DRdustSettings& s = c->dust;
  const int32_t w = t.workWidth, h = t.workHeight;
  DRbitPlane* mask = DRbufferPlane(t, 2);
  DRbitPlane* next = DRbufferPlane(t, 3);
  int32_t status;
  if ((status = DRplaneCreate(mask, w, h, 0, 1)) != kDRok) return status;
  if ((status = DRplaneCreate(next, w, h, 0, 1)) != kDRok) return status;
  if ((status = DRfixPlaneFromDetect(c, c->classMap, mask)) != kDRok) return status;
  if ((status = DRimportRegion(c, pixels, 0, DRsamples(t, 0))) != kDRok) return status;
  DRfillParams fill = DRfixFillParams(c, w, h, DRsamples(t, 0), DRsamples(t, 1), mask, next, s.erosionWidth,
                                      s.erosionHeight, s.nErosionPixels);
  if ((status = DRfillInverseDistance(&fill)) != kDRok) return status;
  // The fill exchanges source and target between passes, so after an even number of passes the
  // result lies in sample buffer 0. fill.target follows the exchanges; DRsamples(t, 1) would not.
  return DRexportRect(c, pixels, c->fixRegion.left, c->fixRegion.top, fill.target, 0, 0, w, h, w, h);
}

int32_t classMap(DRcontext* c, DRbitPlane** out) {
  if (!c || !out) return kDRbadArgument;
  const int32_t m = margin(c->dust);
  return DRclassMapOut(c, c->detectWork.workWidth - m, c->detectWork.workHeight - m, 3, out);
}

int32_t setRegion(DRcontext* c, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  const int32_t status = DRcheckRegion(c, left, top, right, bottom);
  if (status != kDRok) return status;
  // Stored first because deriveWorkSize reads the region from the context; a rectangle refused
  // above leaves the old region and work size in place.
  c->region = {left, top, right, bottom};
  deriveWorkSize(c);
  return kDRok;
}

int32_t defaults(DRcontext* c) {
  if (!c) return kDRbadArgument;
  const int32_t status = DustGetParameterSet(1, 1, &c->dust);
  if (status != kDRok) return status;
  // Wider pictures get wider windows: one step of 11 per started 768 pixels.
  const int32_t steps = (c->detectImage.width + 767) / 768;
  int32_t size = 11 * steps;
  // An odd window has a centre pixel: a width of 1000 gives two steps, 22, and so 23.
  if ((size & 1) == 0) ++size;
  c->dust.filterSize = size;
  return kDRok;
}

int32_t tune(DRcontext* c, int32_t tag, void* value) {
  if (!c || !value) return kDRbadArgument;
  DRdustSettings& s = c->dust;
  int32_t i;
  float f;
  // The same four bytes are read both as integer and as float, and the tag decides which reading
  // is used.
  std::memcpy(&i, value, sizeof i);
  std::memcpy(&f, value, sizeof f);
  const int32_t top = topValue(c);
  switch (tag) {
  case 0x1101:
    if (i < 0 || i > 2) return kDRbadArgument;
    s.type = i;
    break;
  case 0x1102:
  case 0x1103:
    if (i < 0 || i > top) return kDRbadArgument;
    (tag == 0x1102 ? s.darkThreshold : s.lightThreshold) = i;
    break;
  case 0x110A:
  case 0x110B:
    if (!adaptation(i)) return kDRbadArgument;
    (tag == 0x110A ? s.darkAdaptation : s.lightAdaptation) = i;
    break;
  case 0x1104:
    if (!DRoddWithin(i, 1, 51)) return kDRbadArgument;
    s.filterSize = i;
    deriveAveragePixels(s);
    deriveWorkSize(c);
    break;
  case 0x1205:
    // Phrased as a negated range so that a NaN, which fails both comparisons, is refused as well.
    if (!(f >= 0.0f && f <= 1.0f)) return kDRbadArgument;
    s.avgRatio = f;
    deriveAveragePixels(s);
    break;
  case 0x1206:
  case 0x1207:
    if (!(f >= 0.0f && f <= 10.0f)) return kDRbadArgument;
    (tag == 0x1206 ? s.darkStdDev : s.lightStdDev) = f;
    break;
  case 0x110C:
    if (!DRoddWithin(i, 1, 9)) return kDRbadArgument;
    s.dilationFactor = i;
    break;
  case 0xF101:
  case 0xF102:
  case 0x1108:
    if (!DRoddWithin(i, 1, 9)) return kDRbadArgument;
    if (tag != 0xF102) s.erosionWidth = i;
    if (tag != 0xF101) s.erosionHeight = i;
    break;
  case 0xF103:
  case 0x1109:
    // Only the lower limit is checked, as the window may still change in a later call; validateFix
    // checks count and window together.
    if (i < 1) return kDRbadArgument;
    s.nErosionPixels = i;
    break;
  case 0x11FF:
    if (i < 1) return kDRbadArgument;
    s.naveNum = i;
    break;
  case 0x11F0: {
    if (i < 1 || i > 3) return kDRbadArgument;
    const int32_t status = DustGetParameterSet(s.type, i, &s);
    if (status != kDRok) return status;
    deriveWorkSize(c);
    break;
  }
  default:
    break;
  }
  return kDRok;
}

int32_t validateDetect(DRcontext* c) {
  if (!c) return kDRbadArgument;
  const DRdustSettings& s = c->dust;
  const int32_t top = topValue(c);
  if (s.type < 0 || s.type > 2) return kDRwrongState;
  // Only the chosen side is checked: the dark group for type 0, the light group for types 1 and 2.
  // Thresholds are tested again because their upper limit follows the picture's current bit depth.
  if (s.type == 0) {
    if (s.darkThreshold < 0 || s.darkThreshold > top || !adaptation(s.darkAdaptation) ||
        !(s.darkStdDev >= 0.0f && s.darkStdDev <= 10.0f))
      return kDRwrongState;
  } else if (s.lightThreshold < 0 || s.lightThreshold > top || !adaptation(s.lightAdaptation) ||
             !(s.lightStdDev >= 0.0f && s.lightStdDev <= 10.0f)) {
    return kDRwrongState;
  }
  if (!DRoddWithin(s.filterSize, 1, 51)) return kDRwrongState;
  if (s.naveNum < 1 || s.naveNum > s.filterSize * s.filterSize) return kDRwrongState;
  if (!(s.avgRatio >= 0.0f && s.avgRatio <= 1.0f)) return kDRwrongState;
  if (!DRoddWithin(s.dilationFactor, 1, 9)) return kDRwrongState;
  return kDRok;
}

int32_t validateFix(DRcontext* c) {
  if (!c) return kDRbadArgument;
  const DRdustSettings& s = c->dust;
  if (!DRerosionWindowValid(s.erosionWidth, s.erosionHeight, s.nErosionPixels, 1, 9)) return kDRwrongState;
  return kDRok;
}

} // namespace DRdustFrontEndFile

const DRcallbacks DRdustCallbacks = {
    DRsharedFixGeometry,          DRdustFrontEndFile::bufferNeeds,    DRdustFrontEndFile::checkBuffers,
    DRdustFrontEndFile::detect,   DRdustFrontEndFile::fix,            DRdustFrontEndFile::classMap,
    DRdustFrontEndFile::setRegion, DRdustFrontEndFile::defaults,      DRdustFrontEndFile::tune,
    DRdustFrontEndFile::validateDetect, DRdustFrontEndFile::validateFix,
};

int32_t readDustSettingsFile(const char* path, DRdustSettings* out) {
  if (!out) return kDRbadArgument;
  DRcontext scratch;
  if (DRsettingsFileDefaults(kDRdefectDust, &scratch) != kDRok) return kDRbadArgument;
  // The defaults stand for every key the file leaves out.
  *out = scratch.dust;
  DRdustSettings& s = *out;
  // The rows point into the caller's record. DUST_EROSION_SIZE has two targets, width and height,
  // and two different keys lead to nErosionPixels.
  const DRsettingsKey keys[] = {
      {"DUST_TYPE", 0, 0, &s.type, nullptr},
      {"DUST_DARK_THRESHOLD", 0, 0, &s.darkThreshold, nullptr},
      {"DUST_LIGHT_THRESHOLD", 0, 0, &s.lightThreshold, nullptr},
      {"DUST_DARK_ADAPTATION", 0, 0, &s.darkAdaptation, nullptr},
      {"DUST_LIGHT_ADAPTATION", 0, 0, &s.lightAdaptation, nullptr},
      {"DUST_FILTER_SIZE", 0, 0, &s.filterSize, nullptr},
      {"DUST_AVG_RATIO", 1, 0, &s.avgRatio, nullptr},
      {"DUST_DARK_STDDEV", 1, 1, &s.darkStdDev, nullptr},
      {"DUST_LIGHT_STDDEV", 1, 1, &s.lightStdDev, nullptr},
      {"DUST_DILATION_FACTOR", 0, 0, &s.dilationFactor, nullptr},
      {"DUST_EROSION_SIZE", 0, 0, &s.erosionWidth, &s.erosionHeight},
      {"EROSION_WINDOW_WIDTH", 0, 0, &s.erosionWidth, nullptr},
      {"EROSION_WINDOW_HEIGHT", 0, 0, &s.erosionHeight, nullptr},
      {"EROSION_QUORUM", 0, 0, &s.nErosionPixels, nullptr},
      {"DUST_EROSION_PIXELS", 0, 0, &s.nErosionPixels, nullptr},
  };
  return DRapplySettingsFile(path, keys, static_cast<int32_t>(sizeof keys / sizeof keys[0]));
}
