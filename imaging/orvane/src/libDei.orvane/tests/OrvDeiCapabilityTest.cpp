// Dei's capability: the installation of the custom or the default file,
// the parameters found only under "DeiDPI" (and the warning when they are
// not), the stored metrics and results, the facade's acquire and its print
// block.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "OrvDeiCapability.h"
#include "OrvFrameTableFixture.h"
#include "orvNoError.h"

namespace orv_dei_capability_test {

using orv_frame_table_fixture::Frame;

// Builds on the shared fixture; a test that needs Dei files writes its own into the install
// folder.
class OrvDeiCapabilityTest : public orv_frame_table_fixture::OrvFrameTableFixture {
 protected:
  // Takes the part after the last line break. With no line break rfind gives npos, npos + 1 wraps
  // to 0, and the whole text comes back.
  static std::string lastLine(const OrvErrorPtr &error) {
    const std::string description = error ? error->getMessage() : "no error";
    return description.substr(description.rfind('\n') + 1);
  }
  OrvScenePtr scene() { return frameOf(Frame{std::nullopt, std::int16_t{1}, std::nullopt}); }
  // Uses EXPECT, since a fatal ASSERT cannot be used in a function that returns a value.
  static OrvDeiParams paramsOf(OrvDeiCapability &dei) {
    OrvDeiParams params;
    EXPECT_TRUE(dei.getParams(params) == orvNoError);
    return params;
  }
  // The engine's form of the install folder's Dei files.
  std::string deiPath(const std::string &name) const {
    return orvInstallFolder() + "\\dataPathItems\\dei\\" + name;
  }
};

}  // namespace orv_dei_capability_test

using namespace orv_dei_capability_test;

// The two files differ in the value and in one weight, so the result shows which file was read and
// that nothing of the other was mixed in.
TEST_F(OrvDeiCapabilityTest, TheCustomFileWins) {
  write("dei", "dei-custom.dpi", "key = DeiDPI\nadjToneHelperDeiValue = 0.9\ncustom = 1\n");
  write("dei", "dei-default.dpi", "key = DeiDPI\nadjToneHelperDeiValue = 0.1\n");
  ASSERT_TRUE(OrvDeiCapability::initialize() == orvNoError);
  // Held in a variable because facades are registered per scene, and the second acquire below must
  // ask the same scene.
  const OrvScenePtr frame = scene();
  DroskSmartPtr<OrvDeiCapability> dei;
  ASSERT_TRUE(OrvDeiCapability::acquire(frame, "dei", dei) == orvNoError);
  const OrvDeiParams params = paramsOf(*dei);
  EXPECT_EQ(params.adjToneHelperDeiValue, 0.9f);
  // Only 'custom' counts as a weight; the other two lines have names that readAscii handles
  // itself.
  ASSERT_EQ(params.weights.size(), 1u);
  EXPECT_EQ(params.weights[0].name, "custom");
  // A second acquire under the same name must find the registered facade, so the pointers are
  // compared and not just the contents.
  DroskSmartPtr<OrvDeiCapability> again;
  ASSERT_TRUE(OrvDeiCapability::acquire(frame, "dei", again) == orvNoError);
  EXPECT_EQ(again.get(), dei.get());
}

// 'lots' holds no number, so the custom file gets a line error and initialize reads the default,
// whose 0.1 must come out.
TEST_F(OrvDeiCapabilityTest, AnUnreadableCustomFileLeavesTheDefault) {
  write("dei", "dei-custom.dpi", "adjToneHelperDeiValue = lots\n");
  write("dei", "dei-default.dpi", "key = DeiDPI\nadjToneHelperDeiValue = 0.1\n");
  ASSERT_TRUE(OrvDeiCapability::initialize() == orvNoError);
  DroskSmartPtr<OrvDeiCapability> dei;
  ASSERT_TRUE(OrvDeiCapability::acquire(scene(), "dei", dei) == orvNoError);
  EXPECT_EQ(paramsOf(*dei).adjToneHelperDeiValue, 0.1f);
}

// No file is written, so both reads fail and the default's error is the one returned. installDpi
// and initialize each add a layer but keep the code 301.
TEST_F(OrvDeiCapabilityTest, WithNeitherFileTheDefaultsErrorComesWrappedTwice) {
  const OrvErrorPtr error = OrvDeiCapability::initialize();
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 301u);
  const std::string text = error->getMessage();
  // The positions show the nesting: the outer function comes first, then the inner one, then the
  // reason.
  const std::size_t outer = text.find("Function: OrvDeiCapability::initialize: { ");
  const std::size_t inner = text.find("Function: OrvDeiCapability::installDpi: { ");
  const std::size_t reason = text.find("Can't open '" + deiPath("dei-default.dpi") + "'.");
  ASSERT_NE(outer, std::string::npos) << text;
  ASSERT_NE(inner, std::string::npos) << text;
  ASSERT_NE(reason, std::string::npos) << text;
  EXPECT_LT(outer, inner);
  EXPECT_LT(inner, reason);
  // One closing brace for each layer.
  EXPECT_EQ(text.substr(text.size() - 4), " } }");
}

// The key differs from 'DeiDPI' only in the case of its first letter. Installation succeeds with a
// warning, and the scene then finds nothing.
TEST_F(OrvDeiCapabilityTest, AKeyMismatchIsInstalledButSaid) {
  write("dei", "dei-default.dpi", "key = deiDPI\nflesh = 0.5\n");
  testing::internal::CaptureStdout();
  const OrvErrorPtr installed = OrvDeiCapability::initialize();
  // The capture ends before the ASSERT, which could otherwise leave the test with stdout still
  // captured.
  const std::string atInstall = testing::internal::GetCapturedStdout();
  ASSERT_TRUE(installed == orvNoError) << lastLine(installed);
  EXPECT_EQ(atInstall, "Warning: Dei parameter file '" + deiPath("dei-default.dpi") +
                           "' has the key 'deiDPI'; Dei looks for 'DeiDPI' and will run without parameters\n");
  // The file is in the cache, but under its own key.
  OrvDeiDPI installedFile;
  EXPECT_TRUE(cache->getByKey("deiDPI", installedFile) == orvNoError);

  // A new capture keeps the scene's warning apart from the one given at installation.
  testing::internal::CaptureStdout();
  DroskSmartPtr<OrvDeiCapability> dei;
  const OrvErrorPtr acquired = OrvDeiCapability::acquire(scene(), "dei", dei);
  const std::string atScene = testing::internal::GetCapturedStdout();
  ASSERT_TRUE(acquired == orvNoError) << lastLine(acquired);
  EXPECT_EQ(atScene,
            "Warning: no Dei parameters are installed under the key 'DeiDPI': the scene's Dei has no weights and no "
            "tree\n");
  const OrvDeiParams params = paramsOf(*dei);
  EXPECT_TRUE(params.weights.empty());
  EXPECT_EQ(params.nDecisionNodes(), 0);
}

// Takes away the install folder first and the cache second; each missing piece must give its own
// message.
TEST_F(OrvDeiCapabilityTest, InstallFolderAndCacheAreNeeded) {
  orvInstallFolder().clear();
  OrvErrorPtr error = OrvDeiCapability::initialize();
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 8u);
  EXPECT_EQ(lastLine(error), "Function: OrvDeiCapabilty::initialize: Can't find install directory!");

  orvEngineCache = nullptr;
  // An empty record has no reading error, so installDpi goes on to the cache check.
  OrvDeiDPI dpi;
  error = OrvDeiCapabilityImpl::installDpi(dpi, "DeiDPI", "dei-default.dpi");
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(lastLine(error), "Function: OrvDeiCapabilityImpl::installDpi: Orvane cache does not exist.");

  const OrvScenePtr frame = scene();
  DroskSmartPtr<OrvDeiCapability> dei;
  error = OrvDeiCapability::acquire(frame, "dei", dei);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 8u);
  EXPECT_EQ(lastLine(error), "Function: OrvDeiCapabilityImpl::OrvDeiCapability::Impl: Orvane cache does not exist.");
  // The caller's pointer must stay null when the implementation could not be set up.
  EXPECT_TRUE(dei.isNull());
  // Nothing was registered: with a cache a later acquire succeeds.
  orvEngineCache = cache;
  // The same scene is used again, so a facade left over from the failed try would show here.
  ASSERT_TRUE(OrvDeiCapability::acquire(frame, "dei", dei) == orvNoError);
  EXPECT_FALSE(dei.isNull());
}

// The file does not exist, so the record already carries code 301 when it reaches installDpi, and
// wrapping keeps that code.
TEST_F(OrvDeiCapabilityTest, AFileWithAReadErrorIsNotInstalled) {
  OrvDeiDPI unread(deiPath("missing.dpi"));
  const OrvErrorPtr error = OrvDeiCapabilityImpl::installDpi(unread, "DeiDPI", "missing.dpi");
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 301u);
  // The first and the last '{ ' coincide when there is a single layer, as installDpi is called
  // here without initialize around it.
  EXPECT_EQ(std::string(error->getMessage()).rfind("{ "), std::string(error->getMessage()).find("{ "));
  // The token starts invalid and must still be so after the lookup, as nothing was stored under
  // the key.
  OrvCacheToken token = OrvInvalidToken;
  cache->lookup(token, "DeiDPI");
  EXPECT_EQ(token, OrvInvalidToken);
}

TEST_F(OrvDeiCapabilityTest, MetricsAndResultsAreKept) {
  OrvDeiParams params;
  params.weights.push_back({"flesh", 0.5f});
  // With parameters given, the implementation does not ask the cache, and it ignores the scene, so
  // a null one will do.
  OrvDeiCapability dei(OrvScenePtr(), "dei", &params);
  ASSERT_TRUE(dei.getError() == orvNoError);
  OrvDeiMetricData metrics;
  metrics.DeiAggressiveness = 2;
  metrics.DeiNeuFugc = true;
  ASSERT_TRUE(dei.setMetricData(metrics) == orvNoError);
  // Dei's own classes declare no getter for the metrics, so the test reads the implementation's
  // field.
  EXPECT_EQ(static_cast<OrvDeiCapabilityImpl *>(dei.impl)->m_metrics.DeiAggressiveness, 2);

  // Nothing has been stored yet, so these are the struct's defaults; -1 cannot be mistaken for
  // node 0, the root.
  OrvDeiResults fresh;
  ASSERT_TRUE(dei.getResults(fresh) == orvNoError);
  EXPECT_EQ(fresh.DeiResult, 0);
  EXPECT_EQ(fresh.terminalNode, -1);
  EXPECT_TRUE(fresh.values.empty());

  OrvDeiResults stored;
  stored.DeiResult = 42;
  // Two values, so that both the count and the order of the list are checked.
  stored.values = {{"flesh", 10.0f}, {"toneHelper", 1.5f}};
  stored.MetricData = metrics;
  stored.terminalNode = 3;
  ASSERT_TRUE(dei.setResults(stored) == orvNoError);
  OrvDeiResults read;
  ASSERT_TRUE(dei.getResults(read) == orvNoError);
  EXPECT_EQ(read.DeiResult, 42);
  ASSERT_EQ(read.values.size(), 2u);
  EXPECT_EQ(read.values[1].name, "toneHelper");
  EXPECT_EQ(read.MetricData.DeiAggressiveness, 2);
  EXPECT_EQ(read.terminalNode, 3);
  // Success does not mean there is a pack: exportPack leaves the pointer null.
  OrvCapabilityParameterPackPtr pack;
  EXPECT_TRUE(dei.exportPack(pack) == orvNoError);
  EXPECT_TRUE(pack.isNull());
}

// Compares the whole printed text, so a changed label, order or space in the printers of the
// parameters, results or metrics fails here.
TEST_F(OrvDeiCapabilityTest, PrintBlockAndItsErrorLine) {
  OrvDeiParams params;
  params.adjToneHelperDeiValue = 0.5f;
  params.weights.push_back({"flesh", 0.25f});
  OrvDeiCapability dei(OrvScenePtr(), "dei", &params);
  OrvDeiResults results;
  results.DeiResult = 7;
  results.values = {{"flesh", 2.5f}};
  results.MetricData.DeiFleshButton = -1.5f;
  results.MetricData.DeiNeuFugc = true;
  results.terminalNode = 2;
  dei.setResults(results);
  std::ostringstream printed;
  dei.print(printed);
  // The tree has no nodes, hence NULL and the count 0; the true DeiNeuFugc shows as 1, and metrics
  // that were not set show as 0.
  EXPECT_EQ(printed.str(),
            "#Begin OrvDeiCapability Version = 01.02\n"
            "OrvDeiParams:\n"
            "  adjToneHelperDeiValue = 0.5\n"
            "  Dei flesh Weight = 0.25\n"
            "  nDecisionNodes = 0\n"
            "  DecisionTree = NULL\n"
            "\n"
            "OrvDeiResults:\n"
            "  DeiResult = 7\n"
            "  Dei flesh Value = 2.5\n"
            "  terminalNode = 2\n"
            "  MetricData = \n"
            "   DeiFleshButton = -1.5\n"
            "   DeiAggressiveness = 0\n"
            "   DeiEdgeMax = 0\n"
            "   DeiEdgeMin = 0\n"
            "   DeiExposureLevel = 0\n"
            "   DeiLumMax = 0\n"
            "   DeiLumMin = 0\n"
            "   DeiNeuFugc = 1\n"
            "   DeiFugcWorkTotal = 0\n"
            "   DeiFugcWorkLow = 0\n"
            "   DeiFugcWorkMid = 0\n"
            "   DeiFugcWorkHigh = 0\n"
            "   DeiExpCorrLow = 0\n"
            "   DeiExpCorrMid = 0\n"
            "   DeiExpCorrHigh = 0\n"
            "   DeiScpLut = 0\n"
            "\n"
            "#End OrvDeiCapability\n");
  // Removes the implementation to reach the facade's error path. The pointer must be cleared,
  // since a freed object left there would still look usable.
  delete dei.impl;
  dei.impl = nullptr;
  std::ostringstream broken;
  dei.print(broken);
  // The block breaks off after its first line and has no end line.
  EXPECT_EQ(broken.str(), "#Begin OrvDeiCapability Version = 01.02\nError!\n");
  // The setter finds no implementation and returns unusable().
  EXPECT_FALSE(dei.setResults(results) == orvNoError);
}

// Checks the parameter files that ship with the program, so a change to their value, weights or
// tree size has to be matched here.
TEST_F(OrvDeiCapabilityTest, TheShippedFolderInstallsQuietly) {
  // copy creates only the last folder of the target path, so install\dataPathItems must be there
  // already.
  std::filesystem::copy(KORVEL_SHIPPED_DEI_FOLDER, dir / "install" / "dataPathItems" / "dei");
  testing::internal::CaptureStdout();
  const OrvErrorPtr installed = OrvDeiCapability::initialize();
  DroskSmartPtr<OrvDeiCapability> dei;
  const OrvErrorPtr acquired = OrvDeiCapability::acquire(scene(), "dei", dei);
  // One capture spans both steps: a wrong key would give a warning at installation and another at
  // acquire.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  ASSERT_TRUE(installed == orvNoError) << lastLine(installed);
  ASSERT_TRUE(acquired == orvNoError) << lastLine(acquired);
  const OrvDeiParams params = paramsOf(*dei);
  EXPECT_EQ(params.adjToneHelperDeiValue, 0.5f);
  ASSERT_EQ(params.weights.size(), 3u);
  EXPECT_EQ(params.weights[0].name, "flesh");
  EXPECT_EQ(params.weights[1].name, "fugc");
  EXPECT_EQ(params.weights[2].name, "toneHelper");
  // The weights must add up to 1; the comparison allows for float rounding.
  EXPECT_FLOAT_EQ(params.weights[0].weight + params.weights[1].weight + params.weights[2].weight, 1.0f);
  EXPECT_EQ(params.nDecisionNodes(), 3);
  // readAscii runs this check only when the file has a decisionTree line.
  EXPECT_TRUE(OrvDeiParams::verifyDecisionTreee(params.DecisionTree) == orvNoError);
}
