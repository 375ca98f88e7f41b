// The colour-negative paths' steps as a recording runner sees them: what
// each path declares, analyses and exports and in which order, how the
// four roll analyses differ, which scenes are used, and where a failure
// stops the work.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "CnPathFixture.h"

namespace cn_path_steps_test {

using cn_testing::CnPathFixture;
using orv_path_testing::described;
using Trace = std::vector<std::string>;

const std::string kAll = "flesh pan filmLut scpLut color sharpening fugc";
// Without "color", which kAll has. The paths hand the shorter set to declaring and exporting and
// the full one to the analysis, so the two strings can't be exchanged in the lists below.
const std::string kDeclared = "flesh pan filmLut scpLut sharpening fugc";

// The three traces are compared as a whole, so an added, missing or moved step fails. rollOfOne
// covers a full run: the pass over the order's scenes, the balance of the roll and then the pass
// for the single scene.
struct PathSteps {
  std::string name;
  Trace declare;
  Trace rollOfOne;
  Trace exported;
  // The scene's stored analysis image is clipped by the roll analysis.
  bool clipsStoredImage;
};

// Keeps failure messages to the path's name instead of a dump of the whole record.
std::ostream &operator<<(std::ostream &stream, const PathSteps &steps) { return stream << steps.name; }

// The text in brackets is what the runner notes about a step's arguments. In each rollOfOne the
// steps before the first analyzeBalanceOrder belong to the order-wide pass and those from
// analyzePostBalance on to the scene's own pass; one test below relies on that name. getCnContext
// appears once in each of the two passes, so the scene's context is read again after the balance.
const PathSteps kPaths[] = {
    {"CN-Optical",
     {"opuPutAnalysisImageInPortfolio[376]", "declareBalance[pan]", "declareArea", "declareAttributes",
      "declareNoise[1]", "declareDtt", "declareFalloff", "declareManualTone", "declareSharpening[pan]",
      "declareDefects", "opuCollectData"},
     {"opuCheckAnalysisImage", "getImage", "copyToPixelInterleaved", "verifyImage[family]", "clip[stored]",
      "getCnContext", "analyzePreBalance[pan color]", "analyzeBalanceOrder[first scenes=1]",
      "analyzePostBalance[pan color]", "getCnContext", "balanceAreaImage", "analyzeArea", "analyzeAttributes",
      "analyzeNoise", "analyzeFalloff", "analyzeManualTone", "analyzeSharpening[pan color]",
      "createDebugTextToolStrings[L]", "analyzeDefects"},
     {"opuCheckAnalysisImage", "getCnContext", "opuInitParamPack", "exportNoise", "BalanceMethods_export[pan]",
      "exportArea[-1 fired]", "exportFalloff", "exportManualTone", "exportDefects", "setParameterPack"},
     true},
    {"CN-Fastray",
     {"opuPutAnalysisImageInPortfolio[376]", "declareBalance", "declareArea", "declareDtt", "declareManualTone",
      "declareDefects", "opuCollectData"},
     {"opuCheckAnalysisImage", "getImage", "copyToPixelInterleaved", "verifyImage[family]", "clip[stored]",
      "getCnContext", "analyzePreBalance[color]", "analyzeBalanceOrder[first fastray scenes=1]",
      "analyzePostBalance[color]", "getCnContext", "balanceAreaImage", "analyzeArea", "analyzeManualTone",
      "createDebugTextToolStrings[M]", "analyzeDefects"},
     {"opuCheckAnalysisImage", "getCnContext", "opuInitParamPack", "BalanceMethods_export", "exportArea[-1 fired]",
      "exportManualTone", "exportDefects", "setParameterPack"},
     true},
    {"CN-Enhanced",
     {"opuPutAnalysisImageInPortfolio[376]", "declareBalance[" + kDeclared + "]", "declareArea", "declareAttributes",
      "declareAsea", "declareNoise[2]", "declareDei", "declareDtt", "declareFalloff", "declareFugc[" + kDeclared + "]",
      "declareAutoTone", "declareSharpening[" + kDeclared + "]", "declareDefects", "opuCollectData"},
     {"opuCheckAnalysisImage",
      "getImage",
      "copyToPixelInterleaved",
      "verifyImage[family]",
      "clip[copy]",
      "getCnContext",
      "analyzePreBalance[" + kAll + "]",
      "analyzeBalanceOrder[first scenes=1]",
      "analyzeScpLutBalance",
      "analyzeBalanceOrder[afterSCPLut scenes=1]",
      "analyzePostBalance[" + kAll + "]",
      "copyToPixelInterleaved[local]",
      "getCnContext",
      "analyzeFugc",
      "balanceAreaImage[fugc]",
      "analyzeArea",
      "analyzeAttributes",
      "analyzeNoise",
      "analyzeFalloff",
      "analyzeAutoTone",
      "analyzeSharpening[" + kAll + "]",
      "CalcDei",
      "analyzeDefects"},
     {"opuCheckAnalysisImage", "getCnContext", "opuInitParamPack", "exportNoise",
      "BalanceMethods_export[" + kDeclared + "]", "exportFugc", "exportArea[-1 fired]", "exportFalloff",
      "exportAutoTone", "exportSharpening[" + kDeclared + "]", "exportDefects", "setParameterPack"},
     false},
    {"CN-Premium",
     {"readAnalysisImageSize", "opuPutAnalysisImageInPortfolio[376]", "declareBalance[" + kDeclared + "]",
      "declareArea", "declareAttributes", "declareNoise[3]", "acquire[ane]", "acquire[aneOrder]", "declareFalloff",
      "declareFugc[" + kDeclared + "]", "acquire[flare]", "acquire[shasta]", "acquire[toneHelper]",
      "acquire[contrast off]", "acquire[manualBalanceTwo off]", "declareSharpening[" + kDeclared + "]",
      "declareDefects", "opuCollectData"},
     {"analyzeAneOrder",
      "opuCheckAnalysisImage",
      "getImage",
      "copyToBandInterleaved",
      "verifyImage[path]",
      "clip[copy]",
      "getCnContext",
      "analyzePreBalance[" + kAll + "]",
      "analyzeBalanceOrder[first scenes=1]",
      "analyzeScpLutBalance",
      "analyzeBalanceOrder[afterSCPLut scenes=1]",
      "findCapabilities",
      "getSceneContext",
      "analyzePostBalance[" + kAll + "]",
      "selectParams[shasta]",
      "getCnContext",
      "analyzeFugc",
      "genShastaImages",
      "balanceAreaImage[fugc]",
      "analyzeArea",
      "analyzeAttributes",
      "analyzeNoise",
      "analyzeFalloff",
      "readDmin",
      "getNoiseTable",
      "blackPoint",
      "analyzeWithShastaTriage[0 0]",
      "analyzeSharpening[" + kAll + "]",
      "analyzeDefects"},
     {"opuCheckAnalysisImage", "findCapabilities", "getCnContext", "opuInitParamPack", "exportNoise",
      "BalanceMethods_export[" + kDeclared + "]", "exportFugc", "exportArea[-1 fired]", "exportFalloff",
      "exportSharpening[" + kDeclared + "]", "exportDefects", "setParameterPack"},
     false},
};

// CnPathFixture is already a test fixture, so the parameter is added through the interface class.
// TestWithParam would bring in a second test base.
class CnPathSteps : public CnPathFixture, public ::testing::WithParamInterface<PathSteps> {};

TEST_P(CnPathSteps, DeclaresItsCapabilitiesInOrder) {
  // begin takes the path's name and one width and height for each scene of the roll.
  begin(GetParam().name, {{200, 150}});
  ASSERT_EQ(described(path->declare(scenes[0])), "no error");
  EXPECT_EQ(runner.trace, GetParam().declare);
}

TEST_P(CnPathSteps, AnalysesARollOfOneSceneStepByStep) {
  begin(GetParam().name, {{200, 150}});
  ASSERT_EQ(described(path->analyzeOrder(order)), "no error");
  EXPECT_EQ(runner.trace, GetParam().rollOfOne);
}

// The export runs here without an analysis before it; the trace shows that it reads the scene's
// context itself. The finished pack is handed to the scene, which is where a caller picks it up.
TEST_P(CnPathSteps, ExportsItsPacksInOrder) {
  begin(GetParam().name, {{200, 150}});
  ASSERT_EQ(described(path->exportParameterPack(scenes[0])), "no error");
  EXPECT_EQ(runner.trace, GetParam().exported);
  OrvParameterPackPtr pack;
  ASSERT_TRUE(scenes[0]->getParameterPack(pack) == orvNoError);
  EXPECT_TRUE(pack);
}

// A width of 106 is one short of the limit, and the height of 300 doesn't make up for it. The
// export isn't an error: the scene still gets a pack, though one without any capability's part, so
// a caller has to look at the count and not just at the pointer.
TEST_P(CnPathSteps, AnUnusableAnalysisImageExportsAnEmptyPack) {
  begin(GetParam().name, {{106, 300}});
  ASSERT_EQ(described(path->exportParameterPack(scenes[0])), "no error");
  EXPECT_EQ(runner.trace, (Trace{"opuCheckAnalysisImage", "opuInitParamPack", "setParameterPack"}));
  OrvParameterPackPtr pack;
  ASSERT_TRUE(scenes[0]->getParameterPack(pack) == orvNoError);
  ASSERT_TRUE(pack);
  EXPECT_EQ(pack->getNumberOfCapabilityParameterPacks(), 0);
}

// Both sides have to reach 107. Of the four scenes, 107 by 107 and 376 by 250 remain; the other
// two each miss the limit by one on one side. Counting a step of the first pass and two of the
// second shows that both passes leave out the same number.
TEST_P(CnPathSteps, UsesOnlyScenesOfAtLeast107By107) {
  begin(GetParam().name, {{106, 300}, {107, 107}, {300, 106}, {376, 250}});
  ASSERT_EQ(described(path->analyzeOrder(order)), "no error");
  EXPECT_EQ(runner.count("getImage"), 2u);
  EXPECT_EQ(runner.count("analyzePostBalance"), 2u);
  EXPECT_EQ(runner.count("analyzeDefects"), 2u);
}

// The order's balance runs even with nothing to put in, and the trace records it with scenes=0.
// The steps that belong to a scene are not run at all.
TEST_P(CnPathSteps, ARollWithoutUsableScenesIsStillBalanced) {
  begin(GetParam().name, {{100, 100}, {50, 376}});
  ASSERT_EQ(described(path->analyzeOrder(order)), "no error");
  EXPECT_EQ(runner.count("getImage"), 0u);
  EXPECT_EQ(runner.count("analyzePostBalance"), 0u);
  // At least one and not exactly one, because CN-Enhanced and CN-Premium balance a second time
  // after the scanner table.
  ASSERT_GE(runner.count("analyzeBalanceOrder"), 1u);
  const std::string first = GetParam().name == "CN-Fastray" ? "analyzeBalanceOrder[first fastray scenes=0]"
                                                            : "analyzeBalanceOrder[first scenes=0]";
  EXPECT_NE(std::find(runner.trace.begin(), runner.trace.end(), first), runner.trace.end());
}

// The samples start at 5000, above the 12-bit limit of 4095. CN-Optical and CN-Fastray clip the
// image stored in the scene, so a later reader sees 4095. The other two clip a copy and leave the
// 5000 in place.
TEST_P(CnPathSteps, ClipsTheCopyOrTheScenesStoredImage) {
  begin(GetParam().name, {{200, 150}}, 5000);
  // Makes sure that 5000 really was stored; otherwise an unchanged sample would prove nothing.
  ASSERT_EQ(storedSample(scenes[0]), 5000);
  ASSERT_EQ(described(path->analyzeOrder(order)), "no error");
  EXPECT_EQ(storedSample(scenes[0]), GetParam().clipsStoredImage ? 4095 : 5000);
}

// The roll ends at the first scene that fails. Two scenes reach analyzeDefects, the third fails in
// its first step, and the fourth and fifth are never begun, which is why the step counts 3 and not
// 5. Work already done for the first two isn't repeated or withdrawn.
TEST_P(CnPathSteps, TheThirdOfFiveScenePassesFailingStopsTheRoll) {
  begin(GetParam().name, {{200, 150}, {200, 150}, {200, 150}, {200, 150}, {200, 150}});
  // The first step of the scene-specific pass.
  const std::string first =
      *std::find_if(GetParam().rollOfOne.begin(), GetParam().rollOfOne.end(),
                    [](const std::string &step) { return step.rfind("analyzePostBalance", 0) == 0; });
  // The full text with its brackets is needed, since it differs between the paths. The search
  // above has no check for "not found", so every rollOfOne must contain an analyzePostBalance.
  runner.failAt(first, 3);
  const OrvErrorPtr error = path->analyzeOrder(order);
  ASSERT_NE(described(error), "no error");
  EXPECT_EQ(error->getCode(), 1u);
  EXPECT_EQ(runner.count("analyzeDefects"), 2u);
  // The name is cut before the bracket because count also accepts the bare step name, as the other
  // tests use it.
  EXPECT_EQ(runner.count(first.substr(0, first.find('['))), 3u);
  // Messages use the class name and not the path's name, so "CN-Optical" has to become
  // "OrvCnOpticalPath" for the comparison.
  const std::string className = "Orv" +
                                std::string(GetParam().name == "CN-Optical"    ? "CnOptical"
                                            : GetParam().name == "CN-Fastray"  ? "CnFastray"
                                            : GetParam().name == "CN-Enhanced" ? "CnEnhanced"
                                                                               : "CnPremium") +
                                "Path";
  EXPECT_NE(described(error).find(className + "::analyzeOrder"), std::string::npos) << described(error);
  // The error text keeps the names of the methods it passed through, so both the outer call and
  // the scene pass can be found in it.
  EXPECT_NE(described(error).find("_analyzeSceneSpecific"), std::string::npos) << described(error);
}

// The second getCnContext belongs to the second scene of the order-wide pass, since that pass
// reads the context once for each scene before any balance. The third scene's image is therefore
// never fetched. The balance needs the whole roll, so it isn't attempted with what the first scene
// gave.
TEST_P(CnPathSteps, AFailingSceneOfTheOrderWidePassLeavesEveryScenePassOut) {
  begin(GetParam().name, {{200, 150}, {200, 150}, {200, 150}});
  runner.failAt("getCnContext", 2);
  const OrvErrorPtr error = path->analyzeOrder(order);
  ASSERT_NE(described(error), "no error");
  EXPECT_EQ(runner.count("getImage"), 2u);
  EXPECT_EQ(runner.count("analyzeBalanceOrder"), 0u);
  EXPECT_EQ(runner.count("analyzePostBalance"), 0u);
  EXPECT_NE(described(error).find("analyzeOrderWide: {"), std::string::npos) << described(error);
  EXPECT_NE(described(error).find("Path::analyzeOrder: {"), std::string::npos) << described(error);
}

// With the third argument true the step throws instead of returning an error. The path's method
// catches the exception and turns it into code 6 with the exception's text, so a caller needs to
// check the returned error alone.
TEST_P(CnPathSteps, AnExceptionOfAStepBecomesAnError) {
  begin(GetParam().name, {{200, 150}});
  runner.failAt("getCnContext", 1, true);
  const OrvErrorPtr error = path->exportParameterPack(scenes[0]);
  ASSERT_NE(described(error), "no error");
  EXPECT_EQ(error->getCode(), 6u);
  EXPECT_NE(described(error).find(" Caught std::exception: step broke"), std::string::npos) << described(error);
  EXPECT_NE(described(error).find("::exportParameterPack"), std::string::npos) << described(error);
}

// No scenes are needed for these answers. The empty list of excludable names agrees with the start
// of a path, which refuses any exclusion.
TEST_P(CnPathSteps, ReportsItsNamesAndFamily) {
  begin(GetParam().name, {});
  EXPECT_EQ(path->getName(), GetParam().name);
  EXPECT_EQ(path->getFamilyName(), "colorNegative");
  EXPECT_EQ(path->getVersion(), "04.10");
  EXPECT_TRUE(path->getExcludableCapabilityNames().empty());
  EXPECT_TRUE(path->getExcludedCapabilityNames().empty());
}

INSTANTIATE_TEST_SUITE_P(FourPaths, CnPathSteps, ::testing::ValuesIn(kPaths),
                         [](const auto &info) { return info.param.name.substr(3); });

// These two paths analyse a single scene by balancing its whole roll first.
class CnRollScenePaths : public CnPathFixture, public ::testing::WithParamInterface<std::string> {};

// All three scenes go through the pre-balance, because the chosen scene's balance depends on the
// roll. The scene's own steps then run once, for the chosen scene.
TEST_P(CnRollScenePaths, OneSceneOfThreeIsBalancedWithItsRollAndAnalysedAlone) {
  begin(GetParam(), {{200, 150}, {200, 150}, {200, 150}});
  ASSERT_EQ(described(path->analyzeScene(scenes[1])), "no error");
  EXPECT_EQ(runner.count("analyzePreBalance"), 3u);
  EXPECT_EQ(runner.count("analyzePostBalance"), 1u);
  EXPECT_EQ(runner.count("analyzeDefects"), 1u);
}

// The requested scene is 100 wide and is left out like any small scene of a roll. The other one is
// still pre-balanced, and the caller gets no error, so success alone doesn't mean that the scene
// was analysed.
TEST_P(CnRollScenePaths, ASceneTooSmallIsNoErrorThroughItsRoll) {
  begin(GetParam(), {{100, 150}, {200, 150}});
  ASSERT_EQ(described(path->analyzeScene(scenes[0])), "no error");
  EXPECT_EQ(runner.count("analyzePreBalance"), 1u);
  EXPECT_EQ(runner.count("analyzePostBalance"), 0u);
}

INSTANTIATE_TEST_SUITE_P(OpticalAndFastray, CnRollScenePaths, ::testing::Values("CN-Optical", "CN-Fastray"),
                         [](const auto &info) { return info.param.substr(3); });

// These two paths can analyse a scene against statistics already stored for the order, and they do
// so unless the scene's context says otherwise.
class CnStoredStatisticsPaths : public CnPathFixture, public ::testing::WithParamInterface<std::string> {};

// The same small scene is refused in one mode and accepted without a result in the other. Without
// the key there is no roll to fall back on, so a height of 100 is an error; with the key set to
// false the roll is balanced again and the scene is merely left out.
TEST_P(CnStoredStatisticsPaths, AnalyseOneSceneAgainstTheOrdersStatisticsUnlessTold) {
  begin(GetParam(), {{376, 100}, {200, 150}});
  // Key absent: the stored statistics, which refuse a small image.
  OrvErrorPtr error = path->analyzeScene(scenes[0]);
  EXPECT_NE(described(error).find("Scene's analysis image is not OK (too small)"), std::string::npos)
      << described(error);
  EXPECT_NE(described(error).find("::analyzeSceneNoOrderWide"), std::string::npos) << described(error);
  EXPECT_EQ(runner.count("analyzePreBalance"), 0u);
  // Key false: the roll is recomputed and the small scene left out.
  put(scenes[0], "_OrvaneAnalyzeSceneNoOrderWide_", false);
  // The trace grows over all calls, so it is emptied before each one to make the counts apply to
  // that call alone.
  runner.trace.clear();
  ASSERT_EQ(described(path->analyzeScene(scenes[0])), "no error");
  EXPECT_EQ(runner.count("analyzePreBalance"), 1u);
  EXPECT_EQ(runner.count("analyzePostBalance"), 0u);
  // Key absent, usable image: the scene alone, against the stored
  // statistics, with its own copy of the image clipped.
  runner.trace.clear();
  // This is the other scene, whose context never received the key, so it takes the default way.
  ASSERT_EQ(described(path->analyzeScene(scenes[1])), "no error");
  EXPECT_EQ(runner.count("analyzePreBalance"), 0u);
  EXPECT_EQ(runner.count("analyzeBalanceOrder"), 0u);
  // Has to stop the test when it fails: the next line reads nine entries and would otherwise run
  // past the end of a shorter trace.
  ASSERT_GE(runner.trace.size(), 9u);
  const Trace start(runner.trace.begin(), runner.trace.begin() + 9);
  // In place of the pre-balance and the roll's balance, the film and scanner tables are applied to
  // the clipped copy and the balance goes straight to its second pass. CN-Premium works on a
  // band-interleaved copy, CN-Enhanced on a pixel-interleaved one.
  EXPECT_EQ(start, (Trace{"opuCheckAnalysisImage", "getImage",
                          GetParam() == "CN-Premium" ? "copyToBandInterleaved" : "copyToPixelInterleaved", "clip[copy]",
                          "getCnContext", "apply[filmLut]", "apply[scpLut]", "findBalances", "analyzePass2[sba]"}));
  EXPECT_EQ(runner.count("analyzePostBalance"), 1u);
}

// The key is read as a bool, and four bytes don't fit. The 0 isn't taken as false, and the default
// isn't used either. The empty trace shows that the choice is read before any step runs.
TEST_P(CnStoredStatisticsPaths, AChoiceKeyOfTheWrongSizeIsRefused) {
  begin(GetParam(), {{200, 150}});
  put(scenes[0], "_OrvaneAnalyzeSceneNoOrderWide_", std::int32_t{0});
  const OrvErrorPtr error = path->analyzeScene(scenes[0]);
  ASSERT_NE(described(error), "no error");
  EXPECT_EQ(error->getCode(), 105u);
  EXPECT_NE(described(error).find("Path::analyzeScene: {"), std::string::npos) << described(error);
  EXPECT_TRUE(runner.trace.empty());
}

INSTANTIATE_TEST_SUITE_P(EnhancedAndPremium, CnStoredStatisticsPaths, ::testing::Values("CN-Enhanced", "CN-Premium"),
                         [](const auto &info) { return info.param.substr(3); });

class CnPathsSceneAnalysis : public CnPathFixture {};

// With the user contrast 7, Asea takes the place of auto tone. The choice has to come out the same
// in analysis and export, because the export reads the context again and would otherwise ask for
// results of a step that never ran.
TEST_F(CnPathsSceneAnalysis, EnhancedTakesAseaForUserContrastSeven) {
  begin("CN-Enhanced", {{200, 150}});
  put(scenes[0], "userContrast", std::int32_t{7});
  ASSERT_EQ(described(path->analyzeOrder(order)), "no error");
  EXPECT_EQ(runner.count("analyzeAsea"), 1u);
  EXPECT_EQ(runner.count("analyzeAutoTone"), 0u);
  runner.trace.clear();
  ASSERT_EQ(described(path->exportParameterPack(scenes[0])), "no error");
  EXPECT_EQ(runner.count("exportAsea"), 1u);
  EXPECT_EQ(runner.count("exportAutoTone"), 0u);
}

// This failure is the exception to the rule that the first error ends the roll. The step runs once
// for each scene; the first one fails, the second is still tried, and the balance afterwards
// counts both scenes. The caller sees no error.
TEST_F(CnPathsSceneAnalysis, AScannerTableBalanceThatFailsLeavesTheRollGoingOn) {
  begin("CN-Enhanced", {{200, 150}, {200, 150}});
  runner.failAt("analyzeScpLutBalance", 1);
  ASSERT_EQ(described(path->analyzeOrder(order)), "no error");
  EXPECT_EQ(runner.count("analyzeScpLutBalance"), 2u);
  EXPECT_EQ(runner.count("analyzeBalanceOrder[afterSCPLut scenes=2]"), 1u);
  EXPECT_EQ(runner.count("analyzeDefects"), 2u);
}

TEST_F(CnPathsSceneAnalysis, PremiumDeclaresTheAnalysisImageSizeItIsAsked) {
  begin("CN-Premium", {{200, 150}});
  // Makes the runner carry out this step for real instead of just recording it, as the size has to
  // come from the scene's context.
  runner.real.insert("readAnalysisImageSize");
  ASSERT_EQ(described(path->declare(scenes[0])), "no error");
  EXPECT_EQ(runner.count("opuPutAnalysisImageInPortfolio[376]"), 1u);
  // The size is read as two bytes, so the type matters as much as the number: 200 as std::int16_t
  // replaces the default of 376, while the same 200 in four bytes is refused further down.
  put(scenes[0], "_OrvaneAnalysisImageSize_", std::int16_t{200});
  runner.trace.clear();
  ASSERT_EQ(described(path->declare(scenes[0])), "no error");
  EXPECT_EQ(runner.count("opuPutAnalysisImageInPortfolio[200]"), 1u);
  // A size of the wrong width is the context's refusal, and nothing is put.
  put(scenes[0], "_OrvaneAnalysisImageSize_", std::int32_t{200});
  runner.trace.clear();
  const OrvErrorPtr error = path->declare(scenes[0]);
  EXPECT_EQ(error->getCode(), 105u) << described(error);
  // The size is read before the image is put, so a refused size leaves the portfolio as it was.
  EXPECT_EQ(runner.count("opuPutAnalysisImageInPortfolio"), 0u);
}

}  // namespace cn_path_steps_test
