// The skin region labelling, detection and evidence come out the same, bit
// for bit, in the emulated DLL as in the host build, on the same planes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "ImaGuestSession.h"
#include "KorvelIMAuEntries.h"
#include "SkinFrame.h"

namespace orv_skin_region_guest_test {

using ima_guest_testing::ImaGuestSession;
using skin_frame::Sequence;

template <class T>
std::vector<std::uint8_t> bytesOf(const std::vector<T> &values) {
  std::vector<std::uint8_t> bytes(values.size() * sizeof(T));
  if (!bytes.empty()) std::memcpy(bytes.data(), values.data(), bytes.size());
  return bytes;
}

// Blobs of a few values with speckle, a NaN and an infinity.
std::vector<float> blobs(std::int32_t rows, std::int32_t cols, std::uint32_t seed) {
  Sequence s{seed};
  std::vector<float> values(static_cast<std::size_t>(rows) * cols);
  for (std::int32_t i = 0; i < rows; ++i)
    for (std::int32_t j = 0; j < cols; ++j) {
      float v = ((i / 5 + j / 7) % 3 == 0) ? 255.0f : 0.0f;
      if (s.next() % 9 == 0) v = static_cast<float>(s.next() % 3);
      values[static_cast<std::size_t>(i) * cols + j] = v;
    }
  values[3] = std::numeric_limits<float>::quiet_NaN();
  values[values.size() / 2] = std::numeric_limits<float>::infinity();
  return values;
}

TEST(OrvSkinRegionGuest, Labelling) {
  struct Case {
    const char *what;
    std::int32_t rows, cols, connectivity;
    std::vector<std::int32_t> area;  // empty for the whole plane
    std::uint32_t flags;
    std::uint32_t seed;
  };
  const Case cases[] = {
      {"8, depth and adjacency", 23, 31, 8, {}, 3, 1},
      {"4, adjacency only", 23, 31, 4, {}, 2, 2},
      {"8, plain", 17, 9, 8, {}, 0, 3},
      {"an area beyond the plane", 20, 20, 8, {-4, 3, 40, 15}, 3, 4},
  };
  ImaGuestSession guest;
  constexpr std::uint32_t kCapacity = 1024;
  for (const Case &c : cases) {
    const std::vector<float> values = blobs(c.rows, c.cols, c.seed);
    const std::size_t pixels = values.size();
    std::vector<std::uint32_t> hostLabels(pixels, 0xAAAAAAAAu);
    std::vector<std::int32_t> hostRecords(9 * kCapacity, -7);
    const std::int32_t *area = c.area.empty() ? nullptr : c.area.data();
    const std::uint32_t hostCount = OrvSkinLabelPlane(values.data(), c.rows, c.cols, c.connectivity, area, c.flags,
                                                      hostLabels.data(), hostRecords.data(), kCapacity);
    ASSERT_GT(hostCount, 2u) << c.what;
    ASSERT_LT(hostCount, kCapacity) << c.what;

    const std::uint32_t labelBlock = guest.put(std::vector<std::uint32_t>(pixels, 0xAAAAAAAAu).data(), pixels * 4);
    const std::uint32_t records = guest.put(std::vector<std::int32_t>(9 * kCapacity, -7).data(), 36 * kCapacity);
    const std::uint32_t guestArea = area == nullptr ? 0 : guest.put(area, 16);
    const std::uint32_t count =
        guest.call("OrvSkinLabelPlane",
                   {guest.put(values.data(), pixels * 4), static_cast<std::uint32_t>(c.rows),
                    static_cast<std::uint32_t>(c.cols), static_cast<std::uint32_t>(c.connectivity), guestArea,
                    c.flags, labelBlock, records, kCapacity});
    EXPECT_EQ(count, hostCount) << c.what;
    EXPECT_EQ(guest.bytes(labelBlock, pixels * 4), bytesOf(hostLabels)) << c.what;
    EXPECT_EQ(guest.bytes(records, 36 * kCapacity), bytesOf(hostRecords)) << c.what;
  }
}

TEST(OrvSkinRegionGuest, DetectionAndEvidence) {
  constexpr std::int32_t rows = 36, cols = 44;
  constexpr std::size_t pixels = rows * cols;
  struct Case {
    const char *what;
    // loff, soff, toff, lscale, sscale, tscale, useAdvanced, growThreshold,
    // regionThreshold, stOnly, oneDTable
    std::vector<double> settings;
    std::uint32_t seed;
  };
  const Case cases[] = {
      {"simple", {0, 0, -1200, 250, 100, 100, 0, 0.3, 1, 0, 1}, 11},
      {"advanced", {0, 0, -1200, 250, 100, 100, 1, 0.3, 1, 0, 1}, 12},
      {"advanced, s and t only", {0, 0, -1200, 250, 100, 100, 1, 0, 0.5, 1, 1}, 13},
      {"3-D table, grown", {0, 0, -1200, 250, 100, 100, 1, 0.4, 2, 0, 0}, 14},
      {"3-D table, simple", {100, -50, -1200, 250.3, 99.7, 100, 0, 0.6, 1, 0, 0}, 15},
  };
  const std::vector<double> tables = skin_frame::peakedTables();
  const std::vector<double> cube = {0, 30, 250, 255, 10, 40, 200, 240};
  ImaGuestSession guest;
  const std::uint32_t guestTables = guest.put(tables.data(), tables.size() * 8);
  const std::uint32_t guestCube = guest.put(cube.data(), cube.size() * 8);
  for (const Case &c : cases) {
    const std::vector<std::int16_t> rgb = skin_frame::frame(rows, cols, c.seed);
    std::vector<std::int16_t> hostRegions(pixels, -1), hostLikelihood(pixels, -1);
    const std::uint32_t hostThreshold = OrvSkinRegionDetect(rgb.data(), rows, cols, c.settings.data(), tables.data(),
                                                            cube.data(), hostRegions.data(), hostLikelihood.data());
    ASSERT_NE(hostThreshold, 0xFFFFFFFFu) << c.what;

    const std::uint32_t regions = guest.reserve(pixels * 2);
    const std::uint32_t likelihood = guest.reserve(pixels * 2);
    const std::uint32_t threshold =
        guest.call("OrvSkinRegionDetect", {guest.put(rgb.data(), rgb.size() * 2), rows, cols,
                                           guest.put(c.settings.data(), c.settings.size() * 8), guestTables, guestCube,
                                           regions, likelihood});
    EXPECT_EQ(threshold, hostThreshold) << c.what;
    EXPECT_EQ(guest.bytes(regions, pixels * 2), bytesOf(hostRegions)) << c.what;
    EXPECT_EQ(guest.bytes(likelihood, pixels * 2), bytesOf(hostLikelihood)) << c.what;

    // The evidence of the regions found (0 and 255 outside advanced mode:
    // one region numbered 255).
    std::vector<double> hostValues(20 * 255, -1.0);
    const std::uint32_t hostCount =
        OrvSkinRegionEvidence(hostRegions.data(), hostLikelihood.data(), rows, cols, hostValues.data());
    ASSERT_NE(hostCount, 0xFFFFFFFFu) << c.what;
    // The frame holds skin for every setting: a threshold below 256 and
    // regions found.
    EXPECT_LT(hostThreshold, 256u) << c.what;
    EXPECT_GE(hostCount, 2u) << c.what;
    const std::uint32_t valueBlock = guest.put(std::vector<double>(20 * 255, -1.0).data(), 20 * 255 * 8);
    EXPECT_EQ(guest.call("OrvSkinRegionEvidence", {regions, likelihood, rows, cols, valueBlock}), hostCount) << c.what;
    EXPECT_EQ(guest.bytes(valueBlock, 20 * 255 * 8), bytesOf(hostValues)) << c.what;
  }
}

// Without its 3-D table the detection reports the failure and raises it:
// both builds give nothing back and leave the planes as they were.
TEST(OrvSkinRegionGuest, DetectionWithoutItsThreeDimensionalTableRaises) {
  constexpr std::int32_t rows = 12, cols = 10;
  constexpr std::size_t pixels = rows * cols;
  const std::vector<double> settings = {0, 0, -1200, 250, 100, 100, 1, 0.3, 1, 0, 0};
  const std::vector<double> tables = skin_frame::peakedTables();
  const std::vector<std::int16_t> rgb = skin_frame::frame(rows, cols, 21);
  std::vector<std::int16_t> hostRegions(pixels, -1), hostLikelihood(pixels, -1);
  testing::internal::CaptureStdout();
  const std::uint32_t hostAnswer = OrvSkinRegionDetect(rgb.data(), rows, cols, settings.data(), tables.data(), nullptr,
                                                       hostRegions.data(), hostLikelihood.data());
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Iem3DLut without a table"), std::string::npos);
  EXPECT_EQ(hostAnswer, 0xFFFFFFFFu);
  EXPECT_EQ(hostRegions, std::vector<std::int16_t>(pixels, -1));

  ImaGuestSession guest;
  const std::uint32_t regions = guest.put(hostRegions.data(), pixels * 2);
  const std::uint32_t likelihood = guest.put(hostLikelihood.data(), pixels * 2);
  EXPECT_EQ(guest.call("OrvSkinRegionDetect", {guest.put(rgb.data(), rgb.size() * 2), rows, cols,
                                               guest.put(settings.data(), settings.size() * 8),
                                               guest.put(tables.data(), tables.size() * 8), 0, regions, likelihood}),
            hostAnswer);
  EXPECT_EQ(guest.bytes(regions, pixels * 2), bytesOf(hostRegions));
  EXPECT_EQ(guest.bytes(likelihood, pixels * 2), bytesOf(hostLikelihood));
}

TEST(OrvSkinRegionGuest, EvidenceOfManySmallRegions) {
  // Region r on a block of its own, of shapes from a pixel to an L.
  constexpr std::int32_t rows = 40, cols = 60;
  std::vector<std::int16_t> regions(rows * cols, 0), likelihood(rows * cols, 0);
  Sequence s{99};
  std::int16_t r = 0;
  for (std::int32_t bi = 0; bi + 4 <= rows; bi += 5)
    for (std::int32_t bj = 0; bj + 4 <= cols; bj += 5) {
      ++r;
      const std::uint32_t shape = s.next();
      for (std::int32_t i = 0; i < 4; ++i)
        for (std::int32_t j = 0; j < 4; ++j)
          if ((shape >> (i * 4 + j)) & 1 || (i == 0 && j == 0)) {
            regions[(bi + i) * cols + bj + j] = r;
            likelihood[(bi + i) * cols + bj + j] = static_cast<std::int16_t>(s.next() % 256);
          }
    }
  std::vector<double> hostValues(20 * 255, -1.0);
  const std::uint32_t hostCount =
      OrvSkinRegionEvidence(regions.data(), likelihood.data(), rows, cols, hostValues.data());
  ASSERT_EQ(hostCount, static_cast<std::uint32_t>(r));
  ImaGuestSession guest;
  const std::uint32_t valueBlock = guest.put(std::vector<double>(20 * 255, -1.0).data(), 20 * 255 * 8);
  EXPECT_EQ(guest.call("OrvSkinRegionEvidence",
                       {guest.put(regions.data(), regions.size() * 2), guest.put(likelihood.data(), likelihood.size() * 2),
                        rows, cols, valueBlock}),
            hostCount);
  EXPECT_EQ(guest.bytes(valueBlock, 20 * 255 * 8), bytesOf(hostValues));
}

}  // namespace orv_skin_region_guest_test
