#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "OrvBlackPrintingCapability.h"
#include "OrvGainOffsetCapability.h"
#include "OrvNeutralGammaAdjustCapability.h"
#include "OrvSceneOfOrderFixture.h"
#include "orvNoError.h"
#include "orvPackedBytes.h"

namespace orv_point_adjust_test {

class OrvPointAdjustTest : public orv_testing::OrvSceneOfOrderFixture {
 protected:
  OrvPointAdjustTest() : OrvSceneOfOrderFixture("blackPrinting") {}
  // A file of one member's folder, and the engine's form of its path.
  std::string write(const std::string &folder, const std::string &text) {
    dir.write("install/dataPathItems/" + folder + "/" + folder + ".dpi", text);
    return orvInstallFolder() + "\\dataPathItems\\" + folder + "\\" + folder + ".dpi";
  }
  template <class Dpi>
  Dpi read(const std::string &folder, const std::string &text) {
    return Dpi(write(folder, text));
  }
};

TEST_F(OrvPointAdjustTest, ReadingTheBlackPrintingFile) {
  const auto dpi = read<OrvBlackPrintingDPI>(
      "blackPrinting",
      "# comment\n   # indented comment\n\nKEY = " + std::string(40, 'k') + "\nVERSION = v2\n"
      "luma_threshold = 0.9\nRATIO = 0.45abc\nCHROMA_THRESHOLD_MAX =12\nLUMA_THRESHOLD_MAX = 99999\n"
      "*other = 1\nUNKNOWN = 5\nRATIO = 0.5\n");
  ASSERT_EQ(dpi.getError(), orvNoError) << messageOf(dpi.getError());
  EXPECT_EQ(dpi.dpiKey, std::string(31, 'k'));
  EXPECT_EQ(dpi.version, "v2");
  EXPECT_EQ(dpi.params.m_lumaThreshold, 0.3) << "a lower-case name is no key";
  EXPECT_EQ(dpi.params.m_ratio, 0.5) << "the last one wins";
  EXPECT_EQ(dpi.params.m_chromaThresholdMax, 12);
  EXPECT_EQ(dpi.params.m_lumaThresholdMax, 32767);
  EXPECT_EQ(dpi.params.m_chromaThreshold, 0.1);
}

TEST_F(OrvPointAdjustTest, BadLinesStopTheReadWithTheirNumber) {
  struct Case {
    const char *text;
    int line;
  };
  const Case cases[] = {
      {"# one\n# two\nRATIO = letters\n", 3},
      {"RATIO= 0.4\n", 1},
      {"\n*starred\n", 2},
      {"LUMA_THRESHOLD_MAX = x\n", 1},
  };
  for (const Case &one : cases) {
    const std::string path = write("blackPrinting", one.text);
    const OrvBlackPrintingDPI dpi(path);
    ASSERT_NE(dpi.getError(), orvNoError) << one.text;
    EXPECT_EQ(dpi.getError()->getCode(), 301u);
    EXPECT_EQ(messageOf(dpi.getError()), "Function: OrvBlackPrintingDPI::readAscii: Error in line " +
                                             std::to_string(one.line) + " of '" + path +
                                             "' during OrvBlackPrintingDPI::readAscii")
        << one.text;
  }
  const OrvGainOffsetDPI missing(orvInstallFolder() + "\\none.dpi");
  EXPECT_EQ(messageOf(missing.getError()),
            "Function: OrvGainOffsetDPI::readAscii: Can't open '" + orvInstallFolder() + "\\none.dpi'.");
  // An overlong line: its first 255 characters are dropped uncounted.
  const auto overlong = read<OrvBlackPrintingDPI>("blackPrinting", std::string(255, 'z') + "RATIO = 0.25\n");
  ASSERT_EQ(overlong.getError(), orvNoError);
  EXPECT_EQ(overlong.params.m_ratio, 0.25);
}

TEST_F(OrvPointAdjustTest, GainOffsetKeysSetOnlyTheirOwnField) {
  const auto only = read<OrvGainOffsetDPI>("gainOffset", "SHADOW_THRESHOLD = 7\n");
  ASSERT_EQ(only.getError(), orvNoError);
  EXPECT_EQ(only.params.m_shadowThreshold, 7);
  EXPECT_EQ(only.params.m_highlightThreshold, 250);
  EXPECT_EQ(only.params.m_bApplyFilter, 1);
  EXPECT_EQ(read<OrvGainOffsetDPI>("gainOffset", "APPLY_FILTER = 2\n").params.m_bApplyFilter, 1);
  EXPECT_EQ(read<OrvGainOffsetDPI>("gainOffset", "APPLY_FILTER = 0\n").params.m_bApplyFilter, 0);
  EXPECT_EQ(read<OrvNeutralGammaAdjustDPI>("neutralGammaAdjust", "CITRAS_SCALAR = 1.5\n").params.m_citrasScalar, 1.5);
}

TEST_F(OrvPointAdjustTest, ByteImagesHaveTheirSizesAndOffsets) {
  OrvBlackPrintingDPI black;
  black.dpiKey = "bk";
  black.version = "bv";
  black.params.m_lumaThresholdMax = -3;
  black.params.m_ratio = 0.125;
  ASSERT_EQ(black.byteSize(), 104u);
  std::vector<unsigned char> bytes(104, 0xEE);
  ASSERT_EQ(black.copyToBytes(bytes.data()), orvNoError);
  EXPECT_STREQ(reinterpret_cast<const char *>(bytes.data()), "bk");
  EXPECT_STREQ(reinterpret_cast<const char *>(bytes.data() + 32), "bv");
  std::int16_t lumaMax = 0;
  std::memcpy(&lumaMax, bytes.data() + 64 + 8, 2);
  EXPECT_EQ(lumaMax, -3);
  double ratio = 0;
  std::memcpy(&ratio, bytes.data() + 64 + 32, 8);
  EXPECT_EQ(ratio, 0.125);
  EXPECT_EQ(bytes[64 + 10], 0) << "padding is zero";
  OrvBlackPrintingDPI back;
  ASSERT_EQ(back.initializeFromBytes(bytes.data()), orvNoError);
  EXPECT_EQ(back.dpiKey, "bk");
  EXPECT_EQ(back.params.m_ratio, 0.125);
  EXPECT_EQ(back.params.m_lumaThresholdMax, -3);

  OrvNeutralGammaAdjustDPI gamma;
  EXPECT_EQ(gamma.byteSize(), 120u);
  OrvGainOffsetDPI gain;
  gain.params.m_highlightThreshold = 240;
  gain.params.m_bApplyFilter = 0;
  ASSERT_EQ(gain.byteSize(), 104u);
  std::vector<unsigned char> gainBytes(104, 0xEE);
  ASSERT_EQ(gain.copyToBytes(gainBytes.data()), orvNoError);
  EXPECT_EQ(gainBytes[64 + 34], 0);
  std::int16_t highlight = 0;
  std::memcpy(&highlight, gainBytes.data() + 64 + 26, 2);
  EXPECT_EQ(highlight, 240);
  gainBytes[64 + 34] = 7;
  OrvGainOffsetDPI gainBack;
  ASSERT_EQ(gainBack.initializeFromBytes(gainBytes.data()), orvNoError);
  EXPECT_EQ(gainBack.params.m_bApplyFilter, 1);
  EXPECT_EQ(messageOf(gain.copyToBytes(nullptr)), "Function: OrvGainOffsetDPI::copyToBytes: pBytes parameter is NULL");
}

TEST_F(OrvPointAdjustTest, InstalledRecordsReachEveryNewScene) {
  write("blackPrinting", "# only comments\n");
  ASSERT_EQ(OrvBlackPrintingCapability::initialize(), orvNoError);
  write("neutralGammaAdjust", "KEY = g\nLOW_THRESHOLD = 0.5\n");
  ASSERT_EQ(OrvNeutralGammaAdjustCapability::initialize(), orvNoError);
  DroskSmartPtr<OrvNeutralGammaAdjustCapability> gamma;
  ASSERT_EQ(OrvNeutralGammaAdjustCapability::acquire(frame, "gammaAdjust", gamma), orvNoError);
  OrvNeutralGammaAdjustParams record;
  ASSERT_EQ(gamma->getParams(record), orvNoError);
  EXPECT_EQ(record.m_lowThreshold, 0.5);
  EXPECT_EQ(record.m_highThreshold, 2.0);

  // A file that does not read stores nothing; capabilities run with the
  // defaults and report no error.
  write("gainOffset", "WHITE_OFFSET_PERCENT = bad\n");
  const OrvErrorPtr failed = OrvGainOffsetCapability::initialize();
  ASSERT_NE(failed, orvNoError);
  EXPECT_EQ(failed->getCode(), 301u);
  DroskSmartPtr<OrvGainOffsetCapability> gain;
  ASSERT_EQ(OrvGainOffsetCapability::acquire(frame, "gainOffset", gain), orvNoError);
  OrvGainOffsetParams gainRecord;
  ASSERT_EQ(gain->getParams(gainRecord), orvNoError);
  EXPECT_EQ(gainRecord.m_whiteOffsetPercent, 0.1);

  orvInstallFolder().clear();
  EXPECT_EQ(messageOf(OrvBlackPrintingCapability::initialize()),
            "Function: OrvBlackPrintingCapabiltyImpl::initialize: Can't find install directory.");
  orvEngineCache = nullptr;
  OrvBlackPrintingCapability noCache(frame, "blackPrint", nullptr);
  orvEngineCache = cache;
  EXPECT_EQ(messageOf(noCache.getError()),
            "Function: OrvBlackPrintingCapabilityImpl::OrvBlackPrintingCapabilityImpl: Orvane cache does not exist.");
}

TEST_F(OrvPointAdjustTest, ExportAndDumps) {
  OrvBlackPrintingParams given;
  given.m_ratio = 0.75;
  OrvBlackPrintingCapability capability(frame, "blackPrint", &given);
  OrvCapabilityParameterPackPtr pack;
  ASSERT_EQ(capability.exportPack(pack), orvNoError);
  EXPECT_EQ(pack->getName(), "blackPrinting");
  ASSERT_EQ(pack->getNumberOfOperands(), 1);
  OrvOperandPtr first;
  ASSERT_EQ(pack->getNthOperand(0, first), orvNoError);
  auto *operand = dynamic_cast<OrvBlackPrintingOperand *>(first.get());
  ASSERT_NE(operand, nullptr);
  EXPECT_EQ(operand->getType(), 830);
  EXPECT_EQ(operand->params.m_ratio, 0.75);

  const std::string record =
      "OrvBlackPrintingParams:\n  m_lumaThreshold = 0.3\n  m_lumaThresholdMax = 25\n  m_chromaThreshold = 0.1\n"
      "  m_chromaThresholdMax = 10\n  m_ratio = 0.75\n";
  std::ostringstream facade;
  capability.print(facade);
  EXPECT_EQ(facade.str(), "#Begin OrvBlackPrintingCapability Version = 01.01\n" + record +
                              "#End OrvBlackPrintingCapability\n");
  std::ostringstream operandText;
  operand->print(operandText);
  EXPECT_EQ(operandText.str(),
            "OrvBlackPrintingOperand\n  name = blackPrinting\n  type = ORV_BLACK_PRINTING_OPERAND\n  params = " + record);
  OrvBlackPrintingDPI dpi;
  dpi.params = given;
  dpi.dpiKey = "k";
  dpi.version = "v";
  std::ostringstream dpiText;
  dpi.print(dpiText);
  EXPECT_EQ(dpiText.str(), "OrvBlackPrintingDPI   Version v Key k\n" + record + "\n");
  OrvGainOffsetDPI gain;
  std::ostringstream gainText;
  gain.print(gainText);
  EXPECT_NE(gainText.str().find(" :\n  Version  Key \nOrvGainOffsetParams:\n"), std::string::npos) << gainText.str();
  EXPECT_NE(gainText.str().find("  m_bApplyFilter = 1\n"), std::string::npos);
}

TEST_F(OrvPointAdjustTest, OperandsRoundTripAndCopy) {
  OrvGainOffsetParams record;
  record.m_shadowThreshold = 9;
  record.m_bApplyFilter = 0;
  OrvGainOffsetOperand operand(record);
  const auto bytes = orvPackedBytes(operand);
  OrvGainOffsetOperand back;
  ASSERT_EQ(back.unpackFromBytes(bytes.data(), static_cast<std::int32_t>(bytes.size())), 0);
  EXPECT_EQ(back.params.m_shadowThreshold, 9);
  EXPECT_EQ(back.params.m_bApplyFilter, 0);
  EXPECT_EQ(back.params.m_highlightThreshold, 250);
  OrvOperand *copy = nullptr;
  ASSERT_EQ(operand.dup(copy), orvNoError);
  OrvOperandPtr held(copy);
  EXPECT_EQ(orvPackedBytes(*held), bytes);
  EXPECT_EQ(OrvNeutralGammaAdjustOperand().params.m_meanHighThresholdPercent, 39.84);
}

}  // namespace orv_point_adjust_test

namespace orv_point_adjust_test {

// The authored files hold the library's defaults but where they say why not.
TEST_F(OrvPointAdjustTest, TheShippedFilesHoldTheDefaults) {
  const std::filesystem::path shipped(KORVEL_ORVANE_PARAMETERS);
  const auto shippedPath = [&](const char *word) {
    return (shipped / word / (std::string(word) + ".dpi")).string();
  };
  const auto bytesOf = [](OrvDPI &dpi) {
    std::vector<unsigned char> bytes(dpi.byteSize());
    EXPECT_EQ(dpi.copyToBytes(bytes.data()), orvNoError);
    return std::vector<unsigned char>(bytes.begin() + 64, bytes.end());
  };
  OrvBlackPrintingDPI black(shippedPath("blackPrinting")), blackDefaults;
  ASSERT_EQ(black.getError(), orvNoError) << messageOf(black.getError());
  EXPECT_EQ(bytesOf(black), bytesOf(blackDefaults));
  // The gamma adjustment's file sets its mean window for the sRGB frames
  // that reach it; everything else is the library's default.
  OrvNeutralGammaAdjustDPI gamma(shippedPath("neutralGammaAdjust")), gammaDefaults;
  ASSERT_EQ(gamma.getError(), orvNoError) << messageOf(gamma.getError());
  EXPECT_EQ(gamma.params.m_meanLowThresholdPercent, 39.06);
  EXPECT_EQ(gamma.params.m_meanHighThresholdPercent, 65.0);
  gammaDefaults.params.m_meanLowThresholdPercent = 39.06;
  gammaDefaults.params.m_meanHighThresholdPercent = 65.0;
  EXPECT_EQ(bytesOf(gamma), bytesOf(gammaDefaults));
  OrvGainOffsetDPI gain(shippedPath("gainOffset")), gainDefaults;
  ASSERT_EQ(gain.getError(), orvNoError) << messageOf(gain.getError());
  EXPECT_EQ(bytesOf(gain), bytesOf(gainDefaults));
}

}  // namespace orv_point_adjust_test
