// The standard analysis image: which supplied image is taken, its size
// after resampling, its storage in the portfolio, the refusals, the
// large-enough check and the enhancement decision from a scene's context.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ImaResampleOpT.h"
#include "OrvAnalysisPortfolioImage.h"
#include "OrvSamplePicture.h"
#include "OrvSceneOfOrderFixture.h"
#include "orvInnermostMessage.h"
#include "pathUtils.h"

namespace analysis_image_test {

using orv_testing::OrvSamplePicture;

// Runs the analysis image functions on the one scene that the base fixture puts into an order.
// supply adds flat pictures to the scene's image list, put lets the code under test choose,
// resample and store one, and stored reads back what the scene then holds. The scene's records
// only point at the samples, which pictures owns, so pictures must not be cleared while a put may
// still follow on that scene. Tests that need a new scene for each case call TearDown and SetUp
// themselves.
class AnalysisImage : public orv_testing::OrvSceneOfOrderFixture {
 protected:
  AnalysisImage() : OrvSceneOfOrderFixture("paths") {}

  // A supplied image whose every sample is `level`, so that the stored
  // image tells which one was taken (resampling keeps a flat level).
  void supply(std::int32_t width, std::int32_t height, std::int32_t level,
              OrvImageLayout layout = ORV_PIXEL_INTERLEAVED) {
    // Held by pointer, so a growing list never copies a picture; a copy's data.image would still
    // point into the original's samples.
    pictures.push_back(std::make_unique<OrvSamplePicture>(width, height, layout));
    pictures.back()->fill([level](std::int32_t, std::int32_t, std::int32_t) { return level; });
    frame->getImageList().push_back(pictures.back()->data);
  }
  OrvErrorPtr put(int size = 376) {
    OrvErrorPtr error;
    // The error is an output argument: put hands back whatever the call left in it, and orvNoError
    // means success.
    opuPutAnalysisImageInPortfolio(error, frame, size, "StandardAnalysisImage");
    return error;
  }
  OrvImageData stored() {
    OrvImageData image;
    frame->getImage(image);
    return image;
  }
  template <class T>
  void setContext(const std::string &name, T value) {
    OrvSceneContextPtr context;
    frame->getSceneContext(context);
    // The entry's length is the size of T, so the type of the argument matters: an int16_t is
    // stored as two bytes, an int32_t as four, and the readers under test tell them apart.
    context->insert(name, sizeof value, &value, true);
  }

  std::vector<std::unique_ptr<OrvSamplePicture>> pictures;
};

}  // namespace analysis_image_test

using analysis_image_test::AnalysisImage;
using orv_testing::OrvSamplePicture;

TEST_F(AnalysisImage, ChoosesTheImageToBringDown) {
  struct Case {
    const char *what;
    std::vector<std::pair<std::int32_t, std::int32_t>> sizes;  // width, height; level = index + 1
    std::int32_t taken;                                         // index
    std::int32_t width, height;
  };
  // The longer side becomes 376 and the other follows, rounded: 400 * 376 / 500 = 300.8 gives 301,
  // and 1024 * 376 / 1536 = 250.7 gives 251. 752 is twice 376, so that image is taken before the
  // smaller one after it is looked at. Images below 376 are not enlarged, and in the fourth case
  // it is the height that matches.
  const Case cases[] = {
      {"a whole multiple is taken at once", {{1000, 600}, {752, 500}, {200, 100}}, 1, 376, 250},
      {"the smallest larger image", {{500, 400}, {1000, 800}, {300, 200}}, 0, 376, 301},
      {"one smaller image is kept in size", {{300, 200}}, 0, 300, 200},
      {"the exact size wins over an earlier larger one", {{1000, 900}, {200, 376}}, 1, 200, 376},
      {"a larger image replaces a too small best", {{100, 80}, {300, 200}, {200, 100}}, 1, 300, 200},
      {"1536 x 1024 gives 376 x 251", {{1536, 1024}}, 0, 376, 251},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // A new scene for each case: a scene that already holds the stored image refuses a second one.
    TearDown();
    SetUp();
    // Cleared only after the old scene has gone, since its records point into these samples.
    pictures.clear();
    for (std::size_t i = 0; i < c.sizes.size(); ++i)
      supply(c.sizes[i].first, c.sizes[i].second, static_cast<std::int32_t>(i + 1));
    const OrvErrorPtr error = put();
    ASSERT_TRUE(error == orvNoError) << error->getMessage();
    const OrvImageData image = stored();
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    // The supplied pictures are pixel interleaved, yet the stored image has one plane after
    // another and no padding.
    EXPECT_EQ(image.layout, ORV_BAND_INTERLEAVED);
    EXPECT_EQ(image.lineStride, 0);
    ASSERT_NE(image.image, nullptr);
    // Checks the last and the first sample of each plane. The level is the index plus 1, so it
    // names the picture taken, and 0 never counts as a match. The plain index b * width * height
    // is right only because the planes have no padding.
    for (std::int32_t b = 0; b < 3; ++b) {
      orvPixel_t *corner = nullptr;
      image.getPixelAddress(image.width - 1, image.height - 1, b, corner);
      EXPECT_EQ(*corner, c.taken + 1);
      EXPECT_EQ(image.image[b * image.width * image.height], c.taken + 1);
    }
  }
}

TEST_F(AnalysisImage, StoredImageIsTheBilinearKernelsOutputInPlanes) {
  // Interleaved, planar and padded sources of one picture all give the
  // kernel's own result, stored plane by plane.
  const auto value = [](std::int32_t x, std::int32_t y, std::int32_t b) { return (x * 37 + y * 11 + b * 500) % 4096; };
  // The samples differ by column, row and band and stay within 0 to 4095, so swapped bands or
  // shifted rows cannot go unnoticed.
  OrvSamplePicture reference(800, 500, ORV_BAND_INTERLEAVED);
  reference.fill(value);
  const DroskSmartPtr<ImaRectBuffer> in(new ImaRectBuffer(800, 500, 3, BandInterleaved,
                                                          ImaDataType(typeid(short), sizeof(short)),
                                                          reinterpret_cast<std::uint8_t *>(reference.data.image), false));
  // 500 * 376 / 800 is exactly 235, so no rounding enters the size. The limits are those of a
  // short and cut nothing off.
  ImaResampleOpT<short> kernel(DroskSmartPtr<Ima2DImage>(new Ima2DImage(in)), 376, 235, ImaResamplingType::BILINEAR,
                               -32768, 32767);
  const DroskSmartPtr<ImaRectBuffer> expected = kernel.computeOutput();
  struct Source {
    OrvImageLayout layout;
    std::int32_t padding;
  };
  // The padded sources show that the line padding, filled with -7, does not leak into the result.
  for (const Source s : {Source{ORV_PIXEL_INTERLEAVED, 0}, Source{ORV_BAND_INTERLEAVED, 0},
                         Source{ORV_PIXEL_INTERLEAVED, 5}, Source{ORV_BAND_INTERLEAVED, 3}}) {
    SCOPED_TRACE(std::to_string(s.layout) + " padded " + std::to_string(s.padding));
    OrvSamplePicture source(800, 500, s.layout, s.padding);
    source.fill(value);
    OrvImageData target;
    OrvErrorPtr error;
    // Called directly, without a scene or portfolio, so the target's buffer belongs to the test
    // and is put into a unique_ptr straight away.
    pathUtils::resampleAnslysisImage(error, source.data, 376, &target);
    ASSERT_TRUE(error == orvNoError) << error->getMessage();
    std::unique_ptr<orvPixel_t[]> owned(target.image);
    ASSERT_EQ(target.width, 376);
    ASSERT_EQ(target.height, 235);
    OrvImageData planes;
    // Brings the target into planes, so that one index formula serves both source layouts; this
    // second buffer needs an owner as well.
    ASSERT_TRUE(target.copyToBandInterleaved(planes) == orvNoError);
    std::unique_ptr<orvPixel_t[]> ownedPlanes(planes.image);
    // Differences are counted and checked once, since a failed check for each of the 265080
    // samples would flood the output.
    std::int32_t differing = 0;
    for (std::int32_t b = 0; b < 3; ++b)
      for (std::int32_t y = 0; y < 235; ++y)
        for (std::int32_t x = 0; x < 376; ++x) {
          const auto *want = reinterpret_cast<const short *>(expected->data() +
                                                             expected->getDataOrg()->getByteOffset(x, y, b));
          // Sample (x, y, b) sits at (b * 235 + y) * 376 + x, so band 1 starts at 88360; the
          // kernel's buffer is asked for its own byte offset instead.
          differing += planes.image[(b * 235 + y) * 376 + x] != *want;
        }
    EXPECT_EQ(differing, 0);
  }
}

TEST_F(AnalysisImage, RefusesWhatItCannotStore) {
  // No picture has been supplied yet, so this put has nothing to choose from; the portfolio must
  // stay empty.
  EXPECT_EQ(orvInnermostMessage(put()), "Scene has no analysis image(s).");
  EXPECT_EQ(frame->getPortfolio().size(), 0u);

  supply(800, 600, 1);
  for (int size : {0, -376, 5000}) {
    const OrvErrorPtr error = put(size);
    EXPECT_EQ(orvInnermostMessage(error), "Analysis image size " + std::to_string(size) + " is outside 1 to 4096.");
  }
  EXPECT_EQ(frame->getPortfolio().size(), 0u);

  // Succeeds on the same scene, so the refusals above left nothing behind that blocks the name.
  ASSERT_TRUE(put() == orvNoError);
  const orvPixel_t *first = stored().image;
  const OrvErrorPtr again = put();
  EXPECT_EQ(again->getCode(), 1u);
  EXPECT_EQ(orvInnermostMessage(again), "Unable to insert StandardAnalysisImage");
  // The same address as before: the refused second image neither replaced nor moved the first.
  EXPECT_EQ(stored().image, first);

  OrvSamplePicture lines(800, 600, ORV_LINE_INTERLEAVED);
  OrvImageData target;
  OrvErrorPtr error;
  pathUtils::resampleAnslysisImage(error, lines.data, 376, &target);
  EXPECT_EQ(orvInnermostMessage(error), "Unsupported image layout");
  // On a refusal the target keeps its null pointer and zero width, so the caller has nothing to
  // free.
  EXPECT_EQ(target.image, nullptr);
  EXPECT_EQ(target.width, 0);
}

TEST_F(AnalysisImage, ReadsTheSizeAskedForByTheContext) {
  struct Case {
    const char *what;
    bool store;
    std::int16_t value;
    int size;           // when accepted
    const char *error;  // innermost message, or null
  };
  const Case cases[] = {
      {"absent: the standard size", false, 0, 376, nullptr},
      {"a size of its own", true, 200, 200, nullptr},
      {"nothing", true, 0, 0, "Analysis image size 0 is outside 1 to 4096."},
      {"below nothing", true, -3, 0, "Analysis image size -3 is outside 1 to 4096."},
      {"absurd", true, 20000, 0, "Analysis image size 20000 is outside 1 to 4096."},
  };
  OrvSceneContextPtr context;
  frame->getSceneContext(context);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Removes the entry of the case before, so that the first case really finds none and the
    // others find only their own.
    context->remove("_OrvaneAnalysisImageSize_");
    if (c.store) setContext("_OrvaneAnalysisImageSize_", c.value);
    // -1 is no valid size, so the standard 376 must have been written by the call.
    int size = -1;
    OrvErrorPtr error;
    opuReadAnalysisImageSize(error, context, &size);
    if (c.error == nullptr) {
      EXPECT_TRUE(error == orvNoError);
      EXPECT_EQ(size, c.size);
    } else {
      EXPECT_EQ(orvInnermostMessage(error), c.error);
    }
  }
  context->remove("_OrvaneAnalysisImageSize_");
  // 200 is an accepted size, but here it is stored as four bytes instead of two; the reader
  // reports error 105 rather than reading part of the value.
  setContext("_OrvaneAnalysisImageSize_", std::int32_t{200});
  int size = -1;
  OrvErrorPtr error;
  opuReadAnalysisImageSize(error, context, &size);
  EXPECT_EQ(error->getCode(), 105u);
  EXPECT_NE(std::string(error->getMessage()).find("opuReadAnalysisImageSize"), std::string::npos);
}

TEST_F(AnalysisImage, LargeEnoughFrom107EachWay) {
  struct Case {
    std::int32_t width, height;
    bool large;
  };
  // 106 by 200 and 200 by 106 fail on one side each, so both sides are tested; 107 itself is
  // enough. The sizes do not exceed 376 and are stored unchanged.
  for (const Case c : {Case{107, 107, true}, Case{106, 200, false}, Case{200, 106, false}, Case{376, 251, true}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    TearDown();
    SetUp();
    pictures.clear();
    supply(c.width, c.height, 9);
    ASSERT_TRUE(put() == orvNoError);
    // Starts as the opposite of the expected answer, so a call that never writes it fails the
    // check.
    bool large = !c.large;
    OrvErrorPtr error;
    opuCheckAnalysisImage(error, frame, &large);
    EXPECT_TRUE(error == orvNoError);
    EXPECT_EQ(large, c.large);
  }
  // A new scene with nothing stored: the answer is false, and this is not an error.
  TearDown();
  SetUp();
  bool large = true;
  OrvErrorPtr error;
  opuCheckAnalysisImage(error, frame, &large);
  EXPECT_TRUE(error == orvNoError);
  EXPECT_FALSE(large);
}

TEST_F(AnalysisImage, EnhancementFromTheContext) {
  struct Case {
    const char *what;
    int force;        // -1 absent, else the boolean stored
    bool version;     // "DigitalProcess.EnhancementPathVersionNumber" present
    int utilized;     // -1 absent
    int rendered;     // -1 absent
    bool enhance;
  };
  // Forced processing set to true beats the other three keys together; set to false, it leaves the
  // decision to them. The utilized key counts by its presence, even with the value 0, whereas the
  // rendered key counts with 1 and not with 2.
  const Case cases[] = {
      {"none of the keys", -1, false, -1, -1, false},
      {"a version", -1, true, -1, -1, true},
      {"forced normal processing wins", 1, true, 1, 1, false},
      {"forced off does not decide", 0, true, -1, -1, true},
      {"utilized whatever its value", -1, false, 0, -1, true},
      {"custom rendered 1", -1, false, -1, 1, true},
      {"custom rendered 2", -1, false, -1, 2, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Each case has its own context, so no key carries over; this check needs no scene.
    OrvSceneContextPtr context(new OrvSceneContext());
    if (c.force >= 0) {
      const bool value = c.force == 1;
      context->insert("_OrvForceNormalProcessing_", 1, &value, true);
    }
    // The length of 5 is the four characters of 2.10 and the closing zero.
    if (c.version) context->insert("DigitalProcess.EnhancementPathVersionNumber", 5, "2.10", true);
    if (c.utilized >= 0) {
      const std::int16_t value = static_cast<std::int16_t>(c.utilized);
      context->insert("DigitalProcess.EnhancementPathUtilized", 2, &value, true);
    }
    if (c.rendered >= 0) {
      const std::int16_t value = static_cast<std::int16_t>(c.rendered);
      context->insert("CaptureConditions.CustomRendered", 2, &value, true);
    }
    bool enhance = !c.enhance;
    OrvErrorPtr error;
    opuCheckContextForEnhancement(error, &enhance, context);
    EXPECT_TRUE(error == orvNoError);
    EXPECT_EQ(enhance, c.enhance);
  }
  OrvSceneContextPtr wrong(new OrvSceneContext());
  const std::int32_t four = 1;
  // Four bytes where the cases above store two, so the value 1 is not accepted and the call
  // reports error 105.
  wrong->insert("CaptureConditions.CustomRendered", 4, &four, true);
  bool enhance = true;
  OrvErrorPtr error;
  opuCheckContextForEnhancement(error, &enhance, wrong);
  EXPECT_EQ(error->getCode(), 105u);
  EXPECT_NE(std::string(error->getMessage()).find("opuCheckContextForEnhancement"), std::string::npos);
  // enhance went in as true, so the failing call itself set it to false: an unreadable context
  // does not switch enhancement on.
  EXPECT_FALSE(enhance);
}
