// The digital-camera paths over the authored parameter data: which
// capability classes each sets up and which exclusions it takes, the packs
// each exports and in which order, the 107-pixel gate, DC-Premium's hand-over
// of enhanced scenes, its balance choice and second colour balance, and the
// compressed bits per pixel it leaves in the scene context.
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "OrvAuthoredSceneFixture.h"
#include "OrvCapabilityParameterPack.h"
#include "OrvDcBalancePath.h"
#include "OrvDcEnhancedPath.h"
#include "OrvDcFastrayPath.h"
#include "OrvDcFastrayPremiumPath.h"
#include "OrvDcPremiumPath.h"
#include "OrvPathTestSupport.h"
#include "OrvRegisterName.h"
#include "OrvPortfolioImage.h"
#include "OrvSamplePicture.h"
#include "dcPathSteps.h"
#include "pathUtils.h"

namespace dc_paths_test {

using orv_path_testing::AskedRegistry;
using orv_path_testing::RecordingRegistry;

// The process's classes, as an engine keeps them: each is set up once, and
// the fixture has set up these.
RecordingRegistry &engineClasses() {
  // The registry is built on the first call and then shared by each later caller in the process.
  // Classes one test sets up therefore stay registered for the tests after it, so no test may
  // assume a class is still absent.
  static RecordingRegistry classes = [] {
    RecordingRegistry made;
    for (const char *name :
         {"OrvAreaCapability", "OrvBlemishCapability", "OrvDateCapability", "OrvDustCapability",
          "OrvRedEyeCapability", "OrvScratchCapability", "OrvDttCapability", "OrvSbaCapability",
          "OrvNoiseTableCapability", "OrvPnrCapability", "OrvNraCapability", "OrvSharpenAdjustCapability",
          "OrvLightingAdjustCapability", "OrvColorAdjustCapability", "OrvDSbaCapability", "OrvSraCapability"})
      made.names.push_back(name);
    return made;
  }();
  return classes;
}

// A daylight camera frame in ROM.
orv_testing::OrvSamplePicture cameraPicture(int width, int height) {
  // The values form a ramp over column, row and band, so the picture is never flat: 700 at the
  // origin, and 700 + 1719 + 762 + 220 = 3401 at x = 191, y = 127, b = 2.
  orv_testing::OrvSamplePicture picture(width, height);
  picture.data.metric = ORV_ROM12;
  picture.fill([](int x, int y, int b) { return 700 + 9 * x + 6 * y + 110 * b; });
  return picture;
}

// A name that matches none of the four tests yields the premium path, so a new path needs its own
// line here before a test can ask for it by name.
std::unique_ptr<OrvProcessingPath> pathNamed(const std::string &name) {
  if (name == "DC-Fastray") return std::make_unique<OrvDcFastrayPath>();
  if (name == "DC-FastrayPremium") return std::make_unique<OrvDcFastrayPremiumPath>();
  if (name == "DC-Balance") return std::make_unique<OrvDcBalancePath>();
  if (name == "DC-Enhanced") return std::make_unique<OrvDcEnhancedPath>();
  return std::make_unique<OrvDcPremiumPath>();
}

// Adds a camera scene and the usual start-up, declare and analyse sequence to the authored-data
// fixture, which supplies the context, order and frame used below. Tests that need a scene call
// makeScene first, then put any further context keys before the path declares it.
class DcPaths : public orv_testing::OrvAuthoredSceneFixture {
 protected:
  // The base fixture is set up first, since the keys put here go into the context it prepares.
  void SetUp() override {
    OrvAuthoredSceneFixture::SetUp();
    put("productCode", std::int16_t{0});
    put("genCode", std::int16_t{0});
    put("_useDP2LutBuilding_", false);
  }
  // A scene of its own order with a supplied picture of this size.
  void makeScene(int width, int height) {
    // The picture is kept in the fixture so that its samples outlive this call. The image pointer
    // is set after the assignment because it has to point into this member's own samples, not into
    // those of the temporary.
    picture = cameraPicture(width, height);
    picture.data.image = picture.samples.data();
    order = OrvOrderPtr(new OrvOrder(1));
    order->setProcessingPath("P");
    frame = OrvScenePtr(new OrvScene(5, picture.data, context));
    // A constructor cannot return an error, so the scene is asked for it. An ASSERT leaves this
    // helper alone: the calling test carries on after a failure here.
    ASSERT_TRUE(frame->getError() == orvNoError) << messageOf(frame->getError());
    order->addScene(frame);
    frame->getImageList().push_back(picture.data);
    ASSERT_TRUE(frame->getSceneContext(context) == orvNoError);
  }
  // Start-up, declaration and analysis of the scene by `path`.
  void declareAndAnalyze(OrvProcessingPath &path, const std::list<std::string> &excluded = {}) {
    // The three steps run in the order the paths depend on: classes must be registered before
    // declare can create capabilities, and analysis works on what declare left in the scene.
    OrvErrorPtr error = path.initialize("", excluded, engineClasses());
    ASSERT_TRUE(error == orvNoError) << messageOf(error);
    error = path.declare(frame);
    ASSERT_TRUE(error == orvNoError) << messageOf(error);
    error = path.analyzeScene(frame);
    ASSERT_TRUE(error == orvNoError) << messageOf(error);
  }
  // Exports and then reads the pack back from the scene, where the path stores it. The check is an
  // EXPECT because GoogleTest's ASSERT macros need a function returning void.
  std::vector<std::string> exportedNames(OrvProcessingPath &path) {
    const OrvErrorPtr error = path.exportParameterPack(frame);
    EXPECT_TRUE(error == orvNoError) << messageOf(error);
    OrvParameterPackPtr pack;
    frame->getParameterPack(pack);
    return namesIn(pack);
  }
  // A null pack gives an empty list, so an expected empty list accepts both a scene with no pack
  // and a pack with no parts.
  static std::vector<std::string> namesIn(const OrvParameterPackPtr &pack) {
    std::vector<std::string> names;
    for (std::int32_t i = 0; pack && i < pack->getNumberOfCapabilityParameterPacks(); ++i) {
      OrvCapabilityParameterPackPtr part;
      pack->getNthCapabilityParameterPack(i, part);
      names.push_back(part->getName());
    }
    return names;
  }
  // Returns null when the scene has no capability under the key, because a dynamic_cast of null is
  // null. The key is the scene's own and may differ from the pack label: "noiseFilter" exports as
  // "noiseFiltering". The pointer does not own the capability, so it is good only while the scene
  // holds it.
  OrvSceneCapability *capability(const std::string &key) {
    OrvCapabilityPtr found;
    frame->findCapability(key, found);
    return dynamic_cast<OrvSceneCapability *>(found.get());
  }

  // A one-pixel picture fills the member until makeScene replaces it.
  orv_testing::OrvSamplePicture picture = cameraPicture(1, 1);
};

// ---- start-up and exclusions ----

TEST_F(DcPaths, FastrayStartUpSkipsTheExcludedClassesAndKeepsTheOrder) {
  OrvDcFastrayPath path;
  AskedRegistry registry;
  const OrvErrorPtr error = path.initialize("", {"dust", "area"}, registry);
  ASSERT_TRUE(error == orvNoError) << messageOf(error);
  // The whole list is compared, so order counts as well as content. The two excluded classes are
  // missing and the other twelve keep their places.
  EXPECT_EQ(registry.asked,
            (std::vector<std::string>{"OrvColorAdjustCapability", "OrvSraCapability", "OrvLightingAdjustCapability",
                                      "OrvSharpenAdjustCapability", "OrvDttCapability", "OrvNraCapability",
                                      "OrvPnrCapability", "OrvNoiseTableCapability", "OrvBlemishCapability",
                                      "OrvDateCapability", "OrvRedEyeCapability", "OrvScratchCapability"}));
  EXPECT_TRUE(registry.registered.empty());
  EXPECT_TRUE(path.getExclusions().dustExcluded);
  EXPECT_TRUE(path.getExclusions().areaExcluded);
  // A name that was not passed must leave its flag clear.
  EXPECT_FALSE(path.getExclusions().scratchExcluded);
}

TEST_F(DcPaths, PremiumStartUpAsksForItsOwnClassesThenTheInnerPaths) {
  OrvDcPremiumPath path;
  AskedRegistry registry;
  const OrvErrorPtr error = path.initialize("", {"scratch"}, registry);
  ASSERT_TRUE(error == orvNoError) << messageOf(error);
  // Both lists are written out because classes such as OrvAreaCapability are asked for twice, once
  // by the premium path and once by the inner one: 20 + 13 = 33 requests. The scratch class is in
  // neither list, so the exclusion has to reach the inner path too.
  const std::vector<std::string> own = {
      "OrvAreaCapability", "OrvDeRenderCapability", "OrvDSbaCapability", "OrvSbaCapability",
      "OrvFleshCapability", "OrvColorAdjustCapability", "OrvLightingAdjustCapability",
      "OrvFlareCapability", "OrvShastaCapability", "OrvToneHelperCapability",
      "OrvContrastAdjustCapability", "OrvReRenderCapability", "OrvSharpenRecommendCapability",
      "OrvNoiseTableCapability", "OrvPnrCapability", "OrvNraCapability", "OrvBlemishCapability",
      "OrvDateCapability", "OrvDustCapability", "OrvRedEyeCapability"};
  const std::vector<std::string> inner = {
      "OrvAreaCapability", "OrvColorAdjustCapability", "OrvSraCapability", "OrvLightingAdjustCapability",
      "OrvSharpenAdjustCapability", "OrvDttCapability", "OrvNraCapability", "OrvPnrCapability",
      "OrvNoiseTableCapability", "OrvBlemishCapability", "OrvDateCapability", "OrvDustCapability",
      "OrvRedEyeCapability"};
  std::vector<std::string> expected = own;
  expected.insert(expected.end(), inner.begin(), inner.end());
  EXPECT_EQ(registry.asked, expected);
  EXPECT_EQ(path.getExcludedCapabilityNames(), (std::list<std::string>{"scratch"}));
}

// "Dust" fails on its capital letter, while "nra" and "sra" are real capability keys that may not
// be excluded. The valid "date" comes first in the list, so an empty asked list shows that the
// names are all checked before the first class is requested.
TEST_F(DcPaths, ANameOutsideTheSixIsRefusedBeforeAnyClassIsSetUp) {
  const struct {
    const char *path;
    const char *name;
  } cases[] = {{"DC-Fastray", "Dust"}, {"DC-Premium", "nra"}, {"DC-FastrayPremium", "sra"}};
  for (const auto &c : cases) {
    const std::unique_ptr<OrvProcessingPath> path = pathNamed(c.path);
    AskedRegistry registry;
    const OrvErrorPtr error = path->initialize("", {"date", c.name}, registry);
    ASSERT_TRUE(error != orvNoError) << c.path;
    EXPECT_EQ(error->getCode(), 1) << c.path;
    // The message has a space after its opening quote, and the expected text has to match it.
    EXPECT_TRUE(mentions(error, std::string("Capability ' ") + c.name + "' can not be excluded")) << messageOf(error);
    EXPECT_TRUE(registry.asked.empty()) << c.path;
  }
}

// "anything" would be refused by a path that takes exclusions; here start-up succeeds and the
// scratch class is still requested once.
TEST_F(DcPaths, PathsWithoutExclusionsIgnoreAConfiguredOne) {
  const struct {
    const char *path;
    std::size_t classes;
  } cases[] = {{"DC-Balance", 16}, {"DC-Enhanced", 20}};
  for (const auto &c : cases) {
    const std::unique_ptr<OrvProcessingPath> path = pathNamed(c.path);
    AskedRegistry registry;
    const OrvErrorPtr error = path->initialize("", {"scratch", "anything"}, registry);
    ASSERT_TRUE(error == orvNoError) << messageOf(error);
    EXPECT_EQ(registry.asked.size(), c.classes) << c.path;
    EXPECT_EQ(std::count(registry.asked.begin(), registry.asked.end(), "OrvScratchCapability"), 1) << c.path;
  }
}

TEST_F(DcPaths, EveryPathSetsUpOnlyWhatNoOtherPathHas) {
  // Each class may be set up once per process: a second set-up fails.
  for (const char *name : {"DC-Premium", "DC-Balance", "DC-Enhanced", "DC-Fastray", "DC-Premium"}) {
    // The path object is new on each pass while the registry is shared, so what is already set up
    // must be looked up in the registry. The second DC-Premium finds its classes present and must
    // still succeed.
    const std::unique_ptr<OrvProcessingPath> path = pathNamed(name);
    const OrvErrorPtr error = path->initialize("", {}, engineClasses());
    ASSERT_TRUE(error == orvNoError) << name << ": " << messageOf(error);
  }
  // These three are not among the names engineClasses starts with, so a path's start-up must have
  // added them.
  for (const char *name : {"OrvDeRenderCapability", "OrvGainOffsetCapability", "OrvBlackPrintingCapability"})
    EXPECT_TRUE(engineClasses().isRegistered(name)) << name;
}

// ---- declaration, analysis and export ----

struct ExportCase {
  // Passed to pathNamed, and also the source of the test's name suffix.
  const char *path;
  // Pack labels in export order; an empty list means that the path exports nothing for this scene.
  std::vector<std::string> packs;
};

// Joins the fixture's helpers to a parameter, so both tests below run once for each path.
class DcPathExports : public DcPaths, public ::testing::WithParamInterface<ExportCase> {};

TEST_P(DcPathExports, ADeclaredSceneExportsItsPacksInOrder) {
  // The shorter side, 128, clears the 107-pixel gate.
  makeScene(192, 128);
  const std::unique_ptr<OrvProcessingPath> path = pathNamed(GetParam().path);
  declareAndAnalyze(*path);
  EXPECT_EQ(exportedNames(*path), GetParam().packs);
}

TEST_P(DcPathExports, ASmallAnalysisImageIsNeitherAnalysedNorExported) {
  // A width of 106 is one pixel short of the gate, and the height of 500 does not make up for it.
  // The helper still expects each step to succeed: a small image is skipped, not reported as an
  // error.
  makeScene(106, 500);
  const std::unique_ptr<OrvProcessingPath> path = pathNamed(GetParam().path);
  declareAndAnalyze(*path);
  // Which of the two keys a scene holds depends on the path, so an absent one is passed over.
  for (const char *key : {"sra", "shasta"})
    if (OrvSceneCapability *held = capability(key)) EXPECT_FALSE(held->isAnalysisComplete) << key;
  EXPECT_TRUE(exportedNames(*path).empty());
}

INSTANTIATE_TEST_SUITE_P(
    EachPath, DcPathExports,
    // The packs carry their capabilities' labels. The method group declares
    // the noise table alone, and the rendering tables export only after the
    // digital scene balance.
    ::testing::Values(ExportCase{"DC-Fastray", {}}, ExportCase{"DC-FastrayPremium", {}},
                      ExportCase{"DC-Balance", {"sra"}},
                      ExportCase{"DC-Enhanced", {"gainOffset", "neutralGammaAdjust", "noiseFiltering", "blackPrinting"}},
                      ExportCase{"DC-Premium", {"pnr", "deRender", "flesh", "flare", "shasta", "reRender"}}),
    [](const ::testing::TestParamInfo<ExportCase> &info) {
      // GoogleTest allows letters, digits and underscores in a parameter name, so the hyphen is
      // removed: "DC-Fastray" becomes "DCFastray".
      std::string name = info.param.path;
      name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
      return name;
    });

TEST_F(DcPaths, ExcludedCapabilitiesAreNeitherDeclaredNorExported) {
  makeScene(192, 128);
  OrvDcFastrayPath path;
  declareAndAnalyze(path, {"dust", "area"});
  EXPECT_EQ(capability("dust"), nullptr);
  EXPECT_EQ(capability("area"), nullptr);
  // A capability that was not excluded is still declared, so the two nulls above come from the
  // exclusions and not from an empty scene.
  EXPECT_NE(capability("scratch"), nullptr);
}

TEST_F(DcPaths, EnhancedScenesLeaveTheOperationsOutWhenTheDigitalBalanceExports) {
  makeScene(192, 128);
  OrvDcEnhancedPath path;
  declareAndAnalyze(path);
  EXPECT_FALSE(capability("dsba")->isAnalysisEnabled);
  EXPECT_FALSE(capability("sba")->isExportEnabled);
  // Switching one operation off removes its own pack and leaves the order of the other three
  // alone.
  capability("noiseFilter")->isExportEnabled = false;
  EXPECT_EQ(exportedNames(path), (std::vector<std::string>{"gainOffset", "neutralGammaAdjust", "blackPrinting"}));
  capability("dsba")->isExportEnabled = true;
  // This is the second export of the same scene. The counts of zero below also require the new
  // pack to replace the earlier one, which held these three labels.
  const std::vector<std::string> balanced = exportedNames(path);
  for (const char *left : {"gainOffset", "neutralGammaAdjust", "blackPrinting"})
    EXPECT_EQ(std::count(balanced.begin(), balanced.end(), left), 0) << left;
}

TEST_F(DcPaths, PremiumDeclaresItsCapabilitiesWithTheirSwitches) {
  makeScene(600, 400);
  // The size has to be in the context before declare, which makes the analysis image. The longer
  // side goes from 600 to 200.
  put("_OrvaneAnalysisImageSize_", std::int16_t{200});
  OrvDcPremiumPath path;
  // Start-up and declare are called directly, without analysis, so the switches checked are the
  // ones declare sets.
  ASSERT_TRUE(path.initialize("", {}, engineClasses()) == orvNoError);
  const OrvErrorPtr error = path.declare(frame);
  ASSERT_TRUE(error == orvNoError) << messageOf(error);
  OrvImageData analysisImage;
  ASSERT_TRUE(frame->getImage(analysisImage) == orvNoError);
  EXPECT_EQ(std::max(analysisImage.width, analysisImage.height), 200);
  const struct {
    const char *key;
    // One value serves both switches, since declare sets analysis and export alike for each of
    // these keys.
    bool on;
  } expected[] = {{"area", false},      {"derender", true}, {"dsba", true},        {"sba", true},
                  {"flesh", true},      {"color", false},   {"lighting", false},   {"flare", true},
                  {"shasta", true},     {"toneHelper", true}, {"contrast", false}, {"manualBalanceTwo", false},
                  {"rerender", true},   {"sharpenRecommend", true}, {"pnr", true}, {"nra", false}};
  for (const auto &e : expected) {
    OrvSceneCapability *held = capability(e.key);
    ASSERT_NE(held, nullptr) << e.key;
    EXPECT_EQ(held->isAnalysisEnabled, e.on) << e.key;
    EXPECT_EQ(held->isExportEnabled, e.on) << e.key;
  }
}

TEST_F(DcPaths, AnEnhancementOperationMissingAtExportStoresNoPack) {
  makeScene(192, 128);
  OrvDcEnhancedPath path;
  declareAndAnalyze(path);
  // The complete scene exports without error, so the failure further down is due to the missing
  // capability.
  ASSERT_TRUE(path.exportParameterPack(frame) == orvNoError);
  OrvParameterPackPtr before;
  frame->getParameterPack(before);
  // The same scene without its neutral gamma capability.
  OrvScenePtr other(new OrvScene(6, picture.data, context));
  order->addScene(other);
  // The second scene never goes through declare, so it is given the first scene's analysis image
  // by hand.
  OrvImageData stored;
  ASSERT_TRUE(frame->getImage(stored) == orvNoError);
  other->addToPortfolio(new OrvPortfolioImage(kOpuAnalysisImageName, stored));
  OrvScene::CapabilityPosition position, end;
  // Both scenes refer to the same capabilities; the neutral gamma one, kept under the key
  // "gammaAdjust", is left out.
  frame->beginCapabilities(position);
  frame->endCapabilities(end);
  for (; position != end; ++position)
    if (position->first != "gammaAdjust") other->registerCapability(position->first, position->second);
  const OrvErrorPtr error = path.exportParameterPack(other);
  ASSERT_TRUE(error != orvNoError);
  EXPECT_EQ(error->getCode(), 8);
  EXPECT_TRUE(mentions(error, "NeutralGammaAdjust capability not found.")) << messageOf(error);
  // gainOffset comes before neutralGammaAdjust in the export order, so a pack stored part-filled
  // would show up here.
  OrvParameterPackPtr kept;
  other->getParameterPack(kept);
  EXPECT_TRUE(kept.isNull() || kept->getNumberOfCapabilityParameterPacks() == 0);
}

TEST_F(DcPaths, PremiumRelabelsTheSecondColourBalance) {
  makeScene(192, 128);
  OrvDcPremiumPath path;
  declareAndAnalyze(path);
  // This balance is off after declare. Once on, its pack goes between shasta and reRender under
  // the label "manualBalanceTwo".
  capability("manualBalanceTwo")->isExportEnabled = true;
  EXPECT_EQ(exportedNames(path),
            (std::vector<std::string>{"pnr", "deRender", "flesh", "flare", "shasta", "manualBalanceTwo", "reRender"}));
}

TEST_F(DcPaths, PremiumExportsTheFirstEnabledBalance) {
  makeScene(192, 128);
  OrvDcPremiumPath path;
  declareAndAnalyze(path);
  // Declare leaves flesh, sba and dsba all switched on for export, yet one balance pack appears.
  // Flesh is the first choice; with it off, the _OrvaneUseSBA_ key decides between the other two,
  // and the pack keeps the same place in the order.
  capability("flesh")->isExportEnabled = false;
  // The scene balance analysed, so it stands for the digital one.
  EXPECT_EQ(exportedNames(path), (std::vector<std::string>{"pnr", "deRender", "sba", "flare", "shasta", "reRender"}));
  put("_OrvaneUseSBA_", false);
  EXPECT_EQ(exportedNames(path), (std::vector<std::string>{"pnr", "deRender", "dsba", "flare", "shasta", "reRender"}));
}

TEST_F(DcPaths, PremiumExportsTheToneScaleWhenOnlyContrastIsOn) {
  makeScene(192, 128);
  OrvDcPremiumPath path;
  declareAndAnalyze(path);
  // With contrast off by default, clearing shasta drops the tone scale. Turning contrast on brings
  // the pack back under the label "shasta", not "contrast", so either switch is enough.
  capability("shasta")->isExportEnabled = false;
  EXPECT_EQ(exportedNames(path), (std::vector<std::string>{"pnr", "deRender", "flesh", "flare", "reRender"}));
  capability("contrast")->isExportEnabled = true;
  EXPECT_EQ(exportedNames(path), (std::vector<std::string>{"pnr", "deRender", "flesh", "flare", "shasta", "reRender"}));
}

TEST_F(DcPaths, PremiumHandsAnEnhancedSceneToItsFastrayTwin) {
  makeScene(192, 128);
  // Set before declare, because that is where the scene is given the inner path's capabilities
  // (sra) instead of the premium ones (derender).
  put("DigitalProcess.EnhancementPathUtilized", std::int16_t{1});
  OrvDcPremiumPath path;
  declareAndAnalyze(path);
  EXPECT_EQ(capability("derender"), nullptr);
  EXPECT_NE(capability("sra"), nullptr);
  const std::vector<std::string> premium = exportedNames(path);
  // The twin is neither initialised nor asked to declare: export works from what the scene holds,
  // so a fresh object must give the same packs.
  OrvDcFastrayPremiumPath twin;
  EXPECT_EQ(exportedNames(twin), premium);
}

TEST_F(DcPaths, PremiumWorkWithoutItsCapabilitiesNamesTheFirstMissing) {
  makeScene(192, 128);
  // A scene declared by the short path has area but no de-rendering.
  OrvDcFastrayPath shortPath;
  declareAndAnalyze(shortPath);
  OrvDcPremiumPath path;
  // Both calls are made while the list is built, before the loop body runs. Area is present, so
  // de-rendering is the first capability found missing.
  for (const OrvErrorPtr &error : {path.analyzeScene(frame), path.exportParameterPack(frame)}) {
    ASSERT_TRUE(error != orvNoError);
    EXPECT_EQ(error->getCode(), 8);
    EXPECT_TRUE(mentions(error, "DeRender capability not found.")) << messageOf(error);
  }
}

// ---- black points ----

TEST(DcBlackPoints, TheNoisyBlackLiesAboveBlackAndBothStayInTheTables) {
  const struct {
    std::int32_t black;
    // The offset above black is 75 times this, cut toward zero: 600 with 2.0 gives 600 + 150 =
    // 750. With -1.0 the offset is taken from the raw 5000, giving 4925, which is limited to 4095;
    // taken from an already limited 4095 it would give 4020.
    double sigmaMult;
    // Both results are table indexes from 0 to 4095. With 1e12 the offset is far beyond 32 bits,
    // so the limit has to be applied before the value is narrowed to an integer.
    std::int32_t expected[2];
  } cases[] = {
      {600, 2.0, {600, 750}},      // the defaults
      {600, 1.5, {600, 712}},      // -75 x 1.5 truncates to -112
      {4090, 2.0, {4090, 4095}},   // a black near the top reads the last entry
      {600, 1e12, {600, 4095}},    // a wild multiplier too
      {-20, 0.0, {0, 0}},          // and a black below the tables the first
      {5000, -1.0, {4095, 4095}},
  };
  for (const auto &c : cases) {
    // -1 can never be a right answer, so a slot the function leaves unwritten fails the check.
    std::int32_t at[2] = {-1, -1};
    dcBlackPointCodeValues(c.black, c.sigmaMult, at);
    EXPECT_EQ(at[0], c.expected[0]) << c.black << " " << c.sigmaMult;
    EXPECT_EQ(at[1], c.expected[1]) << c.black << " " << c.sigmaMult;
  }
}

// ---- compressed bits per pixel ----

template <class T>
void putValue(OrvSceneContext &context, const std::string &key, const T &value) {
  // The entry is stored with the size of T, which is why callers spell out types such as
  // std::int32_t: the reader expects an exact width.
  ASSERT_TRUE(context.insert(key, sizeof value, &value, true) == orvNoError) << key;
}

struct BitsCase {
  const char *label;
  // Runs on a new, empty context, so a case holds just the keys it puts there.
  std::function<void(OrvSceneContext &)> fill;
  // -1 stands for a level that cannot be worked out.
  float expected;
};

TEST_F(DcPaths, CompressedBitsPerPixelComesFromTheFirstCompleteSize) {
  const BitsCase cases[] = {
      {"container size", [](OrvSceneContext &t) {
         // 3000000 bytes x 8 bits over 2000 x 1500 pixels gives 8 bits per pixel.
         putValue(t, "_OrvaneFileSize_", std::int32_t{3000000});
         putValue(t, "ImageContainer.Width", std::int32_t{2000});
         putValue(t, "ImageContainer.Height", std::int32_t{1500});
       }, 8.0f},
      {"full size first", [](OrvSceneContext &t) {
         // Over 1000 x 1000 pixels the result is 24; the container size, also complete, would have
         // given 8.
         putValue(t, "_OrvaneFileSize_", std::int32_t{3000000});
         putValue(t, "_OrvaneFullImageWidth_", std::int32_t{1000});
         putValue(t, "_OrvaneFullImageHeight_", std::int32_t{1000});
         putValue(t, "ImageContainer.Width", std::int32_t{2000});
         putValue(t, "ImageContainer.Height", std::int32_t{1500});
       }, 24.0f},
      {"width without height", [](OrvSceneContext &t) {
         // The full width has no height, so that pair is passed over and the actual size is used:
         // 24000000 bits over 3000 x 1000 pixels is 8.
         putValue(t, "_OrvaneFileSize_", std::int32_t{3000000});
         putValue(t, "_OrvaneFullImageWidth_", std::int32_t{1000});
         putValue(t, "ImageContainer.ActualImageWidth", std::int32_t{3000});
         putValue(t, "ImageContainer.ActualImageHeight", std::int32_t{1000});
       }, 8.0f},
      {"metadata value", [](OrvSceneContext &t) {
         // No dimensions are given, so 2.5 can come from the metadata entry alone.
         putValue(t, "ImageContainer.CompressedBitsPerPixel", 2.5f);
         putValue(t, "_OrvaneFileSize_", std::int32_t{3000000});
       }, 2.5f},
      // Past 2^31 pixels the count still holds.
      {"large frame", [](OrvSceneContext &t) {
         // 16000000000 bits over 5000000000 pixels is 3.2; neither figure fits in 32 bits.
         putValue(t, "_OrvaneFileSize_", std::int32_t{2000000000});
         putValue(t, "ImageContainer.Width", std::int32_t{100000});
         putValue(t, "ImageContainer.Height", std::int32_t{50000});
       }, 3.2f},
  };
  for (const BitsCase &c : cases) {
    // Each case needs a new context, or the level cached by the case before would answer for it.
    context = OrvSceneContextPtr(new OrvSceneContext());
    c.fill(*context);
    float bits = 0.0f;
    OrvErrorPtr error = OrvDcPremiumPath::getCompressedBitsPerPixel(context, bits);
    ASSERT_TRUE(error == orvNoError) << c.label << ": " << messageOf(error);
    EXPECT_FLOAT_EQ(bits, c.expected) << c.label;
    float cached = 0.0f;
    // find takes the address of a pointer to the caller's buffer, along with the buffer's size.
    void *into = &cached;
    ASSERT_TRUE(context->find("compressionLevel", &into, sizeof cached, true) == orvNoError);
    EXPECT_FLOAT_EQ(cached, c.expected) << c.label;
    // The cached level answers from then on, whatever else changes.
    put("_OrvaneFileSize_", std::int32_t{1});
    // Cleared so that the earlier result cannot pass for a new one. Computed again from a one-byte
    // file, the container case would give about 0.0000027 instead of 8.
    bits = 0.0f;
    ASSERT_TRUE(OrvDcPremiumPath::getCompressedBitsPerPixel(context, bits) == orvNoError);
    EXPECT_FLOAT_EQ(bits, c.expected) << c.label;
  }
}

TEST_F(DcPaths, CompressedBitsPerPixelIsUnknownWithoutASize) {
  const BitsCase cases[] = {
      {"no file size", [](OrvSceneContext &t) { putValue(t, "ImageContainer.Width", std::int32_t{2000}); }, -1.0f},
      {"no complete pair", [](OrvSceneContext &t) {
         putValue(t, "_OrvaneFileSize_", std::int32_t{3000000});
         putValue(t, "ImageContainer.Width", std::int32_t{2000});
       }, -1.0f},
      {"zero width", [](OrvSceneContext &t) {
         // A zero width makes the pixel count zero, so the size must be rejected before the
         // division.
         putValue(t, "_OrvaneFileSize_", std::int32_t{3000000});
         putValue(t, "ImageContainer.Width", std::int32_t{0});
         putValue(t, "ImageContainer.Height", std::int32_t{1500});
       }, -1.0f},
  };
  for (const BitsCase &c : cases) {
    context = OrvSceneContextPtr(new OrvSceneContext());
    c.fill(*context);
    float bits = 0.0f;
    ASSERT_TRUE(OrvDcPremiumPath::getCompressedBitsPerPixel(context, bits) == orvNoError) << c.label;
    EXPECT_EQ(bits, c.expected) << c.label;
    // An unknown level is not cached: the size of the entry stays 0, so -1 is never stored as if
    // it were an answer.
    std::uint32_t size = 0;
    context->getSize("compressionLevel", &size);
    EXPECT_EQ(size, 0u) << c.label;
  }
}

TEST_F(DcPaths, AFileSizeOfTheWrongWidthIsTheContextsError) {
  context = OrvSceneContextPtr(new OrvSceneContext());
  // Two bytes are stored where the reader expects four. Unlike a missing file size, which gives -1
  // without an error, this makes the call fail.
  put("_OrvaneFileSize_", std::int16_t{3});
  // A value no case here would produce, to show that a failed call leaves the caller's variable
  // untouched.
  float bits = 7.0f;
  const OrvErrorPtr error = OrvDcPremiumPath::getCompressedBitsPerPixel(context, bits);
  ASSERT_TRUE(error != orvNoError);
  EXPECT_TRUE(mentions(error, "getCompressedBitsPerPixel")) << messageOf(error);
  EXPECT_EQ(bits, 7.0f);
}

}  // namespace dc_paths_test
