// The Quorix 2.4 engine path on a small synthetic roll: the warning when its
// scene balance cannot run, the balanced rows, the frame analysis that
// applies an edit's offsets once, and the render.
#include "quorix24_engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "colour_noise.h"
#include "cut_roll.h"
#include "pixel_maps.h"
#include "npy.h"
#include "builtin_cubes.h"
#include "quorix24.h"
#include "quorix24_lut.h"
#include "oem_paths.h"
#include "sba_stage.h"
#include "tcdfs_stage.h"
#include "temp_dir.h"

namespace korvel {
namespace {

using testing::TempDir;

const std::filesystem::path kAssets = KORVEL_ASSETS_DIR;

class Quorix24EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings_.resources_dir = resources_.path();
    settings_.work_dir = work_.path();
    settings_.raw_folder = true;
    settings_.sba = false;  // no emulated scene balance in these tests
    std::filesystem::create_directories(resources_ / "profiles");
    for (const char *name : {"rpd_24.pf", "romm.pf"})
      std::filesystem::copy_file(kAssets / "profiles" / name, resources_ / "profiles" / name);
  }

  RollInput input_for(std::size_t frames, bool with_balance, std::size_t along = 120, std::size_t across = 160) {
    const std::size_t rows = along * frames, columns = across;
    std::vector<std::uint16_t> samples(rows * columns * 3);
    for (std::size_t i = 0; i < samples.size(); ++i) {
      const std::size_t y = i / (columns * 3), x = (i / 3) % columns, c = i % 3;
      samples[i] = static_cast<std::uint16_t>(6000 + 150 * (y % along) * 120 / along + 80 * x * 160 / across +
                                              4000 * c + 900 * (y / along));
    }
    RollInput input;
    input.ribbon_path = work_ / "ribbon.npy";
    NpyWriter writer(input.ribbon_path, {rows, columns, 3}, 1 << 16);
    writer.write(samples);
    writer.close();
    for (std::size_t i = 0; i < frames; ++i)
      input.frame_centres.push_back(static_cast<std::int64_t>(along * i + along / 2));
    input.window_width = static_cast<std::int64_t>(along);
    input.film_base = {7200, 15000, 27000};
    if (with_balance) input.fixed_balance = GainOffset{{1.0f, 1.0f, 1.0f}, {30.0f, -20.0f, 10.0f}};
    input.engine = EngineKind::quorix24;
    return input;
  }

  // The older library build, its data folder and its pcode where the
  // engine looks for them; `with_setup` false leaves the setup file out.
  void install_tcdfs(bool with_setup) {
    settings_.sba = true;
    const std::filesystem::path data = oem_tcdfs_data_dir(resources_.path());
    std::filesystem::create_directories(data);
    std::filesystem::copy_file(KORVEL_IMAU_QUORIX24_DLL, oem_tcdfs_dll_path(resources_.path()));
    if (with_setup) std::filesystem::copy_file(kAssets / "oem" / "quorix24" / "TCDFS" / "tcdfs.su", data / "tcdfs.su");
    const std::filesystem::path pcode = oem_tcdfs_data_path(data, "dls_1.7.pcode");
    std::filesystem::create_directories(pcode.parent_path());
    std::filesystem::copy_file(kAssets / "oem" / "orvane" / "sba" / "Pcode" / "pcode-dls_1.7", pcode);
  }

  TempDir resources_;
  TempDir work_;
  RollSettings settings_;
};

Image16 copy_of(const Image16 &image) {
  Image16 copy = Image16::zeros(image.rows, image.columns, image.channels);
  for (std::size_t y = 0; y < image.rows; ++y)
    for (std::size_t x = 0; x < image.columns; ++x)
      for (std::size_t c = 0; c < image.channels; ++c) copy.at(y, x, c) = image.at(y, x, c);
  return copy;
}

bool same_samples(const Image16 &a, const Image16 &b) {
  if (a.rows != b.rows || a.columns != b.columns || a.channels != b.channels) return false;
  for (std::size_t y = 0; y < a.rows; ++y)
    for (std::size_t x = 0; x < a.columns; ++x)
      for (std::size_t c = 0; c < a.channels; ++c)
        if (a.at(y, x, c) != b.at(y, x, c)) return false;
  return true;
}

// Runs first in this process: the warning is printed once, naming what the
// roll falls back to, and not again for a second roll.
TEST_F(Quorix24EngineTest, WarnsOnceWhenTheSceneBalanceCannotRun) {
  ::testing::internal::CaptureStderr();
  auto roll = assemble_cut_roll(settings_, input_for(2, false), Progress());
  auto again = assemble_cut_roll(settings_, input_for(2, true), Progress());
  const std::string printed = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(printed,
            "WARNING: Quorix 2.4 TCDFS did not run (oem/quorix24/ missing, OEM SBA off, or it failed); using no "
            "scene balance\n");
  EXPECT_FALSE(roll->analysis.has_value());
  EXPECT_TRUE(roll->colour.has_value());
}

// With its resources in place the roll is balanced by TCDFS in the older
// library build: three values per frame and the scanner tables, as the stage
// gives them for the roll's analysis images.
TEST_F(Quorix24EngineTest, TheRollIsBalancedByTheOlderLibrary) {
  install_tcdfs(true);
  auto roll = assemble_cut_roll(settings_, input_for(3, false, 400, 300), Progress());
  ASSERT_TRUE(roll->analysis.has_value());
  ASSERT_EQ(roll->analysis->balance.size(), 3u);
  ASSERT_TRUE(roll->analysis->scp_luts.has_value());

  MappedRibbon ribbon = map_ribbon(roll->input.ribbon_path);
  std::vector<TcdfsFrame> frames;
  for (const FrameBox &box : frame_boxes(ribbon.view, roll->windows))
    frames.push_back(oem_tcdfs_frame(oem_sba_frame_image(box.view, roll->colour->polynomial, roll->colour->density,
                                                         kTcdfsImageRows, kTcdfsImageColumns)));
  const TcdfsBalance direct = oem_tcdfs_run(oem_tcdfs_dll_path(resources_.path()),
                                            oem_tcdfs_data_dir(resources_.path()), frames, {},
                                            roll->input.sba_options, 1);
  EXPECT_EQ(roll->analysis->balance, direct.balance);
  EXPECT_EQ(roll->analysis->scp_luts, direct.luts);
}

// A stage failure is logged with its text and the roll goes on without it.
TEST_F(Quorix24EngineTest, AFailedSceneBalanceIsLoggedAndTheRollGoesOn) {
  install_tcdfs(false);
  ::testing::internal::CaptureStderr();
  auto roll = assemble_cut_roll(settings_, input_for(2, false, 400, 300), Progress());
  const std::string printed = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(printed.find("OEM TCDFS failed: SbuReadSetupFile failed, return code 0x189e\n"), std::string::npos)
      << printed;
  EXPECT_FALSE(roll->analysis.has_value());
}

TEST_F(Quorix24EngineTest, RowsLeaveTheContrastOutAndApplyOffsetsAndBalance) {
  auto roll = assemble_cut_roll(settings_, input_for(1, true), Progress());
  MappedRibbon ribbon = map_ribbon(roll->input.ribbon_path);
  const RibbonView frame = frame_boxes(ribbon.view, roll->windows)[0].view;

  // Without the unmixing of a folder of raws (its own test below).
  ColourSetup mixed = *roll->colour;
  mixed.unmixing.reset();
  const FrameRows plain = quorix24_rows(frame, *roll->colour, nullptr, std::nullopt, std::nullopt);
  const FrameRows balanced = quorix24_rows(frame, mixed, nullptr, roll->input.fixed_balance, std::nullopt);
  EditValues edit;
  edit.red = 100;
  edit.brightness = -50;
  const FrameRows offset = quorix24_rows(frame, *roll->colour, nullptr, std::nullopt, edit);
  EditValues with_contrast = edit;
  with_contrast.contrast = 300;
  const FrameRows contrast = quorix24_rows(frame, *roll->colour, nullptr, std::nullopt, with_contrast);

  ASSERT_EQ(plain.size(), frame.rows);
  ASSERT_EQ(plain[0].size(), frame.columns * 3);
  EXPECT_EQ(offset, contrast) << "the rows are built with contrast 0";
  const std::array<float, 3> shift = edit_offsets(edit);
  const std::array<float, 3> gain_offset = roll->input.fixed_balance->offset;
  for (std::size_t y : {0u, 60u, 119u}) {
    for (std::size_t i = 0; i < plain[y].size(); ++i) {
      const float v = plain[y][i];
      EXPECT_EQ(offset[y][i], std::clamp(v + shift[i % 3], 0.0f, 4095.0f));
      EXPECT_EQ(balanced[y][i], std::clamp(v * 1.0f + gain_offset[i % 3], 0.0f, 4095.0f));
    }
  }

  // Sharpening replaces each row by its unsharp mask of the unsharpened rows.
  EditValues sharp;
  sharp.sharpness = 50;
  const FrameRows sharpened = quorix24_rows(frame, *roll->colour, nullptr, std::nullopt, sharp);
  const FrameRows unsharpened = quorix24_rows(frame, *roll->colour, nullptr, std::nullopt, EditValues{});
  EXPECT_EQ(sharpened[7], sharpen_row(unsharpened, 7, 0.5f));
}

TEST_F(Quorix24EngineTest, WithAnUnmixingTheRowsCarryEachChannelsOwnDensity) {
  // A folder of raws is read through a borrowed scanner's matrix, which
  // takes some of each channel's density from the other two: the table
  // printed its colours some 1.3 times the scene's and skin and yellows
  // toward red. Balanced, each pixel's departure from its grey goes back
  // through the matrix's inverse; a grey stays where it is.
  auto roll = assemble_cut_roll(settings_, input_for(1, true), Progress());
  MappedRibbon ribbon = map_ribbon(roll->input.ribbon_path);
  const RibbonView frame = frame_boxes(ribbon.view, roll->windows)[0].view;
  EXPECT_TRUE(roll->colour->unmixing.has_value()) << "a folder of raws without a scanner archive";
  ColourSetup mixed = *roll->colour;
  mixed.unmixing.reset();
  ColourSetup own = mixed;
  own.unmixing = polynomial_unmixing(mixed.polynomial);
  const FrameRows plain = quorix24_rows(frame, mixed, nullptr, roll->input.fixed_balance, std::nullopt);
  const FrameRows unmixed = quorix24_rows(frame, own, nullptr, roll->input.fixed_balance, std::nullopt);
  const UnmixingMatrix &u = *own.unmixing;
  std::size_t coloured = 0;
  for (std::size_t y : {0u, 60u, 119u})
    for (std::size_t x = 0; x < frame.columns; ++x) {
      const float *v = &plain[y][3 * x];
      const double grey = (static_cast<double>(v[0]) + v[1] + v[2]) / 3.0;
      if (std::abs(v[0] - grey) > 20.0) ++coloured;
      for (std::size_t k = 0; k < 3; ++k) {
        double want = grey;
        for (std::size_t j = 0; j < 3; ++j) want += u[k][j] * (v[j] - grey);
        EXPECT_NEAR(unmixed[y][3 * x + k], std::clamp(want, 0.0, 4095.0), 0.01) << y << "," << x << "," << k;
      }
    }
  EXPECT_GT(coloured, 0u);
  const std::array<float, 3> grey{1500.0f, 1500.0f, 1500.0f};
  for (std::size_t k = 0; k < 3; ++k) {
    double moved = 0.0;
    for (std::size_t j = 0; j < 3; ++j) moved += u[k][j] * (grey[j] - 1500.0f);
    EXPECT_EQ(moved, 0.0);
  }
}

TEST_F(Quorix24EngineTest, FrameAnalysisRowsDoNotDependOnTheEditAndOffsetsEnterOnce) {
  auto roll = assemble_cut_roll(settings_, input_for(1, true), Progress());
  MappedRibbon ribbon = map_ribbon(roll->input.ribbon_path);
  const RibbonView frame = frame_boxes(ribbon.view, roll->windows)[0].view;
  EditValues first;
  first.red = 200;
  first.sharpness = 80;
  EditValues second;
  second.blue = -300;
  second.contrast = 500;

  const Engine &engine = *roll->engine;
  ASSERT_TRUE(engine.wants_frame_analysis(false));
  ASSERT_FALSE(engine.wants_frame_analysis(true));
  const auto rows_first = engine.analyse_frame(*roll, 0, frame, first);
  const auto rows_second = engine.analyse_frame(*roll, 0, frame, second);
  ASSERT_TRUE(rows_first && rows_second);
  EXPECT_EQ(*rows_first, *rows_second);
  ASSERT_TRUE(roll->fallback_balances.has_value());
  EXPECT_EQ(*rows_first, quorix24_rows(frame, *roll->colour, nullptr,
                                       quorix24_placed_balance((*roll->fallback_balances)[0]), std::nullopt));

  // The analysis of an edit is that of the edit-free rows shifted once by the
  // edit's offsets.
  const auto analysis = engine.frame_offsets(*rows_first, first);
  const EbpAnalysis once = quorix24_analyse(*rows_first, edit_offsets(first));
  EXPECT_EQ(analysis->ebp.mean_level, once.mean_level);
  EXPECT_EQ(analysis->ebp.noise, once.noise);
  const auto plain = engine.frame_offsets(*rows_first, std::nullopt);
  const EbpAnalysis none = quorix24_analyse(*rows_first, std::nullopt);
  EXPECT_EQ(plain->ebp.mean_level, none.mean_level);
  EXPECT_NE(analysis->ebp.mean_level, plain->ebp.mean_level) << "a red offset must move the mean level";
}

// Without its scene balance the engine takes the frame's fallback balance,
// or else the roll's fixed balance, and moves its exposure from where the
// develop render prints 18 % grey to where this engine's table does; the
// gains stay. A frame balance is used as it is, or with the roll's layer
// gains, or at the roll's neutral; no balance at all stays none.
TEST_F(Quorix24EngineTest, TheFixedBalanceIsPlacedOnTheTablesGrey) {
  auto roll = assemble_cut_roll(settings_, input_for(1, true), Progress());
  ASSERT_FALSE(roll->analysis.has_value());
  ASSERT_TRUE(roll->fallback_balances.has_value());
  EXPECT_EQ(quorix24_gain_offset(*roll, 0), quorix24_placed_balance((*roll->fallback_balances)[0]));
  roll->fallback_balances.reset();
  roll->input.fixed_balance = GainOffset{{0.98f, 1.0f, 1.03f}, {30.0f, -20.0f, 10.0f}};
  const std::optional<GainOffset> placed = quorix24_gain_offset(*roll, 0);
  ASSERT_TRUE(placed.has_value());
  EXPECT_EQ(placed->gain, (std::array<float, 3>{0.98f, 1.0f, 1.03f}));
  for (std::size_t c = 0; c < 3; ++c)
    EXPECT_FLOAT_EQ(placed->offset[c], roll->input.fixed_balance->offset[c] - 264.375f) << c;

  // A neutral tone at the develop render's 18 % grey, placed, is the table's
  // own 18 % grey node (29552, 29130, 29001 of 65535); unplaced it is a light
  // tone on the table's shoulder.
  const float aim = static_cast<float>(kGreyAimWorking);
  const GainOffset identity;
  const GainOffset moved = quorix24_placed_balance(identity);
  const FrameRows at_aim{{aim * moved.gain[0] + moved.offset[0], aim * moved.gain[1] + moved.offset[1],
                          aim * moved.gain[2] + moved.offset[2]},
                         {aim, aim, aim}};
  const Quorix24Planes out = lut_rows_to_planes(at_aim, std::nullopt, false, true);
  ASSERT_TRUE(out.floats.has_value());
  const std::array<float, 3> node{29552.0f, 29130.0f, 29001.0f};
  for (std::size_t c = 0; c < 3; ++c) {
    EXPECT_NEAR(out.floats->planes[c][0], node[c] / 257.0f, 0.01f) << c;
    EXPECT_GT(out.floats->planes[c][1], 0.7f * 255.0f) << c;
  }

  roll->analysis = RollAnalysis{};
  roll->analysis->balance = {{12.0f, -4.0f, 7.0f}};
  const std::optional<GainOffset> framed = quorix24_gain_offset(*roll, 0);
  ASSERT_TRUE(framed.has_value());
  EXPECT_EQ(framed->gain, (std::array<float, 3>{1.0f, 1.0f, 1.0f}));
  EXPECT_EQ(framed->offset, (std::array<float, 3>{12.0f, -4.0f, 7.0f}));
  // With the roll's layer gains, the frame's offsets are followed by them.
  roll->layer_gains = LayerGains{{1.1f, 1.0f, 0.9f}, {1800.0f, 1790.0f, 1810.0f}};
  const std::optional<GainOffset> layered = quorix24_gain_offset(*roll, 0);
  ASSERT_TRUE(layered.has_value());
  EXPECT_EQ(*layered, with_layer_gains({12.0f, -4.0f, 7.0f}, *roll->layer_gains));
  // At the roll's neutral the frame keeps its balance's level and takes the
  // roll's colour: the neutral lands on one value in every channel.
  roll->roll_neutral = RollNeutral{{1.1f, 1.0f, 0.9f}, {1500.0f, 1600.0f, 1700.0f}};
  const std::optional<GainOffset> neutral = quorix24_gain_offset(*roll, 0);
  ASSERT_TRUE(neutral.has_value());
  const float level = (1512.0f + 1596.0f + 1707.0f) / 3.0f;
  for (std::size_t c = 0; c < 3; ++c)
    EXPECT_NEAR(neutral->gain[c] * roll->roll_neutral->centre[c] + neutral->offset[c], level, 0.01f) << c;
  EXPECT_EQ(neutral->gain, roll->roll_neutral->gain);
  roll->roll_neutral.reset();
  roll->layer_gains.reset();

  roll->analysis.reset();
  roll->input.fixed_balance.reset();
  EXPECT_FALSE(quorix24_gain_offset(*roll, 0).has_value());
}

TEST_F(Quorix24EngineTest, RendersThroughTheConversionWithContrastLast) {
  auto roll = assemble_cut_roll(settings_, input_for(2, true), Progress());
  MappedRibbon ribbon = map_ribbon(roll->input.ribbon_path);
  const RibbonView frame = frame_boxes(ribbon.view, roll->windows)[1].view;
  const Engine &engine = *roll->engine;

  EditValues edit;
  edit.green = 150;
  const RenderedFrame flat = engine.render_frame(*roll, 1, frame, edit, nullptr, 1);
  ASSERT_EQ(flat.image.rows, frame.rows);
  ASSERT_EQ(flat.image.columns, frame.columns);
  ASSERT_EQ(flat.image.channels, 3u);
  ASSERT_TRUE(roll->fallback_balances.has_value());
  const FrameRows rows =
      quorix24_rows(frame, *roll->colour, nullptr, quorix24_placed_balance((*roll->fallback_balances)[1]), edit);
  // The camera's colour noise is smoothed for the conversion, over a reach
  // that shrinks with the picture given.
  EXPECT_TRUE(same_samples(flat.image, quorix24_convert(rows, roll->ebp_noise, colour_noise_radius(1))));
  EXPECT_FALSE(same_samples(flat.image, quorix24_convert(rows, roll->ebp_noise)));
  EXPECT_TRUE(same_samples(engine.render_frame(*roll, 1, frame, edit, nullptr, 2).image,
                           quorix24_convert(rows, roll->ebp_noise, colour_noise_radius(2))));
  EXPECT_EQ(eight_bit_form(flat).at(10, 20, 1), flat.image.at(10, 20, 1) >> 8);

  // Contrast acts only through the final curve.
  EditValues contrasty = edit;
  contrasty.contrast = 300;
  const RenderedFrame steep = engine.render_frame(*roll, 1, frame, contrasty, nullptr, 1);
  Image16 expected = copy_of(flat.image);
  quorix24_contrast(expected, 300);
  EXPECT_TRUE(same_samples(steep.image, expected));
  EXPECT_FALSE(same_samples(steep.image, flat.image));

  // With an analysis made earlier, the conversion uses it.
  const auto analysis = engine.frame_offsets(*engine.analyse_frame(*roll, 1, frame, edit), edit);
  const RenderedFrame analysed = engine.render_frame(*roll, 1, frame, edit, analysis.get(), 1);
  EXPECT_TRUE(
      same_samples(analysed.image, quorix24_convert_with(rows, analysis->ebp, roll->ebp_noise, colour_noise_radius(1))));
}

TEST_F(Quorix24EngineTest, AMissingLookProfileFailsTheRenderWithItsText) {
  auto roll = assemble_cut_roll(settings_, input_for(1, true), Progress());
  MappedRibbon ribbon = map_ribbon(roll->input.ribbon_path);
  const RibbonView frame = frame_boxes(ribbon.view, roll->windows)[0].view;
  EditValues edit;
  edit.tone = 3;  // sepia: its profile is not in this resource folder
  EXPECT_THROW(roll->engine->render_frame(*roll, 0, frame, edit, nullptr, 1), Failure);
  EXPECT_EQ(roll->quorix24_look_cubes.size(), 0u) << "a failed build leaves nothing cached";
}

TEST_F(Quorix24EngineTest, MonoRollsRenderLikeTheDevelopPath) {
  RollInput input = input_for(1, true);
  input.film_kind = kFilmMono1;
  auto roll = assemble_cut_roll(settings_, input, Progress());
  ASSERT_TRUE(roll->mono);
  MappedRibbon ribbon = map_ribbon(roll->input.ribbon_path);
  const RibbonView frame = frame_boxes(ribbon.view, roll->windows)[0].view;
  EditValues edit;
  edit.brightness = 120;
  const RenderedFrame rendered = roll->engine->render_frame(*roll, 0, frame, edit, nullptr, 1);
  const RenderedFrame developed = render_frame_develop(*roll, 0, frame, edit, 1);
  EXPECT_TRUE(same_samples(rendered.image, developed.image));
}

}  // namespace
}  // namespace korvel
