/*
 * Turns a whole image into its tone-mapped form, with genRect driving the steps. It checks the
 * settings, reads the input into the output buffer, derives a luminance plane and a guide, runs
 * the passes over the luminance in order, and finally adds the tone difference to the bands
 * already in the output. One scratch plane serves several steps in turn, and one blur table is
 * carried from pass to pass, so the order of the steps matters. The luminance, difference and
 * adding steps are virtual and come from a derived class.
 */
#include "ImaArfOpBase.h"

#include <cmath>
#include <string>

#include "ImaBlockAverageOpTT.h"
#include "ImaConvolutionSeparableOpT_int.h"
#include "ImaPadOpT.h"
#include "ImaSimpleDataOrg.h"
#include "Tsc1DLutT.h"
#include "TscSeparableKernel.h"
#include "blockTonePipeline.h"
#include "blockToneSteps.h"
#include "imaCountedView.h"
#include "upsampleBlocks.h"

namespace ima_arf_op_base {

const char *const kImaArfOpBaseFile = "ImaArfOpBase";

using Buffer = DroskSmartPtr<ImaRectBuffer>;

struct Rule {
  bool broken;
  const char *message;
};

// Returns the message of the first broken rule, or null when none is. The conditions are all
// evaluated before the list is walked, so each must be computable even when an earlier one is
// broken; the order only decides which message wins.
const char *firstBroken(std::initializer_list<Rule> rules) {
  for (const Rule &rule : rules)
    if (rule.broken) return rule.message;
  return nullptr;
}

// A size of -1 asks for one derived from lpfSigma, and 0 or 1 means no low pass, which is why
// sigma is only tested for -1 and for sizes above 1. A size of 4 is refused because an even filter
// has no centre tap; 5 passes.
const char *recordRuleBroken(const ImaArfParams &p) {
  return firstBroken({
      {p.lpfSize < -1 || (p.lpfSize > 0 && p.lpfSize % 2 == 0), "lpfSize must be -1, 0, or an odd positive integer."},
      {(p.lpfSize == -1 || p.lpfSize > 1) && p.lpfSigma <= 0, "lpfSigma must be > 0."},
      {p.blockSize <= 0, "blockSize must be > 0."},
      {p.minValue < 0, "minValue must be >= 0."},
      {p.minValue >= p.maxValue, "minValue must be < maxValue."},
      {p.passes.empty(), "The number of filtering passes must be > 0."},
  });
}

const char *passRuleBroken(const ImaArfPass &pass) {
  // filterPass switches on dir without a default case, so a value outside the four directions
  // would leave the luminance unsmoothed.
  if (pass.dir < LEFT_TO_RIGHT || pass.dir > BOTTOM_TO_TOP) return "dir is not defined.";
  if (pass.maxGradient <= 0) return "maxGradient must be > 0.";
  const std::int16_t low = pass.lowGradientThreshold, high = pass.highGradientThreshold;
  // A given low threshold outranks the stops' complaints when the high one
  // is to be derived.
  if (high == -1 && low >= 0) return "lowGradientThreshold must be -1 when highGradientThreshold is -1.";
  // A high threshold of -1 means it is derived from the gradient stops, so the stops are only
  // checked then. A positive one is used as given, with a low threshold of -1 for derived, or
  // anything from 0 up to the high one.
  const char *broken = firstBroken({
      {high == -1 && pass.nGradientStops <= 0, "nGradientStops must be > 0."},
      {high == -1 && pass.nGradientStops > 0 && pass.stopValue <= 0, "stopValue must be > 0."},
      {high < -1 || high == 0, "highGradientThreshold must == -1 or be > 0."},
      {high > 0 && low < -1, "lowGradientThreshold must be >= -1."},
      {high > 0 && low > high, "lowGradientThreshold must be <= highGradientThreshold."},
  });
  if (broken != nullptr) return broken;
  // Written as a chain that must hold, so that a blurring value that is not a number fails it as
  // well.
  const bool ordered = 0 <= pass.minBlurring && pass.minBlurring <= pass.maxBlurring && pass.maxBlurring <= 1.0;
  return ordered ? nullptr : "must have 0 <= minBlurring <= maxBlurring <= 1.0.";
}

// Compares the pass fields that buildBlurTable reads and leaves out dir, which does not affect the
// weights. A new field that shapes the table must be added here, or a pass could run with its
// predecessor's weights.
bool sameTable(const ImaArfPass &a, const ImaArfPass &b) {
  return a.maxGradient == b.maxGradient && a.nGradientStops == b.nGradientStops && a.stopValue == b.stopValue &&
         a.lowGradientThreshold == b.lowGradientThreshold && a.highGradientThreshold == b.highGradientThreshold &&
         a.maxBlurring == b.maxBlurring && a.minBlurring == b.minBlurring;
}

// Rounds to the nearest step of the 13-bit scale: 1.0 gives 8192, 0.5 gives 4096 and 0.3 gives
// 2458.
std::int32_t weight(double blurring) { return static_cast<std::int32_t>(std::trunc(blurring * 8192 + 0.5)); }

// A width x height one-band 16-bit view of `storage` from (x, y), with the
// storage's line stride.
Buffer windowOf(const Buffer &storage, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  // Casting to a reference throws std::bad_cast when the storage has another kind of organisation.
  const auto &org = dynamic_cast<const ImaSimpleDataOrg &>(*storage->getDataOrg());
  const ImaSimpleDataOrg view(width, height, ImaDataType(ImaDataType::Short), std::vector<std::int32_t>{0},
                              org.pixelStride, org.lineStride);
  // Strides count bytes; the casts make the products in pointer width, so a large plane does not
  // overflow 32 bits.
  std::uint8_t *origin = storage->data() + static_cast<std::ptrdiff_t>(y) * org.lineStride +
                         static_cast<std::ptrdiff_t>(x) * org.pixelStride;
  // The view is given a bare address into the storage and no reference to it, so the storage must
  // outlive the view.
  return Buffer(new ImaRectBuffer(view, 0, 0, width, height, origin, false));
}

void padMirror(const Buffer &source, const Buffer &destination, std::int32_t left, std::int32_t right, std::int32_t top,
               std::int32_t bottom) {
  ImaPadOpT<short> pad(DroskSmartPtr<Ima2DImage>(new Ima2DImage(source)), left, right, top, bottom, ImaPadOp::MIRROR,
                       static_cast<short>(0));
  pad.genRect(*destination, 0);
}

// The blend of one sample with its already smoothed predecessor p.
inline std::int16_t blend(std::int32_t sample, std::int32_t p, std::int32_t w) {
  // The two weights add up to 8192, so with w from 0 to 8192 the result lies between both samples
  // and fits 16 bits, and the sum fits 32. Adding 4096 rounds before the shift: sample 100, p 200
  // and w 2048 give 1028096 >> 13 = 125.
  return static_cast<std::int16_t>(((8192 - w) * sample + w * p + 4096) >> 13);
}

}  // namespace ima_arf_op_base

// The weights are sized from the member, already raised to at least 0, which relies on gmax being
// declared before weights. A gmax of 3 gives 7 entries, with difference 0 at index 3.
ImaArfOpBase::BlurTable::BlurTable(std::int32_t gmax)
    : gmax(gmax < 0 ? 0 : gmax), weights(static_cast<std::size_t>(2 * this->gmax + 1), 0) {}

std::int32_t ImaArfOpBase::BlurTable::at(std::int32_t difference) const {
  const std::int32_t held = difference < -gmax ? -gmax : difference > gmax ? gmax : difference;
  return weights[static_cast<std::size_t>(held + gmax)];
}

ImaArfOpBase::ImaArfOpBase(const DroskSmartPtr<Ima2DImage> &image, const ConstDroskSmartPtr<Tsc1DLut> &toneLut,
                           const ImaArfParams &params)
    : image(image), toneLut(toneLut), params(params) {}

ImaArfOpBase::~ImaArfOpBase() = default;

ImaError ImaArfOpBase::checkParams(const ImaArfParams &params) {
  if (const char *broken = ima_arf_op_base::recordRuleBroken(params))
    return ImaError(719, broken, ima_arf_op_base::kImaArfOpBaseFile, __LINE__);
  for (std::size_t i = 0; i < params.passes.size(); ++i)
    if (const char *broken = ima_arf_op_base::passRuleBroken(params.passes[i]))
      return ImaError(719, "In pass " + std::to_string(i) + ", " + broken, ima_arf_op_base::kImaArfOpBaseFile,
                      __LINE__);
  return ImaError(1, "No error.", ima_arf_op_base::kImaArfOpBaseFile, __LINE__);
}

bool ImaArfOpBase::acceptsBuffer(const ImaRectBuffer &buffer, int n) {
  if (!prepare(n) || buffer.getDataOrg().isNull()) return false;
  return acceptsDataOrg(*buffer.getDataOrg(), n) && blockToneFitsImage(*image, buffer);
}

// Must be called for i = 0, 1, 2 and so on with the same table, because a pass with unchanged
// settings relies on what the call before it left there.
void ImaArfOpBase::buildBlurTable(std::size_t i, BlurTable &table) const {
  const ImaArfPass &pass = params.passes[i];
  if (i > 0 && ima_arf_op_base::sameTable(pass, params.passes[i - 1])) return;
  const std::int32_t top = pass.maxGradient < table.gmax ? pass.maxGradient : table.gmax;
  // Held inside [1, maxGradient] before it becomes an integer: a zero
  // sigma (no low pass) would otherwise divide to infinity.
  double derived = pass.highGradientThreshold;
  // For example 2 stops of 100 with blocks of 4 and a sigma of 2 give 200 / 20.05 + 0.5, truncated
  // to 10.
  if (derived < 0)
    derived = std::trunc(pass.nGradientStops * pass.stopValue / (params.blockSize * params.lpfSigma * 2.50663) + 0.5);
  // The negated test also sends a value that is not a number to 1. A threshold given by the caller
  // is limited to maxGradient in the same way as a derived one.
  const std::int32_t hi = !(derived >= 1)              ? 1
                          : derived > pass.maxGradient ? pass.maxGradient
                                                       : static_cast<std::int32_t>(derived);
  std::int32_t lo = pass.lowGradientThreshold;
  if (lo < 0) {
    // A high threshold of 300 gives 38.19 - 18, so 20; one of 100 gives a negative value, which
    // becomes 0.
    lo = static_cast<std::int32_t>(std::trunc(hi * 0.1273 - 18));
    if (lo < 0) lo = 0;
  }
  std::int32_t *t = table.weights.data() + table.gmax;
  const std::int32_t full = ima_arf_op_base::weight(pass.maxBlurring),
                     least = ima_arf_op_base::weight(pass.minBlurring);
  for (std::int32_t d = 0; d <= lo && d <= top; ++d) t[d] = full;
  // Three ranges follow each other: full weight up to lo, a half cosine between lo and hi, and the
  // least weight from hi on. With lo 0, hi 4 and blurring from 0 to 1 the weights for differences
  // 0 to 4 are 8192, 6992, 4096, 1200 and 0. When lo is not below hi the cosine is skipped and
  // full weight simply ends at lo.
  std::int32_t k = lo + 1;
  if (lo < hi) {
    for (std::int32_t d = k; d < hi && d <= top; ++d)
      t[d] = ima_arf_op_base::weight(pass.minBlurring + (pass.maxBlurring - pass.minBlurring) * 0.5 *
                                                            (std::cos((d - lo) * 3.14159265 / (hi - lo)) + 1));
    if (k < hi) k = hi;
  }
  for (std::int32_t d = k; d <= top; ++d) t[d] = least;
  // Mirrors the weights to negative differences, so a rising and a falling edge of the same height
  // are treated alike.
  for (std::int32_t d = 1; d <= top; ++d) t[-d] = t[d];
}

// Each sample is blended with the result just written beside it, so one pass carries a value along
// the whole line. With a constant weight of 4096, a row of 100, 0, 0 becomes 100, 50, 25. The
// guide must be a separate plane, as its neighbouring samples have to stay unsmoothed.
void ImaArfOpBase::filterPass(const ImaPlaneView<std::int16_t> &guide, const ImaArfPass &pass, const BlurTable &table,
                              const ImaPlaneView<std::int16_t> &y) {
  const std::int32_t width = y.width, height = y.height;
  switch (pass.dir) {
    case LEFT_TO_RIGHT:
    case RIGHT_TO_LEFT: {
      const bool forward = pass.dir == LEFT_TO_RIGHT;
      // Walking backwards only negates the steps, so g[-gs] is the sample visited before in either
      // direction.
      const std::ptrdiff_t ys = forward ? y.pixel : -y.pixel, gs = forward ? guide.pixel : -guide.pixel;
      for (std::int32_t row = 0; row < height && width > 0; ++row) {
        const std::int32_t first = forward ? 0 : width - 1;
        std::int16_t *out = &y.at(first, row);
        const std::int16_t *g = &guide.at(first, row);
        // The first sample has no predecessor and keeps its value.
        std::int32_t p = *out;
        for (std::int32_t k = 1; k < width; ++k) {
          out += ys;
          g += gs;
          *out = ima_arf_op_base::blend(*out, p, table.at(*g - g[-gs]));
          p = *out;
        }
      }
      break;
    }
    case TOP_TO_BOTTOM:
    case BOTTOM_TO_TOP: {
      // Row after row, so that every line is read along its storage.
      const bool forward = pass.dir == TOP_TO_BOTTOM;
      for (std::int32_t k = 1; k < height; ++k) {
        // Bottom to top with 4 rows starts at row 2 and reads row 3, the untouched last row.
        const std::int32_t row = forward ? k : height - 1 - k, previous = forward ? row - 1 : row + 1;
        const std::int16_t *g = guide.row(row), *gp = guide.row(previous), *p = y.row(previous);
        std::int16_t *out = y.row(row);
        for (std::int32_t x = 0; x < width; ++x) {
          out[x * y.pixel] = ima_arf_op_base::blend(out[x * y.pixel], p[x * y.pixel],
                                                    table.at(g[x * guide.pixel] - gp[x * guide.pixel]));
        }
      }
      break;
    }
  }
}

void ImaArfOpBase::genRect(ImaRectBuffer &output, int) {
  const ImaError checked = checkParams(params);
  if (checked.getCode() != 1) throw checked;
  blockToneCheckShapes(*image, output, "The ARF op can only produce entire images.");
  // The cast yields null both for a missing table and for one of another sample type, so one test
  // covers the two.
  const auto *table = dynamic_cast<const Tsc1DLutT<short> *>(toneLut.get());
  if (table == nullptr || table->numEntries < 1)
    throw ImaError(719, "toneLutPtr is NULL or empty.", ima_arf_op_base::kImaArfOpBaseFile, __LINE__);
  // A sigma that is not a number passes the check's "> 0" rule unnoticed;
  // the Gaussian cannot be made from it.
  if ((params.lpfSize == -1 || params.lpfSize > 1) && !(params.lpfSigma > 0))
    throw ImaError(719, "lpfSigma must be > 0.", ima_arf_op_base::kImaArfOpBaseFile, __LINE__);
  // A derived low-pass size must stay a 16-bit size like a given one;
  // beyond that it would only exhaust memory.
  if (params.lpfSize == -1 && !(3 * params.lpfSigma + 0.5 < 16384))
    throw ImaError(719, "lpfSigma is too large.", ima_arf_op_base::kImaArfOpBaseFile, __LINE__);
  // A sigma of 2 gives 2 * 6 + 1 = 13 taps, always an odd number.
  const std::int32_t lowPassSize =
      params.lpfSize != -1 ? params.lpfSize : 2 * static_cast<std::int32_t>(std::trunc(3 * params.lpfSigma + 0.5)) + 1;

  // The input is read straight into the output's view, and the last step adds the tone difference
  // to that same view.
  const DroskSmartPtr<ImaRectBuffer> rgb = imaCountedView(output);
  if (!image->getRect(rgb, true))
    throw ImaError(3, "The input image could not be read.", ima_arf_op_base::kImaArfOpBaseFile, __LINE__);
  const std::int32_t w = output.getRect().width, h = output.getRect().height, b = params.blockSize;
  const std::int32_t m = lowPassSize / 2;
  // Rounds up so that a partly filled block counts: 10 pixels in blocks of 4 make 3.
  const std::int32_t reducedW = (w + b - 1) / b, reducedH = (h + b - 1) / b;
  // The scratch plane must hold both the image padded to full blocks and the reduced image framed
  // by m on each side. With 3 blocks of 4 and m = 6 that is the larger of 12 and 15.
  const std::int32_t scratchW = reducedW * b > reducedW + 2 * m ? reducedW * b : reducedW + 2 * m;
  const std::int32_t scratchH = reducedH * b > reducedH + 2 * m ? reducedH * b : reducedH + 2 * m;

  const DroskSmartPtr<ImaRectBuffer> luminance = blockTonePlane(w, h, ImaDataType::Short);
  const DroskSmartPtr<ImaRectBuffer> scratch = blockTonePlane(scratchW, scratchH, ImaDataType::Short);
  makeLuminance(rgb, luminance);
  DroskSmartPtr<ImaRectBuffer> guide = makeGuide(luminance, scratch, lowPassSize);
  if (guide.get() == luminance.get()) {
    // The passes read an unchanging guide.
    guide = blockTonePlane(w, h, ImaDataType::Short);
    guide->copyFrom(*luminance, luminance->getRect());
  }

  std::int32_t gmax = 0;
  for (const ImaArfPass &pass : params.passes)
    if (pass.maxGradient > gmax) gmax = pass.maxGradient;
  // Sized for the largest maxGradient of the passes and kept outside the loop, so that a pass can
  // reuse the weights of the one before.
  BlurTable blur(gmax);
  const ImaPlaneView<std::int16_t> guideView(*guide, 0), luminanceView(*luminance, 0);
  for (std::size_t i = 0; i < params.passes.size(); ++i) {
    buildBlurTable(i, blur);
    filterPass(guideView, params.passes[i], blur, luminanceView);
  }
  // The guide may lie in scratch, so scratch is handed on only after the last pass has read it.
  const DroskSmartPtr<ImaRectBuffer> difference = blockTonePlane(w, h, ImaDataType::Short, scratch);
  makeToneDifference(luminance, difference);
  // The smoothed luminance has served its purpose once the difference exists, so its plane is
  // passed on as working space.
  addToneDifference(difference, luminance, rgb);
}

DroskSmartPtr<ImaRectBuffer> ImaArfOpBase::makeGuide(const DroskSmartPtr<ImaRectBuffer> &luminance,
                                                     const DroskSmartPtr<ImaRectBuffer> &scratch,
                                                     std::int32_t lowPassSize) const {
  const std::int32_t w = luminance->getRect().width, h = luminance->getRect().height, b = params.blockSize;
  const std::int32_t reducedW = (w + b - 1) / b, reducedH = (h + b - 1) / b;
  const std::int32_t paddedW = reducedW * b, paddedH = reducedH * b, m = lowPassSize / 2;

  DroskSmartPtr<ImaRectBuffer> reduced = luminance;
  if (b > 1) {
    DroskSmartPtr<ImaRectBuffer> source = luminance;
    // Averaging needs full blocks, so a width of 10 with blocks of 4 gets 2 mirrored columns on
    // the right; an exact multiple is read directly.
    if (paddedW != w || paddedH != h) {
      source = ima_arf_op_base::windowOf(scratch, 0, 0, paddedW, paddedH);
      ima_arf_op_base::padMirror(luminance, source, 0, paddedW - w, 0, paddedH - h);
    }
    // Has its own plane because the framed copy below is written over the padded image in scratch.
    reduced = blockTonePlane(reducedW, reducedH, ImaDataType::Short);
    ImaBlockAverageOpTT<short, double>(DroskSmartPtr<Ima2DImage>(new Ima2DImage(source)), b).compute(*reduced);
  }

  DroskSmartPtr<ImaRectBuffer> guide = reduced;
  if (m > 0) {
    const DroskSmartPtr<ImaRectBuffer> framed =
        ima_arf_op_base::windowOf(scratch, 0, 0, reducedW + 2 * m, reducedH + 2 * m);
    ima_arf_op_base::padMirror(reduced, framed, m, m, m, m);
    ImaConvolutionSeparableOpT_int<short> blur(DroskSmartPtr<Ima2DImage>(new Ima2DImage(framed)),
                                               blockToneGaussian(params.lpfSigma, lowPassSize), true, true, true, true,
                                               params.minValue, params.maxValue);
    if (blur.hasUnusableTables())
      throw ImaError(719, "The low-pass taps have no fixed-point form.", ima_arf_op_base::kImaArfOpBaseFile, __LINE__);
    // Again a plane of its own: the filter reads its input from scratch, and the enlargement then
    // overwrites it.
    guide = blockTonePlane(reducedW, reducedH, ImaDataType::Short);
    blur.genRect(*guide, 0);
  }

  if (b > 1) {
    const DroskSmartPtr<ImaRectBuffer> expanded = ima_arf_op_base::windowOf(scratch, 0, 0, paddedW, paddedH);
    if (upsampleBlocks<short>(guide, expanded) != 0)
      throw ImaError(3, "The guide could not be enlarged.", ima_arf_op_base::kImaArfOpBaseFile, __LINE__);
    guide = ima_arf_op_base::windowOf(scratch, (paddedW - w) / 2, (paddedH - h) / 2, w, h);
  }
  // This is the luminance itself with blocks of 1 and no low pass, a separate plane with blocks of
  // 1 and a low pass, and a window into scratch for larger blocks. The caller must therefore keep
  // scratch alive and unchanged while it uses the guide.
  return guide;
}
