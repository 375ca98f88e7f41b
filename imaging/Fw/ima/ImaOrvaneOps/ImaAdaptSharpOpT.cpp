#include "ImaAdaptSharpOpT.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "AdaptSharpAmosCalculator.h"
#include "AdaptSharpSnrTables.h"
#include "AdaptSharpVarianceCalculator.h"
#include "ImaAddClipOpTT.h"
#include "ImaConvolutionSeparableOpT.h"
#include "DroskMutexLock.h"
#include "ImaError.h"
#include "convertTsc1DLut.h"

namespace ima_adapt_sharp_op_t {

const char *const kImaAdaptSharpOpTFile = "imaext/h/ImaAdaptSharpOp";

// Truncation toward zero held to the 32-bit range (not-a-number gives 0),
// so that no setting makes a conversion undefined.
std::int32_t truncated(double value) {
  if (!(value == value)) return 0;
  if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value);
}

std::int16_t toShort(std::int64_t value) {
  return static_cast<std::int16_t>(std::clamp<std::int64_t>(value, -32768, 32767));
}

// A one-band 16-bit plane of its own, zeroed.
DroskSmartPtr<ImaRectBuffer> newPlane(std::int32_t width, std::int32_t height, ImaDataType::ImaType type) {
  DroskSmartPtr<ImaRectBuffer> plane(new ImaRectBuffer(width, height, 1, PixelInterleaved, ImaDataType(type)));
  plane->allocate();
  return plane;
}

// The part of `plane` inside a margin of `margin` around its centre,
// seen at (0, 0).
DroskSmartPtr<ImaRectBuffer> inner(const ImaRectBuffer &plane, std::int32_t margin) {
  const ImaRect &r = plane.getRect();
  return plane.subBuffer(ImaRect(r.x + margin, r.y + margin, r.width - 2 * margin, r.height - 2 * margin))
      ->translated(-(r.x + margin), -(r.y + margin));
}

// make() once under the lock; `done` published only after it returned.
template <class Make>
void once(std::atomic<bool> &done, DroskMutex &lock, Make make) {
  if (done.load(std::memory_order_acquire)) return;
  DroskMutexLock hold(&lock);
  if (done.load(std::memory_order_relaxed)) return;
  make();
  done.store(true, std::memory_order_release);
}

}  // namespace ima_adapt_sharp_op_t

template <class T>
ImaAdaptSharpOpT<T>::ImaAdaptSharpOpT(const DroskSmartPtr<Ima2DImage> &image, const ImaAdaptSharpParams &params)
    : image(image), params(params) {}

template <class T>
ImaAdaptSharpOpT<T>::~ImaAdaptSharpOpT() = default;

template <class T>
void ImaAdaptSharpOpT<T>::checkOnce() {
  ima_adapt_sharp_op_t::once(checked, prepareLock, [this] { checkParams(params); });
}

template <class T>
void ImaAdaptSharpOpT<T>::prepareOnce() {
  ima_adapt_sharp_op_t::once(prepared, prepareLock, [this] {
    // Any table serves, read as doubles.
    ConstDroskSmartPtr<Tsc1DLut> table = params.noiseTable;
    if (!table.isNull() && dynamic_cast<const Tsc1DLutT<double> *>(table.get()) == nullptr)
      table = convertTsc1DLut<double>(table);
    // sigma's own limit before any plane is sized by it.
    ConstDroskSmartPtr<TscKernel> kernel = makeGaussianKernel(params.sigma);
    noiseTable = table;
    gaussian = kernel;
  });
}

template <class T>
bool ImaAdaptSharpOpT<T>::outputInfo(ImaOutputInfo &info, int) {
  using ima_adapt_sharp_op_t::kImaAdaptSharpOpTFile;
  try {
    checkParams(params);
  } catch (const ImaError &error) {
    status = error;
    info.setError(status);
    return false;
  }
  if (!fillOutputInfoFromImage(info, image.get())) return false;
  if (info.getDataType() != ImaDataType(ImaDataType::Short)) {
    status = ImaError(603, "This op only works with I16 data.", kImaAdaptSharpOpTFile, __LINE__);
    info.setError(status);
    return false;
  }
  if (image->dataOrg()->numBands != 3) {
    status = ImaError(414, "This op only works with 3 band data.", kImaAdaptSharpOpTFile, __LINE__);
    info.setError(status);
    return false;
  }
  return true;
}

template <class T>
void ImaAdaptSharpOpT<T>::computeLuminance(ImaRectBuffer &source, ImaRectBuffer &target) {
  const ImaRect &s = source.getRect(), &t = target.getRect();
  if (source.getDataOrg()->numBands != 3 || target.getDataOrg()->numBands != 1 || s.width != t.width ||
      s.height != t.height)
    return;
  const ImaPlaneView<std::int16_t> b0(source, 0), b1(source, 1), b2(source, 2), y(target, 0);
  for (std::int32_t row = 0; row < s.height; ++row)
    for (std::int32_t x = 0; x < s.width; ++x)
      y.at(x, row) = static_cast<std::int16_t>((b0.at(x, row) + b1.at(x, row) + b2.at(x, row) + 1) / 3);
}

template <class T>
void ImaAdaptSharpOpT<T>::mirrorPad(const ImaPlaneView<std::int16_t> &plane, std::int32_t left, std::int32_t right,
                                    std::int32_t top, std::int32_t bottom) {
  const std::int32_t width = plane.width - left - right, height = plane.height - top - bottom;
  if (width < 1 || height < 1) return;
  for (std::int32_t y = top; y < top + height; ++y) {
    for (std::int32_t j = 0; j < left; ++j) plane.at(left - 1 - j, y) = plane.at(left + std::min(j, width - 1), y);
    for (std::int32_t j = 0; j < right; ++j)
      plane.at(left + width + j, y) = plane.at(left + width - 1 - std::min(j, width - 1), y);
  }
  const auto copyRow = [&plane](std::int32_t to, std::int32_t from) {
    for (std::int32_t x = 0; x < plane.width; ++x) plane.at(x, to) = plane.at(x, from);
  };
  for (std::int32_t j = 0; j < top; ++j) copyRow(top - 1 - j, top + std::min(j, height - 1));
  for (std::int32_t j = 0; j < bottom; ++j) copyRow(top + height + j, top + height - 1 - std::min(j, height - 1));
}

template <class T>
DroskSmartPtr<ImaRectBuffer> ImaAdaptSharpOpT<T>::blur(ImaRectBuffer &padded, std::int32_t margin,
                                                       const ImaAdaptSharpParams &p) {
  return blur(padded, margin, p, makeGaussianKernel(p.sigma));
}

template <class T>
DroskSmartPtr<ImaRectBuffer> ImaAdaptSharpOpT<T>::blur(ImaRectBuffer &padded, std::int32_t margin,
                                                       const ImaAdaptSharpParams &p,
                                                       const ConstDroskSmartPtr<TscKernel> &gaussian) {
  using ima_adapt_sharp_op_t::toShort;
  using ima_adapt_sharp_op_t::truncated;
  const std::int32_t k = truncated(3 * p.sigma);
  const DroskSmartPtr<ImaRectBuffer> view = ima_adapt_sharp_op_t::inner(padded, margin - k);
  ImaConvolutionSeparableOpT<short> convolution(DroskSmartPtr<Ima2DImage>(new Ima2DImage(view)), gaussian, true, true,
                                                true, false, toShort(truncated(p.minValue)),
                                                toShort(truncated(p.maxValue)));
  return convolution.computeOutput();
}

template <class T>
bool ImaAdaptSharpOpT<T>::computeGradientWeights(const ImaAdaptSharpParams &p,
                                                 const ImaPlaneView<std::int16_t> &luminance,
                                                 const ImaPlaneView<std::int16_t> &blurred,
                                                 const ImaPlaneView<std::int16_t> &mc,
                                                 const ImaPlaneView<std::uint8_t> &weights) {
  using ima_adapt_sharp_op_t::truncated;
  const std::int32_t width = luminance.width, height = luminance.height;
  std::int32_t hi = p.highGradientThreshold >= 0 ? p.highGradientThreshold : truncated(8350 / (4 * p.sigma * p.sigma));
  std::int32_t lo = p.lowGradientThreshold >= 0 ? p.lowGradientThreshold : std::max(truncated(0.1273 * hi - 18), 0);
  const std::int32_t maxGradient = p.maxGradient;
  if (maxGradient < lo) {
    for (std::int32_t y = 0; y < height; ++y)
      for (std::int32_t x = 0; x < width; ++x) mc.at(x, y) = blurred.at(x, y);
    return false;
  }
  if (maxGradient < hi) hi = maxGradient + 1;
  std::vector<std::uint8_t> table(static_cast<std::size_t>(maxGradient) + 1, 0);
  for (std::int32_t g = 0; g <= maxGradient; ++g) {
    if (g < lo)
      table[g] = 100;
    else if (g < hi)
      table[g] = static_cast<std::uint8_t>(std::trunc((std::cos(3.14159265 / (hi - lo) * (g - lo)) + 1) * 50 + 0.5));
  }
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x) {
      const std::int32_t l = luminance.at(x, y);
      if (x == width - 1 || y == height - 1) {
        weights.at(x, y) = 0;
        mc.at(x, y) = static_cast<std::int16_t>(l);
        continue;
      }
      const std::int64_t b = blurred.at(x, y);
      const std::int64_t down = b - blurred.at(x, y + 1), across = b - blurred.at(x + 1, y);
      const std::int64_t gradient = (down * down + across * across) / 4;
      const std::int32_t w = table[static_cast<std::size_t>(std::min<std::int64_t>(gradient, maxGradient))];
      weights.at(x, y) = static_cast<std::uint8_t>(w);
      mc.at(x, y) = static_cast<std::int16_t>(l + w * (static_cast<std::int32_t>(b) - l) / 100);
    }
  return true;
}

template <class T>
void ImaAdaptSharpOpT<T>::computeSharpeningDelta(
    const ImaAdaptSharpParams &p, const Tsc1DLutT<double> *noise, const ImaPlaneView<std::int16_t> &luminance,
    const ImaPlaneView<std::int16_t> &blurred, const ImaPlaneView<std::int16_t> &mc,
    const ImaPlaneView<std::uint8_t> &weights, const ImaPlaneView<std::int16_t> &noisePadded,
    const ImaPlaneView<std::int16_t> *morph, const ImaPlaneView<std::int16_t> &delta) {
  using ima_adapt_sharp_op_t::kImaAdaptSharpOpTFile;
  using ima_adapt_sharp_op_t::toShort;
  using ima_adapt_sharp_op_t::truncated;
  std::optional<AdaptSharpAmosCalculator> amos;
  if (morph != nullptr && p.morphWindowSize != 1) {
    try {
      amos.emplace(*morph, p.morphWindowSize, p.morphSlope);
    } catch (const std::bad_alloc &) {
      throw ImaError(11, "couldn't create amos calculator.", kImaAdaptSharpOpTFile, 559);
    }
    if (!amos->isValid()) throw ImaError(11, "couldn't create amos calculator.", kImaAdaptSharpOpTFile, 554);
  }
  const bool constant = p.minSharpeningFactor == p.maxSharpeningFactor;
  const bool unit = constant && p.minSharpeningFactor == 1.0;
  std::optional<AdaptSharpSnrTables> snr;
  std::optional<AdaptSharpVarianceCalculator> variance;
  const double *noiseEntries = nullptr;
  std::int32_t noiseFirst = 0, noiseLast = 0;
  if (!constant) {
    if (noise == nullptr) throw ImaError(719, "noiseTablePtr is NULL.", kImaAdaptSharpOpTFile, 457);
    // A table without entries could answer no grey level.
    if (noise->numChannels < 1 || noise->numEntries < 1)
      throw ImaError(719, "noiseTablePtr holds no entries.", kImaAdaptSharpOpTFile, __LINE__);
    noiseEntries = noise->channel(0);
    noiseFirst = noise->firstIndex;
    noiseLast = noise->firstIndex + noise->numEntries - 1;
    snr.emplace(p);
    if (p.signalVariance == ImaAdaptSharpParams::calculateVariance) {
      try {
        variance.emplace(noisePadded, p.noiseBlockSize);
      } catch (const std::bad_alloc &) {
        throw ImaError(11, "couldn't create variance calculator.", kImaAdaptSharpOpTFile, 531);
      }
      if (!variance->isValid()) throw ImaError(11, "couldn't create variance calculator.", kImaAdaptSharpOpTFile, 526);
    }
  }
  const double h = p.highPassGain, f0 = p.minSharpeningFactor;
  for (std::int32_t y = 0; y < luminance.height; ++y)
    for (std::int32_t x = 0; x < luminance.width; ++x) {
      const std::int32_t l = luminance.at(x, y), m = mc.at(x, y), w = weights.at(x, y);
      const double d = l - blurred.at(x, y);
      const bool useAmos = amos.has_value() && w < 100;
      const std::int32_t a = useAmos ? amos->amos(y, x) : 0;
      std::int64_t change;
      if (unit) {
        change = useAmos ? truncated((w - 100) * 0.01 * (m - a) + h * d + 0.5) : truncated(h * d + 0.5);
      } else {
        double factor = f0;
        if (!constant) {
          const double v = variance.has_value()                                            ? variance->variance(y, x)
                           : p.signalVariance == ImaAdaptSharpParams::useTextureAsVariance ? std::abs(l - m)
                                                                                           : p.signalVariance;
          // A grey level beyond the table takes its nearest entry.
          const double s = noiseEntries[std::clamp(l, noiseFirst, noiseLast) - noiseFirst];
          factor = snr->factor(v, s);
        }
        const double base = useAmos ? a + (m - a) * w * 0.01 : m;
        change = static_cast<std::int64_t>(truncated(base + factor * (l - m) + h * d + 0.5)) - l;
      }
      delta.at(x, y) = toShort(change);
    }
}

template <class T>
void ImaAdaptSharpOpT<T>::genRect(ImaRectBuffer &buffer, int) {
  using ima_adapt_sharp_op_t::inner;
  using ima_adapt_sharp_op_t::kImaAdaptSharpOpTFile;
  using ima_adapt_sharp_op_t::newPlane;
  using ima_adapt_sharp_op_t::toShort;
  using ima_adapt_sharp_op_t::truncated;
  checkOnce();
  const ImaRect rect = buffer.getRect();
  if (rect.isEmpty()) return;
  if (image.isNull()) throw ImaError(3, "The op does not refer to any Ima2DImage", kImaAdaptSharpOpTFile, __LINE__);
  DroskSmartPtr<ImaRectBuffer> input = image->getData(rect, false);
  if (input.isNull() || input->getRect() != rect)
    throw ImaError(3, "The input image could not be read.", kImaAdaptSharpOpTFile, __LINE__);
  if (input->getDataOrg()->numBands != 3 || input->getDataOrg()->getDataType() != ImaDataType(ImaDataType::Short))
    throw ImaError(414, "This op only works with 3 band data.", kImaAdaptSharpOpTFile, __LINE__);
  prepareOnce();
  const std::int32_t width = rect.width, height = rect.height;
  const std::int32_t k = truncated(3 * params.sigma), n = params.noiseBlockSize / 2, m = params.morphWindowSize / 2;
  const std::int32_t margin = std::max(k, n);

  const DroskSmartPtr<ImaRectBuffer> padded = newPlane(width + 2 * margin, height + 2 * margin, ImaDataType::Short);
  const DroskSmartPtr<ImaRectBuffer> centre = inner(*padded, margin);
  computeLuminance(*input, *centre);
  mirrorPad(ImaPlaneView<std::int16_t>(*padded, 0), margin, margin, margin, margin);
  const DroskSmartPtr<ImaRectBuffer> blurred = blur(*padded, margin, params, gaussian);

  const DroskSmartPtr<ImaRectBuffer> weights = newPlane(width, height, ImaDataType::UnsignedChar);
  const DroskSmartPtr<ImaRectBuffer> morph = newPlane(width + 2 * m, height + 2 * m, ImaDataType::Short);
  const DroskSmartPtr<ImaRectBuffer> mc = inner(*morph, m);
  const ImaPlaneView<std::int16_t> luminance(*centre, 0), blurredPlane(*blurred, 0), morphPlane(*morph, 0);
  const bool morphBase = computeGradientWeights(params, luminance, blurredPlane, ImaPlaneView<std::int16_t>(*mc, 0),
                                                ImaPlaneView<std::uint8_t>(*weights, 0));
  if (morphBase) mirrorPad(morphPlane, m, m, m, m);
  computeSharpeningDelta(params, dynamic_cast<const Tsc1DLutT<double> *>(noiseTable.get()), luminance, blurredPlane,
                         ImaPlaneView<std::int16_t>(*mc, 0), ImaPlaneView<std::uint8_t>(*weights, 0),
                         ImaPlaneView<std::int16_t>(*inner(*padded, margin - n), 0), morphBase ? &morphPlane : nullptr,
                         blurredPlane);

  ImaAddClipOpTT<short, short> add(DroskSmartPtr<Ima2DImage>(new Ima2DImage(input)),
                                   DroskSmartPtr<Ima2DImage>(new Ima2DImage(blurred->translated(rect.x, rect.y))),
                                   toShort(truncated(params.minValue)), toShort(truncated(params.maxValue)), true);
  add.genRect(buffer, 0);
}

template class ImaAdaptSharpOpT<short>;
