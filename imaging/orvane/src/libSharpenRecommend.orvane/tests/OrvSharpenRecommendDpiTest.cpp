// The sharpening recommendation's record, its parameter file (text and
// byte image) and the JPEG quality estimate.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "OrvSharpenRecommendDpi.h"
#include "orvEstimateJpegQuality.h"
#include "orvInnermostMessage.h"
#include "orvNoError.h"
#include "temp_dir.h"

namespace orv_sharpen_recommend_dpi_test {

std::string printed(const OrvSharpenRecommendParams &params) {
  std::ostringstream out;
  out << params;
  return out.str();
}

}  // namespace orv_sharpen_recommend_dpi_test

using orv_sharpen_recommend_dpi_test::printed;

TEST(OrvSharpenRecommendParams, DefaultsPrintUnderTheirLabels) {
  EXPECT_EQ(printed(OrvSharpenRecommendParams()),
            "OrvSharpenRecommendParams:\n"
            " ISO_COEFFICIENT_1 = 2.1658\n"
            " ISO_COEFFICIENT_2 = 0.3777\n"
            " Q_FACTOR_COEFFICIENT = 0.0054\n"
            " SHADOW_DELTA_COEFFICIENT = 0.00029\n"
            " FOCAL_LENGTH_COEFFICIENT = 0.2145\n"
            " RESAMPLE_FACTOR_COEFFICIENT = 0.2509\n"
            " BALANCE_COEFFICIENT = 0.001235\n"
            " GRAY_POINT = 1679\n");
}

TEST(OrvSharpenRecommendParams, ACopyOwnsItsTexts) {
  OrvSharpenRecommendParams source;
  source.key = "k";
  source.version = "v";
  source.errorLine = 4;
  OrvSharpenRecommendParams copy = source;
  copy.key += "x";
  copy.version = "w";
  EXPECT_EQ(source.key, "k");
  EXPECT_EQ(source.version, "v");
  EXPECT_EQ(copy.errorLine, 4);
}

TEST(OrvSharpenRecommendDpi, ReadsEveryKeyInAnyCase) {
  korvel::testing::TempDir dir;
  const auto path = dir.write("a.dpi",
                              "# comment\nkey = sharpenRecommend-a\nVERSION = 1.0 beta\nIso_Coefficient_1 = 1.5\n"
                              "iso_coefficient_2 = 0.25\nq_factor_coefficient = 0.01\nshadow_delta_coefficient = 2e-4\n"
                              "focal_length_coefficient = 0.3\nresample_factor_coefficient = 0.5\n"
                              "balance_coefficient = 0.002\ngray_point = 1500\nunknown = 7\n");
  OrvSharpenRecommendDpi dpi(path.string());
  ASSERT_TRUE(dpi.getError() == orvNoError) << orvInnermostMessage(dpi.getError());
  const OrvSharpenRecommendParams &p = dpi.params;
  EXPECT_EQ(p.key, "sharpenRecommend-a");
  EXPECT_EQ(p.version, "1.0 beta");
  EXPECT_EQ(p.iso_coefficient_1, 1.5);
  EXPECT_EQ(p.iso_coefficient_2, 0.25);
  EXPECT_EQ(p.q_factor_coefficient, 0.01);
  EXPECT_EQ(p.shadow_delta_coefficient, 2e-4);
  EXPECT_EQ(p.focal_length_coefficient, 0.3);
  EXPECT_EQ(p.resample_factor_coefficient, 0.5);
  EXPECT_EQ(p.balance_coefficient, 0.002);
  EXPECT_EQ(p.gray_point, 1500);
  EXPECT_EQ(p.errorLine, 0);
  std::ostringstream out;
  dpi.print(out);
  EXPECT_EQ(out.str().rfind("# OrvSharpenRecommendDpi:\nOrvSharpenRecommendParams:\n", 0), 0u);
  EXPECT_NE(out.str().find(" GRAY_POINT = 1500\n"), std::string::npos);
}

TEST(OrvSharpenRecommendDpi, RefusesFilesThatDoNotRead) {
  korvel::testing::TempDir dir;
  struct Case {
    const char *text;
    const char *message;
  };
  const Case cases[] = {
      {"key = k\nversion = 1\niso_coefficient_1 = 1\nq_factor_coefficient = many\n", "at line 4"},
      {"gray_point = x\n", "at line 1"},
  };
  for (const Case &c : cases) {
    const auto path = dir.write("bad.dpi", c.text);
    OrvSharpenRecommendDpi dpi;
    dpi.params.iso_coefficient_1 = 9.0;
    const OrvErrorPtr error = dpi.readAscii(path.string());
    ASSERT_FALSE(error == orvNoError) << c.text;
    EXPECT_EQ(error->getCode(), 301u);
    EXPECT_EQ(orvInnermostMessage(error), "Error reading '" + path.string() + "' " + c.message);
    EXPECT_EQ(dpi.params.iso_coefficient_1, 9.0) << "the file's values are not taken";
  }
  const std::string missing = (dir / "none.dpi").string();
  const OrvErrorPtr error = OrvSharpenRecommendDpi().readAscii(missing);
  EXPECT_EQ(error->getCode(), 301u);
  EXPECT_EQ(orvInnermostMessage(error), "Can't open '" + missing + "'.");
}

TEST(OrvSharpenRecommendDpi, ByteImageCarriesEverythingButTheGrayPoint) {
  OrvSharpenRecommendDpi source;
  source.setKey("base");
  source.setFlag(true);
  source.params.key = "k";
  source.params.version = "v12";
  source.params.iso_coefficient_1 = 1.25;
  source.params.balance_coefficient = -3.5;
  source.params.gray_point = 2000;
  ASSERT_EQ(source.byteSize(), 4u + 1u + 3u + 60u);
  std::vector<unsigned char> bytes(source.byteSize());
  ASSERT_TRUE(source.copyToBytes(bytes.data()) == orvNoError);
  EXPECT_EQ(bytes[5], 1u) << "the flag after the base key";

  OrvSharpenRecommendDpi copy;
  ASSERT_TRUE(copy.initializeFromBytes(bytes.data()) == orvNoError);
  EXPECT_EQ(copy.getKey(), "base");
  EXPECT_TRUE(copy.getFlag());
  EXPECT_EQ(copy.params.key, "k");
  EXPECT_EQ(copy.params.version, "v12");
  EXPECT_EQ(copy.params.iso_coefficient_1, 1.25);
  EXPECT_EQ(copy.params.balance_coefficient, -3.5);
  EXPECT_EQ(copy.params.gray_point, 1679);

  for (const OrvErrorPtr &error : {source.copyToBytes(nullptr), copy.initializeFromBytes(nullptr)}) {
    EXPECT_EQ(error->getCode(), 105u);
    EXPECT_EQ(orvInnermostMessage(error), "pBytes parameter is NULL");
  }
}

TEST(orvEstimateJpegQuality, InvertsTheCommonQualityScaling) {
  const std::uint8_t reference[64] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                                      14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                                      18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                                      49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
  std::uint8_t ones[64];
  std::uint8_t maxes[64];
  std::uint8_t quality75[64];
  std::uint8_t quality25[64];
  for (int i = 0; i < 64; ++i) {
    ones[i] = 1;
    maxes[i] = 255;
    // The common scaling: percent 50 at quality 75, 200 at quality 25.
    quality75[i] = static_cast<std::uint8_t>((reference[i] * 50 + 50) / 100);
    const int scaled = (reference[i] * 200 + 50) / 100;
    quality25[i] = static_cast<std::uint8_t>(scaled > 255 ? 255 : scaled);
  }
  EXPECT_NEAR(orvEstimateJpegQuality(reference), 50.0, 1e-9);
  EXPECT_NEAR(orvEstimateJpegQuality(ones), 99.80, 0.005);
  EXPECT_NEAR(orvEstimateJpegQuality(maxes), 50.0 / 255.0, 1e-9);
  EXPECT_NEAR(orvEstimateJpegQuality(quality75), 75.0, 0.5);
  EXPECT_NEAR(orvEstimateJpegQuality(quality25), 25.0, 0.5);
}
