// The digital scene balance over the authored parameter folders: a neutral
// frame reaches it in the encoding of its source (slides in ROMM12, camera
// frames de-rendered to ERIMM12) and must be read at its exposure, so that
// a normally exposed frame keeps its level and a frame one stop under is
// brought up by most of that stop, with no colour shift either way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include "OrvDSbaCapability.h"
#include "OrvSamplePicture.h"
#include "OrvSceneOfOrderFixture.h"
#include "orvNoError.h"

namespace orv_dsba_authored_data_test {

namespace fs = std::filesystem;

// The rendering's exposure scale: 1000 units a decade.
constexpr double kUnitsPerDecade = 1000.0;

double rommCode(double light) { return 4095.0 * (light < 0.001953 ? 16.0 * light : std::pow(light, 1 / 1.8)); }
double erimmCode(double light) { return 4095.0 * (std::log10(std::max(light, 0.001)) + 3.0) / 5.5; }

struct Source {
  const char *name;
  std::int32_t sourceType;
  double (*code)(double);
};

class DSbaOverAuthoredData : public orv_testing::OrvSceneOfOrderFixture,
                             public ::testing::WithParamInterface<Source> {
 protected:
  DSbaOverAuthoredData() : OrvSceneOfOrderFixture("dsba") {}
  void SetUp() override {
    OrvSceneOfOrderFixture::SetUp();
    for (const char *folder : {"dsba", "common"})
      fs::copy(fs::path(KORVEL_ORVANE_PARAMETERS) / folder, dir / "install" / "dataPathItems" / folder,
               fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const OrvErrorPtr installed = OrvDSbaCapability::initialize();
    ASSERT_TRUE(installed == orvNoError) << messageOf(installed);
    OrvSceneContextPtr context;
    ASSERT_TRUE(frame->getSceneContext(context) == orvNoError);
    const std::int32_t sourceType = GetParam().sourceType;
    context->insert("sourceType", 4, &sourceType, true);
  }
  void TearDown() override {
    OrvDSbaCapability::terminate();
    OrvSceneOfOrderFixture::TearDown();
  }
  // The balance's shifts of a neutral frame exposed `stops` from normal: a
  // grey ramp from 4 % to 40 % across, an 18 % grey band over the middle
  // third of the rows.
  void shiftsOf(double stops, std::int16_t shifts[3]) {
    orv_testing::OrvSamplePicture picture(240, 160, ORV_BAND_INTERLEAVED);
    picture.data.metric = ORV_ROM12;
    const double exposure = std::pow(2.0, stops);
    picture.fill([&](int x, int y, int) {
      const double reflectance = y >= 160 / 3 && y < 2 * 160 / 3 ? 0.18 : 0.04 * std::pow(10.0, x / 239.0);
      return static_cast<int>(std::lround(std::min(4095.0, GetParam().code(reflectance * exposure))));
    });
    OrvDSbaCapabilityPtr dsba;
    ASSERT_TRUE(OrvDSbaCapability::acquire(frame, "dsba", dsba) == orvNoError);
    ASSERT_TRUE(dsba->analyze(frame, picture.data) == orvNoError);
    ASSERT_TRUE(dsba->getShifts(shifts) == orvNoError);
  }
};

TEST_P(DSbaOverAuthoredData, ANormalNeutralFrameKeepsItsLevelAndAnUnderexposedOneIsBroughtUp) {
  std::int16_t normal[3] = {}, under[3] = {};
  shiftsOf(0.0, normal);
  shiftsOf(-1.0, under);
  const double stop = kUnitsPerDecade * std::log10(2.0);
  // Within a third of a stop of where it was exposed.
  for (std::int16_t shift : normal) EXPECT_LE(std::abs(shift), stop / 3) << shift;
  // Most of the stop back, the same on every channel.
  EXPECT_GE(under[1], 2 * stop / 3);
  EXPECT_LE(under[1], 1.2 * stop);
  for (int c = 0; c < 3; ++c) {
    EXPECT_LE(std::abs(normal[c] - normal[1]), 10) << c;
    EXPECT_LE(std::abs(under[c] - under[1]), 10) << c;
  }
}

INSTANTIATE_TEST_SUITE_P(Sources, DSbaOverAuthoredData,
                         ::testing::Values(Source{"Slide", 3, &rommCode}, Source{"Camera", 5, &erimmCode}),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace orv_dsba_authored_data_test
