// The colour-correction exports: the kernel in place under both names, the
// reversal export's profile step, and failures answered with codes and log
// blocks, planes untouched.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "PIExports.h"
#include "colNegKernel.h"
#include "piPixelSession.h"

namespace pi_color_correct_exports_test {

using Planes = std::vector<std::uint16_t>;
using Table = std::vector<std::uint32_t>;
using pi_pixel_session::PIPixelSession;

constexpr std::int32_t kWidth = 11;
constexpr std::int32_t kHeight = 7;
constexpr std::size_t kSamples = 3 * kWidth * kHeight;

Planes ramp() {
  Planes p(kSamples);
  for (std::size_t i = 0; i < p.size(); ++i) p[i] = static_cast<std::uint16_t>((i * 389 + 50) % 4096);
  return p;
}

Table curve() {
  Table t(16384);
  for (std::size_t i = 0; i < t.size(); ++i) t[i] = static_cast<std::uint32_t>((i % 4096) * 3 / 2);
  return t;
}

PIColorCorrectParams record() {
  PIColorCorrectParams p{};
  const std::int16_t m[3][3] = {{30000, -3000, 1000}, {-2000, 28000, 500}, {0, -4000, 32000}};
  for (int o = 0; o < 3; ++o)
    for (int j = 0; j < 4; ++j) {
      for (int i = 0; i < 3; ++i) p.coefficients[o][i][j] = m[o][i];
      p.offsets[o][j] = static_cast<std::int16_t>(20 * o);
    }
  return p;
}

Planes kernel(Planes planes, const Table &table) {
  PIColorCorrectParams p = record();
  colNegKernel(planes.data(), kWidth, kHeight, p, table.data());
  return planes;
}

using ColNegExport = std::int32_t (*)(std::uint16_t *, std::int32_t, std::int32_t, PIColorCorrectParams *,
                                      const std::uint32_t *);
const ColNegExport kColNegExports[] = {PIColorCorrectColNegPlanarScan, PIColorCorrectColNegPlanarSave};

TEST_F(PIPixelSession, BothColourNegativeExportsCorrectInPlace) {
  const Table table = curve();
  for (const ColNegExport correct : kColNegExports) {
    Planes planes = ramp();
    PIColorCorrectParams p = record();
    EXPECT_EQ(correct(planes.data(), kWidth, kHeight, &p, table.data()), 0);
    EXPECT_EQ(planes, kernel(ramp(), table));
    EXPECT_EQ(static_cast<std::uint16_t>(p.kernelConstants[2][3]), 0xF003) << "the record receives the constants";
  }
  EXPECT_EQ(log().find("Error"), std::string::npos);
}

TEST_F(PIPixelSession, ColourNegativeExportsAnswer99ForMissingArgumentsAndTouchNothing) {
  const Table table = curve();
  for (const ColNegExport correct : kColNegExports) {
    Planes planes = ramp();
    PIColorCorrectParams p = record();
    EXPECT_EQ(correct(planes.data(), kWidth, kHeight, nullptr, table.data()), 99);
    EXPECT_EQ(correct(planes.data(), kWidth, kHeight, &p, nullptr), 99);
    EXPECT_EQ(correct(nullptr, kWidth, kHeight, &p, table.data()), 99);
    // More than the DLL's 32-bit sizes can count: refused before any read.
    EXPECT_EQ(correct(planes.data(), 20000, 20000, &p, table.data()), 99);
    EXPECT_EQ(planes, ramp());
    // Nothing to correct needs neither planes nor table.
    EXPECT_EQ(correct(nullptr, 0, kHeight, &p, nullptr), 0);
  }
  const std::string text = log();
  EXPECT_NE(text.find("\n\nColorCorrectPlanar Error\nAn unknown exception was caught.\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("DroskError"), std::string::npos) << "these exports have no DroskError clause";
}

TEST_F(PIPixelSession, ReversalWithoutATableAppliesOnlyTheProfile) {
  Planes planes = ramp();
  ASSERT_EQ(PIColorCorrectColRevPlanar(planes.data(), kWidth, kHeight, nullptr, nullptr), 0) << log();
  EXPECT_NE(planes, ramp());
  for (const std::uint16_t s : planes) EXPECT_LE(s, 4095);
  // The same again gives the same.
  Planes again = ramp();
  ASSERT_EQ(PIColorCorrectColRevPlanar(again.data(), kWidth, kHeight, nullptr, nullptr), 0);
  EXPECT_EQ(again, planes);
}

TEST_F(PIPixelSession, ReversalWithATableCorrectsFirstThenAppliesTheProfile) {
  const Table table = curve();
  Planes expected = kernel(ramp(), table);
  ASSERT_EQ(PIColorCorrectColRevPlanar(expected.data(), kWidth, kHeight, nullptr, nullptr), 0);
  Planes planes = ramp();
  PIColorCorrectParams p = record();
  ASSERT_EQ(PIColorCorrectColRevPlanar(planes.data(), kWidth, kHeight, &p, table.data()), 0) << log();
  EXPECT_EQ(planes, expected);
}

TEST_F(PIPixelSession, ReversalRefusesAnUnusableProfileBeforeTouchingThePlanes) {
  ASSERT_EQ(open(u"\\Config\\ColorCorrection\\Rpd.pf", u"\\Config\\ColorCorrection\\sRGB.pf", nullptr), 0);
  const Table table = curve();
  Planes planes = ramp();
  PIColorCorrectParams p = record();
  EXPECT_EQ(PIColorCorrectColRevPlanar(planes.data(), kWidth, kHeight, &p, table.data()), 98);
  EXPECT_EQ(planes, ramp()) << "the correction did not run either";
  const std::string text = log();
  EXPECT_NE(text.find("\n\nColorCorrectColRevPlanar Error\nAn DroskError exception was thrown: \n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("The reversal profile 'Not used' gives no usable colour transform"), std::string::npos) << text;
}

TEST_F(PIPixelSession, ReversalOfAnEmptyPictureDoesNothing) {
  EXPECT_EQ(PIColorCorrectColRevPlanar(nullptr, 0, 5, nullptr, nullptr), 0) << log();
}

}  // namespace pi_color_correct_exports_test
