// The named operands that capabilities export: names, type and group
// codes, every tag form written and read back, the tone tables' status,
// and fields that do not hold together.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "OrvAdaptSharpOperand.h"
#include "OrvArfOperand.h"
#include "OrvAstOperand.h"
#include "OrvBlackPrintingOperand.h"
#include "OrvCitrasOperand.h"
#include "OrvDeRenderOperand.h"
#include "OrvDyefadeOperand.h"
#include "OrvFalloffOperand.h"
#include "OrvGainOffsetOperand.h"
#include "OrvJpegDeblockOperand.h"
#include "OrvLut.h"
#include "OrvNeutralGammaAdjustOperand.h"
#include "OrvNoiseFilteringOperand.h"
#include "OrvNraOperand.h"
#include "OrvPfdOperand.h"
#include "OrvPnrOperand.h"
#include "OrvProfileOperand.h"
#include "failing_allocations.h"
#include "OrvReRenderOperand.h"
#include "OrvShastaOperand.h"
#include "orvMakeBlankOperand.h"
#include "orvPackedBytes.h"

namespace orv_named_operand_test {

using Bytes = std::vector<unsigned char>;

Bytes packed(TagStoreAble &object) { return orvPackedBytes(object); }

std::int32_t wordAt(const Bytes &bytes, std::size_t offset) {
  std::int32_t word = 0;
  std::memcpy(&word, bytes.data() + offset, sizeof word);
  return word;
}

std::string messageOf(const OrvErrorPtr &error) {
  const std::string description = error ? error->getMessage() : "no error";
  return description.substr(description.find('\n') + 1);
}

const std::int16_t kTone[] = {5, 6, 7};
const float kColor[] = {0.5f, 1.5f, 2.5f};
// Two code values of three bands, band after band.
const float kSigmas[] = {1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f};
const std::int16_t kFugc[] = {10, 20, 30, 40};

OrvPnrOperand *makePnr() {
  return new OrvPnrOperand(2, 3, kSigmas, 4, 1, 0.5f, 1.25f, 7, false, 2, 17, 0.75f, 1.5f, 2.25f, "p.icc", 2, 2, kFugc);
}

// Each class with fields away from its defaults.
struct Sample {
  const char *name;
  std::int32_t type;
  std::int32_t groupCode;
  std::function<OrvOperand *()> make;
};

std::vector<Sample> samples() {
  return {
      {"falloff", 808, 927, [] { return new OrvFalloffOperand(2, 300, 1.25f); }},
      {"jpegDeblock", 809, 928, [] { return new OrvJpegDeblockOperand(1, 2.5f, 3.5f, 1); }},
      {"ast", 810, 929, [] { return new OrvAstOperand(3, kTone, kColor, 1, -4, 4000); }},
      {"citras", 811, 930,
       [] {
         OrvCitrasParams params;
         params.sigma = 2.5;
         params.minAvoidance = 9;
         return new OrvCitrasOperand(3, kTone, &params);
       }},
      {"profile", 815, 934,
       [] {
         OrvProfileSettings settings;
         settings.profile1Path = "a.icc";
         settings.renderIntent = "perceptual";
         settings.colorSpaceMax = 255;
         return new OrvProfileOperand(&settings);
       }},
      {"dyefade", 818, 938,
       [] {
         OrvDyefadeRecord record;
         record.w0 = -3;
         record.words[0] = 1.5f;
         record.words[60] = 2.5f;
         record.last[1] = 7;
         return new OrvDyefadeOperand(&record);
       }},
      {"deRender", 819, 943, [] { return new OrvDeRenderOperand("sRGB"); }},
      {"reRender", 820, 944, [] { return new OrvReRenderOperand("ROMM"); }},
      {"Pfd", 821, 946,
       [] {
         PfdParams params;
         params.nLevels = 4;
         params.gradientThresholdVec = {10, 20, 30};
         params.controlSignalGain = 0.75;
         return new OrvPfdOperand(3, kTone, &params);
       }},
      {"blackPrinting", 830, 942,
       [] {
         auto *operand = new OrvBlackPrintingOperand();
         operand->params.m_ratio = 0.25;
         operand->params.m_chromaThresholdMax = 12;
         return operand;
       }},
      {"gainOffset", 831, 939,
       [] {
         auto *operand = new OrvGainOffsetOperand();
         operand->params.m_whiteOffsetPercent = 3.5;
         operand->params.m_bApplyFilter = 1;
         return operand;
       }},
      {"neutralGammaAdjust", 832, 941,
       [] {
         auto *operand = new OrvNeutralGammaAdjustOperand();
         operand->params.m_citrasScalar = 1.125;
         return operand;
       }},
      {"adaptSharp", 812, 931,
       [] {
         OrvAdaptSharpParams params;
         params.key = "sharp";
         params.maxSnr = 4.5;
         params.toneDiffDelta = -9;
         const double table[] = {1, 2, 3, 4, 5, 6};
         const double vector[] = {7, 8};
         const OrvNoiseTableView noise{2, 3, table, vector, "noise"};
         return new OrvAdaptSharpOperand(&params, &noise);
       }},
      {"arf", 817, 937,
       [] {
         OrvArfFilter filter;
         filter.lpfSigma = 0.5;
         filter.passes.resize(2);
         filter.passes[0].dir = 1;
         filter.passes[1].dir = 2;
         filter.passes[1].minBlurring = 8.5;
         return new OrvArfOperand(3, kTone, &filter);
       }},
      {"shasta", 3001, 945,
       [] {
         OrvShastaParams params;
         params.key = "shastaKey";
         params.txtAmpLimit = 3.5;
         params.bUseWhitePtCompression = false;
         params.pfd.nBaseFilterPasses = 3;
         OrvShastaResults results;
         results.extHighlightIn = 99;
         results.bAtaOn = true;
         results.ataLut = {0.5, 1.5};
         results.toneLut = {1, 2, 3};
         return new OrvShastaOperand(&params, &results, "first", "second", 42);
       }},
      {"nra", 813, 932, [] { return new OrvNraOperand(2, 3, kSigmas, 0.75f, 5, true); }},
      {"pnr", 814, 933, [] { return makePnr(); }},
      {"noiseFiltering", 833, 940,
       [] {
         auto *operand = new OrvNoiseFilteringOperand();
         operand->params.m_boost = 2;
         return operand;
       }},
  };
}

TEST(OrvNamedOperand, EveryClassRoundTripsThroughItsGroupCode) {
  for (const Sample &sample : samples()) {
    OrvOperandPtr operand(sample.make());
    EXPECT_EQ(operand->getName(), sample.name);
    EXPECT_EQ(operand->getType(), sample.type);
    EXPECT_TRUE(operand->getError() == orvNoError) << sample.name;
    const Bytes bytes = packed(*operand);
    ASSERT_GE(bytes.size(), 16u);
    EXPECT_EQ(wordAt(bytes, 0), sample.groupCode) << sample.name;
    // Tag 2, the type, is a 4-byte field after the name.
    const std::size_t typeField = 32 + ((std::strlen(sample.name) + 1));
    EXPECT_EQ(wordAt(bytes, typeField + 4), 2);
    EXPECT_EQ(wordAt(bytes, typeField + 12), 4);
    EXPECT_EQ(wordAt(bytes, typeField + 16), sample.type);

    OrvOperandPtr back(orvMakeBlankOperand(sample.groupCode));
    ASSERT_TRUE(back) << sample.name;
    ASSERT_EQ(back->unpackFromBytes(bytes.data(), static_cast<std::int32_t>(bytes.size())), 0) << sample.name;
    EXPECT_EQ(packed(*back), bytes) << sample.name;

    OrvOperand *copy = nullptr;
    ASSERT_TRUE(operand->dup(copy) == orvNoError);
    OrvOperandPtr held(copy);
    EXPECT_EQ(packed(*held), bytes) << sample.name;
  }
}

TEST(OrvNamedOperand, JpegDeblockingTagsCarryOnlyTheDecision) {
  OrvJpegDeblockOperand operand(5, 64.0f, 4.5521f, 1);
  const Bytes bytes = packed(operand);
  OrvJpegDeblockOperand back(9, 1.5f, 2.5f, 0);
  ASSERT_EQ(back.unpackFromBytes(bytes.data(), static_cast<std::int32_t>(bytes.size())), 0);
  EXPECT_EQ(back.bDoDeblocking, 1);
  EXPECT_EQ(back.gradDirThresh, 9);
  EXPECT_EQ(back.blockMeanThresh, 1.5f);
  EXPECT_EQ(back.lowDetailThresh, 2.5f);
  // A copy has all four.
  OrvOperand *copy = nullptr;
  ASSERT_TRUE(operand.dup(copy) == orvNoError);
  const OrvOperandPtr held(copy);
  const auto &typed = dynamic_cast<const OrvJpegDeblockOperand &>(*held);
  EXPECT_EQ(typed.gradDirThresh, 5);
  EXPECT_EQ(typed.blockMeanThresh, 64.0f);
  EXPECT_EQ(typed.lowDetailThresh, 4.5521f);
  EXPECT_EQ(typed.bDoDeblocking, 1);
}

TEST(OrvNamedOperand, AdaptSharpNoiseTableComesBackAsItsOwn) {
  // The adaptive-sharpening operand's noise table read back is its own.
  const double table[] = {1, 2};
  const double vector[] = {3};
  const OrvNoiseTableView noise{1, 2, table, vector, "n"};
  OrvAdaptSharpOperand sharp(nullptr, &noise);
  const Bytes sharpBytes = packed(sharp);
  OrvAdaptSharpOperand sharpBack;
  ASSERT_EQ(sharpBack.unpackFromBytes(sharpBytes.data(), static_cast<std::int32_t>(sharpBytes.size())), 0);
  const OrvNoiseTableView view = sharpBack.noiseView();
  EXPECT_EQ(view.rows, 1);
  EXPECT_EQ(view.columns, 2);
  EXPECT_EQ(view.table[1], 2.0);
  EXPECT_EQ(view.vector[0], 3.0);
  EXPECT_EQ(view.name, "n");
}

// Both records are copied whenever they are given, with or without debug
// texts (a record dropped for want of a text would lose the tone scale).
TEST(OrvNamedOperand, ShastaRecordsAreCopiedWhenGiven) {
  OrvShastaParams params;
  params.metricGray = 1;
  params.maxShift = 5;
  OrvShastaResults results;
  results.black = 7;
  const OrvShastaOperand withoutName(&params, &results, "first", nullptr, 1);
  EXPECT_EQ(withoutName.params.metricGray, 1);
  EXPECT_EQ(withoutName.params.maxShift, 5);
  EXPECT_EQ(withoutName.results.black, 7);
  EXPECT_EQ(withoutName.debugDir, "first");
  EXPECT_EQ(withoutName.debugName, "");
  const OrvShastaOperand withName(&params, nullptr, nullptr, "second", 1);
  EXPECT_EQ(withName.params.metricGray, 1);
  EXPECT_EQ(withName.results.black, -1);
  EXPECT_EQ(withName.debugDir, "");
  EXPECT_EQ(withName.debugName, "second");
  const OrvShastaOperand neither;
  EXPECT_TRUE(neither.params.bUseWhitePtCompression);
  EXPECT_EQ(neither.params.highlightExpSatFactor, 0.65);
  EXPECT_EQ(neither.results.neutralBalance, -1);
}

TEST(OrvNamedOperand, DefaultsOfTheRecords) {
  OrvProfileOperand profile;
  EXPECT_EQ(profile.settings.profile1Path, "");
  EXPECT_EQ(profile.settings.colorSpaceBands, 3);
  EXPECT_EQ(profile.settings.colorSpaceMin, 0);
  EXPECT_EQ(profile.settings.colorSpaceMax, 4095);
  const OrvCitrasParams citras;
  EXPECT_EQ(citras.sigma, 8.25);
  EXPECT_EQ(citras.blockSize, 8);
  EXPECT_EQ(citras.minAvoidance, 70);
  EXPECT_EQ(citras.maxGradient, 4095);
  EXPECT_EQ(citras.lowGradientThreshold, -1);
  EXPECT_EQ(citras.highGradientThreshold, -1);
  EXPECT_EQ(citras.maxValue, 4095);
  OrvDeRenderOperand noProfile;
  EXPECT_EQ(noProfile.profile, "");
}

TEST(OrvNamedOperand, TablesGoThroughTheirSetters) {
  const std::string lutText = "Lut size is less than 1 or LUT is NULL.";
  for (const auto &[operand, function] : std::vector<std::pair<OrvOperandPtr, std::string>>{
           {OrvOperandPtr(new OrvAstOperand(0, kTone, kColor)), "OrvAstOperand::setLuts"},
           {OrvOperandPtr(new OrvAstOperand(3, kTone, nullptr)), "OrvAstOperand::setLuts"},
           {OrvOperandPtr(new OrvCitrasOperand(3, nullptr)), "OrvCitrasOperand::setToneLut"},
           {OrvOperandPtr(new OrvPfdOperand(-1, kTone)), "OrvPfdOperand::setToneLut"}}) {
    const OrvErrorPtr status = operand->getError();
    ASSERT_FALSE(status == orvNoError) << function;
    EXPECT_EQ(status->getCode(), 105u);
    EXPECT_EQ(messageOf(status), "Function: " + function + ": " + lutText);
  }
  // A blank operand of the pack's reader keeps that status, its fields come
  // from the tags.
  OrvCitrasOperand written(3, kTone);
  const Bytes bytes = packed(written);
  OrvCitrasOperand blank;
  ASSERT_EQ(blank.unpackFromBytes(bytes.data(), static_cast<std::int32_t>(bytes.size())), 0);
  EXPECT_EQ(blank.getError()->getCode(), 105u);
  EXPECT_EQ(blank.table.toneLut, (std::vector<std::int16_t>{5, 6, 7}));

  // A new size drops the Ast operand's fixed-point gains.
  OrvAstOperand ast(3, kTone, kColor);
  ast.fixedPointGains = {1};
  ASSERT_TRUE(ast.setLuts(3, kTone, kColor) == orvNoError);
  EXPECT_EQ(ast.fixedPointGains.size(), 1u);
  ASSERT_TRUE(ast.setLuts(2, kTone, kColor) == orvNoError);
  EXPECT_TRUE(ast.fixedPointGains.empty());
}

TEST(OrvNamedOperand, FieldsThatDoNotHoldTogetherAreRefused) {
  OrvCitrasOperand operand(3, kTone);
  operand.table.lutSize = 4;
  const Bytes lengthMismatch = packed(operand);
  OrvCitrasOperand back;
  EXPECT_EQ(back.unpackFromBytes(lengthMismatch.data(), static_cast<std::int32_t>(lengthMismatch.size())), -1);
  EXPECT_EQ(messageOf(back.getError()), "Function: OrvOperand::extractTags: Lut size does not match the table.");

  // Names of up to 1023 characters read back; longer ones are refused.
  OrvCitrasOperand longNamed;
  longNamed.setName(std::string(1024, 'n'));
  const Bytes longName = packed(longNamed);
  OrvCitrasOperand named;
  EXPECT_EQ(named.unpackFromBytes(longName.data(), static_cast<std::int32_t>(longName.size())), -1);
  EXPECT_EQ(messageOf(named.getError()),
            "Function: OrvOperand::extractTags: Operand name is longer than 1023 characters.");
  longNamed.setName(std::string(1023, 'n'));
  const Bytes longestName = packed(longNamed);
  EXPECT_EQ(named.unpackFromBytes(longestName.data(), static_cast<std::int32_t>(longestName.size())), 0);
  EXPECT_EQ(named.getName(), std::string(1023, 'n'));

  // The tables' operands refuse them too.
  const std::int16_t values[] = {1};
  OrvLut<std::int16_t> lut(802, std::string(1024, 'l'), 1, values, 0);
  const Bytes lutBytes = packed(lut);
  OrvLut<std::int16_t> lutBack;
  EXPECT_EQ(lutBack.unpackFromBytes(lutBytes.data(), static_cast<std::int32_t>(lutBytes.size())), -1);
  EXPECT_EQ(messageOf(lutBack.getError()),
            "Function: OrvOperand::extractTags: Operand name is longer than 1023 characters.");
}

// A falloff-coded group whose scale is a 2-byte field.
struct WrongSizedFalloff : OrvOperand {
  OrvErrorPtr dup(OrvOperand *&) override { return orvNoError; }
  std::int32_t getType() const override { return 808; }
  void setType(std::int32_t) override {}
  std::string getName() const override { return "falloff"; }
  void setName(std::string) override {}
  std::int32_t writeTags(TagPacker &packer, std::int32_t tag) override {
    TagEntry *group = beginGroup(packer, tag, 927);
    const std::int32_t sum = exchangeShort(packer, 3, 7);
    group->setByteCount(sum);
    return sum;
  }
  std::int32_t extractTags(TagPacker &) override { return -1; }
};

TEST(OrvNamedOperand, AFieldOfTheWrongSizeIsRefused) {
  WrongSizedFalloff wrong;
  const Bytes bytes = packed(wrong);
  OrvFalloffOperand back;
  EXPECT_EQ(back.unpackFromBytes(bytes.data(), static_cast<std::int32_t>(bytes.size())), -1);
  EXPECT_EQ(messageOf(back.getError()), "Function: OrvOperand::extractTags: Field 3 has the wrong size.");
  EXPECT_EQ(back.scale, 0);
}

TEST(OrvNamedOperand, NoiseOperandsKeepTheirOwnTablesAndWriteThemAsBytes) {
  std::vector<float> sigmas(std::begin(kSigmas), std::end(kSigmas));
  OrvNraOperand nra(2, 3, sigmas.data(), 0.75f, 5, false);
  sigmas[0] = 99.0f;
  EXPECT_EQ(nra.noiseData[0], 1.5f);

  OrvOperand *copy = nullptr;
  ASSERT_TRUE(nra.dup(copy) == orvNoError);
  OrvOperandPtr held(copy);
  nra.noiseData[1] = 42.0f;
  EXPECT_EQ(static_cast<OrvNraOperand &>(*held).noiseData[1], 2.5f);

  // The sigmas travel as an array of element kind 11 of 6 x 4 bytes, after
  // the name, the type and the two counts.
  const Bytes bytes = packed(nra);
  const std::size_t noiseField = 32 + 4 + 20 + 2 * 18;
  EXPECT_EQ(wordAt(bytes, noiseField + 4), 5);
  EXPECT_EQ(wordAt(bytes, noiseField + 8), 11);
  EXPECT_EQ(wordAt(bytes, noiseField + 12), 24);

  // No data: nothing is copied and the table reads back empty.
  OrvPnrOperand empty(2, 3, nullptr, 1, 0, 1, 1, 3, true, 0, 0, 1, 1, 1, "", 0, 0, nullptr);
  EXPECT_TRUE(empty.getError() == orvNoError);
  const Bytes emptyBytes = packed(empty);
  OrvPnrOperand back;
  ASSERT_EQ(back.unpackFromBytes(emptyBytes.data(), static_cast<std::int32_t>(emptyBytes.size())), 0);
  EXPECT_TRUE(back.noiseData.empty());
  EXPECT_EQ(back.noiseRows, 2);
}

TEST(OrvNamedOperand, NoiseCountsThatDisagreeWithTheDataAreRefused) {
  OrvNraOperand nra(2, 3, kSigmas, 1, 3, true);
  nra.noiseRows = 3;
  const Bytes bytes = packed(nra);
  OrvNraOperand back;
  EXPECT_EQ(back.unpackFromBytes(bytes.data(), static_cast<std::int32_t>(bytes.size())), -1);
  EXPECT_EQ(messageOf(back.getError()), "Function: OrvOperand::extractTags: Lut size does not match the table.");

  std::unique_ptr<OrvPnrOperand> pnr(makePnr());
  pnr->fugcCols = 3;
  const Bytes pnrBytes = packed(*pnr);
  OrvPnrOperand pnrBack;
  EXPECT_EQ(pnrBack.unpackFromBytes(pnrBytes.data(), static_cast<std::int32_t>(pnrBytes.size())), -1);
}

// A noise table the operand cannot copy is its status, raised in its own
// source file.
TEST(OrvNamedOperand, ANoiseTableThatCannotBeCopiedIsTheStatus) {
  korvel::testing::failingAllocationSize = sizeof kSigmas;
  const OrvNraOperand nra(2, 3, kSigmas, 1, 3, true);
  ASSERT_FALSE(nra.getError() == orvNoError);
  EXPECT_EQ(nra.getError()->getCode(), 202u);
  EXPECT_STREQ(nra.getError()->getFileName(), "src\\libNra.orvane\\OrvNraOperand");

  korvel::testing::failingAllocationSize = sizeof kSigmas;
  const std::unique_ptr<OrvPnrOperand> pnr(makePnr());
  ASSERT_FALSE(pnr->getError() == orvNoError);
  EXPECT_EQ(pnr->getError()->getCode(), 202u);
  EXPECT_STREQ(pnr->getError()->getFileName(), "src\\libPnr.orvane\\OrvPnrOperand");
  korvel::testing::failingAllocationSize = 0;
}

TEST(OrvNamedOperand, NoiseOperandsPrintTheirTablesEntryByEntry) {
  std::ostringstream nraText;
  OrvNraOperand(2, 3, kSigmas, 0.75f, 5, true).print(nraText);
  EXPECT_EQ(nraText.str(),
            "OrvNraOperand\n"
            "  name        = nra\n"
            "  type        = ORV_NRA_OPERAND\n"
            "  WindowSize  = 5\n"
            "  ScaleFactor = 0.75\n"
            "  NoiseData = \n"
            "    0:  1.5  3.5  5.5 \n"
            "    1:  2.5  4.5  6.5 \n");

  std::unique_ptr<OrvPnrOperand> pnr(makePnr());
  std::ostringstream pnrText;
  pnr->print(pnrText);
  EXPECT_EQ(pnrText.str(),
            "OrvPnrOperand\n"
            "  name            = pnr\n"
            "  type            = ORV_PNR_OPERAND\n"
            "  WindowSize      = 7\n"
            "  Num Pyr Levels  = 4\n"
            "  Num Skip Levels = 1\n"
            "  ScaleFactor     = 0.5\n"
            "  Pyramid Noise Factor = 1.25\n"
            "  Mode = 2\n"
            "  Nodes3DLut = 17\n"
            "  LumFactor = 0.75\n"
            "  ChrFactor = 1.5\n"
            "  ScrubScaleFactor = 2.25\n"
            "  ProfilePath = p.icc\n"
            "  NoiseData = \n"
            "    0:  1.5  3.5  5.5 \n"
            "    1:  2.5  4.5  6.5 \n"
            "  FUGCData = \n"
            "    0:   10   30 \n"
            "    1:   20   40 \n");
  std::ostringstream blankText;
  OrvPnrOperand().print(blankText);
  EXPECT_NE(blankText.str().find("  NoiseData = NULL\n  FUGCData = NULL\n"), std::string::npos);
}

}  // namespace orv_named_operand_test
