#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <mutex>
#include <numeric>
#include <string>
#include <vector>

#include "c_strings.h"
#include "dng.h"
#include "image_samples.h"
#include "failure.h"
#include "failure_text.h"
#include "npy.h"
#include "opened_roll.h"
#include "raw_decode.h"
#include "raw_folder.h"
#include "scene_roll.h"
#include "temp_dir.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;
namespace syn = korvel::synthetic;
using testing::TempDir;

// Progress reports as the application would receive them.
struct Reports {
  std::mutex lock;
  std::vector<std::pair<std::string, double>> received;
} reports;

void on_progress(const char *step, double fraction) {
  std::lock_guard guard(reports.lock);
  reports.received.emplace_back(step, fraction);
  free_result_string(const_cast<char *>(step));
}

std::vector<std::pair<std::string, double>> take_reports() {
  std::lock_guard guard(reports.lock);
  auto out = std::move(reports.received);
  reports.received.clear();
  std::sort(out.begin(), out.end());
  return out;
}

using testing::failure_text;

using testing::Jpeg;
using testing::read_jpeg;

TEST(RawFolderOpen, PreviewStep) {
  struct Case {
    std::uint64_t h, w, k;
  } cases[] = {{4000, 6000, 2}, {4000, 6001, 3}, {3000, 4000, 2}, {3000, 3000, 1}, {0, 0, 1}, {9001, 10, 4}};
  for (const auto &c : cases) EXPECT_EQ(scan_preview_step(c.h, c.w), c.k) << c.h << "x" << c.w;
}

TEST(RawFolderOpen, BaseLevelOfTheBox) {
  // 2000 distinct values on every 4th row and column of the box; the rest of
  // the image would spoil the result if it were read.
  Image16 image = Image16::zeros(400, 400, 3);
  for (std::size_t y = 0; y < 400; ++y)
    for (std::size_t x = 0; x < 400; ++x)
      for (std::size_t c = 0; c < 3; ++c) image.at(y, x, c) = 60000;
  std::uint16_t next = 1;
  for (std::size_t y = 100; y < 100 + 4 * 40; y += 4)
    for (std::size_t x = 20; x < 20 + 4 * 50; x += 4) {
      image.at(y, x, 0) = next;
      image.at(y, x, 1) = static_cast<std::uint16_t>(2 * next);
      image.at(y, x, 2) = 7;
      ++next;
    }
  SkewedBox box{100, 100 + 4 * 40 - 3, 20, 20 + 4 * 50 - 3, 0.0f};
  // n = 2000: rank round(1999 × 0.999) = 1997, the 1998th smallest.
  EXPECT_EQ(box_base_level(image, box), (std::array<float, 3>{1998, 3996, 7}));
  EXPECT_EQ(box_base_level(image, SkewedBox{5, 5, 0, 10, 0.0f}), (std::array<float, 3>{0, 0, 0}));
}

TEST(RawFolderOpen, PreviewIsAStretchedPositive) {
  // One channel's densities against a base of 1000: 0 (v = 1000), 0.5
  // (v = 316), 1 (v = 100), and outside the box a much denser and a thinner
  // sample that must not take part in the stretch.
  Image16 image = Image16::zeros(2, 4, 3);
  const std::uint16_t values[2][4] = {{1000, 316, 100, 3}, {100, 1000, 316, 5000}};
  for (std::size_t y = 0; y < 2; ++y)
    for (std::size_t x = 0; x < 4; ++x)
      for (std::size_t c = 0; c < 3; ++c) image.at(y, x, c) = values[y][x];
  SkewedBox box{0, 2, 0, 3, 0.0f};
  Image8 preview = scan_preview_image(image, 1, {1000, 1000, 1000}, box);
  ASSERT_EQ(preview.rows, 2u);
  ASSERT_EQ(preview.columns, 4u);
  auto expected = [](double v) {
    double d = std::log10(1000.0 / v), t = std::clamp(d / 1.0, 0.0, 1.0);
    return static_cast<int>(std::min(std::round(255 * std::pow(t, 0.8)), 255.0));
  };
  EXPECT_EQ(preview.at(0, 0, 0), 0);      // the base is black
  EXPECT_EQ(preview.at(0, 2, 0), 255);    // the densest in the box is white
  EXPECT_EQ(preview.at(0, 1, 0), expected(316));
  EXPECT_EQ(preview.at(0, 3, 2), 255);    // denser than the stretch: clipped
  EXPECT_EQ(preview.at(1, 3, 1), 0);      // thinner than the base: clipped

  // Every 2nd sample from the top-left: 1 × 2 pixels.
  Image8 half = scan_preview_image(image, 2, {1000, 1000, 1000}, box);
  EXPECT_EQ(half.rows, 1u);
  EXPECT_EQ(half.columns, 2u);
  // A box with no sample in it stretches over the whole image instead.
  Image8 whole = scan_preview_image(image, 1, {1000, 1000, 1000}, SkewedBox{1, 2, 0, 0, 0.0f});
  EXPECT_EQ(whole.at(0, 3, 0), 255);  // v = 3, the densest of all
  EXPECT_EQ(whole.at(1, 3, 0), 0);    // v = 5000, the thinnest
}

// The stretch's ends found the long way, as the preview once found them:
// every 16-bit value sorted by its density (a stable sort), then the values
// at the 0.5 % and 99.5 % ranks of the samples taken.
std::array<float, 2> sorted_stretch_ends(const std::vector<std::uint16_t> &samples, float base) {
  const float level = std::max(base, 1.0f);
  std::vector<float> density(65536);
  for (std::size_t v = 0; v < density.size(); ++v) density[v] = std::log10(level / std::max(static_cast<float>(v), 1.0f));
  std::vector<std::uint64_t> histogram(65536, 0);
  for (std::uint16_t v : samples) ++histogram[v];
  std::vector<std::uint16_t> order(65536);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::uint16_t a, std::uint16_t b) { return density[a] < density[b]; });
  const auto at_rank = [&](double p) {
    const auto rank = static_cast<std::uint64_t>(std::round(static_cast<double>(samples.size() - 1) * p));
    std::uint64_t seen = 0;
    for (std::uint16_t v : order)
      if ((seen += histogram[v]) > rank) return density[v];
    return density[order.back()];
  };
  return {at_rank(0.005), at_rank(0.995)};
}

// The preview takes the values in density order without sorting them: the
// same bytes as the sorted order gives, for bases below 1, between values,
// at the top of the range and beyond it, and for samples of every size.
TEST(RawFolderOpen, PreviewStretchIsThatOfTheSortedDensities) {
  Image16 image = Image16::zeros(64, 64, 3);
  std::uint32_t state = 81;
  for (std::size_t y = 0; y < image.rows; ++y)
    for (std::size_t x = 0; x < image.columns; ++x)
      for (std::size_t c = 0; c < 3; ++c) {
        state = state * 1664525u + 1013904223u;
        // Values of every magnitude, 0 and 1 (of equal density) among them.
        image.at(y, x, c) = static_cast<std::uint16_t>((state >> 8) >> ((state >> 4) % 16));
      }
  const SkewedBox box{0, image.rows, 0, image.columns, 0.0f};
  for (const float base : {0.0f, 0.5f, 1.0f, 3.7f, 1000.0f, 4095.5f, 33333.3f, 65535.0f, 1.0e6f}) {
    const Image8 preview = scan_preview_image(image, 1, {base, base, base}, box);
    for (std::size_t c = 0; c < 3; ++c) {
      std::vector<std::uint16_t> samples;
      for (std::size_t y = 0; y < image.rows; ++y)
        for (std::size_t x = 0; x < image.columns; ++x) samples.push_back(image.at(y, x, c));
      const auto [lo, hi] = sorted_stretch_ends(samples, base);
      const float span = std::max(hi - lo, 0.001f), level = std::max(base, 1.0f);
      for (std::size_t i = 0; i < samples.size(); ++i) {
        const float density = std::log10(level / std::max(static_cast<float>(samples[i]), 1.0f));
        const float t = std::clamp((density - lo) / span, 0.0f, 1.0f);
        const auto expected = static_cast<std::uint8_t>(std::min(std::round(255.0f * std::pow(t, 0.8f)), 255.0f));
        ASSERT_EQ(preview.at(i / image.columns, i % image.columns, c), expected)
            << "base " << base << ", channel " << c << ", value " << samples[i];
      }
    }
  }
}

// Every k-th sample from the top-left pixel, stretched over those whose pixel
// lies in the box (edges off the grid of samples), or over all of them when
// none does; an image laid out in planes gives the same preview as a compact one.
TEST(RawFolderOpen, PreviewOfEveryKthSampleStretchesOverTheBox) {
  constexpr std::size_t kRows = 37, kColumns = 41, k = 3;
  std::vector<std::uint16_t> planes(3 * kRows * kColumns);
  std::uint32_t state = 7;
  for (std::uint16_t &v : planes) {
    state = state * 1664525u + 1013904223u;
    v = static_cast<std::uint16_t>(200 + (state >> 20));
  }
  const Image16 planar = Image16::borrow(planes.data(), kRows, kColumns, 3, kColumns, 1, kRows * kColumns);
  Image16 compact = Image16::zeros(kRows, kColumns, 3);
  for (std::size_t y = 0; y < kRows; ++y)
    for (std::size_t x = 0; x < kColumns; ++x)
      for (std::size_t c = 0; c < 3; ++c) compact.at(y, x, c) = planar.at(y, x, c);
  const float base = 3000.0f;
  for (const SkewedBox box : {SkewedBox{4, 29, 5, 35, 0.0f}, SkewedBox{1, 2, 1, 40, 0.0f}, SkewedBox{0, 37, 40, 41, 0.0f}}) {
    SCOPED_TRACE(::testing::Message() << box.top << " " << box.bottom << " " << box.left << " " << box.right);
    const Image8 preview = scan_preview_image(compact, k, {base, base, base}, box);
    ASSERT_EQ(preview.rows, 13u);
    ASSERT_EQ(preview.columns, 14u);
    EXPECT_EQ(testing::samples_of(scan_preview_image(planar, k, {base, base, base}, box)), testing::samples_of(preview));
    for (std::size_t c = 0; c < 3; ++c) {
      std::vector<std::uint16_t> in_box, all;
      for (std::size_t y = 0; y < kRows; y += k)
        for (std::size_t x = 0; x < kColumns; x += k) {
          all.push_back(compact.at(y, x, c));
          if (y >= box.top && y < box.bottom && x >= box.left && x < box.right) in_box.push_back(compact.at(y, x, c));
        }
      const auto [lo, hi] = sorted_stretch_ends(in_box.empty() ? all : in_box, base);
      const float span = std::max(hi - lo, 0.001f);
      for (std::size_t y = 0; y < kRows; y += k)
        for (std::size_t x = 0; x < kColumns; x += k) {
          const float density = std::log10(base / static_cast<float>(compact.at(y, x, c)));
          const float t = std::clamp((density - lo) / span, 0.0f, 1.0f);
          const auto expected = static_cast<std::uint8_t>(std::min(std::round(255.0f * std::pow(t, 0.8f)), 255.0f));
          ASSERT_EQ(preview.at(y / k, x / k, c), expected) << "channel " << c << " at " << y << ", " << x;
        }
    }
  }
}

class RawFolderOpenRoll : public ::testing::Test {
 protected:
  void SetUp() override { take_reports(); }
  TempDir roll_, work_;
};

TEST_F(RawFolderOpenRoll, ReadsEveryRawAndWritesItsCacheFiles) {
  syn::FilmStrip skewed = syn::standard_strip(960, 640, 2.0);
  syn::write_file(roll_ / "a.dng", syn::cfa_dng(syn::standard_strip(720, 480)));
  syn::write_file(roll_ / "b.dng", syn::linear_dng(syn::standard_strip(360, 240)));
  syn::write_file(roll_ / "c.dng", syn::cfa_dng(skewed));
  std::vector<fs::path> files = raw_folder_list(roll_.path());
  ASSERT_EQ(files.size(), 3u);

  std::vector<Scan> scans = raw_folder_open(files, work_.path(), Progress(on_progress));
  ASSERT_EQ(scans.size(), 3u);
  EXPECT_EQ(take_reports(), (std::vector<std::pair<std::string, double>>{
                                {"Read 1/3", 0.333}, {"Read 2/3", 0.667}, {"Read 3/3", 1.0}}));

  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const Scan &scan = scans[i];
    EXPECT_EQ(scan.path, files[i]);
    EXPECT_EQ(scan.npy_path, work_ / scan_cache_name(i, "npy"));
    EXPECT_EQ(scan.jpg_path, work_ / scan_cache_name(i, "jpg"));
    // The sample: every 8th row and column of the decoded image.
    DecodedRaw raw = raw_folder_decode_raw(files[i]);
    EXPECT_EQ(scan.h, raw.image.rows);
    EXPECT_EQ(scan.w, raw.image.columns);
    NpyArray sample = read_npy(scan.npy_path);
    const std::uint64_t q = (scan.h + 7) / 8, r = (scan.w + 7) / 8;
    ASSERT_EQ(sample.shape, (std::vector<std::uint64_t>{q, r, 3}));
    std::size_t mismatches = 0;
    for (std::size_t y = 0; y < q; ++y)
      for (std::size_t x = 0; x < r; ++x)
        for (std::size_t c = 0; c < 3; ++c)
          mismatches += sample.samples[(y * r + x) * 3 + c] != raw.image.at(8 * y, 8 * x, c);
    EXPECT_EQ(mismatches, 0u);
    Jpeg preview = read_jpeg(scan.jpg_path);
    EXPECT_EQ(preview.width, static_cast<int>(scan.w));
    EXPECT_EQ(preview.height, static_cast<int>(scan.h));
  }

  // The camera raws: a found frame and the film base from its bright edges.
  const Scan &a = scans[0];
  EXPECT_TRUE(a.camera);
  EXPECT_EQ(a.angle, 0.0f);
  EXPECT_NEAR(static_cast<double>(a.left), 0.15 * 720, 20);
  EXPECT_NEAR(static_cast<double>(a.right), 0.85 * 720, 20);
  EXPECT_NEAR(static_cast<double>(a.top), 0.12 * 480, 20);
  EXPECT_NEAR(static_cast<double>(a.bottom), 0.88 * 480, 20);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(a.base[c], syn::standard_strip(1, 1).base[c] * 65535, 40);
  EXPECT_TRUE(scans[2].camera);
  EXPECT_NEAR(scans[2].angle, 2.0f, 0.4f);  // a coarse small image; the search is finer on real sizes

  // The linear DNG shows film base and holder around its frame too: found the same way.
  const Scan &b = scans[1];
  EXPECT_FALSE(b.camera);
  EXPECT_NEAR(b.angle, 0.0f, 0.8f);  // a coarse small image of 45 × 30
  EXPECT_NEAR(static_cast<double>(b.left), 0.15 * 360, 20);
  EXPECT_NEAR(static_cast<double>(b.right), 0.85 * 360, 20);
  EXPECT_NEAR(static_cast<double>(b.top), 0.12 * 240, 20);
  EXPECT_NEAR(static_cast<double>(b.bottom), 0.88 * 240, 20);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(b.base[c], syn::standard_strip(1, 1).base[c] * 65535, 40);

  // The preview is a positive: the film base is dark, the dense grey patch light.
  Jpeg preview = read_jpeg(a.jpg_path);
  auto grey = [&](double fx, double fy) {
    const std::size_t at = (static_cast<std::size_t>(fy * 480) * 720 + static_cast<std::size_t>(fx * 720)) * 3;
    return (preview.rgb[at] + preview.rgb[at + 1] + preview.rgb[at + 2]) / 3;
  };
  const double patch_row = 0.12 + 0.76 * 0.25;  // the grey ramp, in image fractions
  const double light_patch = 0.15 + 0.7 * (0.06 + 5 * 0.15 + 0.06);
  const double dark_patch = 0.15 + 0.7 * (0.06 + 0.06);
  EXPECT_LT(grey(0.1, 0.5), 40);
  EXPECT_GT(grey(light_patch, patch_row), grey(dark_patch, patch_row) + 100);
}

// A photographed roll stored as linear DNGs shows film base and holder around
// each frame, as its camera raws do: the frame is found the same way on both.
// A linear DNG that a scanner has already cut to its frame shows no bare base
// and keeps the whole image, its base by the percentile rule.
TEST_F(RawFolderOpenRoll, LinearDngsGetTheFrameTheyShow) {
  const std::vector<double> angles = {0.0, 1.5};
  for (const syn::RawKind kind : {syn::RawKind::camera, syn::RawKind::linear}) {
    SCOPED_TRACE(kind == syn::RawKind::camera ? "camera" : "linear");
    TempDir roll, work;
    syn::write_scene_roll(roll.path(), angles.size(), 600, 400, kind, angles);
    const std::vector<Scan> scans = raw_folder_open(raw_folder_list(roll.path()), work.path(), Progress());
    ASSERT_EQ(scans.size(), angles.size());
    for (std::size_t i = 0; i < angles.size(); ++i) {
      SCOPED_TRACE(angles[i]);
      const syn::FilmStrip truth = syn::scene_strip(600, 400, kind, angles[i]);
      const Scan &scan = scans[i];
      EXPECT_EQ(scan.camera, kind == syn::RawKind::camera);
      EXPECT_NEAR(scan.angle, angles[i], 0.4);  // a coarse small image of 75 × 50
      // Inside the true frame, short of it by about a fiftieth a side plus
      // the 8-pixel sampling.
      const double tolerance_x = (truth.frame_right - truth.frame_left) / 50.0 + 12;
      const double tolerance_y = (truth.frame_bottom - truth.frame_top) / 50.0 + 12;
      EXPECT_NEAR(static_cast<double>(scan.left), truth.frame_left, tolerance_x);
      EXPECT_NEAR(static_cast<double>(scan.right), truth.frame_right, tolerance_x);
      EXPECT_NEAR(static_cast<double>(scan.top), truth.frame_top, tolerance_y);
      EXPECT_NEAR(static_cast<double>(scan.bottom), truth.frame_bottom, tolerance_y);
      // The median of the bare base beside the frame: the noise averages out.
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(scan.base[c], truth.base[c] * 65535.0f, 20.0f) << c;
    }
  }

  syn::FilmStrip cut = syn::scene_strip(360, 240, syn::RawKind::linear);
  cut.frame_left = cut.frame_top = cut.holder_width = 0;
  cut.frame_right = cut.width;
  cut.frame_bottom = cut.height;
  syn::write_file(roll_ / "cut.dng", syn::linear_dng(cut));
  const std::vector<fs::path> files = raw_folder_list(roll_.path());
  const Scan whole = raw_folder_open(files, work_.path(), Progress()).at(0);
  EXPECT_EQ(std::vector<std::uint64_t>({whole.top, whole.bottom, whole.left, whole.right}),
            (std::vector<std::uint64_t>{0, 240, 0, 360}));
  EXPECT_EQ(whole.angle, 0.0f);
  EXPECT_EQ(whole.base, box_base_level(raw_folder_decode_raw(files[0]).image, SkewedBox{0, 240, 0, 360, 0.0f}));
}

TEST_F(RawFolderOpenRoll, TheFirstFailureInListOrderFailsTheOpen) {
  syn::FilmStrip strip = syn::standard_strip(240, 160);
  auto good = syn::cfa_dng(strip);
  auto truncated = good;
  truncated.resize(good.size() - 4000);
  syn::write_file(roll_ / "a.dng", good);
  syn::write_file(roll_ / "b.dng", truncated);
  syn::write_file(roll_ / "c.dng", syn::mono_dng(strip));
  syn::write_file(roll_ / "d.dng", good);
  std::vector<fs::path> files = raw_folder_list(roll_.path());

  EXPECT_EQ(failure_text([&] { raw_folder_open(files, work_.path(), Progress(on_progress)); }),
            (roll_ / "b.dng").string() + ": the file is cut short: its raw data end before its picture does");
  // Every file was processed: the good ones left their cache files and were counted.
  EXPECT_TRUE(fs::exists(work_ / "scan_000.npy"));
  EXPECT_TRUE(fs::exists(work_ / "scan_003.jpg"));
  EXPECT_FALSE(fs::exists(work_ / "scan_001.npy"));
  auto received = take_reports();
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].first, "Read 1/4");
  EXPECT_EQ(received[1], (std::pair<std::string, double>{"Read 2/4", 0.5}));
}

TEST_F(RawFolderOpenRoll, ACacheFileThatCannotBeWrittenFailsTheOpen) {
  syn::write_file(roll_ / "a.dng", syn::cfa_dng(syn::standard_strip(240, 160)));
  fs::create_directory(work_ / "scan_000.npy");
  EXPECT_EQ(failure_text([&] { raw_folder_open(raw_folder_list(roll_.path()), work_.path(), Progress()); }),
            (work_ / "scan_000.npy").string() + ": Is a directory");
}

}  // namespace
}  // namespace korvel
