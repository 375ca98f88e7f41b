/*
 * Checks the process-wide render transforms with a device link that lcms2 writes into a scratch
 * folder. Each test first makes a Released object, so it starts and ends without a transform,
 * which would otherwise outlive it. The earlier tests follow the object's life: made once,
 * released, built afresh after a failure, and requested and released by several threads at once.
 * The last two pass images through it, comparing the result with lcms2 and checking which images
 * are refused.
 */
#include <gtest/gtest.h>
#include <lcms2.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "OrvDeRender.h"
#include "OrvReRender.h"
#include "orvNoError.h"

namespace orv_render_transform_test {

// The process id keeps simultaneous runs apart. The folder is created if needed, but the named
// file is not.
std::string scratch(const std::string &name) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("orv_render_transform_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  return (folder / name).string();
}

// An RGB device link with uneven curves per channel.
std::string linkProfile() {
  // The file is written again on every call, so the threaded tests call this once, before their
  // threads start.
  const std::string path = scratch("link.icc");
  cmsToneCurve *curves[3] = {cmsBuildGamma(nullptr, 0.45), cmsBuildGamma(nullptr, 1.8), cmsBuildGamma(nullptr, 1.0)};
  cmsHPROFILE link = cmsCreateLinearizationDeviceLink(cmsSigRgbData, curves);
  cmsFreeToneCurveTriple(curves);
  EXPECT_TRUE(cmsSaveProfileToFile(link, path.c_str()));
  cmsCloseProfile(link);
  return path;
}

// Nothing writes this file, so a transform that really tries to load it must fail.
std::string missingProfile() { return scratch("missing.icc"); }

// A planar 16-bit image that owns its samples.
struct Image {
  // The record points into `samples`. A copied Image therefore still points at the buffer of the
  // one it came from, and `record.image` must be set again after copying or after replacing the
  // samples.
  Image(std::int32_t width, std::int32_t height, std::int32_t bands,
        OrvImageLayout layout = ORV_BAND_INTERLEAVED)
      : samples(static_cast<std::size_t>(width) * height * bands) {
    record.layout = layout;
    record.packing = ORV_SINGLE_16;
    record.width = width;
    record.height = height;
    record.nBands = bands;
    record.bitsPerPixel = 12;
    record.image = samples.data();
  }
  std::vector<orvPixel_t> samples;
  OrvImageData record;
};

// Releasing in the destructor also covers a test that a failed ASSERT leaves early. Declared first
// in a test, it is destroyed last, after the test's own pointers to the transforms.
struct Released {
  Released() {
    OrvDeRender::releaseInstance();
    OrvReRender::releaseInstance();
  }
  ~Released() {
    OrvDeRender::releaseInstance();
    OrvReRender::releaseInstance();
  }
};

TEST(OrvRenderTransform, MadeOnceAndLaterPathsIgnored) {
  Released clean;
  DroskSmartPtr<OrvDeRender> first, second;
  ASSERT_EQ(OrvDeRender::instance(first, linkProfile()), orvNoError);
  ASSERT_TRUE(first);
  EXPECT_NE(first->libraryHandle, 0u);
  EXPECT_NE(first->profileHandle, 0u);
  ASSERT_TRUE(first->getXform());
  EXPECT_TRUE(first->getXform()->isValid());
  // Success with a path that cannot be loaded shows that the path is not looked at while an object
  // is held.
  ASSERT_EQ(OrvDeRender::instance(second, missingProfile()), orvNoError);
  EXPECT_EQ(first.get(), second.get());
  // The re-render transform is a process-wide object of its own.
  DroskSmartPtr<OrvReRender> other;
  EXPECT_NE(OrvReRender::instance(other, missingProfile()), orvNoError);
  EXPECT_FALSE(other);
}

TEST(OrvRenderTransform, ReleaseThenInstanceLoadsAgain) {
  Released clean;
  OrvDeRender::releaseInstance();  // none held: nothing happens
  DroskSmartPtr<OrvDeRender> held;
  ASSERT_EQ(OrvDeRender::instance(held, linkProfile()), orvNoError);
  // `held` keeps the object itself alive, but the release empties the transform inside it, which a
  // holder must be ready for.
  OrvDeRender::releaseInstance();
  EXPECT_FALSE(held->getXform()) << "the transform goes with the release";
  DroskSmartPtr<OrvDeRender> after;
  const OrvErrorPtr error = OrvDeRender::instance(after, missingProfile());
  ASSERT_NE(error, orvNoError) << "a new object loads the path it is given";
  EXPECT_EQ(error->getCode(), 401u);
  EXPECT_NE(std::string(error->getMessage()).find("TAMSORCMS"), std::string::npos);
}

// A failed first call leaves nothing behind: the next call builds afresh
// and never hands out an object without a transform.
TEST(OrvRenderTransform, FailedFirstCallPublishesNothing) {
  Released clean;
  DroskSmartPtr<OrvReRender> result;
  const OrvErrorPtr error = OrvReRender::instance(result, missingProfile());
  ASSERT_NE(error, orvNoError);
  EXPECT_EQ(error->getCode(), 401u);
  EXPECT_NE(std::string(error->what()).find("Function: OrvReRender::instance: TAMSORCMS"), std::string::npos)
      << error->what();
  EXPECT_FALSE(result);
  ASSERT_EQ(OrvReRender::instance(result, linkProfile()), orvNoError);
  ASSERT_TRUE(result->getXform());
  EXPECT_TRUE(result->getXform()->isValid());
}

TEST(OrvRenderTransform, ConcurrentFirstCallsShareOneObject) {
  Released clean;
  const std::string path = linkProfile();
  // One slot per thread, sized before the threads start, so no two of them write to the same
  // pointer.
  std::vector<DroskSmartPtr<OrvDeRender>> got(8);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < got.size(); ++t)
    threads.emplace_back([&got, t, &path] { EXPECT_EQ(OrvDeRender::instance(got[t], path), orvNoError); });
  for (std::thread &thread : threads) thread.join();
  for (const auto &one : got) EXPECT_EQ(one.get(), got[0].get());
  ASSERT_TRUE(got[0]);
  EXPECT_TRUE(got[0]->getXform()->isValid());
}

// Releases racing the first calls: whatever a call hands out is complete.
TEST(OrvRenderTransform, ReleaseNeverMeetsAHalfBuiltObject) {
  Released clean;
  const std::string path = linkProfile();
  // One counter per thread, so the counts need no lock.
  std::vector<int> complete(4, 0);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < complete.size(); ++t)
    threads.emplace_back([&complete, t, &path] {
      for (int round = 0; round < 20; ++round) {
        DroskSmartPtr<OrvReRender> got;
        // The two handles are tested rather than the transform because they keep their values
        // until the object is destroyed, while another thread's release may empty the transform as
        // soon as `instance` has returned.
        if (OrvReRender::instance(got, path) == orvNoError && got && got->libraryHandle != 0 &&
            got->profileHandle != 0)
          ++complete[t];
        // Emptied by a release on another thread at any moment.
        const DroskSmartPtr<ImaICCXForm> xform = got ? got->getXform() : DroskSmartPtr<ImaICCXForm>();
        // Once obtained, this pointer keeps the wrapper alive through a release, so it can be used
        // without a lock.
        if (xform) EXPECT_EQ(xform->numInputChannels(), 3);
        OrvReRender::releaseInstance();
      }
    });
  for (std::thread &thread : threads) thread.join();
  // All 20 rounds must have succeeded: a release in between may cost a reload but never a failed
  // call.
  for (std::size_t t = 0; t < complete.size(); ++t) EXPECT_EQ(complete[t], 20) << t;
}

TEST(OrvRenderTransform, DeRenderMatchesLcmsWithinOneCode) {
  Released clean;
  const std::string path = linkProfile();
  DroskSmartPtr<OrvDeRender> transform;
  ASSERT_EQ(OrvDeRender::instance(transform, path), orvNoError);
  const std::int32_t width = 23, height = 9, plane = width * height;
  Image source(width, height, 3), result(width, height, 3);
  // Steps of 211 wrapped at 4096 give a repeatable spread of 12-bit codes: index 19 gives 4009 and
  // index 20 gives 124.
  for (std::int32_t i = 0; i < plane * 3; ++i) source.samples[i] = static_cast<orvPixel_t>((i * 211) % 4096);
  ASSERT_EQ(transform->deRender(source.record, result.record), orvNoError);

  cmsHPROFILE link = cmsOpenProfileFromFile(path.c_str(), "r");
  cmsHTRANSFORM direct = cmsCreateTransform(link, TYPE_RGB_16, nullptr, TYPE_RGB_16, INTENT_RELATIVE_COLORIMETRIC, 0);
  for (std::int32_t i = 0; i < plane; ++i) {
    cmsUInt16Number in[3], out[3];
    // Scales 12-bit codes to the 16 bits lcms2 works in, rounding to nearest: 1 becomes 16 and
    // 4095 becomes 65535. The result is scaled back below, and the tolerance of one code absorbs
    // the rounding on both sides.
    for (int c = 0; c < 3; ++c) in[c] = static_cast<cmsUInt16Number>(source.samples[c * plane + i] * 65535.0 / 4095.0 + 0.5);
    cmsDoTransform(direct, in, out, 1);
    for (int c = 0; c < 3; ++c)
      ASSERT_NEAR(result.samples[c * plane + i], out[c] * 4095.0 / 65535.0, 1.0) << i << " band " << c;
  }
  cmsDeleteTransform(direct);
  cmsCloseProfile(link);

  // In place, as the de-render capability calls it.
  Image inPlace(width, height, 3);
  inPlace.samples = source.samples;
  // Assigning the samples may have moved the buffer, so the record is pointed at it again.
  inPlace.record.image = inPlace.samples.data();
  ASSERT_EQ(transform->deRender(inPlace.record, inPlace.record), orvNoError);
  // Exact equality, with no tolerance: writing over the source must not change what is read from
  // it.
  EXPECT_EQ(inPlace.samples, result.samples);
}

TEST(OrvRenderTransform, DeRenderRefusesImagesItCannotServe) {
  Released clean;
  DroskSmartPtr<OrvDeRender> transform;
  ASSERT_EQ(OrvDeRender::instance(transform, linkProfile()), orvNoError);
  struct Case {
    const char *what;
    Image source;
    Image destination;
    std::uint32_t code;
  };
  std::vector<Case> cases;
  cases.push_back({"smaller destination", Image(8, 4, 3), Image(4, 4, 3), 105});
  cases.push_back({"lower destination", Image(8, 4, 3), Image(8, 2, 3), 105});
  cases.push_back({"pixel interleaved", Image(8, 4, 3, ORV_PIXEL_INTERLEAVED), Image(8, 4, 3), 105});
  cases.push_back({"eleven bands", Image(2, 2, 11), Image(2, 2, 3), 105});
  // The other cases break rules about size, layout or band count and give 105. This pair has a
  // valid shape but does not match the transform's three inputs, which comes back as 401.
  cases.push_back({"two bands for a three-band transform", Image(4, 4, 2), Image(4, 4, 3), 401});
  for (Case &one : cases) {
    // An Image may have been copied on its way into the list or when the list grew, so its record
    // could still point at a buffer that is gone.
    one.source.record.image = one.source.samples.data();
    one.destination.record.image = one.destination.samples.data();
    const OrvErrorPtr error = transform->deRender(one.source.record, one.destination.record);
    ASSERT_NE(error, orvNoError) << one.what;
    EXPECT_EQ(error->getCode(), one.code) << one.what;
  }
  Image empty(4, 4, 3);
  // With no samples the call must fail, but the test does not fix the code.
  empty.record.image = nullptr;
  EXPECT_NE(transform->deRender(empty.record, empty.record), orvNoError);

  // Without its transform (released), the object refuses to evaluate.
  OrvDeRender::releaseInstance();
  // Size, layout and band count are all acceptable here, so the refusal can come only from the
  // emptied transform.
  Image source(4, 4, 3), destination(4, 4, 3);
  const OrvErrorPtr error = transform->deRender(source.record, destination.record);
  ASSERT_NE(error, orvNoError);
  EXPECT_EQ(error->getCode(), 401u);
}

}  // namespace orv_render_transform_test
