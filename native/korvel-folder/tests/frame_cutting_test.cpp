// Cutting a small synthetic roll: the work folder afterwards, the roll input,
// the preview of the strip, the progress as `pf_frame` passes it on, and the
// failures.
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "c_strings.h"
#include "dng.h"
#include "failure.h"
#include "failure_text.h"
#include "film_strip.h"
#include "frame_cutting.h"
#include "npy.h"
#include "opened_roll.h"
#include "raw_folder.h"
#include "sba_stage.h"
#include "temp_dir.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;
namespace syn = korvel::synthetic;
using testing::TempDir;

std::mutex reports_lock;
std::vector<std::pair<std::string, double>> reports;

void on_progress(const char *step, double fraction) {
  std::lock_guard guard(reports_lock);
  reports.emplace_back(step, fraction);
  free_result_string(const_cast<char *>(step));
}

using testing::failure_text;

using testing::Jpeg;
using testing::read_jpeg;

// A folder of linear raws opened as `pf_open` would, with a resource folder
// and roll settings for a folder of raws.
struct Roll : testing::OpenedRoll {
  RollSettings settings;

  explicit Roll(std::size_t count, std::uint32_t w = 200, std::uint32_t h = 140) {
    for (std::size_t i = 0; i < count; ++i) add(syn::standard_strip(w, h), syn::RawKind::linear);
    settings.resources_dir = dir / "resources";
    settings.work_dir = work();
    settings.raw_folder = true;
    open();
  }
  // The whole raw as every frame's box, so that the geometry below is the
  // strips' own rather than what frame finding proposed.
  std::vector<SkewedBox> crops() const {
    std::vector<SkewedBox> out;
    for (const Scan &scan : scans) out.push_back({0, scan.h, 0, scan.w, 0.0f});
    return out;
  }
  CutResult cut(const Progress &progress = Progress()) {
    return cut_raw_folder(settings, scans, crops(), kFilmColourNegative, progress, dir / "raws");
  }
  // The engine profile files that make a colour setup possible.
  void add_profiles() {
    dir.write("resources/profiles/rpd.pf", "profile");
    dir.write("resources/profiles/rpd_24.pf", "profile");
  }
  void add_scene_balance_folder() { dir.write("resources/oem/orvane/sba/SbaDPI/sba.map", ""); }
};

TEST(FrameCutting, PreviewStep) {
  struct Case {
    std::uint64_t length, width, step;
  } cases[] = {{40000, 3000, 6}, {9000, 1200, 2}, {0, 0, 1}, {20001, 100, 2}, {100, 1250, 3}, {100, 1249, 2}};
  for (const auto &c : cases) EXPECT_EQ(ribbon_preview_step(c.length, c.width), c.step) << c.length << " " << c.width;
}

TEST(FrameCutting, SmallRibbonTakesEveryStepthRowAndColumn) {
  std::vector<std::uint16_t> samples(7 * 5 * 3);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::uint16_t>(i);
  const auto view = ImageOf<const std::uint16_t>::row_major(samples.data(), 7, 5, 3);
  const Image16 small = small_ribbon(view, 3);
  ASSERT_EQ(small.rows, 3u);
  ASSERT_EQ(small.columns, 2u);
  for (std::size_t y = 0; y < 3; ++y)
    for (std::size_t x = 0; x < 2; ++x)
      for (std::size_t c = 0; c < 3; ++c) EXPECT_EQ(small.at(y, x, c), view.at(3 * y, 3 * x, c));
}

TEST(FrameCutting, WithoutColourSetupTheFallbackPreviewIsWritten) {
  Roll roll(3);
  roll.dir.write("work/ir_ribbon.npy", "stale");
  roll.dir.write("work/ir_noise.npy", "stale");
  roll.dir.write("work/frame_0001.jpg", "leftover");
  const CutResult result = roll.cut();

  // The work folder: the ribbon, the preview, the scans' caches; the
  // infrared files and the leftovers of earlier work are gone.
  std::vector<std::string> names;
  for (const auto &entry : fs::directory_iterator(roll.settings.work_dir))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"preview.jpg", "ribbon.npy", "scan_000.jpg", "scan_000.npy",
                                             "scan_001.jpg", "scan_001.npy", "scan_002.jpg", "scan_002.npy"}));

  // The roll input of a colour negative without a roll balance.
  const RollInput &input = result.input;
  EXPECT_EQ(input.ribbon_path, roll.settings.work_dir / "ribbon.npy");
  EXPECT_FALSE(input.fixed_balance);
  EXPECT_FALSE(input.sba_map);
  EXPECT_FALSE(input.sba_options.has_dmin);
  EXPECT_EQ(input.film_base, (std::array<float, 3>{7200, 15000, 27000}));
  EXPECT_EQ(input.film_kind, kFilmColourNegative);
  EXPECT_TRUE(input.auto_levels);
  EXPECT_FALSE(input.frame_widths);
  EXPECT_FALSE(input.prescan_centres);
  EXPECT_EQ(input.rotation, 0);
  EXPECT_FALSE(input.has_infrared);

  // Whole raws as the boxes: frames of 200 × 140.
  EXPECT_EQ(result.ribbon_width, 200u);
  EXPECT_EQ(result.ribbon_length, 420u);
  EXPECT_EQ(result.extents, (std::vector<RibbonExtent>{{0, 140}, {140, 280}, {280, 420}}));
  EXPECT_EQ(result.frame_widths(), (std::vector<std::uint64_t>{140, 140, 140}));
  EXPECT_EQ(result.rotations, (std::vector<std::int32_t>{0, 0, 0}));
  EXPECT_EQ(input.frame_centres, (std::vector<std::int64_t>{70, 210, 350}));
  EXPECT_EQ(input.window_width, 140);
  EXPECT_EQ(result.small_rows, 420u);
  EXPECT_EQ(result.small_columns, 200u);
  EXPECT_EQ(result.small_scale, 1.0);

  // The preview: the strip turned so that the frames run from left to right,
  // a positive in which the scene's grey ramp gets lighter.
  const Jpeg preview = read_jpeg(roll.settings.work_dir / "preview.jpg");
  ASSERT_EQ(preview.width, 420);
  ASSERT_EQ(preview.height, 200);
  for (std::size_t i = 0; i < 3; ++i) {
    const syn::FilmStrip &strip = roll.strips[i];
    int previous = -1;
    for (std::size_t g = 0; g < 6; ++g) {
      const syn::Patch &patch = strip.patches[g];
      const double column = strip.frame_left + (strip.frame_right - strip.frame_left) * (patch.left + patch.right) / 2;
      const double row = strip.frame_top + (strip.frame_bottom - strip.frame_top) * (patch.top + patch.bottom) / 2;
      // Ribbon (row, column) of frame i lands at preview (199 − column, start + row).
      const int y = 199 - static_cast<int>(column), x = static_cast<int>(140 * i + row);
      const int grey = (preview.at(y, x, 0) + preview.at(y, x, 1) + preview.at(y, x, 2)) / 3;
      EXPECT_GT(grey, previous + 5) << "frame " << i << " " << patch.name;
      previous = grey;
    }
  }

  // The ribbon the result keeps open is the one at the path.
  ASSERT_TRUE(result.ribbon_file);
  const auto mapping = map_ribbon_file(*result.ribbon_file);
  EXPECT_EQ(parse_npy_header(mapping->bytes()).shape, (std::vector<std::uint64_t>{420, 200, 3}));

  // The engines on offer for a colour negative: all three, in code order.
  ASSERT_EQ(result.engines.size(), 3u);
  EXPECT_EQ(result.engines[0].id, "quorix3");
  EXPECT_EQ(result.engines[1].id, "quorix3premium");
  EXPECT_EQ(result.engines[2].id, "quorix24");
}

TEST(FrameCutting, WithColourSetupTheRollBalanceIsKept) {
  Roll roll(2);
  roll.add_profiles();
  const CutResult result = roll.cut();
  ASSERT_TRUE(result.input.fixed_balance);
  EXPECT_NE(*result.input.fixed_balance, GainOffset{});  // an orange-masked strip is not neutral
  EXPECT_FALSE(result.input.sba_map);  // no scene-balance folder in the resources
  EXPECT_FALSE(result.input.sba_options.has_dmin);
  const Jpeg preview = read_jpeg(roll.settings.work_dir / "preview.jpg");
  EXPECT_EQ(preview.width, 280);
  EXPECT_EQ(preview.height, 200);
  EXPECT_TRUE(result.engines[0].adjustable);
}

TEST(FrameCutting, SceneBalanceParametersAndFilmBaseValues) {
  Roll roll(1);
  roll.add_profiles();
  roll.add_scene_balance_folder();
  CutResult result = roll.cut();
  ASSERT_TRUE(result.input.sba_map);
  EXPECT_EQ(*result.input.sba_map, std::string(kSbaDefaultDpi));
  ASSERT_TRUE(result.input.sba_options.has_dmin);
  // The film base counts as working values with the folder's polynomial.
  EXPECT_EQ(result.input.sba_options.dmin,
            oem_sba_dmin({7200, 15000, 27000}, quorix24_polynomial(), density_table()));

  roll.settings.sba_dmin = false;
  result = roll.cut();
  EXPECT_TRUE(result.input.sba_map);
  EXPECT_FALSE(result.input.sba_options.has_dmin);
}

TEST(FrameCutting, AnEarlierCutStaysReadableAfterANewOne) {
  Roll roll(2);
  const CutResult first = roll.cut();
  const MappedRibbon held = map_cut_ribbon(first);
  const std::uint16_t corner = held.view.at(0, 0, 1);

  std::vector<SkewedBox> smaller = roll.crops();
  for (auto &box : smaller) box.bottom = box.top + 100;
  const CutResult second = cut_raw_folder(roll.settings, roll.scans, smaller, 0, Progress(), roll.dir / "raws");
  EXPECT_EQ(second.ribbon_length, 200u);

  // The earlier mapping reads on, and the earlier cut maps its own ribbon
  // again even though the path now names the new one.
  EXPECT_EQ(held.view.rows, 280u);
  EXPECT_EQ(held.view.at(0, 0, 1), corner);
  EXPECT_EQ(map_cut_ribbon(first).view.rows, 280u);
  EXPECT_EQ(map_cut_ribbon(second).view.rows, 200u);
  EXPECT_EQ(map_ribbon(roll.settings.work_dir / "ribbon.npy").view.rows, 200u);
}

TEST(FrameCutting, ProgressAsFramePlacementSeesIt) {
  Roll roll(5, 64, 48);
  {
    std::lock_guard guard(reports_lock);
    reports.clear();
  }
  roll.cut(Progress(on_progress).stage(0.0, 0.8));
  const std::vector<std::pair<std::string, double>> expected = {
      {"Framing 2/5", 0.0},         {"Framing 4/5", 0.8 * 0.36}, {"Framing 5/5", 0.8 * 0.72},
      {"Rendering preview", 0.8 * 0.92}, {"Done", 0.8}};
  std::lock_guard guard(reports_lock);
  ASSERT_EQ(reports.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(reports[i].first, expected[i].first);
    EXPECT_NEAR(reports[i].second, expected[i].second, 1e-12) << expected[i].first;
  }
}

TEST(FrameCutting, Failures) {
  Roll roll(2);
  // The work folder cannot be made: a file stands in its way.
  RollSettings blocked = roll.settings;
  roll.dir.write("file");
  blocked.work_dir = roll.dir / "file" / "work";
  EXPECT_EQ(failure_text([&] { cut_raw_folder(blocked, roll.scans, roll.crops(), 0, Progress(), roll.dir / "raws"); }),
            blocked.work_dir.string() + ": " + std::strerror(ENOTDIR));

  // The ribbon's own failures pass through.
  EXPECT_EQ(failure_text([&] {
              cut_raw_folder(roll.settings, roll.scans, {roll.crops()[0]}, 0, Progress(), roll.dir / "raws");
            }),
            "1 boxes for 2 scans");

  // The preview cannot be written.
  fs::create_directories(roll.settings.work_dir / "preview.jpg");
  const std::string text = failure_text([&] { roll.cut(); });
  EXPECT_TRUE(text.starts_with((roll.settings.work_dir / "preview.jpg").string() + ": ")) << text;
}

}  // namespace
}  // namespace korvel
