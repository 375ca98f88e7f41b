// Asea: its record and byte image, the parameter check, the tables of the
// selections worked out by hand, the operand and its tag form, and the
// implementation's choice of settings for a scene.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iomanip>
#include <sstream>
#include <vector>

#include "OrvAseaCapability.h"
#include "OrvAseaCapabilityImpl.h"
#include "OrvAseaDPI.h"
#include "OrvAseaOperand.h"
#include "OrvFrameTableFixture.h"
#include "orvPackedBytes.h"

namespace orv_asea_test {

using orv_frame_table_fixture::messageOf;
using Table = std::vector<std::int16_t>;

// An absent table becomes an empty vector, so a null pointer can be compared like any other table.
Table tableOf(const std::int16_t *entries, std::int32_t size) {
  return entries == nullptr ? Table() : Table(entries, entries + size);
}

// The implementation analysed with `params` into tables of 4096 entries.
OrvAseaResults analysed(OrvAseaCapabilityImpl &impl) {
  // The construction status is checked first, because a refused record would make the analysis
  // fail as well. The returned tables belong to `impl`, which therefore has to outlive the
  // results.
  EXPECT_TRUE(impl.getError().isNull()) << messageOf(impl.getError());
  EXPECT_TRUE(impl.analyze(OrvScenePtr(), 4096).isNull());
  OrvAseaResults results;
  impl.getResults(results);
  return results;
}

// Pins the byte offset of the fields, the zeroed gaps and the round trip through bytes. The two
// selections get different values, so exchanging them would be noticed.
TEST(OrvAseaParams, DefaultsAndByteImage) {
  OrvAseaDPI dpi;
  dpi.params.frontSelection = -2;
  dpi.params.backSelection = 7;
  dpi.params.cornerAdjustValue = 0.5f;
  EXPECT_EQ(dpi.byteSize(), 120u);
  // Four bytes more than the image, all set to 0xAA: they show a write past byte 120, and inside
  // the image they show a gap that was left unwritten.
  std::vector<unsigned char> bytes(124, 0xAA);
  ASSERT_TRUE(dpi.copyToBytes(bytes.data()).isNull());
  EXPECT_EQ(bytes[120], 0xAA);
  // The second argument only supplies the type to read. Copying the bytes out avoids reading a
  // double or a short through a pointer of the wrong type or alignment.
  const auto at = [&](std::size_t offset, auto value) {
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
  };
  EXPECT_EQ(at(0, double()), 8.25);
  EXPECT_EQ(at(8, std::int16_t()), 8);
  EXPECT_EQ(bytes[10], 70);
  EXPECT_EQ(at(12, std::int16_t()), 4095);
  EXPECT_EQ(at(14, std::int16_t()), -1);
  EXPECT_EQ(at(16, std::int16_t()), -1);
  EXPECT_EQ(at(18, std::int16_t()), 0);
  EXPECT_EQ(at(20, std::int16_t()), 4095);
  EXPECT_EQ(at(24, double()), 1520.0);
  EXPECT_EQ(at(32, double()), 75.0);
  EXPECT_EQ(at(40, double()), 8.0);
  EXPECT_EQ(at(48, double()), 3.5);
  EXPECT_EQ(at(56, double()), 5.0);
  EXPECT_EQ(at(64, double()), 0.01);
  EXPECT_EQ(at(72, double()), 1.0);
  EXPECT_EQ(at(80, double()), 0.1);
  EXPECT_EQ(at(88, std::int16_t()), 0);
  EXPECT_EQ(at(96, double()), 0.25);
  EXPECT_EQ(at(104, std::int16_t()), 0);
  EXPECT_EQ(at(108, float()), 0.5f);
  EXPECT_EQ(at(112, std::int16_t()), 0);
  EXPECT_EQ(at(114, std::int16_t()), -2);
  EXPECT_EQ(at(116, std::int16_t()), 7);
  // The gaps are the padding after minAvoidance (11), before gray (22 and 23), before
  // flareAdjustValue (90 to 95), before cornerAdjustValue (106 and 107) and at the end (118 and
  // 119). They held 0xAA before, so a zero means the copy wrote them.
  for (std::size_t gap : {11u, 22u, 23u, 90u, 91u, 92u, 93u, 94u, 95u, 106u, 107u, 118u, 119u})
    EXPECT_EQ(bytes[gap], 0) << gap;

  // The record read back is compared through its printed form, which lists the fields one by one
  // and so needs no equality operator.
  OrvAseaDPI back;
  ASSERT_TRUE(back.initializeFromBytes(bytes.data()).isNull());
  std::ostringstream a, b;
  dpi.print(a);
  back.print(b);
  EXPECT_EQ(b.str(), a.str());
  // 29 characters are the two heading lines: 12 for the first with its trailing blank and newline,
  // 17 for the second.
  EXPECT_EQ(a.str().substr(0, 29), "OrvAseaDPI \n# OrvAseaParams:\n");
  // minAvoidance is an 8-bit type, which a plain stream insertion would print as the letter F; the
  // text must show the number 70.
  EXPECT_NE(a.str().find("\n  minAvoidance = 70\n"), std::string::npos);
  EXPECT_NE(a.str().find("\n  backSelection = 7\n"), std::string::npos);
  // A null buffer is refused with an error in both directions.
  EXPECT_EQ(dpi.copyToBytes(nullptr)->getCode(), 105u);
  EXPECT_EQ(back.initializeFromBytes(nullptr)->getCode(), 105u);
}

// The check goes on after a broken rule and keeps the latest message, so the order of the rules
// decides what a caller sees.
TEST(OrvAseaCapabilityImpl, CheckReportsTheLastRuleBroken) {
  struct Case {
    void (*change)(OrvAseaParams &);
    const char *message;
  };
  // Each change is applied to a default record. Two cases break two rules at once: sigma with
  // blockSize reports blockSize, and minDelta with sigma reports minDelta, although sigma is wrong
  // in both. Several values lie just past a limit, such as 101 for minAvoidance, or a threshold of
  // 51 where maxGradient is 50 and the weight table ends at index 50.
  const Case cases[] = {
      {[](OrvAseaParams &p) { p.sigma = 0; }, "sigma must be greater than 0."},
      {[](OrvAseaParams &p) { p.sigma = 0, p.blockSize = 0; }, "blockSize must be greater than 0."},
      {[](OrvAseaParams &p) { p.minAvoidance = 101; }, "minAvoidance must be less than or equal to 100."},
      {[](OrvAseaParams &p) { p.maxGradient = -1; }, "maxGradient must be greater than or equal to 0."},
      {[](OrvAseaParams &p) { p.lowGradientThreshold = -2; }, "lowGradientThreshold must be -1 or non-negative."},
      {[](OrvAseaParams &p) { p.highGradientThreshold = -2; }, "highGradientThreshold must be -1 or non-negative."},
      {[](OrvAseaParams &p) { p.lowGradientThreshold = 5, p.highGradientThreshold = 5; },
       "lowGradientThreshold must be -1 or less than highGradientThreshold."},
      {[](OrvAseaParams &p) { p.minValue = 4095; }, "minValue must be less than maxValue."},
      // Thresholds beyond the weight table of maxGradient + 1 entries.
      {[](OrvAseaParams &p) { p.maxGradient = 50, p.lowGradientThreshold = 60, p.highGradientThreshold = 70; },
       "highGradientThreshold must be -1 or not greater than maxGradient."},
      {[](OrvAseaParams &p) { p.maxGradient = 50, p.highGradientThreshold = 51; },
       "highGradientThreshold must be -1 or not greater than maxGradient."},
      {[](OrvAseaParams &p) { p.gray = 4096; }, "gray must be greater than or equal to 0 and less than maxValue."},
      {[](OrvAseaParams &p) { p.neutralButton = 0; }, "neutralButton must be greater than 0 and less than maxValue."},
      {[](OrvAseaParams &p) { p.range = 0; }, "range must be greater than 0."},
      {[](OrvAseaParams &p) { p.zeta = -1; }, "zeta must be greater than 0 and less than maxVale."},
      {[](OrvAseaParams &p) { p.delta = 0; }, "delta must be greater than 0."},
      {[](OrvAseaParams &p) { p.minDelta = 0, p.sigma = -1; }, "minDelta must be greater than 0."},
  };
  for (const Case &c : cases) {
    OrvAseaParams params;
    c.change(params);
    const OrvErrorPtr error = OrvAseaCapabilityImpl::checkParams(params, "Caller::check", "caller", 7);
    // Stops the test here on a missing error, since the next lines dereference it.
    ASSERT_FALSE(error.isNull()) << c.message;
    EXPECT_EQ(error->getCode(), 105u);
    // The function named in the message is the one passed in, so the constructor and analyze can
    // share the check and still report under their own names.
    EXPECT_EQ(messageOf(error), std::string("Function: Caller::check: ") + c.message);
  }
  EXPECT_TRUE(OrvAseaCapabilityImpl::checkParams(OrvAseaParams(), "Caller::check", "caller", 7).isNull());

  // A record refused at construction is the status; analysis refuses it too.
  OrvAseaParams bad;
  bad.sigma = 0;
  bad.blockSize = 0;
  // With a record supplied no scene is needed. The constructor does not throw on a bad record; the
  // failure waits in getError.
  OrvAseaCapabilityImpl impl(OrvScenePtr(), &bad);
  EXPECT_EQ(messageOf(impl.getError()),
            "Function: OrvAseaCapabilityImpl::OrvAseaCapabilityImpl: blockSize must be greater than 0.");
  EXPECT_EQ(messageOf(impl.analyze(OrvScenePtr(), 4096)),
            "Function: OrvAseaCapabilityImpl::analyze: blockSize must be greater than 0.");
}

// With both selections at 0 the top and the bottom of the ramp coincide at gray, so the height of
// the ramp is zero in each entry.
TEST(OrvAseaCapabilityImpl, MiddleSelectionsGiveZeroTables) {
  const OrvAseaParams defaults;
  OrvAseaCapabilityImpl impl(OrvScenePtr(), &defaults);
  const OrvAseaResults results = analysed(impl);
  ASSERT_EQ(results.lutSize, 4096);
  for (const std::int16_t *table : {results.RedAseaLut, results.GreenAseaLut, results.BlueAseaLut})
    EXPECT_EQ(tableOf(table, 4096), Table(4096, 0));
  // An adjustment of 0 gives no table at all, as opposed to a table that changes nothing.
  EXPECT_EQ(results.FlareAseaLut, nullptr);
  EXPECT_EQ(results.ContrastAseaLut, nullptr);
}

// The ramp of the selections 1 and 3 (either way round): 150 below a,
// falling linearly to 0 at b over a width of 300.
void expectRamp(const OrvAseaResults &results, std::int32_t a, std::int32_t b) {
  // The three colour tables must carry the same ramp.
  for (const std::int16_t *table : {results.RedAseaLut, results.GreenAseaLut, results.BlueAseaLut}) {
    // This leaves expectRamp only; the calling test carries on.
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table[0], 150);
    EXPECT_EQ(table[a - 1], 150);
    EXPECT_EQ(table[a], 150);
    // Halfway down: 150 * (300 - 150) / 300 = 75.
    EXPECT_EQ(table[a + 150], 75);
    // With b - a = 300 this is 150 * 149 / 300 = 74.5, stored as 74: entries are truncated, not
    // rounded.
    EXPECT_EQ(table[a + 151], static_cast<std::int16_t>(150.0 * (b - a - 151) / 300.0));
    EXPECT_EQ(table[b - 1], 0);  // 0.5 truncated
    EXPECT_EQ(table[b], 0);
    EXPECT_EQ(table[4095], 0);
  }
}

// Each selection lies 75 (neutralButton) below gray per button, so 1 and 3 give 1445 and 1295.
// Their difference of 150 is the height of the ramp and twice that its width. The centre is then
// moved by 0.75 * 75 * 8 = 450, down when front is less than back and up when it is greater.
TEST(OrvAseaCapabilityImpl, FrontAndBackSelectionsPlaceTheRamp) {
  OrvAseaParams params;
  params.frontSelection = 1;
  params.backSelection = 3;
  OrvAseaCapabilityImpl forward(OrvScenePtr(), &params);
  // high 1445, low 1295: T = 1520 - 75 - 0.75 * 75 * 8 = 995, W = 300.
  expectRamp(analysed(forward), 995 - 150, 995 + 150);

  params.frontSelection = 3;
  params.backSelection = 1;
  OrvAseaCapabilityImpl swapped(OrvScenePtr(), &params);
  // Swapped before the move; T = 1520 - 225 + 450 = 1745.
  expectRamp(analysed(swapped), 1745 - 150, 1745 + 150);
}

// Checks both optional tables in one analysis, each against its formula. Unlike the colour tables,
// which hold corrections to add, these hold the output value for each input.
TEST(OrvAseaCapabilityImpl, FlareAndContrastTables) {
  OrvAseaParams params;
  params.flareAdjustment = 2;  // 0.5 % of white
  params.contrastAdjustment = 2;  // slope 1.2 about 1520
  OrvAseaCapabilityImpl impl(OrvScenePtr(), &params);
  const OrvAseaResults results = analysed(impl);
  ASSERT_NE(results.FlareAseaLut, nullptr);
  ASSERT_NE(results.ContrastAseaLut, nullptr);
  // Turns the entry into a linear value with 0.18 at 1520 and 670 entries a decade, adds the flare
  // of 0.005, scales so that 16 stays 16, and goes back to the logarithmic scale. The dark end
  // moves most: entry 0 rises to 528, while entry 1520 rises by 7.
  const auto flareAt = [](double i) {
    const double lifted = 16.0 / 16.005 * (0.005 + 0.18 * std::pow(10.0, (i - 1520.0) / 670.0));
    return static_cast<std::int16_t>(1520.0 + 670.0 * std::log10(lifted / 0.18));
  };
  // 0.185 * 16 / 16.005 is about 0.18494, which gives 1520 + 7.88, truncated to 1527.
  EXPECT_EQ(results.FlareAseaLut[1520], 1527);
  EXPECT_EQ(results.FlareAseaLut[0], flareAt(0));
  EXPECT_EQ(results.FlareAseaLut[3000], flareAt(3000));
  EXPECT_EQ(results.FlareAseaLut[4095], flareAt(4095));
  // 1520 - 1.2 * 1520 = -304, held at 0.
  EXPECT_EQ(results.ContrastAseaLut[0], 0);
  EXPECT_EQ(results.ContrastAseaLut[1520], 1520);
  // 1520 + 1.2 * 480 = 2096.
  EXPECT_EQ(results.ContrastAseaLut[2000], 2096);
  // 1520 + 1.2 * 2575 = 4610, held at 4095.
  EXPECT_EQ(results.ContrastAseaLut[4095], 4095);
  // A length below 1 is refused even after an analysis that succeeded.
  EXPECT_EQ(messageOf(impl.analyze(OrvScenePtr(), 0)), "Function: OrvAseaCapabilityImpl::analyze: Lut size is less than 1.");
}

// Export depends on an earlier analyze: before it the call fails and leaves the pack null, after
// it the pack holds one operand with the tables and the settings.
TEST(OrvAseaCapabilityImpl, ExportNeedsAnAnalysis) {
  OrvAseaParams params;
  params.frontSelection = 1;
  params.backSelection = 3;
  OrvAseaCapabilityImpl impl(OrvScenePtr(), &params);
  OrvCapabilityParameterPackPtr pack;
  EXPECT_EQ(messageOf(impl.exportPack(pack)),
            "Function: OrvAseaCapabilityImpl::export: Asea analysis has not been performed.");
  EXPECT_FALSE(pack);
  ASSERT_TRUE(impl.analyze(OrvScenePtr(), 4096).isNull());
  ASSERT_TRUE(impl.exportPack(pack).isNull());
  ASSERT_TRUE(pack);
  EXPECT_EQ(pack->getName(), "asea");
  ASSERT_EQ(pack->getNumberOfOperands(), 1);
  OrvOperandPtr operand;
  ASSERT_TRUE(pack->getNthOperand(0, operand).isNull());
  // The cast is unchecked and relies on the pack's one operand being Asea's; the name and type
  // that follow confirm it.
  const auto &asea = static_cast<const OrvAseaOperand &>(*operand);
  EXPECT_EQ(asea.getName(), "asea");
  EXPECT_EQ(asea.getType(), 816);
  EXPECT_EQ(asea.lutSize, 4096);
  EXPECT_EQ(asea.red, Table(impl.m_red));
  // Tables the analysis did not make arrive as empty vectors.
  EXPECT_TRUE(asea.flare.empty());
  EXPECT_TRUE(asea.contrast.empty());
  EXPECT_EQ(asea.params.backSelection, 3);
}

// Short tables without a value in common, so a table stored in the wrong place is recognised by
// its content.
const std::int16_t kRed[] = {1, 2, 3};
const std::int16_t kGreen[] = {4, 5, 6};
const std::int16_t kBlue[] = {7, 8, 9};
const std::int16_t kFlare[] = {10, 11, 12};

// Red, green and blue are required, flare and contrast are optional. The same null pointer that
// empties flare is therefore an error for blue.
TEST(OrvAseaOperand, SettersAndTheirFailures) {
  OrvAseaOperand operand(3, kRed, kGreen, kBlue, kFlare, nullptr);
  ASSERT_TRUE(operand.getError().isNull());
  EXPECT_EQ(operand.flare, Table(kFlare, kFlare + 3));
  EXPECT_TRUE(operand.contrast.empty());
  // A second table of the same size replaces the first, every kind alike.
  ASSERT_TRUE(operand.setRedAseaLut(3, kBlue).isNull());
  ASSERT_TRUE(operand.setFlareAseaLut(3, kRed).isNull());
  EXPECT_EQ(operand.red, Table(kBlue, kBlue + 3));
  EXPECT_EQ(operand.flare, Table(kRed, kRed + 3));
  // Null with a valid length removes the optional table and counts as success.
  ASSERT_TRUE(operand.setFlareAseaLut(3, nullptr).isNull());
  EXPECT_TRUE(operand.flare.empty());
  // Three ways to fail: a length of 0 for a required table, a null required table, and a length of
  // 0 for an optional table that is present.
  for (const OrvErrorPtr &error :
       {operand.setGreenAseaLut(0, kGreen), operand.setBlueAseaLut(3, nullptr), operand.setContrastAseaLut(0, kRed)})
    EXPECT_EQ(messageOf(error).substr(messageOf(error).rfind(": ") + 2), "Lut size is less than 1 or LUT is NULL.");
  // An operand made without tables starts with an error, and the one it reports is that of red,
  // the first required table.
  OrvAseaOperand blank;
  EXPECT_EQ(messageOf(blank.getError()),
            "Function: OrvAseaOperand::setRedAseaLut: Lut size is less than 1 or LUT is NULL.");
  OrvOperand *copy = nullptr;
  ASSERT_TRUE(operand.dup(copy).isNull());
  // dup returns a raw pointer, which is given to a smart pointer at once so that the copy is
  // released even if a later check fails.
  OrvOperandPtr owned(copy);
  EXPECT_EQ(static_cast<OrvAseaOperand &>(*copy).red, operand.red);
}

// Asea's group with two tags no reader of it knows.
class AseaWithExtraTags : public OrvNamedOperand<AseaWithExtraTags> {
 public:
  // The group code must match Asea's own, or the reader would not take the bytes as its group.
  static constexpr std::int32_t kGroupCode = OrvAseaOperand::kGroupCode;
  AseaWithExtraTags() : OrvNamedOperand("asea", 816) {}
  // One unknown tag stands before Asea's own and one after, with different value types, so the
  // reader has to step over both without losing its place.
  void fields(OrvFieldVisitor &visitor) {
    visitor.i32(77, unknown);
    source.fields(visitor);
    visitor.f64(150, extra);
  }
  // Here flare is absent and contrast present, the reverse of the operand in the round trip below.
  OrvAseaOperand source{3, kRed, kGreen, kBlue, nullptr, kFlare};
  std::int32_t unknown = 5;
  double extra = 2.5;
};

TEST(OrvAseaOperand, TagsRoundTripAndUnknownOnesArePassedOver) {
  OrvAseaParams params;
  params.zeta = 2.75;
  params.frontSelection = 4;
  OrvAseaOperand written(3, kRed, kGreen, kBlue, kFlare, nullptr, &params);
  const std::vector<unsigned char> bytes = orvPackedBytes(written);
  // Starts with the error of a blank operand; a successful unpack has to clear it as well as fill
  // in the tables.
  OrvAseaOperand back;
  // Unpacking reports 0 for success and -1 for failure; the reason for a failure is kept in
  // getError.
  ASSERT_EQ(back.unpackFromBytes(bytes.data(), static_cast<std::int32_t>(bytes.size())), 0);
  EXPECT_TRUE(back.getError().isNull()) << messageOf(back.getError());
  EXPECT_EQ(back.lutSize, 3);
  EXPECT_EQ(back.blue, Table(kBlue, kBlue + 3));
  EXPECT_EQ(back.flare, Table(kFlare, kFlare + 3));
  EXPECT_TRUE(back.contrast.empty());
  // Comparing the printed settings covers zeta and frontSelection, which differ from the defaults,
  // along with the other fields.
  std::ostringstream a, b;
  a << written.params;
  b << back.params;
  EXPECT_EQ(b.str(), a.str());

  AseaWithExtraTags extended;
  const std::vector<unsigned char> more = orvPackedBytes(extended);
  OrvAseaOperand reader;
  ASSERT_EQ(reader.unpackFromBytes(more.data(), static_cast<std::int32_t>(more.size())), 0);
  EXPECT_EQ(reader.green, Table(kGreen, kGreen + 3));
  // The contrast values lie in kFlare, so finding them here shows that the tables after the first
  // unknown tag were read correctly.
  EXPECT_EQ(reader.contrast, Table(kFlare, kFlare + 3));

  // Tables that do not match the length are refused, not read past.
  written.lutSize = 4;
  // The length now says 4 while the tables still hold 3 entries; packing does not object, so the
  // reader has to.
  const std::vector<unsigned char> mismatch = orvPackedBytes(written);
  OrvAseaOperand refused;
  EXPECT_EQ(refused.unpackFromBytes(mismatch.data(), static_cast<std::int32_t>(mismatch.size())), -1);
  EXPECT_EQ(messageOf(refused.getError()), "Function: OrvOperand::extractTags: Lut size does not match the table.");
}

class OrvAseaSceneTest : public orv_frame_table_fixture::OrvFrameTableFixture {
 protected:
  // A source type of 0 means that the entry is left out of the context, which gives a scene whose
  // settings cannot be chosen.
  OrvScenePtr sceneWithSource(std::int32_t sourceType) {
    OrvSceneContextPtr context(new OrvSceneContext());
    if (sourceType != 0) context->insert("sourceType", 4, &sourceType, true);
    // Counting up gives each scene of a test a frame number of its own.
    OrvScenePtr scene(new OrvScene(++frames, OrvImageData(), context));
    // Without this step the implementation refuses the scene, because it looks for the scene's
    // order before anything else in the context.
    order->addScene(scene);
    return scene;
  }
};

// Follows the choice of settings when no record is passed: the scene needs an order, then a source
// type, then a cache; a record in the cache is used, and the defaults apply when there is none.
TEST_F(OrvAseaSceneTest, SettingsForAScene) {
  const std::string function = "Function: OrvAseaCapabilityImpl::OrvAseaCapabilityImpl: ";
  // This scene lacks both an order and a source type; the message names the order, which shows
  // which is checked first.
  OrvScenePtr alone(new OrvScene(99, OrvImageData(), OrvSceneContextPtr(new OrvSceneContext())));
  EXPECT_EQ(messageOf(OrvAseaCapabilityImpl(alone, nullptr).getError()),
            function + "Scene does not belong to an order.");
  EXPECT_EQ(messageOf(OrvAseaCapabilityImpl(sceneWithSource(0), nullptr).getError()),
            function + "Can't find 'sourceType' in scene context.");
  // No file in the cache: the defaults.
  const OrvScenePtr scene = sceneWithSource(3);
  OrvAseaCapabilityImpl defaults(scene, nullptr);
  EXPECT_TRUE(defaults.getError().isNull()) << messageOf(defaults.getError());
  EXPECT_EQ(defaults.m_params.gray, 1520.0);
  // The cached file's record.
  OrvAseaDPI dpi;
  // Differs from the default 1520, so the result tells which record was used.
  dpi.params.gray = 1400.0;
  OrvCacheToken token = OrvInvalidToken;
  ASSERT_TRUE(cache->putByKey(token, "Asea-default-default", dpi).isNull());
  OrvAseaCapabilityImpl cached(scene, nullptr);
  EXPECT_EQ(cached.m_params.gray, 1400.0);
  // The engine's cache is a global pointer. It is put back two lines below, and the check between
  // them is an EXPECT, which does not return early and skip that.
  orvEngineCache = nullptr;
  EXPECT_EQ(messageOf(OrvAseaCapabilityImpl(scene, nullptr).getError()), function + "Orvane cache does not exist.");
  orvEngineCache = cache;
}

// Takes one capability through its life: acquire, a refused export, analyze, export, and an
// analysis that fails.
TEST_F(OrvAseaSceneTest, FacadeAcquireAnalyseExport) {
  DroskSmartPtr<OrvAseaCapability> capability, again;
  const OrvScenePtr scene = sceneWithSource(3);
  ASSERT_TRUE(OrvAseaCapability::acquire(scene, "asea", capability).isNull());
  // A second request for the same scene and name returns the object already made, so its analysis
  // is shared by its holders.
  ASSERT_TRUE(OrvAseaCapability::acquire(scene, "asea", again).isNull());
  EXPECT_EQ(capability.get(), again.get());
  EXPECT_FALSE(capability->getCapabilityFlag());
  OrvCapabilityParameterPackPtr pack;
  EXPECT_EQ(messageOf(capability->exportPack(pack)),
            "Function: OrvAseaCapabilityImpl::export: Asea analysis has not been performed.");
  ASSERT_TRUE(capability->analyze(scene, 4096).isNull());
  EXPECT_TRUE(capability->isAnalysisComplete);
  ASSERT_TRUE(capability->exportPack(pack).isNull());
  EXPECT_EQ(pack->getName(), "asea");
  // A failed analysis clears the completed mark set by the earlier one, so old tables do not pass
  // for current ones.
  EXPECT_FALSE(capability->analyze(scene, 0).isNull());
  EXPECT_FALSE(capability->isAnalysisComplete);

  DroskSmartPtr<OrvAseaCapability> orphan;
  EXPECT_EQ(messageOf(OrvAseaCapability::acquire(sceneWithSource(0), "asea", orphan)),
            "Function: OrvAseaCapabilityImpl::OrvAseaCapabilityImpl: Can't find 'sourceType' in scene context.");
  // A capability whose construction fails is not handed out; the caller's pointer stays null.
  EXPECT_TRUE(orphan.isNull());
}

// Compares the block before an analysis as a whole, then its tables after one.
TEST_F(OrvAseaSceneTest, FacadePrintBlock) {
  OrvAseaParams record;
  record.frontSelection = 1;
  OrvAseaCapability capability(sceneWithSource(3), "asea", &record);
  std::ostringstream empty;
  capability.print(empty);
  std::ostringstream expectedParams;
  // The settings part is built with the record's own operator, so this test fixes the frame around
  // it and not the wording of the fields.
  expectedParams << record;
  EXPECT_EQ(empty.str(), "#Begin OrvAseaCapability Version = 01.01\n" + expectedParams.str() +
                             "# OrvAseaResults:\n  lutSize = 0\n  RedAseaLut = NULL\n  GreenAseaLut = NULL\n"
                             "  BlueAseaLut = NULL\n  FlareAseaLut = NULL\n  ContrastAseaLut = NULL\n"
                             "#End OrvAseaCapability\n");
  // Nine entries are one more than fit on a printed row of eight, so the table must wrap once.
  ASSERT_TRUE(capability.analyze(sceneWithSource(3), 9).isNull());
  OrvAseaResults results;
  capability.getResults(results);
  std::ostringstream analysed;
  capability.print(analysed);
  std::ostringstream red;
  // A new row starts before entries 0 and 8; each value is padded to four characters and followed
  // by a blank.
  for (int i = 0; i < 9; ++i) red << (i % 8 == 0 ? "\n" : "") << std::setw(4) << results.RedAseaLut[i] << " ";
  // Searching on to the next label also proves that the table ends after its ninth entry.
  EXPECT_NE(analysed.str().find("  lutSize = 9\n  RedAseaLut = " + red.str() + "\n  GreenAseaLut = "),
            std::string::npos)
      << analysed.str();
  EXPECT_NE(analysed.str().find("  FlareAseaLut = NULL\n  ContrastAseaLut = NULL\n#End OrvAseaCapability\n"),
            std::string::npos);
}

}  // namespace orv_asea_test
