/*
 * Exercises the handle-based colour transform calls by writing small profiles to disk, loading
 * them, pushing samples through and comparing the results with lcms2 called directly, with the
 * same steps run one by one, or with a known identity. A test opens a context through Library,
 * turns a profile into a transform, evaluates images described by layout records, and frees its
 * handles before the context ends. The writers put their files in one folder per process, so tests
 * share it and keep their file names distinct. The other half of the checks is about refusals:
 * which status comes back, and what is left in the caller's handle.
 */
#include <gtest/gtest.h>
#include <lcms2.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include <cerrno>

#include "DroskPlatform.h"
#include "JxStatusCode.h"
#include "TamsorCms.h"
#include "special_files.h"
#include "temp_dir.h"

namespace tamsorcms_test {

namespace fs = std::filesystem;

// A folder of its own for the profiles a test writes.
fs::path scratchFolder() {
  // The process id keeps test programs that run at the same time out of each other's files. Calls
  // within one process get the same folder again, since creating a folder that exists is no error.
  const fs::path folder = fs::temp_directory_path() / ("tamsorcms_test_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  return folder;
}

// An RGB device link whose curves are gamma 2.2 on red, 0.6 on green and
// the identity on blue: an uneven mapping, so a channel mix-up shows.
std::string writeLink(const std::string &name) {
  // The link holds its own copies of the curves, so the triple is freed before the profile is
  // saved.
  cmsToneCurve *curves[3] = {cmsBuildGamma(nullptr, 2.2), cmsBuildGamma(nullptr, 0.6), cmsBuildGamma(nullptr, 1.0)};
  cmsHPROFILE link = cmsCreateLinearizationDeviceLink(cmsSigRgbData, curves);
  cmsFreeToneCurveTriple(curves);
  const std::string path = (scratchFolder() / name).string();
  // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function returning a
  // string cannot do. A failed save is recorded here and shows again when the path is loaded.
  EXPECT_TRUE(cmsSaveProfileToFile(link, path.c_str()));
  cmsCloseProfile(link);
  return path;
}

// Unlike writeLink this gives a display profile with one device side, so a transform from it needs
// a second space to pair with.
std::string writeSrgb(const std::string &name) {
  cmsHPROFILE profile = cmsCreate_sRGBProfile();
  const std::string path = (scratchFolder() / name).string();
  EXPECT_TRUE(cmsSaveProfileToFile(profile, path.c_str()));
  cmsCloseProfile(profile);
  return path;
}

// Holds a context for the length of a test. Declare it first, so that it is destroyed last. The
// destructor ignores the status of JxTerminate because a test may have ended the context itself,
// as RefusalsCarryTheirStatus does.
struct Library {
  Library() { EXPECT_EQ(JxInitialize(&context, 0, 0), 0); }
  ~Library() { JxTerminate(&context); }
  JxHandle context = 0;
};

// A planar image of 16-bit samples with its layout record.
struct Planar {
  // Planes lie one after the other in a single vector: with 37 columns, 11 rows and 3 channels a
  // plane is 407 samples, and channel 2 starts at sample 814. The cast comes first so that the
  // product is formed in size_t and not in 32 bits.
  Planar(std::int32_t columns, std::int32_t rows, std::int32_t channels, std::int32_t code)
      : samples(static_cast<std::size_t>(columns) * rows * channels) {
    // Two bytes from pixel to pixel and 2 * columns from row to row, because a plane holds one
    // channel without padding. The channel pointers stay null until the loop below points them
    // into the vector.
    layout = {code, columns, rows, 2, 2 * columns, channels, {}};
    for (std::int32_t c = 0; c < channels; ++c)
      layout.channel[c] = samples.data() + static_cast<std::size_t>(c) * columns * rows;
  }
  // The layout points into this storage. The vector must not be resized afterwards, and a copied
  // Planar would still describe the samples of the one it was copied from.
  std::vector<std::uint16_t> samples;
  JxImageLayout layout;
};

// Expects status 0 from the text call for unknown numbers too, since those get a text of their
// own. The string ends at the terminator the call writes, so the rest of the buffer does not
// matter.
std::string textOf(JxStatus status) {
  char buffer[256];
  EXPECT_EQ(JxGetErrorText(status, sizeof buffer, buffer), 0);
  return buffer;
}

// Runs one file through both libraries: the transform under test on planar 12-bit samples, and
// lcms2 pixel by pixel at 16 bits. The two are compared on the 12-bit scale.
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

  // Odd sizes that differ from each other, so that swapped columns and rows or a wrong row step
  // would misplace samples.
  const std::int32_t columns = 37, rows = 11, plane = columns * rows;
  Planar source(columns, rows, 3, JxSample12In16), result(columns, rows, 3, JxSample12In16);
  // The channels start 1301 codes apart, so the three samples of a pixel always differ: pixel 0
  // holds 0, 1301 and 2602. Values wrap at 4096, so pixel 43 has 4171 - 4096 = 75 in channel 0.
  for (std::int32_t i = 0; i < plane; ++i)
    for (std::int32_t c = 0; c < 3; ++c) source.samples[c * plane + i] = static_cast<std::uint16_t>((i * 97 + c * 1301) % 4096);
  ASSERT_EQ(JxEvaluate(xform, &source.layout, &result.layout, nullptr, nullptr), 0);

  cmsHPROFILE link = cmsOpenProfileFromFile(path.c_str(), "r");
  cmsHTRANSFORM direct = cmsCreateTransform(link, TYPE_RGB_16, nullptr, TYPE_RGB_16, INTENT_RELATIVE_COLORIMETRIC, 0);
  for (std::int32_t i = 0; i < plane; ++i) {
    cmsUInt16Number pixel[3], mapped[3];
    // Scales by 65535 / 4095 and not by a shift of four bits, so that full scale meets full scale:
    // 4095 becomes 65535, where a shift would give 65520. Code 2048 becomes 32776.
    for (std::int32_t c = 0; c < 3; ++c)
      pixel[c] = static_cast<cmsUInt16Number>(std::lround(source.samples[c * plane + i] * 65535.0 / 4095.0));
    cmsDoTransform(direct, pixel, mapped, 1);
    for (std::int32_t c = 0; c < 3; ++c)
      ASSERT_NEAR(result.samples[c * plane + i], mapped[c] * 4095.0 / 65535.0, 1.0) << "sample " << i << " band " << c;
  }
  cmsDeleteTransform(direct);
  cmsCloseProfile(link);
  EXPECT_EQ(JxXformFree(&xform), 0);
  // Freeing goes through a pointer so that the caller's handle can be set to zero. Other tests
  // count on this when they look for a zero handle after a refused call.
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
  // Each case carries its largest code, which sets both the range of the samples and the tolerance
  // below.
  for (const Case &one : {Case{JxSample12In16, 4095}, Case{JxSample16, 65535}}) {
    Planar source(16, 4, 3, one.code), result(16, 4, 3, one.code);
    // The multiplier is odd and most + 1 is a power of two, so the 192 samples are all different.
    // On the 12-bit scale they start 0, 2481, 866.
    for (std::size_t i = 0; i < source.samples.size(); ++i)
      source.samples[i] = static_cast<std::uint16_t>(i * 2654435761u % (one.most + 1));
    ASSERT_EQ(JxEvaluate(xform, &source.layout, &result.layout, nullptr, nullptr), 0);
    // Both tolerances are about the same share of full scale: one 12-bit code is roughly sixteen
    // 16-bit codes.
    for (std::size_t i = 0; i < source.samples.size(); ++i)
      ASSERT_NEAR(result.samples[i], source.samples[i], one.most == 4095 ? 1.0 : 16.0) << one.code << " at " << i;
  }

  std::vector<std::uint8_t> pixels = {0, 128, 255, 10, 20, 30, 200, 100, 50};
  std::vector<std::uint8_t> mapped(pixels.size(), 0);
  // One row of three pixels: 3 bytes from pixel to pixel, 9 for the row, and channel pointers at
  // the first three bytes. Channel 0 therefore reads bytes 0, 3 and 6, which are 0, 10 and 200.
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
  // Turns each byte into one 16-bit unit, which is a correct wide name as long as the path is
  // plain ASCII.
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
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the load reads the file.
  std::ofstream(garbage) << "not a profile at all, just some words";
  const std::string link = writeLink("refusals.icc");
  JxHandle profile = 0;
  EXPECT_EQ(JxProfileLoadProfile(library.context, (folder / "missing.icc").string().c_str(), 0, &profile),
            kJxFileNotOpened);
  EXPECT_EQ(profile, 0u);
  EXPECT_EQ(JxProfileLoadProfile(library.context, garbage.c_str(), 0, &profile), kJxNotAProfile);
  // Adding 1000 gives a number this test never received as a handle. The file name is good, so the
  // context alone is what gets refused.
  EXPECT_EQ(JxProfileLoadProfile(library.context + 1000, link.c_str(), 0, &profile), kJxBadContext);
  EXPECT_EQ(JxProfileLoadProfile(library.context, nullptr, 0, &profile), kJxBadArgument);
  EXPECT_EQ(JxProfileLoadProfile(library.context, link.c_str(), 0, nullptr), kJxBadArgument);

  ASSERT_EQ(JxProfileLoadProfile(library.context, link.c_str(), 0, &profile), 0);
  JxHandle xform = 0;
  // An unknown style and an unknown type share one status. The profile is valid here, so the
  // selectors alone decide.
  EXPECT_EQ(JxXformGet(profile, 7, 1, &xform), kJxUnknownSelector);
  EXPECT_EQ(JxXformGet(profile, 1, 0, &xform), kJxUnknownSelector);
  EXPECT_EQ(JxXformGet(profile + 1000, 1, 1, &xform), kJxBadProfileHandle);
  // A profile handle is no transform handle.
  EXPECT_EQ(JxXformFree(&profile), kJxBadXformHandle);
  ASSERT_EQ(JxXformGet(profile, 1, 1, &xform), 0);

  // Each of these layouts departs from the first in one respect: channel count, width, or sample
  // code. A refusal can then be tied to that one difference.
  Planar three(4, 2, 3, JxSample16), two(4, 2, 2, JxSample16), wider(5, 2, 3, JxSample16);
  Planar badCode(4, 2, 3, 3);
  EXPECT_EQ(JxEvaluate(xform, &three.layout, &two.layout, nullptr, nullptr), kJxLayoutMismatch);
  EXPECT_EQ(JxEvaluate(xform, &three.layout, &wider.layout, nullptr, nullptr), kJxLayoutMismatch);
  EXPECT_EQ(JxEvaluate(xform, &badCode.layout, &three.layout, nullptr, nullptr), kJxBadSampleCode);
  EXPECT_EQ(JxEvaluate(xform, nullptr, &three.layout, nullptr, nullptr), kJxBadArgument);
  Planar missingChannel(4, 2, 3, JxSample16);
  // A null pointer inside the declared channel count is a layout mismatch, whereas a null layout
  // record, tested just above, is a bad argument.
  missingChannel.layout.channel[2] = nullptr;
  EXPECT_EQ(JxEvaluate(xform, &missingChannel.layout, &three.layout, nullptr, nullptr), kJxLayoutMismatch);

  EXPECT_EQ(JxXformFree(&xform), 0);
  // Copied after the free, so this is the zero that JxXformFree left behind, and zero has to be
  // refused as a transform.
  JxHandle freed = xform;
  EXPECT_EQ(JxEvaluate(freed, &three.layout, &three.layout, nullptr, nullptr), kJxBadXformHandle);
  // Copied before the free, so it keeps the old number. The second free below shows that a handle
  // already given back is refused.
  JxHandle again = profile;
  EXPECT_EQ(JxProfileFree(&profile), 0);
  EXPECT_EQ(JxProfileFree(&again), kJxBadProfileHandle);

  // Ending the context through a copy leaves the old number in library.context, so the next two
  // calls present a context that has ended. The destructor of Library then presents it once more
  // and ignores the answer.
  JxHandle ended = library.context;
  EXPECT_EQ(JxTerminate(&ended), 0);
  EXPECT_EQ(JxInitThread(library.context, 0, 0), kJxBadContext);
  EXPECT_EQ(JxTerminate(&library.context), kJxBadContext);
}

// A name that is not a regular file's is no profile file: it is refused at
// once, by narrow and by wide name, with the open's last error telling what
// it is, and a FIFO that nobody writes does not hold the load.
TEST(TamsorCms, NamesThatAreNotFilesAreRefusedAtOnce) {
  Library library;
  korvel::testing::TempDir dir;
  korvel::testing::SpecialFiles special(dir.path());
  // A link to a FIFO must be told apart from a file just as the FIFO itself is, so the check has
  // to see through links. A folder has a code of its own, EISDIR.
  const struct {
    fs::path path;
    std::uint32_t code;
  } cases[] = {
      {special.fifo, drosk_platform::kNotARegularFile},   {special.fifo_link, drosk_platform::kNotARegularFile},
      {special.socket, drosk_platform::kNotARegularFile}, {"/dev/null", drosk_platform::kNotARegularFile},
      {special.folder, EISDIR},
  };
  for (const auto &c : cases) {
    JxHandle profile = 0;
    // Cleared before each load: neighbouring cases expect the same code, so a value left by the
    // previous call would otherwise pass for this one's.
    drosk_platform::setLastErrorCode(0);
    EXPECT_EQ(JxProfileLoadProfile(library.context, c.path.string().c_str(), 0, &profile), kJxFileNotOpened) << c.path;
    EXPECT_EQ(drosk_platform::lastErrorCode(), c.code) << c.path;
    EXPECT_EQ(profile, 0u);
    drosk_platform::setLastErrorCode(0);
    EXPECT_EQ(JxProfileLoadProfileW(library.context, c.path.u16string().c_str(), 0, &profile), kJxFileNotOpened)
        << c.path;
    EXPECT_EQ(drosk_platform::lastErrorCode(), c.code) << c.path;
    EXPECT_EQ(profile, 0u);
  }
  EXPECT_FALSE(special.released());
}

TEST(TamsorCms, EveryStatusHasItsOwnText) {
  std::set<std::string> texts;
  // The status numbers are walked without gaps, so a status added after kJxBadLut has to become
  // the new end of this loop and of the count below.
  for (JxStatus status = kJxBadContext; status <= kJxBadLut; ++status) {
    const std::string text = textOf(status);
    EXPECT_EQ(text.rfind("TAMSORCMS: ", 0), 0u) << status;
    texts.insert(text);
  }
  // A text shared by two statuses enters the set once and makes it too small. With distinct texts
  // the count fits when the numbering starts at 1.
  EXPECT_EQ(texts.size(), static_cast<std::size_t>(kJxBadLut));
  EXPECT_EQ(textOf(4711), "TAMSORCMS: unknown status 4711");
  // Room for nine characters and the terminator, which is exactly "TAMSORCMS". The fill with 'x'
  // makes a missing terminator show in the comparison.
  char small[10];
  std::memset(small, 'x', sizeof small);
  ASSERT_EQ(JxGetErrorText(kJxNoMemory, sizeof small, small), 0);
  EXPECT_STREQ(small, "TAMSORCMS");
  // With size 0 not even a terminator fits, so the call is refused rather than cut short.
  EXPECT_EQ(JxGetErrorText(kJxNoMemory, 0, small), kJxBadArgument);
}

TEST(TamsorCms, ThreadRegistrationChecksTheContext) {
  Library library;
  EXPECT_EQ(JxInitThread(library.context, 0, 0), 0);
  EXPECT_EQ(JxTermThread(library.context), 0);
  // Zero stands for no context, and both the thread calls and JxTerminate must refuse it. A null
  // pointer to the handle is a different error, a bad argument.
  EXPECT_EQ(JxInitThread(0, 0, 0), kJxBadContext);
  JxHandle none = 0;
  EXPECT_EQ(JxInitialize(nullptr, 0, 0), kJxBadArgument);
  EXPECT_EQ(JxTerminate(&none), kJxBadContext);
}

// The project's own render profiles (tools/icc): sRGB to linear light and
// back, device links with 4096-entry curves.
const fs::path kRender = fs::path(KORVEL_ASSETS_DIR) / "oem" / "orvane";
// Built from kRender, which works because objects at namespace scope in one file are initialised
// in the order they are written. Keep kRender above these two.
const std::string kDeRender = (kRender / "deRender" / "sRGB-to-linear.icc").string();
const std::string kReRender = (kRender / "reRender" / "linear-to-sRGB.icc").string();

// Loads a profile and returns one transform from it, which the caller frees. Failures are recorded
// without stopping the test, and the handle returned is then expected to be 0, which later calls
// refuse.
JxHandle transformOf(const Library &library, const std::string &path, std::int32_t style = 0,
                     std::int32_t type = 1) {
  JxHandle profile = 0, xform = 0;
  EXPECT_EQ(JxProfileLoadProfile(library.context, path.c_str(), 0, &profile), 0) << path;
  EXPECT_EQ(JxXformGet(profile, style, type, &xform), 0) << path;
  // The profile is given back before the transform is used, so the tests that call this also show
  // that a transform does not need its profile any longer.
  JxProfileFree(&profile);
  return xform;
}

// One row of interleaved 16-bit pixels through a transform.
std::vector<std::uint16_t> evaluate16(JxHandle xform, const std::vector<std::uint16_t> &pixels, std::int32_t in,
                                      std::int32_t out, std::int32_t code = JxSample16) {
  // The pixel count follows from the number of samples, so the input should hold a whole number of
  // pixels; a remainder would be dropped.
  const auto columns = static_cast<std::int32_t>(pixels.size() / in);
  std::vector<std::uint16_t> source(pixels), result(static_cast<std::size_t>(columns) * out);
  // Interleaved steps: with three channels a pixel is 6 bytes and a row 6 * columns. Input and
  // output are worked out separately because their channel counts may differ.
  JxImageLayout a = {code, columns, 1, 2 * in, 2 * in * columns, in, {}};
  JxImageLayout b = {code, columns, 1, 2 * out, 2 * out * columns, out, {}};
  for (std::int32_t c = 0; c < in; ++c) a.channel[c] = &source[c];
  for (std::int32_t c = 0; c < out; ++c) b.channel[c] = &result[c];
  EXPECT_EQ(JxEvaluate(xform, &a, &b, nullptr, nullptr), 0);
  return result;
}

// Spreads values over the whole range in a fixed order. The factor 7919 is odd, so with most at
// 4095 or 65535 no value comes twice before the range is used up. On the 12-bit scale the series
// begins 0, 3823, 3550.
std::vector<std::uint16_t> ramp(std::size_t pixels, std::int32_t channels, std::uint32_t most) {
  std::vector<std::uint16_t> values(pixels * channels);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<std::uint16_t>(i * 7919u % (most + 1));
  return values;
}

// The buffer call takes no length, so the size can come only from the first four bytes of the
// profile header. The test loads a true profile first and then bare headers that claim bad sizes.
TEST(TamsorCms, BufferLoadReadsTheSizeTheHeaderGives) {
  Library library;
  std::ifstream file(kDeRender, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being read as the declaration
  // of a function.
  std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // An ICC header is 128 bytes. This also stops the test if the file could not be opened and the
  // vector is empty.
  ASSERT_GT(bytes.size(), 128u);
  JxHandle profile = 0, xform = 0;
  ASSERT_EQ(JxProfileLoadFromBuffer(library.context, bytes.data(), &profile), 0);
  ASSERT_EQ(JxXformGet(profile, 0, 1, &xform), 0);
  JxXformFree(&xform);
  JxProfileFree(&profile);

  struct Case {
    std::uint32_t size;
    JxStatus status;
  };
  // A size below a header, or beyond the loaders' limit, is refused before
  // any byte past the field is read.
  for (const Case &one : {Case{64, kJxNotAProfile}, Case{0x7FFFFFFF, kJxNotAProfile}}) {
    // Just a header's worth of memory, so believing the claimed size and reading on would run past
    // the end of the vector.
    std::vector<unsigned char> header(128, 0);
    // The field is big-endian: 64 is written as 00 00 00 40, and shifts of 24, 16, 8 and 0 pick
    // its bytes in that order.
    for (int b = 0; b < 4; ++b) header[b] = static_cast<unsigned char>(one.size >> (24 - 8 * b));
    EXPECT_EQ(JxProfileLoadFromBuffer(library.context, header.data(), &profile), one.status) << one.size;
    EXPECT_EQ(profile, 0u);
  }
  EXPECT_EQ(JxProfileLoadFromBuffer(library.context, nullptr, &profile), kJxBadArgument);
  EXPECT_EQ(JxProfileLoadFromBuffer(0, bytes.data(), &profile), kJxBadContext);
}

// A link that takes white below white (the camera de-render to log
// exposure) is evaluated as it is written: white is not forced onto white
// and the top of the curve does not bend towards it.
TEST(TamsorCms, ALinkKeepsWhereItPutsWhite) {
  Library library;
  const JxHandle xform = transformOf(library, (kRender / "deRender" / "sRGB-to-ERIMM.icc").string());
  std::vector<std::uint16_t> greys;
  // Steps of 15 from 3600 to 4080 and then single codes up to 4095, 48 greys in all, so the last
  // stretch before white, where a bend would show, is sampled at each code.
  for (std::uint16_t v = 3600; v <= 4095; v = static_cast<std::uint16_t>(v + (v < 4080 ? 15 : 1)))
    greys.insert(greys.end(), {v, v, v});
  const std::vector<std::uint16_t> mapped = evaluate16(xform, greys, 3, 3, JxSample12In16);
  // 5.5 decades of exposure from 0.001 over 4095 codes: sRGB white, one
  // unit of exposure, sits 3 decades up.
  const double white = 4095.0 * 3.0 / (std::log10(316.2) + 3.0);
  EXPECT_NEAR(mapped[mapped.size() - 1], white, 2.0);
  // Starts at the second pixel and compares each sample with the same channel one grey earlier,
  // three samples back. The curve may stay level but must not fall, nor rise beyond white.
  for (std::size_t i = 3; i < mapped.size(); ++i) {
    EXPECT_GE(mapped[i], mapped[i - 3]) << "grey " << greys[i];
    EXPECT_LE(mapped[i], white + 2.0) << "grey " << greys[i];
  }
  JxHandle free = xform;
  EXPECT_EQ(JxXformFree(&free), 0);
}

// Combining runs the steps at 16 bits: exactly what evaluating them one
// after the other gives, at every sample code.
TEST(TamsorCms, CombiningEqualsChaining) {
  Library library;
  const JxHandle steps[2] = {transformOf(library, kDeRender), transformOf(library, kReRender)};
  JxHandle combined = 0;
  std::int32_t failing = -1;
  ASSERT_EQ(JxCombineXforms(2, steps, &combined, &failing, 0, 0), 0);
  JxXformDesc description{};
  ASSERT_EQ(JxXformGetDesc(combined, &description), 0);
  EXPECT_EQ(description.inputChannels, 3u);
  EXPECT_EQ(description.outputChannels, 3u);
  const std::vector<std::uint16_t> pixels = ramp(500, 3, 65535);
  // Exact equality is possible because evaluate16 hands 16-bit samples from step to step, the same
  // precision the combined transform keeps inside.
  EXPECT_EQ(evaluate16(combined, pixels, 3, 3), evaluate16(steps[1], evaluate16(steps[0], pixels, 3, 3), 3, 3));
  // At 12 bits the two ways may differ. The largest lift of a rounding error is 0.5 * 12.92 = 6.46
  // codes, which the tolerance of 7 below covers.
  const std::vector<std::uint16_t> twelve = ramp(500, 3, 4095);
  const std::vector<std::uint16_t> chained = evaluate16(
      steps[1], evaluate16(steps[0], twelve, 3, 3, JxSample12In16), 3, 3, JxSample12In16);
  const std::vector<std::uint16_t> joined = evaluate16(combined, twelve, 3, 3, JxSample12In16);
  // Chaining rounds the linear values to 12 bits between the steps, and
  // the sRGB encoding multiplies a half code by up to 12.92 near black;
  // combining does not round there.
  for (std::size_t i = 0; i < twelve.size(); ++i) ASSERT_NEAR(joined[i], chained[i], 7.0) << i;
  JxXformFree(&combined);
  for (JxHandle step : steps) JxXformFree(&step);
}

// A chain of three runs row after row through rows it keeps between them:
// each row of a picture comes out as that row alone through the steps.
TEST(TamsorCms, CombinedRowsAfterRowsEqualEachRowChained) {
  Library library;
  // An odd number of steps with a repeated profile: the picture ends in linear light, and two
  // results have to be held between steps instead of one.
  const JxHandle steps[3] = {transformOf(library, kDeRender), transformOf(library, kReRender),
                             transformOf(library, kDeRender)};
  JxHandle combined = 0;
  std::int32_t failing = -1;
  ASSERT_EQ(JxCombineXforms(3, steps, &combined, &failing, 0, 0), 0);
  const std::int32_t columns = 37, rows = 9;
  std::vector<std::uint16_t> source = ramp(static_cast<std::size_t>(columns) * rows, 3, 65535);
  std::vector<std::uint16_t> result(source.size());
  JxImageLayout a = {JxSample16, columns, rows, 6, 6 * columns, 3, {}};
  JxImageLayout b = a;
  for (std::int32_t c = 0; c < 3; ++c) {
    a.channel[c] = &source[c];
    b.channel[c] = &result[c];
  }
  ASSERT_EQ(JxEvaluate(combined, &a, &b, nullptr, nullptr), 0);
  for (std::int32_t y = 0; y < rows; ++y) {
    // Row y starts 3 * 37 * y = 111 * y samples in. Since the rows carry different values, one
    // left over from an earlier row would show.
    const auto first = source.begin() + 3 * columns * y, done = result.begin() + 3 * columns * y;
    std::vector<std::uint16_t> row(first, first + 3 * columns);
    // The output of a step replaces the row and becomes the next step's input. The reference never
    // sees more than one row at a time.
    for (JxHandle step : steps) row = evaluate16(step, row, 3, 3);
    EXPECT_EQ(std::vector<std::uint16_t>(done, done + 3 * columns), row) << "row " << y;
  }
  JxXformFree(&combined);
  for (JxHandle step : steps) JxXformFree(&step);
}

TEST(TamsorCms, CombiningNamesTheItemThatDoesNotJoin) {
  Library library;
  const std::string rgb = writeLink("join_rgb.icc");
  cmsToneCurve *curves[4] = {cmsBuildGamma(nullptr, 1.0), cmsBuildGamma(nullptr, 1.0), cmsBuildGamma(nullptr, 1.0),
                             cmsBuildGamma(nullptr, 1.0)};
  cmsHPROFILE cmyk = cmsCreateLinearizationDeviceLink(cmsSigCmykData, curves);
  // Freed one by one, as the triple helper used elsewhere takes exactly three curves.
  for (cmsToneCurve *curve : curves) cmsFreeToneCurve(curve);
  const std::string cmykPath = (scratchFolder() / "join_cmyk.icc").string();
  ASSERT_TRUE(cmsSaveProfileToFile(cmyk, cmykPath.c_str()));
  cmsCloseProfile(cmyk);
  // The first two join, RGB into RGB. The third wants four channels and is offered three, so the
  // item reported is index 2, counted from zero.
  JxHandle steps[3] = {transformOf(library, rgb), transformOf(library, rgb), transformOf(library, cmykPath)};
  // Starts at a value other than zero, so that the zero expected after the refusal must have been
  // written by the call.
  JxHandle combined = 7;
  std::int32_t failing = -1;
  EXPECT_EQ(JxCombineXforms(3, steps, &combined, &failing, 0, 0), kJxCannotJoin);
  EXPECT_EQ(failing, 2);
  EXPECT_EQ(combined, 0u);
  // An unknown handle is reported with its index as well, but under the status for handles and not
  // the one for joining.
  const JxHandle unknown[2] = {steps[0], 99999};
  EXPECT_EQ(JxCombineXforms(2, unknown, &combined, &failing, 0, 0), kJxBadXformHandle);
  EXPECT_EQ(failing, 1);
  EXPECT_EQ(JxCombineXforms(0, steps, &combined, &failing, 0, 0), kJxBadArgument);
  for (JxHandle step : steps) JxXformFree(&step);
}

// An RGB matrix/TRC profile of the given primaries and white (x, y) and a
// gamma, written to a file of the name.
std::string writeRgb(const std::string &name, const double (&xy)[8], double gamma) {
  // The eight numbers are x and y of red, green, blue and then white. Each gets luminance 1.0,
  // since here only the chromaticities matter.
  const cmsCIExyY white = {xy[6], xy[7], 1.0};
  const cmsCIExyYTRIPLE primaries = {{xy[0], xy[1], 1.0}, {xy[2], xy[3], 1.0}, {xy[4], xy[5], 1.0}};
  cmsToneCurve *curve = cmsBuildGamma(nullptr, gamma);
  // One curve serves the three channels, so it is freed once and not as a triple.
  cmsToneCurve *curves[3] = {curve, curve, curve};
  cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
  cmsFreeToneCurve(curve);
  const std::string path = (scratchFolder() / name).string();
  EXPECT_TRUE(cmsSaveProfileToFile(profile, path.c_str()));
  cmsCloseProfile(profile);
  return path;
}

// Type 2 runs from the profile connection space (XYZ for these profiles)
// into the profile, as lcms2 itself does; after another step in a chain it
// runs from the working space that step hands on, as one transform. The
// saturated blue-green XYZ (14462, 24025, 26487) keeps red in a wide gamut
// only: sRGB and a narrower one must clip it to nothing.
TEST(TamsorCms, TypeTwoRunsFromTheConnectionSpaceAloneAndFromTheWorkingSpaceAfterAStep) {
  Library library;
  struct Case {
    std::string path;
    bool keepsRed;
  };
  // Each profile comes with whether the probe colour further down should keep some red in it.
  const Case cases[] = {
      {writeSrgb("pcs_srgb.icc"), false},
      {writeRgb("pcs_adobe.icc", {0.64, 0.33, 0.21, 0.71, 0.15, 0.06, 0.3127, 0.3290}, 2.2), true},
      {writeRgb("pcs_narrow.icc", {0.60, 0.34, 0.31, 0.55, 0.16, 0.10, 0.3127, 0.3290}, 2.2), false},
      {(fs::path(KORVEL_ASSETS_DIR) / "imau" / "Config" / "ColorCorrection" / "Romm.pf").string(), true},
  };
  const std::vector<std::uint16_t> pixels = ramp(400, 3, 65535);
  const JxHandle first = transformOf(library, kDeRender);
  cmsHPROFILE xyz = cmsCreateXYZProfile(), srgb = cmsCreate_sRGBProfile();
  for (const Case &one : cases) {
    SCOPED_TRACE(one.path);
    const JxHandle alone = transformOf(library, one.path, 0, 2);
    cmsHPROFILE profile = cmsOpenProfileFromFile(one.path.c_str(), "r");
    // The reference for the transform on its own. The second one, from sRGB, is the reference for
    // the same profile after a step. Both use rendering intent 0.
    cmsHTRANSFORM fromXyz = cmsCreateTransform(xyz, TYPE_XYZ_16, profile, TYPE_RGB_16, 0, cmsFLAGS_NOCACHE);
    cmsHTRANSFORM fromSrgb = cmsCreateTransform(srgb, TYPE_RGB_16, profile, TYPE_RGB_16, 0, cmsFLAGS_NOCACHE);
    const auto through = [&](cmsHTRANSFORM transform, std::vector<std::uint16_t> in) {
      std::vector<std::uint16_t> out(in.size());
      cmsDoTransform(transform, in.data(), out.data(), static_cast<cmsUInt32Number>(in.size() / 3));
      return out;
    };
    EXPECT_EQ(evaluate16(alone, pixels, 3, 3), through(fromXyz, pixels));
    const JxHandle steps[2] = {first, alone};
    JxHandle chain = 0;
    std::int32_t failing = -1;
    ASSERT_EQ(JxCombineXforms(2, steps, &chain, &failing, 0, 0), 0);
    // The first step's output is handed to lcms2 as sRGB codes, although it holds linear light:
    // the chain joins steps by the working space, not by what the values mean.
    EXPECT_EQ(evaluate16(chain, pixels, 3, 3), through(fromSrgb, evaluate16(first, pixels, 3, 3)));
    // In the 16-bit XYZ encoding 32768 stands for 1.0, so the probe is about 0.44, 0.73, 0.81. In
    // sRGB its red works out near -0.2 and is clipped to 0; a wide enough gamut leaves it above 0.
    const std::vector<std::uint16_t> probe = evaluate16(alone, {14462, 24025, 26487}, 3, 3);
    EXPECT_EQ(probe[0] > 0, one.keepsRed) << probe[0];
    cmsDeleteTransform(fromXyz);
    cmsDeleteTransform(fromSrgb);
    cmsCloseProfile(profile);
    JxXformFree(&chain);
    // The handles in this test are const because steps refer to them, and freeing needs one it can
    // set to zero, hence the copy.
    JxHandle done = alone;
    JxXformFree(&done);
  }
  cmsCloseProfile(xyz);
  cmsCloseProfile(srgb);
  JxHandle done = first;
  JxXformFree(&done);
}

// The fifth word of a description is the colour space of the transform's
// output: the working space, the profile's own space, or a link's last.
TEST(TamsorCms, DescriptionEndsWithTheOutputSpace) {
  Library library;
  cmsToneCurve *curves[3] = {cmsBuildGamma(nullptr, 1.0), cmsBuildGamma(nullptr, 1.0), cmsBuildGamma(nullptr, 1.0)};
  cmsHPROFILE generic = cmsCreateLinearizationDeviceLink(cmsSig3colorData, curves);
  cmsFreeToneCurveTriple(curves);
  const std::string genericPath = (scratchFolder() / "generic.icc").string();
  ASSERT_TRUE(cmsSaveProfileToFile(generic, genericPath.c_str()));
  cmsCloseProfile(generic);
  cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
  const std::string labPath = (scratchFolder() / "lab.icc").string();
  ASSERT_TRUE(cmsSaveProfileToFile(lab, labPath.c_str()));
  cmsCloseProfile(lab);
  struct Case {
    std::string path;
    std::int32_t type;
    std::uint32_t space;
  };
  // The Lab profile gives its own space for type 2 and the working space, RGB, for type 1. A link
  // has a fixed last space, so the render link ends in RGB even when asked for type 2.
  for (const Case &one : {Case{genericPath, 1, 0x33434C52u}, Case{labPath, 2, cmsSigLabData},
                          Case{labPath, 1, cmsSigRgbData}, Case{kDeRender, 2, cmsSigRgbData}}) {
    JxHandle xform = transformOf(library, one.path, 0, one.type);
    JxXformDesc description{};
    ASSERT_EQ(JxXformGetDesc(xform, &description), 0);
    EXPECT_EQ(description.outputSpace, one.space) << one.path << " type " << one.type;
    JxXformFree(&xform);
  }
}

// The table form of a smooth transform (the sRGB decoding) rebuilt as a
// transform gives the same results within one 12-bit code; the eight
// values come back unchanged. (A grid of 65 nodes a side cannot follow a
// curve as steep as the sRGB encoding near black as closely.)
TEST(TamsorCms, TableFormRebuildsTheTransform) {
  Library library;
  // Taken with style 1, not the default 0, so that the style handed back below can be told from a
  // value that was never set.
  JxHandle xform = transformOf(library, kDeRender, 1, 1);
  JxLut lut{};
  std::uint32_t in = 0, out = 0, profileClass = 0, style = 0, r1 = 1, r2 = 1;
  // The black point starts at ones, so the zero expected later must come from the call.
  JxXYZ white{}, black{1, 1, 1};
  ASSERT_EQ(JxXformToLut(xform, &lut, &in, &out, &profileClass, &style, &white, &black, &r1, &r2), 0);
  EXPECT_EQ(lut.kind, static_cast<std::uint32_t>(JxLutKind16));
  EXPECT_EQ(lut.inputChannels, 3);
  EXPECT_EQ(lut.outputChannels, 3);
  EXPECT_EQ(lut.mft2.inputEntries, 4096);
  EXPECT_EQ(lut.mft2.outputEntries, 4096);
  // Index 4095 is the last entry of the first channel's table, where the input scale must reach
  // its full value.
  EXPECT_EQ(lut.mft2.inputTables[4095], 65535);
  EXPECT_EQ(in, static_cast<std::uint32_t>(cmsSigRgbData));
  EXPECT_EQ(profileClass, static_cast<std::uint32_t>(cmsSigLinkClass));
  EXPECT_EQ(style, 1u);
  EXPECT_EQ(white.y, 0x10000);
  EXPECT_EQ(black.x, 0);
  JxHandle rebuilt = 0;
  ASSERT_EQ(JxXformFromLut(0, lut, in, out, profileClass, style, white, black, r1, r2, &rebuilt), 0);
  JxXformDesc description{};
  ASSERT_EQ(JxXformGetDesc(rebuilt, &description), 0);
  EXPECT_EQ(description.outputSpace, out);
  const std::vector<std::uint16_t> pixels = ramp(300, 3, 4095);
  const std::vector<std::uint16_t> expected = evaluate16(xform, pixels, 3, 3, JxSample12In16);
  const std::vector<std::uint16_t> got = evaluate16(rebuilt, pixels, 3, 3, JxSample12In16);
  double worst = 0;
  // Collects the largest difference instead of stopping at the first, so a failure reports how far
  // off the table form is.
  for (std::size_t i = 0; i < pixels.size(); ++i) worst = std::max(worst, std::fabs(double(got[i]) - expected[i]));
  EXPECT_LE(worst, 1.0);
  ASSERT_EQ(JxLutFree(&lut), 0);
  EXPECT_EQ(lut.mft2.grid, nullptr);
  JxXformFree(&rebuilt);
  JxXformFree(&xform);
}

// An 8-bit table form: bytes widened to 16 bits; an identity record makes
// an identity transform.
TEST(TamsorCms, EightBitTableFormIsTaken) {
  Library library;
  // Three tables of 256 bytes on each side, and a grid of two nodes a side: 2 * 2 * 2 nodes with
  // three output values each, 24 bytes.
  std::vector<std::uint8_t> inputTables(3 * 256), grid(2 * 2 * 2 * 3), outputTables(3 * 256);
  for (std::size_t i = 0; i < inputTables.size(); ++i) inputTables[i] = outputTables[i] = static_cast<std::uint8_t>(i % 256);
  // The first channel varies slowest over the nodes. Node 6 is binary 110, so its values are 255,
  // 255, 0: the corner maps onto itself, and interpolation between such corners is the identity.
  for (std::size_t node = 0; node < 8; ++node)
    for (std::size_t c = 0; c < 3; ++c) grid[node * 3 + c] = (node >> (2 - c)) & 1 ? 255 : 0;
  JxLut lut{};
  lut.kind = JxLutKind8;
  lut.inputChannels = 3;
  lut.outputChannels = 3;
  lut.gridPoints = 2;
  // The record borrows the vectors' memory, so it is never given to JxLutFree under its valid
  // kind; that call is for records JxXformToLut filled.
  lut.mft1.inputTables = inputTables.data();
  lut.mft1.grid = grid.data();
  lut.mft1.outputTables = outputTables.data();
  JxHandle made = 0;
  ASSERT_EQ(JxXformFromLut(0, lut, cmsSigRgbData, cmsSigRgbData, cmsSigLinkClass, 0, {}, {}, 0, 0, &made), 0);
  const std::vector<std::uint16_t> pixels = ramp(100, 3, 65535);
  const std::vector<std::uint16_t> got = evaluate16(made, pixels, 3, 3);
  // Two 16-bit codes is tight enough to test the widening: if 255 became 65280 and not 65535,
  // samples near the top would miss by about 250.
  for (std::size_t i = 0; i < pixels.size(); ++i) ASSERT_NEAR(got[i], pixels[i], 2.0) << i;
  JxXformFree(&made);

  // Each refusal starts from a fresh copy of the good record with one field changed, so that field
  // alone is the cause.
  JxLut broken = lut;
  broken.kind = 0x6d667433;
  EXPECT_EQ(JxXformFromLut(0, broken, 0, 0, 0, 0, {}, {}, 0, 0, &made), kJxBadLut);
  EXPECT_EQ(JxLutFree(&broken), kJxBadLut);
  broken = lut;
  // A single node a side leaves nothing to interpolate between, so two is the least that is taken.
  broken.gridPoints = 1;
  EXPECT_EQ(JxXformFromLut(0, broken, 0, 0, 0, 0, {}, {}, 0, 0, &made), kJxBadLut);
  broken = lut;
  broken.mft1.grid = nullptr;
  EXPECT_EQ(JxXformFromLut(0, broken, 0, 0, 0, 0, {}, {}, 0, 0, &made), kJxBadLut);
  EXPECT_EQ(made, 0u);
}

}  // namespace tamsorcms_test
