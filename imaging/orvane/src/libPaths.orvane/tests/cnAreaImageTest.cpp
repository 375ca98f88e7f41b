// The area image brought to the scene's balance over the shipped area
// capability: the identity and a red shift applied once and marked, a
// second call that leaves the image alone, a missing Fugc refused after
// the table is built, and a table that cannot be applied reported rather
// than passed for a balanced image.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "OrvAreaCapability.h"
#include "OrvAreaCapabilityImpl.h"
#include "OrvSamplePicture.h"
#include "OrvAreaFixture.h"
#include "cnMethods.h"
#include "orvInnermostMessage.h"

namespace cn_area_image_test {

class CnAreaImage : public orv_area_testing::OrvAreaFixture {
 protected:
  CnAreaImage() : picture(40, 30, ORV_BAND_INTERLEAVED) {}
  void SetUp() override {
    OrvAreaFixture::SetUp();
    areaFile("a.dpi", "area-default");
    mapping();
    const OrvErrorPtr installed = OrvAreaCapability::initialize();
    ASSERT_TRUE(installed == orvNoError) << orvInnermostMessage(installed);
    ASSERT_TRUE(OrvAreaCapability::acquire(frame, "area", area) == orvNoError);
    picture.data.metric = ORV_PD12;
    picture.fill([](std::int32_t x, std::int32_t y, std::int32_t b) { return 1000 + 10 * x + y + 100 * b; });
    // A small image stands for the full-size one the capability asks for.
    area->body()->minArea4BaseWidth = 30;
    area->body()->minArea4BaseHeight = 40;
    ASSERT_TRUE(area->body()->setAnalysisImage(&picture.data, false) == orvNoError);
  }
  orvPixel_t at(std::int32_t x, std::int32_t y, std::int32_t b) {
    orvPixel_t *p = nullptr;
    picture.data.getPixelAddress(x, y, b, p);
    return *p;
  }

  void TearDown() override {
    area = DroskSmartPtr<OrvAreaCapability>();
    OrvAreaFixture::TearDown();
  }

  orv_testing::OrvSamplePicture picture;
  DroskSmartPtr<OrvAreaCapability> area;
};

}  // namespace cn_area_image_test

using cn_area_image_test::CnAreaImage;

TEST_F(CnAreaImage, AppliesTheShiftsOnceAndMarksTheImage) {
  CnBalance balance;
  balance.shifts[0] = 5;
  OrvErrorPtr error;
  ColorNegativePath::balanceAreaImage(error, frame, false, &balance);
  ASSERT_TRUE(error == orvNoError) << orvInnermostMessage(error);
  EXPECT_TRUE(area->isAnalysisImageBalanced());
  EXPECT_EQ(at(3, 2, 0), 1000 + 30 + 2 + 5);
  EXPECT_EQ(at(3, 2, 1), 1000 + 30 + 2 + 100);
  EXPECT_EQ(at(3, 2, 2), 1000 + 30 + 2 + 200);
  // Already balanced: nothing else is looked up, the image stays.
  balance.useFilmLut = true;
  ColorNegativePath::balanceAreaImage(error, frame, true, &balance);
  EXPECT_TRUE(error == orvNoError);
  EXPECT_EQ(at(3, 2, 0), 1000 + 30 + 2 + 5);
}

TEST_F(CnAreaImage, AMissingFugcIsRefusedAndTheImageStaysUnmarked) {
  CnBalance balance;
  OrvErrorPtr error;
  ColorNegativePath::balanceAreaImage(error, frame, true, &balance);
  EXPECT_EQ(error->getCode(), 8u);
  EXPECT_EQ(orvInnermostMessage(error), "Fugc capability not found.");
  EXPECT_FALSE(area->isAnalysisImageBalanced());
  EXPECT_EQ(at(3, 2, 0), 1000 + 30 + 2);
}

TEST_F(CnAreaImage, ATableThatCannotBeAppliedIsReported) {
  // The capability's record loses its samples after the check that took it.
  const_cast<OrvImageData *>(area->getAreaImage())->image = nullptr;
  CnBalance balance;
  OrvErrorPtr error;
  ColorNegativePath::balanceAreaImage(error, frame, false, &balance);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(orvInnermostMessage(error), "Image buffer is empty.");
  EXPECT_NE(std::string(error->getMessage()).find("ColorNegativePath::balanceAreaImage"), std::string::npos);
  EXPECT_FALSE(area->isAnalysisImageBalanced());
}
