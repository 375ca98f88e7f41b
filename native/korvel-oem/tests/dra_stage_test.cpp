// The DRA stage: its parameter file rules, its refusals, and frames run in
// the emulated library against the host build of the same table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "OrvDraCapabilityImpl.h"
#include "dra_stage.h"
#include "failure_text.h"
#include "orvNoError.h"
#include "temp_dir.h"
#include "tone_stage_files.h"

namespace korvel {
namespace dra_stage_test {

using testing::failure_text;
using testing::TempDir;

const std::filesystem::path kDll = KORVEL_IMAU_TEST_DLL;
std::string shippedText() { return tone_stage_files::shipped("dra", "orvane-dra-default-default.dpi"); }
std::string withLine(const std::string &key, const std::string &line) {
  return tone_stage_files::withLine(shippedText(), key, line);
}

TEST(DraStageFile, FlagsAreOneYesOrTrueInAnyCase) {
  const struct {
    const char *word;
    bool value;
  } cases[] = {{"Yes", true}, {"TRUE", true}, {"1", true},  {"0", false},
               {"no", false}, {"false", false}, {"on", false}, {"2", false}};
  for (const auto &c : cases)
    EXPECT_EQ(oem_dra_dpi_flag(oem_dpi_parse(std::string("bIsFlash = ") + c.word + "\n"), "bIsFlash"), c.value)
        << c.word;
}

TEST(DraStageFile, EveryKeyIsNeededAndNumbersReadWhole) {
  EXPECT_EQ(oem_dra_dpi_number(oem_dpi_parse("MAXVALUE = 4095\n"), "maxValue"), 4095.0);
  EXPECT_EQ(failure_text([] { oem_dra_param_patches(oem_dpi_parse(withLine("binFactor", ""))); }),
            "binFactor missing from the DRA .dpi");
  EXPECT_EQ(failure_text([] { oem_dra_param_patches(oem_dpi_parse(withLine("minSlope", "minSlope = 1.5.."))); }),
            "minSlope = 1.5..: invalid float literal");
  const std::vector<DraParamPatch> patches = oem_dra_param_patches(oem_dpi_parse(shippedText()));
  ASSERT_EQ(patches.size(), 19u);
  // Patched over the library's defaults, the shipped file changes only the
  // paper range, set for the roll's working scale.
  OrvDraParams record = OrvDraParams::cleared();
  OrvDraParams defaults = record;
  defaults.paperMin = 1200;
  defaults.paperMax = 2300;
  for (const DraParamPatch &patch : patches)
    std::memcpy(reinterpret_cast<std::uint8_t *>(&record) + patch.offset, patch.bytes.data(), patch.bytes.size());
  EXPECT_EQ(std::memcmp(&record, &defaults, sizeof record), 0);
  EXPECT_EQ(patches[8], (DraParamPatch{24, {1}}));
  EXPECT_EQ(patches[7], (DraParamPatch{20, {4, 0, 0, 0}}));
}

TEST(DraStageLoad, RefusesTablesItCannotHold) {
  TempDir dir;
  const struct {
    const char *key, *line, *message;
  } cases[] = {
      {"binFactor", "binFactor = 3", "DRA maxValue 4095 / binFactor 3 not supported"},
      {"binFactor", "binFactor = 0", "DRA maxValue 4095 / binFactor 0 not supported"},
      {"binFactor", "binFactor = -4", "DRA maxValue 4095 / binFactor 4294967292 not supported"},
      {"maxValue", "maxValue = 4096", "DRA maxValue 4096 / binFactor 4 not supported"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(failure_text([&] { oem_dra_load(kDll, dir.write("dra.dpi", withLine(c.key, c.line))); }), c.message)
        << c.line;
  EXPECT_EQ(failure_text([&] { oem_dra_load(kDll, dir / "missing.dpi"); }),
            (dir / "missing.dpi").string() + ": No such file or directory");
}

// Histograms of 5000 counts as the CNA stage gives them, a wide range.
std::vector<std::uint32_t> histogram(std::uint32_t centre, std::uint32_t width, std::uint32_t seed) {
  std::vector<std::uint32_t> counts(5000, 0);
  for (std::uint32_t i = 0; i < 5000; ++i)
    if (i + width > centre && i < centre + width) counts[i] = 20 + (i * seed) % 17;
  counts[4500] = 999;  // past the table: never reaches the routine
  return counts;
}

class DraStageFrames : public ::testing::Test {
 protected:
  void load(const std::string &text) { stage = oem_dra_load(kDll, dir.write("dra.dpi", text)); }

  // The host build's table with the same record, composed as the stage does.
  std::vector<std::uint16_t> host(const std::string &text, const std::vector<std::uint32_t> &lum,
                                  const std::vector<std::uint32_t> &edge, const std::vector<std::uint16_t> &curve,
                                  std::array<std::uint16_t, 2> &range) {
    OrvDraParams params = OrvDraParams::cleared();
    for (const DraParamPatch &patch : oem_dra_param_patches(oem_dpi_parse(text)))
      std::memcpy(reinterpret_cast<std::uint8_t *>(&params) + patch.offset, patch.bytes.data(), patch.bytes.size());
    OrvDraCapabilityImpl impl(params);
    OrvErrorPtr error;
    impl.allocateMemory(error, 4096, true, true);
    for (std::size_t i = 0; i < 4096; ++i)
      impl.results.lumHist[i] = static_cast<std::int32_t>(lum[i]), impl.results.edgeHist[i] = static_cast<std::int32_t>(edge[i]);
    std::vector<std::int16_t> remap(curve.begin(), curve.end());
    impl.generateLut(error, 0, remap.data());
    EXPECT_EQ(error, orvNoError);
    range = {static_cast<std::uint16_t>(impl.results.effMin), static_cast<std::uint16_t>(impl.results.effMax)};
    std::vector<std::uint16_t> out(4096);
    for (std::size_t i = 0; i < 4096; ++i) out[i] = static_cast<std::uint16_t>(impl.results.DraLut[std::min<std::uint16_t>(curve[i], 4095)]);
    return out;
  }

  TempDir dir;
  DraStage stage;
};

TEST_F(DraStageFrames, FramesMatchTheHostBuild) {
  for (const char *factor : {"binFactor = 4", "binFactor = 1", "binFactor = 16"}) {
    const std::string text = withLine("binFactor", factor);
    load(text);
    EXPECT_EQ(oem_dra_read_range(*stage), (std::array<std::uint16_t, 2>{0, 0})) << "a fresh stage";
    std::vector<std::uint16_t> identity(4096), bent(4096);
    for (std::uint16_t i = 0; i < 4096; ++i) identity[i] = i, bent[i] = static_cast<std::uint16_t>(std::min(4095, i * 5 / 4));
    bent[0] = 4095;
    for (const auto &curve : {identity, bent}) {
      const auto lum = histogram(2000, 1500, 7), edge = histogram(1800, 900, 3);
      const std::vector<std::uint16_t> table = oem_dra_generate_lut(*stage, lum, edge, curve);
      std::array<std::uint16_t, 2> range{};
      EXPECT_EQ(table, host(text, lum, edge, curve, range)) << factor;
      EXPECT_EQ(oem_dra_read_range(*stage), range) << factor;
      EXPECT_NE(range[1], 0) << factor;
    }
  }
}

TEST_F(DraStageFrames, AnIdentityCurveGivesTheTableItself) {
  load(shippedText());
  std::vector<std::uint16_t> identity(4096);
  for (std::uint16_t i = 0; i < 4096; ++i) identity[i] = i;
  const auto lum = histogram(2500, 2000, 5), edge = histogram(2500, 1000, 11);
  const std::vector<std::uint16_t> table = oem_dra_generate_lut(*stage, lum, edge, identity);
  // Wide ranges are fitted onto the paper: the mid-tones stay, the rest moves.
  EXPECT_EQ(table[1550], 1550);
  EXPECT_NE(table[3500], 3500);
  // Level 0 holds no pixel, so sending it to 4095 leaves the histograms
  // and the table as they were: entry 0 reads the table's last entry.
  std::vector<std::uint16_t> last = identity;
  last[0] = 4095;
  EXPECT_EQ(oem_dra_generate_lut(*stage, lum, edge, last)[0], table[4095]);
  EXPECT_EQ(failure_text([&] { oem_dra_generate_lut(*stage, std::vector<std::uint32_t>(100), edge, identity); }),
            "DRA histograms need 4096 counts and the curve 4096 entries");
}

// A photograph's shadows reach below its 3 % grey, which a normally exposed
// frame has near 1380 on the working scale (printed at 0.18). The paper
// range must hold that grey, so that only the tones beyond it are fitted in:
// with the range starting at 1400 the grey was lifted by some 110 code
// values (to 0.24 of a print), and the dark greys of every such photograph
// with it.
TEST_F(DraStageFrames, APhotographKeepsItsDarkGreys) {
  load(shippedText());
  std::vector<std::uint16_t> identity(4096);
  for (std::uint16_t i = 0; i < 4096; ++i) identity[i] = i;
  for (const std::uint32_t low : {1100u, 1200u}) {
    // Luminance from `low` to 2600, edges a little inside it.
    const auto lum = histogram((low + 2600) / 2, (2600 - low) / 2, 7);
    const auto edge = histogram((low + 2500) / 2, (2500 - low) / 2 - 50, 3);
    const std::vector<std::uint16_t> table = oem_dra_generate_lut(*stage, lum, edge, identity);
    EXPECT_NEAR(table[1380], 1380, 50) << "shadows from " << low;
  }
}

}  // namespace dra_stage_test
}  // namespace korvel
