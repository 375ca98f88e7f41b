// The parameter set's luminance table: a picture's code value to an 8-bit
// luminance through the exponent Gamma.
#include <cmath>
#include <memory>
#include <new>

#include "RE_Parameters.h"

std::int32_t RE_Parameters::initLuminanceLut(std::int16_t maxValue) {
  const std::int32_t m = maxValue != 0 ? maxValue : MaxValue;
  // The step divides by the maximum; without a positive one there is no table.
  if (m <= 0) return -1;
  delete[] luminanceLut;
  luminanceLut = nullptr;
  std::unique_ptr<std::uint8_t[]> gamma(new (std::nothrow) std::uint8_t[256]);
  auto *table = new (std::nothrow) std::uint8_t[kLuminanceEntries];
  if (!gamma || table == nullptr) {
    delete[] table;
    return -2;
  }
  for (std::int32_t i = 0; i < 256; ++i)
    gamma[i] = static_cast<std::uint8_t>(RE_Round(255.0 * std::pow(i * 0.00392156862745098, Gamma)));
  const std::uint32_t step = 267386880u / static_cast<std::uint32_t>(m);
  std::uint32_t position = 0;
  for (std::int32_t v = 0; v <= m; ++v, position += step) table[v] = gamma[position >> 20];
  for (std::int32_t v = m + 1; v < kLuminanceEntries; ++v) table[v] = table[m];
  luminanceLut = table;
  return 0;
}

JImage8 *RE_Parameters::luminanceImage(const JImage16 &image) const {
  if (luminanceLut == nullptr || !image.isUsable() || image.planes < 2) return nullptr;
  JImage8 *out = JImage8::create(image.name, image.width, image.height, 1, 255);
  if (out == nullptr) return nullptr;
  const std::int16_t *in = image.plane(2);
  // A sample above 32767 reads back negative from the 16-bit record; taken
  // as the unsigned code it was, it stays inside the table.
  for (std::int32_t i = 0; i < image.planeSamples; ++i)
    out->samples[i] = luminanceLut[static_cast<std::uint16_t>(in[i])];
  return out;
}
