// The Ast capability: the gains that follow the tone table's slope, the
// parameter rules, the parameter file, installation, export, the operand's
// fixed-point gains, the tagged form and the print block.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "OrvAstCapability.h"
#include "OrvAstDPI.h"
#include "OrvAstOperand.h"
#include "OrvFrameTableFixture.h"
#include "orvNoError.h"

namespace orv_ast_capability_test {

using orv_frame_table_fixture::Frame;

std::string lastLineOf(const OrvErrorPtr &error) {
  const std::string description = error ? error->getMessage() : "no error";
  // Keeps what follows the last newline. Without one, rfind gives npos, and npos + 1 wraps to 0,
  // so the whole text is returned.
  return description.substr(description.rfind('\n') + 1);
}

// A tone table of 4096 entries, entry k = f(k).
template <class F>
std::vector<std::int16_t> toneOf(F f) {
  // The length is the default maxValue + 1, the number of entries an analysis with default
  // settings reads.
  std::vector<std::int16_t> table(4096);
  for (std::int32_t k = 0; k < 4096; ++k) table[k] = static_cast<std::int16_t>(f(k));
  return table;
}

class OrvAstCapabilityTest : public orv_frame_table_fixture::OrvFrameTableFixture {
 protected:
  OrvScenePtr scene() { return frameOf(Frame{}); }
  // The place where the fixture's write("ast", name, ...) puts a file, so tests can open it
  // directly.
  std::string path(const std::string &name) { return (dir / "install" / "dataPathItems" / "ast" / name).string(); }
  // Analyses the table with the default settings, keeping the slopes.
  DroskSmartPtr<OrvAstCapability> analysed(const std::vector<std::int16_t> &tone) {
    // Handing over a record bypasses the lookup through the scene, so the expected gains do not
    // depend on installed settings.
    const OrvAstParams defaults;
    DroskSmartPtr<OrvAstCapability> capability(new OrvAstCapability(scene(), "ast", &defaults));
    // Has to be set before the analysis, which drops the slope table at its end when diagnostics
    // are off.
    capability->isDiagnosticsEnabled = true;
    EXPECT_TRUE(capability->analyze(scene(), tone.data()) == orvNoError);
    return capability;
  }
};

TEST_F(OrvAstCapabilityTest, GainsFollowTheSlope) {
  struct Case {
    const char *name;
    std::vector<std::int16_t> tone;
    std::int32_t slope;  // quantised, in the middle of the table
    float gain;
  };
  // The gains follow from the default curve with nominal slope 1 and both responses 0.5. Quantised
  // slope 1000 means 2 and gives 2 / 1.5 = 4/3; 4000 means 8 and gives 8 / 4.5 = 16/9; 250 means
  // 0.5 and gives 1 - 0.25 = 0.75. The halved table loses nothing to integer division, because
  // over an even span of 20 entries it still rises by exactly 10.
  const Case cases[] = {
      {"linear", toneOf([](std::int32_t k) { return k; }), 500, 1.0f},
      {"doubled", toneOf([](std::int32_t k) { return 2 * k; }), 1000, static_cast<float>(4.0 / 3.0)},
      {"flat", toneOf([](std::int32_t) { return 1000; }), 0, 0.5f},
      // Falling tables use the slope's magnitude.
      {"falling", toneOf([](std::int32_t k) { return 4095 - k; }), 500, 1.0f},
      // Beyond the largest slope the gain is held at R[4000] = 16 / 9.
      {"steep", toneOf([](std::int32_t k) { return 10 * k - 20000; }), 4000, static_cast<float>(16.0 / 9.0)},
      {"half", toneOf([](std::int32_t k) { return k / 2; }), 250, 0.75f},
  };
  for (const Case &c : cases) {
    const DroskSmartPtr<OrvAstCapability> capability = analysed(c.tone);
    EXPECT_TRUE(capability->isAnalysisComplete);
    OrvAstResults results;
    ASSERT_TRUE(capability->getResults(results) == orvNoError);
    ASSERT_EQ(results.nBins, 4096) << c.name;
    ASSERT_NE(results.SlopeLut, nullptr);
    // Covers the ends and the borders of the measured range: with slopeDelta 10, entries 10 and
    // 4085 are the first and last that have both neighbours, and 9 is the last filled in from
    // entry 10.
    for (std::int32_t i : {0, 9, 10, 2048, 4085, 4095}) {
      EXPECT_EQ(results.SlopeLut[i], c.slope) << c.name << " " << i;
      // Compared with a small tolerance, as the expected fractions are rounded to float on their
      // own.
      EXPECT_FLOAT_EQ(results.ColorLut[i], c.gain) << c.name << " " << i;
    }
    EXPECT_EQ(results.ToneLut[100], c.tone[100]);
  }
}

TEST_F(OrvAstCapabilityTest, EndsRepeatTheFirstAndLastMeasuredSlopes) {
  // Slope 1 over the first half, 2 over the second: entries 0 to 9 take
  // entry 10's, 4086 to 4095 entry 4085's.
  const auto tone = toneOf([](std::int32_t k) { return k < 2048 ? k : 2048 + 2 * (k - 2048); });
  // The two halves meet at 2048 without a jump, so slopes near the bend are blends of 1 and 2 and
  // never exceed them.
  const DroskSmartPtr<OrvAstCapability> capability = analysed(tone);
  OrvAstResults results;
  capability->getResults(results);
  for (std::int32_t i = 0; i <= 10; ++i) EXPECT_EQ(results.SlopeLut[i], 500) << i;
  for (std::int32_t i = 4085; i < 4096; ++i) EXPECT_EQ(results.SlopeLut[i], 1000) << i;
  // Across the bend the slope climbs step by step.
  EXPECT_EQ(results.SlopeLut[2048], 750);
}

TEST_F(OrvAstCapabilityTest, ParameterRules) {
  struct Case {
    void (*change)(OrvAstParams &);
    std::int32_t field;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The lambdas below convert to plain function pointers and so cannot capture a local; a static
  // can be named without capture.
  static float notANumber;
  notANumber = nan;
  // A field of 0 marks a record that must pass. Limits are tried on both sides: slopeDelta 100 and
  // 101, and slopeFactor 511.875, where 8 x 511.875 is exactly 4095. With slopeDelta 10 the table
  // needs 21 entries, so maxValue 20 passes and 19 fails; slopeFactor is 1 there to keep rule 6
  // satisfied. A maxValue of 0 breaks later rules too, but the lowest number is the one reported.
  const Case cases[] = {
      {[](OrvAstParams &) {}, 0},
      {[](OrvAstParams &p) { p.maxValue = 0; }, 1},
      {[](OrvAstParams &p) { p.nominalSlope = -0.1f; }, 2},
      {[](OrvAstParams &p) { p.nominalSlope = 4096.0f; }, 2},
      {[](OrvAstParams &p) { p.nominalSlope = 0.0f; }, 0},
      {[](OrvAstParams &p) { p.slopeDelta = 0; }, 3},
      {[](OrvAstParams &p) { p.slopeDelta = 101; }, 3},
      {[](OrvAstParams &p) { p.slopeDelta = 100; }, 0},
      {[](OrvAstParams &p) { p.maxSlope = 8.5f; }, 4},
      {[](OrvAstParams &p) { p.minSlope = 0.0f, p.maxSlope = 0.0f; }, 4},
      {[](OrvAstParams &p) { p.lowSlopeResponse = 1.5f; }, 5},
      {[](OrvAstParams &p) { p.highSlopeResponse = -0.5f; }, 6},
      {[](OrvAstParams &p) { p.slopeFactor = 600.0f; }, 6},  // 8 x 600 = 4800 > 4095
      {[](OrvAstParams &p) { p.slopeFactor = 511.875f; }, 0},
      // A slope factor of 0 leaves every gain undefined, and a table of
      // fewer than 2 slopeDelta + 1 entries has no slope to measure.
      {[](OrvAstParams &p) { p.slopeFactor = 0.0f; }, 6},
      {[](OrvAstParams &p) { p.maxValue = 19, p.slopeFactor = 1.0f; }, 3},
      {[](OrvAstParams &p) { p.maxValue = 20, p.slopeFactor = 1.0f; }, 0},
      // Values that are not numbers break their field's rule.
      {[](OrvAstParams &p) { p.nominalSlope = notANumber; }, 2},
      {[](OrvAstParams &p) { p.maxSlope = notANumber; }, 4},
      {[](OrvAstParams &p) { p.slopeFactor = notANumber; }, 6},
  };
  for (const Case &c : cases) {
    OrvAstParams params;
    c.change(params);
    EXPECT_EQ(params.firstBrokenRule(), c.field);
    // The same record goes through the constructor, to show that the rule number reaches the error
    // text unchanged.
    const OrvAstCapabilityImpl impl(scene(), "ast", &params);
    if (c.field == 0) {
      EXPECT_TRUE(impl.getError() == orvNoError);
      continue;
    }
    EXPECT_EQ(impl.getError()->getCode(), 105u);
    EXPECT_EQ(lastLineOf(impl.getError()), "Function: OrvAstCapabilityImpl::OrvAstCapabilityImpl: Bad field(#" +
                                               std::to_string(c.field) + ") in OrvAstParams structure!");
  }
  // An analysis checks again, in its own words, and keeps nothing.
  OrvAstCapabilityImpl impl(scene(), "ast", nullptr);
  // Spoiled after construction, whose own check has already passed, so the analysis alone can find
  // it.
  impl.params.slopeDelta = 0;
  const auto tone = toneOf([](std::int32_t k) { return k; });
  // The null facade is allowed and just means that diagnostics are off.
  EXPECT_EQ(lastLineOf(impl.analyze(scene(), nullptr, tone.data())),
            "Function: OrvAstCapabilityImpl::analyze: Bad field(#3) in OrvAstParameter structure!");
  // The tables are dropped before the rules are tested and the count is set after, so a refusal
  // leaves everything empty.
  EXPECT_EQ(impl.nBins, 0);
  EXPECT_TRUE(impl.colorLut.empty());
}

TEST_F(OrvAstCapabilityTest, ParameterFileLines) {
  struct Case {
    std::string text;
    void (*expect)(const OrvAstParams &);
  };
  // The defaults tell whether a line was taken: 4095 stays when the blank before "=" is missing or
  // the name's case differs, while a missing blank after "=" does no harm. The last case opens
  // with a line that is no setting and ends without a newline, and its final value must still be
  // read.
  const Case cases[] = {
      {"maxValue=2047\n", [](const OrvAstParams &p) { EXPECT_EQ(p.maxValue, 4095); }},
      {"maxValue = 2047\n", [](const OrvAstParams &p) { EXPECT_EQ(p.maxValue, 2047); }},
      {"maxValue =2047\n", [](const OrvAstParams &p) { EXPECT_EQ(p.maxValue, 2047); }},
      {"MaxValue = 2047\n", [](const OrvAstParams &p) { EXPECT_EQ(p.maxValue, 4095); }},
      {"slopeFactor = abc\nslopeDelta = 12\n", [](const OrvAstParams &p) {
         // The unreadable value leaves the default in place and does not stop the line after it
         // from being read.
         EXPECT_EQ(p.slopeFactor, 500.0f);
         EXPECT_EQ(p.slopeDelta, 12);
       }},
      {"# c\nnominalSlope = 1.5\nminSlope = -4\nmaxSlope = 4\nlowSlopeResponse = 0.25\nhighSlopeResponse = 0.75",
       [](const OrvAstParams &p) {
         EXPECT_EQ(p.nominalSlope, 1.5f);
         EXPECT_EQ(p.minSlope, -4.0f);
         EXPECT_EQ(p.maxSlope, 4.0f);
         EXPECT_EQ(p.lowSlopeResponse, 0.25f);
         EXPECT_EQ(p.highSlopeResponse, 0.75f);
       }},
  };
  int n = 0;
  for (const Case &c : cases) {
    // Each case gets a file of its own, so none reads text left by another.
    const std::string name = "case" + std::to_string(++n) + ".dpi";
    write("ast", name, c.text);
    const OrvAstDPI dpi(path(name));
    ASSERT_TRUE(dpi.getError() == orvNoError) << c.text;
    c.expect(dpi.params);
  }
  const OrvAstDPI missing(path("none.dpi"));
  // The constructor has no return value, so the failure of readAscii is found in the object's
  // status.
  EXPECT_EQ(lastLineOf(missing.getError()), "Function: OrvAstDPI::readAscii: Can't open '" + path("none.dpi") + "'.");

  // The byte image is the record, its two carried bytes included.
  OrvAstDPI dpi;
  // A value other than the default 0, so that dropped or cleared carried bytes would be noticed.
  dpi.params.reserved[0] = 0x5A;
  dpi.params.slopeDelta = 7;
  unsigned char image[32];
  ASSERT_EQ(dpi.byteSize(), 32u);
  ASSERT_TRUE(dpi.copyToBytes(image) == orvNoError);
  // reserved[0] sits at offset 2, right behind the 16-bit maxValue.
  EXPECT_EQ(image[2], 0x5A);
  // slopeDelta starts at offset 8, and finding 7 there shows that its low byte is written first.
  EXPECT_EQ(image[8], 7);
  OrvAstDPI back;
  ASSERT_TRUE(back.initializeFromBytes(image) == orvNoError);
  EXPECT_EQ(back.params.reserved[0], 0x5A);
  // slopeFactor is the last field of the image, so reading out of step with the writing would
  // spoil it.
  EXPECT_EQ(back.params.slopeFactor, 500.0f);
  EXPECT_EQ(lastLineOf(back.initializeFromBytes(nullptr)),
            "Function: OrvAstDPI::initializeFromBytes: pBytes parameter is NULL");
}

TEST_F(OrvAstCapabilityTest, InstalledDefaultsServeEveryScene) {
  // Three different values tell the sources apart: 20 from this file, 30 from the one whose name
  // does not fit the installed pattern, and 10 from the built-in default.
  write("ast", "orvane-ast-default-default.dpi", "slopeDelta = 20\n");
  write("ast", "ast-orvane.dpi", "slopeDelta = 30\n");
  ASSERT_TRUE(OrvAstCapability::initialize() == orvNoError);
  DroskSmartPtr<OrvAstCapability> capability;
  // acquire passes no record on, which makes the implementation fetch the installed one under
  // "ast-default-default".
  ASSERT_TRUE(OrvAstCapability::acquire(scene(), "ast", capability) == orvNoError);
  OrvAstParams params;
  capability->getParams(params);
  EXPECT_EQ(params.slopeDelta, 20);
  // With the install folder emptied, initialize has no place to look and must report that.
  orvInstallFolder().clear();
  EXPECT_EQ(lastLineOf(OrvAstCapability::initialize()),
            "Function: OrvAstCapabilty::initialize: Can't find install directory!");

  // A scene built by hand belongs to no order, which the settings lookup requires. The
  // implementation's constructor keeps that error as its status, and acquire passes it on.
  const OrvScenePtr alone(new OrvScene(99, OrvImageData(), OrvSceneContextPtr(new OrvSceneContext())));
  DroskSmartPtr<OrvAstCapability> orphan;
  EXPECT_EQ(lastLineOf(OrvAstCapability::acquire(alone, "ast", orphan)),
            "Function: OrvAstCapabilityImpl::OrvAstCapabilityImpl: Scene does not belong to an order.");
  // The facade whose implementation failed must not reach the caller.
  EXPECT_TRUE(orphan.isNull());
}

TEST_F(OrvAstCapabilityTest, ExportCarriesTheTablesAndFixedPointGains) {
  const OrvAstParams defaults;
  OrvAstCapability capability(scene(), "ast", &defaults);
  OrvCapabilityParameterPackPtr pack;
  const std::string notPerformed = "Function: OrvAstCapabilityImpl::export: AST analysis has not been performed.";
  // No analysis has run yet, so nBins is still 0 and the export is refused.
  EXPECT_EQ(lastLineOf(capability.exportPack(pack)), notPerformed);
  const auto tone = toneOf([](std::int32_t k) { return k / 2; });
  ASSERT_TRUE(capability.analyze(scene(), tone.data()) == orvNoError);
  OrvAstResults results;
  capability.getResults(results);
  // Without diagnostics the slope table is not kept; export needs only the
  // other two.
  EXPECT_EQ(results.SlopeLut, nullptr);
  EXPECT_NE(results.ColorLut, nullptr);
  ASSERT_TRUE(capability.exportPack(pack) == orvNoError);
  EXPECT_EQ(pack->getName(), "ast");
  OrvOperandPtr operand;
  ASSERT_TRUE(pack->getNthOperand(0, operand) == orvNoError);
  // The pack hands its operand out as a base pointer, so the cast also proves that the right kind
  // was exported.
  auto *ast = dynamic_cast<OrvAstOperand *>(operand.get());
  ASSERT_NE(ast, nullptr);
  EXPECT_EQ(ast->getType(), 810);
  EXPECT_EQ(ast->bDoClipping, 0);
  EXPECT_EQ(ast->minValue, 0);
  // The operand's upper limit comes from the settings' maxValue, not from the largest tone entry,
  // which is 2047 here.
  EXPECT_EQ(ast->maxValue, 4095);
  std::int32_t size = 0;
  const std::int16_t *toneOut = nullptr;
  const std::int32_t *gains = nullptr;
  ASSERT_TRUE(ast->getLuts(size, toneOut, gains) == orvNoError);
  ASSERT_EQ(size, 4096);
  // Entry 300 of the halved table is 150. It lies well inside the measured range, so its slope is
  // 0.5 and its gain 0.75.
  EXPECT_EQ(toneOut[300], 150);
  EXPECT_EQ(gains[300], 12288);  // 0.75 x 16384

  // An analysis without a table leaves nothing to export.
  ASSERT_TRUE(capability.analyze(scene(), nullptr) == orvNoError);
  // A null table is no error to analyze, but the earlier tables are dropped before it is noticed,
  // so the export is refused again.
  EXPECT_EQ(lastLineOf(capability.exportPack(pack)), notPerformed);
}

TEST_F(OrvAstCapabilityTest, OperandGainsInFixedPoint) {
  const std::int16_t tone[] = {10, 20, 30, 40};
  // The last gain is not a number, and converting one to an integer is undefined in C++, so the
  // operand has to deal with it explicitly; 0 is expected.
  const float color[] = {1.0f, 0.5f, 1.75f, std::numeric_limits<float>::quiet_NaN()};
  OrvAstOperand operand(4, tone, color, 1, -5, 100);
  std::int32_t size = 0;
  const std::int16_t *toneOut = nullptr;
  const std::int32_t *gains = nullptr;
  ASSERT_TRUE(operand.getLuts(size, toneOut, gains) == orvNoError);
  ASSERT_EQ(size, 4);
  // One is 16384 in the fixed-point form, so 0.5 becomes 8192 and 1.75 becomes 28672.
  EXPECT_EQ(std::vector<std::int32_t>(gains, gains + 4), (std::vector<std::int32_t>{16384, 8192, 28672, 0}));
  // A refused size keeps the tables.
  EXPECT_EQ(lastLineOf(operand.setLuts(0, tone, color)),
            "Function: OrvAstOperand::setLuts: Lut size is less than 1 or LUT is NULL.");
  EXPECT_EQ(lastLineOf(operand.setLuts(4, nullptr, color)),
            "Function: OrvAstOperand::setLuts: Lut size is less than 1 or LUT is NULL.");
  // Both refused calls above must leave the first tables untouched, so the length and the last
  // tone entry are looked at again.
  EXPECT_EQ(operand.lutSize, 4);
  EXPECT_EQ(operand.toneLut[3], 40);
  OrvOperand *copy = nullptr;
  ASSERT_TRUE(operand.dup(copy) == orvNoError);
  // Takes over the raw pointer from dup before the next assertion, which returns from the test on
  // failure and would otherwise leak the copy.
  const OrvOperandPtr held(copy);
  auto *typed = dynamic_cast<OrvAstOperand *>(copy);
  ASSERT_NE(typed, nullptr);
  // Compares contents, so the duplicate must hold the same entries.
  EXPECT_EQ(typed->toneLut, operand.toneLut);
  EXPECT_EQ(typed->minValue, -5);
  EXPECT_EQ(typed->bDoClipping, 1);
  // Without a colour table: nothing handed out.
  OrvAstOperand blank;
  // size and gains still hold the values of the first operand, so this also proves that the call
  // overwrites them. Having no tables is not an error here.
  ASSERT_TRUE(blank.getLuts(size, toneOut, gains) == orvNoError);
  EXPECT_EQ(size, 0);
  EXPECT_EQ(gains, nullptr);

  std::ostringstream out;
  // 1.333333 has more digits than are printed, which fixes the rounding to 1.333 in the expected
  // text.
  const float ones[] = {1.0f, 0.5f, 1.333333f, 2.0f};
  OrvAstOperand small(4, tone, ones, 0, 0, 4095);
  small.print(out);
  EXPECT_EQ(out.str(),
            "OrvAstOperand\n  name = ast\n  type = ORV_AST_OPERAND\n  lutSize = 4\n  bDoClipping = 0\n"
            "  minValue = 0\n  maxValue = 4095\n  ToneLut = \n  10   20   30   40 \n"
            "  ColorLut = \n      1     0.5   1.333       2 \n");
}

TEST_F(OrvAstCapabilityTest, PrintBlock) {
  OrvAstParams record;
  // A table short enough to print whole that still satisfies the rules: slopeDelta 2 needs 5 of
  // the 10 entries, and 8 x 1 stays below maxValue 9.
  record.maxValue = 9;
  record.slopeDelta = 2;
  record.slopeFactor = 1.0f;
  OrvAstCapability capability(scene(), "ast", &record);
  ASSERT_TRUE(capability.getError() == orvNoError);
  const std::int16_t tone[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  // Every step is 1, so each slope quantises to 1 at factor 1, which stands for the nominal slope
  // and gives gain 1 throughout.
  ASSERT_TRUE(capability.analyze(scene(), tone) == orvNoError);
  std::ostringstream out;
  capability.print(out);
  // The ten entries wrap after eight. The slope table shows as NULL because diagnostics are off,
  // and the version in the first line is the one writeTags passes for its group.
  EXPECT_EQ(out.str(),
            "#Begin OrvAstCapability Version = 01.06\n"
            "OrvAstParams\n"
            "  maxValue = 9\n"
            "  nominalSlope = 1\n"
            "  slopeDelta = 2\n"
            "  minSlope = -8\n"
            "  maxSlope = 8\n"
            "  lowSlopeResponse = 0.5\n"
            "  highSlopeResponse = 0.5\n"
            "  slopeFactor = 1\n"
            "\n"
            "OrvAstResults\n"
            "  nBins = 10\n"
            "  ToneLut = \n"
            "   0    1    2    3    4    5    6    7 \n"
            "   8    9 \n"
            "  SlopeLut = NULL\n"
            "  ColorLut = \n"
            "      1       1       1       1       1       1       1       1 \n"
            "      1       1 \n"
            "\n"
            "#End OrvAstCapability\n");
}

TEST_F(OrvAstCapabilityTest, ImplementationTaggedForm) {
  OrvAstParams record;
  // Differs from the default 10, so finding 4 after unpacking proves that it came out of the
  // block.
  record.slopeDelta = 4;
  OrvAstCapability capability(scene(), "ast", &record);
  // Keeps the slope table, so that the first round trip carries all three tables.
  capability.isDiagnosticsEnabled = true;
  const auto tone = toneOf([](std::int32_t k) { return 2 * k; });
  ASSERT_TRUE(capability.analyze(scene(), tone.data()) == orvNoError);
  auto *impl = dynamic_cast<OrvAstCapabilityImpl *>(capability.impl);
  std::int32_t size = 0;
  unsigned char *block = nullptr;
  ASSERT_EQ(impl->packToBytes(size, block), 0);
  // Built without a record or an analysis, so its tables can come from nothing but the block.
  OrvAstCapability other(scene(), "ast", nullptr);
  auto *back = dynamic_cast<OrvAstCapabilityImpl *>(other.impl);
  ASSERT_EQ(back->unpackFromBytes(block, size), 0);
  // packToBytes allocates the block and leaves it to the caller to delete.
  delete[] block;
  EXPECT_EQ(back->params.slopeDelta, 4);
  // Reading zeroes the record before the tags are applied, so 500 must have been in the block and
  // is no leftover default.
  EXPECT_EQ(back->params.slopeFactor, 500.0f);
  EXPECT_EQ(back->nBins, 4096);
  EXPECT_EQ(back->toneLut, impl->toneLut);
  EXPECT_EQ(back->slopeLut, impl->slopeLut);
  EXPECT_EQ(back->colorLut, impl->colorLut);
  // This facade never ran an analysis; unpacking into its implementation is enough to mark it
  // complete.
  EXPECT_TRUE(other.isAnalysisComplete);

  // Without the slope table its tag is written empty and read back so.
  capability.isDiagnosticsEnabled = false;
  ASSERT_TRUE(capability.analyze(scene(), tone.data()) == orvNoError);
  ASSERT_EQ(impl->packToBytes(size, block), 0);
  // The receiver still holds the slopes of the first block, so the read has to clear them for the
  // check below to pass.
  ASSERT_EQ(back->unpackFromBytes(block, size), 0);
  delete[] block;
  EXPECT_TRUE(back->slopeLut.empty());
  // The absent slope table does not make the block inconsistent: the gains are accepted with their
  // full length.
  EXPECT_EQ(back->colorLut.size(), 4096u);
}

TEST_F(OrvAstCapabilityTest, TheShippedFolderHoldsTheDefaults) {
  std::filesystem::copy(KORVEL_SHIPPED_AST_FOLDER, dir / "install" / "dataPathItems" / "ast");
  ASSERT_TRUE(OrvAstCapability::initialize() == orvNoError);
  OrvAstDPI installed;
  // A fresh object already holds the defaults, so two fields are spoiled first; otherwise a lookup
  // that changed nothing would pass.
  installed.params.maxValue = 0;
  installed.params.slopeFactor = 0;
  ASSERT_TRUE(orvEngineCache->getByKey("ast-default-default", installed) == orvNoError);
  const OrvAstParams defaults;
  // The record is 32 bytes without padding, so a byte comparison is exact and takes in the two
  // carried bytes as well.
  EXPECT_EQ(std::memcmp(&installed.params, &defaults, sizeof defaults), 0);
}

}  // namespace orv_ast_capability_test
