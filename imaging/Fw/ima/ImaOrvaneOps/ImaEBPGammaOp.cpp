/*
 * Computes one gamma exponent for a whole RGB image and applies it in place, adjusting the colour
 * differences along with the level. genRect reads and clamps the pixels, copies the settings into
 * the record and fetches the gain product of an upstream gain and offset kernel. measure then
 * derives the exponent from a smoothed level histogram and from the brightness of edges. Two
 * tables indexed by the mean of the three bands, one for the level and one for the colour factor,
 * finally map each pixel. The record in params carries the values between these steps.
 */
#include "ImaEBPGammaOp.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <typeinfo>
#include <vector>

#include "ImaEBPGainAndOffsetOp.h"
#include "ImaEBPGammaOperationBase.h"
#include "ImaError.h"
#include "ImaPlaneView.h"
#include "imaBinomialSmooth.h"
#include "imaEBPFrame.h"
#include "imaPortablePow.h"
#include "imaReadPrivateCopy.h"
#include "SbaMath.h"

namespace ima_ebp_gamma_op {

const char *const kImaEBPGammaOpFile = "ImaEBPGammaOp";

// A threshold in percent of full scale on the 8-bit scale, rounded up; a
// percentage above 99.6 would compute to 256 and is held at 255.
inline std::int32_t eightBitThreshold(double percent) {
  const double t = std::ceil(percent * 2.56);
  return t < 0 ? 0 : t > 255 ? 255 : static_cast<std::int32_t>(t);
}

// The colour-difference quotient: (2v + 3) / 6 truncated toward zero.
inline std::int64_t q(std::int64_t v) { return (2 * v + 3) / 6; }

}  // namespace ima_ebp_gamma_op

template <class T>
ImaEBPGammaOp<T>::ImaEBPGammaOp(const DroskSmartPtr<Ima2DImage> &image_, std::int32_t maxValue_,
                                double gammaLowThreshold_, double gammaHighThreshold_,
                                double meanLowThresholdPercent_, double meanHighThresholdPercent_,
                                double edgeThreshold_, double citrasScalar_)
    : image(image_),
      maxValue(maxValue_),
      gammaLowThreshold(gammaLowThreshold_),
      gammaHighThreshold(gammaHighThreshold_),
      meanLowThresholdPercent(meanLowThresholdPercent_),
      meanHighThresholdPercent(meanHighThresholdPercent_),
      edgeThreshold(edgeThreshold_),
      citrasScalar(citrasScalar_),
      params(new ImaEBPGammaParams<T>()) {}

template <class T>
ImaEBPGammaOp<T>::~ImaEBPGammaOp() = default;

// The settings are tested here, when the output is described, and the resulting message is handed
// to the frame helper; genRect does not test them again.
template <class T>
bool ImaEBPGammaOp<T>::outputInfo(ImaOutputInfo &info, int) {
  if (!fillOutputInfoFromImage(info, image.get())) return false;
  const std::string checked =
      ImaEBPGammaOperationBase::checkParameters(maxValue, gammaLowThreshold, gammaHighThreshold,
                                                meanLowThresholdPercent, meanHighThresholdPercent, edgeThreshold,
                                                citrasScalar);
  return imaEBPDescribe(info, *image, checked, ImaDataType(typeid(T), sizeof(T)), "ImaEBPGammaOp", true);
}

template <class T>
bool ImaEBPGammaOp<T>::acceptsDataOrg(const ImaDataOrg &org, int) {
  return imaEBPAcceptsWholeImage(org, *image);
}

template <class T>
double ImaEBPGammaOp<T>::measure(ImaRectBuffer &buffer) {
  ImaEBPGammaParams<T> &p = *params;
  const std::int32_t w = p.width, h = p.height;
  const std::int64_t n = static_cast<std::int64_t>(w) * h;
  const std::int32_t lowT = ima_ebp_gamma_op::eightBitThreshold(p.meanLowThresholdPercent);
  const std::int32_t highT = ima_ebp_gamma_op::eightBitThreshold(p.meanHighThresholdPercent);
  // The 8-bit level with seven fraction bits, smoothed by B5.
  const std::int32_t shift = maxValue == 4095 ? 4 : 0;
  std::vector<std::int16_t> s5(static_cast<std::size_t>(n));
  const ImaPlaneView<T> bands[3] = {{buffer, 0}, {buffer, 1}, {buffer, 2}};
  for (std::int32_t y = 0; y < h; ++y)
    for (std::int32_t x = 0; x < w; ++x) {
      const std::int32_t sum = bands[0].at(x, y) + bands[1].at(x, y) + bands[2].at(x, y);
      // Full scale just fits 16 bits: three 12-bit samples of 4095 average to 4095, shift down to
      // 255 and become 255 * 128 = 32640.
      s5[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] =
          static_cast<std::int16_t>((((sum + 1) / 3) >> shift) * 128);
    }
  imaBinomialSmoothPlane(5, s5.data(), w, h);
  // Rounds the seven fraction bits away; the clamp keeps the result a valid histogram index.
  const auto bin = [](std::int32_t v) { return std::clamp((v + 64) >> 7, 0, 255); };
  std::vector<std::int64_t> histogram(256, 0);
  for (const std::int16_t v : s5) ++histogram[static_cast<std::size_t>(bin(v))];

  // The two lowest and the two highest occupied bins are left out.
  std::int64_t lowCount = 0, highCount = 0, levelSum = 0;
  // These starting values make the spread test below fail when fewer than two bins are occupied.
  std::int32_t b2 = 254, t2 = 0, occupied = 0;
  for (std::int32_t k = 0; k <= 254; ++k) {
    const std::int64_t c = histogram[static_cast<std::size_t>(k)];
    if (c == 0) continue;
    lowCount += c;
    levelSum += k * c;
    if (++occupied == 2) {
      b2 = k;
      break;
    }
  }
  occupied = 0;
  for (std::int32_t k = 255; k >= 0; --k) {
    const std::int64_t c = histogram[static_cast<std::size_t>(k)];
    if (c == 0) continue;
    highCount += c;
    levelSum += k * c;
    if (++occupied == 2) {
      t2 = k;
      break;
    }
  }
  // With three or fewer occupied bins some pixels are counted at both ends, so this can turn
  // negative; half is then not positive and the exponent stays 1.
  const std::int64_t inner = n - lowCount - highCount;
  const auto half = static_cast<std::int64_t>(std::ceil(static_cast<double>(inner) * 0.5));
  // The bins are integers, so the trimmed range passes only if t2 lies at least 66 above b2: 66 -
  // 2 = 64 exceeds 63.75, 65 - 2 = 63 does not. This early 1.0 bypasses the gamma limits at the
  // end.
  if (half <= 0 || !(t2 - b2 - 2 > 63.75)) return 1.0;

  std::int64_t sum = 0, total = 0;
  std::int32_t median = 0;
  for (std::int32_t k = 0; k < 256; ++k) {
    // The sum includes the trimmed low bins, hence the subtraction of lowCount in the test. At b2
    // the difference is 0 and half is at least 1, so the median lands above b2.
    sum += histogram[static_cast<std::size_t>(k)];
    median = k;
    if (sum - lowCount >= half) break;
  }
  for (std::int32_t k = 0; k < 256; ++k) total += k * histogram[static_cast<std::size_t>(k)];
  const double mean = static_cast<double>(total - levelSum) / static_cast<double>(inner < 1 ? 1 : inner);
  p.mean = mean;
  p.median = static_cast<T>(median);

  p.edgeGamma = 1.0;
  // Edges matter only from lowT upwards, since a darker mean takes its exponent from meanGamma
  // alone.
  if (mean >= lowT) {
    // Detail d = B3(S5) - S5; edges stand out by more than edgeThreshold
    // deviations of d.
    std::vector<std::int16_t> detail(s5.size());
    const auto width = static_cast<std::size_t>(w);
    imaBinomialSmooth(
        3, w, h,
        [&](std::int32_t y, std::int32_t *row) {
          const std::int16_t *in = s5.data() + static_cast<std::size_t>(y) * width;
          for (std::size_t x = 0; x < width; ++x) row[x] = in[x];
        },
        [&](std::int32_t y, const std::int32_t *row) {
          const std::size_t at = static_cast<std::size_t>(y) * width;
          for (std::size_t x = 0; x < width; ++x)
            detail[at + x] = static_cast<std::int16_t>(row[x] - s5[at + x]);
        });
    long double squares = 0;
    for (const std::int16_t d : detail) squares += static_cast<std::int64_t>(d) * d;
    // A single pixel has no deviation to measure.
    p.edgeSigma = SbaMath::sqrt(static_cast<double>(1024.0L * squares / static_cast<long double>(n > 1 ? n - 1 : 1)));
    // edgeSigma carries a factor of 32 (the root of 1024) that 0.03125 takes out again. A
    // deviation of 40 is stored as 1280, and an edgeThreshold of 1 gives a limit of 40 in the
    // units of detail.
    const auto limit = static_cast<std::int32_t>(std::trunc(p.edgeSigma * p.edgeThreshold * 0.03125 + 0.5));
    std::int64_t edgeSum = 0, edgeCount = 0;
    for (std::size_t i = 0; i < detail.size(); ++i)
      if (std::abs(static_cast<std::int32_t>(detail[i])) > limit) {
        ++edgeCount;
        edgeSum += bin(s5[i]);
      }
    p.edgeCount = static_cast<std::int32_t>(std::min<std::int64_t>(edgeCount, std::numeric_limits<std::int32_t>::max()));
    if (edgeCount > 0) {
      const double f = static_cast<double>(edgeSum) / static_cast<double>(edgeCount) / 255;
      p.edgeMean = f * 255;
      // The exponent moves the edge mean halfway to the high threshold: f = 0.5 with 70 percent
      // aims at 0.6 and gives about 0.74. A fully white edge mean has logarithm 0 and would divide
      // by zero, so it keeps 1.
      if (SbaMath::log(f) != 0) p.edgeGamma = SbaMath::log((p.meanHighThresholdPercent * 0.01 + f) * 0.5) / SbaMath::log(f);
    }
  }
  p.meanGamma = 1.0;
  if (mean <= highT) {
    // The median, weighted three times, damps the pull towards highT. Mean and median 100 with
    // highT 180 give 100 * 480 / 400 = 120, an exponent of about 0.805.
    const double target = mean * (highT + 3.0 * median) / (mean + 3.0 * median);
    p.meanGamma = SbaMath::log(target / 255) / SbaMath::log(mean / 255);
  }
  double g = mean <= highT ? p.meanGamma : p.edgeGamma;
  // Between the thresholds the two exponents are blended linearly: with 64 and 180, a mean of 122
  // takes half of each.
  if (lowT < mean && mean < highT)
    g = p.meanGamma * (highT - mean) / (highT - lowT) + p.edgeGamma * (mean - lowT) / (highT - lowT);
  // A mean of 0 or of full scale has no exponent that moves it: keep 1.
  if (!std::isfinite(g)) g = 1.0;
  if (g < p.gammaLowThreshold) return p.gammaLowThreshold;
  if (g > p.gammaHighThreshold) return p.gammaHighThreshold;
  return g;
}

template <class T>
void ImaEBPGammaOp<T>::genRect(ImaRectBuffer &buffer, int) {
  if (!imaReadPrivateCopy(*image, buffer))
    throw ImaError(3, "The input image could not be read.", ima_ebp_gamma_op::kImaEBPGammaOpFile, __LINE__);
  // Must precede measure and the mapping loop: the mean of the bands indexes tables of maxValue +
  // 1 entries, so no sample may exceed full scale.
  imaEBPClampSamples<T>(buffer, maxValue);
  ImaEBPGammaParams<T> &p = *params;
  p.width = buffer.getRect().width;
  p.height = buffer.getRect().height;
  p.bands = buffer.getDataOrg()->numBands;
  p.tableSize = maxValue + 1;
  p.gammaLowThreshold = gammaLowThreshold;
  p.gammaHighThreshold = gammaHighThreshold;
  p.meanLowThresholdPercent = meanLowThresholdPercent;
  p.meanHighThresholdPercent = meanHighThresholdPercent;
  p.edgeThreshold = edgeThreshold;
  p.citrasScalar = citrasScalar;
  // measure can return before setting these, and the record would otherwise keep the exponents of
  // an earlier run.
  p.edgeGamma = p.meanGamma = 1.0;
  // The gain and offset kernel that made the input has finished: its
  // record holds the gain and slope of this very image.
  const auto *upstream = dynamic_cast<const ImaEBPGainAndOffsetOp<T> *>(image->_op.get());
  // The cast succeeds only for a gain and offset kernel of the same sample type; any other source
  // counts as a product of 1.
  p.gainProduct = upstream != nullptr ? upstream->getParams().midtoneSlope * upstream->getParams().gain : 1.0;
  if (p.width <= 0 || p.height <= 0) return;
  const double e = p.gamma = measure(buffer);
  // A product that is no positive number corrects nothing.
  const double b = p.gainProduct > 0 && std::isfinite(p.gainProduct) ? p.gainProduct : 1.0;
  const double s = p.citrasScalar, m = maxValue;
  p.toneTable.resize(static_cast<std::size_t>(p.tableSize));
  p.chromaTable.resize(static_cast<std::size_t>(p.tableSize));
  for (std::int32_t k = 0; k <= maxValue; ++k) {
    p.toneTable[static_cast<std::size_t>(k)] = static_cast<T>(std::trunc(m * imaPortablePow(k / m, e) + 0.5));
    const double power = imaPortablePow(k * (1 / b) / m, e - 1);
    // Fixed point with 12 fraction bits, so 4096 keeps the colour differences. With e = 1 and b =
    // 2 the factor is 2048 * (1 + s): s = 0 halves the differences, s = 1 leaves them as they are.
    const double f = std::trunc(4096 * (1 / b) * (1 + s * (e * imaPortablePow(b, e) * power - 1)) + 0.5);
    // An infinite power (level 0 under an exponent below 1) gives no factor.
    p.chromaTable[static_cast<std::size_t>(k)] =
        !std::isfinite(power) || !std::isfinite(f)
            ? 0
            : static_cast<std::int32_t>(std::clamp<double>(f, std::numeric_limits<std::int32_t>::min(),
                                                           std::numeric_limits<std::int32_t>::max()));
  }
  const ImaPlaneView<T> bands[3] = {{buffer, 0}, {buffer, 1}, {buffer, 2}};
  const auto held = [this](std::int64_t v) { return static_cast<T>(v < 0 ? 0 : v > maxValue ? maxValue : v); };
  for (std::int32_t y = 0; y < p.height; ++y)
    for (std::int32_t x = 0; x < p.width; ++x) {
      T &rs = bands[0].at(x, y), &gs = bands[1].at(x, y), &bs = bands[2].at(x, y);
      // Copied first because rs, gs and bs refer to the buffer, and each result needs all three
      // original samples.
      const std::int64_t r = rs, g = gs, bl = bs;
      const auto i = static_cast<std::size_t>((2 * (r + g + bl) + 3) / 6);
      const std::int64_t level = p.toneTable[i], f = p.chromaTable[i];
      using ima_ebp_gamma_op::q;
      // Each band becomes the mapped level plus its scaled distance from the mean; the sign
      // depends on how the difference is written. With an identity tone table and f = 4096, (200,
      // 100, 60) has mean 120 and comes back as (199, 101, 60), the truncation in q costing up to
      // one step here.
      rs = held(level - ((q(g + bl - 2 * r) * f) >> 12));
      gs = held(level + ((q(2 * g - r - bl) * f) >> 12));
      bs = held(level - ((q(r + g - 2 * bl) * f) >> 12));
    }
  // Swapping with an empty vector releases the memory, which clear need not do; the record itself
  // lives as long as the kernel.
  std::vector<T>().swap(p.toneTable);
  std::vector<std::int32_t>().swap(p.chromaTable);
}

// The member definitions are visible only here, so a further sample type needs its own
// instantiation.
template class ImaEBPGammaOp<unsigned char>;
template class ImaEBPGammaOp<short>;
template class ImaEBPGammaOp<unsigned short>;
