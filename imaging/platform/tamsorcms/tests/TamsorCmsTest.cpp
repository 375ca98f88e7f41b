#include <gtest/gtest.h>
#include <lcms2.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "JxStatusCode.h"
#include "TamsorCms.h"

namespace tamsorcms_test {

namespace fs = std::filesystem;

// A folder of its own for the profiles a test writes.
fs::path scratchFolder() {
  const fs::path folder = fs::temp_directory_path() / ("tamsorcms_test_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  return folder;
}

// An RGB device link whose curves are gamma 2.2 on red, 0.6 on green and
// the identity on blue: an uneven mapping, so a channel mix-up shows.
std::string writeLink(const std::string &name) {
  cmsToneCurve *curves[3] = {cmsBuildGamma(nullptr, 2.2), cmsBuildGamma(nullptr, 0.6), cmsBuildGamma(nullptr, 1.0)};
  cmsHPROFILE link = cmsCreateLinearizationDeviceLink(cmsSigRgbData, curves);
  cmsFreeToneCurveTriple(curves);
  const std::string path = (scratchFolder() / name).string();
  EXPECT_TRUE(cmsSaveProfileToFile(link, path.c_str()));
  cmsCloseProfile(link);
  return path;
}

std::string writeSrgb(const std::string &name) {
  cmsHPROFILE profile = cmsCreate_sRGBProfile();
  const std::string path = (scratchFolder() / name).string();
  EXPECT_TRUE(cmsSaveProfileToFile(profile, path.c_str()));
  cmsCloseProfile(profile);
  return path;
}

struct Library {
  Library() { EXPECT_EQ(JxInitialize(&context, 0, 0), 0); }
  ~Library() { JxTerminate(&context); }
  JxHandle context = 0;
};

// A planar image of 16-bit samples with its layout record.
struct Planar {
  Planar(std::int32_t columns, std::int32_t rows, std::int32_t channels, std::int32_t code)
      : samples(static_cast<std::size_t>(columns) * rows * channels) {
    layout = {code, columns, rows, 2, 2 * columns, channels, {}};
    for (std::int32_t c = 0; c < channels; ++c)
      layout.channel[c] = samples.data() + static_cast<std::size_t>(c) * columns * rows;
  }
  std::vector<std::uint16_t> samples;
  JxImageLayout layout;
};

std::string textOf(JxStatus status) {
  char buffer[256];
  EXPECT_EQ(JxGetErrorText(status, sizeof buffer, buffer), 0);
  return buffer;
}

TEST(TamsorCms, DeviceLinkAgreesWithLcmsWithinOneTwelveBitCode) {
  Library library;
  const std::string path = writeLink("link.icc");
  JxHandle profile = 0, xform = 0;
  ASSERT_EQ(JxProfileLoadProfile(library.context, path.c_str(), 0, &profile), 0);
  ASSERT_EQ(JxXformGet(profile, 1, 1, &xform), 0);
  std::int32_t in = 0, out = 0;
  ASSERT_EQ(JxXformGetChannels(xform, &in, &out), 0);
  EXPECT_EQ(in, 3);
  EXPECT_EQ(out, 3);

  const std::int32_t columns = 37, rows = 11, plane = columns * rows;
  Planar source(columns, rows, 3, JxSample12In16), result(columns, rows, 3, JxSample12In16);
  for (std::int32_t i = 0; i < plane; ++i)
    for (std::int32_t c = 0; c < 3; ++c) source.samples[c * plane + i] = static_cast<std::uint16_t>((i * 97 + c * 1301) % 4096);
  ASSERT_EQ(JxEvaluate(xform, &source.layout, &result.layout, nullptr, nullptr), 0);

  cmsHPROFILE link = cmsOpenProfileFromFile(path.c_str(), "r");
  cmsHTRANSFORM direct = cmsCreateTransform(link, TYPE_RGB_16, nullptr, TYPE_RGB_16, INTENT_RELATIVE_COLORIMETRIC, 0);
  for (std::int32_t i = 0; i < plane; ++i) {
    cmsUInt16Number pixel[3], mapped[3];
    for (std::int32_t c = 0; c < 3; ++c)
      pixel[c] = static_cast<cmsUInt16Number>(std::lround(source.samples[c * plane + i] * 65535.0 / 4095.0));
    cmsDoTransform(direct, pixel, mapped, 1);
    for (std::int32_t c = 0; c < 3; ++c)
      ASSERT_NEAR(result.samples[c * plane + i], mapped[c] * 4095.0 / 65535.0, 1.0) << "sample " << i << " band " << c;
  }
  cmsDeleteTransform(direct);
  cmsCloseProfile(link);
  EXPECT_EQ(JxXformFree(&xform), 0);
  EXPECT_EQ(xform, 0u);
  EXPECT_EQ(JxProfileFree(&profile), 0);
  EXPECT_EQ(profile, 0u);
}

// sRGB paired with the sRGB working space is the identity, up to one code,
// for every sample code; an 8-bit image with pixels three bytes apart
// shows that strides are honoured.
TEST(TamsorCms, ProfilePairedWithWorkingSpaceKeepsSrgb) {
  Library library;
  const std::string path = writeSrgb("srgb.icc");
  JxHandle profile = 0, xform = 0;
  ASSERT_EQ(JxProfileLoadProfile(library.context, path.c_str(), 0, &profile), 0);
  ASSERT_EQ(JxXformGet(profile, 1, 1, &xform), 0);
  JxXformDesc description{};
  ASSERT_EQ(JxXformGetDesc(xform, &description), 0);
  EXPECT_EQ(description.inputSpace, static_cast<std::uint32_t>(cmsSigRgbData));
  EXPECT_EQ(description.outputChannels, 3u);

  struct Case {
    std::int32_t code;
    std::uint32_t most;
  };
  for (const Case &one : {Case{JxSample12In16, 4095}, Case{JxSample16, 65535}}) {
    Planar source(16, 4, 3, one.code), result(16, 4, 3, one.code);
    for (std::size_t i = 0; i < source.samples.size(); ++i)
      source.samples[i] = static_cast<std::uint16_t>(i * 2654435761u % (one.most + 1));
    ASSERT_EQ(JxEvaluate(xform, &source.layout, &result.layout, nullptr, nullptr), 0);
    for (std::size_t i = 0; i < source.samples.size(); ++i)
      ASSERT_NEAR(result.samples[i], source.samples[i], one.most == 4095 ? 1.0 : 16.0) << one.code << " at " << i;
  }

  std::vector<std::uint8_t> pixels = {0, 128, 255, 10, 20, 30, 200, 100, 50};
  std::vector<std::uint8_t> mapped(pixels.size(), 0);
  JxImageLayout in = {JxSample8, 3, 1, 3, 9, 3, {&pixels[0], &pixels[1], &pixels[2]}};
  JxImageLayout out = {JxSample8, 3, 1, 3, 9, 3, {&mapped[0], &mapped[1], &mapped[2]}};
  ASSERT_EQ(JxEvaluate(xform, &in, &out, nullptr, nullptr), 0);
  for (std::size_t i = 0; i < pixels.size(); ++i) EXPECT_NEAR(mapped[i], pixels[i], 1.0) << i;
  JxXformFree(&xform);
  JxProfileFree(&profile);
}

TEST(TamsorCms, WideNameLoadsTheSameFile) {
  Library library;
  const std::string path = writeLink("wide.icc");
  const std::u16string wide(path.begin(), path.end());
  JxHandle profile = 0;
  ASSERT_EQ(JxProfileLoadProfileW(library.context, wide.c_str(), 0, &profile), 0);
  EXPECT_NE(profile, 0u);
  EXPECT_EQ(JxProfileFree(&profile), 0);
}

TEST(TamsorCms, RefusalsCarryTheirStatus) {
  Library library;
  const fs::path folder = scratchFolder();
  const std::string garbage = (folder / "garbage.icc").string();
  std::ofstream(garbage) << "not a profile at all, just some words";
  const std::string link = writeLink("refusals.icc");
  JxHandle profile = 0;
  EXPECT_EQ(JxProfileLoadProfile(library.context, (folder / "missing.icc").string().c_str(), 0, &profile),
            kJxFileNotOpened);
  EXPECT_EQ(profile, 0u);
  EXPECT_EQ(JxProfileLoadProfile(library.context, garbage.c_str(), 0, &profile), kJxNotAProfile);
  EXPECT_EQ(JxProfileLoadProfile(library.context + 1000, link.c_str(), 0, &profile), kJxBadContext);
  EXPECT_EQ(JxProfileLoadProfile(library.context, nullptr, 0, &profile), kJxBadArgument);
  EXPECT_EQ(JxProfileLoadProfile(library.context, link.c_str(), 0, nullptr), kJxBadArgument);

  ASSERT_EQ(JxProfileLoadProfile(library.context, link.c_str(), 0, &profile), 0);
  JxHandle xform = 0;
  EXPECT_EQ(JxXformGet(profile, 7, 1, &xform), kJxUnknownSelector);
  EXPECT_EQ(JxXformGet(profile, 1, 0, &xform), kJxUnknownSelector);
  EXPECT_EQ(JxXformGet(profile + 1000, 1, 1, &xform), kJxBadProfileHandle);
  // A profile handle is no transform handle.
  EXPECT_EQ(JxXformFree(&profile), kJxBadXformHandle);
  ASSERT_EQ(JxXformGet(profile, 1, 1, &xform), 0);

  Planar three(4, 2, 3, JxSample16), two(4, 2, 2, JxSample16), wider(5, 2, 3, JxSample16);
  Planar badCode(4, 2, 3, 3);
  EXPECT_EQ(JxEvaluate(xform, &three.layout, &two.layout, nullptr, nullptr), kJxLayoutMismatch);
  EXPECT_EQ(JxEvaluate(xform, &three.layout, &wider.layout, nullptr, nullptr), kJxLayoutMismatch);
  EXPECT_EQ(JxEvaluate(xform, &badCode.layout, &three.layout, nullptr, nullptr), kJxBadSampleCode);
  EXPECT_EQ(JxEvaluate(xform, nullptr, &three.layout, nullptr, nullptr), kJxBadArgument);
  Planar missingChannel(4, 2, 3, JxSample16);
  missingChannel.layout.channel[2] = nullptr;
  EXPECT_EQ(JxEvaluate(xform, &missingChannel.layout, &three.layout, nullptr, nullptr), kJxLayoutMismatch);

  EXPECT_EQ(JxXformFree(&xform), 0);
  JxHandle freed = xform;
  EXPECT_EQ(JxEvaluate(freed, &three.layout, &three.layout, nullptr, nullptr), kJxBadXformHandle);
  JxHandle again = profile;
  EXPECT_EQ(JxProfileFree(&profile), 0);
  EXPECT_EQ(JxProfileFree(&again), kJxBadProfileHandle);

  JxHandle ended = library.context;
  EXPECT_EQ(JxTerminate(&ended), 0);
  EXPECT_EQ(JxInitThread(library.context, 0, 0), kJxBadContext);
  EXPECT_EQ(JxTerminate(&library.context), kJxBadContext);
}

TEST(TamsorCms, EveryStatusHasItsOwnText) {
  std::set<std::string> texts;
  for (JxStatus status = kJxBadContext; status <= kJxUnknownSelector; ++status) {
    const std::string text = textOf(status);
    EXPECT_EQ(text.rfind("TAMSORCMS: ", 0), 0u) << status;
    texts.insert(text);
  }
  EXPECT_EQ(texts.size(), static_cast<std::size_t>(kJxUnknownSelector));
  EXPECT_EQ(textOf(4711), "TAMSORCMS: unknown status 4711");
  char small[10];
  std::memset(small, 'x', sizeof small);
  ASSERT_EQ(JxGetErrorText(kJxNoMemory, sizeof small, small), 0);
  EXPECT_STREQ(small, "TAMSORCMS");
  EXPECT_EQ(JxGetErrorText(kJxNoMemory, 0, small), kJxBadArgument);
}

TEST(TamsorCms, ThreadRegistrationChecksTheContext) {
  Library library;
  EXPECT_EQ(JxInitThread(library.context, 0, 0), 0);
  EXPECT_EQ(JxTermThread(library.context), 0);
  EXPECT_EQ(JxInitThread(0, 0, 0), kJxBadContext);
  JxHandle none = 0;
  EXPECT_EQ(JxInitialize(nullptr, 0, 0), kJxBadArgument);
  EXPECT_EQ(JxTerminate(&none), kJxBadContext);
}

}  // namespace tamsorcms_test
