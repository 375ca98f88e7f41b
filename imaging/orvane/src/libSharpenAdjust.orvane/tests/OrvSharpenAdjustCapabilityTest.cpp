// The sharpen-adjust facade: its folder scan and once-per-process
// installation, acquisition, analysis flag, empty export and print.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include "OrvCache.h"
#include "OrvSceneOfOrderFixture.h"
#include "OrvSharpenAdjustCapability.h"
#include "OrvSharpenAdjustDPI.h"
#include "orvEngineState.h"
#include "orvNoError.h"

namespace orv_sharpen_adjust_capability_test {

// A parameter file whose normal table holds `first`, `first` + 1, ...
std::string parameterText(float first) {
  std::string text = "contrastWeight = 0.25\naNormalSharpeningTbl\n";
  // 231 is 33 rows of 7, with a line break after every seventh number. The low and high tables are
  // left out, so the reader fills them from this one.
  for (int i = 0; i < 231; ++i) text += std::to_string(first + static_cast<float>(i)) + (i % 7 == 6 ? "\n" : " ");
  return text;
}

class OrvSharpenAdjustCapabilityTest : public orv_testing::OrvSceneOfOrderFixture {
 protected:
  OrvSharpenAdjustCapabilityTest() : OrvSceneOfOrderFixture("sharpenAdjust") {}
  void setSourceType(std::int32_t value) {
    OrvSceneContextPtr context;
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_EQ(frame->getSceneContext(context), orvNoError);
    context->insert("sourceType", 4, &value, true);
  }
  // The first normal entry of the set cached under `key`; NaN when none.
  float cachedMarker(const std::string &key) {
    OrvSharpenAdjustDPI dpi;
    // NaN equals nothing, not even itself, so a missing set fails each EXPECT_EQ on a marker.
    // Tests that expect no set have to ask std::isnan.
    if (cache->getByKey(key, dpi) != orvNoError) return std::numeric_limits<float>::quiet_NaN();
    return dpi.params.aNormalSharpeningTbl[0];
  }
};

// The flag is process-wide and an earlier test of the suite may have set
// it; each test has a cache of its own, so the installation is forgotten
// first, as when the engine's cache goes.
TEST_F(OrvSharpenAdjustCapabilityTest, AFailedInstallationIsTheFacadesStatusAndIsTriedAgain) {
  OrvSharpenAdjustCapability::initialized.clear();
  install("orvane-sharpenAdjust-default.dpi", parameterText(10));
  setSourceType(3);
  const std::string folder = orvInstallFolder();
  // The folder is a process-wide setting. It is put back right after the two attempts and before
  // the first ASSERT, so a failing check can't leave the wrong folder to the tests that follow.
  orvInstallFolder() = folder + "-missing";
  OrvSharpenAdjustCapabilityPtr acquired;
  const OrvErrorPtr refused = OrvSharpenAdjustCapability::acquire(frame, "sharpenAdjust", acquired);
  const OrvSharpenAdjustCapabilityPtr failed(new OrvSharpenAdjustCapability(frame, "sharpenAdjust"));
  orvInstallFolder() = folder;
  ASSERT_NE(refused, orvNoError);
  EXPECT_EQ(messageOf(refused), "Function: OrvSharpenAdjustCapability::initialize: Can't open install directory!");
  EXPECT_FALSE(acquired);
  // The constructor returns before it builds the body, so the installation's own error is the
  // status and impl is null.
  EXPECT_EQ(failed->getError()->getCode(), 8u);
  EXPECT_EQ(failed->impl, nullptr);
  // The failure must leave the flag clear, as that is what makes the next constructor scan again.
  EXPECT_FALSE(OrvSharpenAdjustCapability::initialized.isSet());

  const OrvSharpenAdjustCapabilityPtr later(new OrvSharpenAdjustCapability(frame, "sharpenAdjust"));
  ASSERT_EQ(later->getError(), orvNoError);
  EXPECT_TRUE(OrvSharpenAdjustCapability::initialized.isSet());
  // 10 is the first number of the file written above, which shows that the second attempt did read
  // the folder.
  EXPECT_EQ(cachedMarker("sharpenAdjust-default"), 10);
}

TEST_F(OrvSharpenAdjustCapabilityTest, TheNameRuleTakesOnlyOrvaneDpiFiles) {
  // Only this name fits. The others each break the rule in some way: another extension, no
  // "orvane-" in front, a dot inside the key, or something after ".dpi".
  install("orvane-sharpenAdjust-default.dpi", parameterText(10));
  install("orvane-sharpenAdjust-colorPositive35.txt", parameterText(20));
  install("sharpenAdjust-colorNegative35.dpi", parameterText(30));
  install("orvane-sharpenAdjust-a.b.dpi", parameterText(40));
  install("orvane-sharpenAdjust-archive.dpi.bak", parameterText(50));
  install("readme.txt", "not a parameter file");
  // Called directly because initialize scans whatever the flag holds; a constructor would skip the
  // scan if an earlier test had set it.
  ASSERT_EQ(OrvSharpenAdjustCapability::initialize(), orvNoError);
  EXPECT_TRUE(OrvSharpenAdjustCapability::initialized.isSet());
  EXPECT_EQ(cachedMarker("sharpenAdjust-default"), 10);
  // Both "a" and "a.b" are tried, so the dotted name is shown to be refused and not cut at either
  // dot.
  for (const char *key : {"sharpenAdjust-colorPositive35", "sharpenAdjust-colorNegative35", "sharpenAdjust-a",
                          "sharpenAdjust-a.b", "sharpenAdjust-archive"})
    EXPECT_TRUE(std::isnan(cachedMarker(key))) << key;
}

TEST_F(OrvSharpenAdjustCapabilityTest, AFacadeAfterAnInstallationDoesNotScanAgain) {
  install("orvane-sharpenAdjust-default.dpi", parameterText(10));
  ASSERT_EQ(OrvSharpenAdjustCapability::initialize(), orvNoError);
  // Written after the scan, so it can reach the cache only through another one.
  install("orvane-sharpenAdjust-colorPositive35.dpi", parameterText(60));
  // The key for type 3 is sharpenAdjust-colorPositive35, the very file just added. Had the
  // constructor scanned again, its set would start at 60 and not 10.
  setSourceType(3);
  const OrvSharpenAdjustCapabilityPtr facade(new OrvSharpenAdjustCapability(frame, "sharpenAdjust"));
  ASSERT_EQ(facade->getError(), orvNoError);
  EXPECT_TRUE(std::isnan(cachedMarker("sharpenAdjust-colorPositive35")));
  OrvSharpenAdjustParams params;
  ASSERT_EQ(facade->getParams(params), orvNoError);
  EXPECT_EQ(params.aNormalSharpeningTbl[0], 10) << "the default set, the positive file never installed";
  EXPECT_EQ(params.contrastWeight, 0.25f);

  // Calling initialize itself scans again.
  ASSERT_EQ(OrvSharpenAdjustCapability::initialize(), orvNoError);
  EXPECT_EQ(cachedMarker("sharpenAdjust-colorPositive35"), 60);
}

TEST_F(OrvSharpenAdjustCapabilityTest, InstallationFailures) {
  install("orvane-sharpenAdjust-a.dpi", parameterText(10));
  // The line itself reads well; the fault comes at the end of the file, when no normal table has
  // turned up.
  install("orvane-sharpenAdjust-b.dpi", "contrastWeight = 1\n");
  const OrvErrorPtr unreadable = OrvSharpenAdjustCapability::initialize();
  ASSERT_NE(unreadable, orvNoError);
  // A file that doesn't read keeps the reader's code 301, while a missing cache or folder gives 8.
  EXPECT_EQ(unreadable->getCode(), 301u);
  EXPECT_NE(messageOf(unreadable).find("Couldn't find aNormalSharpeningTbl."), std::string::npos)
      << messageOf(unreadable);
  EXPECT_EQ(cachedMarker("sharpenAdjust-a"), 10) << "files before the bad one stay installed";

  OrvCache *const kept = orvEngineCache;
  // The cache pointer is global, so it is restored straight after the call and before anything is
  // checked.
  orvEngineCache = nullptr;
  const OrvErrorPtr noCache = OrvSharpenAdjustCapability::initialize();
  orvEngineCache = kept;
  ASSERT_NE(noCache, orvNoError);
  EXPECT_EQ(noCache->getCode(), 8u);
  EXPECT_EQ(messageOf(noCache), "Function: OrvSharpenAdjustCapability::initialize: Orvane cache does not exist.");

  const std::string install = orvInstallFolder();
  // An empty folder name and a folder that doesn't exist are separate failures with separate
  // messages: "Can't find" for the first, "Can't open" for the second.
  orvInstallFolder().clear();
  const OrvErrorPtr noInstall = OrvSharpenAdjustCapability::initialize();
  orvInstallFolder() = install + "-missing";
  const OrvErrorPtr noFolder = OrvSharpenAdjustCapability::initialize();
  orvInstallFolder() = install;
  ASSERT_NE(noInstall, orvNoError);
  EXPECT_EQ(noInstall->getCode(), 8u);
  EXPECT_EQ(messageOf(noInstall), "Function: OrvSharpenAdjustCapability::initialize: Can't find install directory!");
  ASSERT_NE(noFolder, orvNoError);
  EXPECT_EQ(noFolder->getCode(), 8u);
  EXPECT_EQ(messageOf(noFolder), "Function: OrvSharpenAdjustCapability::initialize: Can't open install directory!");
}

TEST_F(OrvSharpenAdjustCapabilityTest, AcquireAnalyseExportAndPrint) {
  // Counting from 0 makes each entry equal to its index, so the result tells which entry was read.
  install("orvane-sharpenAdjust-default.dpi", parameterText(0));
  ASSERT_EQ(OrvSharpenAdjustCapability::initialize(), orvNoError);
  // Must be set before acquire, because the body reads the source type while it is being built.
  setSourceType(3);
  OrvSharpenAdjustCapabilityPtr facade;
  ASSERT_EQ(OrvSharpenAdjustCapability::acquire(frame, "sharpenAdjust", facade), orvNoError);
  ASSERT_TRUE(facade);
  OrvSharpenAdjustCapabilityPtr again;
  ASSERT_EQ(OrvSharpenAdjustCapability::acquire(frame, "sharpenAdjust", again), orvNoError);
  // The second acquire under the same name must hand back the registered object and not build
  // another.
  EXPECT_EQ(again.get(), facade.get());
  EXPECT_TRUE(facade->isAnalysisEnabled);
  EXPECT_TRUE(facade->isExportEnabled);
  EXPECT_FALSE(facade->isDiagnosticsEnabled);
  EXPECT_FALSE(facade->isAnalysisComplete);
  EXPECT_FALSE(facade->getCapabilityFlag());

  // A colour positive at level 1.5 reads row 19, column 2 of the normal
  // table, whose entries count from 0.
  ASSERT_EQ(facade->analyze(frame, 1.5f, 100, 0, 0, 0, 0), orvNoError);
  EXPECT_TRUE(facade->isAnalysisComplete);
  float result = 0;
  ASSERT_EQ(facade->getResults(result), orvNoError);
  // Row 19 is trunc(2 * (1.5 + 8)), so the entry and its value are 135.
  EXPECT_EQ(result, 19 * 7 + 2);

  std::ostringstream printed;
  facade->print(printed);
  const std::string text = printed.str();
  // rfind with position 0 can match only at the start, which makes this a "starts with" check.
  EXPECT_EQ(text.rfind("#Begin OrvSharpenAdjustCapability Version = 03.01\nOrvSharpenAdjustParams\n"
                       "  contrastWeight = 0.25\n",
                       0),
            0u)
      << text;
  // The text between head and tail isn't compared, because the tables print differently with and
  // without detailed dumps. 135 is the result of the analysis above.
  const std::string tail = "\nOrvSharpenAdjustResults\n  sharpenAdjust = 135\n\n#End OrvSharpenAdjustCapability\n";
  ASSERT_GE(text.size(), tail.size() + 1);
  // The extra line break in front is the end of the last table, so the empty line after the
  // parameter set is checked as well.
  EXPECT_EQ(text.substr(text.size() - tail.size() - 1), "\n" + tail) << text;

  // NaN passes the "above 8" test, turns the row into NaN and is stopped by the range check. The
  // flag was true before this call, so the test shows that a failure clears it.
  const OrvErrorPtr invalid = facade->analyze(frame, std::numeric_limits<float>::quiet_NaN(), 100, 0, 0, 0, 0);
  ASSERT_NE(invalid, orvNoError);
  EXPECT_FALSE(facade->isAnalysisComplete);

  OrvCapabilityParameterPackPtr pack(new OrvCapabilityParameterPack("kept"));
  // The raw pointer is kept to show that the pack is still the same object; a null pack must be
  // accepted and stay null.
  OrvCapabilityParameterPack *const before = pack.get();
  EXPECT_EQ(facade->exportPack(pack), orvNoError);
  EXPECT_EQ(pack.get(), before);
  OrvCapabilityParameterPackPtr none;
  EXPECT_EQ(facade->exportPack(none), orvNoError);
  EXPECT_FALSE(none);
}

TEST_F(OrvSharpenAdjustCapabilityTest, AFailedFacadeIsNotRegisteredAndPrintsError) {
  // This test writes no parameter file, and initialize is still expected to succeed.
  ASSERT_EQ(OrvSharpenAdjustCapability::initialize(), orvNoError);
  // No source type in the scene's context: the implementation can't pick
  // its set.
  OrvSharpenAdjustCapabilityPtr facade;
  const OrvErrorPtr error = OrvSharpenAdjustCapability::acquire(frame, "sharpenAdjust", facade);
  ASSERT_NE(error, orvNoError);
  EXPECT_NE(messageOf(error).find("Can't find 'sourceType' in scene context."), std::string::npos)
      << messageOf(error);
  EXPECT_FALSE(facade);
  OrvCapabilityPtr registered;
  // Looking up an unknown name is no error; the null pointer is what says that nothing is
  // registered.
  ASSERT_EQ(frame->findCapability("sharpenAdjust", registered), orvNoError);
  EXPECT_FALSE(registered);

  // Built directly, because acquire hands out no facade when construction fails, and the getters
  // of a failed one are to be tried.
  const OrvSharpenAdjustCapabilityPtr failed(new OrvSharpenAdjustCapability(frame, "sharpenAdjust"));
  ASSERT_NE(failed->getError(), orvNoError);
  OrvSharpenAdjustParams params;
  // The getters must return the stored construction error and not make a new one.
  EXPECT_EQ(failed->getParams(params), failed->getError());
  // 7 is an arbitrary starting value that shows a failed getResults leaves the caller's variable
  // alone.
  float result = 7;
  EXPECT_EQ(failed->getResults(result), failed->getError());
  EXPECT_EQ(result, 7);
  EXPECT_NE(failed->analyze(frame, 0, 100, 0, 0, 0, 0), orvNoError);
  EXPECT_FALSE(failed->isAnalysisComplete);
  std::ostringstream printed;
  failed->print(printed);
  // The whole text is compared, so neither a parameter set nor an #End line may follow "Error!".
  EXPECT_EQ(printed.str(), "#Begin OrvSharpenAdjustCapability Version = 03.01\nError!\n");
}

}  // namespace orv_sharpen_adjust_capability_test
