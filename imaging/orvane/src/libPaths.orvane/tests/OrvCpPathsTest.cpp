// The slide-film, jpegDeblock and archive paths over the authored parameter
// data: the capability sets they declare and their switches, the class
// set-up done once per engine, the analysis-image gate and the empty pack,
// the working copy's clip, the refusals of their image checks and look-ups,
// and their matches.
#include <gtest/gtest.h>

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "Orv3BandLutCapability.h"
#include "OrvArchivePath.h"
#include "OrvAuthoredSceneFixture.h"
#include "OrvCpBalancePath.h"
#include "OrvCpFastrayPath.h"
#include "OrvCpRestorePath.h"
#include "OrvColorAdjustCapability.h"
#include "OrvDSbaCapability.h"
#include "OrvDttCapability.h"
#include "OrvDyefadeCapability.h"
#include "OrvJpegDeblockCapability.h"
#include "OrvJpegDeblockPath.h"
#include "OrvParameterPack.h"
#include "OrvPathTestSupport.h"
#include "OrvSamplePicture.h"
#include "cpPathFlow.h"
#include "pathUtils.h"

namespace orv_cp_paths_test {

using orv_path_testing::RecordingRegistry;

// Each test gets the shared engine and a fresh order from the base fixture, with the context
// changed to describe a slide scan. A test fills a picture, wraps it in a scene with sceneOf, then
// calls a path's declare, analyzeScene and exportParameterPack in that order, and reads the
// outcome from the scene's capabilities, its parameter pack or the context. The scenes made by
// sceneOf share the one context of the test, so a value put there by the test or written by a path
// is seen by the later steps too.
class CpPaths : public orv_testing::OrvAuthoredSceneFixture {
 protected:
  // This hides the base class's static function of the same name, so the base has to be called by
  // hand. It must come first, because it creates the engine and sets the global cache and path
  // manager.
  static void SetUpTestSuite() {
    OrvAuthoredSceneFixture::SetUpTestSuite();
    for (OrvErrorPtr (*install)() : {&Orv3BandLutCapability::initialize, &OrvDyefadeCapability::initialize,
                                     &OrvJpegDeblockCapability::initialize}) {
      const OrvErrorPtr installed = install();
      ASSERT_TRUE(installed == orvNoError) << messageOf(installed);
    }
  }
  void SetUp() override {
    // The base creates the context that put writes into, so it runs first. It also stores source
    // type 5, which the put below replaces with 4.
    OrvAuthoredSceneFixture::SetUp();
    // A slide scanned in ROM, its rendering tables built the standard way.
    put("sourceType", std::int32_t{4});
    put("metric", std::int32_t{3});
    put("_useDP2LutBuilding_", false);
  }

  // A scene of its own holding `picture` as its supplied image, with the
  // fixture's context.
  OrvScenePtr sceneOf(const orv_testing::OrvSamplePicture &picture) {
    // Ids start at 11 and go up by one per scene, so they never meet the fixture's own scene,
    // which has id 4.
    OrvScenePtr scene(new OrvScene(++lastId, picture.data, context));
    scene->setSceneContext(context);
    // EXPECT is used because the function returns a scene: the ASSERT macros of GoogleTest return
    // without a value and compile only in void functions.
    EXPECT_TRUE(order->addScene(scene) == orvNoError);
    // The order drops the supplied images once its own path has declared
    // the scene; the declaration under test sees them again.
    scene->getImageList().push_back(picture.data);
    return scene;
  }
  // GoogleTest builds a new fixture object for each test, so the count starts again at 10 every
  // time.
  std::int32_t lastId = 10;
  // The samples rise with x, y and b. At x 159, y 119 and b 2, in the corner of a 160 by 120
  // picture, the value is 600 + 1749 + 595 + 80 = 3024, still within twelve bits.
  static orv_testing::OrvSamplePicture slide(int width, int height) {
    orv_testing::OrvSamplePicture picture(width, height);
    picture.data.metric = ORV_ROM12;
    // A grey wedge with a slight cast: every capability has something to see.
    picture.fill([](int x, int y, int b) { return 600 + 11 * x + 5 * y + 40 * b; });
    return picture;
  }
  // The returned pointer owns nothing: the local smart pointer is gone at the return, so the
  // result is usable only while the scene keeps the capability. It is null when nothing was found
  // or when the capability is not of the requested type, so callers that use it further check it
  // with ASSERT_NE first.
  template <class Capability = OrvCapability>
  static Capability *find(const OrvScenePtr &scene, const std::string &key) {
    OrvCapabilityPtr found;
    EXPECT_TRUE(scene->findCapability(key, found) == orvNoError);
    return dynamic_cast<Capability *>(found.get());
  }
  // A scene without a pack and a scene with an empty pack both count as 0. A failing
  // getParameterPack is reported as a test failure in either case.
  static std::size_t packCount(const OrvScenePtr &scene) {
    OrvParameterPackPtr pack;
    EXPECT_TRUE(scene->getParameterPack(pack) == orvNoError);
    return pack ? static_cast<std::size_t>(pack->getNumberOfCapabilityParameterPacks()) : 0u;
  }
};

TEST(CpPathNames, EachPathListsItsCapabilities) {
  // The names are compared as lists, so their order is part of the check, not just their presence.
  const std::list<std::string> slide = {"dtt",     "color", "sra",  "exposure", "sharpenAdjust",
                                        "area",    "luts6_postROMM_equalRGBshort.lut",
                                        "blemish", "date",  "dust", "redeye",   "scratch"};
  std::list<std::string> restore = slide;
  // CP-Restore has the twelve shared names and dyefade at the very end; inserting it elsewhere
  // would fail the comparison.
  restore.push_back("dyefade");
  EXPECT_EQ(OrvCpRestorePath().getCapabilityNames(), restore);
  EXPECT_EQ(OrvCpFastrayPath().getCapabilityNames(), slide);
  // The balance capability is declared and read but not listed.
  EXPECT_EQ(OrvCpBalancePath().getCapabilityNames(), slide);
  EXPECT_EQ(OrvJpegDeblockPath().getCapabilityNames(), std::list<std::string>{"jpegDeblock"});
  // No path offers a name for exclusion, which fits the next test, where names passed as excluded
  // change nothing.
  for (OrvProcessingPath *path : std::initializer_list<OrvProcessingPath *>{
           new OrvCpRestorePath(), new OrvCpFastrayPath(), new OrvCpBalancePath(), new OrvArchivePath()}) {
    EXPECT_TRUE(path->getExcludableCapabilityNames().empty()) << path->getName();
    delete path;
  }
}

TEST_F(CpPaths, ClassSetUpRunsOncePerEngineWhateverIsExcluded) {
  // A cache of its own: the suite's cache holds the installed files already.
  korvel::testing::TempDir folder;
  std::filesystem::create_directory(folder / "cache");
  OrvCache fresh(1 << 24, (folder / "cache").string());
  // The destructor puts the suite's cache back even when an ASSERT leaves the test early. The swap
  // is declared after the fresh cache and so is destroyed before it, which keeps the global from
  // ever pointing at a destroyed cache.
  struct Swap {
    explicit Swap(OrvCache *cache) : saved(orvEngineCache) { orvEngineCache = cache; }
    ~Swap() { orvEngineCache = saved; }
    OrvCache *saved;
  } swap(&fresh);
  RecordingRegistry registry;
  OrvCpRestorePath restore;
  // Dust and area are passed as excluded, yet both of their classes appear in the expected
  // registrations below.
  const OrvErrorPtr started = restore.initialize("", {"dust", "area"}, registry);
  ASSERT_TRUE(started == orvNoError) << messageOf(started);
  EXPECT_EQ(registry.names,
            (std::vector<std::string>{"OrvDttCapability", "OrvColorAdjustCapability", "OrvSraCapability",
                                      "OrvCalcExposureCapability", "OrvSharpenAdjustCapability", "OrvAreaCapability",
                                      "Orv3BandLutCapability", "OrvBlemishCapability", "OrvDateCapability",
                                      "OrvDustCapability", "OrvRedEyeCapability", "OrvScratchCapability",
                                      "OrvDyefadeCapability"}));
  // A second slide path finds every class set up.
  OrvCpBalancePath balance;
  ASSERT_TRUE(balance.initialize("", {}, registry) == orvNoError);
  // The same registry is passed on, so the count of 13 shows that the second path registered
  // nothing. The 13 is also the offset at which the later registrations start.
  EXPECT_EQ(registry.names.size(), 13u);

  // The excluded name matches no capability and is accepted all the same. The repeated call after
  // this uses a new path object, so the knowledge that the folder is installed cannot live in the
  // object itself.
  OrvJpegDeblockPath deblock;
  ASSERT_TRUE(deblock.initialize("", {"anything"}, registry) == orvNoError);
  // Installed once: a second install of the folder into the same cache
  // would be refused.
  const OrvErrorPtr again = OrvJpegDeblockPath().initialize("", {}, registry);
  EXPECT_TRUE(again == orvNoError) << messageOf(again);
  OrvArchivePath archive;
  const OrvErrorPtr archived = archive.initialize("", {"anything"}, registry);
  ASSERT_TRUE(archived == orvNoError) << messageOf(archived);
  // Skipping the first 13 names leaves what the last two paths added. The archive path also
  // declares dtt, sra, area and others, but their classes were registered by the slide path, so
  // only three new ones follow the deblock class.
  EXPECT_EQ(std::vector<std::string>(registry.names.begin() + 13, registry.names.end()),
            (std::vector<std::string>{"OrvJpegDeblockCapability", "OrvPnrCapability", "OrvNraCapability",
                                      "OrvNoiseTableCapability"}));
}

TEST_F(CpPaths, DeclaringSetsEachSlidePathsOwnCapability) {
  const auto picture = slide(120, 110);
  // The own key is the capability that sets this path apart from the other two; it is looked up
  // together with the four that all three paths declare.
  struct Case {
    OrvProcessingPathPtr path;
    const char *own;
  };
  const Case cases[] = {{OrvProcessingPathPtr(new OrvCpRestorePath()), "dyefade"},
                        {OrvProcessingPathPtr(new OrvCpFastrayPath()), "luts6_postROMM_equalRGBshort.lut"},
                        {OrvProcessingPathPtr(new OrvCpBalancePath()), "dsba"}};
  for (const Case &c : cases) {
    const OrvScenePtr scene = sceneOf(picture);
    const OrvErrorPtr error = c.path->declare(scene);
    ASSERT_TRUE(error == orvNoError) << messageOf(error);
    for (const char *key : {c.own, "sra", "dtt", "exposure", "sharpenAdjust"}) {
      OrvCapability *found = find(scene, key);
      ASSERT_NE(found, nullptr) << c.path->getName() << " " << key;
      EXPECT_TRUE(found->isAnalysisEnabled && found->isExportEnabled) << c.path->getName() << " " << key;
    }
    // Colour is declared but switched off for both steps, so it takes part only after somebody
    // turns it on, as a later test does.
    OrvCapability *color = find(scene, "color");
    ASSERT_NE(color, nullptr);
    EXPECT_FALSE(color->isAnalysisEnabled || color->isExportEnabled);
    // Only CP-Balance declares the balance capability.
    OrvCapabilityPtr dsba;
    // The returned error is dropped on purpose, since for two of the three paths the capability is
    // absent. Only the pointer tells whether it was found.
    scene->findCapability("dsba", dsba);
    // Wrapping the key in a std::string compares the text; comparing two char pointers would
    // compare addresses.
    EXPECT_EQ(static_cast<bool>(dsba), std::string(c.own) == "dsba") << c.path->getName();
  }
}

TEST_F(CpPaths, ATooSmallAnalysisImageIsLeftAloneAndGetsAnEmptyPack) {
  // One short side is enough to stop the analysis, so each side is tried at 106 while the other is
  // a generous 300.
  const std::pair<int, int> sizes[] = {{106, 300}, {300, 106}};
  for (const auto &[width, height] : sizes) {
    const auto picture = slide(width, height);
    const OrvScenePtr scene = sceneOf(picture);
    OrvCpBalancePath path;
    ASSERT_TRUE(path.declare(scene) == orvNoError);
    // Skipping the picture is not an error: the call succeeds and only the completion flag shows
    // that nothing was analysed. The export after it succeeds as well and brings no capability
    // packs.
    const OrvErrorPtr analysed = path.analyzeScene(scene);
    ASSERT_TRUE(analysed == orvNoError) << messageOf(analysed);
    EXPECT_FALSE(find(scene, "dsba")->isAnalysisComplete) << width << "x" << height;
    const OrvErrorPtr exported = path.exportParameterPack(scene);
    ASSERT_TRUE(exported == orvNoError) << messageOf(exported);
    EXPECT_EQ(packCount(scene), 0u);
  }
  // At 107 by 107 the scene is analysed.
  const auto picture = slide(107, 107);
  // This is the other side of the limit: 106 is too small and 107 is accepted, so the smallest
  // analysed size is 107 on both sides.
  const OrvScenePtr scene = sceneOf(picture);
  OrvCpBalancePath path;
  ASSERT_TRUE(path.declare(scene) == orvNoError);
  const OrvErrorPtr analysed = path.analyzeScene(scene);
  ASSERT_TRUE(analysed == orvNoError) << messageOf(analysed);
  EXPECT_TRUE(find(scene, "dsba")->isAnalysisComplete);
}

TEST_F(CpPaths, TheWorkingCopyIsClippedToTwelveBits) {
  auto picture = slide(120, 120);
  // One sample lies below the twelve-bit range and one above it, and they are set before the scene
  // is built. The copy must turn -5 into 0 and 5000 into 4095, while the third sample, already in
  // range, passes through unchanged.
  picture.samples[0] = -5;
  picture.samples[1] = 5000;
  const OrvScenePtr scene = sceneOf(picture);
  OrvCpFastrayPath path;
  ASSERT_TRUE(path.declare(scene) == orvNoError);
  CpWorkingCopy copy;
  const OrvErrorPtr error = cpMakeWorkingCopy(path, scene, copy, {"test", "test", 0});
  ASSERT_TRUE(error == orvNoError) << messageOf(error);
  // This has to be an ASSERT, because the lines below read through the pointer.
  ASSERT_NE(copy.data.image, nullptr);
  EXPECT_EQ(copy.data.layout, ORV_PIXEL_INTERLEAVED);
  EXPECT_EQ(copy.data.image[0], 0);
  EXPECT_EQ(copy.data.image[1], 4095);
  EXPECT_EQ(copy.data.image[2], picture.samples[2]);
}

TEST_F(CpPaths, ASlideOfTheWrongMetricIsRefusedNamingThePath) {
  auto picture = slide(120, 120);
  picture.data.metric = ORV_RIM12;
  const OrvScenePtr scene = sceneOf(picture);
  OrvCpRestorePath path;
  // Declaring accepts the metric; the refusal comes only from the analysis, which then leaves the
  // dyefade capability unfinished.
  ASSERT_TRUE(path.declare(scene) == orvNoError);
  const OrvErrorPtr error = path.analyzeScene(scene);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 1u);
  // The search covers the whole error message, including its first line with the location.
  // messageOf drops that line only for the printed output.
  EXPECT_TRUE(mentions(error, "is not supported by the CP-Restore path, version 04.10.\n")) << messageOf(error);
  EXPECT_FALSE(find(scene, "dyefade")->isAnalysisComplete);
}

TEST_F(CpPaths, MissingCapabilitiesAreNamedPerPath) {
  const auto picture = slide(120, 120);
  // Each case withholds the capability named by left and runs one step: the analysis when the flag
  // is true, the export otherwise. The balance capability appears twice because both steps need
  // it, and colour is looked up by the export even though it is switched off by default.
  struct Case {
    OrvProcessingPathPtr path;
    const char *left;
    bool analysis;
    const char *text;
  };
  const Case cases[] = {
      {OrvProcessingPathPtr(new OrvCpRestorePath()), "dyefade", true, "Dyefade capability not found."},
      {OrvProcessingPathPtr(new OrvCpRestorePath()), "color", false, "Color Adjust capability not found."},
      {OrvProcessingPathPtr(new OrvCpFastrayPath()), "luts6_postROMM_equalRGBshort.lut", true,
       "3BandLut capability not found."},
      {OrvProcessingPathPtr(new OrvCpFastrayPath()), "sra", false, "SRA capability not found."},
      {OrvProcessingPathPtr(new OrvCpBalancePath()), "dsba", true, "DSba capability not found."},
      {OrvProcessingPathPtr(new OrvCpBalancePath()), "dsba", false, "DSba capability not found."},
  };
  for (const Case &c : cases) {
    // Two scenes are used so that one capability can be left out: the first is declared in full,
    // and the second receives its capabilities one by one, except the withheld one.
    const OrvScenePtr declared = sceneOf(picture);
    ASSERT_TRUE(c.path->declare(declared) == orvNoError);
    // The declared scene's portfolio and capabilities, all but one.
    const OrvScenePtr scene = sceneOf(picture);
    OrvErrorPtr error;
    // The second scene never goes through declare, so its analysis image is put into the portfolio
    // here. That way the refusal can be about the capability and not about a missing image.
    opuPutAnalysisImageInPortfolio(error, scene, kOpuAnalysisImageSize, kOpuAnalysisImageName);
    ASSERT_TRUE(error == orvNoError);
    OrvScene::CapabilityPosition position, end;
    declared->beginCapabilities(position);
    declared->endCapabilities(end);
    for (; position != end; ++position)
      if (position->first != c.left) scene->registerCapability(position->first, position->second);
    // The export cases run without any analysis before them, and the missing capability is still
    // what gets reported, with code 8.
    error = c.analysis ? c.path->analyzeScene(scene) : c.path->exportParameterPack(scene);
    ASSERT_FALSE(error == orvNoError) << c.path->getName() << " " << c.left;
    EXPECT_EQ(error->getCode(), 8u);
    EXPECT_TRUE(mentions(error, c.text)) << messageOf(error);
  }
}

TEST_F(CpPaths, CpBalanceAnalysesWithTheBalanceAndExportsTheRenderingAdjustment) {
  const auto picture = slide(160, 120);
  const OrvScenePtr scene = sceneOf(picture);
  OrvCpBalancePath path;
  ASSERT_TRUE(path.declare(scene) == orvNoError);
  const OrvErrorPtr analysed = path.analyzeScene(scene);
  ASSERT_TRUE(analysed == orvNoError) << messageOf(analysed);
  EXPECT_TRUE(find(scene, "dsba")->isAnalysisComplete);
  EXPECT_FALSE(find(scene, "color")->isAnalysisComplete);
  // The context writes the value through the pointer into this one-byte buffer, whose size is
  // passed along. Starting from 0 shows that the letter read afterwards came from the context.
  char letter = 0;
  void *at = &letter;
  ASSERT_TRUE(context->find("debugTextTool1", &at, 1, true) == orvNoError);
  ASSERT_NE(at, nullptr);
  EXPECT_EQ(letter, 'O');
  const OrvErrorPtr exported = path.exportParameterPack(scene);
  ASSERT_TRUE(exported == orvNoError) << messageOf(exported);
  // The table, the rendering adjustment (the balance analysed) and the
  // colour's pack at least.
  EXPECT_GE(packCount(scene), 2u);
}

TEST_F(CpPaths, CpFastrayMatchesSlidesInRom) {
  // The score counts the conditions that hold, and a match needs both. Source type 4 with metric 3
  // scores 2 and matches; source type 5 with metric 3 scores 1 for the metric alone, and source
  // type 4 without a metric scores 1 for the source type alone.
  struct Case {
    std::int32_t sourceType;
    bool hasMetric;
    bool matched;
    std::int32_t score;
  };
  const Case cases[] = {{4, true, true, 2}, {3, true, true, 2}, {10, true, true, 2},
                        {5, true, false, 1}, {4, false, false, 1}};
  for (const Case &c : cases) {
    OrvSceneContextPtr ask(new OrvSceneContext());
    ask->insert("sourceType", 4, &c.sourceType, true);
    const std::int32_t rom = 3;
    if (c.hasMetric) ask->insert("metric", 4, &rom, true);
    // The flag starts as the opposite of the expected answer and the score at -1, so a match call
    // that leaves either untouched fails the case.
    bool matched = !c.matched;
    std::int32_t score = -1;
    ASSERT_TRUE(OrvCpFastrayPath().match(ask, matched, score) == orvNoError);
    EXPECT_EQ(matched, c.matched) << c.sourceType;
    EXPECT_EQ(score, c.score) << c.sourceType;
  }
  // A source type of the wrong size is the context's error.
  OrvSceneContextPtr wrong(new OrvSceneContext());
  // The source type is stored here in two bytes where the cases above used four. The call returns
  // error 105 and still sets the flag, which began as true, to false.
  const std::int16_t shortType = 4;
  wrong->insert("sourceType", 2, &shortType, true);
  bool matched = true;
  std::int32_t score = 0;
  const OrvErrorPtr error = OrvCpFastrayPath().match(wrong, matched, score);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 105u);
  EXPECT_FALSE(matched);
  // The other two slide paths never match.
  for (OrvProcessingPathPtr path : {OrvProcessingPathPtr(new OrvCpRestorePath()),
                                    OrvProcessingPathPtr(new OrvCpBalancePath())}) {
    // The fixture's context holds source type 4 and metric 3, which CP-Fastray would match. Both
    // outputs start at other values, so they must really be reset to false and 0.
    matched = true;
    score = 5;
    ASSERT_TRUE(path->match(context, matched, score) == orvNoError);
    EXPECT_FALSE(matched);
    EXPECT_EQ(score, 0);
  }
}

TEST_F(CpPaths, JpegDeblockRefusesScenesWithoutImagesOrOfSixteenBits) {
  OrvJpegDeblockPath path;
  const OrvScenePtr empty(new OrvScene(3, OrvImageData(), context));
  order->addScene(empty);
  // The list is emptied after the scene has joined the order, so the declaration under test sees
  // no image at all.
  empty->getImageList().clear();
  OrvErrorPtr error = path.declare(empty);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 1u);
  EXPECT_TRUE(mentions(error, "Scene has no image(s).")) << messageOf(error);

  const auto picture = slide(40, 30);
  // This slide keeps the sample picture's own packing and is refused, while a later test sets
  // eight bits per sample and is accepted.
  error = path.declare(sceneOf(picture));
  ASSERT_FALSE(error == orvNoError);
  EXPECT_TRUE(mentions(error, "is not supported by the jpegDeblock path, version 04.10.\n")) << messageOf(error);
  // The text of this refusal leaves the metric out, unlike that of the archive path, which begins
  // with it.
  EXPECT_FALSE(mentions(error, "Metric")) << messageOf(error);

  bool matched = true;
  std::int32_t score = 3;
  ASSERT_TRUE(path.match(context, matched, score) == orvNoError);
  EXPECT_FALSE(matched);
  EXPECT_EQ(score, 0);
}

TEST_F(CpPaths, JpegDeblockNamesItsMissingCapabilityTwoWays) {
  OrvJpegDeblockPath path;
  // The fixture's own scene was never declared by this path, so it has no jpegDeblock capability.
  // The two steps word the same refusal differently, with and without a space in the name, and the
  // search is exact, so the two expected texts are not interchangeable.
  const OrvErrorPtr analysed = path.analyzeScene(frame);
  ASSERT_FALSE(analysed == orvNoError);
  EXPECT_EQ(analysed->getCode(), 8u);
  EXPECT_TRUE(mentions(analysed, "JpegDeblock capability not found.")) << messageOf(analysed);
  const OrvErrorPtr exported = path.exportParameterPack(frame);
  ASSERT_FALSE(exported == orvNoError);
  EXPECT_EQ(exported->getCode(), 8u);
  EXPECT_TRUE(mentions(exported, "Jpeg Deblock capability not found.")) << messageOf(exported);
}

TEST_F(CpPaths, JpegDeblockExportsAnEmptyPackWhenItsExportIsOff) {
  orv_testing::OrvSamplePicture bytes(64, 48);
  // The path takes eight-bit samples, and an unknown metric does not stop it.
  bytes.data.packing = ORV_SINGLE_8;
  bytes.data.bitsPerPixel = 8;
  bytes.data.metric = ORV_METRIC_UNKNOWN;
  const OrvScenePtr scene = sceneOf(bytes);
  OrvJpegDeblockPath path;
  const OrvErrorPtr declared = path.declare(scene);
  ASSERT_TRUE(declared == orvNoError) << messageOf(declared);
  auto *capability = find<OrvJpegDeblockCapability>(scene, "jpegDeblock");
  ASSERT_NE(capability, nullptr);
  // With its analysis switched off, analyzeScene succeeds without completing the capability.
  capability->isAnalysisEnabled = false;
  EXPECT_TRUE(path.analyzeScene(scene) == orvNoError);
  EXPECT_FALSE(capability->isAnalysisComplete);
  capability->isExportEnabled = false;
  ASSERT_TRUE(path.exportParameterPack(scene) == orvNoError);
  EXPECT_EQ(packCount(scene), 0u);
  // No analysis has been done at this point, yet switching the export on yields one pack. The
  // export follows its own switch and not the completion flag.
  capability->isExportEnabled = true;
  ASSERT_TRUE(path.exportParameterPack(scene) == orvNoError);
  EXPECT_EQ(packCount(scene), 1u);
}

TEST_F(CpPaths, ArchiveDeclaresItsSwitchesAndMatchesRimArchives) {
  auto picture = slide(120, 120);
  // The slide helper sets the ROM metric, so it is replaced before sceneOf hands the image data to
  // the scene.
  picture.data.metric = ORV_RIM12;
  const OrvScenePtr scene = sceneOf(picture);
  OrvArchivePath path;
  const OrvErrorPtr declared = path.declare(scene);
  ASSERT_TRUE(declared == orvNoError) << messageOf(declared);
  // One value per capability is enough, because this path sets the analysis and export switches
  // alike.
  const struct {
    const char *key;
    bool on;
  } expected[] = {{"area", false},   {"noiseTable", true}, {"nra", true},   {"pnr", false},
                  {"blemish", false}, {"scratch", false},   {"color", false}, {"dtt", true},
                  {"sra", true}};
  for (const auto &e : expected) {
    OrvCapability *found = find(scene, e.key);
    ASSERT_NE(found, nullptr) << e.key;
    EXPECT_EQ(found->isAnalysisEnabled, e.on) << e.key;
    EXPECT_EQ(found->isExportEnabled, e.on) << e.key;
  }
  // The fixture's context describes a slide in ROM, so the match is asked with a context of its
  // own: source type 7 and metric 2 both hold, which gives a score of 2.
  OrvSceneContextPtr ask(new OrvSceneContext());
  const std::int32_t archive = 7, rim = 2;
  ask->insert("sourceType", 4, &archive, true);
  ask->insert("metric", 4, &rim, true);
  bool matched = false;
  std::int32_t score = 0;
  ASSERT_TRUE(path.match(ask, matched, score) == orvNoError);
  EXPECT_TRUE(matched);
  EXPECT_EQ(score, 2);

  // The metric is right and only the packing is wrong, so the refusal shows that the path checks
  // more than the metric. verifyImage is called directly and needs no scene.
  orv_testing::OrvSamplePicture bytes(10, 10);
  bytes.data.metric = ORV_RIM12;
  bytes.data.packing = ORV_SINGLE_8;
  bytes.data.bitsPerPixel = 8;
  const OrvErrorPtr refused = path.verifyImage(bytes.data);
  ASSERT_FALSE(refused == orvNoError);
  EXPECT_TRUE(mentions(refused, "Image format { Metric = Rim12")) << messageOf(refused);
  EXPECT_TRUE(mentions(refused, "is not supported by the Archive path, version 04.10..\n")) << messageOf(refused);
}

TEST_F(CpPaths, TheDebugTextSetsTheBitsOfTheHoldingFlagsOfThePathsEntries) {
  const auto picture = slide(120, 120);
  const OrvScenePtr scene = sceneOf(picture);
  ASSERT_TRUE(OrvCpRestorePath().declare(scene) == orvNoError);
  auto *dtt = find<OrvDttCapability>(scene, "dtt");
  ASSERT_NE(dtt, nullptr);
  const auto entry = [](const char *path, const char *calculation, std::int32_t bit) {
    OrvDttParam param;
    param.pathName = path;
    param.calculation = calculation;
    param.bitNumber = bit;
    return param;
  };
  // The entries give each calculation name a bit number for a path, and the flags say which
  // calculations hold. The expected digits are the set bits as text; null means that the call must
  // fail.
  struct Case {
    const char *what;
    std::vector<OrvDttParam> entries;
    bool unsupported;
    std::vector<CpDebugFlag> flags;
    const char *digits;  // null: refused
    char letter;
  };
  // The digits are the low sixteen bits in hexadecimal. Bit 3 gives 8, so 0008; bit 20 lies above
  // them, so 0000; bit 35 wraps to 35 - 32 = 3, so 0008 again. Of two entries with one name the
  // first counts, giving 0002. A flag that does not hold needs no entry, but one that holds
  // without an entry for this path is refused, unless the source type is unsupported, which writes
  // 0000 and the letter Z.
  const Case cases[] = {
      {"one bit", {entry("CP-Restore", "SRA_ON", 3)}, false, {{"SRA_ON", true}, {"DYEFADE_ON", false}}, "0008", 'Q'},
      {"above the four digits", {entry("CP-Restore", "SRA_ON", 20)}, false, {{"SRA_ON", true}}, "0000", 'Q'},
      {"modulo 32", {entry("CP-Restore", "SRA_ON", 35)}, false, {{"SRA_ON", true}}, "0008", 'Q'},
      {"the first entry of the name",
       {entry("CP-Restore", "SRA_ON", 1), entry("CP-Restore", "SRA_ON", 2)},
       false,
       {{"SRA_ON", true}},
       "0002",
       'Q'},
      {"unsupported", {}, true, {{"SRA_ON", true}}, "0000", 'Z'},
      {"another path's entry", {entry("CP-Fastray", "SRA_ON", 3)}, false, {{"SRA_ON", true}}, nullptr, 0},
  };
  for (const Case &c : cases) {
    const char none = '-';
    // The context is shared by all the cases, so the letter is reset each time. Otherwise the
    // refused case could not show that the old value was left in place.
    ASSERT_TRUE(context->insert("debugTextTool1", 1, &none, true) == orvNoError);
    OrvDttParams params;
    params.entries = c.entries;
    params.unsupportedSourceType = c.unsupported;
    const OrvErrorPtr error =
        cpWriteDebugTextOf(scene, *dtt, "CP-Restore", 'Q', c.unsupported, params, c.flags, {"test", "test", 0});
    char letter = 0;
    void *at = &letter;
    ASSERT_TRUE(context->find("debugTextTool1", &at, 1, true) == orvNoError);
    if (c.digits == nullptr) {
      ASSERT_FALSE(error == orvNoError) << c.what;
      EXPECT_EQ(error->getCode(), 1u);
      EXPECT_TRUE(mentions(error, "Dpi does not match calculation.")) << messageOf(error);
      EXPECT_EQ(letter, '-') << c.what;  // nothing written
      continue;
    }
    ASSERT_TRUE(error == orvNoError) << c.what << ": " << messageOf(error);
    EXPECT_EQ(letter, c.letter) << c.what;
    // Five bytes hold the four digits and the terminating zero that the string comparison needs.
    char digits[5] = {};
    void *text = digits;
    ASSERT_TRUE(context->find("debugTextTool4", &text, 5, true) == orvNoError);
    EXPECT_STREQ(digits, c.digits) << c.what;
    // The same digits and letter must also reach the capability's results, not just the context.
    OrvDttResults results;
    ASSERT_TRUE(dtt->getResults(results) == orvNoError);
    EXPECT_EQ(results.dttText, c.digits) << c.what;
    EXPECT_EQ(results.dttResult, c.letter) << c.what;
  }
}

TEST_F(CpPaths, TheRenderingFlagsHoldStrictlyOutsideTheirBands) {
  const auto picture = slide(120, 120);
  const OrvScenePtr scene = sceneOf(picture);
  ASSERT_TRUE(OrvCpFastrayPath().declare(scene) == orvNoError);
  auto *sra = find<OrvSraCapability>(scene, "sra");
  ASSERT_NE(sra, nullptr);
  // Before any analysis the capability reports a gamma of 1 and a zero
  // neutral shift: only the neutral flags and the switch hold.
  std::vector<CpDebugFlag> flags;
  cpSraFlags(*sra, flags);
  // The expected flags rest on this gamma. If the default changed, the test would stop here
  // instead of reporting puzzling flag values.
  ASSERT_DOUBLE_EQ(sra->getGamma(), 1.0);
  const std::vector<std::pair<std::string, bool>> expected = {{"SRA_ON", true},
                                                              {"SRA_GAMMA_SIG", false},
                                                              {"SRA_GAMMA_SIG_LOW", false},
                                                              {"SRA_NEU_SIG", true},
                                                              {"SRA_NEU_SIG_LOW", true}};
  // The sizes must agree before the loop, which uses one index for both lists and so also checks
  // the order of the flags.
  ASSERT_EQ(flags.size(), expected.size());
  for (std::size_t i = 0; i < flags.size(); ++i) {
    EXPECT_EQ(flags[i].name, expected[i].first);
    EXPECT_EQ(flags[i].holds, expected[i].second) << flags[i].name;
  }
}

TEST_F(CpPaths, AnArchiveScanAnalysesWritesItsLetterAndExportsWithoutColour) {
  // These replace the slide values before the scene is declared and analysed, as the scene reads
  // the same context.
  put("sourceType", std::int32_t{7});
  put("metric", std::int32_t{2});
  auto picture = slide(150, 120);
  picture.data.metric = ORV_RIM12;
  const OrvScenePtr scene = sceneOf(picture);
  OrvArchivePath path;
  ASSERT_TRUE(path.declare(scene) == orvNoError);
  const OrvErrorPtr analysed = path.analyzeScene(scene);
  ASSERT_TRUE(analysed == orvNoError) << messageOf(analysed);
  char letter = 0;
  void *at = &letter;
  ASSERT_TRUE(context->find("debugTextTool1", &at, 1, true) == orvNoError);
  EXPECT_EQ(letter, 'U');
  // The colour is switched off and no gamma was set: neither the colour
  // nor the rendering adjustment was analysed.
  EXPECT_FALSE(find(scene, "color")->isAnalysisComplete);
  EXPECT_FALSE(find(scene, "sra")->isAnalysisComplete);
  const OrvErrorPtr exported = path.exportParameterPack(scene);
  ASSERT_TRUE(exported == orvNoError) << messageOf(exported);
  OrvParameterPackPtr pack;
  ASSERT_TRUE(scene->getParameterPack(pack) == orvNoError);
  ASSERT_TRUE(pack);
  // Every pack is inspected, because the absence of a name can be shown only by looking at all of
  // them.
  for (std::int32_t i = 0; i < pack->getNumberOfCapabilityParameterPacks(); ++i) {
    OrvCapabilityParameterPackPtr one;
    ASSERT_TRUE(pack->getNthCapabilityParameterPack(i, one) == orvNoError);
    ASSERT_TRUE(one);
    EXPECT_NE(one->getName(), "sra");
    EXPECT_NE(one->getName(), "color");
  }
}

TEST_F(CpPaths, WithColourOnItsButtonsStartFromTheBalanceAndBothPacksAreExported) {
  const auto picture = slide(160, 120);
  struct Case {
    OrvProcessingPathPtr path;
    bool balanced;
  };
  const Case cases[] = {{OrvProcessingPathPtr(new OrvCpBalancePath()), true},
                        {OrvProcessingPathPtr(new OrvCpFastrayPath()), false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.path->getName());
    const OrvScenePtr scene = sceneOf(picture);
    ASSERT_TRUE(c.path->declare(scene) == orvNoError);
    auto *color = find<OrvColorAdjustCapability>(scene, "color");
    // Declaring leaves colour off, so the switches are turned on after declare and before
    // analyzeScene.
    color->isAnalysisEnabled = color->isExportEnabled = true;
    const OrvErrorPtr analysed = c.path->analyzeScene(scene);
    ASSERT_TRUE(analysed == orvNoError) << messageOf(analysed);
    // CP-Fastray has no balance, so its colour buttons start from zero. For CP-Balance the shifts
    // are read after the analysis that computes them.
    std::int16_t expected[3] = {0, 0, 0};
    if (c.balanced) ASSERT_TRUE(find<OrvDSbaCapability>(scene, "dsba")->getShifts(expected) == orvNoError);
    // The values start at -1 so that the zeros expected for CP-Fastray cannot pass by accident.
    std::int16_t input[3] = {-1, -1, -1};
    ASSERT_TRUE(color->getInputValues(input[0], input[1], input[2]) == orvNoError);
    EXPECT_EQ(std::vector<std::int16_t>(input, input + 3), std::vector<std::int16_t>(expected, expected + 3));
    EXPECT_TRUE(color->isAnalysisComplete);
    EXPECT_TRUE(find(scene, "sra")->isAnalysisComplete);

    const OrvErrorPtr exported = c.path->exportParameterPack(scene);
    ASSERT_TRUE(exported == orvNoError) << messageOf(exported);
    OrvParameterPackPtr pack;
    ASSERT_TRUE(scene->getParameterPack(pack) == orvNoError);
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < pack->getNumberOfCapabilityParameterPacks(); ++i) {
      OrvCapabilityParameterPackPtr one;
      ASSERT_TRUE(pack->getNthCapabilityParameterPack(i, one) == orvNoError);
      names.push_back(one->getName());
    }
    // The table first, then the rendering adjustment and the colour.
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names[1], "sra");
    EXPECT_EQ(names[2], "color");
  }
}

TEST_F(CpPaths, AFlashValueOfTheWrongSizeFailsTheExportAndKeepsTheEarlierPack) {
  const auto picture = slide(120, 120);
  const OrvScenePtr scene = sceneOf(picture);
  OrvCpBalancePath path;
  ASSERT_TRUE(path.declare(scene) == orvNoError);
  ASSERT_TRUE(path.analyzeScene(scene) == orvNoError);
  ASSERT_TRUE(path.exportParameterPack(scene) == orvNoError);
  OrvParameterPackPtr earlier;
  ASSERT_TRUE(scene->getParameterPack(earlier) == orvNoError);
  // The flash value is added only after one export has succeeded, so a good pack exists when the
  // second export fails.
  put("flashFire", std::int32_t{1});
  const OrvErrorPtr error = path.exportParameterPack(scene);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_TRUE(mentions(error, "OrvCpBalancePath::exportParameterPack")) << messageOf(error);
  OrvParameterPackPtr kept;
  ASSERT_TRUE(scene->getParameterPack(kept) == orvNoError);
  // The pointers are compared, not the contents: the scene must still hold the very same pack, so
  // even an equal new one would fail.
  EXPECT_TRUE(kept.get() == earlier.get());
}

}  // namespace orv_cp_paths_test
