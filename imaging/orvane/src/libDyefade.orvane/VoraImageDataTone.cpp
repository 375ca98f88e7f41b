// The tone measures of the dye-fade tone-scale stage on a Vora image: black
// and white levels with the scale gain, and the gamma that brings the mean
// brightness of the picture's detailed areas to the aim.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "VoraImageData.h"

namespace vora_image_data_tone {

// The gamma when the detailed areas give none: no mask, a mean at or below
// 0 or at 1 (where every exponent maps the mean onto itself), or an aim at
// or below 0.
constexpr double kNeutralGamma = 1.0;

}  // namespace vora_image_data_tone

template <class T>
void VoraImageData<T>::normaliseLevels(float fraction, float blackOffset, float whiteGain) {
  const std::size_t n = static_cast<std::size_t>(pixelCount() > 0 ? pixelCount() : 0);
  const float scale = maxCode > 0 ? static_cast<float>(maxCode) : 1.0f;
  for (std::int32_t k = 0; k < kBands; ++k)
    for (std::size_t i = 0; i < n; ++i) planes[k][i] = static_cast<T>(planes[k][i] / scale);
  // The tails come from the histograms, which still count the undivided
  // samples. Fewer pixels than one in the tail take the single darkest and
  // brightest pixel (see computeTailMeans).
  computeTailMeans(fraction);
  float darkest = darkMean[0] / scale, brightest = brightMean[0] / scale;
  for (std::int32_t k = 1; k < kBands; ++k) {
    darkest = std::min(darkest, darkMean[k] / scale);
    brightest = std::max(brightest, brightMean[k] / scale);
  }
  blackLevel = blackOffset * darkest;
  whiteLevel = brightest;
  // A picture without a tone range (white level at or below the black
  // level) is left unscaled.
  toneGain = whiteLevel > blackLevel ? (whiteGain + (1 - whiteGain) * whiteLevel) / (whiteLevel - blackLevel) : 1.0f;
  for (std::int32_t k = 0; k < kBands; ++k)
    for (std::size_t i = 0; i < n; ++i) planes[k][i] = static_cast<T>((planes[k][i] - blackLevel) * toneGain);
}

template <class T>
void VoraImageData<T>::convolve(std::vector<float> &values, const VoraFilter &filter, bool zeroBorder) const {
  const std::int32_t r = filter.rowCount() / 2;
  const std::int32_t columns = filter.columnCount();
  std::vector<float> out(values.size(), 0.0f);
  if (!zeroBorder) out = values;
  for (std::int32_t y = r; y < height - r; ++y)
    for (std::int32_t x = r; x < width - r; ++x) {
      float sum = 0.0f;
      for (std::int32_t i = 0; i < filter.rowCount(); ++i)
        for (std::int32_t j = 0; j < columns; ++j)
          sum += filter.values()[i * columns + j] *
                 values[static_cast<std::size_t>(y - r + i) * width + static_cast<std::size_t>(x - r + j)];
      out[static_cast<std::size_t>(y) * width + x] = sum;
    }
  values.swap(out);
}

template <class T>
void VoraImageData<T>::toneScale(const VoraFilter &filter, float gammaCorrection, float aimMean,
                                 float whiteCalibration, float gammaScale, float brightnessScale) {
  const std::int32_t n = pixelCount() > 0 ? pixelCount() : 0;
  std::vector<float> luminance(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i)
    luminance[i] = 0.333f * (static_cast<float>(planes[0][i]) + static_cast<float>(planes[2][i])) +
                   0.334f * static_cast<float>(planes[1][i]);
  std::vector<float> detail = luminance;
  convolve(detail, filter, true);
  double sum = 0, squares = 0;
  for (float d : detail) sum += d;
  const double mean = n > 0 ? sum / n : 0.0;
  for (float d : detail) squares += (d - mean) * (d - mean);
  const double deviation = n > 1 ? std::sqrt(squares / (n - 1)) : 0.0;
  double masked = 0;
  std::int32_t count = 0;
  for (std::int32_t i = 0; i < n; ++i)
    if (std::fabs(detail[i]) > 0.75 * deviation) {
      masked += luminance[i];
      ++count;
    }
  const double lm = count > 0 ? masked / count : 0.0;
  const double target = gammaCorrection * aimMean + (1 - gammaCorrection) * lm;
  const bool defined = lm > 0 && lm != 1.0 && target > 0;
  double gamma = defined ? std::log10(target) / std::log10(lm) : vora_image_data_tone::kNeutralGamma;
  if (!std::isfinite(gamma)) gamma = vora_image_data_tone::kNeutralGamma;
  toneGamma = static_cast<float>(gamma);
  if (toneGamma >= 1.0f) toneGamma *= 0.9f;
  if (toneGamma < 1.15f || toneGain < 1.39f) toneGain *= whiteCalibration;
  // A gamma scale of 0 (allowed by the parameter range) or a gain at or
  // below 0 has no power term; it stays 1 as for a gamma scale of 1.
  const double base = static_cast<double>(toneGain) * 0.278;
  const double power = gammaScale > 0 && base > 0 ? std::pow(base, 1.0 / gammaScale - 1.0) : 1.0;
  toneGain = static_cast<float>(power * toneGain * brightnessScale);
  toneGamma *= gammaScale;
}

template void VoraImageData<short>::normaliseLevels(float, float, float);
template void VoraImageData<float>::normaliseLevels(float, float, float);
template void VoraImageData<short>::convolve(std::vector<float> &, const VoraFilter &, bool) const;
template void VoraImageData<float>::convolve(std::vector<float> &, const VoraFilter &, bool) const;
template void VoraImageData<short>::toneScale(const VoraFilter &, float, float, float, float, float);
template void VoraImageData<float>::toneScale(const VoraFilter &, float, float, float, float, float);
