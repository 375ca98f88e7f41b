// The film-contrast capability over an installed "fugc" folder: the
// installation and its checks, the table each film gets, the contrast
// snapping, the output tables of both modes, the work metrics, the export
// and the table applied to an image.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "OrvAstOperand.h"
#include "OrvFrameTableFixture.h"
#include "OrvFugcCapability.h"
#include "OrvFugcParamsDpi.h"
#include "OrvLut.h"
#include "OrvTestImage.h"
#include "orvInnermostMessage.h"
#include "orvNoError.h"

namespace orv_fugc_capability_test {

using orv_frame_table_fixture::Frame;


// A 3-band picture of one grey level.
struct Picture : OrvTestImage {
  Picture(std::int32_t width, std::int32_t height, orvPixel_t level, OrvImageLayout layout = ORV_PIXEL_INTERLEAVED)
      : OrvTestImage(width, height, 3, level, layout) {}
};

// SetUp only writes files. A test that needs them in the cache calls
// OrvFugcCapability::initialize() itself, after it has added or removed files of its own. Tests of
// single build steps skip the installation and fill the fields of an OrvFugcCapabilityImpl by
// hand.
class OrvFugcCapabilityTest : public orv_frame_table_fixture::OrvFrameTableFixture {
 protected:
  void SetUp() override {
    OrvFrameTableFixture::SetUp();
    // A table file may give just its first row; the entries after it go on with slope one. In
    // fugc-c15.lut the row "0 100" makes entry 400 equal to 500, which ExportAndApplyByMode counts
    // on.
    write("fugc", "fugc-c10.lut", "key = c10\n0 0\n");
    write("fugc", "fugc-c15.lut", "aTableDmin = 400 400 400\n0 100\n");
    write("fugc", "fugc-c20.lut", "0 200\n");
    write("fugc", "fugc-lutMap.map",
          "film = X X X 1.0\nfilm = 52 X X 1.5\nfilm = 52 1 X 2.0\nfilm = X X 200 2.0\n"
          "contrast = 1.0 fugc-c10.lut\ncontrast = 1.5 fugc-c15.lut\ncontrast = 2.0 fugc-c20.lut\n");
    // Contrast 2.0 is left out on purpose: film (52, 1) has that contrast, and
    // NeutralMappingWithoutTheFilmsContrastFails needs the lookup to miss here. Adding the row
    // would break that test.
    write("fugc", "fugc-neutral-lutMap.map",
          "film = X X X 1.0\ncontrast = 1.0 fugc-c10.lut\ncontrast = 1.5 fugc-c15.lut\n");
    write("fugc", "fugc-default-default.dpi", "key = d\n");
    write("fugc", "fugc-52-1.dpi", "rgbWorkLut = 0\nmode = 2\n");
  }
  // A negative speed leaves the scene context without a "filmIso" entry, so the film can be
  // matched by its codes alone. With a speed and no codes, the film speed row of the mapping
  // decides.
  OrvScenePtr film(std::optional<std::int16_t> product, std::optional<std::int16_t> generation,
                   std::int32_t speed = -1) {
    OrvScenePtr scene = frameOf(Frame{std::nullopt, product, generation});
    if (speed >= 0) {
      OrvSceneContextPtr context;
      scene->getSceneContext(context);
      context->insert("filmIso", 4, &speed, true);
    }
    return scene;
  }
  // The cast is unchecked. What it returns is the live state of the capability, not a copy, so a
  // test that writes to its results or params changes what the next call on the capability sees.
  static OrvFugcCapabilityImpl &impl(OrvFugcCapability &capability) {
    return *static_cast<OrvFugcCapabilityImpl *>(capability.impl);
  }
};

}  // namespace orv_fugc_capability_test

using namespace orv_fugc_capability_test;

TEST_F(OrvFugcCapabilityTest, InstallsEveryFileUnderItsName) {
  // The cache key starts at "fugc" within the file name, so this file has to turn up below as
  // "fugc-extra.lut".
  write("fugc", "old-fugc-extra.lut", "0 7\n");
  write("fugc", "notes.txt", "not a parameter file\n");
  // The second initialize() belongs to the failure message and runs only when the assertion fails.
  ASSERT_TRUE(OrvFugcCapability::initialize() == orvNoError) << orvInnermostMessage(OrvFugcCapability::initialize());
  for (const char *key : {"fugc-c10.lut", "fugc-c15.lut", "fugc-c20.lut", "fugc-extra.lut", "fugc-lutMap.map",
                          "fugc-neutral-lutMap.map", "fugc-default-default.dpi", "fugc-52-1.dpi"}) {
    OrvCacheToken token = OrvInvalidToken;
    cache->lookup(token, key);
    EXPECT_NE(token, OrvInvalidToken) << key;
  }
  std::string key;
  EXPECT_EQ(orvInnermostMessage(OrvFugcCapabilityImpl::generateKey("notes.lut", key)),
            "Couldn't find 'fugc' prefix in DPI filename 'notes.lut'.");
}

TEST_F(OrvFugcCapabilityTest, InstallationChecks) {
  struct Case {
    const char *name;
    const char *file;
    const char *text;
    std::string message;
  };
  // Apart from its one fault a case is well formed: the mapping with the missing table has its
  // default film, and the mapping without a default film names a table that exists. That way the
  // expected message can't be hidden by another check.
  const Case cases[] = {
      {"a mapping names a missing table", "fugc-rgb-lutMap.map", "film = X X X 3.0\ncontrast = 3.0 fugc-none.lut\n",
       "Map LUT key 'fugc-none.lut' not found in cache."},
      {"a mapping without the default film", "fugc-rgb-lutMap.map", "film = 1 X X 1.0\ncontrast = 1.0 fugc-c10.lut\n",
       "Default Film to Contrast entry is missing."},
      {"a parameter file names a missing table", "fugc-1-1.dpi", "correctionLutKey = fugc-none.lut\n",
       "Params LUT key 'fugc-none.lut' not found in cache."},
      {"a bad table file", "fugc-bad.lut", "1 0\n", "LUT data has incorrect index."},
  };
  for (const Case &c : cases) {
    write("fugc", c.file, c.text);
    const std::string message = orvInnermostMessage(OrvFugcCapability::initialize());
    // A search instead of a comparison, so the message may carry more text around the expected
    // part.
    EXPECT_NE(message.find(c.message), std::string::npos) << c.name << ": " << message;
    // Removed again at once, or the next case would fail on this file instead of its own.
    std::filesystem::remove(dir / "install" / "dataPathItems" / "fugc" / c.file);
  }
  // With the default mapping gone, the installation has to fail even though the other files of the
  // folder are valid.
  std::filesystem::remove(dir / "install" / "dataPathItems" / "fugc" / "fugc-lutMap.map");
  EXPECT_EQ(orvInnermostMessage(OrvFugcCapability::initialize()), "Could not find the default mapping DPI ('fugc-lutMap.map').");
  OrvCacheToken token = OrvInvalidToken;
  cache->lookup(token, "fugc-neutral-lutMap.map");
  EXPECT_NE(token, OrvInvalidToken);  // installed before the check failed
  orvInstallFolder().clear();
  EXPECT_EQ(orvInnermostMessage(OrvFugcCapability::initialize()), "Can't find install directory!");
}

TEST_F(OrvFugcCapabilityTest, EachFilmGetsItsTable) {
  ASSERT_TRUE(OrvFugcCapability::initialize() == orvNoError);
  struct Case {
    const char *name;
    OrvScenePtr scene;
    float contrast;
    const char *lut;
    std::int32_t workLut;
  };
  // The most specific row wins. Film (52, 1) has its own row with 2.0, while (52, 4) has none and
  // falls back to "52 X X" with 1.5. The work table is 0 for (52, 1) alone, because fugc-52-1.dpi
  // sets it; (52, 4) doesn't inherit that file and keeps the default 1.
  const Case cases[] = {
      {"DX code", film(52, 1), 2.0f, "fugc-c20.lut", 0},
      {"product code alone", film(52, std::nullopt), 1.5f, "fugc-c15.lut", 1},
      {"generation without its own entry", film(52, 4), 1.5f, "fugc-c15.lut", 1},
      {"film speed", film(std::nullopt, std::nullopt, 200), 2.0f, "fugc-c20.lut", 1},
      {"unknown film", film(7, 2), 1.0f, "fugc-c10.lut", 1},
  };
  for (const Case &c : cases) {
    DroskSmartPtr<OrvFugcCapability> fugc;
    ASSERT_TRUE(OrvFugcCapability::acquire(c.scene, "fugc", fugc) == orvNoError) << c.name;
    OrvFugcResults results;
    fugc->getResults(results);
    // Exact comparison of floats holds here because 1.0, 1.5 and 2.0 have exact binary forms.
    EXPECT_EQ(results.initContrast, c.contrast) << c.name;
    EXPECT_EQ(results.contrast, c.contrast) << c.name;
    EXPECT_EQ(results.correctionLutKey, c.lut) << c.name;
    EXPECT_EQ(results.mappingTableKey, "fugc-lutMap.map") << c.name;
    OrvFugcParams params;
    fugc->getParams(params);
    EXPECT_EQ(params.rgbWorkLut, c.workLut) << c.name;
  }
}

TEST_F(OrvFugcCapabilityTest, ConstructionFailures) {
  // Written before initialize(), since acquire() takes its parameters from the cache and not from
  // the folder.
  write("fugc", "fugc-7-default.dpi", "correctionLutKey = fugc-c15.lut\n");
  ASSERT_TRUE(OrvFugcCapability::initialize() == orvNoError);
  DroskSmartPtr<OrvFugcCapability> fugc;
  EXPECT_EQ(orvInnermostMessage(OrvFugcCapability::acquire(film(300, 1), "fugc", fugc)),
            "DX code '(300, 1)' is illegal.");
  EXPECT_TRUE(fugc.isNull());
  // A correction table in the parameters overrides the film.
  ASSERT_TRUE(OrvFugcCapability::acquire(film(7, std::nullopt), "fugc", fugc) == orvNoError);
  OrvFugcResults results;
  fugc->getResults(results);
  EXPECT_EQ(results.correctionLutKey, "fugc-c15.lut");
  // No film contrast applies when the parameters name the table, and -1 marks that. The table
  // itself is still loaded, as the 400 from fugc-c15.lut on the next line shows.
  EXPECT_EQ(results.contrast, -1.0f);
  EXPECT_EQ(impl(*fugc).lut.aTableDmin[0], 400);
  std::filesystem::remove(dir / "install" / "dataPathItems" / "fugc" / "fugc-7-default.dpi");
  orvEngineCache = nullptr;
  // A constructor can't return an error, so the object keeps it and getError() hands it out. The
  // engine cache has to be null before this line, as the lookup happens during construction.
  OrvFugcCapabilityImpl none(film(7, std::nullopt), "fugc", nullptr);
  EXPECT_EQ(orvInnermostMessage(none.getError()), "Orvane cache does not exist.");
  orvEngineCache = cache;
}

// The mapping offers 1.0, 1.5 and 2.0, and a wanted contrast goes to the nearest of them. The two
// objects start from different films, at 1.0 and 2.0, to show how a tie is settled.
TEST_F(OrvFugcCapabilityTest, ContrastSnapsToTheTable) {
  ASSERT_TRUE(OrvFugcCapability::initialize() == orvNoError);
  OrvFugcCapabilityImpl fromLow(film(7, std::nullopt), "fugc", nullptr);
  OrvFugcCapabilityImpl fromHigh(film(52, 1), "fugc", nullptr);
  ASSERT_TRUE(fromLow.getError() == orvNoError);
  ASSERT_EQ(fromHigh.results.initContrast, 2.0f);
  struct Case {
    OrvFugcCapabilityImpl *impl;
    float wanted;
    float chosen;
    const char *lut;
  };
  // 1.75 lies 0.25 from both 1.5 and 2.0, and the object that started at 1.0 takes 1.5; 1.25 lies
  // 0.25 from both 1.0 and 1.5, and the one that started at 2.0 takes 1.5. So a tie goes to the
  // side of the film's contrast. 1.8 isn't a tie and gives 2.0 from either start, while 9.0 and
  // 0.1 stop at the ends of the mapping.
  const Case cases[] = {
      {&fromLow, 1.75f, 1.5f, "fugc-c15.lut"},  {&fromHigh, 1.25f, 1.5f, "fugc-c15.lut"},
      {&fromLow, 1.8f, 2.0f, "fugc-c20.lut"},   {&fromHigh, 1.8f, 2.0f, "fugc-c20.lut"},
      {&fromLow, 9.0f, 2.0f, "fugc-c20.lut"},   {&fromHigh, 0.1f, 1.0f, "fugc-c10.lut"},
      {&fromHigh, 1.5f, 1.5f, "fugc-c15.lut"},
  };
  for (const Case &c : cases) {
    // setContrast() takes its argument by reference and writes the chosen contrast back, hence the
    // copy of the constant case.
    float contrast = c.wanted;
    ASSERT_TRUE(c.impl->setContrast(contrast) == orvNoError) << c.wanted;
    EXPECT_EQ(contrast, c.chosen) << c.wanted;
    EXPECT_EQ(c.impl->results.contrast, c.chosen) << c.wanted;
    EXPECT_EQ(c.impl->results.correctionLutKey, c.lut) << c.wanted;
  }
  float negative = -0.5f;
  EXPECT_EQ(orvInnermostMessage(fromLow.setContrast(negative)), "Can't set contrast (= '-0.500000') to a negative number.");
  // A refused contrast changes the caller's variable as well: it comes back as -1, not as the -0.5
  // passed in.
  EXPECT_EQ(negative, -1.0f);
  EXPECT_EQ(orvInnermostMessage(fromLow.setLutInfo(1.0f, "fugc-none.lut")),
            "Couldn't find an entry for lutKey = 'fugc-none.lut' in the cache.");
}

TEST_F(OrvFugcCapabilityTest, ChannelTablesSlideByTheDensityDifference) {
  OrvFugcParams params;
  // No scene, no name and parameters from the caller: such an object needs no installed folder,
  // and the build steps can be called on it one by one.
  OrvFugcCapabilityImpl fugc(OrvScenePtr(), "", &params);
  // The slope of one half matters. With an identity table, t[i - a] + a is i again, and a shift in
  // the wrong direction would go unnoticed.
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < 4096; ++i) fugc.lut.channel(c)[i] = static_cast<std::int16_t>(i / 2 + 10);
  fugc.lut.aTableDmin[0] = 500;
  fugc.lut.aTableDmin[1] = 700;
  fugc.lut.aTableDmin[2] = 5000;  // a > 4095: identity
  // The shift of a channel is a = frame density + shift value - table density: 600 + 0 - 500 = 100
  // for red and 600 + 0 - 700 = -100 for green.
  for (int k = 0; k < 3; ++k) {
    fugc.results.aFrameDmin[k] = 600;
    fugc.results.aShiftValue[k] = 0;
    fugc.results.aTableDmin[k] = fugc.lut.aTableDmin[k];
  }
  // In the same sum this gives 600 + 0 + 4000 = 4600 for blue, beyond the last index 4095, so no
  // entry of the shifted table could be used.
  fugc.results.aTableDmin[2] = -4000;
  fugc.buildChannelLuts();
  // The output holds three tables of 4096 entries one after the other: red, green, blue.
  const std::int16_t *red = fugc.results.aOutputLut.data();
  const std::int16_t *green = red + 4096;
  const std::int16_t *blue = green + 4096;
  EXPECT_EQ(red[0], 100);   // a = 100: entries below it hold a
  EXPECT_EQ(red[99], 100);
  EXPECT_EQ(red[100], 110);  // t[0] + a
  // t[4095 - 100] + 100, where t[3995] = 1997 + 10.
  EXPECT_EQ(red[4095], 1997 + 10 + 100);
  EXPECT_EQ(green[0], 0);  // a = -100: t[100] - 100 = -40, held at 0
  EXPECT_EQ(green[1000], 550 + 10 - 100);
  // The last index that still has a source entry: 3995 + 100 = 4095. One further on the table
  // jumps from 1957 to 3996.
  EXPECT_EQ(green[3995], 2047 + 10 - 100);
  EXPECT_EQ(green[3996], 3996);  // the identity beyond the shifted end
  EXPECT_EQ(green[4095], 4095);
  EXPECT_EQ(blue[0], 0);
  EXPECT_EQ(blue[4095], 4095);
}

// One table serves all bands in this mode, and it is built from channel 0 alone. Its ends differ
// from those of buildChannelLuts(): below a positive offset n it holds n + t[0] instead of n, and
// past the shifted end it repeats the last value instead of going over to the identity.
TEST_F(OrvFugcCapabilityTest, NeutralTableContinuesTheShiftedTable) {
  OrvFugcParams params;
  OrvFugcCapabilityImpl fugc(OrvScenePtr(), "", &params);
  for (int i = 0; i < 4096; ++i) fugc.lut.channel(0)[i] = static_cast<std::int16_t>(i / 2 + 10);
  fugc.results.workRangeOffset = 100;
  fugc.buildNeutralLut();
  const std::int16_t *p = fugc.results.aOutputLut.data();
  EXPECT_EQ(p[0], 110);  // n + t[0]
  EXPECT_EQ(p[99], 110);
  EXPECT_EQ(p[100], 110);
  EXPECT_EQ(p[4095], 100 + 1997 + 10);
  fugc.results.workRangeOffset = -100;
  fugc.buildNeutralLut();
  EXPECT_EQ(p[0], 0);  // t[100] - 100 = -40, held at 0
  // t[4094] - 100. Since 4094 / 2 and 4095 / 2 are both 2047, this entry and the held value after
  // it are equal.
  EXPECT_EQ(p[3994], 2047 + 10 - 100);
  EXPECT_EQ(p[3995], 2047 + 10 - 100);  // t[4095] - 100 onwards
  EXPECT_EQ(p[4095], 2047 + 10 - 100);
}

TEST_F(OrvFugcCapabilityTest, BalancedBaseDensityAndOffset) {
  OrvFugcParams params;
  OrvFugcCapabilityImpl fugc(OrvScenePtr(), "", &params);
  // Frame plus shift gives -100, 410 and 520. The first is raised to 0 before the mean is taken;
  // with -100 in the sum the neutral value would be 831 / 3 = 277 instead of 310.
  const std::int16_t frame[3] = {300, 400, 500}, shift[3] = {-400, 10, 20}, table[3] = {500, 500, 501};
  for (int k = 0; k < 3; ++k) {
    fugc.results.aFrameDmin[k] = frame[k];
    fugc.results.aShiftValue[k] = shift[k];
    fugc.results.aTableDmin[k] = table[k];
  }
  fugc.computeBalancedDmin();
  EXPECT_EQ(fugc.results.aBalancedDmin[0], 0);  // negative: 0
  EXPECT_EQ(fugc.results.aBalancedDmin[2], 520);
  // The added 1 makes the integer division by three round to the nearest value: 931 / 3 = 310.
  EXPECT_EQ(fugc.results.neutralBalancedDmin, (0 + 410 + 520 + 1) / 3);
  // The table side is a mean of three as well: 500, 500 and 501 come to 500, so the offset is
  // -190.
  EXPECT_EQ(fugc.results.workRangeOffset, 310 - 500);
}

TEST_F(OrvFugcCapabilityTest, ColourTableFollowsTheSlope) {
  struct Case {
    int slope;
    std::int32_t scaled;
    float factor;
  };
  // The slope table holds the slope times 500: a flat tone table gives 0, the identity 500 and a
  // doubled one 1000. The colour factor is 1 for the identity, falls to 0.5 where the tone table
  // is flat and rises to 1.333 for slope 2.
  const Case cases[] = {{1, 500, 1.0f}, {0, 0, 0.5f}, {2, 1000, static_cast<float>(2.0 / 1.5)}};
  for (const Case &c : cases) {
    OrvFugcParams params;
    OrvFugcCapabilityImpl fugc(OrvScenePtr(), "", &params);
    fugc.results.bAdjustSaturation = true;
    for (int i = 0; i < 4096; ++i) fugc.results.aOutputLut[i] = static_cast<std::int16_t>(i * c.slope);
    fugc.buildColorLut();
    // The indices crowd at both ends because a slope needs neighbours on either side, and there
    // some of them fall outside the table. A straight line must still give the same slope there as
    // in the middle.
    for (int i : {0, 9, 10, 2000, 4085, 4086, 4095}) {
      EXPECT_EQ(fugc.results.aSlopeLut[i], c.scaled) << c.slope << " at " << i;
      EXPECT_FLOAT_EQ(fugc.results.aColorLut[i], c.factor) << c.slope << " at " << i;
    }
  }
  OrvFugcParams params;
  OrvFugcCapabilityImpl plain(OrvScenePtr(), "", &params);
  // With bAdjustSaturation off, the colour factors become 1 and the slope table isn't touched. The
  // 7 is there to make a write visible.
  plain.results.aSlopeLut.fill(7);
  plain.buildColorLut();
  EXPECT_EQ(plain.results.aColorLut[123], 1.0f);
  EXPECT_EQ(plain.results.aSlopeLut[123], 7);
}

TEST_F(OrvFugcCapabilityTest, WorkRangesFollowTheOffset) {
  struct Case {
    std::int16_t offset;
    std::int32_t low[2], mid[2], high[2];
  };
  // The default ranges plus the offset, fitted to 0 .. 4095. With -700 the low range would be -300
  // .. -101; lying wholly below zero, it shrinks to 0 .. 1. The middle one, -100 .. 99, just loses
  // its negative part. With 3200 the high range 4000 .. 4199 is cut at 4095.
  const Case cases[] = {
      {0, {400, 599}, {600, 799}, {800, 999}},
      {-500, {0, 99}, {100, 299}, {300, 499}},
      {-700, {0, 1}, {0, 99}, {100, 299}},
      {3200, {3600, 3799}, {3800, 3999}, {4000, 4095}},
  };
  for (const Case &c : cases) {
    OrvFugcParams params;
    OrvFugcCapabilityImpl fugc(OrvScenePtr(), "", &params);
    fugc.results.workRangeOffset = c.offset;
    // The pairs are copies, yet the writes below must reach fugc.results. That works as long as
    // the ranges are plain arrays, which std::pair deduces as pointers; with std::array members
    // the loop would fill temporaries.
    for (auto [range, adjusted] : {std::pair{params.lowWorkRange, fugc.results.LowWorkRangeAdj},
                                   std::pair{params.midWorkRange, fugc.results.MidWorkRangeAdj},
                                   std::pair{params.highWorkRange, fugc.results.HighWorkRangeAdj}}) {
      adjusted[0] = range[0] + c.offset;
      adjusted[1] = range[1] + c.offset;
    }
    fugc.fitWorkRanges();
    EXPECT_EQ(fugc.results.LowWorkRangeAdj[0], c.low[0]) << c.offset;
    EXPECT_EQ(fugc.results.LowWorkRangeAdj[1], c.low[1]) << c.offset;
    EXPECT_EQ(fugc.results.MidWorkRangeAdj[0], c.mid[0]) << c.offset;
    EXPECT_EQ(fugc.results.MidWorkRangeAdj[1], c.mid[1]) << c.offset;
    EXPECT_EQ(fugc.results.HighWorkRangeAdj[0], c.high[0]) << c.offset;
    EXPECT_EQ(fugc.results.HighWorkRangeAdj[1], c.high[1]) << c.offset;
  }
}

// Before an analysis getWorkTotal() succeeds with a total of 0, while the metrics, the export and
// the apply step report an error. The rest follows one capability through an analysis, a changed
// table and a picture that is too small.
TEST_F(OrvFugcCapabilityTest, AnalysisMeasuresTheWorkOfTheTable) {
  ASSERT_TRUE(OrvFugcCapability::initialize() == orvNoError);
  DroskSmartPtr<OrvFugcCapability> fugc;
  ASSERT_TRUE(OrvFugcCapability::acquire(film(7, std::nullopt), "fugc", fugc) == orvNoError);
  const std::int16_t shift[3] = {0, 0, 0}, frame[3] = {0, 0, 0};
  Picture picture(6, 5, 450);
  float total = -1.0f;
  ASSERT_TRUE(fugc->getWorkTotal(&picture.record, shift, total) == orvNoError);
  EXPECT_EQ(total, 0.0f);  // before an analysis
  EXPECT_EQ(orvInnermostMessage(fugc->calcFugcMetrics(&picture.record, shift)), "Called function before analysis completed.");
  OrvCapabilityParameterPackPtr pack;
  EXPECT_EQ(orvInnermostMessage(fugc->exportPack(pack)), "Called function before analysis completed.");
  EXPECT_EQ(orvInnermostMessage(fugc->applyLut(picture.record)), "Called function before analysis completed.");
  EXPECT_EQ(picture.samples[0], 450);

  // The default film's table is the identity: no work anywhere.
  ASSERT_TRUE(fugc->analyze(film(7, std::nullopt), &picture.record, shift, frame, 0) == orvNoError);
  EXPECT_TRUE(fugc->isAnalysisComplete);
  OrvFugcResults results;
  fugc->getResults(results);
  // The analysis was asked for mode 0, which leaves the choice to the parameters, and their
  // default is 1.
  EXPECT_EQ(results.mode, 1);
  ASSERT_TRUE(results.workHistogram);
  EXPECT_EQ(results.workHistogram->size(), 4096u);
  // A border of one pixel is left out on each side: 6 x 5 becomes 4 x 3, so 12 pixels are counted.
  // The work image below still covers the full 30.
  EXPECT_EQ((*results.workHistogram)[450], 4 * 3);  // the inner rectangle only
  EXPECT_EQ(results.workImage->size(), 30u);
  // fugc-c10.lut gives no density of its own, so the default of 500 per channel is subtracted from
  // a balanced density of 0.
  EXPECT_EQ(results.workRangeOffset, (0 - 500));
  EXPECT_EQ(results.fugcLowWork, 0.0f);
  EXPECT_EQ(results.fugcMidWork, 0.0f);
  EXPECT_EQ(results.fugcHighWork, 0.0f);

  // A shifted table: every pixel at 450 moves, the low range (0 .. 99 after
  // the offset -500) holds none of them.
  OrvFugcCapabilityImpl &work = impl(*fugc);
  // The second of the three tables is changed because the work is measured with table 1 by
  // default. Each entry now lies 20 above its index.
  for (int i = 0; i < 4096; ++i) work.results.aOutputLut[4096 + i] = static_cast<std::int16_t>(i + 20);
  work.results.workRangeOffset = 0;
  work.params.lowRangeMultiplier = 1.0f;
  work.params.midRangeMultiplier = 2.0f;
  work.params.highRangeMultiplier = 4.0f;
  ASSERT_TRUE(fugc->getWorkTotal(&picture.record, shift, total) == orvNoError);
  // 800 - 500, although the stored offset was just set to 0: getWorkTotal() doesn't take its
  // ranges from that value.
  EXPECT_EQ(work.results.HighWorkRangeAdj[0], 300);
  EXPECT_FLOAT_EQ(work.results.fugcHighWork, 20.0f);
  EXPECT_FLOAT_EQ(work.results.expCorrHigh, 100.0f);
  EXPECT_EQ(work.results.fugcLowWork, 0.0f);
  // The level 450 lies in the high range 300 .. 499, so the 20 levels of work count with the
  // multiplier 4. The low and middle ranges hold no pixels and add nothing.
  EXPECT_FLOAT_EQ(total, 80.0f);

  // Too small for the inner rectangle: the histogram's error, no buffers.
  Picture thin(2, 5, 450);
  const std::string message = orvInnermostMessage(fugc->calcFugcMetrics(&thin.record, shift));
  EXPECT_NE(message.find("Rectangle is invalid."), std::string::npos) << message;
  // The failed call also drops the histogram of the earlier, successful analysis, so old numbers
  // can't be taken for those of this picture. The dump has to cope with the empty pointer.
  EXPECT_FALSE(work.results.workHistogram);
  std::ostringstream out;
  out << work.results;
  EXPECT_NE(out.str().find("  WorkHistogram = <No histogram was calculated>\n"), std::string::npos);
}

TEST_F(OrvFugcCapabilityTest, ExportAndApplyByMode) {
  ASSERT_TRUE(OrvFugcCapability::initialize() == orvNoError);
  DroskSmartPtr<OrvFugcCapability> fugc;
  ASSERT_TRUE(OrvFugcCapability::acquire(film(52, std::nullopt), "fugc", fugc) == orvNoError);
  const std::int16_t shift[3] = {0, 0, 0}, frame[3] = {0, 0, 0};
  Picture picture(4, 4, 1000);
  ASSERT_TRUE(fugc->analyze(film(52, std::nullopt), &picture.record, shift, frame, 1) == orvNoError);
  OrvFugcResults results;
  fugc->getResults(results);
  EXPECT_EQ(results.correctionLutKey, "fugc-c15.lut");
  // a = 0 + 0 - 400: the table's entry 400 + i (100 + 400 + i) less 400.
  EXPECT_EQ(results.aOutputLut[0], 100 + 400 - 400);
  OrvCapabilityParameterPackPtr pack;
  ASSERT_TRUE(fugc->exportPack(pack) == orvNoError);
  EXPECT_EQ(pack->getName(), "fugc");
  OrvOperandPtr operand;
  ASSERT_TRUE(pack->getNthOperand(0, operand) == orvNoError);
  EXPECT_EQ(operand->getName(), "fugc-lut");
  EXPECT_EQ(operand->getType(), 806);
  // An unchecked cast: the name and the type number expected above are what tell this operand from
  // the one of the neutral mode, which has another class.
  auto &table = static_cast<OrvLut<std::int16_t> &>(*operand);
  EXPECT_EQ(table.rows, 4096);
  EXPECT_EQ(table.columns, 3);

  ASSERT_TRUE(fugc->applyLut(picture.record) == orvNoError);
  // Level 1000 reads the table's entry 1400, which is 1500, less 400: 1100.
  EXPECT_EQ(picture.samples[0], results.aOutputLut[1000]);
  EXPECT_EQ(picture.samples[2], results.aOutputLut[1000]);  // the red table in every band
  Picture lines(4, 4, 1000, ORV_LINE_INTERLEAVED);
  EXPECT_EQ(orvInnermostMessage(fugc->applyLut(lines.record)), "Image layout is not PIXEL or BAND.");

  // NEUTRAL: a mapping of its own, the tone and colour tables as "fugc-ast".
  ASSERT_TRUE(fugc->analyze(film(52, std::nullopt), &picture.record, shift, frame, 2) == orvNoError);
  // The second analysis on the same object replaced the mode, the mapping and the tables of the
  // first. It succeeds because the neutral mapping also has a row for this film's contrast 1.5.
  fugc->getResults(results);
  EXPECT_EQ(results.mode, 2);
  EXPECT_EQ(results.mappingTableKey, "fugc-neutral-lutMap.map");
  ASSERT_TRUE(fugc->exportPack(pack) == orvNoError);
  ASSERT_TRUE(pack->getNthOperand(0, operand) == orvNoError);
  EXPECT_EQ(operand->getName(), "fugc-ast");
  EXPECT_EQ(operand->getType(), 810);
  auto &ast = static_cast<OrvAstOperand &>(*operand);
  // Asserted, not just expected, as the lines below index into the tables.
  ASSERT_EQ(ast.lutSize, 4096);
  EXPECT_EQ(ast.toneLut[5], results.aOutputLut[5]);
  EXPECT_EQ(ast.colorLut[5], 1.0f);
  EXPECT_EQ(ast.maxValue, 4095);
}

TEST_F(OrvFugcCapabilityTest, NeutralApplyRunsTheAstKernelInPlace) {
  ASSERT_TRUE(OrvFugcCapability::initialize() == orvNoError);
  DroskSmartPtr<OrvFugcCapability> fugc;
  ASSERT_TRUE(OrvFugcCapability::acquire(film(52, std::nullopt), "fugc", fugc) == orvNoError);
  const std::int16_t shift[3] = {0, 0, 0}, frame[3] = {0, 0, 0};
  Picture analysed(4, 4, 1000);
  ASSERT_TRUE(fugc->analyze(film(52, std::nullopt), &analysed.record, shift, frame, 2) == orvNoError);
  OrvFugcCapabilityImpl &work = impl(*fugc);
  ASSERT_EQ(work.results.mode, 2);
  // Overwritten after the analysis, which would rebuild both tables. The falling tone curve and
  // the factor 0.5 make sure that neither table can be skipped without changing the result.
  for (int i = 0; i < 4096; ++i) {
    work.results.aOutputLut[i] = static_cast<std::int16_t>(4095 - i);
    work.results.aColorLut[i] = 0.5f;
  }
  // Neutral N = ((R + G + B) x 21845 + 32768) >> 16, then 4095 - N plus half
  // of each band's distance from N, rounded down.
  const auto expected = [](std::int32_t r, std::int32_t g, std::int32_t b, std::int32_t band) {
    const std::int32_t n = ((r + g + b) * 21845 + 32768) >> 16;
    const std::int32_t c = band == 0 ? r : band == 1 ? g : b;
    return (4095 - n) + ((8192 * (c - n) + 8192) >> 14);
  };
  struct Case {
    OrvImageLayout layout;
    std::int32_t lineStride;
  };
  // Line padding too: the kernel must write through the image's own strides.
  const Case cases[] = {{ORV_PIXEL_INTERLEAVED, 0}, {ORV_PIXEL_INTERLEAVED, 5}, {ORV_BAND_INTERLEAVED, 2}};
  for (const Case &c : cases) {
    const std::int32_t width = 3, height = 2;
    OrvImageData record;
    record.layout = c.layout;
    record.packing = ORV_SINGLE_16;
    record.width = width;
    record.height = height;
    record.nBands = 3;
    record.lineStride = c.lineStride;
    // The fill value -7 marks samples nobody wrote. It can't be a result, as the expected outputs
    // for these inputs are all positive. The size is asked for after the layout, dimensions and
    // stride are set, since it depends on them.
    std::vector<orvPixel_t> samples(static_cast<std::size_t>(record.bufferSamples()), -7);
    record.image = samples.data();
    // Goes through the record's own addressing, so the loops below serve both the pixel and the
    // band layout.
    const auto at = [&](std::int32_t x, std::int32_t y, std::int32_t band) -> orvPixel_t & {
      orvPixel_t *address = nullptr;
      record.getPixelAddress(x, y, band, address);
      return *address;
    };
    for (std::int32_t y = 0; y < height; ++y)
      for (std::int32_t x = 0; x < width; ++x)
        for (std::int32_t band = 0; band < 3; ++band)
          at(x, y, band) = static_cast<orvPixel_t>(300 * (x + 1) + 700 * band + y);
    const std::vector<orvPixel_t> before = samples;
    ASSERT_TRUE(fugc->applyLut(record) == orvNoError) << c.layout << " " << c.lineStride;
    std::size_t written = 0;
    for (std::int32_t y = 0; y < height; ++y)
      for (std::int32_t x = 0; x < width; ++x)
        for (std::int32_t band = 0; band < 3; ++band) {
          // The inputs are worked out again from the fill formula, because applyLut() has replaced
          // them in the buffer. The neutral needs the original values of all three bands, so a
          // kernel that overwrote one band before reading the next would fail here.
          const std::int32_t r = 300 * (x + 1) + y, g = r + 700, b = r + 1400;
          EXPECT_EQ(at(x, y, band), expected(r, g, b, band)) << x << "," << y << "," << band;
          ++written;
        }
    // The padding at the line ends is left alone.
    std::size_t changed = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) changed += samples[i] != before[i] ? 1 : 0;
    EXPECT_LE(changed, written);
    EXPECT_EQ(std::count(samples.begin(), samples.end(), orvPixel_t(-7)),
              static_cast<std::ptrdiff_t>(samples.size() - written));
  }

  OrvImageData empty;
  empty.nBands = 3;
  empty.width = empty.height = 2;
  EXPECT_EQ(orvInnermostMessage(fugc->applyLut(empty)), "Image buffer is empty.");
  Picture grey(2, 2, 1000, ORV_PIXEL_INTERLEAVED);
  OrvImageData fourBands = grey.record;
  fourBands.nBands = 4;
  // Width 1 keeps the altered record within the buffer: 1 x 2 x 4 = 8 samples, where the 2 x 2
  // picture with 3 bands has 12.
  fourBands.width = 1;
  EXPECT_EQ(orvInnermostMessage(fugc->applyLut(fourBands)), "ImaAstOpT has bad status.");
}

TEST_F(OrvFugcCapabilityTest, NeutralMappingWithoutTheFilmsContrastFails) {
  ASSERT_TRUE(OrvFugcCapability::initialize() == orvNoError);
  DroskSmartPtr<OrvFugcCapability> fugc;
  // This succeeds because the construction looks the contrast up in the default mapping, which has
  // 2.0. The neutral mapping comes into play in analyze().
  ASSERT_TRUE(OrvFugcCapability::acquire(film(52, 1), "fugc", fugc) == orvNoError);
  const std::int16_t shift[3] = {0, 0, 0}, frame[3] = {0, 0, 0};
  Picture picture(4, 4, 1000);
  const OrvErrorPtr error = fugc->analyze(film(52, 1), &picture.record, shift, frame, 2);
  // Unlike setContrast(), the analysis doesn't snap: 2.0 is missing from the neutral mapping, and
  // the nearby 1.5 isn't taken in its place.
  EXPECT_EQ(orvInnermostMessage(error), "There is no LUT key in the mapping table for contrast = '2.000000'.");
  EXPECT_EQ(error->getCode(), 8u);
  EXPECT_FALSE(fugc->isAnalysisComplete);
}

TEST_F(OrvFugcCapabilityTest, FrameDensityWithinTheAimIsTaken) {
  OrvFugcParams params;
  params.aFilmAimDmin[0] = params.aFilmAimDmin[1] = params.aFilmAimDmin[2] = 500;
  OrvFugcCapabilityImpl fugc(OrvScenePtr(), "", &params);
  const std::int16_t shift[3] = {0, 0, 0};
  Picture picture(4, 4, 1000);
  // Around an aim of 500 both 100 and 1000 are still accepted as measured densities. The 99
  // further down is one too low, and the aim takes its place.
  const std::int16_t bounds[3] = {100, 1000, 500};
  ASSERT_TRUE(fugc.analyze(OrvScenePtr(), &picture.record, shift, bounds, 1) == orvNoError);
  EXPECT_EQ(fugc.results.aFrameDmin[0], 100);
  EXPECT_EQ(fugc.results.aFrameDmin[1], 1000);
  const std::int16_t outside[3] = {99, 500, 500};
  ASSERT_TRUE(fugc.analyze(OrvScenePtr(), &picture.record, shift, outside, 1) == orvNoError);
  EXPECT_EQ(fugc.results.aFrameDmin[0], 500);
}

TEST_F(OrvFugcCapabilityTest, PrintBlock) {
  OrvFugcParams params;
  OrvFugcCapability fugc(OrvScenePtr(), "fugc", &params);
  std::ostringstream out;
  fugc.print(out);
  const std::string text = out.str();
  // rfind() with position 0 can match only at the start, so this checks the beginning of the text
  // without searching the rest.
  EXPECT_EQ(text.rfind("#Begin OrvFugcCapability Version = 04.02\nOrvFugcParams:\n  mode = RGB\n", 0), 0u);
  EXPECT_NE(text.find("  HighWorkRange= 800 999\n  LowRangeMultiplierNeu = 0\n"), std::string::npos);
  EXPECT_NE(text.find("OrvFugcResults:\n  mode = RGB\n  aFrameDmin = 0 0 0\n"), std::string::npos);
  EXPECT_NE(text.find("  HighWorkRangeAdj= 0 0\n"), std::string::npos);
  // 23 is the length of the closing line with its newline.
  EXPECT_EQ(text.substr(text.size() - 23), "#End OrvFugcCapability\n");
}

TEST_F(OrvFugcCapabilityTest, TheShippedFolder) {
  const std::filesystem::path folder = dir / "install" / "dataPathItems" / "fugc";
  // The fixture's own files have to go first, or its tables and mappings would mix with the
  // shipped ones. The copy then creates the folder anew.
  std::filesystem::remove_all(folder);
  std::filesystem::copy(KORVEL_SHIPPED_FUGC_FOLDER, folder);
  const OrvErrorPtr installed = OrvFugcCapability::initialize();
  ASSERT_TRUE(installed == orvNoError) << orvInnermostMessage(installed);
  struct Case {
    OrvScenePtr scene;
    float contrast;
    std::int16_t aim;
  };
  const Case cases[] = {{film(52, std::nullopt), 1.5f, 520},
                        {film(52, 3), 2.0f, 0},
                        {film(std::nullopt, std::nullopt, 1600), 2.0f, 0},
                        {film(99, std::nullopt), 1.0f, 0}};
  const std::int16_t shift[3] = {0, 0, 0}, frame[3] = {520, 510, 500};
  Picture picture(8, 6, 1200);
  for (const Case &c : cases) {
    DroskSmartPtr<OrvFugcCapability> fugc;
    ASSERT_TRUE(OrvFugcCapability::acquire(c.scene, "fugc", fugc) == orvNoError);
    OrvFugcResults results;
    fugc->getResults(results);
    EXPECT_EQ(results.contrast, c.contrast);
    OrvFugcParams params;
    fugc->getParams(params);
    EXPECT_EQ(params.aFilmAimDmin[0], c.aim);
    for (std::int32_t mode : {1, 2}) {
      ASSERT_TRUE(fugc->analyze(c.scene, &picture.record, shift, frame, mode) == orvNoError) << c.contrast;
      fugc->getResults(results);
      // Both modes end up on the default mapping here, whereas in ExportAndApplyByMode the folder
      // has a neutral mapping and mode 2 uses it.
      EXPECT_EQ(results.mappingTableKey, "fugc-lutMap.map");
      // The tone curve must not fall anywhere. In mode 1 this looks at the red table only, the
      // first 4096 of the output's entries; in mode 2 it covers the whole neutral table.
      for (int i = 1; i < 4096; ++i) ASSERT_GE(results.aOutputLut[i], results.aOutputLut[i - 1]) << i;
    }
  }
}

TEST_F(OrvFugcCapabilityTest, ResultTablesAsDumped) {
  OrvFugcResults results;
  // The values start again at 0 for each channel, so the text after "Blue" shows whether the dump
  // starts the third table at the right entry.
  for (int i = 0; i < 3 * 4096; ++i) results.aOutputLut[i] = static_cast<std::int16_t>(i % 4096);
  results.mode = 1;
  std::ostringstream rgb;
  rgb << results;
  EXPECT_NE(rgb.str().find("  aOutputLut = \n  Red = \n   0    1    2    3    4    5    6    7 \n"), std::string::npos);
  EXPECT_NE(rgb.str().find("\n  Blue = \n   0    1 "), std::string::npos);
  EXPECT_EQ(rgb.str().find("aSlopeLut"), std::string::npos);
  results.mode = 2;
  results.bAdjustSaturation = true;
  results.aColorLut.fill(0.5f);
  std::ostringstream neutral;
  neutral << results;
  EXPECT_NE(neutral.str().find("  aOutputLut = \n   0    1 "), std::string::npos);
  EXPECT_EQ(neutral.str().find("Red"), std::string::npos);
  EXPECT_NE(neutral.str().find("  aColorLut = \n 0.5000  0.5000 "), std::string::npos);
  // A mode that is neither RGB nor neutral prints no output table, but the histogram appears
  // regardless of the mode.
  results.mode = 3;
  results.workHistogram = std::make_shared<std::vector<std::int32_t>>(16, 2);
  std::ostringstream other;
  other << results;
  EXPECT_EQ(other.str().find("aOutputLut"), std::string::npos);
  EXPECT_NE(other.str().find("  WorkHistogram = \n      2       2 "), std::string::npos);
}

TEST_F(OrvFugcCapabilityTest, ParameterFileDump) {
  OrvFugcParamsDpi dpi;
  dpi.setKey("fugc-52-1");
  dpi.version = "3";
  // What the test doesn't set is printed with its default, so the expected text also pins the
  // default work ranges that WorkRangesFollowTheOffset starts from.
  dpi.params.mode = 2;
  dpi.params.bAdjustSaturation = true;
  dpi.params.correctionLutKey = "fugc-c.lut";
  std::ostringstream out;
  dpi.print(out);
  EXPECT_EQ(out.str(),
            "# OrvFugcParamsDpi:\nkey = fugc-52-1\nversion = 3\nOrvFugcParams:\n  mode = NEUTRAL\n"
            "  bAdjustSaturation = true\n  aFilmAimDmin = 0 0 0\n  RGB_LutUsedForWork = 1\n  HistogramMinValue = 0\n"
            "  HistogramMaxValue = 4095\n  LowWorkRange = 400 599\n  MidWorkRange = 600 799\n  HighWorkRange= 800 999\n"
            "  LowRangeMultiplierNeu = 0\n  MidRangeMultiplierNeu = 0\n  HighRangeMultiplierNeu = 0\n"
            "  correctionLutKey = fugc-c.lut\n");
}
