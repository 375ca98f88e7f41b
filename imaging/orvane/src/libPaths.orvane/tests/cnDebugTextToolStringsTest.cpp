// The debug-text step of CN-Optical and CN-Fastray over the engine's own
// capabilities: which conditions become which bits, the four digits and
// the letter left in the scene, the unsupported source, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include "CnAuthoredEngine.h"
#include "OrvCache.h"
#include "OrvCitrasCapability.h"
#include "OrvContrastAdjustCapability.h"
#include "OrvContrastAdjustCapabilityImpl.h"
#include "OrvDttCapability.h"
#include "OrvDttCapabilityImpl.h"
#include "OrvFalloffCapability.h"
#include "OrvOrder.h"
#include "OrvPathDouble.h"
#include "OrvPathTestSupport.h"
#include "OrvPfdCapability.h"
#include "OrvProcessingPathMgr.h"
#include "cnCreateDebugTextToolStrings.h"
#include "orvEngineState.h"
#include "temp_dir.h"

namespace cn_debug_text_tool_strings_test {

using orv_path_testing::described;

// Runs cnCreateDebugTextToolStrings on a hand-built scene and reads back two context items:
// "debugTextTool1" with a letter and "debugTextTool4" with four hexadecimal digits. A condition
// that holds is looked up among the dtt capability's entries by path name and condition, and the
// entry found names the bit to set. SetUp therefore leaves one condition on and no entries; a test
// adds its rows with entry(), calls the step and checks with item(). The engine is shared by the
// suite, while order and scene are new for each test.
const char *const kFile = "orvane/src/libPaths.orvane/CN-Optical";

class CnDebugText : public ::testing::Test {
 protected:
  // Stands in for a processing path so that the order has a registered name to take. The path name
  // that selects the entries is a separate argument of run(), so "P" never has to match an entry.
  struct Path : OrvPathDouble {
    std::string getName() override { return "P"; }
  };
  static void SetUpTestSuite() {
    auto &engine = cn_testing::CnAuthoredEngine::instance();
    engine.manager.registerPath("P", new Path());
    engine.install({&OrvDttCapability::initialize, &OrvCitrasCapability::initialize, &OrvPfdCapability::initialize,
                    &OrvContrastAdjustCapability::initialize, &OrvFalloffCapability::initialize});
  }
  static void TearDownTestSuite() { cn_testing::CnAuthoredEngine::uninstall(); }

  void SetUp() override {
    order = OrvOrderPtr(new OrvOrder(1));
    order->setProcessingPath("P");
    scene = OrvScenePtr(new OrvScene(1, OrvImageData(), OrvSceneContextPtr(new OrvSceneContext())));
    order->addScene(scene);
    ASSERT_TRUE(scene->getSceneContext(context) == orvNoError);
    const std::int32_t sourceType = 1, metric = 1;
    context->insert("sourceType", 4, &sourceType, true);
    context->insert("metric", 4, &metric, true);
    // The braced list is evaluated in full before the loop starts, so all five acquisitions are
    // attempted even if the first one fails, and the first failure then stops the test.
    for (const OrvErrorPtr &acquired :
         {OrvDttCapability::acquire(scene, "dtt", dtt), OrvCitrasCapability::acquire(scene, "citras", citras),
          OrvPfdCapability::acquire(scene, "pfd", pfd),
          OrvContrastAdjustCapability::acquire(scene, "contrast", contrast),
          OrvFalloffCapability::acquire(scene, "falloff", falloff)})
      ASSERT_EQ(described(acquired), "no error");
    // Drops whatever rows the capability came with; otherwise a loaded row could answer a lookup
    // that a test expects to fail.
    dtt->body()->params.entries.clear();
    dtt->body()->params.unsupportedSourceType = false;
    // Only pfd's analysis on: ARF_ON holds, nothing else.
    citras->isAnalysisEnabled = false;
    pfd->isAnalysisEnabled = true;
    contrast->isAnalysisEnabled = false;
    falloff->isAnalysisEnabled = false;
  }
  void TearDown() override {
    dtt = DroskSmartPtr<OrvDttCapability>();
    citras = DroskSmartPtr<OrvCitrasCapability>();
    pfd = DroskSmartPtr<OrvPfdCapability>();
    contrast = DroskSmartPtr<OrvContrastAdjustCapability>();
    falloff = DroskSmartPtr<OrvFalloffCapability>();
    context = OrvSceneContextPtr();
    scene = OrvScenePtr();
    order = OrvOrderPtr();
  }

  // Appends one row and keeps the earlier ones, so a test can give the same condition different
  // bits under different paths.
  void entry(const std::string &path, const std::string &calculation, std::int32_t bit) {
    OrvDttParam param;
    param.pathName = path;
    param.calculation = calculation;
    param.bitNumber = bit;
    dtt->body()->params.entries.push_back(param);
  }
  // In these tests the flag goes with the name: true for CN-Optical, false for CN-Fastray.
  OrvErrorPtr run(const std::string &name, char letter, bool reportsFalloff) {
    return cnCreateDebugTextToolStrings(scene, name, {letter, reportsFalloff, kFile});
  }
  // An item of the scene context as text without its terminating zero, "-"
  // when absent.
  std::string item(const std::string &key) {
    void *buffer = nullptr;
    // A null buffer asks the lookup to supply the memory itself, which this method then has to
    // free. "-" keeps an absent item apart from an empty text.
    if (context->find(key, &buffer, 0, false) != orvNoError || buffer == nullptr) return "-";
    std::uint32_t size = 0;
    // The text is built from the stored size and not up to the first zero, so the terminator comes
    // along and is stripped below.
    context->getSize(key, &size);
    std::string text(static_cast<const char *>(buffer), size);
    delete[] static_cast<unsigned char *>(buffer);
    if (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
  }

  OrvOrderPtr order;
  OrvScenePtr scene;
  OrvSceneContextPtr context;
  DroskSmartPtr<OrvDttCapability> dtt;
  DroskSmartPtr<OrvCitrasCapability> citras;
  DroskSmartPtr<OrvPfdCapability> pfd;
  DroskSmartPtr<OrvContrastAdjustCapability> contrast;
  DroskSmartPtr<OrvFalloffCapability> falloff;
};

TEST_F(CnDebugText, ManualToneSetsItsBitOfThePathsEntries) {
  // A decoy: taking the other path's bit 5 would give "0020", while bit 3 gives 1 << 3 = 8,
  // "0008".
  entry("CN-Fastray", "ARF_ON", 5);
  entry("CN-Optical", "ARF_ON", 3);
  ASSERT_EQ(described(run("CN-Optical", 'L', true)), "no error");
  EXPECT_EQ(item("debugTextTool1"), "L");
  EXPECT_EQ(item("debugTextTool4"), "0008");
}

TEST_F(CnDebugText, OnlyTheLowSixteenBitsAreWritten) {
  // Bit 20 is 0x100000, whose low sixteen bits are all zero. The entry still counts as found, so
  // this is no refusal.
  entry("CN-Optical", "ARF_ON", 20);
  ASSERT_EQ(described(run("CN-Optical", 'L', true)), "no error");
  EXPECT_EQ(item("debugTextTool4"), "0000");
}

TEST_F(CnDebugText, AnUnsupportedSourceIsZWhateverRan) {
  // ARF_ON holds and has no entry here, which would otherwise be refused. Success shows that an
  // unsupported source is settled without needing the entries, and that 'Z' replaces the caller's
  // letter.
  dtt->body()->params.unsupportedSourceType = true;
  ASSERT_EQ(described(run("CN-Fastray", 'M', false)), "no error");
  EXPECT_EQ(item("debugTextTool1"), "Z");
  EXPECT_EQ(item("debugTextTool4"), "0000");
}

TEST_F(CnDebugText, ChangedContrastSlopesAreReported) {
  entry("CN-Fastray", "ARF_ON", 1);
  entry("CN-Fastray", "CA_USED", 6);
  contrast->isAnalysisEnabled = true;
  // The initial slopes and the results are members of the implementation class, so the test
  // reaches through impl to set both sides of the comparison.
  auto *body = static_cast<OrvContrastAdjustCapabilityImpl *>(contrast->impl);
  body->m_params.lowInitialSlope = 1.0f;
  body->m_params.highInitialSlope = 1.2f;
  struct Case {
    const char *what;
    float lowSlope;
    float highSlope;
    const char *digits;
  };
  // Bit 1 for ARF_ON gives 0x0002 and bit 6 for CA_USED adds 0x0040, hence "0042". A change in
  // either slope is enough. Not-a-number is unequal to everything and must count as changed; a
  // test of the form "difference above a limit" would be false for it.
  for (const Case &c : {Case{"unchanged", 1.0f, 1.2f, "0002"}, Case{"low changed", 0.8f, 1.2f, "0042"},
                        Case{"high changed", 1.0f, 1.5f, "0042"}, Case{"not a number", std::nanf(""), 1.2f, "0042"}}) {
    SCOPED_TRACE(c.what);
    body->m_results.lowSlope = c.lowSlope;
    body->m_results.highSlope = c.highSlope;
    // Each run replaces what the one before left.
    ASSERT_EQ(described(run("CN-Fastray", 'M', false)), "no error");
    EXPECT_EQ(item("debugTextTool1"), "M");
    EXPECT_EQ(item("debugTextTool4"), c.digits);
  }
  // Switched off for analysis, the contrast counts as not used.
  contrast->isAnalysisEnabled = false;
  // The slopes still hold the last case's not-a-number, so only the analysis switch can explain
  // the missing 0x0040.
  ASSERT_EQ(described(run("CN-Fastray", 'M', false)), "no error");
  EXPECT_EQ(item("debugTextTool4"), "0002");
}

TEST_F(CnDebugText, AConditionWithoutAnEntryIsRefusedAndNothingIsWritten) {
  entry("CN-Fastray", "ARF_ON", 3);  // another path's entry does not count
  const OrvErrorPtr error = run("CN-Optical", 'L', true);
  ASSERT_NE(described(error), "no error");
  EXPECT_EQ(error->getCode(), 1u);
  EXPECT_NE(described(error).find("createDebugTextToolStrings: Dpi does not match calculation."), std::string::npos)
      << described(error);
  // Both items are absent, not merely empty: the refusal has to come before the first write.
  EXPECT_EQ(item("debugTextTool1"), "-");
  EXPECT_EQ(item("debugTextTool4"), "-");
}

TEST_F(CnDebugText, OnlyOpticalNeedsTheFalloffCapability) {
  entry("CN-Optical", "ARF_ON", 3);
  entry("CN-Fastray", "ARF_ON", 3);
  const OrvScenePtr bare(new OrvScene(2, OrvImageData(), OrvSceneContextPtr(new OrvSceneContext())));
  order->addScene(bare);
  // Hands the first scene's four capabilities to the bare scene, with their entries and switches,
  // so that falloff is the one difference that matters.
  for (const char *name : {"dtt", "citras", "pfd", "contrast"}) {
    OrvCapabilityPtr found;
    ASSERT_TRUE(scene->findCapability(name, found) == orvNoError);
    ASSERT_TRUE(bare->registerCapability(name, found) == orvNoError) << name;
  }
  const OrvErrorPtr optical = cnCreateDebugTextToolStrings(bare, "CN-Optical", {'L', true, kFile});
  ASSERT_NE(described(optical), "no error");
  EXPECT_EQ(optical->getCode(), 8u);
  EXPECT_NE(described(optical).find("Fall off capability not found."), std::string::npos) << described(optical);
  // The same scene passes for CN-Fastray, which shows that the four capabilities are enough and
  // the refusal above was about falloff alone.
  EXPECT_EQ(described(cnCreateDebugTextToolStrings(bare, "CN-Fastray", {'M', false, kFile})), "no error");
}

}  // namespace cn_debug_text_tool_strings_test
