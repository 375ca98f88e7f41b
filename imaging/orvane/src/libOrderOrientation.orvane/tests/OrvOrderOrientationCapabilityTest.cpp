// The order-orientation capability: the file of the scene's source word,
// the analysis's image sizes and layouts, the tag group 1204, the facade's
// installation, flag and dump, and the shipped folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "OrientationFiles.h"
#include "OrvOrderOrientationCapability.h"
#include "OrvSamplePicture.h"
#include "OrvSceneOfOrderFixture.h"
#include "orvNoError.h"

namespace orv_order_orientation_capability_test {

using orientation_files::orientationText;

// A red top half over grey with a little texture, in the given layout.
struct Picture : orv_testing::OrvSamplePicture {
  Picture(std::int32_t width, std::int32_t height, OrvImageLayout layout, std::int32_t padding = 0)
      : OrvSamplePicture(width, height, layout, padding) {
    // At height 128 the condition holds for rows 0 to 63, and only band 0 is raised there: red
    // runs from 1500 to 1502 by column while the other values alternate between 1000 and 1001 by
    // row.
    fill([&](int x, int y, int b) { return y * 2 < height && b == 0 ? 1500 + (x % 3) : 1000 + (y % 2); });
  }
};

// Tests install their files, call initialize(), and only then build an Impl or a facade, because
// the constructor picks its parameters from what initialize() loaded.
class OrvOrderOrientationTest : public orv_testing::OrvSceneOfOrderFixture {
 protected:
  OrvOrderOrientationTest() : OrvSceneOfOrderFixture("orderOrientation") {}
  // A failed ASSERT leaves only this helper, so the calling test goes on. Loops call it repeatedly
  // on one frame and rely on the newest value replacing the last.
  void setSourceType(std::int32_t value) {
    OrvSceneContextPtr context;
    ASSERT_TRUE(frame->getSceneContext(context) == orvNoError);
    context->insert("sourceType", 4, &value, true);
  }
  // The default file with prior 0.5 and the red entries R[3] = R[4] = 0.8.
  void installDefault() {
    // The two 0.8 entries outrank the 0.6 entries of the base text, so a red top half gives 1 -
    // 0.8 = 0.2 whichever weaker votes also count.
    install("orderOrientation-srcType-default.dpi",
            orientationText({{"rmprb3", "0.8"}, {"rmprb4", "0.8"}, {"rmprb7", "0.5"}}));
    ASSERT_TRUE(OrvOrderOrientationCapability::initialize() == orvNoError);
  }
  // Builds a new Impl per call, so no probability carries over between pictures. The checks are
  // EXPECT because a fatal ASSERT needs a function that returns void; after a failure the value is
  // still returned.
  double judged(const OrvImageData &image, bool skip = false) {
    OrvOrderOrientationCapabilityImpl impl(frame, "orderOrientation");
    EXPECT_TRUE(impl.getError() == orvNoError);
    OrvErrorPtr error;
    impl.analyze(error, frame, image, skip);
    EXPECT_TRUE(error == orvNoError) << messageOf(error);
    return impl.frameOrientationProb;
  }
};

TEST_F(OrvOrderOrientationTest, TheSourceWordChoosesTheFile) {
  install("orderOrientation-srcType-CHROME_35.dpi", orientationText({{"prior", "0.3"}}));
  install("orderOrientation-srcType-default.dpi", orientationText({{"prior", "0.7"}}));
  // A name outside the pattern is passed over: this text lacks the required entries, yet
  // initialize() still succeeds.
  install("notes.txt", "not a parameter file");
  ASSERT_TRUE(OrvOrderOrientationCapability::initialize() == orvNoError);
  // Types 4 and 3 share the CHROME_35 file, while 8 and 1 have no file of their own here and fall
  // back to the default.
  const struct {
    std::int32_t sourceType;
    double prior;
  } cases[] = {{4, 0.3}, {3, 0.3}, {8, 0.7}, {1, 0.7}};
  for (const auto &c : cases) {
    setSourceType(c.sourceType);
    const OrvOrderOrientationCapabilityImpl impl(frame, "orderOrientation");
    ASSERT_TRUE(impl.getError() == orvNoError);
    EXPECT_DOUBLE_EQ(impl.params.prior, c.prior) << c.sourceType;
  }
  OrvSceneContextPtr context;
  frame->getSceneContext(context);
  context->remove("sourceType");
  // Without a source word the default file serves, and the name "o" shows that the capability's
  // name takes no part in the choice.
  EXPECT_DOUBLE_EQ(OrvOrderOrientationCapabilityImpl(frame, "o").params.prior, 0.7);
}

TEST_F(OrvOrderOrientationTest, WithoutADefaultFileTheCapabilityCannotBeHad) {
  install("orderOrientation-srcType-CHROME_35.dpi", orientationText());
  ASSERT_TRUE(OrvOrderOrientationCapability::initialize() == orvNoError);
  // Type 1 finds neither a file of its own nor a default. Installation accepted the folder, so the
  // lack shows only at construction.
  setSourceType(1);
  const OrvOrderOrientationCapabilityImpl impl(frame, "orderOrientation");
  ASSERT_FALSE(impl.getError() == orvNoError);
  EXPECT_EQ(impl.getError()->getCode(), 8u);
  EXPECT_EQ(messageOf(impl.getError()),
            "Function: OrvOrderOrientationCapabilityImpl::OrvOrderOrientationCapabilityImpl: OrderOrientation dpi not "
            "found.");
  OrvOrderOrientationCapability facade(frame, "orderOrientation");
  OrvErrorPtr error;
  facade.analyze(error, frame, Picture(192, 128, ORV_BAND_INTERLEAVED).data, false);
  EXPECT_FALSE(error == orvNoError);
  // The flag is set even though analyze() reported an error, so it tells that the analysis was
  // run, not that its result is usable.
  EXPECT_TRUE(facade.isAnalysisComplete);
}

TEST_F(OrvOrderOrientationTest, ABrokenFileStopsTheInstallation) {
  install("orderOrientation-srcType-default.dpi", orientationText() + "bogus = 1\n");
  const OrvErrorPtr error = OrvOrderOrientationCapability::initialize();
  ASSERT_FALSE(error == orvNoError);
  EXPECT_NE(messageOf(error).find("Error during OrvOrderOrientationDPI::readAscii() for DPI "), std::string::npos);
  orvInstallFolder().clear();
  EXPECT_EQ(messageOf(OrvOrderOrientationCapability::initialize()),
            "Function: OrvOrderOrientationCapabilty::initialize: Can't find install directory.");
}

TEST_F(OrvOrderOrientationTest, SizesLayoutsAndTheSkipFlag) {
  installDefault();
  const double upright = judged(Picture(192, 128, ORV_BAND_INTERLEAVED).data);
  EXPECT_DOUBLE_EQ(upright, 1.0 - 0.8);
  EXPECT_DOUBLE_EQ(judged(Picture(192, 128, ORV_PIXEL_INTERLEAVED).data), upright);
  EXPECT_DOUBLE_EQ(judged(Picture(192, 128, ORV_BAND_INTERLEAVED, 4).data), upright);
  EXPECT_DOUBLE_EQ(judged(Picture(384, 256, ORV_PIXEL_INTERLEAVED).data), upright);
  // A height of 130 is no error but leaves the prior of 0.5, whereas 384 x 256, twice the base
  // size in both directions, is judged like the base size.
  EXPECT_DOUBLE_EQ(judged(Picture(192, 130, ORV_BAND_INTERLEAVED).data), 0.5);
  OrvImageData nothing;
  // With the skip flag an image without pixels is accepted and the prior stands; without the flag
  // such an image is an error, as the next test shows.
  EXPECT_DOUBLE_EQ(judged(nothing, true), 0.5);
}

TEST_F(OrvOrderOrientationTest, ImagesItCannotReadAreRefused) {
  installDefault();
  OrvImageData empty;
  Picture noBuffer(192, 128, ORV_BAND_INTERLEAVED);
  noBuffer.data.image = nullptr;
  Picture twoBands(192, 128, ORV_BAND_INTERLEAVED);
  twoBands.data.nBands = 2;
  for (const OrvImageData *image : {&empty, &noBuffer.data, &twoBands.data}) {
    OrvOrderOrientationCapabilityImpl impl(frame, "orderOrientation");
    // 0.25 differs from both the prior 0.5 and the judged 0.2, so a write to the field before the
    // refusal would show.
    impl.frameOrientationProb = 0.25;
    OrvErrorPtr error;
    impl.analyze(error, frame, *image, false);
    EXPECT_FALSE(error == orvNoError);
    EXPECT_DOUBLE_EQ(impl.frameOrientationProb, 0.25);
  }
}

TEST_F(OrvOrderOrientationTest, TheTagGroupCarriesTheProbabilitiesAndTheFlags) {
  installDefault();
  OrvOrderOrientationCapability facade(frame, "orderOrientation");
  OrvErrorPtr error;
  facade.analyze(error, frame, Picture(192, 128, ORV_BAND_INTERLEAVED).data, false);
  ASSERT_TRUE(error == orvNoError);
  facade.body()->orderOrientationProb = 0.125;
  std::int32_t size = 0;
  unsigned char *block = nullptr;
  ASSERT_EQ(facade.body()->packToBytes(size, block), 0);
  OrvOrderOrientationCapability other(frame, "orderOrientation");
  ASSERT_TRUE(other.getError() == orvNoError);
  EXPECT_FALSE(other.isAnalysisComplete);
  EXPECT_EQ(other.body()->unpackFromBytes(block, size), 0);
  // packToBytes() allocates the block with new[] and leaves it to the caller. It is freed before
  // the values are read, so the unpacked body must hold copies.
  delete[] block;
  EXPECT_DOUBLE_EQ(other.body()->frameOrientationProb, 1.0 - 0.8);
  EXPECT_DOUBLE_EQ(other.body()->orderOrientationProb, 0.125);
  // Both facades loaded the same file, so this shows that unpacking leaves 0.9 intact, not that
  // the block brought it.
  EXPECT_DOUBLE_EQ(other.body()->params.upperProbLimit, 0.9);
  EXPECT_TRUE(other.isAnalysisComplete);
}

TEST_F(OrvOrderOrientationTest, TheFacadeAcquiresPrintsAndExportsNothing) {
  installDefault();
  OrvErrorPtr error;
  OrvOrderOrientationCapabilityPtr first, again;
  ASSERT_TRUE(OrvOrderOrientationCapability::acquire(error, frame, "orderOrientation", first) == orvNoError);
  ASSERT_TRUE(OrvOrderOrientationCapability::acquire(error, frame, "orderOrientation", again) == orvNoError);
  EXPECT_EQ(first.get(), again.get());
  EXPECT_TRUE(first->isAnalysisEnabled && first->isExportEnabled);
  EXPECT_FALSE(first->isAnalysisComplete || first->isDiagnosticsEnabled);
  std::ostringstream dump;
  first->print(dump);
  // rfind() from position 0 can match only at the start, so this pins the opening of the dump. No
  // analysis has run, hence both probabilities print as 0 and not as the prior.
  EXPECT_EQ(dump.str().rfind("#Begin OrvOrderOrientationCapability Version = 01.02\n  frameOrientationProb = 0\n"
                             "  orderOrientationProb = 0\nOrvOrderOrientationParams:\n  prior          = 0.5\n",
                             0),
            0u);
  EXPECT_NE(dump.str().find("  R : \n     [0] = 0\n     [1] = 0.6\n"), std::string::npos);
  EXPECT_NE(dump.str().find("  ugtd = 40\n\n#End OrvOrderOrientationCapability\n"), std::string::npos);
  OrvCapabilityParameterPackPtr pack;
  EXPECT_TRUE(first->exportPack(pack) == orvNoError);
  // Success comes with an empty pack although isExportEnabled is true, so a caller has to test the
  // pack before using it.
  EXPECT_TRUE(pack.isNull());
}

TEST_F(OrvOrderOrientationTest, TheShippedFilesInstallAndServeEverySourceType) {
  const std::filesystem::path shipped = std::filesystem::path(KORVEL_ORVANE_PARAMETERS) / "orderOrientation";
  for (const auto &entry : std::filesystem::directory_iterator(shipped))
    std::filesystem::copy(entry.path(), dir / "install" / "dataPathItems" / "orderOrientation");
  const OrvErrorPtr error = OrvOrderOrientationCapability::initialize();
  ASSERT_TRUE(error == orvNoError) << messageOf(error);
  for (std::int32_t sourceType = 0; sourceType <= 8; ++sourceType) {
    setSourceType(sourceType);
    const OrvOrderOrientationCapabilityImpl impl(frame, "orderOrientation");
    EXPECT_TRUE(impl.getError() == orvNoError) << sourceType;
    EXPECT_LE(impl.params.lowerProbLimit, impl.params.upperProbLimit);
  }
}

}  // namespace orv_order_orientation_capability_test
