// A tiled image's grid and tiles come out the same, byte for byte, in the
// host build and in the emulated DLL.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "ImaGuestSession.h"
#include "KorvelIMAuEntries.h"

namespace ima_tiled_image_guest_test {

using ima_guest_testing::ImaGuestSession;
using Bytes = std::vector<std::uint8_t>;
using Words = std::vector<std::int32_t>;

// width, height, bands, preferred tile width and height.
const Words kCases[] = {
    {300, 200, 3, 64, 64},  // tiles grow to 128
    {257, 130, 1, 0, 0},    // no preference: 256-wide tiles, a one-pixel last column
    {100, 40, 2, 100, 7},   // 200 x 133 tiles clipped to the image
    {0, 10, 1, 0, 0},       // refused
};

TEST(ImaTiledImageGuest, TilesAndGatheredImageMatchTheHostBuild) {
  ImaGuestSession guest;
  unsigned seed = 11;
  int computed = 0;
  for (Words geometry : kCases) {
    const std::size_t samples = static_cast<std::size_t>(std::abs(geometry[0] * geometry[1] * geometry[2]));
    Bytes source(samples + 1);
    std::srand(seed++);
    for (std::uint8_t &b : source) b = static_cast<std::uint8_t>(std::rand());
    const std::int32_t capacity = static_cast<std::int32_t>(samples * 2 + 1);
    geometry.push_back(capacity);
    Bytes host(static_cast<std::size_t>(capacity));
    Words hostShape(6, -1);
    const std::uint32_t bytes = ImaTiledImageTiles(geometry.data(), source.data(), host.data(), hostShape.data());
    computed += bytes != 0 ? 1 : 0;
    if (bytes != 0) {
      EXPECT_EQ(bytes, samples * 2) << geometry[0] << "x" << geometry[1];
      // The gathered image is the source itself.
      EXPECT_TRUE(std::equal(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(samples),
                             host.begin() + static_cast<std::ptrdiff_t>(samples)));
    }
    const std::uint32_t out = guest.reserve(static_cast<std::size_t>(capacity));
    const Words noShape(6, -1);
    const std::uint32_t shape = guest.put(noShape.data(), 24);
    EXPECT_EQ(guest.call("ImaTiledImageTiles", {guest.put(geometry.data(), geometry.size() * 4),
                                                 guest.put(source.data(), source.size()), out, shape}),
              bytes)
        << geometry[0] << "x" << geometry[1];
    EXPECT_EQ(guest.bytes(out, bytes), Bytes(host.begin(), host.begin() + bytes)) << geometry[0] << "x" << geometry[1];
    if (bytes != 0) {
      const Bytes emulatedShape = guest.bytes(shape, 24);
      const auto *hostWords = reinterpret_cast<const std::uint8_t *>(hostShape.data());
      EXPECT_EQ(emulatedShape, Bytes(hostWords, hostWords + 24)) << geometry[0] << "x" << geometry[1];
    }
  }
  EXPECT_EQ(computed, 3);
}

}  // namespace ima_tiled_image_guest_test
