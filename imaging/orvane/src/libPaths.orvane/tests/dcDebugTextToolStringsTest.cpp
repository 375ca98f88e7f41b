// The debug-text-tool strings of a digital-camera scene: the flags of the
// balance and rendering outcome mapped to bits through the path's table
// entries, left in the scene context and the capability, replaced by a
// second run, 'Z' for an unsupported source, nothing when switched off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OrvAuthoredSceneFixture.h"
#include "OrvDSbaCapability.h"
#include "OrvDSbaCapabilityImpl.h"
#include "OrvDttCapability.h"
#include "OrvDttCapabilityImpl.h"
#include "OrvSraCapability.h"
#include "OrvSraCapabilityImpl.h"
#include "dcMethods.h"

namespace dc_debug_text_tool_strings_test {

// Checks how dcCreateDebugTextToolStrings turns the state of the sra and dsba capabilities into
// one character and a four-digit hexadecimal number. SetUp acquires the three capabilities on the
// frame and empties the authored table, so that a test sees only the entries it adds itself. A
// test calls entry to tie a flag name to a bit, outcome to plant the numbers the flags are derived
// from, then run, and reads the strings back with item. The table, the planted numbers and the
// context last through a test, so a later run builds on what an earlier one left.
class DcDebugTextToolStrings : public orv_testing::OrvAuthoredSceneFixture {
 protected:
  void SetUp() override {
    OrvAuthoredSceneFixture::SetUp();
    for (const OrvErrorPtr &acquired : {OrvDttCapability::acquire(frame, "dtt", dtt),
                                        OrvSraCapability::acquire(frame, "sra", sra),
                                        OrvDSbaCapability::acquire(frame, "dsba", dsba)})
      ASSERT_TRUE(acquired == orvNoError) << messageOf(acquired);
    dtt->body()->params.entries.clear();
    dtt->body()->params.unsupportedSourceType = false;
  }
  // The handles are dropped before the base fixture takes its own state down, so that none of them
  // still refers to a capability by then.
  void TearDown() override {
    dtt = OrvDttCapabilityPtr();
    sra = DroskSmartPtr<OrvSraCapability>();
    dsba = OrvDSbaCapabilityPtr();
    OrvAuthoredSceneFixture::TearDown();
  }
  void entry(const std::string &path, const std::string &calculation, std::int32_t bit) {
    OrvDttParam param;
    param.pathName = path;
    param.calculation = calculation;
    param.bitNumber = bit;
    dtt->body()->params.entries.push_back(param);
  }
  // The outcome the flags are made of.
  void outcome(double gamma, double sraNeutral, double dsbaNeutral) {
    // The numbers are written straight into the implementation objects, so the flags can be driven
    // to exact limits without analysing a picture.
    auto *tables = static_cast<OrvSraCapabilityImpl *>(sra->impl);
    tables->gamma = gamma;
    tables->neu = sraNeutral;
    static_cast<OrvDSbaCapabilityImpl *>(dsba->impl)->m_neu = dsbaNeutral;
  }
  OrvErrorPtr run(bool useBalance, const std::string &path, char character) {
    OrvErrorPtr error;
    DigitalCameraPath::dcCreateDebugTextToolStrings(error, frame, useBalance, path, character);
    return error;
  }
  // "debugTextTool1" and "debugTextTool4" as text, "-" when absent.
  std::string item(const std::string &key) {
    void *buffer = nullptr;
    if (context->find(key, &buffer, 0, false) != orvNoError || buffer == nullptr) return "-";
    std::uint32_t size = 0;
    context->getSize(key, &size);
    // The text is built from the stored size, so a terminating zero that was stored counts as a
    // character. That is why the digits are compared with five-character strings. The buffer the
    // lookup hands out belongs to this helper, which frees it after copying.
    std::string text(static_cast<const char *>(buffer), size);
    delete[] static_cast<unsigned char *>(buffer);
    return text;
  }

  OrvDttCapabilityPtr dtt;
  DroskSmartPtr<OrvSraCapability> sra;
  OrvDSbaCapabilityPtr dsba;
};

TEST_F(DcDebugTextToolStrings, TheSetFlagsBecomeBitsOfThePathsEntries) {
  entry("DC-Balance", "SRA_ON", 0);
  entry("DC-Balance", "SRA_NEU_SIG", 3);
  entry("DC-Balance", "DSBA_ON", 8);
  entry("Other", "SRA_GAMMA_SIG", 5);
  outcome(1.0, 1700, 1500);
  const OrvErrorPtr error = run(true, "DC-Balance", 'R');
  ASSERT_TRUE(error == orvNoError) << messageOf(error);
  EXPECT_EQ(item("debugTextTool1"), "R");
  // Bits 0, 3 and 8 add up to 1 + 8 + 256 = 265, which is 0109 in hexadecimal. The neutral of 1700
  // sets SRA_NEU_SIG, while the gamma of 1.0 raises no flag, so the entry of the other path plays
  // no part.
  EXPECT_EQ(item("debugTextTool4"), std::string("0109", 5));
  OrvDttResults results;
  ASSERT_TRUE(dtt->getResults(results) == orvNoError);
  EXPECT_EQ(results.dttText, "0109");
  EXPECT_EQ(results.dttResult, 'R');
}

TEST_F(DcDebugTextToolStrings, ASecondRunReplacesTheItemsWithTheSameStrings) {
  entry("DC-Balance", "SRA_ON", 0);
  entry("DC-Balance", "SRA_NEU_SIG", 3);
  entry("DC-Balance", "DSBA_ON", 8);
  outcome(1.0, 1700, 1500);
  ASSERT_TRUE(run(true, "DC-Balance", 'R') == orvNoError);
  // The items of the first run are still in the context here, so the call must overwrite them
  // instead of failing on keys that exist.
  const OrvErrorPtr again = run(true, "DC-Balance", 'R');
  EXPECT_TRUE(again == orvNoError) << messageOf(again);
  EXPECT_EQ(item("debugTextTool1"), "R");
  EXPECT_EQ(item("debugTextTool4"), std::string("0109", 5));
}

TEST_F(DcDebugTextToolStrings, EachFlagFollowsItsStrictLimits) {
  const char *const names[] = {"SRA_ON",  "SRA_GAMMA_SIG", "SRA_GAMMA_SIG_LOW", "SRA_NEU_SIG",
                               "SRA_NEU_SIG_LOW", "DSBA_ON", "DSBA_NEU_SIG", "DSBA_NEU_SIG_LOW"};
  // The position in the names array is the bit, so the digits can be read back. For 1601 and 1399
  // the result 00e8 is bits 3, 5, 6 and 7: the first neutral is high, the second balance is on,
  // and its neutral is both significant and low.
  for (int bit = 0; bit < 8; ++bit) entry("P", names[bit], bit);
  const struct {
    double gamma, sraNeutral, dsbaNeutral;
    bool useBalance, sraOn, dsbaOn;
    const char *digits;
  } cases[] = {
      {0.9, 1400, 1400, true, true, true, "0021"},    {1.1, 1600, 1600, true, true, true, "0021"},
      {0.89, 1500, 1500, true, true, true, "0027"},   {1.11, 1500, 1500, true, false, false, "0002"},
      {1.0, 1399, 1601, true, false, true, "0078"},   {1.0, 1601, 1399, true, false, true, "00e8"},
      {1.0, 1500, 1000, false, false, true, "0000"},
  };
  // The first two cases sit exactly on the limits 0.9, 1.1, 1400 and 1600 and raise no limit flag.
  // The fourth shows that the gamma flag is set even with both analyses off, and the last that a
  // dsba neutral of 1000 is ignored when the balance is not used.
  for (const auto &c : cases) {
    outcome(c.gamma, c.sraNeutral, c.dsbaNeutral);
    sra->isAnalysisEnabled = c.sraOn;
    dsba->isAnalysisEnabled = c.dsbaOn;
    const OrvErrorPtr error = run(c.useBalance, "P", 'T');
    ASSERT_TRUE(error == orvNoError) << messageOf(error);
    EXPECT_EQ(item("debugTextTool4"), std::string(c.digits, 5)) << c.gamma << " " << c.sraNeutral << " "
                                                                 << c.dsbaNeutral;
  }
}

TEST_F(DcDebugTextToolStrings, AnUnsupportedSourceGivesZAndNoBits) {
  // Flags without entries would normally be an error, so success with an empty table shows that
  // the table is not consulted for such a source. The character passed in is replaced as well.
  dtt->body()->params.unsupportedSourceType = true;
  outcome(0.5, 100, 100);  // no entry would match these flags
  ASSERT_TRUE(run(true, "DC-Balance", 'R') == orvNoError);
  EXPECT_EQ(item("debugTextTool1"), "Z");
  EXPECT_EQ(item("debugTextTool4"), std::string("0000", 5));
  OrvDttResults results;
  dtt->getResults(results);
  EXPECT_EQ(results.dttResult, 'Z');
}

TEST_F(DcDebugTextToolStrings, AFlagWithoutAnEntryLeavesTheContextAlone) {
  entry("DC-Balance", "SRA_ON", 0);
  entry("Other", "SRA_GAMMA_SIG", 1);
  // The gamma of 0.5 raises a flag whose only entry belongs to another path. Neither item is
  // written, although SRA_ON has a matching entry and the character was known.
  outcome(0.5, 1500, 1500);
  const OrvErrorPtr error = run(false, "DC-Balance", 'S');
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 1u);
  EXPECT_EQ(messageOf(error), "Function: DigitalCameraPath::dcCreateDebugTextToolStrings: "
                              "Debug text tool DPI does not match calculation.");
  EXPECT_EQ(item("debugTextTool1"), "-");
  EXPECT_EQ(item("debugTextTool4"), "-");
}

TEST_F(DcDebugTextToolStrings, TheFirstOfTwoEntriesCountsAndHighBitsDoNotShow) {
  entry("P", "SRA_ON", 17);
  entry("P", "SRA_ON", 2);
  entry("P", "SRA_NEU_SIG", 33);  // bit 1
  // The first SRA_ON entry sets bit 17, which lies above the four digits shown, and its second
  // entry is ignored, or a 4 would appear. Bit 33 wraps to 33 - 32 = 1, so 0002 remains.
  outcome(1.0, 2000, 1500);
  ASSERT_TRUE(run(false, "P", 'T') == orvNoError);
  EXPECT_EQ(item("debugTextTool4"), std::string("0002", 5));
}

TEST_F(DcDebugTextToolStrings, SwitchedOffNothingIsWritten) {
  dtt->isAnalysisEnabled = false;
  ASSERT_TRUE(run(true, "DC-Balance", 'R') == orvNoError);
  EXPECT_EQ(item("debugTextTool1"), "-");
}

TEST_F(DcDebugTextToolStrings, MissingCapabilitiesAreNamed) {
  const struct {
    const char *key;
    bool useBalance;
    const char *text;
  } cases[] = {{"dsba", true, "DSba capability not found."},
               {"sra", false, "Sra capability not found."},
               {"dtt", false, "Dtt capability not found."}};
  for (const auto &c : cases) {
    OrvScenePtr other(new OrvScene(9, OrvImageData(), OrvSceneContextPtr(new OrvSceneContext())));
    for (const char *key : {"dtt", "sra", "dsba"}) {
      OrvCapabilityPtr found;
      frame->findCapability(key, found);
      if (std::string(key) != c.key) other->registerCapability(key, found);
    }
    OrvErrorPtr error;
    DigitalCameraPath::dcCreateDebugTextToolStrings(error, other, c.useBalance, "P", 'T');
    ASSERT_FALSE(error == orvNoError) << c.key;
    EXPECT_EQ(error->getCode(), 8u);
    EXPECT_EQ(messageOf(error), std::string("Function: DigitalCameraPath::dcCreateDebugTextToolStrings: ") + c.text);
  }
}

}  // namespace dc_debug_text_tool_strings_test
