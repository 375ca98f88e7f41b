/*
 * Carries out the pixel work of the three-band working image for short and float samples: loading
 * and storing, applying tables, measuring, and cutting out smaller images. A new image starts with
 * zeroed planes, so readFrom() or a copy has to fill them before a measure says anything. The
 * measures are kept in members and describe the samples at the time of the call; they need to be
 * taken again after the pixels change. Images that do not fit are reported by false, empty sizes
 * by a thrown text.
 */
#include "VoraImageData.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "OrvImageData.h"

namespace vora_image_data {

// Widens before multiplying, since 50000 x 50000 = 2500000000 would overflow 32 bits; a size of 0
// or less counts as no samples.
inline std::size_t samples(std::int32_t rows, std::int32_t columns) {
  return rows > 0 && columns > 0 ? static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns) : 0;
}

inline std::int16_t toSample(float value) {
  const float t = std::trunc(value);
  // Written as a negated comparison so that NaN, which fails every comparison, also ends here and
  // never reaches the cast.
  if (!(t >= -32768.0f)) return -32768;
  if (t > 32767.0f) return 32767;
  return static_cast<std::int16_t>(t);
}
inline std::int16_t toSample(short value) { return value; }

// The first sample of each of the three bands of a band-interleaved image
// that holds at least rows x columns samples a band; false otherwise.
bool bandStarts(const OrvImageData &image, std::int32_t rows, std::int32_t columns, orvPixel_t *(&bands)[3]) {
  // Compares sample counts, not shapes; the callers then walk each band as one unbroken run from
  // its first sample.
  if (image.nBands < 3 || samples(image.height, image.width) < samples(rows, columns)) return false;
  for (std::int32_t b = 0; b < 3; ++b) {
    // Cleared first, so that a call that sets no address is noticed by the test below.
    bands[b] = nullptr;
    image.getPixelAddress(0, 0, b, bands[b]);
    if (bands[b] == nullptr) return false;
  }
  return true;
}

}  // namespace vora_image_data

template <class T>
VoraImageData<T>::VoraImageData(const OrvImageData &image, bool withHistograms) : VoraImageBase(image) {
  // The checked base constructor leaves maxCode at 0, with which clampedCode() would return 0 for
  // every sample.
  setMaxCodeAndLookups(withHistograms);
  allocatePlanes();
}

template <class T>
VoraImageData<T>::VoraImageData(const OrvImageData &image, std::int32_t rows, std::int32_t columns,
                                bool withHistograms)
    : VoraImageBase(image, rows, columns, withHistograms) {
  allocatePlanes();
}

template <class T>
void VoraImageData<T>::allocatePlanes() {
  const std::size_t n = vora_image_data::samples(height, width);
  // One buffer holds all three planes, one after the other: for 2 x 3 samples they start at 0, 6
  // and 12. The spare element keeps it from being empty when there are no samples.
  owned[0].reset(new unsigned char[sizeof(T) * n * kBands + sizeof(T)]());
  T *first = reinterpret_cast<T *>(owned[0].get());
  for (std::int32_t b = 0; b < kBands; ++b) planes[b] = first + n * static_cast<std::size_t>(b);
}

template <class T>
std::int32_t VoraImageData<T>::clampedCode(T value) const {
  // The result is a valid index into an array of maxCode + 1 entries. With maxCode 255, 254.9
  // gives 254, 300 gives 255, and -3 gives 0, as does NaN through the negated test.
  const T t = static_cast<T>(std::trunc(static_cast<float>(value)));
  if (!(t >= T(0))) return 0;
  if (t > static_cast<T>(maxCode)) return maxCode;
  return static_cast<std::int32_t>(t);
}

template <class T>
void VoraImageData<T>::applyLutSet(LutSet set) {
  const std::size_t n = vora_image_data::samples(height, width);
  // Each band's table needs maxCode + 1 entries. The samples are replaced in place, so a second
  // call maps the values already mapped.
  for (std::int32_t k = 0; k < kBands; ++k)
    for (std::size_t i = 0; i < n; ++i) planes[k][i] = static_cast<T>(set[k][clampedCode(planes[k][i])]);
}

template <class T>
std::int16_t *VoraImageData<T>::ownLut(std::int32_t band) {
  // Made on first use and zeroed: a table that has not been filled maps every code to 0.
  if (lut[0] == nullptr) {
    const std::size_t entries = static_cast<std::size_t>(maxCode) + 1;
    data.reset(new unsigned char[entries * kBands * sizeof(std::int16_t)]());
    std::int16_t *first = reinterpret_cast<std::int16_t *>(data.get());
    for (std::int32_t b = 0; b < kBands; ++b) lut[b] = first + entries * static_cast<std::size_t>(b);
  }
  return lut[band];
}

template <class T>
void VoraImageData<T>::applyOwnLuts() {
  // Called for its allocation, without which applyLutSet() would read through null pointers.
  ownLut(0);
  lutSet = lut;
  applyLutSet(lutSet);
}

template <class T>
bool VoraImageData<T>::readFrom(const OrvImageData &image) {
  orvPixel_t *bands[kBands];
  if (!vora_image_data::bandStarts(image, height, width, bands)) return false;
  const std::size_t n = vora_image_data::samples(height, width);
  for (std::int32_t b = 0; b < kBands; ++b)
    for (std::size_t i = 0; i < n; ++i) planes[b][i] = static_cast<T>(bands[b][i]);
  return true;
}

template <class T>
bool VoraImageData<T>::writeTo(OrvImageData &image) const {
  orvPixel_t *bands[kBands];
  if (!vora_image_data::bandStarts(image, height, width, bands)) return false;
  const std::size_t n = vora_image_data::samples(height, width);
  for (std::int32_t b = 0; b < kBands; ++b)
    for (std::size_t i = 0; i < n; ++i) bands[b][i] = vora_image_data::toSample(planes[b][i]);
  return true;
}

template <class T>
void VoraImageData<T>::computeMeans() {
  const std::size_t n = vora_image_data::samples(height, width);
  for (std::int32_t k = 0; k < kBands; ++k) {
    float mean = 0.0f;
    if constexpr (std::is_same<T, float>::value) {
      // The running sum is truncated after every addition.
      float sum = 0.0f;
      // Whole samples lose nothing while the sum stays within 2^24, but fractions do: with samples
      // of 0.6 the sum is cut back to 0 each time.
      for (std::size_t i = 0; i < n; ++i) sum = std::trunc(sum + planes[k][i]);
      mean = n == 0 ? 0.0f : sum / static_cast<float>(n);
    } else {
      std::int64_t sum = 0;
      for (std::size_t i = 0; i < n; ++i) sum += planes[k][i];
      mean = n == 0 ? 0.0f : static_cast<float>(sum) / static_cast<float>(n);
    }
    channelMean[k] = mean;
  }
}

template <class T>
void VoraImageData<T>::computeMeansAndDeviations() {
  // The deviations are taken from channelMean, which has to match the current samples.
  computeMeans();
  const std::size_t n = vora_image_data::samples(height, width);
  for (std::int32_t k = 0; k < kBands; ++k) {
    double squares = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      const double d = static_cast<double>(planes[k][i]) - channelMean[k];
      squares += d * d;
    }
    // Divides by n - 1, so fewer than two samples give 0. Samples 1 and 3 have mean 2 and squares
    // 2, hence the root of 2 / 1, about 1.41.
    channelDeviation[k] = n < 2 ? 0.0f : static_cast<float>(std::sqrt(squares / static_cast<double>(n - 1)));
  }
}

template <class T>
void VoraImageData<T>::computeHistograms(std::int32_t excluded) {
  if (!withLookups) setMaxCodeAndLookups(true);
  const std::size_t n = vora_image_data::samples(height, width);
  const std::int32_t bins = maxCode + 1;
  // The median is that of the samples left after dropping the excluded darkest ones. With 10
  // samples and 2 excluded the target is 4; running starts at -2, so the search ends at the bin
  // where 6 samples have been counted.
  const std::int64_t target =
      static_cast<std::int64_t>(std::ceil((static_cast<double>(n) - excluded) * 0.5));
  for (std::int32_t k = 0; k < kBands; ++k) {
    std::int32_t *histogram = lookup(k);
    std::fill(histogram, histogram + bins, 0);
    for (std::size_t i = 0; i < n; ++i) ++histogram[clampedCode(planes[k][i])];
    std::int64_t running = -excluded;
    std::int32_t bin = 0;
    // Stops short of the last bin, so the median is at most maxCode even if the target is never
    // reached.
    for (; bin < bins - 1; ++bin) {
      running += histogram[bin];
      if (running >= target) break;
    }
    median[k] = bin;
  }
}

template <class T>
void VoraImageData<T>::computeTailMeans(float fraction) {
  // Existing arrays are used as they stand, so after a change of pixels computeHistograms() has to
  // run first.
  if (!withLookups) computeHistograms(0);
  const std::size_t count = vora_image_data::samples(height, width);
  std::int64_t wanted = static_cast<std::int64_t>(std::trunc(static_cast<double>(count) * fraction));
  // At least one sample is taken, however small the image or the fraction.
  if (wanted < 1) wanted = 1;
  for (std::int32_t k = 0; k < kBands; ++k) {
    if (count == 0) {
      darkMean[k] = brightMean[k] = 0.0f;
      continue;
    }
    const std::int32_t *histogram = lookup(k);
    // Averages the codes of the wanted samples nearest one end, taking only part of the last bin.
    // For 5 wanted, with 3 samples in bin 0 and 4 in bin 1, it takes 3 and 2 and returns 2 / 5 =
    // 0.4.
    const auto tail = [&](std::int32_t start, std::int32_t step) {
      std::int64_t taken = 0;
      double sum = 0.0;
      for (std::int32_t bin = start; bin >= 0 && bin <= maxCode && taken < wanted; bin += step) {
        const std::int64_t part = std::min<std::int64_t>(histogram[bin], wanted - taken);
        taken += part;
        sum += static_cast<double>(bin) * static_cast<double>(part);
      }
      return taken == 0 ? 0.0f : static_cast<float>(sum / static_cast<double>(taken));
    };
    darkMean[k] = tail(0, 1);
    brightMean[k] = tail(maxCode, -1);
  }
}

template <class T>
std::unique_ptr<VoraImageData<T>> VoraImageData<T>::region(std::int32_t top, std::int32_t left, std::int32_t rows,
                                                           std::int32_t columns, bool withHistograms) const {
  // Only an empty size is refused; the caller has to keep the rectangle inside the image.
  if (rows <= 0 || columns <= 0) throw "Input image not valid.";
  // The source supplies only the depth and the pointer; the samples come from this image's planes,
  // with any changes made so far.
  std::unique_ptr<VoraImageData<T>> part(new VoraImageData<T>(*source, rows, columns, withHistograms));
  part->bitDepth = bitDepth;
  part->maxCode = maxCode;
  for (std::int32_t k = 0; k < kBands; ++k)
    for (std::int32_t r = 0; r < rows; ++r)
      std::copy(planes[k] + static_cast<std::size_t>(top + r) * width + left,
                planes[k] + static_cast<std::size_t>(top + r) * width + left + columns,
                part->planes[k] + static_cast<std::size_t>(r) * columns);
  return part;
}

template <class T>
std::unique_ptr<VoraImageData<T>> VoraImageData<T>::cropBorder(float fraction) const {
  // The margin is rounded to the nearest sample. A fraction of 0.5 on 100 x 150 gives 50, leaving
  // no rows, and region() throws.
  const std::int32_t m =
      static_cast<std::int32_t>(std::trunc(static_cast<float>(std::min(height, width)) * fraction + 0.5f));
  return region(m, m, height - 2 * m, width - 2 * m, false);
}

template <class T>
std::unique_ptr<VoraImageData<T>> VoraImageData<T>::cropCentredSquare() const {
  // The longer side is trimmed at both ends, and an odd remainder goes to the leading end: height
  // 7 and width 4 start at row 2 and leave one row below.
  const std::int32_t side = std::min(height, width);
  if (height > width)
    return region(static_cast<std::int32_t>((height - width + 1) * 0.5), 0, side, side, true);
  return region(0, static_cast<std::int32_t>((width - height + 1) * 0.5), side, side, true);
}

template <class T>
std::unique_ptr<VoraImageData<float>> VoraImageData<T>::subsample(std::int32_t step) const {
  if (step < 1) step = 1;
  // Rounding up keeps the last partial step: width 10 with step 3 gives 4 columns, from 0, 3, 6
  // and 9, all inside the row.
  const std::int32_t rows = (height + step - 1) / step;
  const std::int32_t columns = (width + step - 1) / step;
  if (rows <= 0 || columns <= 0) throw "Input image not valid.";
  std::unique_ptr<VoraImageData<float>> part(new VoraImageData<float>(*source, rows, columns, true));
  for (std::int32_t k = 0; k < kBands; ++k)
    for (std::int32_t r = 0; r < rows; ++r)
      for (std::int32_t c = 0; c < columns; ++c) {
        const std::size_t from = static_cast<std::size_t>(r) * step * width + static_cast<std::size_t>(c) * step;
        part->plane(k)[static_cast<std::size_t>(r) * columns + c] = static_cast<float>(planes[k][from]);
      }
  return part;
}

// The member bodies are in this source file, so other files can link only against the types
// instantiated here; a new sample type needs its own line.
template class VoraImageData<short>;
template class VoraImageData<float>;
