// The digital-camera group's declaration, analysis and export over the
// authored parameter data: which capabilities each needs and names when
// missing, the order of the balance steps and the shifts handed between
// them, when the rendering tables run again, the work image's clipping and
// which operands reach the pack.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OrvAreaCapability.h"
#include "OrvAuthoredSceneFixture.h"
#include "OrvCapabilityParameterPack.h"
#include "OrvColorAdjustCapability.h"
#include "OrvDSbaCapability.h"
#include "OrvLightingAdjustCapability.h"
#include "OrvPortfolioImage.h"
#include "OrvSamplePicture.h"
#include "OrvSbaCapability.h"
#include "OrvSharpenAdjustCapability.h"
#include "OrvSraCapability.h"
#include "OrvSraCapabilityImpl.h"
#include "dcMethods.h"
#include "pathUtils.h"

namespace dc_methods_test {

// Drives dcDeclare, dcAnalyze and dcExport over one scene, and clipToCodeValues over plain
// pictures. The fixture builds an order with a single scene whose context the tests can change;
// declare registers the capabilities, analyze runs those switched on, and exportInto collects the
// operands into a parameter pack. Most checks plant a switch, a context item or a marker value
// between these calls and look at what the next call made of it. Declaration has to come first,
// since the later steps look the capabilities up by key and name the one that is missing.
const char *const kDefectKinds[] = {"blemish", "date", "dust", "redeye", "scratch"};

// A daylight scene with a few samples outside the 12-bit range.
orv_testing::OrvSamplePicture scenePicture() {
  orv_testing::OrvSamplePicture picture(96, 64);
  picture.data.metric = ORV_ROM12;
  // Two opposite corner pixels lie outside the range, at -300 and 5000 in every band. Elsewhere
  // the values run from 909 to 3408, so clipping changes just those corners.
  picture.fill([](int x, int y, int b) {
    if (x == 0 && y == 0) return -300;
    if (x == 95 && y == 63) return 5000;
    return 900 + 18 * x + 9 * y + 120 * b;
  });
  return picture;
}

class DcMethods : public orv_testing::OrvAuthoredSceneFixture {
 protected:
  // The film codes and the table switch must be in the context before the scene is made, because
  // the scene takes its own copy then. The context member is replaced by that copy at the end, so
  // a later put or remove reaches the scene under test.
  void SetUp() override {
    OrvAuthoredSceneFixture::SetUp();
    // The film codes the order statistics read of the first scene.
    put("productCode", std::int16_t{0});
    put("genCode", std::int16_t{0});
    // The rendering tables' switch that the path puts in.
    put("_useDP2LutBuilding_", false);
    // The scene of the fixture, now with a supplied image.
    picture.data.image = picture.samples.data();
    // An order of this scene alone: the order statistics visit every scene.
    order = OrvOrderPtr(new OrvOrder(1));
    order->setProcessingPath("P");
    frame = OrvScenePtr(new OrvScene(5, picture.data, context));
    ASSERT_TRUE(frame->getError() == orvNoError) << messageOf(frame->getError());
    order->addScene(frame);
    // The order drops the supplied images once its path has declared the
    // scene; the path's declaration is what these tests run.
    frame->getImageList().push_back(picture.data);
    // The scene keeps a copy of the context it was made with.
    ASSERT_TRUE(frame->getSceneContext(context) == orvNoError);
  }
  // The area is declared by default but left out by the default of analyze, so a test that wants
  // it analysed must ask for it there too.
  OrvErrorPtr declare(bool useBalance = true, bool useArea = true) {
    OrvErrorPtr error;
    DigitalCameraPath::dcDeclare(error, frame, useBalance, useArea, true, true, true, true, true);
    return error;
  }
  OrvErrorPtr analyze(bool useBalance = true, bool useArea = false) {
    OrvErrorPtr error;
    DigitalCameraPath::dcAnalyze(error, frame, useBalance, "DC-Balance", "01.00", useArea, true, true, true, true,
                                 true);
    return error;
  }
  template <class Capability>
  Capability *find(const std::string &key) {
    OrvCapabilityPtr found;
    EXPECT_TRUE(frame->findCapability(key, found) == orvNoError);
    return dynamic_cast<Capability *>(found.get());
  }
  // Every capability's analysis switched off.
  void switchAllOff() {
    // Export switches are left as the declaration set them, so a test that goes on to export still
    // has those capabilities enabled for export unless it changes them.
    OrvScene::CapabilityPosition position, end;
    frame->beginCapabilities(position);
    frame->endCapabilities(end);
    for (; position != end; ++position) position->second->isAnalysisEnabled = false;
  }
  // The names of a pack's capability packs, in order.
  static std::vector<std::string> namesIn(const DroskSmartPtr<OrvParameterPack> &pack) {
    std::vector<std::string> names;
    // A null pack gives an empty list just as an empty pack does, so a test that cares about the
    // difference has to check the pack itself.
    for (std::int32_t i = 0; pack && i < pack->getNumberOfCapabilityParameterPacks(); ++i) {
      OrvCapabilityParameterPackPtr part;
      pack->getNthCapabilityParameterPack(i, part);
      names.push_back(part->getName());
    }
    return names;
  }
  // A scene of the same order holding the fixture scene's capabilities,
  // all but `left` (and `replaced` registered under `left` instead).
  OrvScenePtr sceneWithout(const std::string &left, OrvCapabilityPtr replaced = OrvCapabilityPtr()) {
    // The scene joins the second order, which leaves the fixture's frame the one scene in its own
    // order. The capabilities are shared with the frame, so a switch changed there holds here too.
    // The replacement, when given, goes under the key that was left out and may be of any
    // capability class.
    OrvScenePtr other(new OrvScene(6, picture.data, context));
    otherOrder->addScene(other);
    // The same context, not a copy: the test's changes reach both.
    other->setSceneContext(context);
    // dcDeclare puts the analysis image into a scene's portfolio, but it is not run on this one,
    // so the frame's stored image is handed over under the same name. The frame must therefore
    // have been declared before.
    OrvImageData stored;
    frame->getImage(stored);
    other->addToPortfolio(new OrvPortfolioImage(kOpuAnalysisImageName, stored));
    OrvScene::CapabilityPosition position, end;
    frame->beginCapabilities(position);
    frame->endCapabilities(end);
    for (; position != end; ++position)
      if (position->first != left) other->registerCapability(position->first, position->second);
    if (replaced) other->registerCapability(left, replaced);
    return other;
  }

  orv_testing::OrvSamplePicture picture = scenePicture();
  OrvOrderPtr otherOrder = [] {
    OrvOrderPtr made(new OrvOrder(2));
    made->setProcessingPath("P");
    return made;
  }();
};

TEST_F(DcMethods, DeclaringRegistersTheSetWithItsSwitches) {
  const OrvErrorPtr error = declare();
  ASSERT_TRUE(error == orvNoError) << messageOf(error);
  EXPECT_NE(frame->getPortfolioItem(kOpuAnalysisImageName), nullptr);
  const struct {
    const char *key;
    bool on;
  } expected[] = {{"area", false}, {"dsba", true},          {"sba", true}, {"color", false},
                  {"sra", true},   {"lighting", false},     {"sharpenAdjust", true}, {"dtt", false},
                  {"noiseTable", true}, {"blemish", false}};
  // Both switches are compared with one value because declaration sets them alike. Colour,
  // lighting and the area are registered but off, so tests that need them switch them on first.
  for (const auto &e : expected) {
    OrvCapabilityPtr found;
    frame->findCapability(e.key, found);
    ASSERT_TRUE(found) << e.key;
    EXPECT_EQ(found->isAnalysisEnabled, e.on) << e.key;
    EXPECT_EQ(found->isExportEnabled, e.on) << e.key;
  }
  for (const char *key : kDefectKinds) EXPECT_NE(find<OrvCapability>(key), nullptr) << key;
}

TEST_F(DcMethods, WithoutBalanceOrAreaNeitherIsRegistered) {
  OrvErrorPtr error;
  // The last five flags follow the order of kDefectKinds: blemish, date, dust, redeye, scratch.
  // Here the second and fourth are false, which is why date and redeye must be missing while dust
  // is present.
  DigitalCameraPath::dcDeclare(error, frame, false, false, true, false, true, false, true);
  ASSERT_TRUE(error == orvNoError) << messageOf(error);
  for (const char *key : {"dsba", "sba", "area", "date", "redeye"}) {
    OrvCapabilityPtr found;
    frame->findCapability(key, found);
    EXPECT_FALSE(found) << key;
  }
  EXPECT_NE(find<OrvCapability>("dust"), nullptr);
}

TEST_F(DcMethods, AnAreaThatCannotBeDeclaredIsPassedOnAsItCame) {
  // Another class under the area's key.
  OrvErrorPtr error;
  DigitalCameraPath::dcDeclare(error, frame, false, false, true, true, true, true, true);
  ASSERT_TRUE(error == orvNoError);
  OrvCapabilityPtr dust;
  frame->findCapability("dust", dust);
  // A first declaration without balance and area provides a dust capability, which is then placed
  // under the area's key. The second declaration meets a key that is taken by the wrong class and
  // must fail in its area step.
  ASSERT_TRUE(frame->registerCapability("area", dust) == orvNoError);
  frame->getPortfolio().clear();
  error = declare();
  ASSERT_FALSE(error == orvNoError);
  EXPECT_TRUE(mentions(error, "Key 'area' is already registered")) << messageOf(error);
  EXPECT_TRUE(mentions(error, "declareArea"));
  // The message still names declareArea but not dcDeclare, so the caller returned the inner error
  // without adding its own name to it.
  EXPECT_FALSE(mentions(error, "DigitalCameraPath::dcDeclare"));
}

TEST_F(DcMethods, TheAnalysisNamesAMissingCapabilityBeforeAnythingRuns) {
  ASSERT_TRUE(declare() == orvNoError);
  OrvErrorPtr error;
  DigitalCameraPath::dcAnalyze(error, sceneWithout("dsba"), true, "DC-Balance", "1", false, true, true, true, true,
                               true);
  EXPECT_EQ(messageOf(error), "Function: DigitalCameraPath::dcAnalyze: DSba capability not found.");
  EXPECT_EQ(error->getCode(), 8u);
  // Without the balance the pair is not needed.
  find<OrvCapability>("sra")->isAnalysisEnabled = false;
  // The error variable still holds the failure from the call before, so this also shows that a
  // successful call resets it.
  DigitalCameraPath::dcAnalyze(error, sceneWithout("dsba"), false, "DC-Balance", "1", false, true, true, true, true,
                               true);
  EXPECT_TRUE(error == orvNoError) << messageOf(error);

  OrvCapabilityPtr dsba;
  frame->findCapability("dsba", dsba);
  // A dsba capability sits under the colour key, and it is reported as not found. A capability of
  // the wrong class thus counts the same as a missing one.
  DigitalCameraPath::dcAnalyze(error, sceneWithout("color", dsba), true, "DC-Balance", "1", false, true, true, true,
                               true, true);
  EXPECT_EQ(messageOf(error), "Function: DigitalCameraPath::dcAnalyze: ColorAdjust capability not found.");
  DigitalCameraPath::dcAnalyze(error, sceneWithout("sharpenAdjust"), true, "DC-Balance", "1", false, true, true,
                               true, true, true);
  EXPECT_EQ(messageOf(error), "Function: DigitalCameraPath::dcAnalyze: SharpenAdjust capability not found.");
}

TEST_F(DcMethods, WithEverythingSwitchedOffOnlyNoiseAndDefectsRun) {
  ASSERT_TRUE(declare() == orvNoError);
  switchAllOff();
  // Dust is switched on after everything was turned off, so its completion shows that the defect
  // steps do not depend on any balance or rendering step. Blemish, left off, must stay unanalysed.
  find<OrvCapability>("dust")->isAnalysisEnabled = true;
  const OrvErrorPtr error = analyze();
  ASSERT_TRUE(error == orvNoError) << messageOf(error);
  EXPECT_TRUE(find<OrvCapability>("dust")->isAnalysisComplete);
  for (const char *key : {"dsba", "sba", "color", "sra", "lighting", "sharpenAdjust", "blemish"})
    EXPECT_FALSE(find<OrvCapability>(key)->isAnalysisComplete) << key;
}

TEST_F(DcMethods, TheBalanceReachesTheColourButtonsAndTheRenderingTables) {
  ASSERT_TRUE(declare() == orvNoError);
  auto *color = find<OrvColorAdjustCapability>("color");
  // Declaration leaves the colour step off. It has to be switched on here, or there would be no
  // input values to compare with the balance.
  color->isAnalysisEnabled = true;
  const OrvErrorPtr error = analyze();
  ASSERT_TRUE(error == orvNoError) << messageOf(error);
  std::int16_t balance[3] = {0, 0, 0};
  ASSERT_TRUE(find<OrvDSbaCapability>("dsba")->getShifts(balance) == orvNoError);
  std::int16_t input[3] = {0, 0, 0};
  color->getInputValues(input[0], input[1], input[2]);
  // The colour step's input must equal the digital balance's shifts band by band, which shows that
  // the balance ran first and its result was handed on.
  EXPECT_EQ(std::vector<std::int16_t>(input, input + 3), std::vector<std::int16_t>(balance, balance + 3));
  // The film scene balance's shifts are not taken, so it is not run.
  EXPECT_FALSE(find<OrvSbaCapability>("sba")->isAnalysisComplete);
  auto *sra = find<OrvSraCapability>("sra");
  EXPECT_TRUE(sra->isAnalysisComplete);
  // The rendering tables got the colour step's shifts on their axes.
  std::int16_t shifts[3] = {0, 0, 0};
  color->getColorShifts(shifts[0], shifts[1], shifts[2]);
  double neutral = 0, greenMagenta = 0, illuminant = 0, grayPoint = 0;
  sra->convertRgbToNeuGmIll(neutral, greenMagenta, illuminant, grayPoint, shifts);
  double sraNeutral = 0, sraGreenMagenta = 0, sraIlluminant = 0;
  sra->getShifts(sraNeutral, sraGreenMagenta, sraIlluminant);
  // The neutral is expressed as a distance from the gray point, while the other two axes are just
  // negated. With a gray point of 1500 and a neutral of 1520, for example, the tables would hold a
  // neutral shift of -20.
  EXPECT_DOUBLE_EQ(sraNeutral, grayPoint - neutral);
  EXPECT_DOUBLE_EQ(sraGreenMagenta, -greenMagenta);
  EXPECT_DOUBLE_EQ(sraIlluminant, -illuminant);
}

TEST_F(DcMethods, TheSceneBalanceReplacesTheDigitalOneWhenTheContextSaysSo) {
  ASSERT_TRUE(declare() == orvNoError);
  // The item is put in after the declaration and still takes effect, so the choice between the two
  // balances is made when the analysis runs. It then decides whose shifts the colour step
  // receives.
  put("_OrvaneUseSBA_", std::uint8_t{1});
  auto *color = find<OrvColorAdjustCapability>("color");
  color->isAnalysisEnabled = true;
  ASSERT_TRUE(analyze() == orvNoError);
  EXPECT_TRUE(find<OrvSbaCapability>("sba")->isAnalysisComplete);
  std::int16_t balance[3] = {0, 0, 0};
  ASSERT_TRUE(find<OrvSbaCapability>("sba")->getShifts(balance) == orvNoError);
  std::int16_t input[3] = {0, 0, 0};
  color->getInputValues(input[0], input[1], input[2]);
  EXPECT_EQ(std::vector<std::int16_t>(input, input + 3), std::vector<std::int16_t>(balance, balance + 3));
}

// A camera frame carries no film codes, which the order statistics need:
// without the film scene balance's shifts asked for, the digital balance
// runs without them; asked for, the missing code is the analysis' error.
TEST_F(DcMethods, AFrameWithoutFilmCodesTakesTheDigitalBalance) {
  ASSERT_TRUE(declare() == orvNoError);
  // Both codes are removed from the scene's own context after the declaration. The sba capability
  // is registered and switched on in both calls, so the first one passes only because that balance
  // is not run unless its shifts are asked for.
  ASSERT_TRUE(context->remove("productCode") == orvNoError);
  ASSERT_TRUE(context->remove("genCode") == orvNoError);
  OrvErrorPtr error = analyze();
  ASSERT_TRUE(error == orvNoError) << messageOf(error);
  EXPECT_TRUE(find<OrvDSbaCapability>("dsba")->isAnalysisComplete);
  put("_OrvaneUseSBA_", std::uint8_t{1});
  error = analyze();
  EXPECT_NE(messageOf(error).find("Can't find 'OrvContextProductCode' in the scene context."), std::string::npos)
      << messageOf(error);
}

TEST_F(DcMethods, TheRenderingTablesRunAgainOnlyAfterABalanceStep) {
  ASSERT_TRUE(declare() == orvNoError);
  switchAllOff();
  auto *sra = find<OrvSraCapability>("sra");
  sra->isAnalysisEnabled = true;
  ASSERT_TRUE(analyze() == orvNoError);
  ASSERT_TRUE(sra->isAnalysisComplete);
  // Analysed, and nothing balanced: left as it is.
  auto *tables = static_cast<OrvSraCapabilityImpl *>(sra->impl);
  // The planted value serves as a marker, since no analysis would be expected to yield it. If it
  // survives the next call, the tables were not computed again; if it is gone after the colour
  // step is switched on, they were.
  tables->neu = -1234.5;
  ASSERT_TRUE(analyze() == orvNoError);
  double neutral = 0, greenMagenta = 0, illuminant = 0;
  sra->getShifts(neutral, greenMagenta, illuminant);
  EXPECT_EQ(neutral, -1234.5);
  // A balance step in the call makes it run again.
  find<OrvCapability>("color")->isAnalysisEnabled = true;
  ASSERT_TRUE(analyze() == orvNoError);
  sra->getShifts(neutral, greenMagenta, illuminant);
  EXPECT_NE(neutral, -1234.5);
  EXPECT_TRUE(sra->isAnalysisComplete);
}

TEST_F(DcMethods, LightingNeedsTheRenderingTables) {
  ASSERT_TRUE(declare() == orvNoError);
  switchAllOff();
  find<OrvCapability>("lighting")->isAnalysisEnabled = true;
  // No lighting setting: the step is skipped.
  EXPECT_TRUE(analyze() == orvNoError);
  // With a setting present the lighting step is really needed, and it then fails because
  // switchAllOff also disabled sra. The error carries code 1, where a missing capability gives 8.
  put("lighting", std::int16_t{2});
  const OrvErrorPtr error = analyze();
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 1u);
  EXPECT_TRUE(mentions(error, "Lighting Adjust enabled, Sra disabled"));
  EXPECT_TRUE(mentions(error, "DigitalCameraPath::dcAnalyze"));
}

TEST_F(DcMethods, TheSharpeningIsGivenTheCompressionLevelAndTheResolution) {
  ASSERT_TRUE(declare() == orvNoError);
  switchAllOff();
  auto *sharpen = find<OrvSharpenAdjustCapability>("sharpenAdjust");
  sharpen->isAnalysisEnabled = true;
  // The adjustment the facade finds for the values given, straight.
  const auto adjustmentFor = [&](float level, std::int32_t resolution) {
    EXPECT_TRUE(sharpen->analyze(frame, level, resolution, 0.0f, 0.0f, 0.0f, 0.0f) == orvNoError);
    float adjustment = 0;
    sharpen->getResults(adjustment);
    return adjustment;
  };
  const struct {
    bool stored;
    float level;
    std::int32_t resolution;
  } cases[] = {{false, -1.0f, -1}, {true, 2.5f, 300}, {true, -3.0f, 72}};
  // The cases tell the values apart.
  ASSERT_NE(adjustmentFor(-1.0f, -1), adjustmentFor(2.5f, 300));
  ASSERT_NE(adjustmentFor(2.5f, 300), adjustmentFor(-3.0f, 72));
  // With neither item stored, both values default to -1. The third case stores a level of -3,
  // which must be passed on as it is and not be taken for an absent one.
  for (const auto &c : cases) {
    context->remove("compressionLevel");
    context->remove("resolution");
    if (c.stored) {
      put("compressionLevel", c.level);
      put("resolution", c.resolution);
    }
    const OrvErrorPtr error = analyze();
    ASSERT_TRUE(error == orvNoError) << messageOf(error);
    EXPECT_TRUE(sharpen->isAnalysisComplete);
    float analysed = 0;
    sharpen->getResults(analysed);
    EXPECT_EQ(analysed, adjustmentFor(c.level, c.resolution)) << c.level;
  }
}

TEST_F(DcMethods, UnreadableSharpeningInputsAreNamed) {
  ASSERT_TRUE(declare() == orvNoError);
  switchAllOff();
  find<OrvCapability>("sharpenAdjust")->isAnalysisEnabled = true;
  OrvErrorPtr error;
  // The item exists but as a 16-bit value where a 32-bit one is read, and that is reported as not
  // found. The same holds for the compression level stored as a double instead of a float. The
  // resolution is put right before the level is tried, so each message comes from one cause.
  put("resolution", std::int16_t{300});
  error = analyze();
  EXPECT_TRUE(mentions(error, "Image resolution not found.")) << messageOf(error);
  put("resolution", std::int32_t{300});
  put("compressionLevel", double{0.5});
  error = analyze();
  EXPECT_TRUE(mentions(error, "Image compression level not found.")) << messageOf(error);
  put("compressionLevel", float{0.5f});
  EXPECT_TRUE(analyze() == orvNoError);
}

TEST_F(DcMethods, TheAreaIsToldTheFlashStateOfTheIxBlock) {
  ASSERT_TRUE(declare() == orvNoError);
  switchAllOff();
  std::string block(1100, '\0');
  block[468] = 2;
  ASSERT_TRUE(context->insert("aid", 1100, block.data(), true) == orvNoError);
  // The area's own analysis is switched off, yet it is told the flash state, because asking for
  // the area is enough for that. The byte in the block gives 0, and once the block is removed the
  // state goes back to -1, so the earlier value does not linger.
  ASSERT_TRUE(analyze(true, true) == orvNoError);
  OrvTriageResults told;
  find<OrvAreaCapability>("area")->getTriageResults(&told);
  EXPECT_EQ(told.m_flashFire, 0);
  context->remove("aid");
  ASSERT_TRUE(analyze(true, true) == orvNoError);
  find<OrvAreaCapability>("area")->getTriageResults(&told);
  EXPECT_EQ(told.m_flashFire, -1);
}

TEST_F(DcMethods, ARefusedImageNamesThePathAndItsVersion) {
  ASSERT_TRUE(declare() == orvNoError);
  // The stored analysis image in another metric than the paths take.
  auto *item = dynamic_cast<OrvPortfolioImage *>(frame->getPortfolioItem(kOpuAnalysisImageName));
  ASSERT_NE(item, nullptr);
  // The metric is changed after the declaration, on the stored item itself, so the refusal comes
  // from the analysis. The path name and version in the message are the two strings the fixture's
  // analyze passes in.
  item->image.metric = ORV_PD12;
  const OrvErrorPtr error = analyze();
  ASSERT_FALSE(error == orvNoError);
  EXPECT_TRUE(mentions(error, "is not supported by the DC-Balance path, version 01.00..\n")) << messageOf(error);
}

TEST(DcClip, SamplesOutsideTheCodeRangeAreClipped) {
  orv_testing::OrvSamplePicture picture(3, 2);
  const short values[] = {-32768, -1, 0, 1, 2048, 4095, 4096, 32767, -300, 5000, 7, 4094, 0, 0, 0, 0, 0, 0};
  // The picture has 3 x 2 pixels in three bands, hence 18 samples. The values sit on both sides of
  // each limit: -1 becomes 0 and 4096 becomes 4095, while 0, 1, 4094 and 4095 stay as they are.
  for (int i = 0; i < 18; ++i) picture.samples[i] = values[i];
  ASSERT_TRUE(DigitalCameraPath::clipToCodeValues(picture.data));
  const std::vector<short> expected = {0, 0, 0, 1, 2048, 4095, 4095, 4095, 0, 4095, 7, 4094, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::vector<short>(picture.samples.begin(), picture.samples.end()), expected);
}

TEST(DcClip, EveryLayoutAndBandCountIsClippedWithinItsBuffer) {
  const struct {
    OrvImageLayout layout;
    std::int32_t padding, bands;
  } cases[] = {{ORV_BAND_INTERLEAVED, 0, 3}, {ORV_LINE_INTERLEAVED, 2, 3}, {ORV_PIXEL_INTERLEAVED, 1, 1}};
  for (const auto &c : cases) {
    orv_testing::OrvSamplePicture picture(5, 4, c.layout, c.padding, c.bands);
    picture.fill([](int x, int y, int) { return (x + y) % 2 == 0 ? -50 : 6000; });
    // The extra sample is a guard: a loop that ran one sample too far would turn -9 into 0. Adding
    // it may move the vector's storage, so the image pointer is set again before clipping.
    picture.samples.push_back(-9);  // just past the buffer
    picture.data.image = picture.samples.data();
    ASSERT_TRUE(DigitalCameraPath::clipToCodeValues(picture.data));
    // The samples are read through getPixelAddress, so the check follows each layout and its
    // padding instead of assuming one order in memory. The pattern alternates between -50 and
    // 6000, giving 0 and 4095.
    for (std::int32_t y = 0; y < 4; ++y)
      for (std::int32_t x = 0; x < 5; ++x)
        for (std::int32_t b = 0; b < c.bands; ++b) {
          orvPixel_t *at = nullptr;
          picture.data.getPixelAddress(x, y, b, at);
          EXPECT_EQ(*at, (x + y) % 2 == 0 ? 0 : 4095);
        }
    EXPECT_EQ(picture.samples.back(), -9);
  }
}

// Adds an export helper to the declaration and analysis fixture, so its tests start from the same
// scene and order. The helper leaves the area and the defects out, and a test that needs the area
// calls dcExport itself.
class DcExport : public DcMethods {
 protected:
  OrvErrorPtr exportInto(DroskSmartPtr<OrvParameterPack> &pack, bool useBalance, bool useNoise = false,
                         OrvScenePtr scene = OrvScenePtr()) {
    OrvErrorPtr error;
    DigitalCameraPath::dcExport(error, scene ? scene : frame, &pack, useBalance, false, false, false, false, false,
                                false, useNoise);
    return error;
  }
};

TEST_F(DcExport, WithoutBalancingTheColourButtonsAreExported) {
  ASSERT_TRUE(declare(false, false) == orvNoError);
  switchAllOff();
  // The rendering tables are switched on, but with no balance step active they are not what gets
  // exported. The colour capability goes into the pack in their place, as its export switch is on.
  find<OrvCapability>("sra")->isAnalysisEnabled = true;
  find<OrvCapability>("color")->isExportEnabled = true;
  DroskSmartPtr<OrvParameterPack> pack;
  const OrvErrorPtr error = exportInto(pack, false);
  ASSERT_TRUE(error == orvNoError) << messageOf(error);
  EXPECT_EQ(namesIn(pack), std::vector<std::string>{"color"});

  find<OrvCapability>("color")->isExportEnabled = false;
  DroskSmartPtr<OrvParameterPack> none;
  EXPECT_TRUE(exportInto(none, false) == orvNoError);
  // Even with nothing to export the call creates a pack, so a caller that passed null gets an
  // empty pack back.
  ASSERT_TRUE(none);
  EXPECT_TRUE(namesIn(none).empty());
}

TEST_F(DcExport, ABalanceStepMakesTheRenderingTablesTheExport) {
  ASSERT_TRUE(declare() == orvNoError);
  switchAllOff();
  find<OrvCapability>("sra")->isAnalysisEnabled = true;
  ASSERT_TRUE(analyze() == orvNoError);
  find<OrvCapability>("color")->isExportEnabled = true;
  // Switching the colour analysis on counts as a balance step for the export, although it was not
  // run. The pack then holds sra and leaves colour out, even though colour is also enabled for
  // export.
  find<OrvCapability>("color")->isAnalysisEnabled = true;
  DroskSmartPtr<OrvParameterPack> pack;
  OrvErrorPtr error = exportInto(pack, true);
  ASSERT_TRUE(error == orvNoError) << messageOf(error);
  EXPECT_EQ(namesIn(pack), std::vector<std::string>{"sra"});
  // The caller's pack is filled, not replaced.
  DroskSmartPtr<OrvParameterPack> given = pack;
  error = exportInto(pack, true, true);
  ASSERT_TRUE(error == orvNoError) << messageOf(error);
  // A pack that already exists is kept, so the caller's other handles still point to the filled
  // one. It held the sra part from the first call, and after exporting again with the noise table
  // it holds two parts, not three.
  EXPECT_EQ(pack.get(), given.get());
  EXPECT_EQ(namesIn(pack).size(), 2u);
}

TEST_F(DcExport, TheAreaIsExportedWithTheFlashStateOfTheIxBlock) {
  ASSERT_TRUE(declare() == orvNoError);
  switchAllOff();
  auto *area = find<OrvAreaCapability>("area");
  area->isExportEnabled = true;
  // Marking the analysis complete by hand lets the export go ahead without any area results. What
  // remains to be seen is that the export itself passes the flash state on, here 0 from the block.
  area->isAnalysisComplete = true;  // nothing found: nothing appended
  std::string block(1100, '\0');
  block[468] = 2;
  ASSERT_TRUE(context->insert("aid", 1100, block.data(), true) == orvNoError);
  DroskSmartPtr<OrvParameterPack> pack;
  OrvErrorPtr error;
  DigitalCameraPath::dcExport(error, frame, &pack, false, true, false, false, false, false, false, false);
  ASSERT_TRUE(error == orvNoError) << messageOf(error);
  OrvTriageResults told;
  area->getTriageResults(&told);
  EXPECT_EQ(told.m_flashFire, 0);
  EXPECT_TRUE(namesIn(pack).empty());
}

TEST_F(DcExport, AMissingSharpenAdjustLeavesThePackAlone) {
  ASSERT_TRUE(declare() == orvNoError);
  DroskSmartPtr<OrvParameterPack> pack;
  const OrvErrorPtr error = exportInto(pack, true, false, sceneWithout("sharpenAdjust"));
  EXPECT_EQ(messageOf(error), "Function: DigitalCameraPath::dcExport: SharpenAdjust capability not found.");
  // The pack is still null, so the lookup fails before a pack is created, and a caller never
  // receives a partly filled one in this case.
  EXPECT_FALSE(pack);
}

}  // namespace dc_methods_test
