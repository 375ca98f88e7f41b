// The belief-map sharpening filter computes the same samples in the host
// build and in the emulated DLL, in every choice of its stages, for 8-bit
// and 12-bit images. (Its refusals are thrown; the library's session does
// not answer what the runtime's exception handling imports, so they are
// held to the host build only.)
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "ImaGuestSession.h"
#include "KorvelIMAuEntries.h"

namespace bbas_guest_test {

using ima_guest_testing::ImaGuestSession;
using Bytes = std::vector<std::uint8_t>;

// A soft vertical edge with noise on every band, band after band.
Bytes picture(std::int32_t code, std::int32_t width, std::int32_t height, std::uint32_t seed) {
  const std::int32_t size = code == 0 ? 1 : 2, low = code == 0 ? 40 : 900, high = code == 0 ? 200 : 2600;
  Bytes bytes(static_cast<std::size_t>(width) * height * 3 * size);
  std::size_t at = 0;
  for (std::int32_t b = 0; b < 3; ++b)
    for (std::int32_t y = 0; y < height; ++y)
      for (std::int32_t x = 0; x < width; ++x) {
        seed = seed * 1664525u + 1013904223u;
        const std::int32_t edge = x < width / 2 - 1 ? low : x > width / 2 + 1 ? high : (low + high) / 2;
        const std::int32_t v = edge + b * 7 + static_cast<std::int32_t>(seed >> 27) - 16;
        if (size == 1) {
          bytes[at++] = static_cast<std::uint8_t>(v);
        } else {
          const auto s = static_cast<std::uint16_t>(v);
          std::memcpy(&bytes[at], &s, 2);
          at += 2;
        }
      }
  return bytes;
}

TEST(BBASGuest, EveryStageChoiceMatchesTheHostBuild) {
  const std::vector<double> knots = {0, 1000, 2500, 4095, 4, 6, 7, 8, 4, 5.5, 7, 9, 5, 7, 8.5, 10};
  const std::int32_t width = 23, height = 17;
  std::uint32_t seed = 7;
  int changed = 0;
  ImaGuestSession guest;
  const std::uint32_t knotsAt = guest.put(knots.data(), knots.size() * sizeof(double));
  for (std::int32_t code : {0, 1})
    for (std::int32_t mode = 0; mode < 64; ++mode) {
      // The local-contrast stage alone once per choice of the others.
      if ((mode & 32) != 0 && (mode & 4) != 0) continue;
      const Bytes source = picture(code, width, height, seed++);
      const std::int32_t words[] = {mode, code, width, height, 4};
      Bytes host = source;
      const std::uint32_t ran = BBASFilterRender(words, knots.data(), host.data());
      ASSERT_EQ(ran, 1u) << mode << " " << code;
      if (host != source) ++changed;
      const std::uint32_t samples = guest.put(source.data(), source.size());
      EXPECT_EQ(guest.call("BBASFilterRender", {guest.put(words, sizeof words), knotsAt, samples}), ran)
          << mode << " " << code;
      EXPECT_EQ(guest.bytes(samples, source.size()), host) << mode << " " << code;
    }
  EXPECT_GT(changed, 80) << "the runs must sharpen something";
}

}  // namespace bbas_guest_test
