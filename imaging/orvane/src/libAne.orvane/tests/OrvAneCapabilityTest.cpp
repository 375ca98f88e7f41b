// The noise-estimation capabilities: which image a scene samples, the two
// portfolio images it leaves (and replaces), the order's estimate over the
// scenes that collected, the noise table "ANE Generated" and its fill, the
// refusals (too few images, no analysis, an empty order, bad images) and
// the shipped parameter folder.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>

#include "OrvAneCapability.h"
#include "OrvAneOrderCapability.h"
#include "OrvAneOrderCapabilityImpl.h"
#include "OrvFrameTableFixture.h"
#include "OrvPortfolioImage.h"
#include "OrvTestImage.h"
#include "orvInnermostMessage.h"
#include "orvNoError.h"

namespace orv_ane_capability_test {

using orv_frame_table_fixture::Frame;

// A 3-band image at `level` with Gaussian noise of `sigma` (seeded).
struct NoisyImage : OrvTestImage {
  NoisyImage(std::int32_t width, std::int32_t height, int level, double sigma, std::uint32_t seed,
             OrvImageLayout layout = ORV_BAND_INTERLEAVED, std::int32_t bands = 3)
      : OrvTestImage(width, height, bands, static_cast<orvPixel_t>(level), layout) {
    // A distribution of no spread is undefined: a flat image draws none.
    if (!(sigma > 0.0)) return;
    // The fixed seed makes each image repeatable, and each sample of each band gets its own draw,
    // so the noise is independent between bands.
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0.0, sigma);
    // The rounded value is cast without a clamp, so choose a level many sigmas inside the pixel
    // type's range.
    for (orvPixel_t &sample : samples) sample = static_cast<orvPixel_t>(std::lround(level + noise(random)));
  }
};

const OrvImageData *portfolioImage(const OrvScenePtr &scene, const char *name) {
  // A missing item and an item of another type both end as null here. The pointer handed back
  // points into the portfolio item, so it is good only while that item lives; look it up again
  // after a new collection.
  const auto *item = dynamic_cast<const OrvPortfolioImage *>(scene->getPortfolioItem(name));
  return item != nullptr ? &item->image : nullptr;
}

class OrvAneCapabilityTest : public orv_frame_table_fixture::OrvFrameTableFixture {
 protected:
  void SetUp() override {
    OrvFrameTableFixture::SetUp();
    settings("filterMode = Laplacian\nfilterSize = 3\nuseMasking = 0\n");
  }
  // The one parameter file of the folder, with these settings.
  void settings(const std::string &lines) {
    // The lines are appended to a fixed KEY, so callers pass only the settings. Tests that need
    // other settings call this before install().
    write("ane", "ane-test.dpi", "KEY = ane-test\n" + lines);
    // The last map line names the KEY written just above; change the two together.
    write("ane", "ane.map", "key = ane.map\nmapping\nproductCode i16\nany ane-test\n");
  }
  void install() {
    const OrvErrorPtr error = OrvAneCapability::initialize();
    // A failed ASSERT leaves only this helper, not the calling test, which carries on after the
    // failure is recorded.
    ASSERT_TRUE(error == orvNoError) << orvInnermostMessage(error);
  }
  OrvErrorPtr collect(const OrvScenePtr &scene, OrvSceneImpl::ImageList images) {
    DroskSmartPtr<OrvAneCapability> ane;
    const OrvErrorPtr acquired = OrvAneCapability::acquire(scene, "ane", ane);
    // A failure to acquire is returned unchanged, so a caller sees errors of both steps through
    // the same result.
    if (acquired != orvNoError) return acquired;
    return ane->collectData(images, scene->getPortfolio());
  }
  DroskSmartPtr<OrvAneOrderCapability> orderCapability() {
    DroskSmartPtr<OrvAneOrderCapability> ane;
    const OrvErrorPtr error = OrvAneOrderCapability::acquire(order, "aneOrder", ane);
    // ASSERT macros need a function returning void, so this one uses EXPECT and returns the
    // pointer even after a failure. The order must already have a frame, since one with zero
    // scenes is refused.
    EXPECT_TRUE(error == orvNoError) << orvInnermostMessage(error);
    return ane;
  }
};

}  // namespace orv_ane_capability_test

using namespace orv_ane_capability_test;

TEST_F(OrvAneCapabilityTest, TheLargestImageIsSampledAndReplacedOnTheNextCall) {
  install();
  const OrvScenePtr scene = frameOf(Frame{});
  // Flat images make the chosen one readable from its pixels. 64 x 48 and 48 x 64 both have 3072
  // pixels and a longer side of 64, so only their order in the list can decide between them.
  NoisyImage small(40, 30, 100, 0.0, 1), first(64, 48, 200, 0.0, 1), equal(48, 64, 300, 0.0, 1);
  ASSERT_TRUE(collect(scene, {small.record, first.record, equal.record}) == orvNoError);
  const OrvImageData *samples = portfolioImage(scene, "AneSampledImage");
  const OrvImageData *residuals = portfolioImage(scene, "AneResidualImage");
  ASSERT_NE(samples, nullptr);
  ASSERT_NE(residuals, nullptr);
  // The 3 x 3 box leaves a border of one pixel.
  EXPECT_EQ(samples->width, 62);
  EXPECT_EQ(samples->height, 46);
  EXPECT_EQ(samples->layout, ORV_BAND_INTERLEAVED);
  EXPECT_EQ(samples->packing, ORV_SINGLE_16);
  EXPECT_EQ(samples->nBands, 3);
  EXPECT_EQ(samples->bitsPerPixel, 12);
  EXPECT_EQ(samples->lineStride, 0);
  EXPECT_EQ(samples->image[0], 200) << "the first of two equal sizes";
  // In a flat image the box mean equals the pixel, so the residual is 0.
  EXPECT_EQ(residuals->image[0], 0);
  ASSERT_TRUE(collect(scene, {small.record}) == orvNoError);
  // The items are fetched anew because the second collection replaced them; samples and residuals
  // above must not be read any more. The width is 40 - 2 = 38.
  EXPECT_EQ(portfolioImage(scene, "AneSampledImage")->width, 38);
  EXPECT_EQ(portfolioImage(scene, "AneResidualImage")->height, 28);
  EXPECT_EQ(portfolioImage(scene, "AneSampledImage")->image[0], 100);
  // Still two items: the second collection replaced the pair and did not add another.
  EXPECT_EQ(scene->getPortfolio().size(), 2u);
}

TEST_F(OrvAneCapabilityTest, ImagesBelowTheSmallestSideCollectNothing) {
  settings("minMajorDim = 100\n");
  install();
  const OrvScenePtr scene = frameOf(Frame{});
  // The longer side, 99, is one short of the minimum of 100. This is a quiet skip, not an error.
  NoisyImage image(99, 50, 100, 2.0, 1);
  ASSERT_TRUE(collect(scene, {image.record}) == orvNoError);
  EXPECT_TRUE(scene->getPortfolio().empty());
}

TEST_F(OrvAneCapabilityTest, OtherLayoutsSampleAsBandInterleaved) {
  install();
  const OrvScenePtr planar = frameOf(Frame{}), interleaved = frameOf(Frame{});
  NoisyImage bands(21, 17, 900, 15.0, 4);
  OrvTestImage pixels(21, 17, 3, 0, ORV_PIXEL_INTERLEAVED);
  for (std::int32_t b = 0; b < 3; ++b)
    for (std::int32_t y = 0; y < 17; ++y)
      for (std::int32_t x = 0; x < 21; ++x) {
        orvPixel_t *address = nullptr;
        // Copying by coordinate gives both images the same picture although their samples lie in a
        // different order in memory.
        pixels.record.getPixelAddress(x, y, b, address);
        *address = bands.at(x, y, b);
      }
  ASSERT_TRUE(collect(planar, {bands.record}) == orvNoError);
  ASSERT_TRUE(collect(interleaved, {pixels.record}) == orvNoError);
  for (const char *name : {"AneSampledImage", "AneResidualImage"}) {
    const OrvImageData *one = portfolioImage(planar, name), *two = portfolioImage(interleaved, name);
    ASSERT_TRUE(one != nullptr && two != nullptr);
    // 21 x 17 less the one-pixel border on each side is 19 x 15, times 3 bands: 855 samples to
    // compare.
    EXPECT_TRUE(std::equal(one->image, one->image + 19 * 15 * 3, two->image)) << name;
  }
}

TEST_F(OrvAneCapabilityTest, BadImagesAreErrorsOfTheCollection) {
  install();
  struct Case {
    std::int32_t width, height, bands;
    const char *text;
  };
  // Planes are counted from 0, so a one-band image fails at plane 1. The size text gives rows
  // first: width 2 and height 30 read as 30 x 2.
  const Case cases[] = {{30, 30, 1, "Attempt to access plane 1 in a 1-plane image"},
                        {2, 30, 3, "An image of 30 x 2 is too small to sample."}};
  for (const Case &c : cases) {
    const OrvScenePtr scene = frameOf(Frame{});
    NoisyImage image(c.width, c.height, 500, 3.0, 1, ORV_BAND_INTERLEAVED, c.bands);
    const OrvErrorPtr error = collect(scene, {image.record});
    ASSERT_FALSE(error == orvNoError) << c.text;
    EXPECT_NE(std::string(error->getMessage()).find(c.text), std::string::npos) << error->getMessage();
    EXPECT_NE(std::string(error->getMessage()).find("Function: OrvAneCapability::collectData: {"), std::string::npos);
    // A failed collection must not leave one half of the sample and residual pair behind.
    EXPECT_TRUE(scene->getPortfolio().empty());
  }
}

TEST_F(OrvAneCapabilityTest, TheOrderEstimatesFromEveryCollectedScene) {
  install();
  // With eight bins of 512 codes each level lands in a bin of its own: 300 in bin 0, 1800 in bin 3
  // and 3700 in bin 7. That lets one table show all three sigmas.
  NoisyImage dark(80, 80, 300, 4.0, 1), mid(80, 80, 1800, 8.0, 2), bright(80, 80, 3700, 12.0, 3);
  const OrvScenePtr scenes[] = {frameOf(Frame{}), frameOf(Frame{}), frameOf(Frame{}), frameOf(Frame{})};
  ASSERT_TRUE(collect(scenes[0], {dark.record}) == orvNoError);
  ASSERT_TRUE(collect(scenes[1], {mid.record}) == orvNoError);
  ASSERT_TRUE(collect(scenes[2], {bright.record}) == orvNoError);
  // A scene left without its residual image adds nothing.
  ASSERT_TRUE(collect(scenes[3], {mid.record}) == orvNoError);
  // Only half of the pair is left, so the scene must be passed over; the image count of 3 below
  // checks this.
  scenes[3]->getPortfolio().erase("AneResidualImage");
  DroskSmartPtr<OrvAneOrderCapability> ane = orderCapability();
  ASSERT_TRUE(ane->analyze(order) == orvNoError);
  OrvNoiseTablePtr table;
  const OrvErrorPtr error = ane->getResults(table);
  ASSERT_TRUE(error == orvNoError) << orvInnermostMessage(error);
  const auto *body = dynamic_cast<OrvAneOrderCapabilityImpl *>(ane->impl);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->ane->getResults().nInputImages, 3);
  EXPECT_EQ(table->getKey(), "ANE Generated");
  // Every 12-bit code value has its entry.
  ASSERT_EQ(table->getCodeCount(), 4096);
  ASSERT_EQ(table->getBands(), 3);
  IemTPlane<float> sigmas;
  body->ane->getNoiseTable(sigmas);
  // Column 0 holds the bin centre, so band b is column 1 + b. A 3 x 3 mean minus its own centre
  // pixel keeps 8/9 of the noise variance, hence about 3.77 for a sigma of 4.
  EXPECT_NEAR(sigmas.getRow(0)[1], 4.0 * std::sqrt(8.0 / 9.0), 0.4);
  EXPECT_NEAR(sigmas.getRow(3)[2], 8.0 * std::sqrt(8.0 / 9.0), 0.8);
  EXPECT_NEAR(sigmas.getRow(7)[3], 12.0 * std::sqrt(8.0 / 9.0), 1.2);
  for (std::int32_t b = 0; b < 3; ++b) {
    // The table stores one band after another, 4096 entries each.
    const float *entries = table->getValues() + b * 4096;
    for (std::int32_t code = 0; code < 4096; ++code) {
      // The line through the two centres around the code, held flat
      // outside the first and last centre.
      float expected = sigmas.getRow(0)[1 + b];
      if (code > 3840) expected = sigmas.getRow(7)[1 + b];
      if (code > 256 && code <= 3840) {
        // Subtracting 257 puts a centre at the end of the segment below it. Code 768 gives 511 /
        // 512 = 0 and code 769 gives 1. The last code here, 3840, gives 3583 / 512 = 6, so k + 1
        // stays within the 8 rows.
        const std::int32_t k = (code - 257) / 512;
        const float x0 = sigmas.getRow(k)[0], y0 = sigmas.getRow(k)[1 + b], y1 = sigmas.getRow(k + 1)[1 + b];
        // At code 512 the weight is (512 - 256) / 512 = 0.5, halfway between the first two
        // centres; at 768 it is 1 and yields y1.
        expected = y0 + (code - x0) * (y1 - y0) / 512.0f;
      }
      ASSERT_NEAR(entries[code], expected, 1e-3) << b << " " << code;
    }
    // No interpolation takes place at the first centre or beyond the last, so these entries must
    // match exactly.
    EXPECT_EQ(entries[256], sigmas.getRow(0)[1 + b]);
    EXPECT_EQ(entries[4095], sigmas.getRow(7)[1 + b]);
  }
  OrvNoiseTablePtr again;
  ASSERT_TRUE(ane->getResults(again) == orvNoError);
  EXPECT_EQ(again.get(), table.get()) << "shared until the next analysis";
  ASSERT_TRUE(ane->analyze(order) == orvNoError);
  ASSERT_TRUE(ane->getResults(again) == orvNoError);
  // table still holds the first result, so its address cannot have been reused; a different
  // pointer proves a new table.
  EXPECT_NE(again.get(), table.get());
}

TEST_F(OrvAneCapabilityTest, TooFewImagesAndNoAnalysis) {
  settings("filterMode = Laplacian\nfilterSize = 3\nminNumImages = 2\n");
  install();
  NoisyImage image(40, 40, 1000, 5.0, 1);
  const OrvScenePtr one = frameOf(Frame{});
  // This second scene never collects, so the order has two scenes but at most one image, below the
  // minimum of 2.
  frameOf(Frame{});
  DroskSmartPtr<OrvAneOrderCapability> ane = orderCapability();
  OrvNoiseTablePtr table;
  // Asked before any analyze(), getResults() reports the missing analysis rather than the image
  // count.
  OrvErrorPtr error = ane->getResults(table);
  EXPECT_NE(std::string(error->getMessage())
                .find("Function: OrvAneOrderCapability::getResults: Analysis not successfully completed."),
            std::string::npos);
  EXPECT_EQ(error->getCode(), 1u);
  // Nothing collected: an analysis of nothing, and no table.
  ASSERT_TRUE(ane->analyze(order) == orvNoError);
  EXPECT_EQ(orvInnermostMessage(ane->getResults(table)), "Too few images used for ANE.");
  ASSERT_TRUE(collect(one, {image.record}) == orvNoError);
  ASSERT_TRUE(ane->analyze(order) == orvNoError);
  error = ane->getResults(table);
  EXPECT_EQ(orvInnermostMessage(error), "Too few images used for ANE.");
  EXPECT_EQ(error->getCode(), 1u);
  // The same pointer went through each refused call, so none of them filled it.
  EXPECT_TRUE(table.isNull());
}

TEST_F(OrvAneCapabilityTest, AFailedEstimateHandsOutNoTable) {
  install();
  const OrvScenePtr scene = frameOf(Frame{});
  NoisyImage image(40, 40, 1000, 5.0, 1);
  ASSERT_TRUE(collect(scene, {image.record}) == orvNoError);
  DroskSmartPtr<OrvAneOrderCapability> ane = orderCapability();
  ASSERT_TRUE(ane->analyze(order) == orvNoError);
  EXPECT_TRUE(ane->isAnalysisComplete);
  // A residual image of another size than its samples.
  NoisyImage other(20, 20, 0, 0.0, 1);
  OrvImageData wrong = other.record;
  // The samples are 38 x 38 (40 less the border) and the new residual image is 20 x 20. It takes
  // the place of the collected one under the same name.
  scene->addToPortfolio(new OrvPortfolioImage("AneResidualImage", wrong));
  const OrvErrorPtr error = ane->analyze(order);
  ASSERT_FALSE(error == orvNoError);
  // The first analysis had set this flag. If a failed one left it set, getResults() could hand out
  // the table of the earlier run.
  EXPECT_FALSE(ane->isAnalysisComplete);
  EXPECT_NE(std::string(error->getMessage()).find("Function: OrvAneOrderCapability::analyze: {"), std::string::npos);
  EXPECT_NE(std::string(error->getMessage()).find("Sample and residual images differ in size."), std::string::npos);
  EXPECT_NE(std::string(error->getMessage()).find(" Caught DroskError exception. "), std::string::npos);
  OrvNoiseTablePtr table;
  EXPECT_EQ(orvInnermostMessage(ane->getResults(table)), "Analysis not successfully completed.");
  EXPECT_TRUE(table.isNull());
}

TEST_F(OrvAneCapabilityTest, AcquiringTheSameCapabilityAndAnEmptyOrder) {
  install();
  frameOf(Frame{});
  DroskSmartPtr<OrvAneOrderCapability> first = orderCapability(), second = orderCapability();
  EXPECT_EQ(first.get(), second.get());
  OrvOrderPtr empty(new OrvOrder(2));
  DroskSmartPtr<OrvAneOrderCapability> none;
  const OrvErrorPtr error = OrvAneOrderCapability::acquire(empty, "aneOrder", none);
  EXPECT_EQ(orvInnermostMessage(error), "Cannot construct with zero scenes.");
  EXPECT_NE(std::string(error->getMessage()).find("OrvAneOrderCapability::acquire"), std::string::npos);
  // The caller receives the object together with the error, so the returned error has to be
  // checked, not the pointer. The order does not keep the object, as the lookup below shows.
  EXPECT_FALSE(none.isNull()) << "handed out with its error";
  OrvCapabilityPtr registered;
  empty->findCapability("aneOrder", registered);
  EXPECT_TRUE(registered.isNull());
}

TEST_F(OrvAneCapabilityTest, WithoutInstallFolderOrInstalledFiles) {
  // orvInstallFolder() hands out a reference to shared state, so clearing it affects later calls
  // until it is set again below.
  orvInstallFolder().clear();
  EXPECT_EQ(orvInnermostMessage(OrvAneCapability::initialize()), "Can't find install directory.");
  // A scene whose key was never installed cannot make its capability.
  std::filesystem::remove_all(dir / "install" / "dataPathItems" / "ane");
  // With the folder setting restored, the failure that follows comes from the removed ane files
  // and not from the setting.
  orvInstallFolder() = (dir / "install").string();
  EXPECT_FALSE(OrvAneCapability::initialize() == orvNoError);
}

TEST_F(OrvAneCapabilityTest, TheShippedFolder) {
  const std::filesystem::path folder = dir / "install" / "dataPathItems" / "ane";
  // The fixture's own ane-test files must go first, or they would mix with the shipped ones. The
  // copy then creates the folder again; without options it takes the files directly inside and no
  // subfolders.
  std::filesystem::remove_all(folder);
  std::filesystem::copy(KORVEL_SHIPPED_ANE_FOLDER, folder);
  install();
  const OrvScenePtr scene = frameOf(Frame{std::nullopt, 9, std::nullopt});
  DroskSmartPtr<OrvAneCapability> ane;
  ASSERT_TRUE(OrvAneCapability::acquire(scene, "ane", ane) == orvNoError);
  std::ostringstream text;
  ane->print(text);
  EXPECT_NE(text.str().find("  key = ane-default\n"), std::string::npos) << text.str();
  // rfind with position 0 can match only at the very start, so this is a test of the prefix.
  EXPECT_EQ(text.str().rfind("#Begin OrvAneCapability Version = 04.01\n\n", 0), 0u);
  // 23 is the length of the expected ending with both newlines; change the two together.
  EXPECT_EQ(text.str().substr(text.str().size() - 23), "\n#End OrvAneCapability\n");
  NoisyImage image(120, 90, 1800, 6.0, 8);
  OrvSceneImpl::ImageList images{image.record};
  ASSERT_TRUE(ane->collectData(images, scene->getPortfolio()) == orvNoError);
  // The defaults: the cubic predictor with the masking pass.
  DroskSmartPtr<OrvAneOrderCapability> roll = orderCapability();
  ASSERT_TRUE(roll->analyze(order) == orvNoError);
  OrvNoiseTablePtr table;
  ASSERT_TRUE(roll->getResults(table) == orvNoError);
  EXPECT_EQ(table->getCodeCount(), 4096);
  // Code 1800 lies in the bin that the image fills. Only a positive value is asked for, as this
  // test is about the shipped settings working from end to end, not about accuracy.
  EXPECT_GT(table->getValues()[1800], 0.0f);
  std::ostringstream dump;
  roll->print(dump);
  EXPECT_NE(dump.str().find("#Begin OrvAneOrderCapability Version = 04.01\n\n"
                            "OrvAneDpi:\n  key = ane-default\n  Debug = OFF  ane\nAneParams:\n"),
            std::string::npos)
      << dump.str();
  EXPECT_NE(dump.str().find("AneResults:\n  nInputImages = 1\n"), std::string::npos);
}
