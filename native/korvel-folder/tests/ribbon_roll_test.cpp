// The ribbon made from small synthetic rolls written at test time: where the
// frames and their known patches land, the file, the progress, the failures,
// and that a new cut never changes a ribbon that is still mapped.
#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dng.h"
#include "failure.h"
#include "failure_text.h"
#include "film_strip.h"
#include "npy.h"
#include "opened_roll.h"
#include "raw_folder.h"
#include "density.h"
#include "ribbon.h"
#include "temp_dir.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;
namespace syn = korvel::synthetic;
using testing::TempDir;

std::vector<std::uint8_t> file_bytes(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using testing::failure_text;

// The frame of a synthetic strip as a crop: the strips centre their frame,
// so the box in straightened coordinates is the frame itself.
SkewedBox frame_crop(const syn::FilmStrip &strip) {
  auto px = [](double v) { return static_cast<std::uint64_t>(std::lround(v)); };
  return {px(strip.frame_top), px(strip.frame_bottom), px(strip.frame_left), px(strip.frame_right),
          static_cast<float>(strip.angle_degrees)};
}

// A roll of strips written as DNGs and opened as `pf_open` would, with the
// frames' own boxes as crops.
struct Roll : testing::OpenedRoll {
  std::vector<SkewedBox> frame_crops() const {
    std::vector<SkewedBox> crops;
    for (const auto &strip : strips) crops.push_back(frame_crop(strip));
    return crops;
  }
};

// The ribbon read back whole.
struct ReadRibbon {
  std::uint64_t length = 0, width = 0;
  std::vector<std::uint16_t> samples;
  std::uint16_t at(std::uint64_t row, std::uint64_t column, std::size_t c) const {
    return samples[(row * width + column) * 3 + c];
  }
};

ReadRibbon read_ribbon_file(const fs::path &path) {
  NpyArray array = read_npy(path);
  EXPECT_EQ(array.shape.size(), 3u);
  EXPECT_EQ(array.shape[2], 3u);
  return {array.shape[0], array.shape[1], std::move(array.samples)};
}

// Where a point of a frame (fractions of its straightened box) lies in the
// ribbon.
std::array<double, 2> ribbon_point(const RibbonCut &cut, std::size_t i, const SkewedBox &box, double fx, double fy) {
  double rows = static_cast<double>(box.bottom - box.top), columns = static_cast<double>(box.right - box.left);
  double y = fy * rows, x = fx * columns;
  if (cut.rotations[i] == 270) {  // a quarter turn clockwise
    const double turned_y = x, turned_x = rows - y;
    y = turned_y, x = turned_x;
    std::swap(rows, columns);
  }
  const double scale = static_cast<double>(cut.width) / columns;
  return {static_cast<double>(cut.extents[i].start) + y * scale, x * scale};
}

TEST(RibbonRoll, LinearFramesAreStraightenedTurnedAndScaled) {
  Roll roll;
  roll.add(syn::standard_strip(400, 250, 3.0), syn::RawKind::linear);   // frame 280 × 190, skewed
  roll.add(syn::standard_strip(250, 400, -2.0), syn::RawKind::linear);  // frame 175 × 304: portrait
  roll.open();
  const std::vector<SkewedBox> crops = roll.frame_crops();
  const RibbonCut cut = make_ribbon(roll.scans, crops, roll.ribbon(), {});

  // The portrait frame sets the width and is turned; the first is scaled up.
  EXPECT_EQ(cut.width, 304u);
  EXPECT_EQ(cut.rotations, (std::vector<std::int32_t>{0, 270}));
  ASSERT_EQ(cut.extents.size(), 2u);
  EXPECT_EQ(cut.extents[0], (RibbonExtent{0, 206}));  // round(190 × 304 ÷ 280)
  EXPECT_EQ(cut.extents[1], (RibbonExtent{206, 206 + 175}));
  EXPECT_EQ(cut.length, 381u);

  const ReadRibbon ribbon = read_ribbon_file(roll.ribbon());
  ASSERT_EQ(ribbon.length, cut.length);
  ASSERT_EQ(ribbon.width, cut.width);

  // Every patch shows its known colour near all four of its corners (inset a
  // little), which only holds when the skew was taken out: at 3 degrees an
  // unturned frame would put the corners several pixels into the neighbours.
  for (std::size_t i = 0; i < 2; ++i) {
    const syn::FilmStrip &strip = roll.strips[i];
    for (const syn::Patch &patch : strip.patches) {
      const syn::Rgb light = syn::negative_light(strip, patch.scene);
      const double inset_x = 4.0 / static_cast<double>(crops[i].right - crops[i].left);
      const double inset_y = 4.0 / static_cast<double>(crops[i].bottom - crops[i].top);
      for (double fx : {patch.left + inset_x, patch.right - inset_x}) {
        for (double fy : {patch.top + inset_y, patch.bottom - inset_y}) {
          const auto [row, column] = ribbon_point(cut, i, crops[i], fx, fy);
          for (std::size_t c = 0; c < 3; ++c) {
            // Linear values against the common base above the scanner's
            // black offset: 300 + light ÷ base × (scale − 300).
            const double expected =
                kScanBlackOffset + light[c] / strip.base[c] * (kRibbonFilmBase[c] - kScanBlackOffset);
            const double got = ribbon.at(static_cast<std::uint64_t>(row), static_cast<std::uint64_t>(column), c);
            EXPECT_NEAR(got, expected, expected * 0.04 + 3)
                << "frame " << i << " patch " << patch.name << " at " << fx << ", " << fy << " channel " << c;
          }
        }
      }
    }
  }
}

TEST(RibbonRoll, FileIsANpyArrayWrittenWhole) {
  Roll roll;
  roll.add(syn::standard_strip(160, 120), syn::RawKind::linear);
  roll.add(syn::standard_strip(160, 120), syn::RawKind::linear);
  roll.open();
  const RibbonCut cut = make_ribbon(roll.scans, roll.frame_crops(), roll.ribbon(), {});
  const std::vector<std::uint8_t> bytes = file_bytes(roll.ribbon());
  ASSERT_GE(bytes.size(), 10u);
  EXPECT_EQ(std::memcmp(bytes.data(), "\x93NUMPY\x01\x00", 8), 0);
  const std::size_t header_length = bytes[8] | bytes[9] << 8;
  EXPECT_EQ((10 + header_length) % 64, 0u);
  const std::string header(bytes.begin() + 10, bytes.begin() + 10 + static_cast<std::ptrdiff_t>(header_length));
  const std::string dict = "{'descr': '<u2', 'fortran_order': False, 'shape': (" + std::to_string(cut.length) +
                           ", " + std::to_string(cut.width) + ", 3), }";
  EXPECT_EQ(header.substr(0, dict.size()), dict);
  EXPECT_EQ(header.find_first_not_of(' ', dict.size()), header.size() - 1);
  EXPECT_EQ(header.back(), '\n');
  EXPECT_EQ(bytes.size(), 10 + header_length + cut.length * cut.width * 6);
  EXPECT_EQ(cut.length, 2 * 92u);  // frames of 112 × 92 one after the other

  // The open file the cut hands back maps as the same array.
  ASSERT_TRUE(cut.file);
  const auto mapping = map_ribbon_file(*cut.file);
  EXPECT_TRUE(std::equal(mapping->bytes().begin(), mapping->bytes().end(), bytes.begin(), bytes.end()));
}

TEST(RibbonRoll, CameraRollShapesTheGreyRamp) {
  Roll roll;
  roll.add(syn::standard_strip(480, 320, 2.0), syn::RawKind::camera);
  roll.add(syn::standard_strip(480, 320, 0.0), syn::RawKind::camera);
  roll.open();
  // The boxes proposed on opening, as the user would confirm them.
  std::vector<SkewedBox> crops;
  for (const Scan &scan : roll.scans) crops.push_back({scan.top, scan.bottom, scan.left, scan.right, scan.angle});
  EXPECT_NEAR(roll.scans[0].angle, 2.0f, 0.2f);
  const RibbonCut cut = make_ribbon(roll.scans, crops, roll.ribbon(), {});
  const ReadRibbon ribbon = read_ribbon_file(roll.ribbon());
  for (std::size_t i = 0; i < 2; ++i) {
    // Brighter scene greys are denser on the negative: lower counts along the
    // ramp in every channel.
    std::array<double, 3> previous = {1e9, 1e9, 1e9};
    for (std::size_t g = 0; g < 6; ++g) {
      const syn::Patch &patch = roll.strips[i].patches[g];
      // The proposed box lies a fiftieth inside the frame; aim at the patch
      // centre in frame fractions.
      const syn::FilmStrip &strip = roll.strips[i];
      const double fw = strip.frame_right - strip.frame_left, fh = strip.frame_bottom - strip.frame_top;
      const double cx = strip.frame_left + fw * (patch.left + patch.right) / 2;
      const double cy = strip.frame_top + fh * (patch.top + patch.bottom) / 2;
      const SkewedBox &box = crops[i];
      const double box_cx = static_cast<double>(box.left + box.right) / 2 - strip.width / 2.0;
      const double box_cy = static_cast<double>(box.top + box.bottom) / 2 - strip.height / 2.0;
      const double fx = (cx - strip.width / 2.0 - box_cx) / static_cast<double>(box.right - box.left) + 0.5;
      const double fy = (cy - strip.height / 2.0 - box_cy) / static_cast<double>(box.bottom - box.top) + 0.5;
      const auto [row, column] = ribbon_point(cut, i, box, fx, fy);
      for (std::size_t c = 0; c < 3; ++c) {
        const double v = ribbon.at(static_cast<std::uint64_t>(row), static_cast<std::uint64_t>(column), c);
        EXPECT_LT(v, previous[c]) << "frame " << i << " " << patch.name << " channel " << c;
        EXPECT_GT(v, 0.0);
        previous[c] = v;
      }
    }
  }
}

TEST(RibbonRoll, ProgressReportsFramePairs) {
  Roll roll;
  for (int i = 0; i < 5; ++i) roll.add(syn::standard_strip(64, 48), syn::RawKind::linear);
  roll.open();
  std::vector<std::pair<std::string, double>> reports;
  make_ribbon(roll.scans, roll.frame_crops(), roll.ribbon(),
              [&](std::string_view step, double fraction) { reports.emplace_back(step, fraction); });
  EXPECT_EQ(reports, (std::vector<std::pair<std::string, double>>{
                         {"Framing 2/5", 0.0}, {"Framing 4/5", 0.4}, {"Framing 5/5", 0.8}}));
}

TEST(RibbonRoll, SameBytesWithOneThreadOrMany) {
  Roll roll;
  for (double angle : {1.0, -1.5, 0.0}) roll.add(syn::standard_strip(240, 160, angle), syn::RawKind::camera);
  roll.add(syn::standard_strip(160, 240), syn::RawKind::linear);
  roll.open();
  std::vector<SkewedBox> crops;
  for (const Scan &scan : roll.scans) crops.push_back({scan.top, scan.bottom, scan.left, scan.right, scan.angle});
  std::vector<std::uint8_t> one, many;
  {
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, 1);
    make_ribbon(roll.scans, crops, roll.ribbon(), {});
    one = file_bytes(roll.ribbon());
  }
  {
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, 8);
    make_ribbon(roll.scans, crops, roll.ribbon(), {});
    many = file_bytes(roll.ribbon());
  }
  ASSERT_GT(one.size(), 128u);
  EXPECT_EQ(one, many);
}

TEST(RibbonRoll, NewCutNeverChangesAMappedRibbon) {
  Roll roll;
  roll.add(syn::standard_strip(160, 120), syn::RawKind::linear);
  roll.add(syn::standard_strip(120, 160), syn::RawKind::linear);
  roll.open();
  const RibbonCut first = make_ribbon(roll.scans, roll.frame_crops(), roll.ribbon(), {});
  const std::vector<std::uint8_t> first_bytes = file_bytes(roll.ribbon());
  const auto held = map_ribbon_file(*first.file);

  // Another cut with other boxes replaces the file while the first is mapped.
  std::vector<SkewedBox> smaller = roll.frame_crops();
  for (auto &box : smaller) box.bottom -= 20;
  const RibbonCut second = make_ribbon(roll.scans, smaller, roll.ribbon(), {});
  EXPECT_NE(second.length, first.length);

  // The old mapping and the old open file still read the first cut.
  EXPECT_TRUE(std::equal(held->bytes().begin(), held->bytes().end(), first_bytes.begin(), first_bytes.end()));
  const auto again = map_ribbon_file(*first.file);
  EXPECT_EQ(parse_npy_header(again->bytes()).shape[0], first.length);
  // The path now holds the second cut, and nothing was left beside it.
  EXPECT_EQ(read_ribbon_file(roll.ribbon()).length, second.length);
  std::vector<std::string> names;
  for (const auto &entry : fs::directory_iterator(roll.work())) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"ribbon.npy", "scan_000.jpg", "scan_000.npy", "scan_001.jpg",
                                             "scan_001.npy"}));
}

TEST(RibbonRoll, Failures) {
  Roll roll;
  roll.add(syn::standard_strip(160, 120), syn::RawKind::linear);
  roll.add(syn::standard_strip(160, 120), syn::RawKind::linear);
  roll.open();
  const std::vector<SkewedBox> crops = roll.frame_crops();

  EXPECT_EQ(failure_text([&] { make_ribbon(roll.scans, {crops[0]}, roll.ribbon(), {}); }), "1 boxes for 2 scans");
  const fs::path nowhere = roll.dir / "missing" / "ribbon.npy";
  EXPECT_EQ(failure_text([&] { make_ribbon(roll.scans, crops, nowhere, {}); }),
            nowhere.string() + ": No such file or directory");

  // A good ribbon first: failed cuts must leave it as it is.
  make_ribbon(roll.scans, crops, roll.ribbon(), {});
  const std::vector<std::uint8_t> good = file_bytes(roll.ribbon());

  // The second raw replaced by one of another size.
  syn::write_file(roll.files[1], syn::linear_dng(syn::standard_strip(162, 120)));
  EXPECT_EQ(failure_text([&] { make_ribbon(roll.scans, crops, roll.ribbon(), {}); }),
            roll.files[1].string() + ": changed since the folder was opened");

  // The raw gone: the decoder's text after the path.
  fs::remove(roll.files[1]);
  const std::string gone = failure_text([&] { make_ribbon(roll.scans, crops, roll.ribbon(), {}); });
  EXPECT_TRUE(gone.starts_with(roll.files[1].string() + ": ")) << gone;

  EXPECT_EQ(file_bytes(roll.ribbon()), good);
  std::size_t files = 0;
  for ([[maybe_unused]] const auto &entry : fs::directory_iterator(roll.work())) ++files;
  EXPECT_EQ(files, 5u);  // the ribbon and the four cache files, no part-written file
}

}  // namespace
}  // namespace korvel
