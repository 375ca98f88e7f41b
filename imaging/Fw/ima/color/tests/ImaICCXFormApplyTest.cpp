// ICC transforms at work on tiles (sample codes from the element type and
// the maxima, strides, band checks), their text form, and transforms built
// from a profile read from memory.
#include <gtest/gtest.h>
#include <lcms2.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "DroskSmartPtr.h"
#include "ImaDataType.h"
#include "ImaError.h"
#include "ImaICCInitializer.h"
#include "ImaICCProfile.h"
#include "ImaICCXForm.h"
#include "ImaRectBuffer.h"
#include "ImaSimpleDataOrg.h"
#include "droskResourceFolder.h"

namespace ima_icc_xform_apply_test {

namespace fs = std::filesystem;

// kDeRender is built from this path, so the two must stay in this order: constants of one file are
// initialised from top to bottom.
const fs::path kRender = fs::path(KORVEL_ASSETS_DIR) / "oem" / "orvane";
// The project's de-render link (tools/icc): sRGB-encoded values to linear
// light.
const std::string kDeRender = (kRender / "deRender" / "sRGB-to-linear.icc").string();

// Writes lcms's built-in sRGB profile to a file and returns its path. The process id in the folder
// name keeps test processes that run at the same time apart.
std::string srgbProfile() {
  const fs::path folder = fs::temp_directory_path() / ("ima_icc_apply_test_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const std::string path = (folder / "srgb.icc").string();
  cmsHPROFILE profile = cmsCreate_sRGBProfile();
  EXPECT_TRUE(cmsSaveProfileToFile(profile, path.c_str()));
  cmsCloseProfile(profile);
  return path;
}

// The sample size comes from the type argument and not from T: tile<std::uint16_t> with
// UnsignedChar gives a byte tile, as the byte case of the first test needs.
template <class T>
DroskSmartPtr<ImaRectBuffer> tile(std::int32_t w, std::int32_t h, std::int32_t bands, ImaDataType::ImaType type,
                                  ImaLayout layout = PixelInterleaved) {
  DroskSmartPtr<ImaRectBuffer> buffer(new ImaRectBuffer(w, h, bands, layout, ImaDataType(type)));
  buffer->allocate();
  return buffer;
}

// The offset comes from the buffer's own data layout, so one call serves band-interleaved and
// pixel-interleaved tiles. T has to match the sample size of the buffer, which nothing here
// checks.
template <class T>
T &at(ImaRectBuffer &buffer, std::int32_t x, std::int32_t y, std::int32_t b) {
  return *reinterpret_cast<T *>(buffer.data() + buffer.getDataOrg()->getByteOffset(x, y, b));
}

// sRGB into the sRGB working space is the identity: within one code at
// every sample code, band-interleaved input into pixel-interleaved output.
TEST(ImaICCXFormApply, SrgbStaysWithinOneCodeAtEverySampleCode) {
  ImaICCXForm xform(srgbProfile(), 0, 1);
  ASSERT_TRUE(xform.isValid());
  struct Case {
    ImaDataType::ImaType type;
    double most;
    double tolerance;
  };
  // A 16-bit code is 1/65535: one code there is one 8-bit code / 257.
  for (const Case &one : {Case{ImaDataType::UnsignedChar, 255, 1}, Case{ImaDataType::UnsignedShort, 4095, 1},
                          Case{ImaDataType::UnsignedShort, 65535, 16}, Case{ImaDataType::Short, 4095, 1}}) {
    SCOPED_TRACE(one.most);
    const bool bytes = one.type == ImaDataType::UnsignedChar;
    DroskSmartPtr<ImaRectBuffer> in = tile<std::uint16_t>(23, 7, 3, one.type, BandInterleaved);
    DroskSmartPtr<ImaRectBuffer> out = tile<std::uint16_t>(23, 7, 3, one.type);
    for (std::int32_t y = 0; y < 7; ++y)
      for (std::int32_t x = 0; x < 23; ++x)
        for (std::int32_t b = 0; b < 3; ++b) {
          // The remainder keeps each value within 0..most. For x = 2, y = 1, b = 1 the sum is 262
          // + 977 + 4099 = 5338, which gives 218 for bytes, 1242 for a maximum of 4095, and 5338
          // itself for 65535.
          const auto v =
              static_cast<std::uint32_t>((x * 131 + y * 977 + b * 4099) % static_cast<std::uint32_t>(one.most + 1));
          if (bytes)
            at<std::uint8_t>(*in, x, y, b) = static_cast<std::uint8_t>(v);
          else
            at<std::uint16_t>(*in, x, y, b) = static_cast<std::uint16_t>(v);
        }
    xform.apply(*in, *out, one.most, one.most);
    for (std::int32_t y = 0; y < 7; ++y)
      for (std::int32_t x = 0; x < 23; ++x)
        for (std::int32_t b = 0; b < 3; ++b) {
          const double was = bytes ? at<std::uint8_t>(*in, x, y, b) : at<std::uint16_t>(*in, x, y, b);
          const double is = bytes ? at<std::uint8_t>(*out, x, y, b) : at<std::uint16_t>(*out, x, y, b);
          ASSERT_NEAR(is, was, one.tolerance) << x << "," << y << "," << b;
        }
  }
}

// A maximum below 4096 makes 16-bit samples 12-bit data (code 4): 2048 is
// then mid-scale, whose linear value is about 0.21; at code 5 it is nearly
// black.
TEST(ImaICCXFormApply, TheMaximumChoosesTwelveOrSixteenBits) {
  ImaICCXForm xform(kDeRender, 0, 1);
  ASSERT_TRUE(xform.isValid());
  DroskSmartPtr<ImaRectBuffer> in = tile<std::uint16_t>(1, 1, 3, ImaDataType::UnsignedShort);
  DroskSmartPtr<ImaRectBuffer> out = tile<std::uint16_t>(1, 1, 3, ImaDataType::UnsignedShort);
  for (std::int32_t b = 0; b < 3; ++b) at<std::uint16_t>(*in, 0, 0, b) = 2048;
  // The same input is converted twice and only the maxima differ. 2048 / 4095 is about 0.5, which
  // is 0.214 in linear light, or about 876 of 4095. 2048 / 65535 is about 0.031, which becomes
  // 0.00245, or about 161 of 65535.
  xform.apply(*in, *out, 4095, 4095);
  EXPECT_NEAR(at<std::uint16_t>(*out, 0, 0, 0), 0.2140 * 4095, 12.0);
  xform.apply(*in, *out, 65535, 65535);
  EXPECT_NEAR(at<std::uint16_t>(*out, 0, 0, 0), 0.00245 * 65535, 12.0);
}

// Checks the code and text of the DroskError that the call throws; an error of another type is not
// caught here. If a message has no line break, find gives npos, npos + 1 wraps to 0, and the whole
// message is compared.
void expectError(const std::function<void()> &call, std::uint32_t code, const std::string &text) {
  try {
    call();
    ADD_FAILURE() << "no error for " << text;
  } catch (const DroskError &error) {
    EXPECT_EQ(error.getCode(), code);
    // The message is the error's heading line, then the text.
    const std::string message = error.getMessage();
    EXPECT_EQ(message.substr(message.find('\n') + 1), text);
  }
}

TEST(ImaICCXFormApply, RefusalsGiveTheirTexts) {
  ImaICCXForm xform(kDeRender, 0, 1);
  DroskSmartPtr<ImaRectBuffer> rgb8 = tile<std::uint8_t>(2, 2, 3, ImaDataType::UnsignedChar);
  DroskSmartPtr<ImaRectBuffer> gray8 = tile<std::uint8_t>(2, 2, 1, ImaDataType::UnsignedChar);
  DroskSmartPtr<ImaRectBuffer> rgbFloat = tile<float>(2, 2, 3, ImaDataType::Float);
  // apply does not build the transform itself. Until isValid() has run, the object is refused as
  // holding none, so the ASSERT_TRUE below is also the step that lets the later calls get further.
  expectError([&] { xform.apply(*rgb8, *rgb8, 255, 255); }, 153,
              "The ImaICCXForm used in an apply call does not contain a valid ICC xform");
  ASSERT_TRUE(xform.isValid());
  expectError([&] { xform.apply(*gray8, *rgb8, 255, 255); }, 153,
              "The input to an ICC apply function has 1 bands, but the profile expects 3");
  expectError([&] { xform.apply(*rgb8, *gray8, 255, 255); }, 153,
              "The output of an ICC apply function has 1 bands, but the profile produces 3");
  // The float tile has three bands, so it passes the band checks and reaches the type check. Input
  // and output give the same text, and only the code, 153 or 603, tells them apart.
  expectError([&] { xform.apply(*rgbFloat, *rgb8, 255, 255); }, 153, "Tamsor software supports only 8-16 bit data");
  expectError([&] { xform.apply(*rgb8, *rgbFloat, 255, 255); }, 603, "Tamsor software supports only 8-16 bit data");
}

TEST(ImaICCXFormApply, FailedCallsLeaveNoRegistrationOpen) {
  ImaICCXForm xform(kDeRender, 0, 1);
  DroskSmartPtr<ImaRectBuffer> gray8 = tile<std::uint8_t>(2, 2, 1, ImaDataType::UnsignedChar);
  ASSERT_TRUE(xform.isValid());
  EXPECT_THROW(xform.apply(*gray8, *gray8, 255, 255), DroskError);
  // An end without a matching start throws. Had the failed apply left its registration open, this
  // call would end that one quietly and the test would fail.
  EXPECT_THROW(ImaICCInitializer::terminateThread(), DroskError);
}

std::string written(const ConstDroskSmartPtr<ImaICCXForm> &xform) {
  std::ostringstream text;
  writeICCXForm(text, xform);
  return text.str();
}

TEST(ImaICCXFormText, RoundTripAndNull) {
  // A text names profiles of the installation only.
  const std::string saved = droskResourceFolder();
  droskResourceFolder() = kRender.string();
  const ConstDroskSmartPtr<ImaICCXForm> xform(new ImaICCXForm(kDeRender, 2, 1));
  const std::string text = written(xform);
  EXPECT_EQ(text, "ICCXForm[prof = \"" + kDeRender + "\", style = 2, type = 1]");
  // Text after the closing bracket lets good() show that the reader stops there: running to the
  // end of the stream would set eofbit.
  std::istringstream in(text + " rest");
  ConstDroskSmartPtr<ImaICCXForm> back;
  readICCXFormPointer(in, back);
  ASSERT_FALSE(back.isNull());
  EXPECT_TRUE(in.good());
  EXPECT_FALSE(back->loaded) << "built on first use";
  EXPECT_EQ(back->style, 2);
  EXPECT_EQ(back->type, 1);
  EXPECT_TRUE(back->isValid());
  EXPECT_EQ(written(back), text);
  EXPECT_EQ(written(ConstDroskSmartPtr<ImaICCXForm>()), "NULL");

  // back still holds a transform here, so the null result shows that the reader clears it. fail()
  // is checked and not good(), because reaching the end of the stream is no error.
  std::istringstream none("NULL");
  readICCXFormPointer(none, back);
  EXPECT_TRUE(back.isNull());
  EXPECT_FALSE(none.fail());
  std::istringstream shortened("NUL");
  readICCXFormPointer(shortened, back);
  EXPECT_TRUE(shortened.fail());
  droskResourceFolder() = saved;
}

// The raw-handle form would hand a number from the text to the library as
// a transform: it is refused like any unknown form.
TEST(ImaICCXFormText, RawHandleFormIsRefused) {
  ImaICCInitializer::acquire();
  JxHandle profile = 0, handle = 0;
  // A real handle goes into the text, so the refusal cannot be put down to a bad number. acquire
  // keeps the library running after terminateThread, so the handle stays valid while the texts are
  // read.
  ImaICCInitializer::initializeThread();
  ASSERT_EQ(JxProfileLoadProfile(ImaICCInitializer::context(), kDeRender.c_str(), 0, &profile), 0);
  ASSERT_EQ(JxXformGet(profile, 0, 1, &handle), 0);
  ImaICCInitializer::terminateThread();
  for (const std::string &text : {"ICCXForm[pt = " + std::to_string(handle) + "]", std::string("ICCXForm[x = 1]")}) {
    std::istringstream in(text);
    ConstDroskSmartPtr<ImaICCXForm> read;
    readICCXFormPointer(in, read);
    EXPECT_TRUE(in.fail()) << text;
    EXPECT_TRUE(read.isNull()) << text;
  }
  // The handle is still the library's, untouched by the reader.
  std::int32_t inputs = 0, outputs = 0;
  ImaICCInitializer::initializeThread();
  EXPECT_EQ(JxXformGetChannels(handle, &inputs, &outputs), 0);
  JxXformFree(&handle);
  JxProfileFree(&profile);
  ImaICCInitializer::terminateThread();
  ImaICCInitializer::release();
}

TEST(ImaICCXFormText, MissingProfileReadsAsLoadedAndInvalid) {
  ImaICCXForm xform;
  std::istringstream in("ICCXForm[prof = \"/no/such/profile.icc\", style = 3, type = 2]");
  // The text is well formed, so the stream does not fail even though the profile cannot be used.
  // loaded then means that loading is over, not that it worked, and the style 3 and type 2 of the
  // text are replaced by 0.
  readICCXForm(in, xform);
  EXPECT_FALSE(in.fail());
  EXPECT_TRUE(xform.loaded);
  EXPECT_FALSE(xform.isValid());
  EXPECT_EQ(xform.style, 0);
  EXPECT_EQ(written(ConstDroskSmartPtr<ImaICCXForm>(new ImaICCXForm(xform))),
            "ICCXForm[prof = \"\", style = 0, type = 0]");
}

// A profile read from memory has no name; its transform is built from the
// loaded profile itself, and so are copies of it.
TEST(ImaICCProfileFromMemory, TransformsAreBuiltFromTheLoadedProfile) {
  std::ifstream file(kDeRender, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // Only a pointer is passed and no length, so the size has to come from the profile's own header,
  // and the buffer must hold that many bytes.
  const ConstDroskSmartPtr<ImaICCProfile> profile(new ImaICCProfile(static_cast<const void *>(bytes.data())));
  ASSERT_TRUE(profile->loaded);
  EXPECT_TRUE(profile->profileName.empty());
  ImaICCXForm xform(profile, 0, 1);
  EXPECT_TRUE(xform.isValid());
  EXPECT_EQ(xform.numOutputChannels(), 3);
  ImaICCXForm copy(xform);
  EXPECT_TRUE(copy.isValid());
  EXPECT_NE(copy.xformHandle, xform.xformHandle);

  std::vector<char> broken(bytes);
  // The first four bytes of an ICC profile hold its size. Zeroing them alone is enough to have the
  // profile refused; a transform made from it is then invalid and does not throw.
  broken[0] = broken[1] = broken[2] = broken[3] = 0;
  const ConstDroskSmartPtr<ImaICCProfile> refused(new ImaICCProfile(static_cast<const void *>(broken.data())));
  EXPECT_FALSE(refused->loaded);
  EXPECT_EQ(refused->profileHandle, 0u);
  EXPECT_FALSE(ImaICCXForm(refused, 0, 1).isValid());
}

}  // namespace ima_icc_xform_apply_test
