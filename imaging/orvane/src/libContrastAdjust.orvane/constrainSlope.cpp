// The slope constraint runs in the emulated DLL on an object that the
// native library laid out in guest memory, so it must call nothing: no
// import, no allocation, no lock. The build keeps the compiler from turning
// its loops into runtime calls (see the module's CMake lines).
#include <cstdint>

#include "OrvContrastAdjustCapabilityImpl.h"
#include "orvNoError.h"

namespace orv_constrain_slope {

// Window width, samples per window and where the samples sit in a window,
// with the 16-bit reductions of the original routine. A geometry whose step
// is below 1 measures nothing: it would divide by zero or never advance.
struct Geometry {
  std::int32_t width = 0;
  std::int32_t samples = 0;
  std::int32_t step = 0;
  std::int32_t lead = 0;
  std::int32_t last = 0;
  bool usable = false;
};

Geometry geometryOf(std::int32_t width, std::int32_t samples) {
  Geometry g;
  g.width = width;
  g.samples = samples;
  if (width < 1 || samples < 1) return g;
  const std::int32_t step = width / samples;
  const std::int32_t span = step * (samples - 1);
  g.lead = static_cast<std::int16_t>(width - span) / 2;
  g.last = static_cast<std::int16_t>(span + g.lead);
  g.step = static_cast<std::int16_t>(step);
  g.usable = g.step >= 1;
  return g;
}

struct Limits {
  float min;
  float max;
};

// 0 below the limits, -1 below the minimum, +1 above the maximum.
enum Mark : std::int16_t { kBelow = -1, kWithin = 0, kAbove = 1 };

// A 32-bit product as the original forms it (wrapping, never undefined).
std::int32_t product32(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

// The mark of the window starting at `first`: its least-squares slope
// against the limits. A window with a sample outside the table is not
// measured; a slope that is not a number marks nothing.
Mark windowMark(const Geometry &g, std::int64_t first, const std::int16_t *inLut, std::int32_t n, Limits limits) {
  double sx = 0.0, sy = 0.0, sxy = 0.0, sxx = 0.0;
  for (std::int64_t x = first + g.lead; x <= first + g.last; x += g.step) {
    if (x < 0 || x >= n) return kWithin;
    const auto xi = static_cast<std::int32_t>(x);
    const std::int32_t y = inLut[xi];
    sx += xi;
    sy += y;
    sxy += product32(xi, y);
    sxx += product32(xi, xi);
  }
  const double d = g.samples;
  const double slope = (sxy - sx * sy / d) / (sxx - sx * sx / d);
  if (slope < static_cast<double>(limits.min)) return kBelow;
  if (slope > static_cast<double>(limits.max)) return kAbove;
  return kWithin;
}

// Marks the entries of the window that lie inside the table.
void markWindow(std::int16_t *outLut, std::int32_t n, std::int64_t first, std::int32_t width, Mark mark) {
  const std::int64_t begin = first < 0 ? 0 : first;
  const std::int64_t end = first + width > n ? n : first + width;
  for (std::int64_t k = begin; k < end; ++k) outLut[k] = mark;
}

// r = v + 0.5 truncated, held to 0 … maxValue. Values far outside any table
// (and NaN, as the processor's conversion would) are brought to a range
// where the conversion is defined; the result is the same.
std::int16_t outputValue(double v, std::int16_t maxValue) {
  double w = v + 0.5;
  if (!(w >= -1.0e9)) w = -1.0e9;
  if (w > 1.0e9) w = 1.0e9;
  const auto r = static_cast<std::int32_t>(w);
  if (r < 0) return 0;
  if (r > maxValue) return maxValue;
  return static_cast<std::int16_t>(r);
}

std::int32_t columnOf(std::int32_t userContrast, std::int32_t aggressiveness) {
  switch (userContrast) {
    case 1:
      return 0;
    case 2:
      return 2;
    case 3:
    case 4:
    case 5:
    case 6:
      return userContrast;
    default:
      return aggressiveness == 2 ? 1 : 0;
  }
}

// One direction of the rebuild from the anchor: a marked entry moves the
// running value by the limit and takes the offset to the input; an unmarked
// one follows the input shifted by the offset.
void rebuild(const std::int16_t *inLut, std::int16_t *outLut, std::int32_t anchor, std::int32_t end,
             std::int32_t direction, double start, Limits limits, std::int16_t maxValue) {
  double v = start;
  float d = 0.0f;
  for (std::int32_t k = anchor + direction; k != end; k += direction) {
    const std::int16_t mark = outLut[k];
    if (mark == kBelow) {
      v += direction * static_cast<double>(limits.min);
      d = static_cast<float>(v - inLut[k]);
    } else if (mark == kAbove) {
      v += direction * static_cast<double>(limits.max);
      d = static_cast<float>(v - inLut[k]);
    } else {
      v = inLut[k] + static_cast<double>(d);
    }
    outLut[k] = outputValue(v, maxValue);
  }
}

}  // namespace orv_constrain_slope

using namespace orv_constrain_slope;

OrvErrorPtr &OrvContrastAdjustCapabilityImpl::constrainSlope(OrvErrorPtr &errorOut, std::int32_t userContrast,
                                                             std::int32_t aggressiveness, const std::int16_t *inLut,
                                                             std::int16_t *outLut) {
  const OrvContrastAdjustParams &p = m_params;
  OrvContrastAdjustResults &r = m_results;
  const std::int32_t j = columnOf(userContrast, aggressiveness);
  const Limits lower{p.aLowerMinSlope[j], p.aLowerMaxSlope[j]};
  const Limits upper{p.aUpperMinSlope[j], p.aUpperMaxSlope[j]};
  const std::int32_t n = p.lutSize;
  const std::int32_t anchor = p.csFixedIndex;
  // Without an anchor inside the table there is nothing to rebuild from:
  // no window is measured and the table passes held to 0 … maxValue.
  const bool anchored = anchor >= 0 && anchor < n;
  const Geometry g = geometryOf(p.csGranularity, p.csNSamples);
  const bool measured = anchored && g.usable;

  for (std::int32_t k = 0; k < n; ++k) outLut[k] = kWithin;

  r.upperMinSlopeLimit = upper.min;
  r.upperMaxSlopeLimit = upper.max;
  r.bWasUpperMinLimitReached = false;
  r.bWasUpperMaxLimitReached = false;
  for (std::int64_t first = anchor; measured && first <= p.csUpperIndex; first += g.width) {
    const Mark mark = windowMark(g, first, inLut, n, upper);
    if (mark == kBelow) r.bWasUpperMinLimitReached = true;
    if (mark == kAbove) r.bWasUpperMaxLimitReached = true;
    if (mark != kWithin) markWindow(outLut, n, first, g.width, mark);
  }

  r.lowerMinSlopeLimit = lower.min;
  r.lowerMaxSlopeLimit = lower.max;
  r.bWasLowerLimitMinReached = false;
  r.bWasLowerLimitMaxReached = false;
  for (std::int64_t first = static_cast<std::int64_t>(anchor) - g.width; measured && first >= p.csLowerIndex;
       first -= g.width) {
    const Mark mark = windowMark(g, first, inLut, n, lower);
    if (mark == kBelow) r.bWasLowerLimitMinReached = true;
    if (mark == kAbove) r.bWasLowerLimitMaxReached = true;
    if (mark != kWithin) markWindow(outLut, n, first, g.width, mark);
  }

  if (anchored) {
    outLut[anchor] = inLut[anchor];
    rebuild(inLut, outLut, anchor, n, 1, inLut[anchor], upper, p.maxValue);
    rebuild(inLut, outLut, anchor, -1, -1, outLut[anchor], lower, p.maxValue);
  } else {
    for (std::int32_t k = 0; k < n; ++k) outLut[k] = outputValue(inLut[k], p.maxValue);
  }

  errorOut = orvNoError;
  return errorOut;
}
