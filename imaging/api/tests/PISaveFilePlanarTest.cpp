/*
 * Saves 8-bit planar pictures as JPEG, TIFF, BMP and Exif JPEG files and checks what reaches the
 * disk, along with the code each call answers. A test builds planes with the fixture's pattern,
 * saves them under the fixture's base folder, and then looks at the raw bytes, the sizes reported
 * for the file, or the metadata tree read back from it. Type codes 0, 1, 2 and 4 select JPEG,
 * TIFF, BMP and Exif JPEG. The Exif type also needs an image record, whose source field decides
 * whether a side file from the exif folder is merged in. Failures are told apart by code: -15 for
 * an unknown type, 98 for a DroskError and 99 for an exception of unknown kind, the last two with
 * a log entry.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "ExifFileKit.h"
#include "NIFExif.h"
#include "piFileSession.h"
#include "piFileTypeFromExtension.h"
#include "pmtCreateMetadataTree.h"
#include "pmtWriteInstance.h"

namespace pi_save_file_planar_test {

using namespace pi_file_session;
using pi_session_fixture::readFile;

// Letter case is ignored, but the whole extension must match and something must stand before the
// dot: "a.xbmp", "atif" and ".bmp" are all JPEG. JPEG is also the answer for an unknown extension
// and for an empty name, so this lookup has no failure result.
TEST(piFileTypeFromExtension, NamesAndTheirTypes) {
  const struct {
    const char16_t *name;
    PIFileType type;
  } cases[] = {
      {u"a.jpg", kPIFileJpeg},   {u"a.JPG", kPIFileJpeg},  {u"a.jpeg", kPIFileJpeg}, {u"a.bmp", kPIFileBmp},
      {u"a.BmP", kPIFileBmp},    {u"a.tif", kPIFileTiff},  {u"a.TIF", kPIFileTiff},  {u"a.tiff", kPIFileTiff},
      {u"a.TIFF", kPIFileTiff},  {u".bmp", kPIFileJpeg},   {u"bmp", kPIFileJpeg},    {u"", kPIFileJpeg},
      {u"a.png", kPIFileJpeg},   {u"a.xbmp", kPIFileJpeg},  {u"atif", kPIFileJpeg},
  };
  for (const auto &c : cases)
    EXPECT_EQ(piFileTypeFromExtension(c.name), c.type) << std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name));
}

using PISaveFilePlanar = PIFileSession;

// An unknown type has its own code, -15, and unlike the other failures it leaves no log entry.
// Code 3 is refused although it lies between the valid 2 and 4.
TEST_F(PISaveFilePlanar, UnknownTypesAreRefusedWithoutLogOrFile) {
  const std::vector<std::uint8_t> planes = pattern(8, 6, 3);
  // The log is compared with this snapshot and not with an empty text, so anything written to it
  // earlier does not matter.
  const std::string before = log();
  for (std::int32_t type : {3, 5, -1}) {
    EXPECT_EQ(save(planes, 8, 6, 3, "refused.jpg", type), -15) << type;
  }
  EXPECT_FALSE(fs::exists(base / "refused.jpg"));
  EXPECT_EQ(log(), before);
}

TEST_F(PISaveFilePlanar, PlainTypesWriteFilesOfTheirKindAndSize) {
  const std::vector<std::uint8_t> planes = pattern(40, 30, 3);
  const std::vector<std::uint8_t> copy = planes;
  // The leading bytes show which encoder ran, whatever the file is called. Types 0 and 4 both
  // begin with the JPEG start marker FF D8, so this table does not tell a plain JPEG from an Exif
  // one.
  const struct {
    std::int32_t type;
    const char *file;
    std::string magic;
  } cases[] = {
      {0, "plain.jpg", "\xFF\xD8"}, {1, "plain.tif", "II"}, {2, "plain.bmp", "BM"}, {4, "exif.jpg", "\xFF\xD8"}};
  PIImageInfo info{1, 1, 7, u"Scanner 1.0", u"Model", nullptr, 0};
  for (const auto &c : cases) {
    ASSERT_EQ(save(planes, 40, 30, 3, c.file, c.type, 90, 300, &info), 0) << c.file << log();
    EXPECT_EQ(readFile(base / c.file).substr(0, c.magic.size()), c.magic) << c.file;
    std::int32_t width = 0, height = 0, bands = 0;
    ASSERT_EQ(PIFileSpecsPlanar_8(&width, &height, &bands, name(c.file).c_str()), 0) << c.file << log();
    EXPECT_EQ(width, 40) << c.file;
    EXPECT_EQ(height, 30) << c.file;
    EXPECT_EQ(bands, 3) << c.file;
  }
  EXPECT_EQ(planes, copy) << "the planes are only read";
}

// The library's names are Windows names: a folder given with a backslash is
// a folder on every system, for the saves that write through the codec's own
// file as for the others, and the file reads back under the same name.
TEST_F(PISaveFilePlanar, EveryTypeTakesABackslashAsTheFolderSeparator) {
  const std::vector<std::uint8_t> planes = pattern(12, 8, 3);
  fs::create_directories(base / "out");
  PIImageInfo info{1, 1, 7, u"Scanner 1.0", u"Model", nullptr, 0};
  for (const auto &[type, file] : {std::pair<std::int32_t, const char *>{0, "plain.jpg"}, {1, "plain.tif"},
                                   {2, "plain.bmp"}, {4, "exif.jpg"}}) {
    // The folder must exist before the save, and the name given is `out\plain.jpg`. The same
    // spelling goes to the specs call below, so writing and reading have to convert it alike.
    const std::string windowsName = std::string("out\\") + file;
    ASSERT_EQ(save(planes, 12, 8, 3, windowsName, type, 90, 300, &info), 0) << file << log();
    EXPECT_TRUE(fs::exists(base / "out" / file)) << file;
    // Where a backslash is an ordinary character, a name passed on as it stands would create one
    // file literally called `out\plain.jpg` beside the folder. This check catches that.
    EXPECT_FALSE(fs::exists(base / windowsName)) << file;
    std::int32_t width = 0, height = 0, bands = 0;
    ASSERT_EQ(PIFileSpecsPlanar_8(&width, &height, &bands, name(windowsName).c_str()), 0) << file << log();
    EXPECT_EQ(width, 12) << file;
    EXPECT_EQ(height, 8) << file;
  }
}

// Qualities 150 and 100 must give the same bytes, so the limit is applied before encoding and 150
// is not an error. The file at 50 has to differ, which shows that the quality reaches the encoder
// at all.
TEST_F(PISaveFilePlanar, QualityAboveOneHundredIsWrittenAsOneHundred) {
  const std::vector<std::uint8_t> planes = pattern(64, 48, 3);
  ASSERT_EQ(save(planes, 64, 48, 3, "q150.jpg", 0, 150), 0) << log();
  ASSERT_EQ(save(planes, 64, 48, 3, "q100.jpg", 0, 100), 0) << log();
  ASSERT_EQ(save(planes, 64, 48, 3, "q50.jpg", 0, 50), 0) << log();
  EXPECT_EQ(readFile(base / "q150.jpg"), readFile(base / "q100.jpg"));
  EXPECT_NE(readFile(base / "q50.jpg"), readFile(base / "q100.jpg"));
}

// Each char goes through an unsigned byte first, since a plain char of 0x80 or more may be
// negative and would fill the upper bits with ones. The bytes 10 27 00 00 give 0x2710, which is
// 10000. The caller must make sure that `at + 3` lies inside the string.
std::uint32_t littleEndian32(const std::string &bytes, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at])) |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 3])) << 24;
}

TEST_F(PISaveFilePlanar, TheResolutionReachesTheFile) {
  const std::vector<std::uint8_t> planes = pattern(16, 8, 3);
  ASSERT_EQ(save(planes, 16, 8, 3, "dpi.bmp", 2, 90, 254), 0) << log();
  const std::string bmp = readFile(base / "dpi.bmp");
  // 254 per inch is 10,000 per metre, both ways.
  EXPECT_EQ(littleEndian32(bmp, 38), 10000u);
  // In the BMP header the horizontal resolution is at offset 38 and the vertical one at 42, both
  // in pixels per metre: 254 / 0.0254 = 10000 exactly, so no rounding enters the comparison.
  EXPECT_EQ(littleEndian32(bmp, 42), 10000u);
  ASSERT_EQ(save(planes, 16, 8, 3, "dpi.jpg", 0, 90, 254), 0) << log();
  const std::string jpeg = readFile(base / "dpi.jpg");
  // The length 5 keeps the zero byte that ends the JFIF mark; without it the text would stop after
  // four characters. The check is an ASSERT because the density is at offset 14 only when this
  // header comes first.
  ASSERT_EQ(jpeg.substr(6, 5), std::string("JFIF\0", 5));
  // JPEG stores its numbers high byte first, unlike BMP, so 254 is the byte pair 00 FE.
  EXPECT_EQ((static_cast<std::uint8_t>(jpeg[14]) << 8) | static_cast<std::uint8_t>(jpeg[15]), 254);
}

// The band count reported is not the one that was saved: one plane goes in and three come back. A
// host that sizes its block from these numbers needs 20 x 10 x 3 = 600 bytes and not 200.
TEST_F(PISaveFilePlanar, AGreyFileReportsThreeBands) {
  const std::vector<std::uint8_t> grey = pattern(20, 10, 1);
  ASSERT_EQ(save(grey, 20, 10, 1, "grey.bmp", 2), 0) << log();
  std::int32_t width = 0, height = 0, bands = 0;
  ASSERT_EQ(PIFileSpecsPlanar_8(&width, &height, &bands, name("grey.bmp").c_str()), 0) << log();
  EXPECT_EQ(width, 20);
  EXPECT_EQ(height, 10);
  EXPECT_EQ(bands, 3);
}

TEST_F(PISaveFilePlanar, SpecsOfAFileThatCannotBeReadAnswer98AndLeaveTheIntegers) {
  base.write("broken.bmp", "BM this is no bitmap");
  base.write("broken.jpg", std::string("\xFF\xD8\xFF\xE0 no jpeg", 10));
  base.write("broken.tif", "II*\0garbage");
  for (const char *file : {"broken.bmp", "broken.jpg", "broken.tif", "missing.jpg"}) {
    // Three different negative values, which no picture could have, show that a failed call writes
    // none of its results, not even a width it may have read before the failure.
    std::int32_t width = -5, height = -6, bands = -7;
    EXPECT_EQ(PIFileSpecsPlanar_8(&width, &height, &bands, name(file).c_str()), 98) << file;
    EXPECT_EQ(width, -5);
    EXPECT_EQ(height, -6);
    EXPECT_EQ(bands, -7);
  }
  EXPECT_NE(log().find("FileSpecsPlanar_8 Error\nAn DroskError exception was thrown: "), std::string::npos) << log();
}

// The record is complete and the sizes are valid, so the band count is the reason for the refusal.
// The limit belongs to the Exif type: the one-band save as BMP above succeeds.
TEST_F(PISaveFilePlanar, ExifJpegOfAnythingButThreeBandsFailsWith98) {
  PIImageInfo info{1, 0, 0, u"S", u"M", nullptr, 0};
  for (std::int32_t bands : {1, 2, 4}) {
    const std::vector<std::uint8_t> planes = pattern(16, 8, bands);
    EXPECT_EQ(save(planes, 16, 8, bands, "bands.jpg", 4, 90, 300, &info), 98) << bands;
  }
  EXPECT_NE(log().find("SaveFile Error"), std::string::npos);
}

TEST_F(PISaveFilePlanar, NoPlanesOrNoNameIsAnErrorNotACrash) {
  PIImageInfo info{1, 0, 0, u"S", u"M", nullptr, 0};
  // The export is called directly where a null pointer has to go in. The null record in this call
  // is not the reason for the 98, as plain types do without one.
  EXPECT_EQ(PISaveFilePlanar_8(nullptr, 16, 8, 3, name("none.jpg").c_str(), 0, 90, 300, nullptr), 98);
  const std::vector<std::uint8_t> planes = pattern(16, 8, 3);
  EXPECT_EQ(PISaveFilePlanar_8(planes.data(), 16, 8, 3, nullptr, 0, 90, 300, nullptr), 98);
  EXPECT_EQ(PISaveFilePlanar_8(planes.data(), 0, 8, 3, name("none.jpg").c_str(), 1, 90, 300, nullptr), 98);
  // The same planes and sizes are valid for a plain type; only the Exif type needs the record, and
  // a null one is reported as 98.
  EXPECT_EQ(save(planes, 16, 8, 3, "norecord.jpg", 4, 90, 300, nullptr), 98);
  // A name of 400 characters is refused with an error and is not cut to a shorter one.
  const std::u16string tooLong(400, u'a');
  EXPECT_EQ(PISaveFilePlanar_8(planes.data(), 16, 8, 3, tooLong.c_str(), 0, 90, 300, &info), 98);
}

// Exif JPEG of a film scan: the items come from the record and the clock.
TEST_F(PISaveFilePlanar, FilmScanItemsAreReadBack) {
  const std::vector<std::uint8_t> planes = pattern(64, 48, 3);
  for (std::int32_t enhance : {0, 1}) {
    // The record names no side file and the save still succeeds: a source of 1 needs none, while a
    // source of 0 with a null name is refused further down.
    PIImageInfo info{1, 1, 12, u"Scanner 4.1", u"Film model", nullptr, enhance};
    const std::string file = "scan" + std::to_string(enhance) + ".jpg";
    ASSERT_EQ(save(planes, 64, 48, 3, file, 4, 90, 300, &info), 0) << log();
    const ZnSmartPtr<PmtMetadata> read = readExif(base / file);
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(leafOr<std::string>(read, "CaptureDevice.Make", ""), "Korvel");
    EXPECT_EQ(leafOr<std::string>(read, "CaptureDevice.Model", ""), "Film model");
    EXPECT_EQ(leafOr<std::string>(read, "CaptureDevice.Software", ""), "Scanner 4.1");
    EXPECT_EQ(leafOr<std::string>(read, "SceneContent.ImageCaptureDateTime.ImageCaptureDateTime", ""),
              kFixedClockText);
    // A film scan has no capture time of its own in the record, so the capture time and the file
    // change time both show the fixture's fixed clock.
    EXPECT_EQ(leafOr<std::string>(read, "DigitalProcess.ImageFileChangeDateTime", ""), kFixedClockText);
    EXPECT_EQ(leafOr<std::string>(read, "ImageContainer.Interoperability.Index", ""), "R98");
    EXPECT_EQ(leafOr<std::uint16_t>(read, "DigitalProcess.ImageSourceZN", 0), 1);
    EXPECT_FLOAT_EQ(leafOr<float>(read, "CaptureDevice.FocalPlaneXResolution", 0), 1131.0f);
    // The enhance flag sets two items together. With the flag at 1 the path is 2 and the rendering
    // is marked as custom; with 0 both are 0. For the other source below, the same flag gives path
    // 4.
    EXPECT_EQ(leafOr<std::uint16_t>(read, "DigitalProcess.EnhancementPathUtilized", 0), enhance != 0 ? 2 : 0);
    EXPECT_EQ(leafOr<std::uint8_t>(read, "CaptureConditions.CustomRendered", 0), enhance != 0 ? 1 : 0);
  }
  // The Exif JPEG carries a 160 x 120 thumbnail.
  exif_file_kit::ExifFile file((base / "scan0.jpg").string());
  // The handle is usable only if the file opened, so the status is checked before the handle is
  // passed on. `file` stays in scope until the thumbnail query is done.
  ASSERT_EQ(file.status, 0);
  NIFThumbnailSize size;
  bool present = false, isJpeg = false;
  int jpegSize = 0;
  ASSERT_EQ(NIFEXIF_GetThumbnailInfo(&file.handle, &size, &present, &isJpeg, &jpegSize), 0);
  ASSERT_TRUE(present);
  // The thumbnail is larger than the 64 x 48 picture it belongs to, so small pictures are scaled
  // up to this size. Both have the ratio 4 to 3.
  EXPECT_EQ(size.width, 160u);
  EXPECT_EQ(size.height, 120u);
}

// Another source: the side file's groups follow the library's own items.
TEST_F(PISaveFilePlanar, OtherSourceCarriesTheSideFileGroupsUnderItsOwnItems) {
  ZnSmartPtr<PmtMetadata> side = pmtCreateMetadataTree("");
  side->getMetadata("SceneContent.ImageCaptureDateTime.ImageCaptureDateTime", true)->setValueText(u"2001:02:03 04:05:06");
  // Setting the text is followed by marking the value as set, on the node found again under the
  // same path. The tree is then written out as the side file.
  side->getMetadata("SceneContent.ImageCaptureDateTime.ImageCaptureDateTime", false)->mValueSet = true;
  side->getMetadata("CaptureDevice.Make", true)->setValueText(u"Other maker");
  side->getMetadata("CaptureDevice.Make", false)->mValueSet = true;
  std::ostringstream xml;
  pmtWriteInstance(xml, side);
  // The record says only `camera`; the exif folder and the .xml ending are added by the library.
  base.write("exif/camera.xml", xml.str());

  const std::vector<std::uint8_t> planes = pattern(64, 48, 3);
  PIImageInfo info{3, 0, 0, u"Host 2", u"Camera", u"camera", 1};
  ASSERT_EQ(save(planes, 64, 48, 3, "camera.jpg", 4, 90, 300, &info), 0) << log();
  const ZnSmartPtr<PmtMetadata> read = readExif(base / "camera.jpg");
  ASSERT_FALSE(read.isNull());
  // The side file's capture time is what comes back, and not the fixed clock that a film scan
  // shows.
  EXPECT_EQ(leafOr<std::string>(read, "SceneContent.ImageCaptureDateTime.ImageCaptureDateTime", ""),
            "2001:02:03 04:05:06");
  // The library adds its own Make before the side file's groups, so "Other maker" comes second
  // under that key and is passed over. Adding the groups first would turn this around.
  EXPECT_EQ(leafOr<std::string>(read, "CaptureDevice.Make", ""), "Korvel") << "the first item of a key wins";
  EXPECT_EQ(leafOr<std::uint16_t>(read, "DigitalProcess.EnhancementPathUtilized", 0), 4);
}

// A side file that does not exist is no failure: the save answers 0, the library's own items are
// still written, and the log names the file that was looked for. A side file that exists but
// cannot be parsed does fail the save.
TEST_F(PISaveFilePlanar, OtherSourceWithoutItsSideFileSavesAndLogsIt) {
  const std::vector<std::uint8_t> planes = pattern(32, 24, 3);
  PIImageInfo info{0, 0, 0, u"Host", u"Camera", u"nosuch", 0};
  ASSERT_EQ(save(planes, 32, 24, 3, "noside.jpg", 4, 90, 300, &info), 0) << log();
  const ZnSmartPtr<PmtMetadata> read = readExif(base / "noside.jpg");
  EXPECT_EQ(leafOr<std::string>(read, "CaptureDevice.Make", ""), "Korvel");
  EXPECT_NE(log().find("nosuch.xml"), std::string::npos) << log();
}

TEST_F(PISaveFilePlanar, SideFileNamesThatLeaveTheExifFolderAreRefused) {
  // This file really exists one level above the exif folder, so `..\outside` would find it. A side
  // file that is merely absent still lets the save succeed, so the 98 below must come from the
  // check of the name itself.
  base.write("outside.xml", "<not read/>");
  const std::vector<std::uint8_t> planes = pattern(16, 8, 3);
  const std::u16string tooLong(300, u'n');
  // The list covers both separators, a drive prefix, the parent folder, the Windows device names
  // in either letter case, an empty name and one that is too long. The strings live as long as the
  // loop, so the pointer put into the record stays valid during the save.
  for (const std::u16string &side : {std::u16string(u"..\\outside"), std::u16string(u"../outside"),
                                     std::u16string(u"a\\b"), std::u16string(u"c:x"), std::u16string(u".."),
                                     std::u16string(u"con"), std::u16string(u"LPT1"), std::u16string(), tooLong}) {
    PIImageInfo info{0, 0, 0, u"Host", u"Camera", side.c_str(), 0};
    EXPECT_EQ(save(planes, 16, 8, 3, "refusedside.jpg", 4, 90, 300, &info), 98);
  }
  PIImageInfo none{0, 0, 0, u"Host", u"Camera", nullptr, 0};
  EXPECT_EQ(save(planes, 16, 8, 3, "refusedside.jpg", 4, 90, 300, &none), 98);
  EXPECT_NE(log().find("plain base name"), std::string::npos) << log();
}

TEST_F(PISaveFilePlanar, AMalformedSideFileAnswers99) {
  base.write("exif/bad.xml", "<<< this is not a metadata instance");
  const std::vector<std::uint8_t> planes = pattern(16, 8, 3);
  const std::vector<std::uint8_t> copy = planes;
  PIImageInfo info{0, 0, 0, u"Host", u"Camera", u"bad", 0};
  // The parser's failure is not a DroskError, so it ends in the handler for unknown exceptions,
  // with code 99 and a log text of its own. The host's planes are unchanged even then.
  EXPECT_EQ(save(planes, 16, 8, 3, "badside.jpg", 4, 90, 300, &info), 99);
  EXPECT_NE(log().find("SaveFile Error\nAn unknown exception was caught."), std::string::npos) << log();
  EXPECT_EQ(planes, copy);
}

}  // namespace pi_save_file_planar_test
