// The engines: identities, what is on offer, the "adjustable" rule, the
// falloff parameters and the built-in cubes.
#include "engines.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "builtin_cubes.h"
#include "colour.h"
#include "cut_roll.h"
#include "dpi_file.h"
#include "failure.h"
#include "icc.h"
#include "looks.h"
#include "temp_dir.h"

namespace korvel {
namespace {

using testing::TempDir;

// One row per engine pins the strings and the profile table behind it. Quorix 3 and Quorix 3
// Premium share the profile name rpd.pf, and Quorix 2.4 alone brings a default polynomial, so a
// new engine needs its own row here.
TEST(Engines, IdentitiesAndTexts) {
  struct Case {
    EngineKind kind;
    const char *id, *name, *about, *profile;
    bool default_polynomial;
  } cases[] = {
      {EngineKind::quorix3, "quorix3", "Quorix 3",
       "Scene balance per frame. Same as Trelion with Color Correction and Scene Balance on.", "rpd.pf", false},
      {EngineKind::quorix3premium, "quorix3premium", "Quorix 3 Premium", "Contrast and range fitted to each frame.",
       "rpd.pf", false},
      {EngineKind::quorix24, "quorix24", "Quorix 2.4",
       "Better for non traditional rolls like Phoenix or expired film.", "rpd_24.pf", true},
  };
  for (const Case &c : cases) {
    auto engine = engine_for(c.kind);
    EXPECT_EQ(engine->kind(), c.kind);
    EXPECT_EQ(engine_id(c.kind), c.id);
    EXPECT_EQ(engine->name(), c.name);
    EXPECT_EQ(engine->about(), c.about);
    EXPECT_EQ(engine->profile_name(), c.profile);
    // 421824 is 52 * 52 * 52 nodes of three bytes, which is why the table must also unpack as a
    // 52-point cube below.
    EXPECT_EQ(engine->profile_table().size(), 421824u);
    EXPECT_EQ(engine->default_polynomial().has_value(), c.default_polynomial);
    EXPECT_NO_THROW(unpack_cube_bytes(52, engine->profile_table()));
  }
  EXPECT_EQ(engine_for(EngineKind::quorix3)->wants_frame_analysis(false), false);
  // For Quorix 2.4 the answer turns with the argument: analysis is wanted when it is false and not
  // when it is true. Quorix 3 declines even with false.
  EXPECT_EQ(engine_for(EngineKind::quorix24)->wants_frame_analysis(false), true);
  EXPECT_EQ(engine_for(EngineKind::quorix24)->wants_frame_analysis(true), false);
}

// Works on the raw bytes rather than an unpacked cube, so the packing itself is tested along with
// the tones.
TEST(Engines, BuiltInCubesAreFixedAndDiffer) {
  const std::string &q3 = quorix3_output_cube_bytes();
  const std::string &q24 = quorix24_output_cube_bytes();
  EXPECT_EQ(q3.size(), kOutputCubeBytes);
  EXPECT_NE(q3, q24);
  // Black stays black and white white; the grey axis rises until it is
  // white (a print runs out of tones long before the top of the working
  // scale) and never falls.
  const std::size_t grey_step = 3 * (52 * 52 + 52 + 1);
  // Adding 52 * 52 + 52 + 1 nodes moves one step along all three axes at once, so the walk stays
  // on the grey diagonal whichever axis varies fastest. With three bytes a node the step is 8271,
  // and node 51 starts at 51 * 8271 = 421821, three bytes before the end.
  for (const std::string *cube : {&q3, &q24}) {
    EXPECT_EQ(cube->substr(0, 3), std::string(3, '\0'));
    // The last byte is the third channel of the white node. The cast is needed because char may be
    // signed, and 255 would then read as -1.
    EXPECT_EQ(static_cast<unsigned char>((*cube)[kOutputCubeBytes - 1]), 255);
    for (std::size_t i = 1; i < 52; ++i) {
      const auto before = static_cast<unsigned char>((*cube)[(i - 1) * grey_step]);
      const auto now = static_cast<unsigned char>((*cube)[i * grey_step]);
      // Below 255 two equal neighbours already fail, so a flat patch in the shadows or midtones is
      // caught. Once 255 is reached, the remaining nodes must stay there.
      if (before < 255) EXPECT_GT(now, before) << i;
      else EXPECT_EQ(now, 255) << i;
    }
  }
}

// Working values are printing densities: the film base (about 980) must come
// out black and a normally exposed 18 % grey (about 1800) as 18 % grey, with
// room for the scene's highlights above it; a cube that read working values
// as light from 0 put the base at 77 % of white.
TEST(Engines, BuiltInCubesRenderPrintingDensities) {
  struct Case {
    const char *name;
    const std::string &bytes;
  } cases[] = {{"quorix3", quorix3_output_cube_bytes()}, {"quorix24", quorix24_output_cube_bytes()}};
  for (const Case &c : cases) {
    const ColourCube cube = unpack_cube_bytes(kOutputCubePoints, c.bytes);
    // Working values run from 0 to 4095 and the lookup takes them as fractions of that scale, so
    // 1800 goes in as about 0.44 on all three axes.
    auto grey = [&](float working) { return cube_lookup(cube, working / 4095.0f, working / 4095.0f, working / 4095.0f); };
    // The limit is a little above zero, so the film base may print as a near black. The loop
    // covers the three channels, so a colour cast in the base fails too.
    for (float v : grey(980.0f)) EXPECT_LT(v, 0.06f) << c.name;
    // 18 % grey is 0.46 in sRGB.
    for (float v : grey(1800.0f)) EXPECT_NEAR(v, 0.46f, 0.02f) << c.name;
    // Three times as much light (0.26 decades above, about 140 units) is
    // still short of white.
    for (float v : grey(1950.0f)) EXPECT_LT(v, 0.9f) << c.name;
  }
}

// CIELAB chroma and hue (degrees) of an sRGB colour.
std::array<double, 2> chroma_and_hue(const std::array<float, 3> &srgb) {
  const PcsLab lab = srgb_to_pcs_lab(srgb[0], srgb[1], srgb[2]);
  const double a = lab[1] * 65535.0 / 256.0 - 128.0, b = lab[2] * 65535.0 / 256.0 - 128.0;
  return {std::hypot(a, b), std::atan2(b, a) * 180.0 / M_PI};
}

// Encodes linear light as sRGB, channel by channel. For example 0.18 takes the power branch and
// gives about 0.46, the grey level expected of the cubes above.
std::array<float, 3> srgb_of_light(const std::array<double, 3> &light) {
  std::array<float, 3> out{};
  for (std::size_t c = 0; c < 3; ++c) {
    const double v = light[c];
    // Very dark values use the straight segment, where the power curve with its offset would fall
    // below zero as light approaches 0.
    out[c] = static_cast<float>(v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055);
  }
  return out;
}

// A colour of the scene, balanced and at the scene's slope of about 540
// working units a decade, comes out of the cube as strong as the scene had
// it and of its hue, at any level: the print curve is for the greys' tones.
// Printed channel by channel with a saturation of 1.08, colours came out
// 1.07 to 1.18 times as strong as the scene's.
TEST(Engines, BuiltInCubeKeepsTheScenesColours) {
  // The expected colour comes straight from the scene's light and the actual one goes through the
  // cube, so both meet as sRGB and are compared in CIELAB.
  const ColourCube cube = unpack_cube_bytes(kOutputCubePoints, quorix3_output_cube_bytes());
  struct Case {
    const char *name;
    std::array<double, 3> light;
  } cases[] = {{"red", {0.45, 0.05, 0.05}},  {"green", {0.07, 0.35, 0.08}},  {"blue", {0.05, 0.08, 0.40}},
               {"skin", {0.50, 0.32, 0.24}}, {"yellow", {0.60, 0.50, 0.06}}, {"sky", {0.25, 0.35, 0.55}},
               {"wood", {0.30, 0.17, 0.09}}};
  for (const Case &c : cases) {
    // Two stops of exposure move the same colour along the print curve, which shows whether its
    // strength depends on level.
    for (double exposure : {0.25, 0.5, 1.0}) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(exposure));
      std::array<double, 3> scene{};
      std::array<float, 3> working{};
      for (std::size_t k = 0; k < 3; ++k) {
        scene[k] = c.light[k] * exposure;
        // Light of 0.18 has a logarithm of 0 and lands on kGreyAimWorking. The red patch's 0.45 at
        // full exposure is 2.5 times that, 0.398 decades, so it sits about 215 units higher. Light
        // must be above 0, or the logarithm has no finite value.
        working[k] = static_cast<float>((kGreyAimWorking + 540.0 * std::log10(scene[k] / 0.18)) / 4095.0);
      }
      const auto want = chroma_and_hue(srgb_of_light(scene));
      const auto got = chroma_and_hue(cube_lookup(cube, working[0], working[1], working[2]));
      // A ratio is used so that weak and strong colours get the same 5 % tolerance. It needs a
      // chroma well away from 0, so a neutral patch does not belong in the table.
      EXPECT_NEAR(got[0] / want[0], 1.0, 0.05);
      // The angles are subtracted without wrapping round. A patch with a hue close to 180 degrees
      // could give 179 against -179 and fail although the two nearly agree.
      EXPECT_NEAR(got[1], want[1], 3.0);
    }
  }
}

// Samples coefficients from all three rows, including one that must be zero. The comparison is
// exact because both sides are the same float literals, so even a small change to a coefficient
// has to be made here as well.
TEST(Engines, Quorix24Polynomial) {
  ColourPolynomial p = quorix24_polynomial();
  EXPECT_EQ(p.rows[0][0], 0.279705f);
  EXPECT_EQ(p.rows[0][2], -0.0029025f);
  EXPECT_EQ(p.rows[1][9], 435.0f);
  EXPECT_EQ(p.rows[2][0], -0.0291425f);
  EXPECT_EQ(p.rows[2][9], 645.0f);
  EXPECT_EQ(p.rows[1][5], 0.0f);
}

// GoogleTest builds a new fixture for every test, so each one starts with an empty resources
// folder and default settings that point at it.
class EngineOfferTest : public ::testing::Test {
 protected:
  void SetUp() override { settings_.resources_dir = resources_.path(); }
  void add_profile(const char *name) { resources_.write(std::string("profiles/") + name, "profile"); }
  TempDir resources_;
  RollSettings settings_;
};

// Both Quorix 3 engines need rpd.pf and a raw folder, while Quorix 2.4 needs rpd_24.pf and works
// without a raw folder. An archive that is set but unusable blocks all three, whereas leaving it
// unset does no harm.
TEST_F(EngineOfferTest, AdjustableFollowsProfilesArchiveAndRawFolder) {
  struct Case {
    const char *name;
    bool rpd, rpd24, raw_folder, broken_archive;
    bool q3, q24;
  } cases[] = {
      {"no profiles", false, false, true, false, false, false},
      {"raw folder, both profiles", true, true, true, false, true, true},
      {"raw folder, only rpd.pf", true, false, true, false, true, false},
      {"no archive, not a raw folder", true, true, false, false, false, true},
      {"unusable archive", true, true, true, true, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // A folder of its own for each row keeps the profiles written for one case from making the
    // next one adjustable.
    TempDir resources;
    RollSettings settings;
    settings.resources_dir = resources.path();
    if (c.rpd) resources.write("profiles/rpd.pf", "x");
    if (c.rpd24) resources.write("profiles/rpd_24.pf", "x");
    settings.raw_folder = c.raw_folder;
    if (c.broken_archive) {
      // The directory exists but is empty, which is enough to count as an unusable archive.
      std::filesystem::create_directories(resources / "archive");
      settings.eeprom_archive = resources / "archive";
    }
    EXPECT_EQ(engine_adjustable(settings, EngineKind::quorix3), c.q3);
    EXPECT_EQ(engine_adjustable(settings, EngineKind::quorix3premium), c.q3);
    EXPECT_EQ(engine_adjustable(settings, EngineKind::quorix24), c.q24);
    auto offers = engines_on_offer(settings, kFilmColourNegative);
    // Engines that cannot be adjusted stay on the list with their flag off, so the count and the
    // order hold in every row, even with no profiles at all.
    ASSERT_EQ(offers.size(), 3u);
    EXPECT_EQ(offers[0].id, "quorix3");
    EXPECT_EQ(offers[1].id, "quorix3premium");
    EXPECT_EQ(offers[2].id, "quorix24");
    EXPECT_EQ(offers[0].adjustable, c.q3);
    EXPECT_EQ(offers[2].adjustable, c.q24);
  }
}

// The film type alone decides here, since the resources folder is empty in both calls: reversal
// film gets an empty list and monochrome film the full three.
TEST_F(EngineOfferTest, ReversalFilmHasNoEnginesOnOffer) {
  EXPECT_TRUE(engines_on_offer(settings_, kFilmReversal).empty());
  EXPECT_EQ(engines_on_offer(settings_, kFilmMono1).size(), 3u);
}

// The requirements are added one at a time, so each check shows that the previous state was not
// yet enough. The order of the steps matters for that reason.
TEST_F(EngineOfferTest, AvailabilityNeedsTheSwitchTheLibraryAndTheFolder) {
  EXPECT_FALSE(quorix3_available(settings_));
  // Two bytes are enough to count as the library, so availability looks at its presence and not at
  // whether it can be loaded.
  resources_.write("oem/KorvelIMAu.dll", "MZ");
  EXPECT_FALSE(quorix3_available(settings_));
  std::filesystem::create_directories(resources_ / "oem/orvane/sba");
  EXPECT_TRUE(quorix3_available(settings_));
  settings_.sba = false;
  EXPECT_FALSE(quorix3_available(settings_));
  settings_.sba = true;
  // The files already in place for Quorix 3 do not count for Quorix 2.4, which looks for its own
  // library and its own data folder under oem/quorix24.
  EXPECT_FALSE(quorix24_available(settings_));
  resources_.write("oem/quorix24/KorvelIMAu.dll", "MZ");
  std::filesystem::create_directories(resources_ / "oem/quorix24/TCDFS");
  EXPECT_TRUE(quorix24_available(settings_));
  EXPECT_TRUE(engine_for(EngineKind::quorix24)->uses_oem_balance(settings_));
  EXPECT_TRUE(engine_for(EngineKind::quorix3premium)->uses_oem_balance(settings_));
}

// Without citras the result is the tone curve, whatever the other two say. With it, an
// aggressiveness of 1 gives kStepAst even when pfd is on. Otherwise pfd picks between kStepPfd and
// kStepCitras, and an absent aggressiveness behaves like 2.
TEST(DevelopStep, FromTheSwitchesAndTheAggressiveness) {
  struct Case {
    bool citras, pfd;
    std::optional<std::uint8_t> aggressiveness;
    DevelopStep expected;
  } cases[] = {
      {false, true, 2, kStepToneCurve}, {false, false, 1, kStepToneCurve}, {true, false, 2, kStepCitras},
      {true, false, 1, kStepAst},       {true, true, 1, kStepAst},          {true, true, 2, kStepPfd},
      {true, true, std::nullopt, kStepPfd}, {true, false, std::nullopt, kStepCitras},
  };
  for (const Case &c : cases) EXPECT_EQ(develop_step_for(c.citras, c.pfd, c.aggressiveness), c.expected);
}

// The keys are checked in the order scale, max, stops and the first problem is the one reported:
// the last row also lacks stops, yet the error names scale. A key with nothing after the equals
// sign counts as missing, and a number must be valid to its end, so 1e is refused.
TEST(Falloff, KeysAreReadAsFloatsInOrder) {
  FalloffParams params = falloff_params_from_values(oem_dpi_parse("scale = 1.5\nmax = 0.25\nstops = 2\n"));
  EXPECT_EQ(params.scale, 1.5f);
  EXPECT_EQ(params.max, 0.25f);
  EXPECT_EQ(params.stops, 2.0f);
  struct Case {
    const char *text, *error;
  } cases[] = {
      {"max = 1\nstops = 2\n", "scale missing"},
      {"scale = 1\nmax =\nstops = 2\n", "max missing"},
      {"scale = 1\nmax = x1\nstops = 2\n", "max: invalid float literal"},
      {"scale = 1e\nmax = 1\n", "scale: invalid float literal"},
  };
  for (const Case &c : cases) {
    try {
      falloff_params_from_values(oem_dpi_parse(c.text));
      // Without this line a text that parses without an error would pass unnoticed.
      ADD_FAILURE() << c.text;
    } catch (const Failure &failure) {
      EXPECT_EQ(std::string(failure.what()), c.error);
    }
  }
}

// A missing file turns the correction off with an empty result and does not throw. Both calls sit
// inside one capture, so a repeated warning would break the exact comparison.
TEST_F(EngineOfferTest, MissingFalloffFileWarnsOncePerProcess) {
  settings_.falloff = true;
  const auto path = resources_ / "oem/orvane/falloff/falloff-srcType-SUC-NEGATIVE_35-NO.dpi";
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(falloff_params_from_dpi(settings_).has_value());
  EXPECT_FALSE(falloff_params_from_dpi(settings_).has_value());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "WARNING: OEM lens falloff off (" + path.string() + ": " +
                                                        path.string() + ": No such file or directory)\n");
  // The warning is remembered but the failure is not: once the file exists, the next call reads
  // it.
  resources_.write("oem/orvane/falloff/falloff-srcType-SUC-NEGATIVE_35-NO.dpi", "scale = 3\nmax = 0.5\nstops = 2\n");
  auto params = falloff_params_from_dpi(settings_);
  ASSERT_TRUE(params.has_value());
  EXPECT_EQ(params->scale, 3.0f);
  // The file is still there, so the empty result now comes from the switch alone.
  settings_.falloff = false;
  EXPECT_FALSE(falloff_params_from_dpi(settings_).has_value());
}

TEST_F(EngineOfferTest, MissingNoiseTableWarnsOncePerProcess) {
  settings_.nra = true;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(noise_table_from_dpi(settings_), nullptr);
  EXPECT_EQ(noise_table_from_dpi(settings_), nullptr);
  const std::string text = ::testing::internal::GetCapturedStderr();
  // Searching backwards from position 0 can match at the very start only, so this is a test for
  // the prefix. The rest of the message is left open, and the newline count shows that one warning
  // was printed for two calls.
  EXPECT_EQ(text.rfind("WARNING: OEM NRA off (", 0), 0u) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
  settings_.resources_dir = KORVEL_ASSETS_DIR;
  EXPECT_NE(noise_table_from_dpi(settings_), nullptr);
  // The switch is on and the table has just loaded, yet Quorix 2.4 still returns none.
  EXPECT_EQ(engine_for(EngineKind::quorix24)->noise_table(settings_), nullptr);
}

// Goes through two different failures in turn: first the library and its folder are absent, then
// they are present but the run fails. Both end in an empty result and not in an exception, and
// each prints its own message.
TEST_F(EngineOfferTest, Quorix24AnalysisWarnsOnceWhenItCannotRun) {
  ColourSetup colour;
  colour.density = density_table();
  colour.polynomial = quorix24_polynomial();
  std::vector<std::uint16_t> samples(300 * 400 * 3, 9000);
  RibbonView ribbon = RibbonView::row_major(samples.data(), 300, 400, 3);
  // The single window from 0 to 300 covers the whole length of the flat test ribbon.
  std::vector<FrameBox> frames = frame_boxes(ribbon, std::vector<FrameWindow>{{0, 300}});
  RollInput input;
  input.fixed_balance = GainOffset{};
  auto engine = engine_for(EngineKind::quorix24);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(engine->analyse_roll(settings_, colour, ribbon, frames, {}, input).has_value());
  EXPECT_FALSE(engine->analyse_roll(settings_, colour, ribbon, frames, {}, input).has_value());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "WARNING: Quorix 2.4 TCDFS did not run (oem/quorix24/ missing, OEM SBA off, or it failed); using the "
            "prescan roll balance only\n");
  // With the older library in place the emulated run itself is what fails:
  // here the library file is no library.
  const std::filesystem::path dll = resources_.write("oem/quorix24/KorvelIMAu.dll", "MZ");
  std::filesystem::create_directories(resources_ / "oem/quorix24/TCDFS");
  ::testing::internal::CaptureStderr();
  // A fresh capture is needed because reading the first one ended it. The earlier warning has been
  // used up by now, so the text holds the run's own error and nothing else.
  EXPECT_FALSE(engine->analyse_roll(settings_, colour, ribbon, frames, {}, input).has_value());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "OEM TCDFS failed: " + dll.string() + ": PE truncated at 0x3c\n");
}

}  // namespace
}  // namespace korvel
