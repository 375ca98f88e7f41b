// The cut roll: windows, assembly from a ribbon file, engines and renders.
#include "cut_roll.h"
#include "quorix24.h"
#include "quorix24_engine.h"

#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <thread>

#include "builtin_cubes.h"
#include "c_strings.h"
#include "colour_noise.h"
#include "fallback.h"
#include "frame_ops.h"
#include "frame_shrink.h"
#include "pixel_maps.h"
#include "looks.h"
#include "preview_renderer.h"
#include "npy.h"
#include "work_folder.h"
#include "temp_dir.h"
#include "image_samples.h"

namespace korvel {
namespace {

using testing::TempDir;

// The fixture's rolls are camera raws: a full-size render smooths their
// colour noise over this radius.
const std::size_t kCameraRadius = colour_noise_radius(1);

const std::filesystem::path kAssets = KORVEL_ASSETS_DIR;

// ---- windows, turns, tiers ----

TEST(RollWindows, KeepFramesInsideTheStrip) {
  struct Case {
    std::int64_t centre, width, length;
    FrameWindow expected;
  } cases[] = {
      {10, 400, 10000, {0, 400}},         // near the start: begins at 0
      {9990, 400, 10000, {9600, 10000}},  // near the end: ends at L
      {5000, 400, 10000, {4800, 5200}},
      {5000, 401, 10000, {4800, 5201}},
      {150, 400, 300, {0, 300}},  // a strip shorter than the window
      {-50, 100, 1000, {0, 100}},
  };
  for (const Case &c : cases) {
    std::vector<std::int64_t> centres{c.centre};
    EXPECT_EQ(roll_windows(centres, std::nullopt, c.width, c.length)[0], c.expected) << c.centre << " " << c.width;
  }
  // A frame's own width wins over the common one; frames without one use it.
  std::vector<std::int64_t> centres{1000, 3000};
  auto windows = roll_windows(centres, std::vector<std::uint64_t>{200}, 600, 10000);
  EXPECT_EQ(windows[0], (FrameWindow{900, 1100}));
  EXPECT_EQ(windows[1], (FrameWindow{2700, 3300}));
}

TEST(CutRollNumbers, QuarterTurnsTiersAndPreviewFactors) {
  const std::pair<std::int32_t, std::uint32_t> turns[] = {{0, 0}, {90, 1}, {180, 2}, {270, 3}, {360, 0},
                                                          {-90, 3}, {-45, 3}, {89, 0}, {450, 1}};
  for (auto [rotation, expected] : turns) EXPECT_EQ(quarter_turns_for(rotation), expected) << rotation;

  constexpr std::uint64_t gib = 1ull << 30;
  EXPECT_EQ(memory_tier_for(std::nullopt), 2u);
  EXPECT_EQ(memory_tier_for(8 * gib), 2u);
  EXPECT_EQ(memory_tier_for(8 * gib + 1), 3u);
  EXPECT_EQ(memory_tier_for(15 * gib - 1), 3u);
  EXPECT_EQ(memory_tier_for(15 * gib), 4u);

  EXPECT_EQ(first_preview_factor(0, 0), 1u);
  EXPECT_EQ(first_preview_factor(1000, 600), 1u);
  EXPECT_EQ(first_preview_factor(600, 1001), 2u);
  EXPECT_EQ(first_preview_factor(4000, 6000), 6u);
}

TEST(CutRollNumbers, AverageCastIsTheMeanDeviationFromEachFramesGrey) {
  RollAnalysis analysis;
  analysis.balance = {{10, 20, 30}, {0, 0, 30}};
  auto cast = average_cast_of(analysis);
  ASSERT_TRUE(cast.has_value());
  EXPECT_FLOAT_EQ((*cast)[0], (-10.0f + -10.0f) / 2);
  EXPECT_FLOAT_EQ((*cast)[1], (0.0f + -10.0f) / 2);
  EXPECT_FLOAT_EQ((*cast)[2], (10.0f + 20.0f) / 2);
  EXPECT_FALSE(average_cast_of(RollAnalysis{}).has_value());
}

TEST(MakeRollInput, TakesTheListedFramesAndTheRollWideFields) {
  RollInput cut;
  cut.ribbon_path = "/work/ribbon.npy";
  cut.frame_centres = {100, 300, 500};
  cut.window_width = 220;
  cut.fixed_balance = GainOffset{{1.1f, 1.0f, 0.9f}, {3, 2, 1}};
  cut.film_base = {7200, 15000, 27000};
  cut.auto_levels = true;
  cut.fixed_cast = std::array<float, 3>{1, 2, 3};
  cut.fixed_cast_level = 1800.0f;
  cut.rotation = 90;
  cut.sba_map = "sba-CN-default.dpi";
  std::vector<std::uint64_t> widths{200, 210, 220};
  std::vector<std::size_t> frames{2, 0};
  RollInput input = make_roll_input(cut, widths, frames, EngineKind::quorix24);
  EXPECT_EQ(input.frame_centres, (std::vector<std::int64_t>{500, 100}));
  EXPECT_EQ(input.frame_widths, (std::vector<std::uint64_t>{220, 200}));
  EXPECT_EQ(input.prescan_centres, (std::vector<std::int64_t>{100, 300, 500}));
  EXPECT_EQ(input.window_width, 220);
  EXPECT_EQ(input.engine, EngineKind::quorix24);
  EXPECT_FALSE(input.fixed_cast.has_value());
  EXPECT_FALSE(input.fixed_cast_level.has_value());
  EXPECT_EQ(input.rotation, 0);
  EXPECT_FALSE(input.has_infrared);
  EXPECT_EQ(input.ribbon_path, cut.ribbon_path);
  EXPECT_EQ(input.fixed_balance, cut.fixed_balance);
  EXPECT_EQ(input.sba_map, cut.sba_map);
  EXPECT_TRUE(input.auto_levels);
}

// ---- shrinking ----

Image16 ramp(std::size_t rows, std::size_t columns, std::size_t channels) {
  Image16 image = Image16::zeros(rows, columns, channels);
  for (std::size_t y = 0; y < rows; ++y)
    for (std::size_t x = 0; x < columns; ++x)
      for (std::size_t c = 0; c < channels; ++c)
        image.at(y, x, c) = static_cast<std::uint16_t>((y * 131 + x * 17 + c * 1000) % 65536);
  return image;
}

TEST(ShrinkFrame, BlockMeansTruncated) {
  Image16 image = ramp(5, 7, 3);
  Image16 same = shrink_frame(const_view_of(image), 1);
  ASSERT_EQ(same.rows, 5u);
  EXPECT_EQ(same.at(4, 6, 2), image.at(4, 6, 2));

  Image16 half = shrink_frame(const_view_of(image), 2);
  ASSERT_EQ(half.rows, 2u);
  ASSERT_EQ(half.columns, 3u);
  ASSERT_EQ(half.channels, 3u);
  const std::uint32_t sum = image.at(2, 4, 1) + image.at(2, 5, 1) + image.at(3, 4, 1) + image.at(3, 5, 1);
  EXPECT_EQ(half.at(1, 2, 1), sum / 4);

  // A frame smaller than the factor: 1 × 1, the mean of the whole frame.
  Image16 tiny = shrink_frame(const_view_of(image), 10);
  ASSERT_EQ(tiny.rows, 1u);
  ASSERT_EQ(tiny.columns, 1u);
  std::uint64_t total = 0;
  for (std::size_t y = 0; y < 5; ++y)
    for (std::size_t x = 0; x < 7; ++x) total += image.at(y, x, 0);
  EXPECT_EQ(tiny.at(0, 0, 0), total / 35);
}

TEST(ShrinkFrame, LargeFactorsDoNotOverflow) {
  Image16 white = Image16::zeros(300, 300, 3);
  std::fill(white.data, white.data + 300 * 300 * 3, 65535);
  Image16 shrunk = shrink_frame(const_view_of(white), 300);
  EXPECT_EQ(shrunk.at(0, 0, 0), 65535);
}

// The block means of any view, summed pixel by pixel in 64 bits.
Image16 block_means(ImageOf<const std::uint16_t> image, std::size_t m) {
  const std::size_t rows = std::max<std::size_t>(image.rows / m, 1), columns = std::max<std::size_t>(image.columns / m, 1);
  const std::size_t block_h = std::min(image.rows, m), block_w = std::min(image.columns, m);
  Image16 out = Image16::zeros(rows, columns, image.channels);
  for (std::size_t oy = 0; oy < rows; ++oy)
    for (std::size_t ox = 0; ox < columns; ++ox)
      for (std::size_t c = 0; c < image.channels; ++c) {
        std::uint64_t sum = 0;
        for (std::size_t y = oy * m; y < oy * m + block_h; ++y)
          for (std::size_t x = ox * m; x < ox * m + block_w; ++x) sum += image.at(y, x, c);
        out.at(oy, ox, c) = static_cast<std::uint16_t>(sum / (block_h * block_w));
      }
  return out;
}

// Pixel-interleaved rows take a summing path of their own; every layout and
// factor must give the plain block means, down to blocks of nearly full white
// whose sums come close to 32 bits.
TEST(ShrinkFrame, EveryLayoutGivesTheBlockMeans) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> sample(0, 65535);
  Image16 wide = Image16::zeros(300, 290, 3);
  for (std::size_t i = 0; i < 300 * 290 * 3; ++i) wide.data[i] = static_cast<std::uint16_t>(sample(random));
  // A window of a wider image: interleaved, with a longer row stride.
  const ImageOf<const std::uint16_t> window =
      ImageOf<const std::uint16_t>::borrow(wide.pixel_ptr(0, 3), 300, 280, 3, wide.row_stride, 3);
  // The same samples one channel after another.
  Image16 planes = Image16::zeros(300, 280, 3);
  const ImageOf<const std::uint16_t> planar =
      ImageOf<const std::uint16_t>::borrow(planes.data, 300, 280, 3, 280, 1, 300 * 280);
  for (std::size_t y = 0; y < 300; ++y)
    for (std::size_t x = 0; x < 280; ++x)
      for (std::size_t c = 0; c < 3; ++c) planes.data[c * 300 * 280 + y * 280 + x] = window.at(y, x, c);
  Image16 compact = contiguous_copy(window);
  for (std::size_t y = 0; y < 256; ++y)
    for (std::size_t x = 0; x < 256; ++x) compact.at(y, x, 0) = 65535 - static_cast<std::uint16_t>(x % 2);

  for (const std::size_t m : {2u, 3u, 4u, 6u, 7u, 16u, 255u, 256u, 257u, 280u}) {
    const std::vector<std::uint16_t> expected = testing::samples_of(block_means(window, m));
    EXPECT_EQ(testing::samples_of(shrink_frame(window, m)), expected) << m;
    EXPECT_EQ(testing::samples_of(shrink_frame(planar, m)), expected) << m;
    EXPECT_EQ(testing::samples_of(shrink_frame(const_view_of(compact), m)),
              testing::samples_of(block_means(const_view_of(compact), m)))
        << m;
  }
}

// Each picked sample is the pixel at the middle of its block, whatever the
// layout; a frame smaller than the factor gives its middle pixel.
TEST(PickFrameSamples, TakesTheMiddlePixelOfEachBlock) {
  const Image16 image = ramp(11, 8, 3);
  // The same samples one channel after another.
  Image16 planes = Image16::zeros(11, 8, 3);
  const ImageOf<const std::uint16_t> planar = ImageOf<const std::uint16_t>::borrow(planes.data, 11, 8, 3, 8, 1, 11 * 8);
  for (std::size_t y = 0; y < 11; ++y)
    for (std::size_t x = 0; x < 8; ++x)
      for (std::size_t c = 0; c < 3; ++c) planes.data[c * 11 * 8 + y * 8 + x] = image.at(y, x, c);
  const struct {
    std::uint64_t factor;
    std::size_t rows, columns, y0, x0;  // output shape and the first block's picked pixel
  } cases[] = {{1, 11, 8, 0, 0}, {2, 5, 4, 1, 1}, {3, 3, 2, 1, 1}, {4, 2, 2, 2, 2}, {9, 1, 1, 4, 4}, {20, 1, 1, 5, 4}};
  for (const auto &c : cases) {
    const Image16 picked = pick_frame_samples(const_view_of(image), c.factor);
    ASSERT_EQ(picked.rows, c.rows) << c.factor;
    ASSERT_EQ(picked.columns, c.columns) << c.factor;
    ASSERT_EQ(picked.channels, 3u);
    const std::size_t m = c.factor;
    for (std::size_t oy = 0; oy < c.rows; ++oy)
      for (std::size_t ox = 0; ox < c.columns; ++ox)
        for (std::size_t ch = 0; ch < 3; ++ch)
          ASSERT_EQ(picked.at(oy, ox, ch), image.at(oy * m + c.y0, ox * m + c.x0, ch)) << c.factor;
    EXPECT_EQ(testing::samples_of(pick_frame_samples(planar, c.factor)),
              testing::samples_of(picked));
  }
}

// The preview runs the shrunk frame through the same nonlinear conversion as
// the export runs the full frame. A block mean averages the grain away before
// the curve, so a grainy flat area comes out at another tone than in the
// export; a picked pixel keeps its grain and gives the export's tone.
TEST(PickFrameSamples, AGrainyFrameKeepsItsToneThroughACurve) {
  std::mt19937 random(76);
  Image16 grainy = Image16::zeros(150, 150, 1);
  for (std::size_t i = 0; i < 150 * 150; ++i) grainy.data[i] = (random() & 1) != 0 ? 30000 : 1000;
  const auto curved_mean = [](const Image16 &image) {
    double sum = 0;
    for (std::size_t y = 0; y < image.rows; ++y)
      for (std::size_t x = 0; x < image.columns; ++x) sum += std::sqrt(image.at(y, x, 0) / 65535.0);
    return sum / static_cast<double>(image.rows * image.columns);
  };
  const double full = curved_mean(grainy);
  EXPECT_NEAR(curved_mean(pick_frame_samples(const_view_of(grainy), 3)), full, 0.02);
  EXPECT_GT(curved_mean(shrink_frame(const_view_of(grainy), 3)), full + 0.05);
}

TEST(ThreadCount, RowParallelWorkGivesTheSameBits) {
  Image16 image = ramp(601, 433, 3);
  auto run = [&](int threads) {
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads);
    Image16 shrunk = shrink_frame(const_view_of(image), 3);
    AnalysisImage reduced = oem_sba_frame_image(const_view_of(image), quorix24_polynomial(), density_table(),
                                                kSbaImageRows, kSbaImageColumns);
    return std::make_pair(std::vector<std::uint16_t>(shrunk.data, shrunk.data + shrunk.rows * shrunk.columns * 3),
                          std::vector<std::uint16_t>(reduced.samples.begin(), reduced.samples.end()));
  };
  EXPECT_EQ(run(1), run(8));
}

// ---- caches ----

TEST(ClaimedCache, EvictsTheLeastRecentlyUsed) {
  ClaimedCache<int, int> cache(2);
  cache.insert(1, 10);
  cache.insert(2, 20);
  EXPECT_EQ(cache.find(1), 10);  // 1 is now the most recent
  cache.insert(3, 30);
  EXPECT_FALSE(cache.find(2).has_value());
  EXPECT_EQ(cache.find(1), 10);
  EXPECT_EQ(cache.find(3), 30);
}

TEST(ClaimedCache, BuildsAKeyOnceForManyThreads) {
  ClaimedCache<int, int> cache(8);
  std::atomic<int> builds{0};
  std::vector<std::thread> threads;
  std::vector<int> results(8);
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] { results[t] = cache.get_or_build(5, [&] { return 100 + builds.fetch_add(1); }); });
  for (auto &thread : threads) thread.join();
  EXPECT_EQ(builds.load(), 1);
  for (int r : results) EXPECT_EQ(r, 100);
  // A failing build releases its claim.
  EXPECT_THROW(cache.get_or_build(6, []() -> int { throw Failure("no"); }), Failure);
  EXPECT_EQ(cache.get_or_build(6, [] { return 7; }), 7);
}

// ---- assembly ----

// A roll of `frames` frames of 240 rows × 360 columns on a ribbon file.
class AssemblyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings_.resources_dir = resources_.path();
    settings_.work_dir = work_.path();
    settings_.raw_folder = true;
    settings_.falloff = false;
    settings_.nra = false;
    std::filesystem::create_directories(resources_ / "profiles");
    std::filesystem::copy_file(kAssets / "profiles/rpd.pf", resources_ / "profiles/rpd.pf");
    std::filesystem::copy_file(kAssets / "profiles/rpd_24.pf", resources_ / "profiles/rpd_24.pf");
  }

  std::filesystem::path write_ribbon(std::size_t frames) {
    const std::size_t rows = 240 * frames, columns = 360;
    std::vector<std::uint16_t> samples(rows * columns * 3);
    for (std::size_t i = 0; i < samples.size(); ++i) {
      const std::size_t y = i / (columns * 3), x = (i / 3) % columns, c = i % 3;
      samples[i] = static_cast<std::uint16_t>(2000 + 40 * (y % 240) + 9 * x + 3000 * c + 1500 * (y / 240));
    }
    const auto path = work_ / "ribbon.npy";
    NpyWriter writer(path, {rows, columns, 3}, 1 << 16);
    writer.write(samples);
    writer.close();
    ribbon_samples_ = std::move(samples);
    return path;
  }

  RollInput input_for(std::size_t frames) {
    RollInput input;
    input.ribbon_path = write_ribbon(frames);
    for (std::size_t i = 0; i < frames; ++i) input.frame_centres.push_back(static_cast<std::int64_t>(240 * i + 120));
    input.window_width = 240;
    input.film_base = {7200, 15000, 27000};
    input.fixed_balance = GainOffset{{1.05f, 1.0f, 0.95f}, {40.0f, -12.0f, 7.0f}};
    input.auto_levels = true;
    return input;
  }

  TempDir resources_;
  TempDir work_;
  RollSettings settings_;
  std::vector<std::uint16_t> ribbon_samples_;
};

struct ProgressLog {
  static std::vector<std::pair<std::string, double>> &steps() {
    static std::vector<std::pair<std::string, double>> list;
    return list;
  }
  static void record(const char *step, double fraction) {
    steps().emplace_back(step, fraction);
    free_result_string(const_cast<char *>(step));
  }
};

TEST_F(AssemblyTest, MapsTheRibbonAndPreparesEveryFrame) {
  RollInput input = input_for(3);
  input.rotation = -90;
  ProgressLog::steps().clear();
  auto roll = assemble_cut_roll(settings_, input, Progress(ProgressLog::record));
  ASSERT_NE(roll, nullptr);
  EXPECT_EQ(roll->ribbon_width, 360u);
  EXPECT_EQ(roll->ribbon_length, 720u);
  EXPECT_EQ(roll->windows, (std::vector<FrameWindow>{{0, 240}, {240, 480}, {480, 720}}));
  ASSERT_EQ(roll->previews.size(), 3u);
  EXPECT_EQ(roll->previews[1].factor, 1u);
  EXPECT_EQ(roll->previews[1].image.rows, 240u);
  // The preview of frame 2 is its window of the ribbon.
  EXPECT_EQ(roll->previews[1].image.at(7, 11, 2), ribbon_samples_[((240 + 7) * 360 + 11) * 3 + 2]);
  EXPECT_EQ(roll->quarter_turns, 3u);
  EXPECT_TRUE(roll->colour.has_value());
  EXPECT_FALSE(roll->analysis.has_value());  // no emulated library in these resources
  EXPECT_FALSE(roll->average_cast.has_value());
  EXPECT_TRUE(roll->profile_cube.has_value());
  EXPECT_FALSE(roll->slide.has_value());
  EXPECT_FALSE(roll->mono);
  EXPECT_EQ(roll->engine->kind(), EngineKind::quorix3);
  EXPECT_EQ(roll->memory_tier, memory_tier_for(memory_size()));
  EXPECT_FALSE(roll->colour_lock.load());
  const std::vector<std::pair<std::string, double>> expected = {{"Preparing the previews", 0.5}, {"Done", 1.0}};
  EXPECT_EQ(ProgressLog::steps(), expected);
}

TEST_F(AssemblyTest, WithoutTheProfileFileThereIsNoColourSetup) {
  std::filesystem::remove(resources_ / "profiles/rpd.pf");
  auto roll = assemble_cut_roll(settings_, input_for(1), Progress());
  EXPECT_FALSE(roll->colour.has_value());
  EXPECT_FALSE(roll->analysis.has_value());
  EXPECT_FALSE(roll->profile_cube.has_value());
  // Quorix 2.4 still has its own file.
  RollInput input = input_for(1);
  input.engine = EngineKind::quorix24;
  EXPECT_TRUE(assemble_cut_roll(settings_, input, Progress())->colour.has_value());
}

TEST_F(AssemblyTest, BadRibbonsFailWithTheirText) {
  RollInput input = input_for(1);
  input.ribbon_path = work_ / "missing.npy";
  try {
    assemble_cut_roll(settings_, input, Progress());
    FAIL() << "no failure";
  } catch (const Failure &failure) {
    EXPECT_EQ(std::string(failure.what()), (work_ / "missing.npy").string() + ": No such file or directory");
  }
  input.ribbon_path = work_.write("short.npy", "\x93NUMPY");
  EXPECT_THROW(assemble_cut_roll(settings_, input, Progress()), Failure);
  // A two-axis array is not a ribbon.
  {
    NpyWriter writer(work_ / "flat.npy", {4, 4}, 4096);
    writer.write(std::vector<std::uint16_t>(16, 1));
    writer.close();
  }
  input.ribbon_path = work_ / "flat.npy";
  EXPECT_THROW(assemble_cut_roll(settings_, input, Progress()), Failure);
}

TEST_F(AssemblyTest, ReversalFilmHasSlideDataAndNoAnalysis) {
  std::filesystem::copy_file(kAssets / "profiles/ColRevLut1.pf", resources_ / "profiles/ColRevLut1.pf");
  resources_.write("oem/KorvelIMAu.dll", "MZ");
  std::filesystem::create_directories(resources_ / "oem/orvane/sba");
  RollInput input = input_for(1);
  input.film_kind = kFilmReversal;
  ProgressLog::steps().clear();
  auto roll = assemble_cut_roll(settings_, input, Progress(ProgressLog::record));
  EXPECT_TRUE(roll->slide.has_value());
  EXPECT_FALSE(roll->colour.has_value());
  EXPECT_FALSE(roll->analysis.has_value());
  for (const auto &step : ProgressLog::steps()) EXPECT_NE(step.first, "Balancing the roll's colours");
  // Without the reversal link the assembly fails with the reader's text.
  std::filesystem::remove(resources_ / "profiles/ColRevLut1.pf");
  EXPECT_THROW(assemble_cut_roll(settings_, input, Progress()), Failure);
}

// With the emulated scene balance unable to run, the roll renders with the
// fixed balance the framing step gave its input.
TEST_F(AssemblyTest, FailedSceneBalanceRendersWithTheFallbackBalance) {
  resources_.write("oem/KorvelIMAu.dll", "MZ");
  resources_.write("oem/orvane/sba/SbaDPI/sba.map", "mapping\n");
  RollSettings settings = settings_;
  settings.scp = false;
  RollInput input = input_for(2);
  ProgressLog::steps().clear();
  ::testing::internal::CaptureStderr();
  auto roll = assemble_cut_roll(settings, input, Progress(ProgressLog::record));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "OEM SBA failed, using the roll balance: " +
                                                          (resources_ / "oem/KorvelIMAu.dll").string() +
                                                          ": PE truncated at 0x3c\n");
  EXPECT_EQ(ProgressLog::steps().front(), (std::pair<std::string, double>{"Balancing the roll's colours", 0.0}));
  ASSERT_FALSE(roll->analysis.has_value());
  ASSERT_TRUE(roll->colour.has_value());

  // One fallback balance per frame, read from the frames before any
  // balance, with the film base.
  ASSERT_TRUE(roll->fallback_balances.has_value());
  ASSERT_EQ(roll->fallback_balances->size(), 2u);
  std::vector<FrameSamples> samples;
  for (std::size_t i = 0; i < 2; ++i)
    samples.push_back(frame_samples(RibbonView::row_major(ribbon_samples_.data() + i * 240 * 360 * 3, 240, 360, 3),
                                    roll->colour->polynomial, roll->colour->density, GainOffset{}));
  const FilmBase film{film_base_working(*roll->colour), samples};
  EXPECT_EQ(*roll->fallback_balances,
            fallback_balances(samples, *input.fixed_balance, roll->colour->cube, &film));

  auto frame = RibbonView::row_major(ribbon_samples_.data() + 240 * 360 * 3, 240, 360, 3);
  RenderedFrame rendered = roll->engine->render_frame(*roll, 1, frame, std::nullopt, nullptr, 1);
  Image16 expected = develop_frame(frame, roll->colour->polynomial, roll->colour->density, roll->colour->cube,
                                   nullptr, (*roll->fallback_balances)[1], std::nullopt, kStepNone, {}, nullptr,
                                   std::nullopt, false, 1, kCameraRadius);
  ASSERT_EQ(rendered.image.rows, 240u);
  ASSERT_EQ(rendered.image.channels, 3u);
  EXPECT_TRUE(std::equal(expected.data, expected.data + 240 * 360 * 3, rendered.image.data));
  // A camera's frames are rendered with their colour noise smoothed.
  const Image16 unsmoothed = develop_frame(frame, roll->colour->polynomial, roll->colour->density,
                                           roll->colour->cube, nullptr, (*roll->fallback_balances)[1], std::nullopt,
                                           kStepNone, {}, nullptr, std::nullopt, false);
  EXPECT_FALSE(std::equal(unsmoothed.data, unsmoothed.data + 240 * 360 * 3, rendered.image.data));
  EXPECT_EQ(eight_bit_form(rendered).at(100, 100, 1), rendered.image.at(100, 100, 1) >> 8);
  // Without a fixed balance (and so without fallback balances) there is no
  // balance at all.
  roll->input.fixed_balance.reset();
  roll->fallback_balances.reset();
  RenderedFrame plain = roll->engine->render_frame(*roll, 1, frame, std::nullopt, nullptr, 1);
  Image16 unbalanced = develop_frame(frame, roll->colour->polynomial, roll->colour->density, roll->colour->cube,
                                     nullptr, std::nullopt, std::nullopt, kStepNone, {}, nullptr, std::nullopt, false, 1, kCameraRadius);
  EXPECT_TRUE(std::equal(unbalanced.data, unbalanced.data + 240 * 360 * 3, plain.image.data));
}

// Automatic levels lift one black level in every frame of the roll, the
// median of the frames' own, so a scene looks alike whatever film base or
// holder its window holds; never more than a veil, so a roll without blacks
// keeps its darkest tones.
TEST_F(AssemblyTest, EveryFrameOfAnAutoLevelledRollGetsTheRollsBlackPoint) {
  auto roll = assemble_cut_roll(settings_, input_for(3), Progress());
  ASSERT_TRUE(roll->black_level.has_value());
  std::vector<std::uint16_t> levels;
  for (std::size_t i = 0; i < 3; ++i)
    levels.push_back(picture_black_level(const_view_of(
        roll->engine->render_frame(*roll, i, const_view_of(roll->previews[i].image), std::nullopt, nullptr,
                                   roll->previews[i].factor)
            .image)));
  std::sort(levels.begin(), levels.end());
  const auto most_veil = static_cast<std::uint16_t>(std::lround((1.055 * std::pow(kMostVeil, 1.0 / 2.4) - 0.055) * 65535.0));
  EXPECT_EQ(*roll->black_level, std::min(levels[1], most_veil));
  EXPECT_GT(levels[2], levels[0]);  // the frames differ, the roll's level does not

  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    auto frame = RibbonView::row_major(ribbon_samples_.data() + i * 240 * 360 * 3, 240, 360, 3);
    Image16 expected = roll->engine->render_frame(*roll, i, frame, std::nullopt, nullptr, 1).image;
    lift_black_level(expected, *roll->black_level);
    const RenderedFrame rendered = render_roll_frame(*roll, i, frame, std::nullopt, nullptr, 1);
    EXPECT_TRUE(std::equal(expected.data, expected.data + 240 * 360 * 3, rendered.image.data));
  }

  RollInput plain = input_for(3);
  plain.auto_levels = false;
  EXPECT_FALSE(assemble_cut_roll(settings_, plain, Progress())->black_level.has_value());
}

TEST_F(AssemblyTest, AnalysedFramesRenderWithTheirBalanceAndTheColourLock) {
  auto roll = assemble_cut_roll(settings_, input_for(2), Progress());
  roll->analysis = RollAnalysis{};
  roll->analysis->balance = {{30, 10, -5}, {-40, 0, 25}};
  roll->average_cast = average_cast_of(*roll->analysis);
  auto frame = RibbonView::row_major(ribbon_samples_.data(), 240, 360, 3);
  auto develop_with = [&](std::array<float, 3> offsets) {
    GainOffset balance;
    balance.offset = offsets;
    return develop_frame(frame, roll->colour->polynomial, roll->colour->density, roll->colour->cube, nullptr, balance,
                         std::nullopt, kStepNone, {}, nullptr, std::nullopt, false, 1, kCameraRadius);
  };
  RenderedFrame own = roll->engine->render_frame(*roll, 0, frame, std::nullopt, nullptr, 1);
  Image16 expected = develop_with({30, 10, -5});
  EXPECT_TRUE(std::equal(expected.data, expected.data + 240 * 360 * 3, own.image.data));

  set_colour_lock(*roll, true);
  RenderedFrame locked = roll->engine->render_frame(*roll, 0, frame, std::nullopt, nullptr, 1);
  const float m = (30.0f + 10.0f - 5.0f) / 3.0f;
  const auto &cast = *roll->average_cast;
  Image16 expected_locked = develop_with({m + cast[0], m + cast[1], m + cast[2]});
  EXPECT_TRUE(std::equal(expected_locked.data, expected_locked.data + 240 * 360 * 3, locked.image.data));

  // The roll's layer gains follow the frame's offsets, locked or not.
  set_colour_lock(*roll, false);
  roll->layer_gains = LayerGains{{1.1f, 1.0f, 0.9f}, {1800.0f, 1790.0f, 1810.0f}};
  RenderedFrame layered = roll->engine->render_frame(*roll, 0, frame, std::nullopt, nullptr, 1);
  Image16 expected_layered =
      develop_frame(frame, roll->colour->polynomial, roll->colour->density, roll->colour->cube, nullptr,
                    with_layer_gains({30, 10, -5}, *roll->layer_gains), std::nullopt, kStepNone, {}, nullptr,
                    std::nullopt, false, 1, kCameraRadius);
  EXPECT_TRUE(std::equal(expected_layered.data, expected_layered.data + 240 * 360 * 3, layered.image.data));
}

// A roll that takes another's engine run renders as that roll does, and its
// cast follows its own input as a run of the engine would.
TEST_F(AssemblyTest, ATakenEngineRunRendersAsTheRollItCameFrom) {
  auto placed = assemble_cut_roll(settings_, input_for(2), Progress());
  placed->analysis = RollAnalysis{};
  placed->analysis->balance = {{30, 10, -5}, {-40, 0, 25}};
  placed->average_cast = average_cast_of(*placed->analysis);

  CutRoll taken;
  taken.input = placed->input;
  taken.profiles_dir = placed->profiles_dir;
  reuse_engine_run(settings_, *placed, taken);
  EXPECT_EQ(taken.engine, placed->engine);
  ASSERT_TRUE(taken.analysis.has_value());
  EXPECT_EQ(taken.analysis->balance, placed->analysis->balance);
  EXPECT_EQ(taken.average_cast, placed->average_cast);
  EXPECT_EQ(taken.average_cast_level, average_level_of(*placed->analysis));
  EXPECT_EQ(taken.profile_cube.has_value(), placed->profile_cube.has_value());
  auto frame = RibbonView::row_major(ribbon_samples_.data(), 240, 360, 3);
  for (std::size_t f = 0; f < 2; ++f) {
    const RenderedFrame expected = placed->engine->render_frame(*placed, f, frame, std::nullopt, nullptr, 1);
    const RenderedFrame got = taken.engine->render_frame(taken, f, frame, std::nullopt, nullptr, 1);
    EXPECT_TRUE(std::equal(expected.image.data, expected.image.data + 240 * 360 * 3, got.image.data)) << f;
  }

  // The export's roll takes the placed roll's cast and the level it belongs
  // to, whatever frames it analyses itself.
  CutRoll fixed;
  fixed.input = placed->input;
  fixed.input.fixed_cast = std::array<float, 3>{1, 2, 3};
  fixed.input.fixed_cast_level = 1800.0f;
  reuse_engine_run(settings_, *placed, fixed);
  EXPECT_EQ(fixed.average_cast, fixed.input.fixed_cast);
  EXPECT_EQ(fixed.average_cast_level, fixed.input.fixed_cast_level);
}

TEST_F(AssemblyTest, MonoRollsRenderGrey) {
  RollInput input = input_for(1);
  input.film_kind = kFilmMono1;
  for (EngineKind kind : {EngineKind::quorix3, EngineKind::quorix24}) {
    input.engine = kind;
    auto roll = assemble_cut_roll(settings_, input, Progress());
    ASSERT_TRUE(roll->mono);
    auto frame = RibbonView::row_major(ribbon_samples_.data(), 240, 360, 3);
    RenderedFrame rendered = roll->engine->render_frame(*roll, 0, frame, std::nullopt, nullptr, 1);
    EXPECT_EQ(rendered.image.channels, 1u);
    EXPECT_EQ(eight_bit_form(rendered).channels, 1u);
  }
}

TEST_F(AssemblyTest, Quorix24ColourRenderIsTheFixedConversionOfBalancedRows) {
  RollInput input = input_for(1);
  input.engine = EngineKind::quorix24;
  auto roll = assemble_cut_roll(settings_, input, Progress());
  auto frame = RibbonView::row_major(ribbon_samples_.data(), 240, 360, 3);
  const RenderedFrame rendered = roll->engine->render_frame(*roll, 0, frame, std::nullopt, nullptr, 1);
  // No analysis: the frame's fallback balance (the fixed balance with the
  // roll's neutral and level on top), placed for the table, goes into the
  // rows.
  ASSERT_TRUE(roll->fallback_balances.has_value());
  const Image16 expected = quorix24_convert(quorix24_rows(frame, *roll->colour, nullptr,
                                                          quorix24_placed_balance((*roll->fallback_balances)[0]),
                                                          std::nullopt),
                                            roll->ebp_noise, kCameraRadius);
  ASSERT_EQ(rendered.image.rows, 240u);
  ASSERT_EQ(rendered.image.columns, 360u);
  ASSERT_TRUE(rendered.image.is_compact() && expected.is_compact());
  EXPECT_TRUE(std::equal(rendered.image.data, rendered.image.data + 240 * 360 * 3, expected.data));
}

TEST_F(AssemblyTest, EbpFinishesTheQuorix3RenderAndItsEightBitForm) {
  RollSettings settings = settings_;
  settings.quorix3_ebp = true;
  auto roll = assemble_cut_roll(settings, input_for(1), Progress());
  ASSERT_TRUE(roll->quorix3_ebp);
  auto frame = RibbonView::row_major(ribbon_samples_.data(), 240, 360, 3);
  RenderedFrame rendered = roll->engine->render_frame(*roll, 0, frame, std::nullopt, nullptr, 1);
  RenderedFrame developed = render_frame_develop(*roll, 0, frame, std::nullopt, 1);
  EXPECT_FALSE(std::equal(developed.image.data, developed.image.data + 240 * 360 * 3, rendered.image.data));
  Image8 eight = to_8bit(rendered.image);
  EXPECT_TRUE(std::equal(eight.data, eight.data + 240 * 360 * 3, eight_bit_form(rendered).data));
}

TEST_F(AssemblyTest, ToningLooksAreBuiltOncePerRoll) {
  std::filesystem::copy_file(kAssets / "profiles/sepia_ld0_9_22.pf", resources_ / "profiles/sepia_ld0_9_22.pf");
  auto roll = assemble_cut_roll(settings_, input_for(1), Progress());
  EditValues edit;
  edit.tone = 3;
  auto frame = RibbonView::row_major(ribbon_samples_.data(), 240, 360, 3);
  RenderedFrame sepia = roll->engine->render_frame(*roll, 0, frame, edit, nullptr, 1);
  EXPECT_EQ(roll->look_cubes.size(), 1u);
  RenderedFrame plain = roll->engine->render_frame(*roll, 0, frame, std::nullopt, nullptr, 1);
  EXPECT_FALSE(std::equal(plain.image.data, plain.image.data + 240 * 360 * 3, sepia.image.data));
  roll->engine->render_frame(*roll, 0, frame, edit, nullptr, 1);
  EXPECT_EQ(roll->look_cubes.size(), 1u);
  // A look whose profile is missing fails the render with the reader's text.
  edit.tone = 1;
  EXPECT_THROW(roll->engine->render_frame(*roll, 0, frame, edit, nullptr, 1), Failure);
}

TEST_F(AssemblyTest, ColourLockClearsTheBalanceCachesOnlyWhenItChanges) {
  auto roll = assemble_cut_roll(settings_, input_for(1), Progress());
  auto fill = [&] {
    roll->frame_rows.insert(0, std::make_shared<const FrameRows>());
    roll->frame_analyses.insert({0, 0, 0, 0}, nullptr);
    roll->shrunk_frames.insert({0, 4}, Image16::zeros(1, 1, 3));
  };
  fill();
  set_colour_lock(*roll, false);  // unchanged
  EXPECT_EQ(roll->frame_rows.size(), 1u);
  EXPECT_EQ(roll->frame_analyses.size(), 1u);
  set_colour_lock(*roll, true);
  EXPECT_TRUE(roll->colour_lock.load());
  EXPECT_EQ(roll->frame_rows.size(), 0u);
  EXPECT_EQ(roll->frame_analyses.size(), 0u);
  EXPECT_EQ(roll->shrunk_frames.size(), 1u);
  fill();
  clear_render_caches(*roll);
  EXPECT_EQ(roll->frame_rows.size(), 0u);
  EXPECT_EQ(roll->shrunk_frames.size(), 0u);
  EXPECT_EQ(roll->frame_analyses.size(), 1u);
}

}  // namespace
}  // namespace korvel
