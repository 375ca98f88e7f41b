// The shipped noise-table folder as the engine installs it: start-up reads
// its tables and rules (passing over the develop pipeline's table in its
// sub-folder), each kind of scene gets the table of its film, and a scene
// the rules do not know gets the default.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>

#include "OrvNoiseTableCapability.h"
#include "OrvNoiseTableCapabilityImpl.h"
#include "OrvSceneOfOrderFixture.h"
#include "orvEngineState.h"
#include "orvInnermostMessage.h"
#include "orvNoError.h"

namespace shipped_noise_tables_test {

namespace fs = std::filesystem;

OrvSceneContextPtr sceneOf(std::optional<std::int32_t> sourceType, std::optional<std::int32_t> filmIso) {
  OrvSceneContextPtr context(new OrvSceneContext());
  if (sourceType) context->insert("sourceType", 4, &*sourceType, true);
  if (filmIso) context->insert("filmIso", 4, &*filmIso, true);
  return context;
}

class ShippedNoiseTablesTest : public orv_testing::OrvSceneOfOrderFixture {
 protected:
  ShippedNoiseTablesTest() : OrvSceneOfOrderFixture("noiseTable") {}
  void SetUp() override {
    OrvSceneOfOrderFixture::SetUp();
    fs::remove_all(folder());
    fs::copy(KORVEL_SHIPPED_NOISE_TABLE_FOLDER, folder(), fs::copy_options::recursive);
  }
  fs::path folder() const { return dir / "install" / "dataPathItems" / "noiseTable"; }
};

}  // namespace shipped_noise_tables_test

using shipped_noise_tables_test::sceneOf;
using shipped_noise_tables_test::ShippedNoiseTablesTest;

TEST_F(ShippedNoiseTablesTest, EachSceneGetsTheTableOfItsFilm) {
  ASSERT_TRUE(std::filesystem::exists(folder() / "native" / "negative35-0100.tbl"));
  const OrvErrorPtr installed = OrvNoiseTableCapability::initialize();
  ASSERT_TRUE(installed == orvNoError) << orvInnermostMessage(installed);

  struct Case {
    std::optional<std::int32_t> sourceType, filmIso;
    const char *key;
  };
  const Case cases[] = {
      {1, 100, "noiseTable-negative35-0100"},
      {1, 150, "noiseTable-negative35-0100"},
      {1, 151, "noiseTable-negative35-0200"},
      {1, 400, "noiseTable-negative35-0400"},
      {1, 1200, "noiseTable-negative35-0800"},
      {1, 3200, "noiseTable-negative35-1600"},
      {1, std::nullopt, "noiseTable-negative35-0200"},  // speed unknown
      {2, 800, "noiseTable-negativeAPS-0800"},
      {9, 50, "noiseTable-negative120-0100"},
      {11, 1600, "noiseTable-negative110-1600"},
      {11, 0, "noiseTable-negative110-0200"},
      {3, 100, "noiseTable-chrome35"},
      {4, std::nullopt, "noiseTable-chromeAPS"},
      {10, 400, "noiseTable-chrome120"},
      {12, 200, "noiseTable-chrome110"},
      {5, 100, "noiseTable-default"},  // a digital camera
      {8, std::nullopt, "noiseTable-default"},
      {std::nullopt, 400, "noiseTable-default"},
      {std::nullopt, std::nullopt, "noiseTable-default"},
  };
  for (const Case &c : cases) {
    const std::string what = std::to_string(c.sourceType.value_or(-1)) + "/" + std::to_string(c.filmIso.value_or(-1));
    OrvNoiseTablePtr table;
    const OrvErrorPtr error = OrvNoiseTableCapability::getNoiseTable(sceneOf(c.sourceType, c.filmIso), table);
    ASSERT_TRUE(error == orvNoError) << what << ": " << orvInnermostMessage(error);
    ASSERT_TRUE(table) << what;
    EXPECT_EQ(table->getKey(), c.key) << what;
    EXPECT_EQ(table->getCodeCount(), 4096) << what;
    EXPECT_EQ(table->getBands(), 3) << what;
  }
}

TEST_F(ShippedNoiseTablesTest, TablesFollowTheGrainModel) {
  ASSERT_TRUE(OrvNoiseTableCapability::initialize() == orvNoError);
  OrvNoiseTablePtr iso400, iso100;
  ASSERT_TRUE(OrvNoiseTableCapability::getNoiseTable(sceneOf(1, 400), iso400) == orvNoError);
  ASSERT_TRUE(OrvNoiseTableCapability::getNoiseTable(sceneOf(1, 100), iso100) == orvNoError);
  const float *const v = iso400->getValues();
  const auto at = [&](int band, int code) { return v[band * 4096 + code]; };
  // ISO 400 doubles the ISO 100 film: red 2 x (2.0 + 0.25 sqrt(1024)) at a
  // knot, halfway between the knots 0 and 256 the mean of 4.0 and 12.0,
  // and every band at twice its cap in the dense end.
  EXPECT_FLOAT_EQ(at(0, 1024), 20.0f);
  EXPECT_FLOAT_EQ(at(0, 128), 8.0f);
  EXPECT_FLOAT_EQ(at(0, 4095), 28.0f);
  EXPECT_FLOAT_EQ(at(1, 4095), 30.0f);
  EXPECT_FLOAT_EQ(at(2, 4095), 36.0f);
  for (int band = 0; band < 3; ++band)
    for (int code = 0; code < 4096; code += 97) {
      EXPECT_NEAR(at(band, code), 2.0f * iso100->getValues()[band * 4096 + code], 1e-3f) << band << " " << code;
      if (code > 0) {
        EXPECT_GE(at(band, code), at(band, code - 1)) << band << " " << code;
      }
      EXPECT_LE(iso100->getValues()[band * 4096 + code], iso100->getValues()[2 * 4096 + code] + 1e-6f);
    }
}

TEST_F(ShippedNoiseTablesTest, ATableOfTheDevelopFormatBesideThemStopsStartUp) {
  // Why the develop pipeline's table is kept in a sub-folder.
  std::filesystem::copy_file(folder() / "native" / "negative35-0100.tbl", folder() / "negative35-0100.tbl");
  const OrvErrorPtr error = OrvNoiseTableCapabilityImpl::initialize(folder().string());
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 105u);
  EXPECT_NE(orvInnermostMessage(error).find("maxCodeValue was not found."), std::string::npos)
      << orvInnermostMessage(error);
}
