// The pyramid steps of the Pnr kernel: the Laplacian pyramid built from the
// whole image and rebuilt while its levels are filtered, with the row
// routines they run on. All sample arithmetic is integer; the row routines
// reproduce the results of the vector forms they were tuned with, quirks
// included, so that the same input always gives the same pyramid.
#include <algorithm>

#include "COptimize.h"
#include "ImaError.h"
#include "ImaPlaneView.h"
#include "ImaPnrOpBase.h"

namespace ima_pnr_op_base_pyramid {

const char *const kImaPnrOpBasePyramidFile = "imaext\\h\\ImaPnrOp";
const char *const kStrideText = "Input image data type does not match template data type in ImaPnrOp::outputInfo()";

// v / 2^s rounded toward minus infinity: the arithmetic shift, defined for
// negative values in every language mode.
std::int32_t shiftRight(std::int32_t v, std::int32_t s) { return v >= 0 ? v >> s : ~(~v >> s); }

// A 16-bit lane's sum, wrapped as the vector forms add.
std::int32_t sum16(std::int32_t a, std::int32_t b) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(a + b));
}

std::int32_t bandsOf(const ImaRectBuffer &level) { return level.getDataOrg()->numBands; }

// The level's planes must hold their samples next to each other in a row.
void checkPixelStride(ImaRectBuffer &level) {
  for (std::int32_t b = 0; b < bandsOf(level); ++b)
    if (ImaPlaneView<std::int16_t>(level, b).pixel != 1) throw ImaError(603, kStrideText, kImaPnrOpBasePyramidFile, __LINE__);
}

// Runs one row routine; its refusal becomes error 4 with the step's text.
void rowStep(bool done, const char *text) {
  if (!done) throw ImaError(4, text, kImaPnrOpBasePyramidFile, __LINE__);
}

// a op b row by row over the smaller width and height, through COptimize;
// its texts become error 10 with the step's name.
template <class Row>
ImaPnrOpBase::Level combine(const ImaPnrOpBase::Level &a, const ImaPnrOpBase::Level &b, const char *step, Row row) {
  checkPixelStride(*a);
  const std::int32_t width = std::min(a->getRect().width, b->getRect().width);
  const std::int32_t height = std::min(a->getRect().height, b->getRect().height);
  const std::int32_t bands = bandsOf(*a);
  ImaPnrOpBase::Level out = ImaPnrOpBase::makeLevel(width, height, bands);
  try {
    const COptimize rows;
    for (std::int32_t band = 0; band < bands; ++band) {
      const ImaPlaneView<std::int16_t> pa(*a, band), pb(*b, band), po(*out, band);
      for (std::int32_t y = 0; y < height; ++y) row(rows, pa.row(y), pb.row(y), po.row(y), width);
    }
  } catch (const char *text) {
    throw ImaError(10, std::string("ImaPnrOp<TYPE>::") + step + " rethrowing - " + text, kImaPnrOpBasePyramidFile,
                   __LINE__);
  } catch (...) {
    throw ImaError(10, std::string("ImaPnrOp<TYPE>::") + step + " - ERROR", kImaPnrOpBasePyramidFile, __LINE__);
  }
  return out;
}

}  // namespace ima_pnr_op_base_pyramid

void ImaPnrOpBase::ConstructPyramid(Level (&levels)[kMaxLevels]) {
  try {
    const float inv = 1.0f / settings.NFactor;
    for (std::int32_t k = 1; k < settings.pyrLevels && k < kMaxLevels; ++k) {
      levels[k] = conv2x(levels[k - 1]);
      const Level up = mag2x(levels[k]);
      levels[k - 1] = sub2x_MMX(levels[k - 1], up);
      scaleNoiseTables(inv);
    }
  } catch (...) {
    throw ImaError(10, "EXCEPTION in ConstructPyramid function", ima_pnr_op_base_pyramid::kImaPnrOpBasePyramidFile,
                   __LINE__);
  }
}

void ImaPnrOpBase::ReConstructPyramid(Level (&levels)[kMaxLevels], std::int32_t &iLoc) {
  try {
    for (std::int32_t i = std::min(settings.pyrLevels, kMaxLevels) - 1; i >= 1; --i) {
      iLoc = 10;
      levels[i] = filterLevel(levels[i], *shortNoiseTable);
      iLoc = 11;
      const Level up = mag2x(levels[i]);
      iLoc = 12;
      // The LCC rebuild keeps sums outside the code range: its levels are
      // converted back to RGB only when filtered.
      levels[i - 1] = add2x_MMX(levels[i - 1], up, settings.mode != 1);
      iLoc = 13;
      scaleNoiseTables(settings.NFactor);
      iLoc = 14;
    }
  } catch (...) {
    throw ImaError(10, "ImaPnrOp::ReConstructPyramid::iLoc EXCEPTION = " + std::to_string(iLoc),
                   ima_pnr_op_base_pyramid::kImaPnrOpBasePyramidFile, __LINE__);
  }
}

ImaPnrOpBase::Level ImaPnrOpBase::conv2x(const Level &level) {
  namespace pyramid = ima_pnr_op_base_pyramid;
  pyramid::checkPixelStride(*level);
  const std::int32_t w = level->getRect().width;
  const std::int32_t h = level->getRect().height;
  // Row 1 and column 1 are read: a smaller level has no reduction.
  if (w < 2 || h < 2)
    throw ImaError(719, "A level of " + std::to_string(w) + " x " + std::to_string(h) + " samples cannot be reduced.",
                   pyramid::kImaPnrOpBasePyramidFile, __LINE__);
  const std::int32_t oddW = w % 2;
  const std::int32_t oddH = h % 2;
  const std::int32_t w2 = w / 2 + oddW;
  const std::int32_t bands = pyramid::bandsOf(*level);
  Level out = makeLevel(w2, h / 2 + oddH, bands);
  for (std::int32_t band = 0; band < bands; ++band) {
    const ImaPlaneView<std::int16_t> in(*level, band), o(*out, band);
    pyramid::rowStep(conv2xRow(in.row(1), in.row(0), in.row(1), o.row(0), w2, oddW),
                     "EXCEPTION in pre-stage loop conv2xRow");
    for (std::int32_t j = 1; j < h / 2; ++j)
      pyramid::rowStep(conv2xRow(in.row(2 * j - 1), in.row(2 * j), in.row(2 * j + 1), o.row(j), w2, oddW),
                       "EXCEPTION in main-loop conv2xRow");
    if (oddH)
      pyramid::rowStep(conv2xRow(in.row(h - 2), in.row(h - 1), in.row(h - 1), o.row(h / 2), w2, oddW),
                       "EXCEPTION in Rpadd conv2xRow");
  }
  return out;
}

ImaPnrOpBase::Level ImaPnrOpBase::mag2x(const Level &level) {
  namespace pyramid = ima_pnr_op_base_pyramid;
  pyramid::checkPixelStride(*level);
  const std::int32_t w = level->getRect().width;
  const std::int32_t h = level->getRect().height;
  const std::int32_t bands = pyramid::bandsOf(*level);
  Level out = makeLevel(2 * w, 2 * h, bands);
  for (std::int32_t band = 0; band < bands; ++band) {
    const ImaPlaneView<std::int16_t> in(*level, band), o(*out, band);
    for (std::int32_t y = 0; y < h; ++y)
      pyramid::rowStep(mag2xHorizontalWord(in.row(y), o.row(2 * y), w), "EXCEPTION in mag2xHorizontalWord fast");
    for (std::int32_t l = 0; l < 2 * h - 2; l += 2)
      pyramid::rowStep(mag2xVerticalWord(o.row(l), o.row(l + 2), o.row(l + 1), 2 * w),
                       "EXCEPTION in mag2xVerticalWord");
    std::copy(o.row(2 * h - 2), o.row(2 * h - 2) + 2 * w, o.row(2 * h - 1));
  }
  return out;
}

ImaPnrOpBase::Level ImaPnrOpBase::sub2x_MMX(const Level &a, const Level &b) {
  return ima_pnr_op_base_pyramid::combine(
      a, b, "sub2x_MMX",
      [](const COptimize &rows, const std::int16_t *x, const std::int16_t *y, std::int16_t *o, std::int32_t n) {
        rows.Sub16(x, y, o, n);
      });
}

ImaPnrOpBase::Level ImaPnrOpBase::add2x_MMX(const Level &a, const Level &b, bool clamp) {
  return ima_pnr_op_base_pyramid::combine(
      a, b, "add2x_MMX",
      [clamp](const COptimize &rows, const std::int16_t *x, const std::int16_t *y, std::int16_t *o, std::int32_t n) {
        if (clamp)
          rows.Add16Clip(x, y, o, n);
        else
          rows.Add16(x, y, o, n);
      });
}

// Output x reads input column 2x and its neighbours with the weights 1814
// (corners), 7276 (edges) and 29176 (centre), which sum to 65536. Column
// -1 is column 0 in rows of fewer than 16 outputs and column 1 in longer
// ones (the vector form's left edge); a column past the right edge is the
// last one.
bool ImaPnrOpBase::conv2xRow(const std::int16_t *up, const std::int16_t *mid, const std::int16_t *low,
                             std::int16_t *o, std::int32_t n, std::int32_t oddW) {
  if (up == nullptr || mid == nullptr || low == nullptr || o == nullptr || n < 1 || (oddW != 0 && oddW != 1))
    return false;
  const std::int32_t w = 2 * n - oddW;
  for (std::int32_t x = 0; x < n; ++x) {
    const std::int32_t c = 2 * x;
    const std::int32_t left = c > 0 ? c - 1 : (n < 16 ? 0 : 1);
    const std::int32_t right = c + 1 <= w - 1 ? c + 1 : c;
    const std::int32_t corners = up[left] + up[right] + low[left] + low[right];
    const std::int32_t edges = up[c] + low[c] + mid[left] + mid[right];
    const std::int32_t centre = mid[c];
    o[x] = static_cast<std::int16_t>(
        ima_pnr_op_base_pyramid::shiftRight(1814 * corners + 7276 * edges + 29176 * centre, 16));
  }
  return true;
}

// Output 2x is sample x, output 2x + 1 the halved sum of x and x + 1; the
// last two outputs repeat the last sample. In rows of 16 samples or more
// the first 4 x floor((n - 1) / 4) sums are taken in 16 bits, as the
// four-lane form takes them (the same values for sums below 32768).
bool ImaPnrOpBase::mag2xHorizontalWord(const std::int16_t *s, std::int16_t *o, std::int32_t n) {
  if (s == nullptr || o == nullptr || n < 1) return false;
  namespace pyramid = ima_pnr_op_base_pyramid;
  const std::int32_t lanes = n >= 16 ? 4 * ((n - 1) / 4) : 0;
  for (std::int32_t x = 0; x < lanes; ++x) {
    o[2 * x] = s[x];
    o[2 * x + 1] = static_cast<std::int16_t>(pyramid::shiftRight(pyramid::sum16(s[x], s[x + 1]), 1));
  }
  for (std::int32_t x = lanes; x < n - 1; ++x) {
    o[2 * x] = s[x];
    o[2 * x + 1] = static_cast<std::int16_t>(pyramid::shiftRight(s[x] + s[x + 1], 1));
  }
  o[2 * n - 2] = o[2 * n - 1] = s[n - 1];
  return true;
}

// The mean of two rows. In rows of 16 samples or more the first e samples
// (e the first multiple of 4 not below n - 7) are (a + b) >> 1 in 16 bits,
// as the four-lane form gives them, and the rest (a + b + 1) >> 1; shorter
// rows are rounded up throughout.
bool ImaPnrOpBase::mag2xVerticalWord(const std::int16_t *a, const std::int16_t *b, std::int16_t *o, std::int32_t n) {
  if (a == nullptr || b == nullptr || o == nullptr || n < 1) return false;
  namespace pyramid = ima_pnr_op_base_pyramid;
  const std::int32_t e = n >= 16 ? (n - 7 + 3) / 4 * 4 : 0;
  for (std::int32_t x = 0; x < e; ++x)
    o[x] = static_cast<std::int16_t>(pyramid::shiftRight(pyramid::sum16(a[x], b[x]), 1));
  for (std::int32_t x = e; x < n; ++x) o[x] = static_cast<std::int16_t>(pyramid::shiftRight(a[x] + b[x] + 1, 1));
  return true;
}
