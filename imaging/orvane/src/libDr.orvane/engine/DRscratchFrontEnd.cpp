/*
 * Finds scratches in an image region and repairs them, through a table of callbacks that share one
 * context. Tuning and region calls fill the settings and the work size, validation snaps the
 * angle, and the buffer needs follow from both. Detection then takes either a local contrast route
 * with a margin around the region or a directional median route without one, and leaves its class
 * map in a work buffer. The fix reads that map, so detection must have run and its map buffer must
 * still be alive.
 */
#include "DRscratchFrontEnd.h"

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
#include <cstring>

namespace DRscratchFrontEndFile {

// The first two kinds take the contrast route, the last two the median route.
constexpr int32_t kScuff = 1, kGouge = 2, kLine = 3, kProcess = 4;

// Either -1 or a value from 50 to 200, both ends included.
bool adaptation(int32_t v) { return v == -1 || (v >= 50 && v <= 200); }
bool realWithin(float v, float low, float high) { return v >= low && v <= high; }
// Largest sample value of the detection image: a depth of 8 gives 255.
int32_t topValue(const DRcontext* c) { return (1 << c->detectImage.bitDepth) - 1; }
bool filtered(const DRscratchSettings& s) { return s.type == kScuff || s.type == kGouge; }
// Total of both sides, each half a filter window wide: a filter size of 17 gives 8 per side and 16
// here. The median kinds get 0.
int32_t margin(const DRscratchSettings& s) { return filtered(s) ? (s.filterSize / 2) * 2 : 0; }
// The exact comparison works because validateDetect has set the angle to one of the four fixed
// values for the median kinds.
bool vertical(const DRscratchSettings& s) { return s.angle == 90.0f; }

// The result is odd, as a window side must be, and held within 11 to 51: thickness 1 gives 5 and
// is raised to 11, 4 gives 17, and 13 gives 53 and is cut to 51.
int32_t filterFromThickness(int32_t thickness) {
  const int32_t size = 4 * thickness + 1;
  return size < 11 ? 11 : (size > 51 ? 51 : size);
}

// The histogram tables have one bin for each value of this many bits. The Quill YCC encoding gets
// two bits more than the samples, with 16 as the ceiling.
int32_t histogramBits(const DRcontext* c) {
  int32_t b = c->detectImage.bitDepth;
  if (c->detectImage.colourEncoding == kDRencodingQuillYcc) b += 2;
  return b > 16 ? 16 : b;
}

// Median direction across the scratch; along it is the perpendicular.
int32_t acrossCode(float angle) {
  if (angle == 0.0f) return 2;
  if (angle == 45.0f) return 3;
  if (angle == 90.0f) return 0;
  return 1;
}
// Flipping bit 1 swaps 0 with 2 and 1 with 3, which pairs each direction with the one at right
// angles to it.
int32_t perpendicular(int32_t code) { return code ^ 2; }

// Must run again whenever the region, the type or the filter size changes, since the margin
// depends on the last two. The region's edges are inclusive, hence the 1.
void deriveWorkSize(DRcontext* c) {
  const DRrect& r = c->region;
  const int32_t m = margin(c->scratch);
  c->detectWork.workWidth = r.right - r.left + 1 + m;
  c->detectWork.workHeight = r.bottom - r.top + 1 + m;
}

int32_t needs(const DRcontext* c, int32_t* count, int32_t* sizes) {
  const DRscratchSettings& s = c->scratch;
  // State 1 asks for the buffers of the fix; in other states the needs are those of detection. The
  // slot numbers here are the ones detect and fix use.
  if (c->state == 1) {
    const int32_t w = c->fixWork.workWidth, h = c->fixWork.workHeight;
    *count = s.fixMode == 1 ? 4 : 3;
    // Four sizes are written in both fix modes, but with a count of 3 the last is not part of the
    // need.
    sizes[0] = sizes[1] = DRsampleBufferSize(w, h);
    sizes[2] = sizes[3] = DRplaneBufferSize(w, h);
    return kDRok;
  }
  const int32_t w = c->detectWork.workWidth, h = c->detectWork.workHeight;
  *count = 5;
  sizes[0] = sizes[1] = DRsampleBufferSize(w, h);
  sizes[2] = sizes[3] = DRplaneBufferSize(w, h);
  if (filtered(s)) {
    // Three tables of 4-byte counters lie one behind the other: 8 bits make 256 bins and 3072
    // bytes. detectFiltered splits the block at the same places.
    sizes[4] = (1 << histogramBits(c)) * 12;
  } else {
    // One median block serves both passes, so it is sized for the wider of the two windows.
    // medianDistance must use the same formula.
    const int32_t longest = s.thickness > s.length ? s.thickness : s.length;
    sizes[4] = DRmedianBlockSize(2 * longest + 1);
  }
  if (s.type == kProcess) {
    const int32_t n = vertical(s) ? w : h;
    *count = 7;
    // One 4-byte count and one 8-byte fraction for each column of a vertical scratch, or for each
    // row otherwise.
    sizes[5] = n * 4;
    sizes[6] = n * 8;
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
  // The needs are worked out afresh from the current settings, so sizes obtained before a change
  // of type, region or window are compared with what is needed now.
  needs(c, &needCount, needSizes);
  return DRcheckBufferNeeds(count, sizes, needCount, needSizes);
}

// Dilates `classified` into the class map when the factor asks for it.
int32_t finishMap(const DRscratchSettings& s, DRbitPlane* map, DRbitPlane* classified) {
  // With a factor below 2 the callers classify straight into the map, and nothing is left to do.
  if (classified == map) return kDRok;
  return DRplaneDilate(map, classified, 1, s.dilationFactor, s.dilationFactor);
}

// Marks pixels that stand out from their surroundings, replaces them by a background estimate in
// the work planes, and classifies the difference from the original. Both sample buffers are reused
// on the way, so the steps cannot be reordered.
int32_t detectFiltered(DRcontext* c, void* pixels) {
  const DRscratchSettings& s = c->scratch;
  DRbufferTable& t = c->detectWork;
  const int32_t w = t.workWidth, h = t.workHeight, half = s.filterSize / 2, m = margin(s);
  const int32_t top = topValue(c), middle = (top + 1) / 2;
  int16_t* original = DRsamples(t, 0);
  int16_t* work = DRsamples(t, 1);
  int32_t status = DRimportRegion(c, pixels, half, original);
  // The import takes half a window more on each side, so that filters have real surroundings at
  // the region's edge.
  if (status != kDRok) return status;
  status = DRlocalContrastDetect(original, w, h, 1, s.type == kScuff ? 2 : 3, s.darkThreshold, s.lightThreshold,
                                 s.darkAdaptation, s.lightAdaptation, s.filterSize, work);
  if (status != kDRok) return status;
  const int32_t bins = 1 << histogramBits(c);
  auto* histograms = static_cast<int32_t*>(t.buffers[4]);
  // The share of the window as a pixel count, truncated: size 17 and ratio 0.5 give 144.5, so 144.
  const int32_t supporting = static_cast<int32_t>(static_cast<double>(s.filterSize) * s.filterSize * s.avgRatio);
  // The work planes go in as the contrast result and come out as the filtered image, so the
  // contrast result is gone afterwards.
  status = DRmaskedModeFilter(original, work, w, h, s.filterSize, supporting, bins, histograms, histograms + bins,
                              histograms + 2 * bins, work);
  if (status != kDRok) return status;
  // From here the original planes hold differences centred on the middle, which is 128 for 8-bit
  // samples, and no longer the picture.
  if ((status = DRabsDifference(original, work, w, h, middle, 0, top, original)) != kDRok) return status;
  // Statistics and classification cover only the region itself, without the margin, which matches
  // the planes created below at w - m by h - m.
  const DRclassRect inner{half, half, w - m, h - m};
  DRbandLimits limits{};
  status = DRsigmaThresholds(original, w, h, &inner, top, s.stdDev, s.stdDev, s.stdDev, 1, &limits);
  if (status != kDRok) return status;
  for (int b = 0; b < 3; ++b) limits.threshold[b] = static_cast<int16_t>(limits.threshold[b] - 1);
  DRbitPlane* map = DRbufferPlane(t, 2);
  DRbitPlane* other = DRbufferPlane(t, 3);
  if ((status = DRplaneCreate(map, w - m, h - m, 0, 1)) != kDRok) return status;
  if ((status = DRplaneCreate(other, w - m, h - m, 0, 1)) != kDRok) return status;
  // Dilation needs a source apart from its target, so the second plane is used only when a
  // dilation will follow.
  DRbitPlane* classified = s.dilationFactor < 2 ? map : other;
  if ((status = DRclassifyLight(original, w, h, &inner, &limits, classified)) != kDRok) return status;
  return finishMap(s, map, classified);
}

// The median steps shared by lines and process scratches: planes 0 end up
// as the distance from the median across the scratch, planes 1 as that
// distance's median along it.
int32_t medianDistance(DRcontext* c, void* pixels, int32_t across) {
  const DRscratchSettings& s = c->scratch;
  DRbufferTable& t = c->detectWork;
  const int32_t w = t.workWidth, h = t.workHeight, top = topValue(c);
  const int16_t half = static_cast<int16_t>(top / 2);
  int16_t* original = DRsamples(t, 0);
  int16_t* work = DRsamples(t, 1);
  int32_t status = DRimportRegion(c, pixels, 0, original);
  if (status != kDRok) return status;
  // Starting from a copy means that a sample the filter leaves unwritten differs from the original
  // by nothing and so counts as no scratch.
  std::memcpy(work, original, static_cast<size_t>(DRsampleBufferSize(w, h)));
  const int32_t longest = s.thickness > s.length ? s.thickness : s.length;
  // Set up once for the wider window; both passes below then run with their own size.
  status = DRmedianInit(t.buffers[4], 2 * longest + 1, 0);
  if (status != kDRok) return status;
  auto* median = static_cast<DRrunningMedian*>(t.buffers[4]);
  if ((status = DRmedianFilter(original, w, h, median, 2 * s.thickness + 1, across, work)) != kDRok) return status;
  // The source planes are overwritten with the distances, which the second median reads.
  if ((status = DRabsDifference(original, work, w, h, half, 0, top, original)) != kDRok) return status;
  // True for a length above 1. The work planes are first set to the neutral middle, so that
  // samples the second median leaves unwritten do not keep values of the first.
  if (2 * s.length + 1 > 3) {
    if ((status = DRfillPlanes3(work, w, h, half, half, half)) != kDRok) return status;
    return DRmedianFilter(original, w, h, median, 2 * s.length + 1, perpendicular(across), work);
  }
  // At length 1 the distances themselves are the result, copied so that callers find it in planes
  // 1 either way.
  std::memcpy(work, original, static_cast<size_t>(DRsampleBufferSize(w, h)));
  return kDRok;
}

// Per band: the middle plus factor times the band's spread over the work area.
void spreadBounds(const int16_t* image, int32_t w, int32_t h, int32_t top, double factor, int16_t* bounds) {
  // The null rectangle takes in the whole work area. With a top of 255, a factor of 3 and a spread
  // of 2.5, the bound is 127 + 7 = 134, as the product is truncated.
  double sigma[3];
  DRbandSigma(image, w, h, nullptr, &sigma[0], &sigma[1], &sigma[2]);
  for (int b = 0; b < 3; ++b) bounds[b] = static_cast<int16_t>(top / 2 + static_cast<int32_t>(factor * sigma[b]));
}

// Classifies the smoothed distance in a single pass. There is no margin on this route, so planes
// and work area have the same size.
int32_t detectLine(DRcontext* c, void* pixels) {
  const DRscratchSettings& s = c->scratch;
  DRbufferTable& t = c->detectWork;
  const int32_t w = t.workWidth, h = t.workHeight, top = topValue(c);
  int32_t status = medianDistance(c, pixels, acrossCode(s.angle));
  if (status != kDRok) return status;
  DRbandLimits limits{};
  spreadBounds(DRsamples(t, 1), w, h, top, s.stdDev, limits.threshold);
  for (int b = 0; b < 3; ++b) limits.middle[b] = static_cast<int16_t>(top / 2);
  DRbitPlane* map = DRbufferPlane(t, 2);
  DRbitPlane* other = DRbufferPlane(t, 3);
  if ((status = DRplaneCreate(map, w, h, 0, 1)) != kDRok) return status;
  if ((status = DRplaneCreate(other, w, h, 0, 1)) != kDRok) return status;
  DRbitPlane* classified = s.dilationFactor < 2 ? map : other;
  if ((status = DRclassifyLight(DRsamples(t, 1), w, h, nullptr, &limits, classified)) != kDRok) return status;
  return finishMap(s, map, classified);
}

// Uses two bounds: the high one decides which columns or rows hold a scratch, the low one which
// pixels in them belong to it.
int32_t detectProcess(DRcontext* c, void* pixels) {
  const DRscratchSettings& s = c->scratch;
  DRbufferTable& t = c->detectWork;
  const int32_t w = t.workWidth, h = t.workHeight, top = topValue(c);
  const bool columns = vertical(s);
  // The same codes acrossCode gives for 90 and 0 degrees, the two angles that validation allows
  // for this kind.
  int32_t status = medianDistance(c, pixels, columns ? 0 : 2);
  if (status != kDRok) return status;
  const int16_t* distance = DRsamples(t, 1);
  int16_t low[3], high[3];
  spreadBounds(distance, w, h, top, s.stdDevLo, low);
  spreadBounds(distance, w, h, top, s.stdDevHi, high);
  DRbitPlane* map = DRbufferPlane(t, 2);
  DRbitPlane* strong = DRbufferPlane(t, 3);
  if ((status = DRplaneCreate(map, w, h, 0, 1)) != kDRok) return status;
  if ((status = DRplaneCreate(strong, w, h, 0, 1)) != kDRok) return status;
  if ((status = DRclassifyAnyAbove(distance, w, h, low, map)) != kDRok) return status;
  if ((status = DRclassifyAnyAbove(distance, w, h, high, strong)) != kDRok) return status;

  // Keep the columns (rows) that the strong pixels fill clearly more than
  // the others, bridged over small gaps, through the whole frame.
  const int32_t n = columns ? w : h;
  // These buffers exist only for this type, and their sizes in needs follow the same choice
  // between width and height.
  auto* counts = static_cast<int32_t*>(t.buffers[5]);
  auto* fractions = static_cast<double*>(t.buffers[6]);
  status = columns ? DRplaneColumnFractions(strong, counts, fractions) : DRplaneRowFractions(strong, counts, fractions);
  if (status != kDRok) return status;
  double mean = 0, deviation = 0;
  if ((status = DRmean(fractions, n, &mean)) != kDRok) return status;
  if ((status = DRstdDev(fractions, n, &deviation)) != kDRok) return status;
  // A column or row must exceed the average fill by a multiple of the spread: mean 0.02, deviation
  // 0.05 and factor 3 give a level of 0.17.
  const double level = s.stdDev * deviation + mean;
  if (columns) {
    if ((status = DRprofileThresholdRow(strong, fractions, level)) != kDRok) return status;
    if ((status = DRprofileBridgeRow(strong, fractions, strong)) != kDRok) return status;
    if ((status = DRplaneSpreadRow(strong, strong, 0)) != kDRok) return status;
  } else {
    if ((status = DRprofileThresholdColumn(strong, fractions, level)) != kDRok) return status;
    if ((status = DRprofileBridgeColumn(strong, fractions, strong)) != kDRok) return status;
    if ((status = DRplaneSpreadColumn(strong, strong, 0)) != kDRok) return status;
  }
  // Only pixels that passed the low bound and lie in a kept column or row remain. With dilation
  // the result is gathered in the strong plane instead, as the map is the dilation's target.
  if (s.dilationFactor < 2) return DRplaneCombine(map, strong, map, 1);
  if ((status = DRplaneCombine(strong, strong, map, 1)) != kDRok) return status;
  return DRplaneDilate(map, strong, 1, s.dilationFactor, s.dilationFactor);
}

int32_t detect(DRcontext* c, void* pixels) {
  const DRscratchSettings& s = c->scratch;
  int32_t status;
  if (filtered(s))
    status = detectFiltered(c, pixels);
  else if (s.type == kLine)
    status = detectLine(c, pixels);
  else
    status = detectProcess(c, pixels);
  if (status != kDRok) return status;
  DRbufferTable& t = c->detectWork;
  // All buffers are flagged first and the two plane buffers are then exempted, because the class
  // map set below points into buffer 2 and the fix still reads it.
  DRflagBuffers(&t, t.count, 1);
  t.freeAfter[2] = t.freeAfter[3] = 0;
  c->classMap = DRbufferPlane(t, 2);
  return kDRok;
}

// Direction the directional fill leaves out: the scratch's own.
int32_t excludedDirection(float angle) {
  if (angle == 0.0f) return 0;
  if (angle == 45.0f) return 1;
  if (angle == 90.0f) return 2;
  return 3;
}

// Repairs the fix region from the detected map, by a filling that works inwards through erosion in
// mode 1 and by a directional fill otherwise.
int32_t fix(DRcontext* c, void* pixels) {
  const DRscratchSettings& s = c->scratch;
  DRbufferTable& t = c->fixWork;
  // Flagged before the first check, so the flags are set even when the fix stops early.
  DRflagBuffers(&t, s.fixMode == 1 ? 4 : 3, 1);
  if (!c->classMap) return kDRwrongState;
  const int32_t w = t.workWidth, h = t.workHeight;
  DRbitPlane* mask = DRbufferPlane(t, 2);
  int32_t status;
  if ((status = DRplaneCreate(mask, w, h, 0, 1)) != kDRok) return status;
  if ((status = DRfixPlaneFromDetect(c, c->classMap, mask)) != kDRok) return status;
  int16_t* source = DRsamples(t, 0);
  int16_t* target = DRsamples(t, 1);
  if ((status = DRimportRegion(c, pixels, 0, source)) != kDRok) return status;
  if (s.fixMode == 1) {
    DRbitPlane* next = DRbufferPlane(t, 3);
    if ((status = DRplaneCreate(next, w, h, 0, 1)) != kDRok) return status;
    DRfillParams fill = DRfixFillParams(c, w, h, source, target, mask, next, s.erosionWidth, s.erosionHeight,
                                        s.nErosionPixels);
    if ((status = DRfillInverseDistance(&fill)) != kDRok) return status;
    // The fill may finish with its planes exchanged, so the result is taken from where the
    // parameters point afterwards.
    target = fill.target;
  } else {
    // The target begins as a copy, so pixels outside the mask keep their values if the fill does
    // not write them.
    std::memcpy(target, source, static_cast<size_t>(DRsampleBufferSize(w, h)));
    if ((status = DRfillDirectional(source, w, h, excludedDirection(s.angle), mask, target)) != kDRok) return status;
  }
  return DRexportRect(c, pixels, c->fixRegion.left, c->fixRegion.top, target, 0, 0, w, h, w, h);
}

int32_t classMap(DRcontext* c, DRbitPlane** out) {
  if (!c || !out) return kDRbadArgument;
  // Taking the margin off again gives the size of the region, which is the size the map was
  // created with.
  const int32_t m = margin(c->scratch);
  return DRclassMapOut(c, c->detectWork.workWidth - m, c->detectWork.workHeight - m, 3, out);
}

int32_t setRegion(DRcontext* c, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  // A refused region leaves the previous region and work size as they were.
  const int32_t status = DRcheckRegion(c, left, top, right, bottom);
  if (status != kDRok) return status;
  c->region = {left, top, right, bottom};
  deriveWorkSize(c);
  return kDRok;
}

int32_t defaults(DRcontext* c) {
  if (!c) return kDRbadArgument;
  // The values follow the field order of the record. The filter size is derived from the thickness
  // of 4 and so starts at 17; the fix mode starts at 2.
  c->scratch = DRscratchSettings{kLine, 0.0f, 4, 10, 3.0f, 3.0f, 5.0f, 3, 200, 100, 99, 101,
                                 filterFromThickness(4), 0.5f, 2, 5, 5, 6};
  return kDRok;
}

int32_t tune(DRcontext* c, int32_t tag, void* value) {
  if (!c || !value) return kDRbadArgument;
  DRscratchSettings& s = c->scratch;
  int32_t i;
  float f;
  // The same four bytes are read as integer and as float, and the tag decides which reading is
  // used. The value must therefore point to at least four readable bytes.
  std::memcpy(&i, value, sizeof i);
  std::memcpy(&f, value, sizeof f);
  // The threshold limits depend on the bit depth, so the detection image must be described before
  // those tags are tuned.
  const int32_t top = topValue(c);
  switch (tag) {
  case 0x3101:
    if (i < kScuff || i > kProcess) return kDRbadArgument;
    s.type = i;
    // Choosing a type also resets the fix mode, so a mode of the caller's own has to be tuned
    // after the type.
    s.fixMode = filtered(s) ? 1 : 2;
    deriveWorkSize(c);
    break;
  case 0x3202:
    // Stored as given; validateDetect later refuses or snaps it.
    s.angle = f;
    break;
  case 0x3103:
  case 0x3104:
    if (i < 1 || i > 100) return kDRbadArgument;
    if (tag == 0x3104) {
      s.length = i;
      break;
    }
    s.thickness = i;
    // This replaces an earlier filter size, so the filter size tag must come after the thickness
    // to have effect.
    s.filterSize = filterFromThickness(i);
    deriveWorkSize(c);
    break;
  case 0x3205:
  case 0x3206:
  case 0x3207:
    if (!realWithin(f, 0.0f, 100.0f)) return kDRbadArgument;
    (tag == 0x3205 ? s.stdDev : (tag == 0x3206 ? s.stdDevLo : s.stdDevHi)) = f;
    break;
  case 0x3108:
    if (!DRoddWithin(i, 1, 9)) return kDRbadArgument;
    s.dilationFactor = i;
    break;
  case 0x3109:
  case 0x310A:
    if (i < 0 || i > top) return kDRbadArgument;
    (tag == 0x3109 ? s.darkThreshold : s.lightThreshold) = i;
    break;
  case 0x310B:
  case 0x310C:
    if (!adaptation(i)) return kDRbadArgument;
    (tag == 0x310B ? s.darkAdaptation : s.lightAdaptation) = i;
    break;
  case 0x310D:
    if (!DRoddWithin(i, 1, 51)) return kDRbadArgument;
    s.filterSize = i;
    deriveWorkSize(c);
    break;
  case 0x320E:
    if (!realWithin(f, 0.0f, 1.0f)) return kDRbadArgument;
    s.avgRatio = f;
    break;
  case 0x310F:
    if (i != 1 && i != 2) return kDRbadArgument;
    s.fixMode = i;
    break;
  case 0xF101:
  case 0xF102:
  case 0x3110:
    if (!DRoddWithin(i, 1, 9)) return kDRbadArgument;
    // One tag sets the width alone, one the height alone, and 0x3110 sets both.
    if (tag != 0xF102) s.erosionWidth = i;
    if (tag != 0xF101) s.erosionHeight = i;
    break;
  case 0xF103:
  case 0x3111:
    // Only the lower limit is checked here, as the window may still change; validateFix compares
    // the quorum with the window's area.
    if (i < 1) return kDRbadArgument;
    s.nErosionPixels = i;
    break;
  // A tag not listed changes nothing and still returns kDRok.
  default:
    break;
  }
  return kDRok;
}

// Lines run at one of four angles: the angle folded into 0..180 and snapped.
float snappedAngle(float angle) {
  // fmod keeps the sign, so negative angles need the shift: -30 becomes 150 and snaps to 135,
  // while 200 becomes 20 and snaps to 0. From 157.5 on, the direction is nearer to 180, which is
  // the same line as 0.
  float a = std::fmod(angle, 180.0f);
  if (a < 0) a += 180.0f;
  if (a >= 157.5f) return 0.0f;
  if (a >= 112.5f) return 135.0f;
  if (a >= 67.5f) return 90.0f;
  if (a >= 22.5f) return 45.0f;
  return 0.0f;
}

int32_t validateDetect(DRcontext* c) {
  if (!c) return kDRbadArgument;
  DRscratchSettings& s = c->scratch;
  if (s.type < kScuff || s.type > kProcess) return kDRwrongState;
  // Tested before the snapping, so the angle must be exactly 0 or 90 for this kind; even 180 is
  // refused.
  if (s.type == kProcess && s.angle != 0.0f && s.angle != 90.0f) return kDRwrongState;
  if (s.thickness < 1 || s.thickness > 100 || s.length < 1 || s.length > 100) return kDRwrongState;
  if (!realWithin(s.stdDev, 0, 100) || !realWithin(s.stdDevLo, 0, 100) || !realWithin(s.stdDevHi, 0, 100))
    return kDRwrongState;
  if (!DRoddWithin(s.dilationFactor, 1, 9)) return kDRwrongState;
  // An angle that is no number at all has no direction to snap to.
  if (!std::isfinite(s.angle)) return kDRwrongState;
  // The snapped angle is written back to the settings, because the direction helpers compare it
  // for equality with the four values.
  if (!filtered(s)) s.angle = snappedAngle(s.angle);
  return kDRok;
}

int32_t validateFix(DRcontext* c) {
  if (!c) return kDRbadArgument;
  const DRscratchSettings& s = c->scratch;
  // Only mode 1 uses the erosion window, so other modes pass without a look at it.
  if (s.fixMode != 1) return kDRok;
  if (!DRerosionWindowValid(s.erosionWidth, s.erosionHeight, s.nErosionPixels, 1, 9)) return kDRwrongState;
  return kDRok;
}

} // namespace DRscratchFrontEndFile

// The entries are matched by position, so their order must follow the members of DRcallbacks.
const DRcallbacks DRscratchCallbacks = {
    DRsharedFixGeometry,                DRscratchFrontEndFile::bufferNeeds, DRscratchFrontEndFile::checkBuffers,
    DRscratchFrontEndFile::detect,      DRscratchFrontEndFile::fix,         DRscratchFrontEndFile::classMap,
    DRscratchFrontEndFile::setRegion,   DRscratchFrontEndFile::defaults,    DRscratchFrontEndFile::tune,
    DRscratchFrontEndFile::validateDetect, DRscratchFrontEndFile::validateFix,
};

int32_t readScratchSettingsFile(const char* path, DRscratchSettings* out) {
  if (!out) return kDRbadArgument;
  // A temporary context serves only to obtain the engine's defaults.
  DRcontext scratch;
  if (DRsettingsFileDefaults(kDRdefectScratch, &scratch) != kDRok) return kDRbadArgument;
  *out = scratch.scratch;
  // The keys point straight into the caller's record, which already holds the defaults, so a
  // setting the file does not name keeps its default.
  DRscratchSettings& s = *out;
  // A longer key is listed before any key it contains.
  const DRsettingsKey keys[] = {
      {"SCRATCH_TYPE", 0, 0, &s.type, nullptr},
      {"SCRATCH_ANGLE", 1, 1, &s.angle, nullptr},
      {"SCRATCH_THICKNESS", 0, 0, &s.thickness, nullptr},
      {"SCRATCH_LENGTH", 0, 1, &s.length, nullptr},
      {"SCRATCH_STDDEV_LO", 1, 1, &s.stdDevLo, nullptr},
      {"SCRATCH_STDDEV_HI", 1, 1, &s.stdDevHi, nullptr},
      {"SCRATCH_STDDEV", 1, 1, &s.stdDev, nullptr},
      {"SCRATCH_DILATION_FACTOR", 0, 0, &s.dilationFactor, nullptr},
      {"SCRATCH_DARK_THRESHOLD", 0, 0, &s.darkThreshold, nullptr},
      {"SCRATCH_LIGHT_THRESHOLD", 0, 0, &s.lightThreshold, nullptr},
      {"SCRATCH_DARK_ADAPTATION", 0, 0, &s.darkAdaptation, nullptr},
      {"SCRATCH_LIGHT_ADAPTATION", 0, 0, &s.lightAdaptation, nullptr},
      {"SCRATCH_FILTER_SIZE", 0, 0, &s.filterSize, nullptr},
      {"SCRATCH_AVG_RATIO", 1, 0, &s.avgRatio, nullptr},
      {"SCRATCH_FIX_MODE", 0, 0, &s.fixMode, nullptr},
      {"SCRATCH_EROSION_SIZE", 0, 0, &s.erosionWidth, &s.erosionHeight},
      {"EROSION_WINDOW_WIDTH", 0, 0, &s.erosionWidth, nullptr},
      {"EROSION_WINDOW_HEIGHT", 0, 0, &s.erosionHeight, nullptr},
      {"EROSION_QUORUM", 0, 0, &s.nErosionPixels, nullptr},
      {"SCRATCH_EROSION_PIXELS", 0, 0, &s.nErosionPixels, nullptr},
  };
  return DRapplySettingsFile(path, keys, static_cast<int32_t>(sizeof keys / sizeof keys[0]));
}
