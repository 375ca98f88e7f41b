/*
 * Saves synthetic pictures to disk, opens them as planes and checks the samples, answer codes, log
 * text and side files that result. The fixture tests start from one shared pattern, or a flat
 * grey, and often patch the saved bytes so that a single fact differs between two opens; comparing
 * the two sets of planes then shows what that fact changed. Where an open must fail, the planes
 * are expected to hold -1 throughout, which marks samples nobody wrote. Balance tests steer the
 * roll through the shared state that behaviour() returns. The profile choice is also tested alone,
 * as a table that needs no files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "embeddedProfileJpeg.h"
#include "iGetImageFileInfo.h"
#include "piFileSession.h"
#include "piSelectInputProfiles.h"
#include <lcms2.h>
#include "pmtCreateMetadataTree.h"
#include "pmtWriteInstance.h"

namespace pi_file_open_planar_test {

using namespace pi_file_session;
using embedded_profile_jpeg::narrowProfile;
using embedded_profile_jpeg::withEmbeddedProfile;
using pi_session_fixture::readFile;
using pi_test_paths::behaviour;

TEST(piSelectInputProfiles, ChoicesFollowTheFilesFacts) {
  // The first five columns are the facts, the last two the expected choice. The fifth row is the
  // telling one: a 2.21 file with a wide embedded profile but no wide-gamut tags uses that profile
  // and still takes no Adobe step. The last row shows that a wide probe counts for nothing without
  // a usable profile.
  const struct {
    bool v221, uncalibrated, r03, embedded, wide;
    bool useEmbedded, useAdobe;
  } cases[] = {
      // Exif 2.21 and later: the tags decide the wide-gamut step.
      {true, true, true, false, false, false, true},
      {true, true, false, false, false, false, false},
      {true, false, true, false, false, false, false},
      {true, true, true, true, false, true, true},
      {true, false, false, true, true, true, false},
      // Earlier files: only the embedded profile's probe decides.
      {false, true, true, false, false, false, false},
      {false, false, false, true, true, true, true},
      {false, false, false, true, false, true, false},
      {false, false, false, false, true, false, false},
  };
  for (const auto &c : cases) {
    PIInputProfileFacts facts;
    facts.exifVersion221 = c.v221;
    facts.uncalibrated = c.uncalibrated;
    facts.interopR03 = c.r03;
    facts.embeddedUsable = c.embedded;
    facts.wideGamut = c.wide;
    const PIInputProfileChoice choice = piSelectInputProfiles(facts);
    EXPECT_EQ(choice.useEmbeddedProfile, c.useEmbedded);
    EXPECT_EQ(choice.useAdobeGamut, c.useAdobe);
  }
}

class PIFileOpen : public PIFileSession {
 protected:
  // Width and height differ on purpose, so a reader that swaps them fails the size checks of the
  // inquiry test. One plane holds 48 * 32 = 1536 samples.
  static constexpr std::int32_t kWidth = 48, kHeight = 32;
  void SetUp() override {
    // The base set-up runs first, and PIFileOpenEmbedded chains on to this one in the same way,
    // because its own set-up already saves and opens files.
    PIFileSession::SetUp();
    picture = pattern(kWidth, kHeight, 3);
  }
  std::vector<std::uint8_t> picture;
};

std::size_t xmlFiles(const fs::path &folder) {
  std::size_t count = 0;
  // Adds 0 or 1 per entry. The iterator does not descend into subfolders, and it throws when the
  // folder does not exist, so a missing folder fails the test instead of counting as empty.
  for (const auto &entry : fs::directory_iterator(folder)) count += entry.path().extension() == ".xml";
  return count;
}

TEST_F(PIFileOpen, LosslessFilesOfOnePictureOpenAlikeInTheWorkingRange) {
  ASSERT_EQ(save(picture, kWidth, kHeight, 3, "same.bmp", 2), 0) << log();
  ASSERT_EQ(save(picture, kWidth, kHeight, 3, "same.tif", 1), 0) << log();
  // The copy has the same bytes under another extension, so a difference between the last two
  // opens can come from the name alone.
  fs::copy_file(base / "same.tif", base / "same.tiff");
  PIImageInfo info{0, 0, 0, nullptr, nullptr, u"same", 0};
  std::vector<std::int16_t> fromBmp, fromTif, fromTiff;
  ASSERT_EQ(open("same.bmp", fromBmp, &info, kWidth, kHeight), 0) << log();
  ASSERT_EQ(open("same.tif", fromTif, &info, kWidth, kHeight), 0) << log();
  ASSERT_EQ(open("same.tiff", fromTiff, &info, kWidth, kHeight), 0) << log() << " (.tiff is a TIFF name)";
  // Exact equality is a fair demand here: neither format loses sample values, so both opens start
  // from the same pixels.
  EXPECT_EQ(fromBmp, fromTif);
  EXPECT_EQ(fromTiff, fromTif);
  // The lower bound also catches samples left at -1.
  EXPECT_TRUE(std::all_of(fromBmp.begin(), fromBmp.end(), [](std::int16_t v) { return v >= 0 && v <= 4095; }));
  // Brighter file values stay brighter in every plane.
  const std::size_t plane = static_cast<std::size_t>(kWidth) * kHeight;
  // The planes lie one after another, so for b = 2 this compares samples 3072 and 3082: the first
  // pixel of the top row with the eleventh, which the pattern makes brighter.
  for (std::size_t b = 0; b < 3; ++b) EXPECT_LT(fromBmp[b * plane], fromBmp[b * plane + 10]) << b;
}

TEST_F(PIFileOpen, ABmpWritesNoSideFile) {
  ASSERT_EQ(save(picture, kWidth, kHeight, 3, "plain.bmp", 2), 0) << log();
  // A side-file name is given on purpose; without one, finding no XML file would prove little.
  PIImageInfo info{0, 0, 0, nullptr, nullptr, u"plain", 0};
  std::vector<std::int16_t> planes;
  ASSERT_EQ(open("plain.bmp", planes, &info, kWidth, kHeight), 0) << log();
  EXPECT_EQ(xmlFiles(exifFolder()), 0u);
}

TEST_F(PIFileOpen, NeutralGreyStaysNeutral) {
  // The three channels are equal in the file, so a gap between the planes comes from the
  // conversion.
  const std::vector<std::uint8_t> grey(static_cast<std::size_t>(kWidth) * kHeight * 3, 128);
  ASSERT_EQ(save(grey, kWidth, kHeight, 3, "grey.bmp", 2), 0) << log();
  std::vector<std::int16_t> planes;
  ASSERT_EQ(open("grey.bmp", planes, nullptr, kWidth, kHeight), 0) << log();
  const std::size_t plane = static_cast<std::size_t>(kWidth) * kHeight;
  EXPECT_NEAR(planes[0], planes[plane], 8);
  EXPECT_NEAR(planes[0], planes[2 * plane], 8);
  // Wide bounds that rule out a black or clipped result without fixing the tone curve. For scale,
  // 128 of 255 spread linearly over 0 to 4095 would be about 2056.
  EXPECT_GT(planes[0], 1000);
  EXPECT_LT(planes[0], 3500);
}

// A camera file: its metadata goes to the side file without the items that
// no longer describe the picture; a second open replaces the side file.
TEST_F(PIFileOpen, ACameraJpegKeepsItsMetadataInTheSideFile) {
  ZnSmartPtr<PmtMetadata> side = pmtCreateMetadataTree("");
  side->getMetadata("SceneContent.UserComment", true)->setValueText(u"a comment");
  side->getMetadata("SceneContent.UserComment", false)->mValueSet = true;
  std::ostringstream xml;
  pmtWriteInstance(xml, side);
  // The tree must be on disk before the save, whose record names it as "origin".
  base.write("exif/origin.xml", xml.str());
  PIImageInfo saved{0, 0, 0, u"Firmware 1", u"Camera X", u"origin", 0};
  ASSERT_EQ(save(picture, kWidth, kHeight, 3, "camera.jpg", 4, 95, 300, &saved), 0) << log();

  PIImageInfo info{0, 0, 0, nullptr, nullptr, u"opened", 0};
  std::vector<std::int16_t> planes;
  ASSERT_EQ(open("camera.jpg", planes, &info, kWidth, kHeight), 0) << log();
  const std::string first = readFile(exifFolder() / "opened.xml");
  EXPECT_NE(first.find("Korvel"), std::string::npos) << first;
  EXPECT_NE(first.find("Camera X"), std::string::npos) << first;
  EXPECT_EQ(first.find("a comment"), std::string::npos) << first;
  EXPECT_TRUE(std::all_of(planes.begin(), planes.end(), [](std::int16_t v) { return v >= 0 && v <= 4095; }));

  // Same origin tree but another firmware and camera, and the next open reuses `info`, so both
  // opens aim at opened.xml. Finding "Camera X" there afterwards would mean that old content
  // survived.
  PIImageInfo other{0, 0, 0, u"Firmware 2", u"Camera Y", u"origin", 0};
  ASSERT_EQ(save(picture, kWidth, kHeight, 3, "camera2.jpg", 4, 95, 300, &other), 0) << log();
  ASSERT_EQ(open("camera2.jpg", planes, &info, kWidth, kHeight), 0) << log();
  const std::string second = readFile(exifFolder() / "opened.xml");
  EXPECT_NE(second.find("Camera Y"), std::string::npos);
  EXPECT_EQ(second.find("Camera X"), std::string::npos);
}

// The balance runs the one-frame roll; the test engine's path hands the
// picture back unchanged, so balanced and direct planes agree.
TEST_F(PIFileOpen, BalanceModeRunsTheOneFrameRollAndDeletesIt) {
  ASSERT_EQ(save(picture, kWidth, kHeight, 3, "balance.bmp", 2), 0) << log();
  std::vector<std::int16_t> direct, balanced;
  PIImageInfo info{0, 0, 0, nullptr, nullptr, u"b", 0};
  ASSERT_EQ(open("balance.bmp", direct, &info, kWidth, kHeight), 0) << log();
  // This flag is the one thing that differs between the two opens, so the comparison isolates the
  // trip through the roll.
  info.enhance = 1;
  ASSERT_EQ(open("balance.bmp", balanced, &info, kWidth, kHeight), 0) << log();
  EXPECT_EQ(balanced, direct);
  // One declared scene after two opens: the direct open declared none.
  EXPECT_EQ(behaviour().declared.size(), 1u);
  // Deleting serves as a probe: the answer 0 means there was no such roll left to delete.
  EXPECT_EQ(PIOrvaneDeleteRoll(0), 0) << "roll 0 is gone";
}

TEST_F(PIFileOpen, AFailedBalanceStepAnswersNonZeroLeavesThePlanesAndNoRoll) {
  ASSERT_EQ(save(picture, kWidth, kHeight, 3, "refused.bmp", 2), 0) << log();
  // Makes the test path refuse the scene that the open declares, so the failure comes in the
  // middle of the roll, after the file itself has been read.
  behaviour().refusedSceneId = 0;
  PIImageInfo info{0, 0, 0, nullptr, nullptr, u"r", 1};
  std::vector<std::int16_t> planes;
  EXPECT_EQ(open("refused.bmp", planes, &info, kWidth, kHeight), 98);
  EXPECT_TRUE(std::all_of(planes.begin(), planes.end(), [](std::int16_t v) { return v == -1; }));
  EXPECT_EQ(PIOrvaneDeleteRoll(0), 0) << "roll 0 is gone";
  // A later balance-mode open meets no stale roll.
  behaviour().refusedSceneId = -1000;
  // The same file and the same planes, now with a refused id that matches no scene. Success shows
  // that the earlier failure came from the refusal and left nothing in the way.
  EXPECT_EQ(open("refused.bmp", planes, &info, kWidth, kHeight), 0) << log();
}

TEST_F(PIFileOpen, AnEnhancedFileOpensDirectEvenWhenBalanceIsAsked) {
  // The final 1 marks the saved file as enhanced; the same field in `info` below asks for the
  // balance. The file's own mark must win.
  PIImageInfo saved{1, 0, 0, u"S", u"M", nullptr, 1};
  ASSERT_EQ(save(picture, kWidth, kHeight, 3, "enhanced.jpg", 4, 95, 300, &saved), 0) << log();
  behaviour().refusedSceneId = 0;  // a roll would fail
  PIImageInfo info{0, 0, 0, nullptr, nullptr, u"e", 1};
  std::vector<std::int16_t> planes;
  EXPECT_EQ(open("enhanced.jpg", planes, &info, kWidth, kHeight), 0) << log();
  // A second proof beside the answer code: no scene reached the path at all.
  EXPECT_TRUE(behaviour().declared.empty());
}

// The file's bytes with one run replaced; false when the run is missing.
bool replaceOnce(std::string &bytes, const std::string &from, const std::string &to) {
  // Takes the first match. The callers pass replacements as long as the run they replace, which
  // keeps the offsets and segment lengths inside the JPEG valid.
  const std::size_t at = bytes.find(from);
  if (at == std::string::npos) return false;
  bytes.replace(at, from.size(), to);
  return true;
}

// An Exif JPEG whose version, colour space and interoperability index are
// patched in place: the colour space entry (0xA001, one short) in either
// byte order.
std::string patchedExif(std::string bytes, const char *version, bool uncalibrated, const char *index) {
  // `version` must have four characters and `index` at least three, or the patch would shift the
  // bytes behind it. `bytes` is a copy, so one original can serve many cases.
  EXPECT_TRUE(replaceOnce(bytes, "0220", version));
  if (uncalibrated) {
    // The explicit length 10 keeps the zero bytes, at which a plain literal would end. The run is
    // the tag (2 bytes), type 3 for a short (2), the count 1 (4) and the value (2), which goes
    // from 1 to 0xFFFF.
    const bool little = replaceOnce(bytes, std::string("\x01\xA0\x03\x00\x01\x00\x00\x00\x01\x00", 10),
                                    std::string("\x01\xA0\x03\x00\x01\x00\x00\x00\xFF\xFF", 10));
    // The big-endian form is tried when the little-endian one was not found, so `big` ends up true
    // if either matched.
    const bool big = little || replaceOnce(bytes, std::string("\xA0\x01\x00\x03\x00\x00\x00\x01\x00\x01", 10),
                                           std::string("\xA0\x01\x00\x03\x00\x00\x00\x01\xFF\xFF", 10));
    EXPECT_TRUE(big) << "no colour space entry";
  }
  // Four bytes for four, closing zero included. With index "R98" the bytes stay as they are, but
  // the check still demands that the entry exists.
  EXPECT_TRUE(replaceOnce(bytes, std::string("R98\0", 4), std::string(index, 3) + '\0'));
  return bytes;
}

// Exif 2.21 files name their wide gamut in the tags: colour space 0xFFFF
// with index "R03" adds the wide-gamut step; either alone, or an older
// version, does not.
TEST_F(PIFileOpen, ExifVersionColourSpaceAndIndexChooseTheWideGamutStep) {
  PIImageInfo saved{1, 0, 0, u"S", u"M", nullptr, 0};
  ASSERT_EQ(save(picture, kWidth, kHeight, 3, "tags.jpg", 4, 95, 300, &saved), 0) << log();
  const std::string original = readFile(base / "tags.jpg");
  PIImageInfo info{0, 0, 0, nullptr, nullptr, u"tags", 0};
  std::vector<std::int16_t> plain;
  ASSERT_EQ(open("tags.jpg", plain, &info, kWidth, kHeight), 0) << log();
  const struct {
    const char *name, *version;
    bool uncalibrated;
    const char *index;
    bool wide;
  } cases[] = {
      {"v221_wide.jpg", "0221", true, "R03", true},   {"v230_wide.jpg", "0230", true, "R03", true},
      {"v221_r98.jpg", "0221", true, "R98", false},   {"v221_srgb.jpg", "0221", false, "R03", false},
      {"v220_wide.jpg", "0220", true, "R03", false},
  };
  for (const auto &c : cases) {
    // The compressed picture is the same in each case and the tags alone change, so planes that
    // differ from `plain` mean an added colour step. "v220_wide.jpg" has both wide-gamut tags, yet
    // its version must keep it equal to `plain`.
    base.write(c.name, patchedExif(original, c.version, c.uncalibrated, c.index));
    std::vector<std::int16_t> planes;
    ASSERT_EQ(open(c.name, planes, &info, kWidth, kHeight), 0) << c.name << log();
    EXPECT_EQ(planes != plain, c.wide) << c.name;
  }
}

TEST_F(PIFileOpen, TheInquiryReadsTypeSizeAndExifFacts) {
  PIImageInfo scan{1, 0, 0, u"S", u"M", nullptr, 0};
  PIImageInfo enhanced{0, 0, 0, u"S", u"M", u"none", 1};
  ASSERT_EQ(save(picture, kWidth, kHeight, 3, "i.jpg", 0), 0) << log();
  ASSERT_EQ(save(picture, kWidth, kHeight, 3, "i.bmp", 2), 0) << log();
  ASSERT_EQ(save(picture, kWidth, kHeight, 3, "i.tif", 1), 0) << log();
  ASSERT_EQ(save(picture, kWidth, kHeight, 3, "exif.jpg", 4, 90, 300, &scan), 0) << log();
  ASSERT_EQ(save(picture, kWidth, kHeight, 3, "enhanced.jpg", 4, 90, 300, &enhanced), 0) << log();
  // Changes the version alone; colour space and index stay as saved, so `v221` is tested apart
  // from the gamut tags.
  base.write("v221.jpg", patchedExif(readFile(base / "exif.jpg"), "0221", false, "R98"));
  // The name alone makes this a JPEG for the inquiry, which still answers 0 and reports a size of
  // 0 by 0.
  base.write("notjpeg.jpg", "no picture");
  const struct {
    const char *file;
    PIFileType type;
    std::int32_t width;
    bool enhanced, v221;
  } cases[] = {
      {"i.jpg", kPIFileJpeg, kWidth, false, false},          {"i.bmp", kPIFileBmp, kWidth, false, false},
      {"i.tif", kPIFileTiff, kWidth, false, false},          {"exif.jpg", kPIFileExifJpeg, kWidth, false, false},
      {"enhanced.jpg", kPIFileExifJpeg, kWidth, true, false}, {"v221.jpg", kPIFileExifJpeg, kWidth, false, true},
      {"notjpeg.jpg", kPIFileJpeg, 0, false, false},
  };
  for (const auto &c : cases) {
    // A fresh record per file, so facts read from one file cannot pass for those of the next.
    ImageFileInfo info;
    ASSERT_EQ(iGetImageFileInfo(name(c.file).c_str(), info), 0) << c.file;
    EXPECT_EQ(info.fileType, c.type) << c.file;
    EXPECT_EQ(info.width, c.width) << c.file;
    EXPECT_EQ(info.height, c.width == 0 ? 0 : kHeight) << c.file;
    EXPECT_EQ(info.enhanced, c.enhanced) << c.file;
    EXPECT_EQ(info.exifVersion221, c.v221) << c.file;
  }
}

TEST_F(PIFileOpen, BrokenFilesAnswerACodeAndLeaveThePlanes) {
  base.write("broken.bmp", "BM this is no bitmap at all");
  base.write("broken.jpg", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00 garbage", 20));
  // A little-endian TIFF header whose directory starts at offset 8 and claims 0xFFFF entries,
  // while the file ends after that count.
  base.write("broken.tif", std::string("II*\x00\x08\x00\x00\x00\xFF\xFF", 10));
  ASSERT_EQ(save(picture, kWidth, kHeight, 3, "cut.jpg", 0), 0) << log();
  const std::string whole = readFile(base / "cut.jpg");
  // The first half is still a genuine JPEG start, so this open has to fail on a stream that runs
  // out, not on a bad signature.
  base.write("cut.jpg", whole.substr(0, whole.size() / 2));
  PIImageInfo info{0, 0, 0, nullptr, nullptr, u"broken", 0};
  for (const char *file : {"broken.bmp", "broken.jpg", "broken.tif", "missing.jpg", "cut.jpg"}) {
    std::vector<std::int16_t> planes;
    const std::int32_t code = open(file, planes, &info, kWidth, kHeight);
    EXPECT_TRUE(code == 98 || code == 99) << file << " " << code;
    EXPECT_TRUE(std::all_of(planes.begin(), planes.end(), [](std::int16_t v) { return v == -1; })) << file;
  }
  // Checked once after the loop: it shows that failures reach the log, not that each file left its
  // own entry.
  EXPECT_NE(log().find("CiColorCorrectionOrvane::iProcessDigital"), std::string::npos) << log();
}

TEST_F(PIFileOpen, SideFileNamesOutsideTheExifFolderAreRefused) {
  PIImageInfo saved{1, 0, 0, u"S", u"M", nullptr, 0};
  // An Exif JPEG is needed here, since a BMP writes no side file and its name would not matter.
  ASSERT_EQ(save(picture, kWidth, kHeight, 3, "named.jpg", 4, 95, 300, &saved), 0) << log();
  const std::u16string tooLong(300, u'n');
  // The names cover both kinds of separator, a subfolder, reserved Windows device names in either
  // case, a control character and excessive length.
  for (const std::u16string &side :
       {std::u16string(u"..\\escape"), std::u16string(u"../escape"), std::u16string(u"sub/escape"), std::u16string(u"NUL"),
        std::u16string(u"com1"), std::u16string(u"a\tb"), tooLong}) {
    PIImageInfo info{0, 0, 0, nullptr, nullptr, side.c_str(), 0};
    std::vector<std::int16_t> planes;
    EXPECT_EQ(open("named.jpg", planes, &info, kWidth, kHeight), 98);
    EXPECT_TRUE(std::all_of(planes.begin(), planes.end(), [](std::int16_t v) { return v == -1; }));
  }
  // Refusing must come before writing: neither the base folder nor the Exif folder may hold a new
  // file.
  EXPECT_FALSE(fs::exists(base / "escape.xml"));
  EXPECT_EQ(xmlFiles(exifFolder()), 0u);
}

TEST_F(PIFileOpen, ABaseFolderWithoutAnAnsiFormAnswersMinusOne) {
  // Saved while the base folder is still valid, so the failure below belongs to the open.
  ASSERT_EQ(save(picture, kWidth, kHeight, 3, "ansi.bmp", 2), 0) << log();
  // A lone surrogate converts to no narrow text.
  piInterfaceState().baseFolder += u"\xD800";
  std::vector<std::int16_t> planes;
  EXPECT_EQ(open("ansi.bmp", planes, nullptr, kWidth, kHeight), -1);
  // WideCharToMultiByte returns 0 when it fails, hence the code in the text. The match includes
  // the blank line ahead of the entry.
  EXPECT_NE(log().find("\n\nCiColorCorrectionOrvane::iProcessDigital Error\n"
                       "Error thrown by WideCharToMultiByte with return code 0\n"),
            std::string::npos)
      << log();
  EXPECT_TRUE(std::all_of(planes.begin(), planes.end(), [](std::int16_t v) { return v == -1; }));
}

TEST_F(PIFileOpen, OverLongNamesAndMissingPlanesAreRefused) {
  const std::u16string tooLong = name(std::string(300, 'f') + ".bmp");
  // Three samples are enough because these calls must be refused before any sample is written.
  // They bypass the open helper, which takes a vector and so could not pass null planes.
  std::vector<std::int16_t> planes(3, -1);
  EXPECT_EQ(PIFileOpenPlanar(planes.data(), tooLong.c_str(), nullptr), 98);
  EXPECT_EQ(PIFileOpenPlanar(planes.data(), nullptr, nullptr), 98);
  // The file is real and readable, which leaves the null planes as the reason for the refusal.
  ASSERT_EQ(save(picture, kWidth, kHeight, 3, "noplanes.bmp", 2), 0) << log();
  EXPECT_EQ(PIFileOpenPlanar(nullptr, name("noplanes.bmp").c_str(), nullptr), 98);
}

// Builds a valid profile with a single grey channel. The curve is freed after the profile's bytes
// have been taken.
std::string greyProfile() {
  cmsToneCurve *gamma = cmsBuildGamma(nullptr, 2.2);
  const std::string bytes = embedded_profile_jpeg::profileBytes(cmsCreateGrayProfile(cmsD50_xyY(), gamma));
  cmsFreeToneCurve(gamma);
  return bytes;
}

// Holds a JPEG without an embedded profile and the planes it opens to. Planes equal to `plain`
// then mean that the assumed sRGB was used, or a profile that converts just like it.
class PIFileOpenEmbedded : public PIFileOpen {
 protected:
  void SetUp() override {
    PIFileOpen::SetUp();
    PIImageInfo saved{1, 0, 0, u"S", u"M", nullptr, 0};
    ASSERT_EQ(save(picture, kWidth, kHeight, 3, "plain.jpg", 4, 95, 300, &saved), 0) << log();
    plainJpeg = readFile(base / "plain.jpg");
    PIImageInfo info{0, 0, 0, nullptr, nullptr, u"plain", 0};
    ASSERT_EQ(open("plain.jpg", plain, &info, kWidth, kHeight), 0) << log();
  }
  // Opens the plain picture with the profile embedded; what the call
  // printed.
  std::string openWithProfile(const std::string &file, const std::string &profile,
                              std::vector<std::int16_t> &planes) {
    // Embeds into the current value of `plainJpeg`, so a test can assign other bytes to it
    // beforehand to change the carrier file.
    base.write(file, withEmbeddedProfile(plainJpeg, profile));
    PIImageInfo info{0, 0, 0, nullptr, nullptr, u"embedded", 0};
    // Capturing spans the open alone. The code is checked after the capture has ended, so that
    // failure output is not swallowed into `printed`.
    testing::internal::CaptureStdout();
    const std::int32_t code = open(file, planes, &info, kWidth, kHeight);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 0) << log();
    return printed;
  }

  std::string plainJpeg;
  std::vector<std::int16_t> plain;
};

TEST_F(PIFileOpenEmbedded, AProfileOfOtherThanThreeChannelsIsSetAsideForSRGB) {
  std::vector<std::int16_t> planes;
  const std::string printed = openWithProfile("grey_profile.jpg", greyProfile(), planes);
  EXPECT_NE(printed.find("Embedded profile in/out bands not equal to three: "), std::string::npos) << printed;
  EXPECT_NE(printed.find("grey_profile.jpg\n"), std::string::npos) << printed;
  EXPECT_EQ(planes, plain);
}

TEST_F(PIFileOpenEmbedded, AProfileWhoseHeaderClaimsMoreThanTheFileHoldsIsNoProfile) {
  std::string profile = greyProfile();
  const std::uint32_t claimed = static_cast<std::uint32_t>(profile.size()) + 4096;
  // An ICC profile begins with its own size as four big-endian bytes. A 600-byte profile would
  // claim 4696, or 0x1258, and begin 00 00 12 58.
  for (int i = 0; i < 4; ++i) profile[i] = static_cast<char>(claimed >> (24 - 8 * i));
  std::vector<std::int16_t> planes;
  // The same grey profile with an honest size prints the channel message; silence here shows that
  // it was dropped before its channels were judged.
  EXPECT_EQ(openWithProfile("lying_profile.jpg", profile, planes), "");
  EXPECT_EQ(planes, plain);
}

TEST_F(PIFileOpenEmbedded, AUsableProfileReplacesTheAssumedSRGB) {
  const std::string wide = readFile(base / "Config" / "ColorCorrection" / "AdobeGamut.pf");
  std::vector<std::int16_t> planes;
  EXPECT_EQ(openWithProfile("wide_profile.jpg", wide, planes), "");
  EXPECT_NE(planes, plain);
  EXPECT_TRUE(std::all_of(planes.begin(), planes.end(), [](std::int16_t v) { return v >= 0 && v <= 4095; }));
}

// Before Exif 2.21 only the embedded profile tells of a wide gamut: a
// profile whose colours reach beyond sRGB adds the wide-gamut step, an
// sRGB profile converts as the assumed one does, and a narrower one takes
// no step either. From 2.21 on the tags decide, so the same profile there
// shows what the file gives without the step.
TEST_F(PIFileOpenEmbedded, TheProfileDecidesTheWideGamutStepOnlyBeforeExifVersion221) {
  struct Case {
    const char *name;
    std::string profile;
    bool wideStep;
  };
  const fs::path installed = base / "Config" / "ColorCorrection";
  const Case cases[] = {{"sRGB.pf", readFile(installed / "sRGB.pf"), false},
                        {"AdobeGamut.pf", readFile(installed / "AdobeGamut.pf"), true},
                        {"Romm.pf", readFile(installed / "Romm.pf"), true},
                        {"narrow", narrowProfile(), false}};
  // The newer file gets version 2.21 with sRGB and "R98", so its tags ask for no wide-gamut step
  // whatever the profile holds.
  const std::string older = plainJpeg, newer = patchedExif(plainJpeg, "0221", false, "R98");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::int16_t> before, after;
    plainJpeg = older;
    EXPECT_EQ(openWithProfile("before.jpg", c.profile, before), "");
    plainJpeg = newer;
    EXPECT_EQ(openWithProfile("after.jpg", c.profile, after), "");
    // Both opens share pixels and profile and differ in the Exif version, so a difference is the
    // step itself.
    EXPECT_EQ(before != after, c.wideStep);
    // Compared as strings, since `==` on two char pointers would compare addresses.
    if (c.name == std::string("sRGB.pf")) {
      EXPECT_EQ(before, plain);
      EXPECT_EQ(after, plain);
    }
  }
}

}  // namespace pi_file_open_planar_test
