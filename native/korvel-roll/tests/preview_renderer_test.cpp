// The render caches' claims and eviction, the orientation views, the
// preview's shrink factor and what a shrunk preview prints.
#include "preview_renderer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <latch>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

#include "colour_noise.h"
#include "develop.h"
#include "frame_shrink.h"
#include "pixel_maps.h"
#include "render_caches.h"

namespace korvel {
namespace {

TEST(RenderCaches, ManyThreadsAskingAtOnceBuildOnce) {
  ClaimedCache<int, std::shared_ptr<int>> cache(8);
  constexpr int kThreads = 32;
  std::atomic<int> builds{0};
  std::latch start(kThreads);
  std::vector<std::shared_ptr<int>> got(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      start.arrive_and_wait();
      // Two keys, so that builds of different keys also run side by side.
      got[t] = cache.get_or_build(t % 2, [&] {
        ++builds;
        return std::make_shared<int>(t % 2 + 100);
      });
    });
  }
  for (auto &thread : threads) thread.join();
  EXPECT_EQ(builds.load(), 2);
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_TRUE(got[t]);
    EXPECT_EQ(*got[t], t % 2 + 100);
    EXPECT_EQ(got[t].get(), got[t % 2].get()) << "every thread shares the one entry";
  }
}

TEST(RenderCaches, AFailedBuildReleasesItsClaim) {
  ClaimedCache<int, int> cache(2);
  EXPECT_THROW(cache.get_or_build(1, []() -> int { throw std::runtime_error("no"); }), std::runtime_error);
  EXPECT_EQ(cache.size(), 0u);
  EXPECT_EQ(cache.get_or_build(1, [] { return 7; }), 7);  // would wait forever if the claim were kept
}

TEST(RenderCaches, TheLeastRecentlyUsedEntryLeavesFirst) {
  ClaimedCache<int, int> cache(8);
  for (int key = 0; key < 8; ++key) cache.insert(key, key);
  ASSERT_TRUE(cache.find(0));  // 0 is now the most recently used
  cache.insert(8, 8);          // a ninth entry evicts key 1
  EXPECT_EQ(cache.size(), 8u);
  EXPECT_FALSE(cache.find(1));
  EXPECT_TRUE(cache.find(0));
  EXPECT_TRUE(cache.find(8));
}

// A 2 × 3 single-channel image with samples 0..5 in reading order.
Image16 small_image() {
  Image16 image = Image16::zeros(2, 3, 1);
  for (std::size_t y = 0; y < 2; ++y)
    for (std::size_t x = 0; x < 3; ++x) image.at(y, x, 0) = static_cast<std::uint16_t>(y * 3 + x);
  return image;
}

std::vector<std::vector<int>> samples_of(ImageOf<const std::uint16_t> view) {
  std::vector<std::vector<int>> rows(view.rows);
  for (std::size_t y = 0; y < view.rows; ++y)
    for (std::size_t x = 0; x < view.columns; ++x) rows[y].push_back(view.at(y, x, 0));
  return rows;
}

using Grid = std::vector<std::vector<int>>;

TEST(Orientation, TurnsAndFlipsAreViews) {
  const Image16 image = small_image();
  const auto view = const_view_of(image);
  // One counter-clockwise turn: output (i, j) is input (j, columns - 1 - i).
  EXPECT_EQ(samples_of(turned_view(view, 1, false, false)), (Grid{{2, 5}, {1, 4}, {0, 3}}));
  EXPECT_EQ(samples_of(turned_view(view, 2, false, false)), (Grid{{5, 4, 3}, {2, 1, 0}}));
  EXPECT_EQ(samples_of(turned_view(view, 3, false, false)), (Grid{{3, 0}, {4, 1}, {5, 2}}));
  EXPECT_EQ(samples_of(turned_view(view, 4, false, false)), (Grid{{0, 1, 2}, {3, 4, 5}}));
  EXPECT_EQ(samples_of(turned_view(view, 0, true, false)), (Grid{{2, 1, 0}, {5, 4, 3}}));
  EXPECT_EQ(samples_of(turned_view(view, 0, false, true)), (Grid{{3, 4, 5}, {0, 1, 2}}));
  EXPECT_EQ(samples_of(turned_view(view, 1, true, false)), (Grid{{5, 2}, {4, 1}, {3, 0}}));
}

TEST(Orientation, TheUsersRotationIsClockwiseAfterTheRollsTurns) {
  const Image16 image = small_image();
  const auto view = const_view_of(image);
  const Grid clockwise{{3, 0}, {4, 1}, {5, 2}};
  EXPECT_EQ(samples_of(oriented_view(view, {90, false, false})), clockwise);
  EXPECT_EQ(samples_of(oriented_view(view, {-270, false, false})), clockwise);
  // A roll turned once counter-clockwise, shown turned back by the user.
  EXPECT_EQ(samples_of(oriented_view(view, {90, false, false}, 1)), (Grid{{0, 1, 2}, {3, 4, 5}}));
  EXPECT_EQ(samples_of(oriented_view(view, {180, true, false})), (Grid{{3, 4, 5}, {0, 1, 2}}));
}

TEST(Orientation, ContiguousCopyKeepsTheViewsOrder) {
  const Image16 image = small_image();
  const Image16 copy = contiguous_copy(turned_view(const_view_of(image), 1, false, true));
  EXPECT_TRUE(copy.is_compact());
  EXPECT_EQ(samples_of(const_view_of(copy)), (Grid{{0, 3}, {1, 4}, {2, 5}}));
}

TEST(PreviewShrink, FactorCoversTheLongerExtent) {
  const std::tuple<std::uint64_t, std::uint64_t, std::uint64_t> cases[] = {
      {3000, 1600, 2}, {3200, 1600, 2}, {3201, 1600, 3}, {500, 1600, 1}, {500, 0, 500}, {500, 1, 500}, {0, 0, 1},
  };
  for (auto [extent, size, factor] : cases) EXPECT_EQ(preview_shrink_factor(extent, size), factor) << extent << " " << size;
}

TEST(PreviewShrink, AFrameSmallerThanTheFactorBecomesItsTruncatedMean) {
  Image16 image = Image16::zeros(2, 3, 3);
  std::uint64_t sums[3] = {};
  for (std::size_t y = 0; y < 2; ++y)
    for (std::size_t x = 0; x < 3; ++x)
      for (std::size_t c = 0; c < 3; ++c) {
        image.at(y, x, c) = static_cast<std::uint16_t>(60000 + 1000 * c + 7 * (y * 3 + x));
        sums[c] += image.at(y, x, c);
      }
  const Image16 shrunk = shrink_frame(const_view_of(image), 5);
  ASSERT_EQ(shrunk.rows, 1u);
  ASSERT_EQ(shrunk.columns, 1u);
  for (std::size_t c = 0; c < 3; ++c) EXPECT_EQ(shrunk.at(0, 0, c), sums[c] / 6);
}

TEST(PreviewShrink, LargeBlocksDoNotOverflow) {
  // 300 × 300 samples of 65535 sum past 2^32; the mean stays 65535.
  Image16 image = Image16::zeros(300, 300, 3);
  for (std::size_t y = 0; y < 300; ++y)
    for (std::size_t x = 0; x < 300; ++x)
      for (std::size_t c = 0; c < 3; ++c) image.at(y, x, c) = 65535;
  const Image16 shrunk = shrink_frame(const_view_of(image), 300);
  EXPECT_EQ(shrunk.at(0, 0, 0), 65535);
}

// A camera's light grey with a noisy blue, its grain shared by each 2 × 2
// block of pixels as a demosaiced raw's neighbours share theirs, through a
// cube that is steep and then flat at the top (the fault the colour
// smoothing mends): a preview of picked samples, smoothed over the reach
// its shrink is given, prints its channels as the smoothed export does;
// unsmoothed it prints them yellow.
TEST(PreviewShrink, APreviewOfPickedSamplesPrintsANoisyLightGreyAsTheExportDoes) {
  const std::size_t rows = 480, columns = 480;
  ColourCube cube;
  cube.points = 33;
  for (std::uint32_t r = 0; r < 33; ++r)
    for (std::uint32_t g = 0; g < 33; ++g)
      for (std::uint32_t b = 0; b < 33; ++b)
        for (std::uint32_t v : {r, g, b}) cube.values.push_back(std::min(1.0f, 1.6f * static_cast<float>(v) / 32.0f));
  // A density table that is its own index and a polynomial that passes each
  // channel through: a count of 300 + 4v reads working value v.
  ColourPolynomial polynomial;
  for (std::size_t c = 0; c < 3; ++c) polynomial.rows[c][c] = 1.0f;
  std::vector<float> table(kLargestDensityIndex + 1);
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = static_cast<float>(i);
  std::mt19937 random(5);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  const std::array<float, 3> noise{20.0f, 20.0f, 500.0f};
  Image16 scan = Image16::zeros(rows, columns, 3);
  for (std::size_t y = 0; y < rows; y += 2)
    for (std::size_t x = 0; x < columns; x += 2)
      for (std::size_t c = 0; c < 3; ++c) {
        const auto v = static_cast<std::uint16_t>(300.0f + 4.0f * std::round(2500.0f + noise[c] * unit(random)));
        for (std::size_t j = 0; j < 4; ++j) scan.at(y + j / 2, x + j % 2, c) = v;
      }

  // Red less blue over the picture's middle, rendered with the reach given.
  const auto lean = [&](const Image16 &image, std::uint64_t shrink, std::size_t radius) {
    const Image16 out = develop_frame(const_view_of(image), polynomial, table, cube, nullptr, std::nullopt,
                                      std::nullopt, kStepNone, {}, nullptr, std::nullopt, false, shrink, radius);
    double sum = 0.0;
    std::size_t n = 0;
    for (std::size_t y = 2; y + 2 < out.rows; ++y)
      for (std::size_t x = 2; x + 2 < out.columns; ++x, ++n) sum += (out.at(y, x, 0) - out.at(y, x, 2)) / 65535.0;
    return sum / static_cast<double>(n);
  };
  const double exported = lean(scan, 1, colour_noise_radius(1));
  ASSERT_GT(lean(scan, 1, 0), exported + 0.02) << "the fixture no longer shows the cast";
  for (const std::uint64_t shrink : {2u, 3u, 4u}) {
    SCOPED_TRACE(shrink);
    const Image16 preview = pick_frame_samples(const_view_of(scan), shrink);
    EXPECT_NEAR(lean(preview, shrink, colour_noise_radius(shrink)), exported, 0.004);
    EXPECT_GT(lean(preview, shrink, 0), exported + 0.02);
  }
}

}  // namespace
}  // namespace korvel
