// Entry of the belief-map sharpening filter: one whole run over a 3-band
// image held in memory, so that the tests hold the emulated DLL's samples
// against the host build's.
#include <cstring>
#include <vector>

#include "BBAS.h"
#include "IemError.h"
#include "IemTImage.h"
#include "KorvelIMAuEntries.h"

namespace bbas_guest_entries {

// The tuning chosen by the mode bits; the gains make every stage count.
BBASParameters tuningOf(std::int32_t mode) {
  BBASParameters p;
  p.backGroundGain = 3.0f;
  p.bBetterSNR = (mode & 1) != 0;
  p.bBetterEdge = (mode & 2) != 0;
  p.bNoAmos = (mode & 4) != 0;
  // Mode 27 (1 + 2 + 8 + 16) sets both better flags, attenuates at 30 and averages down by 2, with
  // the local-contrast stage left on.
  p.hpAttenuate = static_cast<std::int16_t>((mode & 8) != 0 ? 30 : -1);
  p.noiseAverageDown = static_cast<std::int16_t>((mode & 16) != 0 ? 2 : 1);
  p.bAmosOnly = (mode & 32) != 0;
  return p;
}

// The buffer holds three bands one after another, rows packed without gaps, 3 * width * height *
// sizeof(T) bytes in all. It is both source and destination.
template <class T>
std::uint32_t run(const BBASParameters &tuning, std::int32_t width, std::int32_t height, const double *knots,
                  std::int32_t count, std::uint8_t *samples) {
  IemTImage<T> image(3, height, width);
  const std::size_t row = static_cast<std::size_t>(width) * sizeof(T);
  std::uint8_t *at = samples;
  for (std::int32_t b = 0; b < 3; ++b)
    for (std::int32_t y = 0; y < height; ++y, at += row) std::memcpy(image.getTPlane(b).getRow(y), at, row);
  // The knots are four runs of count values: the means, then one run of sigmas per band. With a
  // count of 4, column(1) is knots 4 to 7.
  const auto column = [&](std::int32_t i) {
    return std::vector<double>(knots + static_cast<std::ptrdiff_t>(i) * count,
                               knots + static_cast<std::ptrdiff_t>(i + 1) * count);
  };
  // The result is read back from the input image below, so this relies on the output sharing its
  // samples; a deep copy here would return the source unchanged.
  IemImage output = image;
  BBAS(tuning, nullptr).apply(output, image, column(0), column(1), column(2), column(3), {});
  at = samples;
  for (std::int32_t b = 0; b < 3; ++b)
    for (std::int32_t y = 0; y < height; ++y, at += row) std::memcpy(at, image.getTPlane(b).getRow(y), row);
  return 1;
}

}  // namespace bbas_guest_entries

extern "C" {

// Returns 1 after a run, 0 for words out of range, 2 for an IemError and 3 for another exception,
// so callers see a code instead of a throw. A code of 0 means bytes, 1 means shorts.
std::uint32_t IMA_CDECL BBASFilterRender(const std::int32_t *words, const double *knots, std::uint8_t *samples) {
  const std::int32_t mode = words[0], code = words[1], width = words[2], height = words[3], count = words[4];
  if (mode < 0 || mode > 63 || (code != 0 && code != 1) || width <= 0 || height <= 0 || width > 256 ||
      height > 256 || count < 0 || count > 64)
    return 0;
  const BBASParameters tuning = bbas_guest_entries::tuningOf(mode);
  try {
    return code == 0 ? bbas_guest_entries::run<unsigned char>(tuning, width, height, knots, count, samples)
                     : bbas_guest_entries::run<short>(tuning, width, height, knots, count, samples);
  } catch (const IemError &) {
    return 2;
  } catch (...) {
    return 3;
  }
}

}  // extern "C"
