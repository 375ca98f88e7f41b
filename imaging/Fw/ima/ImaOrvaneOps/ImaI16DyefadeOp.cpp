/*
 * Restores faded colour by running pixels through lookup tables, in place on the output buffer.
 * genRect checks the settings, has the input written into the buffer and then runs the steps in a
 * fixed order, each refilling its tables before its pixel loop. The tables are members shared
 * between steps: red also serves as the neutral curve and gain serves two steps, so contents last
 * only until the next step that fills them. Samples index the tables directly, which relies on the
 * first step bounding them to 0..4095 and on tables of at least 4096 entries.
 */
#include "ImaI16DyefadeOp.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "DroskEnv.h"
#include "ImaConvolutionSeparableOpI16p3Mmx.h"
#include "ImaConvolutionSeparableOpT.h"
#include "ImaPadOpT.h"
#include "ImaPlaneView.h"
#include "SbaMath.h"
#include "TscSeparableKernel.h"
#include "blockTonePipeline.h"
#include "checkDyefadeParams.h"
#include "imaCountedView.h"
#include "imaPortablePow.h"

namespace ima_i16_dyefade_op {

const char *const kImaI16DyefadeOpFile = "ImaI16DyefadeOp";

// The neutral-plus-saturation shoulder: sigma squared as the single
// precision value of 0.41061899065971375 squared, and 1 / (2 sigma^2).
const double kSigma2 = 0.16860795f;
const double kHalfOverSigma2 = 2.965459;
const double kLn10 = 2.302585092994045684;

// x + 0.5 truncated toward zero, held to 32 bits; a value that is not a
// number gives 0.
std::int32_t rounded(double x) {
  // Truncation after adding 0.5 is not symmetric: 2.7 gives 3, but -2.7 becomes -2.2 and then -2.
  const double r = x + 0.5;
  if (!(r == r)) return 0;
  // The range is tested before the cast, because converting a double outside the 32-bit range is
  // undefined.
  if (r >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (r <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(r);
}

// The powers and logarithms of the scene-balance routines, so that the
// emulated DLL computes the host build's bits. A negative base has no
// real power here: the result is not a number, which rounds to 0.
double power(double a, double e) {
  if (a < 0) return std::numeric_limits<double>::quiet_NaN();
  return imaPortablePow(a, e);
}
double log10Of(double x) { return SbaMath::log(x) / kLn10; }
double tenTo(double x) { return SbaMath::exp(x * kLn10); }

// Held to [lo, hi]; a value that is not a number gives lo.
double held(double x, double lo, double hi) { return !(x >= lo) ? lo : x > hi ? hi : x; }

// f(r, g, b) over every pixel of the 3-band buffer.
template <class F>
void forEachPixel(ImaRectBuffer &buffer, F &&f) {
  // Each band has its own view and pixel step, so interleaved and planar buffers both work. The
  // function gets references, so what it assigns lands in the buffer.
  const ImaPlaneView<std::int16_t> p[3] = {{buffer, 0}, {buffer, 1}, {buffer, 2}};
  for (std::int32_t y = 0; y < p[0].height; ++y) {
    std::int16_t *r = p[0].row(y), *g = p[1].row(y), *b = p[2].row(y);
    for (std::int32_t x = 0; x < p[0].width; ++x) f(r[x * p[0].pixel], g[x * p[1].pixel], b[x * p[2].pixel]);
  }
}

// A width n by height n separable Gaussian of sigma centred at n / 2,
// normalised to sum 1, the same taps both ways.
ConstDroskSmartPtr<TscKernel> gaussian(double sigma, std::int32_t n) {
  const std::int32_t h = n / 2;
  std::vector<double> taps(static_cast<std::size_t>(n));
  double sum = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    // For n = 5 the distances run from -2 to 2. An even n is lopsided: n = 4 gives -2 to 1, with
    // the peak at index 2.
    const double d = i - h;
    taps[i] = SbaMath::exp(-(d * d) / (2 * sigma * sigma));
    sum += taps[i];
  }
  // Taps that sum to 1 leave a flat area at its level.
  for (double &tap : taps) tap /= sum;
  return ConstDroskSmartPtr<TscKernel>(new TscSeparableKernel(n, n, taps.data(), taps.data()));
}

// The low-pass of the buffer written over it, from a copy padded by
// mirroring h samples on every side, which is returned.
DroskSmartPtr<ImaRectBuffer> lowPass(ImaRectBuffer &buffer, const ImaDyefadeParams &p) {
  const std::int32_t n = p.satLpfSize, h = n / 2;
  const std::int32_t w = buffer.getRect().width, ht = buffer.getRect().height;
  // With satLpfSize 5, h is 2 and a 100 x 80 image gets a 104 x 84 copy. Sample (x, y) of the
  // image sits at (x + h, y + h) there, an offset the caller has to apply.
  const DroskSmartPtr<ImaRectBuffer> padded(
      new ImaRectBuffer(w + 2 * h, ht + 2 * h, 3, PixelInterleaved, ImaDataType(ImaDataType::Short)));
  ImaPadOpT<short> pad(DroskSmartPtr<Ima2DImage>(new Ima2DImage(imaCountedView(buffer))), h, h, h, h,
                       ImaPadOp::MIRROR, static_cast<short>(0));
  pad.genRect(*padded, 0);
  const DroskSmartPtr<Ima2DImage> source(new Ima2DImage(padded));
  const ConstDroskSmartPtr<TscKernel> kernel = gaussian(p.satLpfSigma, n);
  // The MMX kernel is used only when all three environment checks agree and its tables are usable;
  // otherwise control falls through to the generic convolution with the same arguments.
  if (DroskEnv::optimization() && DroskEnv::integerKernel() && DroskEnv::isIntelMmx()) {
    ImaConvolutionSeparableOpI16p3Mmx mmx(source, kernel, true, true, true, true, 0, p.maxValue);
    if (!mmx.hasUnusableTables()) {
      mmx.genRect(buffer, 0);
      return padded;
    }
  }
  ImaConvolutionSeparableOpT<short> blur(source, kernel, true, true, true, true, 0, p.maxValue);
  blur.genRect(buffer, 0);
  return padded;
}

}  // namespace ima_i16_dyefade_op

ImaI16DyefadeOp::ImaI16DyefadeOp(const DroskSmartPtr<Ima2DImage> &image, const ImaDyefadeParams &params)
    : ImaDyefadeOpBase(image, &params) {
  // Called from a constructor, this runs this class's own version even when a derived class
  // overrides it. The tables are sized here once from maxValue and no step resizes them, so
  // maxValue must not grow afterwards.
  allocateTables();
}

ImaI16DyefadeOp::~ImaI16DyefadeOp() = default;

bool ImaI16DyefadeOp::outputInfo(ImaOutputInfo &info, int) { return blockToneDescribe(*image, info, status); }

bool ImaI16DyefadeOp::acceptsBuffer(const ImaRectBuffer &buffer, int n) {
  // The null test has to come before the next line, which dereferences the organisation.
  if (!prepare(n) || buffer.getDataOrg().isNull()) return false;
  return acceptsDataOrg(*buffer.getDataOrg(), n) && blockToneFitsImage(*image, buffer);
}

void ImaI16DyefadeOp::allocateTables() {
  const std::int32_t n = params.maxValue;
  // Every sample of the later steps indexes a table directly: 4096
  // entries at least.
  const std::size_t size = static_cast<std::size_t>(n > 4095 ? n : 4095) + 1;
  tone.assign(size, 0);
  red.assign(size, 0);
  green.assign(size, 0);
  blue.assign(size, 0);
  gain.assign(size, 0);
  autoRed.assign(4096, 0);
  autoGreen.assign(4096, 0);
  autoBlue.assign(4096, 0);
  clamp.assign(65536, 0);
  for (std::int32_t k = 0; k < 65536; ++k) {
    const std::int32_t v = k - 32768;
    // The index is the value plus 32768. With maxValue 4095, -3 is entry 32765 and holds 0, while
    // 5000 is entry 37768 and holds 4095.
    clamp[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(v < 0 ? 0 : v >= n ? n : v);
  }
}

std::int16_t ImaI16DyefadeOp::clamped(std::int32_t v) const {
  // Holding to 16 bits first keeps the index within 0..65535: 40000 becomes 32767 and reads the
  // last entry.
  const std::int32_t held = v < -32768 ? -32768 : v > 32767 ? 32767 : v;
  return clamp[static_cast<std::size_t>(held + 32768)];
}

void ImaI16DyefadeOp::genRect(ImaRectBuffer &output, int) {
  // Code 1 is the passing result. The settings and shapes are checked before the input is read
  // into the output, so a refusal leaves the buffer untouched.
  const ImaError checked = checkDyefadeParams(params);
  if (checked.getCode() != 1) throw checked;
  blockToneCheckShapes(*image, output, "The Dyefade op can only produce entire images.");
  // A low-pass wider than a 16-bit size would only exhaust memory.
  if (params.satMatrixCoeff > 0 && params.satLpfSize > 16383)
    throw ImaError(719, "satLpfSize is too large.", ima_i16_dyefade_op::kImaI16DyefadeOpFile, __LINE__);
  if (!image->getRect(imaCountedView(output), true))
    throw ImaError(3, "The input image could not be read.", ima_i16_dyefade_op::kImaI16DyefadeOpFile, __LINE__);
  // This step must come first: it alone bounds the samples before using them as indexes, and the
  // later steps rely on that.
  applyAutoCurves(output);
  const float one = 1.0f;
  // The bytes are compared, so a modifier even one bit away from 1.0f skips the step.
  if (std::memcmp(&params.mxbModifierValue, &one, sizeof one) == 0) applySlopeOffset(output);
  if (params.bNeutralPlusSat)
    applyNeutralPlusSat(output);
  else
    applyNeutralGamma(output);
  applySaturationMatrix(output);
}

void ImaI16DyefadeOp::applyAutoCurves(ImaRectBuffer &buffer) {
  const ImaDyefadeParams &p = params;
  struct Channel {
    float slope, intercept, threshold, top;
    float v[4];
    std::vector<std::int16_t> *table;
  };
  // As used below, the autoGo...Lo values are slopes and the auto...Hi values are intercepts.
  // Gathering them per channel lets one loop fill the three tables.
  const Channel channels[3] = {
      {p.autoGoRedLo, p.autoRedHi, p.param5_2, p.variCurveRedTop,
       {p.variCurveR0, p.variCurveR1, p.variCurveR2, p.variCurveR3}, &autoRed},
      {p.autoGoGrnLo, p.autoGrnHi, p.param5_3, p.variCurveGrnTop,
       {p.variCurveG0, p.variCurveG1, p.variCurveG2, p.variCurveG3}, &autoGreen},
      {p.autoGoBluLo, p.autoBluHi, p.param5_4, p.variCurveBluTop,
       {p.variCurveB0, p.variCurveB1, p.variCurveB2, p.variCurveB3}, &autoBlue},
  };
  for (const Channel &c : channels)
    for (std::int32_t i = 0; i < 4096; ++i) {
      // Code 1600 is 100 on the 8-bit scale; with slope 1.2 and intercept -10 it maps to 110,
      // stored as 1760.
      double y = c.slope * (i * 0.0625) + c.intercept;
      // Threshold and top are compared with the linearly mapped value, not with the input code.
      // The cubic is evaluated in single precision, and with this switch on even values it leaves
      // alone pass through a float.
      if (p.param8_0 > 0) {
        float ys = static_cast<float>(y);
        // The cubic is fitted between the channel's black and white levels
        // and passes through both; above the white level it would run off
        // (a bright grey to full scale in one channel), so values there
        // keep the linear map, which the curve meets at the white level.
        if (ys >= c.threshold && !(ys > c.top)) ys = c.v[0] + c.v[1] * ys + c.v[2] * ys * ys + c.v[3] * ys * ys * ys;
        y = ys;
      }
      std::int32_t entry = ima_i16_dyefade_op::rounded(16 * y);
      // A mapped 255 is stored as 4080, and anything above it goes straight to 4095, so no entry
      // falls strictly between the two.
      if (y > 255) entry = 4095;
      if (y < 0) entry = 0;
      // Only a value that is not a number gets here out of range.
      (*c.table)[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(entry < 0 ? 0 : entry > 4095 ? 4095 : entry);
    }
  const std::int16_t *r = autoRed.data(), *g = autoGreen.data(), *b = autoBlue.data();
  // Input samples are signed 16-bit and may lie outside the table: -5 reads entry 0 and 5000 reads
  // entry 4095.
  const auto code = [](std::int16_t v) { return v <= 0 ? 0 : v >= 4095 ? 4095 : v; };
  ima_i16_dyefade_op::forEachPixel(buffer, [&](std::int16_t &cr, std::int16_t &cg, std::int16_t &cb) {
    cr = r[code(cr)];
    cg = g[code(cg)];
    cb = b[code(cb)];
  });
}

void ImaI16DyefadeOp::applySlopeOffset(ImaRectBuffer &buffer) {
  const ImaDyefadeParams &p = params;
  const std::int32_t n = p.maxValue;
  const struct {
    float slope, offset;
    std::vector<std::int16_t> *table;
  } channels[3] = {{p.redSlope, p.redOffset, &red}, {p.greenSlope, p.greenOffset, &green}, {p.blueSlope, p.blueOffset, &blue}};
  for (const auto &c : channels) {
    std::vector<std::int16_t> &t = *c.table;
    // The offset is in code units here, not on the 8-bit scale: slope 1.1 and offset 20 take code
    // 1000 to 1120.
    for (std::int32_t i = 0; i <= n; ++i)
      t[static_cast<std::size_t>(i)] = clamped(ima_i16_dyefade_op::rounded(static_cast<double>(c.slope) * i + c.offset));
    // The previous step can deliver codes up to 4095 whatever maxValue is. With maxValue 1023, a
    // code of 3000 reads the repeated entry of 1023.
    for (std::size_t i = static_cast<std::size_t>(n) + 1; i < t.size(); ++i) t[i] = t[static_cast<std::size_t>(n)];
  }
  const std::int16_t *r = red.data(), *g = green.data(), *b = blue.data();
  ima_i16_dyefade_op::forEachPixel(buffer, [&](std::int16_t &cr, std::int16_t &cg, std::int16_t &cb) {
    cr = r[cr];
    cg = g[cg];
    cb = b[cb];
  });
}

void ImaI16DyefadeOp::applyNeutralGamma(ImaRectBuffer &buffer) {
  const ImaDyefadeParams &p = params;
  const std::int32_t n = p.maxValue;
  // The red slope table has done its work by now, so its storage is reused for the one curve that
  // serves all three channels.
  std::vector<std::int16_t> &neutral = red;
  for (std::int32_t i = 0; i <= n; ++i) {
    // The hold to 0..1 keeps codes below the black offset from becoming a negative base. With
    // maxValue 4095, offset 0, gain 1 and gamma 0.5, code 1024 becomes 2048.
    const double x = ima_i16_dyefade_op::held((static_cast<double>(i) / n - p.blackOffset) * p.whiteGain, 0, 1);
    neutral[static_cast<std::size_t>(i)] =
        clamped(ima_i16_dyefade_op::rounded(n * ima_i16_dyefade_op::power(x, p.neutralGamma)));
  }
  for (std::size_t i = static_cast<std::size_t>(n) + 1; i < neutral.size(); ++i)
    neutral[i] = neutral[static_cast<std::size_t>(n)];
  const std::int16_t *t = neutral.data();
  ima_i16_dyefade_op::forEachPixel(buffer, [&](std::int16_t &cr, std::int16_t &cg, std::int16_t &cb) {
    cr = t[cr];
    cg = t[cg];
    cb = t[cb];
  });
}

void ImaI16DyefadeOp::applyNeutralPlusSat(ImaRectBuffer &buffer) {
  using namespace ima_i16_dyefade_op;
  const ImaDyefadeParams &p = params;
  const std::int32_t n = p.maxValue;
  const double bo = p.blackOffset, wg = p.whiteGain, g = p.neutralGamma, f = p.toneColorFactor;

  // The white point: the normalised input that reaches full output.
  double a = tenTo(-0.042);
  if (power(a * wg, g) < 1) {
    double d = -log10Of(1 / wg);
    if (d < 0) d = 1e-6;
    a = tenTo(-d);
  }
  // The knee, where the power law hands over to the shoulder.
  double b = a;
  if (wg >= 1.105 && wg <= 3.471) {
    double s = 1.0, last = s;
    // Searches for the s at which the shoulder starting there reaches exactly 1 at x = a, that is
    // a * wg + fs = 1. Each pass moves s by the remaining miss divided by e + fs. For wg = 1.5 it
    // settles near 0.44.
    for (std::int32_t k = 0; k < 10000; ++k) {
      const double t = a - s;
      const double e = SbaMath::exp(t * t * kHalfOverSigma2);
      const double fs = (1 - e) * kSigma2 / (t * a);
      const double next = s - (a * wg + fs - 1) / (e + fs);
      last = s;
      s = next;
      if (std::fabs(next - last) <= 1e-7) break;
    }
    b = static_cast<float>(last);
  }
  // No knee found (a value that is not a number included): the shoulder
  // starts at the integer quotient 1 / n.
  if (wg > 3.471 || !(b > 0)) b = 1 / n;
  // The knee may not lie above the white point, or the segments below would be out of order.
  if (b > a) b = a;
  // This strength makes the shoulder level off with slope 0 at a when the knee solves the equation
  // above. At x = b the shoulder factor m is 1, so it joins the power law without a step. With b
  // equal to a the divisor is 0; for maxValue up to 4095 the two segment ends then coincide and k
  // goes unused.
  const double k = kSigma2 * SbaMath::exp((a - b) * (a - b) * kHalfOverSigma2) / (a * a * (a - b) * wg);

  const double top = n;
  const std::int32_t i1 = static_cast<std::int32_t>(held(std::floor(n * b), -1, top < 4095 ? top : 4095));
  const std::int32_t i2 = static_cast<std::int32_t>(held(std::floor(n * a), 0, top));
  const auto toneEntry = [&](double x) {
    // Held to 16 bits rather than to maxValue, so that the narrowing cast cannot wrap; clamping to
    // maxValue is left to the pixel loop.
    const std::int32_t v = rounded(n * power(x, g));
    return static_cast<std::int16_t>(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
  };
  // The three loops share i, so each entry up to maxValue is written once: power law, shoulder,
  // then full output. With maxValue 4095 and a at its default, codes above 3717 are full output.
  std::int32_t i = 0;
  for (; i <= i1; ++i) tone[static_cast<std::size_t>(i)] = toneEntry(static_cast<double>(i) / n * wg);
  for (; i <= i2; ++i) {
    const double x = static_cast<double>(i) / n;
    const double m = 1 - k * (1 - SbaMath::exp(-(b - x) * (b - x) * kHalfOverSigma2));
    tone[static_cast<std::size_t>(i)] = toneEntry(m * x * wg);
  }
  for (; i <= n; ++i) tone[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(n);

  std::vector<std::int16_t> &neutral = red;
  for (std::int32_t j = 0; j <= n; ++j) {
    const double v = static_cast<double>(j) / n - bo;
    // The black offset shifts the curve along: with maxValue 4095 and an offset of 0.1, entry 2000
    // takes tone entry 1590. Codes below the offset take entry 0.
    neutral[static_cast<std::size_t>(j)] = tone[static_cast<std::size_t>(held(std::floor(n * v), 0, top))];
    // The lower bound of 0.1 stops the slope from growing without limit near black when the gamma
    // is below 1.
    const double w = held(v * wg, 0.1, 1);
    // g * wg * w^(g - 1) is the slope of the power law, and f blends between a gain of 1 and that
    // slope. With g = 1, wg = 1.5 and f = 0.5 the gain is 1.25, stored as 20480.
    gain[static_cast<std::size_t>(j)] = rounded(16384 * (1 + f * (g * wg * power(w, g - 1) - 1)));
  }
  for (std::size_t j = static_cast<std::size_t>(n) + 1; j < neutral.size(); ++j) {
    neutral[j] = neutral[static_cast<std::size_t>(n)];
    gain[j] = gain[static_cast<std::size_t>(n)];
  }
  const std::int16_t *base = neutral.data();
  const std::int32_t *slope = gain.data();
  forEachPixel(buffer, [&](std::int16_t &c0, std::int16_t &c1, std::int16_t &c2) {
    // The rounded mean without a division: a sum of 300 gives 100. Three equal samples give
    // exactly their own value, so a grey pixel has no colour difference and stays grey. Even three
    // samples of 32767 fit in 32 bits.
    const std::int32_t m = ((c0 + c1 + c2) * 21845 + 32768) >> 16;
    const std::int64_t kk = slope[m];
    const std::int32_t bm = base[m];
    const auto moved = [&](std::int16_t x) {
      // With base 2000, mean 1500 and gain 20480, a sample of 1700 lies 200 above the mean and
      // becomes 2250. The product is 64-bit because a 32-bit gain times the difference can exceed
      // 32 bits.
      return clamped(bm + static_cast<std::int32_t>((kk * (x - m) + 8192) >> 14));
    };
    c0 = moved(c0);
    c1 = moved(c1);
    c2 = moved(c2);
  });
}

void ImaI16DyefadeOp::applySaturationMatrix(ImaRectBuffer &buffer) {
  const ImaDyefadeParams &p = params;
  const double s = p.satMatrixCoeff;
  // Written as a negated test so that a coefficient that is not a number also turns the step off.
  if (!(s > 0)) return;
  const std::int32_t n = p.maxValue;
  DroskSmartPtr<ImaRectBuffer> padded;
  std::int32_t h = 0;
  // Without a low-pass, the differences come from the image itself and h stays 0.
  if (p.satLpfSize >= 1) {
    padded = ima_i16_dyefade_op::lowPass(buffer, p);
    h = p.satLpfSize / 2;
  }
  for (std::int32_t i = 0; i <= n; ++i) gain[static_cast<std::size_t>(i)] = ima_i16_dyefade_op::rounded(i * s * 16384);
  for (std::size_t i = static_cast<std::size_t>(n) + 1; i < gain.size(); ++i) gain[i] = gain[static_cast<std::size_t>(n)];

  const std::int32_t *t = gain.data();
  ImaRectBuffer &unfiltered = padded.isNull() ? buffer : *padded;
  const ImaPlaneView<std::int16_t> l[3] = {{buffer, 0}, {buffer, 1}, {buffer, 2}};
  const ImaPlaneView<std::int16_t> u[3] = {{unfiltered, 0}, {unfiltered, 1}, {unfiltered, 2}};
  for (std::int32_t y = 0; y < l[0].height; ++y)
    for (std::int32_t x = 0; x < l[0].width; ++x) {
      std::int16_t &l0 = l[0].at(x, y), &l1 = l[1].at(x, y), &l2 = l[2].at(x, y);
      const std::int32_t g0 = t[l0], g1 = t[l1], g2 = t[l2];
      // The difference is s * (2 * l0 - l1 - l2). With s = 0.5 and samples 1000, 800 and 600, the
      // three differences are 300, 0 and -300.
      const auto d0 = static_cast<std::int16_t>((2 * g0 - g1 - g2 + 8192) >> 14);
      const auto d1 = static_cast<std::int16_t>((2 * g1 - g2 - g0 + 8192) >> 14);
      // Taken from the other two rather than rounded on its own, so that the differences cancel
      // and the pixel's sum is kept until clamping.
      const auto d2 = static_cast<std::int16_t>(-(d0 + d1));
      // The differences are added to the unfiltered samples, which keeps fine detail. When u and l
      // are the same buffer this order still works: the differences are already computed, and each
      // band is read before it is overwritten.
      l0 = clamped(u[0].at(x + h, y + h) + d0);
      l1 = clamped(u[1].at(x + h, y + h) + d1);
      l2 = clamped(u[2].at(x + h, y + h) + d2);
    }
}
