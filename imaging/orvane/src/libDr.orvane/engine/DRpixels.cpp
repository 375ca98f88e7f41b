/*
 * Moves pixels between the caller's image and three-plane working images, converts colours and
 * remaps sample values. Import picks each band's sample through the geometry of the active context
 * state, optionally converts it, and clamps the result to the band's range; DRimportRegion adds a
 * mirrored margin around that. Export runs the opposite way through DRtransformPixels, which
 * shares its three-value hook type with import. The hue conversions work on normalised 0 to 1
 * values through a few shared helpers. The remaining functions are plain loops over samples that
 * report through status codes, and they expect the caller to have sized the buffers.
 */
#include "DRpixels.h"

#include "DRstatus.h"

#include <array>
#include <cstring>

namespace DRpixelsFile {

// The tone table keeps the rows measured for the display: 0 up to 459, the
// anchors below, 255 from 1829 on. Between two anchors the entries follow the
// straight line joining them, rounded half up, so the table never falls.
struct Anchor {
  int32_t index, value;
};
constexpr Anchor kAnchors[] = {{459, 0},    {460, 1},    {500, 42},   {600, 88},   {700, 119},
                               {800, 142},  {1000, 177}, {1200, 202}, {1400, 222}, {1600, 238},
                               {1800, 253}, {1829, 255}};

// Evaluated at compile time, so the table is constant data and needs no initialisation call. The
// inner loop finds the first anchor at or above i and interpolates from the one before it; entries
// past the last anchor keep the preset 255.
constexpr std::array<int16_t, kDRtoneTableSize> buildToneTable() {
  std::array<int16_t, kDRtoneTableSize> t{};
  for (int32_t i = 0; i < kDRtoneTableSize; ++i) {
    int32_t v = 255;
    if (i <= kAnchors[0].index) {
      v = 0;
    } else {
      for (size_t a = 1; a < sizeof kAnchors / sizeof kAnchors[0]; ++a) {
        if (i > kAnchors[a].index) continue;
        const Anchor lo = kAnchors[a - 1], hi = kAnchors[a];
        const int32_t span = hi.index - lo.index;
        // Doubling the numerator and adding span before dividing by 2 * span rounds half up in
        // integers. For i = 480 between (460, 1) and (500, 42): (41 * 20 * 2 + 40) / 80 = 21, so
        // the entry is 22.
        v = lo.value + ((hi.value - lo.value) * (i - lo.index) * 2 + span) / (2 * span);
        break;
      }
    }
    t[static_cast<size_t>(i)] = static_cast<int16_t>(v);
  }
  return t;
}
constexpr std::array<int16_t, kDRtoneTableSize> kToneTable = buildToneTable();

// Rounds half up from -0.5 upwards. Below that the cast cuts towards zero, so -1.2 gives 0.
inline int32_t truncHalf(double v) { return static_cast<int32_t>(v + 0.5); }
inline int32_t clampTo(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

// State 1 works on the fix image and its geometry, any other state on the detection image. Import
// and export both ask here, so the state must match the pixel buffer that is passed in.
const DRimageGeometry& activeGeometry(const DRcontext* c) { return c->state == 1 ? c->fixImage : c->detectImage; }

// Address of band b's sample of pixel (x, y) in the caller's image, as a
// sample index from the band's base pointer.
inline const uint8_t* bandBase(const DRimageGeometry& g, const void* pixels, int b) {
  // With layout 0 the caller passes an array of band pointers. Otherwise there is one base pointer
  // and the bands differ by their offsets in sampleIndex.
  if (g.layout == 0) return static_cast<const uint8_t* const*>(pixels)[b];
  return static_cast<const uint8_t*>(pixels);
}
// Counts in samples, not bytes, so callers multiply by two for 16-bit data. The line padding is in
// samples as well: with width 100, stride 3, padding 2 and offset 1, pixel (4, 2) is at 1 + 12 + 2
// * 302 = 617. The products are taken in 64 bits so that large images do not overflow.
inline int64_t sampleIndex(const DRimageGeometry& g, int b, int32_t x, int32_t y) {
  const int32_t offset = b == 0 ? g.bandOffset0 : (b == 1 ? g.bandOffset1 : g.bandOffset2);
  return offset + static_cast<int64_t>(x) * g.pixelStride +
         static_cast<int64_t>(y) * (static_cast<int64_t>(g.width) * g.pixelStride + g.linePadding);
}

// Smallest and largest value that import lets through for band b. The limits are applied after any
// colour conversion, so they bound the converted planes.
inline void bandRange(const DRimageGeometry& g, int b, int32_t& lo, int32_t& hi) {
  lo = b == 0 ? g.bandMin0 : (b == 1 ? g.bandMin1 : g.bandMin2);
  hi = b == 0 ? g.bandMax0 : (b == 1 ? g.bandMax1 : g.bandMax2);
}

// Maps low to 0 and high to 1 without clamping, so an input outside the range leaves 0 to 1. high
// must differ from low.
double normalise(int32_t v, int32_t low, int32_t high) {
  return low == 0 ? static_cast<double>(v) / high : static_cast<double>(v - low) / (high - low);
}
// Inverse of normalise for an output range: 0.5 into 0 to 255 gives 127.5 and rounds to 128.
int32_t scaleOut(double v, int32_t outLow, int32_t outHigh) { return truncHalf(outLow + v * (outHigh - outLow)); }

// Hue sector, lightness and spread of a normalised colour; false for grey.
bool hueParts(double r, double g, double b, double& sector, double& mx, double& mn) {
  // The extremes are written before the grey test because callers derive lightness from them for
  // grey too. The sector is left untouched for grey, so callers preset it.
  mx = r > g ? (r > b ? r : b) : (g > b ? g : b);
  mn = r < g ? (r < b ? r : b) : (g < b ? g : b);
  const double d = mx - mn;
  if (d == 0) return false;
  // Sector units are 60 degrees: around 0 when red is largest, around 2 for green, around 4 for
  // blue. The result lies between -1 and 5, which is why callers add 360 to negative hues. On a
  // tie red wins over green and green over blue.
  if (r == mx)
    sector = (g - b) / d;
  else if (g == mx)
    sector = (b - r) / d + 2;
  else
    sector = (r - g) / d + 4;
  return true;
}

} // namespace DRpixelsFile

const int16_t* DRtoneTable() { return DRpixelsFile::kToneTable.data(); }

// Chroma is centred on 156 for c1 and 137 for c2, so those values give a grey: y = 100 yields 136
// in all three outputs. Results are not clamped and can leave the sample range; DRimportRect
// clamps after calling this.
int32_t DRyccToRgb(int32_t y, int32_t c1, int32_t c2, int32_t* r, int32_t* g, int32_t* b) {
  using DRpixelsFile::truncHalf;
  *r = truncHalf(1.3584 * y + 1.8215 * (c2 - 137));
  *g = truncHalf(1.3584 * y - 0.194 * 2.2179 * (c1 - 156) - 0.509 * 1.8215 * (c2 - 137));
  *b = truncHalf(1.3584 * y + 2.2179 * (c1 - 156));
  return kDRok;
}

int32_t DRrgbToYcc(int32_t r, int32_t g, int32_t b, int32_t* y, int32_t* c1, int32_t* c2) {
  using DRpixelsFile::truncHalf;
  const double l = 0.299 * r + 0.587 * g + 0.114 * b;
  *y = truncHalf(l * 0.7361601884570082577);
  *c1 = static_cast<int32_t>((b - l) * 0.4508769556787952 + 156.5);
  *c2 = static_cast<int32_t>((r - l) * 0.5489980785067252 + 137.5);
  return kDRok;
}

int32_t DRyccToDisplay(int32_t y, int32_t c1, int32_t c2, int32_t* r, int32_t* g, int32_t* b) {
  using DRpixelsFile::clampTo;
  // The lines below compute tone table indices, not colours. The upper limit 1836 is the table's
  // last index and prevents a read past its end; the lower limit 3 falls in the part that holds 0.
  // A neutral y = 100, c1 = 156, c2 = 137 gives index 984 in all channels, which the table turns
  // into 174.
  const int32_t ir = clampTo(static_cast<int32_t>(5.49913 * y + 7.37246 * c2 - 575.5265), 3, 1836);
  const int32_t ig = clampTo(static_cast<int32_t>(5.49913 * y - 1.74147 * c1 - 3.75258 * c2 + 1220.2732), 3, 1836);
  const int32_t ib = clampTo(static_cast<int32_t>(5.49913 * y + 8.97666 * c1 - 965.8591), 3, 1836);
  const int16_t* t = DRtoneTable();
  *r = t[ir];
  *g = t[ig];
  *b = t[ib];
  return kDRok;
}

int32_t DRrgbToDisplay(int32_t r, int32_t g, int32_t b, int32_t* rd, int32_t* gd, int32_t* bd) {
  int32_t y = 0, c1 = 0, c2 = 0;
  // Goes through rounded integer YCC values, so the result carries the rounding of both steps.
  DRrgbToYcc(r, g, b, &y, &c1, &c2);
  return DRyccToDisplay(y, c1, c2, rd, gd, bd);
}

// Hue is turned so that blue sits at 0, red at 120 and green at 240 degrees; DRhslToRgb undoes the
// turn. On an output range of 0 to 65535 pure red therefore gives 21845, the middle of the hue
// window the red pixel test uses. Grey gets hue and saturation 0.
int32_t DRrgbToHsl(int32_t low, int32_t high, int32_t r, int32_t g, int32_t b, int32_t outLow, int32_t outHigh,
                   int32_t* h, int32_t* l, int32_t* s) {
  using namespace DRpixelsFile;
  const double rn = normalise(r, low, high), gn = normalise(g, low, high), bn = normalise(b, low, high);
  double sector = 0, mx = 0, mn = 0;
  const bool coloured = hueParts(rn, gn, bn, sector, mx, mn);
  const double light = (mx + mn) / 2;
  double hue = 0, sat = 0;
  if (coloured) {
    const double d = mx - mn;
    // The divisor is the largest spread possible at this lightness, so saturation reaches 1 for a
    // fully saturated colour both above and below the middle.
    sat = light > 0.5 ? d / (2 - mx - mn) : d / (mx + mn);
    hue = sector * 60 - 240;
    if (hue < 0) hue += 360;
  }
  *h = scaleOut(hue / 360, outLow, outHigh);
  *l = scaleOut(light, outLow, outHigh);
  *s = scaleOut(sat, outLow, outHigh);
  return kDRok;
}

// Differs from DRrgbToHsl in two ways: red stays at hue 0, and saturation is the spread relative
// to the largest channel. Pure green on 0 to 255 gives hue 85. Hues from here do not fit
// DRhslToRgb, which expects the turned scale.
int32_t DRrgbToHueLightSat(int32_t low, int32_t high, int32_t r, int32_t g, int32_t b, int32_t outLow,
                           int32_t outHigh, int32_t* h, int32_t* l, int32_t* s) {
  using namespace DRpixelsFile;
  const double rn = normalise(r, low, high), gn = normalise(g, low, high), bn = normalise(b, low, high);
  double sector = 0, mx = 0, mn = 0;
  const bool coloured = hueParts(rn, gn, bn, sector, mx, mn);
  double hue = 0, sat = 0;
  if (coloured) {
    sat = (mx - mn) / mx;
    hue = sector * 60;
    if (hue < 0) hue += 360;
  }
  *h = scaleOut(hue / 360, outLow, outHigh);
  *l = scaleOut((mx + mn) / 2, outLow, outHigh);
  *s = scaleOut(sat, outLow, outHigh);
  return kDRok;
}

int32_t DRhslToRgb(int32_t low, int32_t high, int32_t h, int32_t l, int32_t s, int32_t outLow, int32_t outHigh,
                   int32_t* r, int32_t* g, int32_t* b) {
  using namespace DRpixelsFile;
  // Turns the hue back to red at 0. Exactly 360 is left as it is and falls into the last sector,
  // where blue ends at p, the same colour as hue 0.
  double hue = normalise(h, low, high) * 360 + 240;
  if (hue > 360) hue -= 360;
  const double sn = normalise(s, low, high), ln = normalise(l, low, high);
  double rv = ln, gv = ln, bv = ln;
  if (sn != 0) {
    // q is the largest channel and p the smallest, with ln as their mean. Each sector below gives
    // one channel q, one p, and lets the third run linearly between them.
    const double q = ln > 0.5 ? ln + sn - ln * sn : ln * (1 + sn);
    const double p = 2 * ln - q;
    if (hue < 60) {
      rv = q; gv = p + (q - p) * hue / 60; bv = p;
    } else if (hue < 120) {
      rv = p + (q - p) * (120 - hue) / 60; gv = q; bv = p;
    } else if (hue < 180) {
      rv = p; gv = q; bv = p + (q - p) * (hue - 120) / 60;
    } else if (hue < 240) {
      rv = p; gv = p + (q - p) * (240 - hue) / 60; bv = q;
    } else if (hue < 300) {
      rv = p + (q - p) * (hue - 240) / 60; gv = p; bv = q;
    } else {
      rv = q; gv = p; bv = p + (q - p) * (360 - hue) / 60;
    }
  }
  *r = scaleOut(rv, outLow, outHigh);
  *g = scaleOut(gv, outLow, outHigh);
  *b = scaleOut(bv, outLow, outHigh);
  return kDRok;
}

// convert7 takes precedence when both functions are given. It receives the ranges and has to
// respect them itself, while convert3 knows no ranges and has its values clamped around the call.
// A range whose low is not below its high means 0 to 255 for convert7 and no clamping for
// convert3.
int32_t DRtransformPixels(int32_t inLow, int32_t inHigh, const int16_t* image, int32_t width, int32_t height,
                          DRcolourHook convert3, DRcolour7 convert7, int32_t outLow, int32_t outHigh,
                          int16_t* target) {
  using DRpixelsFile::clampTo;
  if (!convert3 && !convert7) return kDRbadArgument;
  const bool clampIn = inLow < inHigh, clampOut = outLow < outHigh;
  if (!clampIn) inLow = 0, inHigh = 255;
  if (!clampOut) outLow = 0, outHigh = 255;
  const int32_t n = width * height;
  for (int32_t i = 0; i < n; ++i) {
    // All three samples are read before any is written, so target may be the same buffer as image;
    // DRexportRect relies on that.
    int32_t a = image[i], b = image[n + i], c = image[2 * n + i];
    int32_t o0 = 0, o1 = 0, o2 = 0;
    int32_t status;
    if (convert7) {
      status = convert7(inLow, inHigh, a, b, c, outLow, outHigh, &o0, &o1, &o2);
    } else {
      if (clampIn) a = clampTo(a, inLow, inHigh), b = clampTo(b, inLow, inHigh), c = clampTo(c, inLow, inHigh);
      status = convert3(a, b, c, &o0, &o1, &o2);
      if (clampOut) o0 = clampTo(o0, outLow, outHigh), o1 = clampTo(o1, outLow, outHigh), o2 = clampTo(o2, outLow, outHigh);
    }
    // Stops at the first failing pixel. The pixels before it are already written, so in-place use
    // leaves a partly converted image.
    if (status != kDRok) return status;
    target[i] = static_cast<int16_t>(o0);
    target[n + i] = static_cast<int16_t>(o1);
    target[2 * n + i] = static_cast<int16_t>(o2);
  }
  return kDRok;
}

// Copies a rectangle without checking it against either image; the caller keeps it inside both.
// targetHeight serves to find the distance between planes. A failing conversion hook ends the copy
// with its status and leaves the earlier pixels written.
int32_t DRimportRect(DRcontext* context, int16_t* target, int32_t targetX, int32_t targetY, int32_t targetWidth,
                     int32_t targetHeight, const void* pixels, int32_t sourceX, int32_t sourceY, int32_t width,
                     int32_t rows) {
  using namespace DRpixelsFile;
  const DRimageGeometry& g = activeGeometry(context);
  const int32_t plane = targetWidth * targetHeight;
  DRcolourHook convert = nullptr;
  // Other encodings, or a null import hook, leave convert null and the samples pass unconverted.
  if (g.colourEncoding == kDRencodingQuillYcc) convert = DRyccToRgb;
  if (g.colourEncoding == kDRencodingHooks) convert = context->importHook;
  int32_t lo[3], hi[3];
  for (int b = 0; b < 3; ++b) bandRange(g, b, lo[b], hi[b]);
  for (int32_t y = 0; y < rows; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      int32_t v[3];
      for (int b = 0; b < 3; ++b) {
        const uint8_t* base = bandBase(g, pixels, b);
        const int64_t at = sampleIndex(g, b, sourceX + x, sourceY + y);
        if (g.bytesPerSample == 1) {
          v[b] = base[at];
        } else {
          uint16_t s;
          // Copying the bytes avoids an unaligned 16-bit access, as the caller's pointer need not
          // be even. The sample is read in the machine's byte order.
          std::memcpy(&s, base + at * 2, 2);
          v[b] = s;
        }
      }
      if (convert) {
        int32_t o[3];
        const int32_t status = convert(v[0], v[1], v[2], &o[0], &o[1], &o[2]);
        if (status != kDRok) return status;
        v[0] = o[0], v[1] = o[1], v[2] = o[2];
      }
      const int32_t t = (targetY + y) * targetWidth + targetX + x;
      for (int b = 0; b < 3; ++b) target[b * plane + t] = static_cast<int16_t>(clampTo(v[b], lo[b], hi[b]));
    }
  }
  return kDRok;
}

// Imports the state's region, whose right and bottom are inclusive, with margin extra pixels on
// all sides. target must hold three planes of (region width + 2 * margin) by (region height + 2 *
// margin) samples.
int32_t DRimportRegion(DRcontext* context, const void* pixels, int32_t margin, int16_t* target) {
  const DRimageGeometry& g = DRpixelsFile::activeGeometry(context);
  const DRrect& r = context->state == 1 ? context->fixRegion : context->region;
  // A side whose margin would cross the image border is mirrored as a whole, even if part of it
  // exists. With r.left = 5 and margin 8, import starts at column 5 and all eight margin columns
  // are reflections.
  const bool left = r.left - margin < 0, top = r.top - margin < 0;
  const bool right = r.right + margin >= g.width, bottom = r.bottom + margin >= g.height;
  const int32_t w = r.right - r.left + 1 + 2 * margin, h = r.bottom - r.top + 1 + 2 * margin;
  const int32_t x0 = left ? r.left : r.left - margin, x1 = right ? r.right : r.right + margin;
  const int32_t y0 = top ? r.top : r.top - margin, y1 = bottom ? r.bottom : r.bottom + margin;
  const int32_t status = DRimportRect(context, target, left ? margin : 0, top ? margin : 0, w, h, pixels, x0, y0,
                                      x1 - x0 + 1, y1 - y0 + 1);
  if (status != kDRok || margin == 0) return status;
  const int32_t n = w * h;
  for (int b = 0; b < 3; ++b) {
    // Columns and rows are reflected with the edge sample repeated: for margin 8, column 7 copies
    // column 8 and column 0 copies column 15. The order fills the corners: the top pass copies
    // whole rows with their left margin, the right pass then covers the new top rows, and the
    // bottom pass copies complete rows last.
    int16_t* p = target + b * n;
    if (left)
      for (int32_t y = 0; y < h; ++y)
        for (int32_t k = 0; k < margin; ++k) p[y * w + k] = p[y * w + 2 * margin - 1 - k];
    if (top)
      for (int32_t k = 0; k < margin; ++k) std::memcpy(p + k * w, p + (2 * margin - 1 - k) * w, sizeof(int16_t) * w);
    if (right)
      for (int32_t y = 0; y < h; ++y)
        for (int32_t k = 0; k < margin; ++k) p[y * w + w - margin + k] = p[y * w + w - margin - 1 - k];
    if (bottom)
      for (int32_t k = 0; k < margin; ++k)
        std::memcpy(p + (h - margin + k) * w, p + (h - margin - 1 - k) * w, sizeof(int16_t) * w);
  }
  return kDRok;
}

// Writes a rectangle of the working image back to the caller's buffer. With a conversion, the
// whole working image is converted in place first, not just the rectangle, so image no longer
// holds the engine's colours afterwards and must not be exported a second time.
int32_t DRexportRect(DRcontext* context, void* pixels, int32_t targetX, int32_t targetY, int16_t* image,
                     int32_t sourceX, int32_t sourceY, int32_t workWidth, int32_t workHeight, int32_t width,
                     int32_t rows) {
  using namespace DRpixelsFile;
  const DRimageGeometry& g = activeGeometry(context);
  DRcolourHook convert = nullptr;
  if (g.colourEncoding == kDRencodingQuillYcc) convert = DRrgbToYcc;
  if (g.colourEncoding == kDRencodingHooks) convert = context->exportHook;
  if (convert) {
    // Full range for the bit depth, 255 for 8 bits; it limits the samples both before and after
    // the conversion.
    const int32_t top = (1 << g.bitDepth) - 1;
    const int32_t status = DRtransformPixels(0, top, image, workWidth, workHeight, convert, nullptr, 0, top, image);
    if (status != kDRok) return status;
  }
  const int32_t plane = workWidth * workHeight;
  for (int32_t y = 0; y < rows; ++y)
    for (int32_t x = 0; x < width; ++x)
      for (int b = 0; b < 3; ++b) {
        const int16_t v = image[b * plane + (sourceY + y) * workWidth + sourceX + x];
        uint8_t* base = const_cast<uint8_t*>(bandBase(g, pixels, b));
        const int64_t at = sampleIndex(g, b, targetX + x, targetY + y);
        if (g.bytesPerSample == 1) {
          // Keeps the low eight bits without clamping, so unconverted samples must already lie in
          // 0 to 255.
          base[at] = static_cast<uint8_t>(v & 0xFF);
        } else {
          const uint16_t s = static_cast<uint16_t>(v);
          std::memcpy(base + at * 2, &s, 2);
        }
      }
  return kDRok;
}

int32_t DRlinearMap(int32_t inLow, int32_t inHigh, const int16_t* samples, int32_t count, int32_t outLow,
                    int32_t outHigh, int16_t* target) {
  // Equal spans need just an exact integer shift, which also covers two empty ranges without
  // dividing by zero. In the other case inHigh must differ from inLow.
  if (inHigh - inLow == outHigh - outLow) {
    const int32_t shift = outLow - inLow;
    for (int32_t i = 0; i < count; ++i) target[i] = static_cast<int16_t>(samples[i] + shift);
    return kDRok;
  }
  // Mapping 0 to 255 onto 0 to 1023 turns 100 into 401. A sample at inLow is set to outLow
  // directly, since adding 0.5 and truncating would turn an outLow of -3 into -2. Samples outside
  // the input range are extrapolated, not clamped.
  const double scale = static_cast<double>(outHigh - outLow) / (inHigh - inLow);
  for (int32_t i = 0; i < count; ++i)
    target[i] = samples[i] == inLow ? static_cast<int16_t>(outLow)
                                    : static_cast<int16_t>((samples[i] - inLow) * scale + outLow + 0.5);
  return kDRok;
}

int32_t DRlinearMap3(int32_t inLow, int32_t inHigh, const int16_t* image, int32_t width, int32_t height,
                     int32_t outLow, int32_t outHigh, int16_t* target) {
  const int32_t n = width * height;
  for (int b = 0; b < 3; ++b) {
    const int32_t status = DRlinearMap(inLow, inHigh, image + b * n, n, outLow, outHigh, target + b * n);
    if (status != kDRok) return status;
  }
  return kDRok;
}

// Adds shift and wraps into low up to but excluding high: with 10 and 20, sample 18 shifted by 5
// gives 13. A shift of 0 copies unchanged, so a sample equal to high stays. The remainder keeps
// its sign in C++, so sample plus shift must not fall below low.
int32_t DRshiftCyclic(const int16_t* samples, int32_t count, int32_t shift, int32_t low, int32_t high,
                      int16_t* target) {
  for (int32_t i = 0; i < count; ++i) {
    if (shift == 0)
      target[i] = samples[i];
    else if (low == 0)
      target[i] = static_cast<int16_t>((samples[i] + shift) % high);
    else
      target[i] = static_cast<int16_t>(low + (samples[i] + shift - low) % (high - low));
  }
  return kDRok;
}

// Sample 0 maps exactly to offset, also for a negative offset, where the rounding cast would come
// out one too high. A scale of exactly 1.0 stays in integers.
int32_t DRscaleFromZero(const int16_t* samples, int32_t count, double scale, int32_t offset, int16_t* target) {
  for (int32_t i = 0; i < count; ++i) {
    if (scale == 1.0)
      target[i] = static_cast<int16_t>(samples[i] + offset);
    else
      target[i] = samples[i] == 0 ? static_cast<int16_t>(offset)
                                  : static_cast<int16_t>(scale * samples[i] + offset + 0.5);
  }
  return kDRok;
}

// Moves low to 0 and stretches what lies above it: with low 100 and scale 2.5, sample 103 gives 8.
int32_t DRstretchFromLow(const int16_t* samples, int32_t count, int32_t low, double scale, int16_t* target) {
  for (int32_t i = 0; i < count; ++i) {
    if (scale == 1.0)
      target[i] = static_cast<int16_t>(samples[i] - low);
    else
      target[i] = samples[i] == low ? 0 : static_cast<int16_t>(scale * (samples[i] - low) + 0.5);
  }
  return kDRok;
}

int32_t DRminMax(const int16_t* samples, int32_t count, int32_t* min, int32_t* max) {
  // Starting from the opposite ends of the 16-bit range lets the first sample set both. With a
  // count of 0 these values are returned, so min is greater than max.
  int32_t lo = 32767, hi = -32768;
  for (int32_t i = 0; i < count; ++i) {
    if (samples[i] < lo) lo = samples[i];
    if (samples[i] > hi) hi = samples[i];
  }
  *min = lo;
  *max = hi;
  return kDRok;
}

int32_t DRminMax3(const int16_t* image, int32_t width, int32_t height, int32_t* min0, int32_t* max0, int32_t* min1,
                  int32_t* max1, int32_t* min2, int32_t* max2) {
  const int32_t n = width * height;
  DRminMax(image, n, min0, max0);
  DRminMax(image + n, n, min1, max1);
  DRminMax(image + 2 * n, n, min2, max2);
  return kDRok;
}

int32_t DRfillPlanes3(int16_t* image, int32_t width, int32_t height, int16_t v0, int16_t v1, int16_t v2) {
  const int32_t n = width * height;
  if (v0 == 0 && v1 == 0 && v2 == 0) {
    std::memset(image, 0, sizeof(int16_t) * 3 * static_cast<size_t>(n));
    return kDRok;
  }
  const int16_t v[3] = {v0, v1, v2};
  for (int b = 0; b < 3; ++b)
    for (int32_t i = 0; i < n; ++i) image[b * n + i] = v[b];
  return kDRok;
}

int32_t DRfillRect3(int16_t* image, int32_t width, int32_t height, const int32_t* rect, int16_t v0, int16_t v1,
                    int16_t v2) {
  if (!rect) return DRfillPlanes3(image, width, height, v0, v1, v2);
  const int32_t x = rect[0], y = rect[1], w = rect[2], h = rect[3];
  // A rectangle reaching outside the image is refused as a whole, not clipped. Zero width or
  // height succeeds and writes nothing.
  if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > width || y + h > height) return kDRbadArgument;
  const int16_t v[3] = {v0, v1, v2};
  const int32_t n = width * height;
  for (int b = 0; b < 3; ++b)
    for (int32_t r = y; r < y + h; ++r)
      for (int32_t c = x; c < x + w; ++c) image[b * n + r * width + c] = v[b];
  return kDRok;
}
