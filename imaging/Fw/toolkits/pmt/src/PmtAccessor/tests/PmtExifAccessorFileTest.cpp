/*
 * Round-trips small JPEGs on disk through the NIFExif library and PmtExifAccessor. writeJpeg makes
 * each file: it sets tags, directly or through an accessor lent its handle, then writes pixels and
 * optional audio, and closes the handle. The tests then reopen the path, by pmtOpenAccessor, by an
 * accessor's own open or by the library, and compare what comes back with the values put in. The
 * fixture's metadata tree is the source of the usual tags, so a test that changes it must do so
 * after the file has been written.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ExifTagEntry.h"
#include "NIFExif.h"
#include "PmtAccessorTestSupport.h"
#include "PmtExifAccessor.h"
#include "PmtTreeValues.h"
#include "pmtCreateMetadataTree.h"
#include "pmtInitialize.h"
#include "pmtOpenAccessor.h"

using namespace pmt_accessor_test_support;
using namespace pmt_tree_values;

namespace pmt_exif_accessor_file_test {

// Width and height differ so that code which swapped them would fail the size checks.
constexpr std::uint32_t kWidth = 48;
constexpr std::uint32_t kHeight = 32;

// Writes a small Exif JPEG; `tree`, when given, reaches the file through an
// accessor lent the writer's handle, as the Exif sink does.
// `raw` tags are set as they stand, whatever the table says of them.
int writeJpeg(const std::string &path, const ZnSmartPtr<PmtMetadata> &tree,
              const std::vector<ExifTagEntry> &raw = std::vector<ExifTagEntry>(),
              std::vector<unsigned char> audio = std::vector<unsigned char>()) {
  // Whoever creates the handle closes it: apart from a failed create, every path through this
  // function runs on to NIFEXIF_Close.
  NIFExifHandle handle;
  NIFImageInfo info;
  info.width = kWidth;
  info.height = kHeight;
  info.components = 3;
  int status = NIFEXIF_Create(path.c_str(), 1, &info, &handle, 0, 0);
  if (status != kNifOk) return status;
  // The loop variable is a copy, so setting operation leaves the caller's list alone; the value
  // pointer inside still refers to the caller's data. Tags go in before the scan lines are
  // written.
  for (ExifTagEntry entry : raw) {
    entry.operation = 3;
    EXPECT_EQ(NIFEXIF_ReadTagList(&handle, &entry), kNifOk) << entry.tag;
  }
  // A null tree leaves this step out, which gives a file holding just the raw tags, if there are
  // some. The lent accessor is gone at the end of the block, while the handle is still needed for
  // the pixels.
  if (!tree.isNull()) {
    const ZnSmartPtr<PmtAccessor> lent(new PmtExifAccessor(&handle));
    lent->setMdValue(tree, false);
    EXPECT_TRUE(lent->getErrors().empty());
  }
  // Interleaved pixels, 48 * 32 * 3 = 4608 bytes. The cast wraps i * 7 at 256, so the image is not
  // one flat colour.
  std::vector<unsigned char> pixels(kWidth * kHeight * 3);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>(i * 7);
  NIFImageDesc desc;
  desc.bandCount = 3;
  desc.width = kWidth;
  desc.height = kHeight;
  // The three bands share one buffer: band k starts at byte k, steps 3 bytes per pixel and 48 * 3
  // = 144 bytes per line. The buffer must therefore live until NIFEXIF_WriteScanLines has
  // returned.
  for (std::int32_t k = 0; k < 3; ++k) {
    desc.bands[k].code = 3 + k;
    desc.bands[k].pixelStride = 3;
    desc.bands[k].lineStride = static_cast<std::int32_t>(kWidth * 3);
    desc.bands[k].data = pixels.data() + k;
  }
  short written = 0;
  short done = 0;
  status = NIFEXIF_WriteScanLines(&handle, &desc, static_cast<int>(kHeight), &written, &done);
  int audioWritten = 0;
  // Audio follows the image, and a failed image write skips it so that its status is not
  // overwritten.
  if (status == kNifOk && !audio.empty())
    status = NIFEXIF_WriteAudio(&handle, audio.data(), static_cast<int>(audio.size()), &audioWritten);
  // The handle is closed even after a failed write. The earlier failure is the one reported; the
  // close status counts only when the writes succeeded.
  const int closed = NIFEXIF_Close(&handle, nullptr);
  return status != kNifOk ? status : closed;
}

// Gives each test an initialised toolkit and an empty tree. A fatal failure in SetUp keeps the
// test body from running with a null tree.
class PmtExifAccessorFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pmtInitialize(), 0);
    tree = pmtCreateMetadataTree("");
    ASSERT_FALSE(tree.isNull());
  }

  // Fills the fixture's tree and writes it to a file of the given name. The values stay in the
  // tree afterwards, so a later write from it sends them again unless they are replaced. A failed
  // write is reported here, but the path is still returned.
  std::string jpegWithTags(const std::string &name) {
    setValue<std::string>(tree, "CaptureDevice.Make", "Korvel");
    setValue<unsigned char>(tree, "ImageContainer.Orientation", 6);
    setValue<float>(tree, "CaptureConditions.ExposureTime", 0.125f);
    setValue<std::uint32_t>(tree, "ImageContainer.ActualImageWidth", kWidth);
    const std::string path = temporaryPath(name).string();
    EXPECT_EQ(writeJpeg(path, tree), kNifOk);
    return path;
  }

  ZnSmartPtr<PmtMetadata> tree;
};

// Covers both sources of a read: values stored as tags and values taken from the JPEG frame
// itself. The fallbacks given to valueOr differ from the expected values, so an absent leaf cannot
// pass for a correct one.
TEST_F(PmtExifAccessorFileTest, TagsWrittenThroughALentHandleReadBackFromTheFile) {
  const std::string path = jpegWithTags("tags.jpg");
  const ZnSmartPtr<PmtAccessor> accessor = pmtOpenAccessor(path.c_str(), PMT_READ);
  ASSERT_FALSE(accessor.isNull());
  EXPECT_EQ(accessor->mAccessorId, 1);
  EXPECT_EQ(accessor->mFileName, ptstring<char>(path.c_str()));
  const ZnSmartPtr<PmtMetadata> read = accessor->readMetadata("");
  EXPECT_EQ(valueOr<std::string>(read, "CaptureDevice.Make", ""), "Korvel");
  EXPECT_EQ(valueOr<unsigned char>(read, "ImageContainer.Orientation", 0), 6);
  EXPECT_FLOAT_EQ(valueOr<float>(read, "CaptureConditions.ExposureTime", 0), 0.125f);
  // The file names no height tag: the frame gives it.
  EXPECT_EQ(valueOr<std::uint32_t>(read, "ImageContainer.Height", 0), kHeight);
  EXPECT_EQ(valueOr<std::uint32_t>(read, "ImageContainer.Width", 0), kWidth);
  EXPECT_EQ(valueOr<std::uint32_t>(read, "DigitalProcess.Jpeg.SOF.Width", 0), kWidth);
  EXPECT_EQ(valueOr<std::uint32_t>(read, "DigitalProcess.Jpeg.SOF.Height", 0), kHeight);
  EXPECT_EQ(valueOr<std::uint16_t>(read, "DigitalProcess.Jpeg.SOF.Components", 0), 3);
  // A JPEG quantisation table has 8 * 8 = 64 elements, here one byte each.
  EXPECT_EQ(valueOr<std::vector<unsigned char>>(read, "DigitalProcess.Jpeg.LuminQTable", {}).size(), 64u);
  EXPECT_EQ(valueOr<std::vector<unsigned char>>(read, "DigitalProcess.Jpeg.Chroma1QTable", {}).size(), 64u);
  // What the file does not hold must leave no leaf at all, rather than an empty one: this image
  // has three components and was written without audio.
  EXPECT_FALSE(hasLeaf(read, "DigitalProcess.Jpeg.AlphaQTable"));
  EXPECT_FALSE(hasLeaf(read, "SceneContent.Audio"));
}

TEST_F(PmtExifAccessorFileTest, OnlyExifJpegFilesAreRecognised) {
  const std::string jpeg = jpegWithTags("recognised.jpg");
  // The length 8 is given because the literal contains NULs; without it the string would end after
  // the three characters II*.
  const std::string tiff = writeText("header.tif", std::string("II*\0\x08\0\0\0", 8)).string();
  const std::string text = writeText("plain.txt", "not an image").string();
  PmtExifAccessor prototype;
  EXPECT_TRUE(prototype.canOpen(jpeg.c_str()));
  EXPECT_FALSE(prototype.canOpen(tiff.c_str()));
  EXPECT_FALSE(prototype.canOpen(text.c_str()));
  EXPECT_FALSE(prototype.canOpen((temporaryPath("missing.jpg")).string().c_str()));
  EXPECT_TRUE(pmtOpenAccessor(text.c_str(), PMT_READ).isNull());

  PmtExifAccessor accessor;
  // A failed open must leave the accessor as if it had never been used: not open, no handle, no
  // file name. The same object is then opened on a real JPEG to show that the failure does not
  // stick.
  EXPECT_FALSE(accessor.open(text.c_str(), PMT_READ));
  EXPECT_FALSE(accessor.mOpen);
  EXPECT_EQ(accessor.mExifHandle, nullptr);
  EXPECT_TRUE(accessor.mFileName.empty());
  ASSERT_TRUE(accessor.open(jpeg.c_str(), PMT_READ));
  EXPECT_EQ(accessor.mFrameWidth, kWidth);
  EXPECT_EQ(accessor.mFrameHeight, kHeight);
  // Opening again closes what was open first.
  ASSERT_TRUE(accessor.open(jpeg.c_str(), PMT_READ));
  accessor.close();
  EXPECT_FALSE(accessor.mOpen);
  EXPECT_EQ(accessor.mExifHandle, nullptr);
}

TEST_F(PmtExifAccessorFileTest, AnUpdateRewritesTheFileWithTheNewValue) {
  const std::string path = jpegWithTags("update.jpg");
  {
    // There is no explicit close here: the block ends the accessor's life, and the change has to
    // be in the file by the time the reader opens it.
    PmtExifAccessor accessor;
    ASSERT_TRUE(accessor.open(path.c_str(), PMT_READWRITE));
    const ZnSmartPtr<PmtMetadata> changes = pmtCreateMetadataTree("");
    setValue<std::string>(changes, "CaptureDevice.Make", "Other");
    accessor.setMdValue(changes, false);
    EXPECT_TRUE(accessor.getErrors().empty());
  }
  PmtExifAccessor reader;
  ASSERT_TRUE(reader.open(path.c_str(), PMT_READ));
  const ZnSmartPtr<PmtMetadata> read = reader.readMetadata("");
  EXPECT_EQ(valueOr<std::string>(read, "CaptureDevice.Make", ""), "Other");
  // Orientation was not in the tree of changes, so the 6 from the first write has to survive the
  // update.
  EXPECT_EQ(valueOr<unsigned char>(read, "ImageContainer.Orientation", 0), 6);
}

// The refusal shows as a false return from writeLeaf, not as an exception.
TEST_F(PmtExifAccessorFileTest, AReadOnlyFileRefusesWrites) {
  const std::string path = jpegWithTags("readonly.jpg");
  PmtExifAccessor accessor;
  ASSERT_TRUE(accessor.open(path.c_str(), PMT_READ));
  setValue<std::string>(tree, "CaptureDevice.Make", "Other");
  EXPECT_FALSE(accessor.writeLeaf(tree->getMetadata("CaptureDevice.Make", false).get()));
}

// An accessor built on a borrowed handle does not own it. After the block has destroyed the
// accessor, the handle must still have its object, and the one who opened it closes it; a close in
// the accessor's destructor would break both checks.
TEST_F(PmtExifAccessorFileTest, ALentHandleOutlivesTheAccessor) {
  const std::string path = jpegWithTags("lent.jpg");
  NIFExifHandle handle;
  NIFImageInfo info;
  int opened = 0;
  ASSERT_EQ(NIFEXIF_OpenByFileName(path.c_str(), &opened, &info, 0, &handle), kNifOk);
  {
    const ZnSmartPtr<PmtAccessor> lent(new PmtExifAccessor(&handle));
    const ZnSmartPtr<PmtMetadata> read = lent->readMetadata("");
    EXPECT_EQ(valueOr<std::string>(read, "CaptureDevice.Make", ""), "Korvel");
  }
  EXPECT_NE(handle.object, nullptr);
  EXPECT_EQ(NIFEXIF_Close(&handle, nullptr), kNifOk);
}

// Builds an entry that points at the caller's data without copying it, so the array must outlive
// the write. The const_cast is needed because the entry's value field is a plain void pointer.
// Nothing checks that type and count suit the data, which lets a test store mismatched tags.
ExifTagEntry rawTag(std::uint16_t number, std::uint16_t type, const void *value, std::uint32_t count,
                    ExifTagLocation location = EXIF_APP1_IFD0) {
  ExifTagEntry entry;
  entry.tag = number;
  entry.type = type;
  entry.count = count;
  entry.location = location;
  entry.value = const_cast<void *>(value);
  return entry;
}

// Tags whose stored type or count differs from the table: read by what the
// file holds, never past the values it has.
TEST_F(PmtExifAccessorFileTest, TagsOfAnotherTypeThanTheTableAreReadByWhatTheFileHolds) {
  // One thousand bytes of 3 go under the orientation tag, whose leaf holds a single value: the
  // first element, 3, is taken and the other 999 are ignored.
  const std::vector<unsigned char> thousand(1000, 3);
  const std::int16_t focal[] = {-5, 40};
  const char model[] = {'X', 'Y'};
  const std::string path = temporaryPath("crafted.jpg").string();
  ASSERT_EQ(writeJpeg(path, ZnSmartPtr<PmtMetadata>(),
                      {rawTag(274, 1, thousand.data(), 1000), rawTag(41989, 8, focal, 2, EXIF_APP1_EXIF_IFD), rawTag(272, 2, model, 2)}),
            kNifOk);
  const ZnSmartPtr<PmtAccessor> accessor = pmtOpenAccessor(path.c_str(), PMT_READ);
  ASSERT_FALSE(accessor.isNull());
  const ZnSmartPtr<PmtMetadata> read = accessor->readMetadata("");
  EXPECT_EQ(valueOr<unsigned char>(read, "ImageContainer.Orientation", 0), 3);
  // Signed shorts where the table has unsigned ones: -5 saturates at 0.
  EXPECT_EQ(valueOr<std::uint16_t>(read, "CaptureConditions.FocalLengthIn35mmFilm", 99), 0u);
  // Text of two bytes without its NUL keeps at most one character.
  EXPECT_EQ(valueOr<std::string>(read, "CaptureDevice.Model", ""), "X");
}

// 100000 bytes are more than one JPEG segment can carry, since its length field has 16 bits, so a
// read that stopped after one segment would come back short. The byte pattern makes most misplaced
// pieces show up in the comparison.
TEST_F(PmtExifAccessorFileTest, TheAudioStreamIsReadWhole) {
  std::vector<unsigned char> audio(100000);
  for (std::size_t i = 0; i < audio.size(); ++i) audio[i] = static_cast<unsigned char>(i * 13);
  const std::string path = temporaryPath("audio.jpg").string();
  ASSERT_EQ(writeJpeg(path, ZnSmartPtr<PmtMetadata>(), {}, audio), kNifOk);
  const ZnSmartPtr<PmtAccessor> accessor = pmtOpenAccessor(path.c_str(), PMT_READ);
  ASSERT_FALSE(accessor.isNull());
  const ZnSmartPtr<PmtMetadata> read = accessor->readMetadata("");
  EXPECT_EQ(valueOr<std::vector<unsigned char>>(read, "SceneContent.Audio", {}), audio);
}

}  // namespace pmt_exif_accessor_file_test
