/*
 * Checks how an ImaICCXForm comes by its handle: adopted ready-made from the library, or loaded
 * from a profile name on first use. linkProfile writes a small RGB device link with lcms2 and the
 * tests load it by path, while rawTransform makes a bare handle for the adopting constructor. The
 * tests that need a bare handle bracket their work with ImaICCInitializer::acquire and release,
 * since the handle exists before any object could own it. One more test covers ImaICCProfile,
 * which loads in its constructor.
 */
#include <gtest/gtest.h>
#include <lcms2.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "DroskSmartPtr.h"
#include "ImaICCInitializer.h"
#include "ImaICCProfile.h"
#include "ImaICCXForm.h"

namespace ima_icc_xform_test {

std::string linkProfile() {
  // The process id in the folder name keeps test runs side by side apart; within one process each
  // call rewrites the same link.icc.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("ima_icc_xform_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "link.icc").string();
  // One curve for each RGB channel. A linearization link has the same colour space on both sides,
  // hence the 3 channels in and 3 out that the tests expect.
  cmsToneCurve *curves[3] = {cmsBuildGamma(nullptr, 2.2), cmsBuildGamma(nullptr, 1.0), cmsBuildGamma(nullptr, 0.5)};
  cmsHPROFILE link = cmsCreateLinearizationDeviceLink(cmsSigRgbData, curves);
  cmsFreeToneCurveTriple(curves);
  EXPECT_TRUE(cmsSaveProfileToFile(link, path.c_str()));
  cmsCloseProfile(link);
  return path;
}

// A transform handle made straight from the library, for the adopting
// constructor.
JxHandle rawTransform(const std::string &path) {
  ImaICCInitializer::initializeThread();
  JxHandle profile = 0, xform = 0;
  EXPECT_EQ(JxProfileLoadProfile(ImaICCInitializer::context(), path.c_str(), 0, &profile), 0);
  EXPECT_EQ(JxXformGet(profile, 1, 1, &xform), 0);
  // Only the transform is returned, so it has to go on working after the profile it was made from
  // is freed.
  JxProfileFree(&profile);
  ImaICCInitializer::terminateThread();
  return xform;
}

TEST(ImaICCXForm, AdoptedHandleIsDescribedAndFreedWithTheLastReference) {
  ImaICCInitializer::acquire();
  const JxHandle handle = rawTransform(linkProfile());
  {
    DroskSmartPtr<ImaICCXForm> xform(new ImaICCXForm(handle));
    EXPECT_TRUE(xform->loaded);
    EXPECT_TRUE(xform->isValid());
    EXPECT_EQ(xform->numInputChannels(), 3);
    EXPECT_EQ(xform->numOutputChannels(), 3);
    EXPECT_EQ(xform->description.inputSpace, static_cast<std::uint32_t>(cmsSigRgbData));
    EXPECT_EQ(xform->description.profileClass, static_cast<std::uint32_t>(cmsSigLinkClass));
  }
  // The raw handle value is kept past the scope for this probe alone: a nonzero status shows that
  // the library no longer knows it.
  std::int32_t in = 0, out = 0;
  EXPECT_NE(JxXformGetChannels(handle, &in, &out), 0) << "the handle must be freed";
  ImaICCInitializer::release();
  EXPECT_EQ(ImaICCInitializer::sharedData().useCount, 0);
}

TEST(ImaICCXForm, NamedTransformLoadsOnFirstUse) {
  const std::string path = linkProfile();
  ImaICCXForm xform(path, 1, 1);
  EXPECT_FALSE(xform.loaded);
  EXPECT_EQ(xform.xformHandle, 0u);
  EXPECT_TRUE(xform.isValid());
  EXPECT_TRUE(xform.loaded);
  EXPECT_NE(xform.xformHandle, 0u);
  EXPECT_EQ(xform.numOutputChannels(), 3);

  // A copy builds a transform of its own from the name.
  ImaICCXForm copy(xform);
  EXPECT_FALSE(copy.loaded);
  EXPECT_TRUE(copy.isValid());
  EXPECT_NE(copy.xformHandle, xform.xformHandle);
}

TEST(ImaICCXForm, MissingProfileGivesAnInvalidTransformWithoutName) {
  ImaICCXForm xform(std::string("/no/such/folder/profile.icc"), 1, 1);
  EXPECT_FALSE(xform.isValid());
  EXPECT_TRUE(xform.profileName.empty());
  EXPECT_EQ(xform.numInputChannels(), 0);
  // Not tried again.
  xform.profileName = u"still nothing";
  EXPECT_FALSE(xform.isValid());
}

TEST(ImaICCXForm, CopyOfAnAdoptedHandleBecomesInvalid) {
  ImaICCInitializer::acquire();
  ImaICCXForm adopted(rawTransform(linkProfile()));
  // An adopted transform has no profile name, so the copy has nothing to load from, and it does
  // not share the handle either.
  ImaICCXForm copy(adopted);
  EXPECT_TRUE(adopted.isValid());
  EXPECT_FALSE(copy.isValid());
  ImaICCInitializer::release();
}

TEST(ImaICCXForm, ThreadsSharingOneTransformLoadItOnce) {
  DroskSmartPtr<ImaICCXForm> xform(new ImaICCXForm(linkProfile(), 1, 1));
  std::vector<std::thread> threads;
  // Int elements, not bool: a std::vector<bool> packs its elements into shared words, and threads
  // writing neighbouring ones would race.
  std::vector<int> valid(6, 0);
  for (int t = 0; t < 6; ++t)
    threads.emplace_back([t, &xform, &valid] { valid[t] = xform->isValid() && xform->numInputChannels() == 3; });
  for (std::thread &thread : threads) thread.join();
  for (int t = 0; t < 6; ++t) EXPECT_EQ(valid[t], 1) << t;
}

TEST(ImaICCProfile, LoadsByNameAndFailsCleanly) {
  DroskSmartPtr<ImaICCProfile> good(new ImaICCProfile(linkProfile().c_str()));
  EXPECT_TRUE(good->loaded);
  EXPECT_NE(good->profileHandle, 0u);
  DroskSmartPtr<ImaICCProfile> missing(new ImaICCProfile("/no/such/profile.icc"));
  EXPECT_FALSE(missing->loaded);
  EXPECT_EQ(missing->profileHandle, 0u);
  EXPECT_EQ(missing->profileName, u"/no/such/profile.icc");
}

}  // namespace ima_icc_xform_test
