// Scattered reads over a tiled image come out the same, byte for byte, in
// the host build and in the emulated DLL, for every element type the
// readers serve.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "ImaGuestSession.h"
#include "KorvelIMAuEntries.h"

namespace ima_random_iter_guest_test {

using ima_guest_testing::ImaGuestSession;
using Bytes = std::vector<std::uint8_t>;
using Words = std::vector<std::int32_t>;

// One image and its reads. The eight geometry words go to the entry as they stand, and the test
// appends the point count as the ninth.
struct Case {
  const char *name;
  // width, height, bands, tile width, tile height, origin x, origin y, type
  Words geometry;
  // Bytes per sample, which must agree with the type word that ends geometry, because the buffers
  // are sized from it: 140 x 20 x 2 samples of 2 bytes need 11200 bytes.
  std::size_t elementSize;
  // Adds one point just past the right edge, for which the entry must refuse the whole call and
  // return 0.
  bool pointOutside;
};

const Case kCases[] = {
    {"bytes, origin (-10, -3)", {140, 130, 3, 128, 128, -10, -3, 0}, 1, false},
    {"signed 16-bit, two tile columns", {140, 20, 2, 128, 128, 0, 0, 1}, 2, false},
    {"unsigned 16-bit, origin (5, 0)", {130, 10, 1, 128, 128, 5, 0, 5}, 2, false},
    {"float, default tiles", {260, 8, 2, 0, 0, 0, 0, 3}, 4, false},
    {"a point outside", {64, 64, 1, 0, 0, 0, 0, 0}, 1, true},
};

// Points on both sides of every tile border of a 128-pixel grid shifted by
// the origin, then scattered ones.
Words pointsFor(const Words &geometry, bool outside) {
  const std::int32_t width = geometry[0], height = geometry[1], bands = geometry[2];
  Words points;
  const auto add = [&](std::int32_t x, std::int32_t y, std::int32_t b) {
    points.insert(points.end(), {x, y, b});
  };
  // With origin -10 a border lies between columns 117 and 118, with origin 0 between 127 and 128.
  // An edge is used if it fits both dimensions, so 140 x 130 keeps the seven up to 128 and 140 x
  // 20 keeps just 0.
  for (std::int32_t edge : {0, 117, 118, 122, 123, 127, 128, 245, 246, 255, 256})
    if (edge < width && edge < height) {
      // The pair mirrors the edge into the other axis. For edge 118 in 140 x 130 x 3 it adds (118,
      // 11) in band 1 and (21, 118) in band 2.
      add(edge, height - 1 - edge, edge % bands);
      add(width - 1 - edge, edge, (edge + 1) % bands);
    }
  // A seed taken from the size repeats the same points on every run with the same C library.
  std::srand(static_cast<unsigned>(width * 31 + height));
  for (int i = 0; i < 100; ++i) add(std::rand() % width, std::rand() % height, std::rand() % bands);
  if (outside) add(width, 0, 0);
  return points;
}

TEST(ImaRandomIterGuest, ScatteredReadsMatchTheHostBuild) {
  ImaGuestSession guest;
  for (const Case &c : kCases) {
    Words geometry = c.geometry;
    const Words points = pointsFor(geometry, c.pointOutside);
    const std::int32_t count = static_cast<std::int32_t>(points.size() / 3);
    // The count must be in place before either call, since host and guest both read it from these
    // words.
    geometry.push_back(count);
    const std::size_t samples = static_cast<std::size_t>(geometry[0] * geometry[1] * geometry[2]);
    Bytes source(samples * c.elementSize);
    std::srand(static_cast<unsigned>(samples));
    for (std::uint8_t &b : source) b = static_cast<std::uint8_t>(std::rand());
    // Byte 3 of a little-endian float holds the sign and the upper exponent bits. Masking with
    // 0x3f clears the sign and the top exponent bit, so no value is infinite or NaN, whose bits
    // might change when copied as a float.
    if (c.elementSize == 4)  // finite floats
      for (std::size_t i = 3; i < source.size(); i += 4) source[i] &= 0x3f;

    Bytes host(static_cast<std::size_t>(count) * c.elementSize);
    // Two words per point. The -1 fill makes a word that the host call did not write stand out.
    Words hostTiles(static_cast<std::size_t>(count) * 2, -1);
    const std::uint32_t bytes =
        ImaRandomIterReads(geometry.data(), source.data(), points.data(), host.data(), hostTiles.data());
    if (c.pointOutside) {
      EXPECT_EQ(bytes, 0u) << c.name;
    } else {
      // Stops the test here on a short result, because the loop below compares every sample in
      // host.
      ASSERT_EQ(bytes, host.size()) << c.name;
      int wrong = 0;
      for (std::int32_t i = 0; i < count; ++i) {
        // Points are in image coordinates and the source is packed from pixel (0, 0), so the grid
        // origin plays no part. Point (118, 11) in band 1 of the 140 x 130 x 3 image is sample (11
        // * 140 + 118) * 3 + 1 = 4975.
        const std::size_t at = static_cast<std::size_t>(
            (points[3 * i + 1] * geometry[0] + points[3 * i]) * geometry[2] + points[3 * i + 2]);
        if (std::memcmp(&host[static_cast<std::size_t>(i) * c.elementSize], &source[at * c.elementSize],
                        c.elementSize) != 0)
          ++wrong;
      }
      EXPECT_EQ(wrong, 0) << c.name;
    }

    const std::uint32_t out = guest.reserve(static_cast<std::uint32_t>(host.size()));
    const std::uint32_t tiles = guest.reserve(static_cast<std::uint32_t>(hostTiles.size() * 4));
    EXPECT_EQ(guest.call("ImaRandomIterReads",
                         {guest.put(geometry.data(), geometry.size() * 4), guest.put(source.data(), source.size()),
                          guest.put(points.data(), points.size() * 4), out, tiles}),
              bytes)
        << c.name;
    // After a refusal bytes is 0 and this compares two empty ranges.
    EXPECT_EQ(guest.bytes(out, bytes), Bytes(host.begin(), host.begin() + bytes)) << c.name;
    // The tile words are compared after a successful call, as a refused one need not have filled
    // them.
    if (bytes != 0) {
      const auto *hostWords = reinterpret_cast<const std::uint8_t *>(hostTiles.data());
      EXPECT_EQ(guest.bytes(tiles, hostTiles.size() * 4), Bytes(hostWords, hostWords + hostTiles.size() * 4))
          << c.name;
    }
  }
}

}  // namespace ima_random_iter_guest_test
