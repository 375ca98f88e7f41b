// The Exif JPEG file object and its writer through the handle functions:
// files created, read back by the library and by libjpeg, updated in place
// and refused when damaged.
#include <gtest/gtest.h>

#include <cerrno>
#include <csetjmp>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "DroskPlatform.h"
#include "ExifJpegFile.h"
#include "ExifLocalTime.h"
#include "ExifTestJpeg.h"
#include "NIFExif.h"
#include "special_files.h"
#include "temp_dir.h"

namespace {

using Bytes = std::vector<unsigned char>;
namespace fs = std::filesystem;

// A file that cannot be opened gives an empty result, so callers that depend on the content check
// its size or decode it.
Bytes readFile(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The stream closes at the end of the function, so the bytes are in the file before the library
// opens it.
void writeFile(const fs::path &path, const Bytes &bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Stands in for the clock so that date tags are predictable. Months count from 0 and years from
// 1900, which makes this 2024:03:07 09:05:03.
bool fixedClock(std::tm &now) {
  now = std::tm{};
  now.tm_year = 2024 - 1900;
  now.tm_mon = 2;
  now.tm_mday = 7;
  now.tm_hour = 9;
  now.tm_min = 5;
  now.tm_sec = 3;
  return true;
}

// An RGB picture with a gradient, so that decoding can be checked.
struct Picture {
  std::uint32_t width;
  std::uint32_t height;
  Bytes pixels;
  // The size is computed in size_t, so the product of two 32-bit sides is not cut short. Red grows
  // from left to right, green from top to bottom, and blue is 128 throughout.
  Picture(std::uint32_t w, std::uint32_t h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 3) {
    for (std::uint32_t y = 0; y < h; ++y)
      for (std::uint32_t x = 0; x < w; ++x) {
        unsigned char *p = &pixels[(static_cast<std::size_t>(y) * w + x) * 3];
        // For a width of 1 the divisor becomes 1 instead of 0; the next line does the same for the
        // height.
        p[0] = static_cast<unsigned char>(x * 255 / (w > 1 ? w - 1 : 1));
        p[1] = static_cast<unsigned char>(y * 255 / (h > 1 ? h - 1 : 1));
        p[2] = 128;
      }
  }
  // Describes the pixels as one interleaved band of three bytes per pixel. The descriptor only
  // points into `pixels`, so the picture has to outlive it and keep its buffer.
  NIFImageDesc desc() {
    NIFImageDesc d;
    d.bandCount = 3;
    d.width = width;
    d.height = height;
    d.bands[0].code = 0;
    d.bands[0].pixelStride = 3;
    d.bands[0].lineStride = static_cast<std::int32_t>(width * 3);
    d.bands[0].data = pixels.data();
    return d;
  }
};

// libjpeg's own reading of a stream: its size, or false when it fails.
struct JpegErrorJump {
  // The manager has to stay the first member: libjpeg hands back a pointer to it, and jumpOut()
  // casts that pointer to the whole structure.
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

// An error_exit handler must not return to libjpeg, and the default one ends the process. Jumping
// back turns a decoding error into an ordinary result of libjpegDecodes().
void jumpOut(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrorJump *>(info->err)->jump, 1); }

bool libjpegDecodes(const Bytes &bytes, unsigned &width, unsigned &height, Bytes *rgb = nullptr) {
  jpeg_decompress_struct info{};
  JpegErrorJump error{};
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = jumpOut;
  // The jump target has to be set before the first libjpeg call that can fail. A non-zero value
  // means that jumpOut() brought control back here.
  if (setjmp(error.jump) != 0) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  // The output format is chosen after the header is read and before decoding starts. It makes a
  // gray file deliver three channels too, on which the buffer size below relies.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  // The output size is known only after jpeg_start_decompress().
  Bytes all(static_cast<std::size_t>(info.output_width) * info.output_height * 3);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = &all[static_cast<std::size_t>(info.output_scanline) * info.output_width * 3];
    jpeg_read_scanlines(&info, &row, 1);
  }
  width = info.output_width;
  height = info.output_height;
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  // The caller's buffer is replaced only when the whole picture was decoded.
  if (rgb != nullptr) *rgb = std::move(all);
  return true;
}

// A grayscale JPEG made by libjpeg itself.
Bytes grayJpeg(unsigned width, unsigned height) {
  jpeg_compress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  // With a null buffer jpeg_mem_dest allocates the memory itself and enlarges it as needed. It
  // comes from malloc, hence the std::free below once the bytes are copied.
  unsigned char *buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = width;
  info.image_height = height;
  info.input_components = 1;
  info.in_color_space = JCS_GRAYSCALE;
  // The defaults depend on the input colour space, so that has to be set first.
  jpeg_set_defaults(&info);
  jpeg_start_compress(&info, TRUE);
  Bytes row(width);
  for (unsigned y = 0; y < height; ++y) {
    // A known value per pixel lets the update test predict the result: x = 20, y = 12 gives 92. A
    // 40 x 24 picture reaches 179 at most, so nothing wraps.
    for (unsigned x = 0; x < width; ++x) row[x] = static_cast<unsigned char>(x * 4 + y);
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  Bytes out(buffer, buffer + size);
  std::free(buffer);
  return out;
}

// The APP2 "ICC_PROFILE" chunks of a file: (sequence, count, bytes).
struct IccChunk {
  int sequence;
  int count;
  std::size_t bytes;
};

// Walks the segments from behind SOI up to the scan, where compressed data begins and lengths no
// longer lead from marker to marker.
std::vector<IccChunk> iccChunks(const Bytes &file) {
  std::vector<IccChunk> chunks;
  std::size_t pos = 2;
  while (pos + 4 <= file.size() && file[pos] == 0xFF && file[pos + 1] != 0xDA) {
    // The length word counts its own two bytes but not the marker, so the next segment starts at
    // pos + 2 + length.
    const std::size_t length = static_cast<std::size_t>(file[pos + 2] << 8 | file[pos + 3]);
    // Twelve bytes are compared, the zero behind the name included. Sequence and count follow at
    // pos + 16 and pos + 17, so 2 + 12 + 2 = 16 bytes of the length are not profile data.
    if (file[pos + 1] == 0xE2 && std::memcmp(&file[pos + 4], "ICC_PROFILE", 12) == 0)
      chunks.push_back({file[pos + 16], file[pos + 17], length - 16});
    pos += 2 + length;
  }
  return chunks;
}

// Sets one tag on an open handle (the value is copied).
int setTag(NIFExifHandle &handle, int location, unsigned short tag, unsigned short type, std::uint32_t count,
           const void *value, int operation) {
  ExifTagEntry entry;
  entry.tag = tag;
  entry.type = type;
  entry.count = count;
  entry.location = static_cast<ExifTagLocation>(location);
  entry.operation = operation;
  entry.value = const_cast<void *>(value);
  // NIFEXIF_ReadTagList applies the entry to the tags of the handle. In these tests operation 0
  // leaves an existing tag alone, 1 sets a tag, 2 removes it and 3 replaces it.
  return NIFEXIF_ReadTagList(&handle, &entry);
}

// What a thumbnail query answers.
struct ThumbnailInfo {
  int status = -1;
  NIFThumbnailSize size;
  bool present = false;
  bool isJpeg = false;
  int jpegSize = 0;
};

// The status travels with the answers, so a test can look at the reason for a failure as well as
// at what the call left in the fields.
ThumbnailInfo thumbnailInfo(NIFExifHandle &handle) {
  ThumbnailInfo info;
  info.status = NIFEXIF_GetThumbnailInfo(&handle, &info.size, &info.present, &info.isJpeg, &info.jpegSize);
  return info;
}

class ExifJpegFileTest : public ::testing::Test {
 protected:
  // The test name is part of the folder name, which keeps the tests of this fixture out of each
  // other's files. The fixed clock has to be in place before a file is created, since the date
  // goes into its tags.
  void SetUp() override {
    setExifClock(&fixedClock);
    dir = fs::temp_directory_path() /
          ("exiffile_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  // The clock is global state, so it is reset for the tests that follow.
  void TearDown() override {
    setExifClock(nullptr);
    fs::remove_all(dir);
  }

  // Creates an Exif file of the picture; `before` may set more on the handle.
  template <class Before>
  int create(const fs::path &path, Picture &picture, Before before) {
    NIFExifHandle handle;
    NIFImageInfo info;
    info.width = picture.width;
    info.height = picture.height;
    info.components = 3;
    // The steps have a fixed order: create the handle, let `before` set tags or thumbnails, write
    // the rows, close. What `before` sets is in place before the first row is written.
    int status = NIFEXIF_Create(path.string().c_str(), 1, &info, &handle, 0, 0);
    if (status != kNifOk) return status;
    status = before(handle);
    if (status != kNifOk) {
      // The handle is closed on this path too, and the status of the failed step is returned, not
      // that of the close.
      NIFEXIF_Close(&handle, nullptr);
      return status;
    }
    NIFImageDesc desc = picture.desc();
    short written = 0;
    short done = 0;
    status = NIFEXIF_WriteScanLines(&handle, &desc, static_cast<int>(picture.height), &written, &done);
    if (status != kNifOk) {
      NIFEXIF_Close(&handle, nullptr);
      return status;
    }
    EXPECT_EQ(done, static_cast<short>(picture.height));
    // The status of the close is the result of the whole creation, because problems with the
    // metadata may show up only there.
    return NIFEXIF_Close(&handle, nullptr);
  }
  int create(const fs::path &path, Picture &picture) {
    return create(path, picture, [](NIFExifHandle &) { return kNifOk; });
  }

  // Opens a file by name for reading (0) or update (1).
  static int open(const fs::path &path, NIFExifHandle &handle, NIFImageInfo &info, int update) {
    int opened = 0;
    return NIFEXIF_OpenByFileName(path.string().c_str(), &opened, &info, update, &handle);
  }

  // Returns `count` bytes as they are stored, so a terminating zero is part of the text and the
  // expected strings are built with an explicit length. This suits tags with one byte per value.
  // Any failure reads as "<missing>".
  std::string tagText(NIFExifHandle &handle, int location, int tag) {
    ExifTagEntry entry;
    if (NIFEXIF_GetTag(&handle, location, tag, &entry) != kNifOk) return "<missing>";
    std::string text(static_cast<const char *>(entry.value), entry.count);
    // The value belongs to the caller after a successful NIFEXIF_GetTag and has to be released.
    ExifTagEntry::releaseValue(entry.value);
    return text;
  }

  fs::path dir;
};

TEST_F(ExifJpegFileTest, CreatedFileCarriesDefaultTagsAndLetterboxedThumbnailAndDecodes) {
  Picture picture(400, 200);
  const fs::path path = dir / "made.jpg";
  ASSERT_EQ(create(path, picture), kNifOk);
  const Bytes file = readFile(path);
  ASSERT_GT(file.size(), 4u);
  // APP1 has to follow SOI directly, with no other segment in between.
  EXPECT_EQ(file[0], 0xFF);
  EXPECT_EQ(file[1], 0xD8);
  EXPECT_EQ(file[2], 0xFF);
  EXPECT_EQ(file[3], 0xE1);
  EXPECT_TRUE(iccChunks(file).empty());

  unsigned w = 0;
  unsigned h = 0;
  Bytes rgb;
  ASSERT_TRUE(libjpegDecodes(file, w, h, &rgb));
  EXPECT_EQ(w, 400u);
  EXPECT_EQ(h, 200u);
  // The gradient survives coding: the right edge is red, the left is not.
  EXPECT_GT(rgb[(100 * 400 + 399) * 3], 200);
  // Row 100 is sampled at its two ends, where red was 255 at x = 399 and 0 at x = 0.
  EXPECT_LT(rgb[(100 * 400 + 0) * 3], 50);

  NIFExifHandle handle;
  NIFImageInfo info;
  ASSERT_EQ(open(path, handle, info, 0), kNifOk);
  EXPECT_EQ(handle.isExif, 1);
  EXPECT_EQ(info.width, 400u);
  EXPECT_EQ(info.colorKind, 1u);
  // The date has 19 characters and a zero, 20 in all. The version below has four characters and no
  // terminator.
  EXPECT_EQ(tagText(handle, 0, 306), std::string("2024:03:07 09:05:03\0", 20));
  EXPECT_EQ(tagText(handle, 1, 36864), "0220");
  EXPECT_EQ(tagText(handle, 3, 1), std::string("R98\0", 4));
  EXPECT_EQ(tagText(handle, 0, 272), std::string("Unknown\0", 8));
  ExifTagEntry pixelX;
  ASSERT_EQ(NIFEXIF_GetTag(&handle, 1, 40962, &pixelX), kNifOk);
  std::uint32_t x = 0;
  std::memcpy(&x, pixelX.value, 4);
  ExifTagEntry::releaseValue(pixelX.value);
  // The pixel width tag is filled from the picture itself, without the test setting it.
  EXPECT_EQ(x, 400u);
  ExifTagEntry resolution;
  ASSERT_EQ(NIFEXIF_GetTag(&handle, 0, 282, &resolution), kNifOk);
  float dpi = 0;
  // The resolution is a rational in the file, but NIFEXIF_GetTag hands it out as a float.
  std::memcpy(&dpi, resolution.value, 4);
  ExifTagEntry::releaseValue(resolution.value);
  EXPECT_FLOAT_EQ(dpi, 72.0F);

  const ThumbnailInfo thumbInfo = thumbnailInfo(handle);
  ASSERT_EQ(thumbInfo.status, kNifOk);
  EXPECT_TRUE(thumbInfo.present);
  EXPECT_TRUE(thumbInfo.isJpeg);
  EXPECT_EQ(thumbInfo.size.width, 160u);
  EXPECT_EQ(thumbInfo.size.height, 120u);
  // The caller supplies the pixel memory, sized from the 160 x 120 confirmed just above, with 480
  // bytes to a row.
  Bytes thumb(160 * 120 * 3);
  NIFImageDesc desc;
  desc.bandCount = 3;
  desc.width = 160;
  desc.height = 120;
  desc.bands[0].code = 0;
  desc.bands[0].lineStride = 480;
  desc.bands[0].data = thumb.data();
  ASSERT_EQ(NIFEXIF_ReadThumbnail(&handle, &desc), kNifOk);
  // 400 x 200 letterboxed: 160 x 80 placed 20 rows down on black.
  EXPECT_LT(thumb[(5 * 160 + 80) * 3 + 2], 20);
  // Blue is 128 all over the picture, so this channel tells picture from border: rows 5 and 115
  // lie in the black bars, row 60 in the image.
  EXPECT_GT(thumb[(60 * 160 + 80) * 3 + 2], 100);
  EXPECT_LT(thumb[(115 * 160 + 80) * 3 + 2], 20);
  EXPECT_EQ(NIFEXIF_Close(&handle, nullptr), kNifOk);
  // A closed handle holds no object any more and can be used for another open.
  EXPECT_EQ(handle.object, nullptr);
}

TEST_F(ExifJpegFileTest, RowsReadBackThroughTheHandleMatchTheWrittenPicture) {
  Picture picture(64, 48);
  const fs::path path = dir / "rows.jpg";
  ASSERT_EQ(create(path, picture), kNifOk);
  NIFExifHandle handle;
  NIFImageInfo info;
  ASSERT_EQ(open(path, handle, info, 0), kNifOk);
  unsigned w = 0;
  unsigned h = 0;
  // A factor of 2 halves both sides. It is set back to 1 afterwards, so the rows below arrive in
  // full size.
  ASSERT_EQ(NIFEXIF_SetJPEGReadSampleFactor(&handle, 2, &w, &h), kNifOk);
  EXPECT_EQ(w, 32u);
  EXPECT_EQ(h, 24u);
  ASSERT_EQ(NIFEXIF_SetJPEGReadSampleFactor(&handle, 1, &w, &h), kNifOk);
  Picture back(64, 48);
  NIFImageDesc desc = back.desc();
  short read = 0;
  short done = 0;
  ASSERT_EQ(NIFEXIF_ReadScanLines(&handle, &desc, 1, &read, &done), kNifOk);
  EXPECT_EQ(read, 1);
  // Once rows are being read the scale cannot change.
  EXPECT_EQ(NIFEXIF_SetJPEGReadSampleFactor(&handle, 2, &w, &h), kNifFailed);
  // The descriptor moves on by one row of 192 bytes, so the remaining 47 rows land below the first
  // and not on top of it.
  desc.bands[0].data += 64 * 3;
  ASSERT_EQ(NIFEXIF_ReadScanLines(&handle, &desc, 47, &read, &done), kNifOk);
  // `read` counts the rows of one call, while `done` adds up over the calls: 1 + 47 = 48.
  EXPECT_EQ(done, 48);
  int worst = 0;
  for (std::size_t i = 0; i < back.pixels.size(); ++i)
    worst = std::max(worst, std::abs(static_cast<int>(back.pixels[i]) - static_cast<int>(picture.pixels[i])));
  // JPEG coding is lossy, so the worst difference is bounded instead of asking for equality.
  EXPECT_LT(worst, 40);
  EXPECT_EQ(NIFEXIF_Close(&handle, nullptr), kNifOk);
}

TEST_F(ExifJpegFileTest, IccProfileOf140000BytesIsWrittenInThreeChunksAndReadBackWhole) {
  Bytes profile(140000);
  // The term i / 251 breaks the 256-byte period, so swapped or shifted chunks would not compare
  // equal.
  for (std::size_t i = 0; i < profile.size(); ++i) profile[i] = static_cast<unsigned char>(i * 7 + i / 251);
  Picture picture(32, 16);
  const fs::path path = dir / "icc.jpg";
  ASSERT_EQ(create(path, picture,
                   [&](NIFExifHandle &handle) {
                     return setTag(handle, EXIF_APP1_IFD0, 34675, 7, static_cast<std::uint32_t>(profile.size()), profile.data(), 1);
                   }),
            kNifOk);
  const Bytes file = readFile(path);
  const std::vector<IccChunk> chunks = iccChunks(file);
  ASSERT_EQ(chunks.size(), 3u);
  // Two full chunks hold 131024 bytes, which leaves 140000 - 131024 = 8976 for the third.
  const std::size_t sizes[3] = {65512, 65512, 8976};
  for (int i = 0; i < 3; ++i) {
    // Sequence numbers start at 1, and the total is repeated in each chunk.
    EXPECT_EQ(chunks[i].sequence, i + 1);
    EXPECT_EQ(chunks[i].count, 3);
    EXPECT_EQ(chunks[i].bytes, sizes[i]);
  }
  unsigned w = 0;
  unsigned h = 0;
  EXPECT_TRUE(libjpegDecodes(file, w, h));

  NIFExifHandle handle;
  NIFImageInfo info;
  ASSERT_EQ(open(path, handle, info, 0), kNifOk);
  char *data = nullptr;
  unsigned size = 0;
  // The chunks are joined into one array made with new[], which the caller frees.
  ASSERT_EQ(NIFEXIF_GetICCProfile(&handle, &data, &size), kNifOk);
  ASSERT_EQ(size, profile.size());
  EXPECT_EQ(std::memcmp(data, profile.data(), size), 0);
  delete[] data;
  NIFEXIF_Close(&handle, nullptr);
}

TEST_F(ExifJpegFileTest, IccProfileWithoutItsLastChunkIsRefused) {
  using namespace exif_test_jpeg;
  // The segment calls itself chunk 1 of 2, and no second one follows.
  Bytes chunk = text("ICC_PROFILE");
  chunk.push_back(0);
  chunk.push_back(1);
  chunk.push_back(2);
  chunk.insert(chunk.end(), 100, 0xAB);
  const Bytes file = concat({soi(), app1(concat({tiffHeader(), ifd({}, 0)})), segment(0xFFE2, chunk), quantTable(0),
                             frame(8, 8), startOfScan(), eoi()});
  NIFExifHandle handle;
  NIFImageInfo info;
  // The open does not object to the incomplete profile; only the request for it fails.
  ASSERT_EQ(NIFEXIF_OpenByMemory(file.data(), static_cast<std::uint32_t>(file.size()), &info, &handle), kNifOk);
  char *data = nullptr;
  unsigned size = 0;
  EXPECT_EQ(NIFEXIF_GetICCProfile(&handle, &data, &size), kNifFailed);
  // The output pointer stays null, so there is nothing to free after the failure.
  EXPECT_EQ(data, nullptr);
  NIFEXIF_Close(&handle, nullptr);
}

TEST_F(ExifJpegFileTest, UncompressedThumbnailIsLimitedTo60000Bytes) {
  struct Case {
    std::uint32_t width;
    int status;
  };
  // The limit is met exactly by 200 x 100 x 3 = 60000 bytes and passed by 201 x 100 x 3 = 60300.
  for (const Case c : {Case{200, kNifOk}, Case{201, kNifThumbnailTooLarge}}) {
    Picture thumb(c.width, 100);
    Picture picture(32, 16);
    const fs::path path = dir / ("thumb" + std::to_string(c.width) + ".jpg");
    int thumbStatus = -1;
    ASSERT_EQ(create(path, picture,
                     [&](NIFExifHandle &handle) {
                       NIFImageDesc desc = thumb.desc();
                       // The status is kept aside and kNifOk returned, so the file is finished
                       // even when the thumbnail is refused.
                       thumbStatus = NIFEXIF_SetThumbnail(&handle, &desc, false, 90);
                       return kNifOk;
                     }),
              kNifOk);
    EXPECT_EQ(thumbStatus, c.status) << c.width;
    if (c.status != kNifOk) continue;
    NIFExifHandle handle;
    NIFImageInfo info;
    ASSERT_EQ(open(path, handle, info, 0), kNifOk);
    const ThumbnailInfo thumbInfo = thumbnailInfo(handle);
    ASSERT_EQ(thumbInfo.status, kNifOk);
    EXPECT_TRUE(thumbInfo.present);
    EXPECT_FALSE(thumbInfo.isJpeg);
    EXPECT_EQ(thumbInfo.size.width, 200u);
    Picture back(200, 100);
    NIFImageDesc desc = back.desc();
    // Pixel 150 of the first row has red 192 and blue 128, far enough apart for the swap to be
    // seen.
    desc.bands[0].code = 5;
    ASSERT_EQ(NIFEXIF_ReadThumbnail(&handle, &desc), kNifOk);
    // Band code 5 takes the pixels with red and blue swapped.
    EXPECT_EQ(back.pixels[3 * 150 + 0], thumb.pixels[3 * 150 + 2]);
    EXPECT_EQ(back.pixels[3 * 150 + 2], thumb.pixels[3 * 150 + 0]);
    NIFEXIF_Close(&handle, nullptr);
  }
}

TEST_F(ExifJpegFileTest, TagListTooLargeForItsSegmentFailsTheClose) {
  Picture picture(16, 16);
  const fs::path path = dir / "full.jpg";
  // A segment length is a 16-bit word, at most 65535, so 70001 bytes of description cannot go into
  // one APP1.
  std::string description(70000, 'd');
  EXPECT_EQ(create(path, picture,
                   [&](NIFExifHandle &handle) {
                     return setTag(handle, EXIF_APP1_IFD0, 270, 2, static_cast<std::uint32_t>(description.size() + 1), description.data(), 1);
                   }),
            kNifSegmentFull);
}

TEST_F(ExifJpegFileTest, UpdateWithoutChangesLeavesTheFileByteIdentical) {
  Picture picture(48, 32);
  const fs::path path = dir / "same.jpg";
  ASSERT_EQ(create(path, picture), kNifOk);
  const Bytes before = readFile(path);
  NIFExifHandle handle;
  NIFImageInfo info;
  ASSERT_EQ(open(path, handle, info, 1), kNifOk);
  // Asking for update with 1 shows up as mode 2 in the handle.
  EXPECT_EQ(handle.mode, 2);
  ExifTagEntry entry;
  // A tag is read in between to show that reading alone does not count as a change.
  ASSERT_EQ(NIFEXIF_GetTag(&handle, 0, 271, &entry), kNifOk);
  ExifTagEntry::releaseValue(entry.value);
  EXPECT_EQ(NIFEXIF_Close(&handle, nullptr), kNifOk);
  EXPECT_EQ(readFile(path), before);
}

TEST_F(ExifJpegFileTest, UpdateRewritesTheTagsAndKeepsTheImageAndLeavesNoTemporaryFile) {
  Picture picture(48, 32);
  const fs::path path = dir / "edit.jpg";
  ASSERT_EQ(create(path, picture), kNifOk);
  const Bytes before = readFile(path);
  NIFExifHandle handle;
  NIFImageInfo info;
  ASSERT_EQ(open(path, handle, info, 1), kNifOk);
  const char artist[] = "Someone";
  // sizeof includes the terminating zero, so the tag holds 8 bytes.
  ASSERT_EQ(setTag(handle, EXIF_APP1_IFD0, 315, 2, sizeof artist, const_cast<char *>(artist), 1), kNifOk);
  ASSERT_EQ(NIFEXIF_Close(&handle, nullptr), kNifOk);

  std::size_t files = 0;
  // The folder belongs to this test alone, so anything besides the edited file would be a leftover
  // of the rewriting.
  for (const auto &item : fs::directory_iterator(dir)) {
    (void)item;
    ++files;
  }
  EXPECT_EQ(files, 1u);
  const Bytes after = readFile(path);
  // Shows that the update took place, without which the equal pixels below would prove nothing.
  EXPECT_NE(after, before);
  unsigned w = 0;
  unsigned h = 0;
  Bytes rgbBefore;
  Bytes rgbAfter;
  ASSERT_TRUE(libjpegDecodes(before, w, h, &rgbBefore));
  ASSERT_TRUE(libjpegDecodes(after, w, h, &rgbAfter));
  // The pixels are the same to the last bit, which a second lossy coding would hardly give.
  EXPECT_EQ(rgbAfter, rgbBefore);

  ASSERT_EQ(open(path, handle, info, 0), kNifOk);
  EXPECT_EQ(tagText(handle, 0, 315), std::string(artist, sizeof artist));
  EXPECT_EQ(tagText(handle, 1, 36864), "0220");
  const ThumbnailInfo thumbInfo = thumbnailInfo(handle);
  EXPECT_EQ(thumbInfo.status, kNifOk);
  EXPECT_TRUE(thumbInfo.present);
  // The thumbnail was not touched by the test and has to survive the new tag segment.
  EXPECT_EQ(thumbInfo.size.width, 160u);
  NIFEXIF_Close(&handle, nullptr);
}

TEST_F(ExifJpegFileTest, UpdateCarriesTheFilesUncompressedThumbnailIntoTheNewSegment) {
  Picture thumb(20, 10);
  Picture picture(32, 16);
  const fs::path path = dir / "rawthumb.jpg";
  ASSERT_EQ(create(path, picture,
                   [&](NIFExifHandle &handle) {
                     NIFImageDesc desc = thumb.desc();
                     // Here the thumbnail status is passed on, so a refusal would end the
                     // creation.
                     return NIFEXIF_SetThumbnail(&handle, &desc, false, 90);
                   }),
            kNifOk);
  NIFExifHandle handle;
  NIFImageInfo info;
  ASSERT_EQ(open(path, handle, info, 1), kNifOk);
  // A long value moves the data behind IFD0, so the old offsets go stale.
  const std::string description(300, 'x');
  // The text takes 301 bytes with its zero, far more than the four that fit in an entry.
  ASSERT_EQ(setTag(handle, EXIF_APP1_IFD0, 270, 2, static_cast<std::uint32_t>(description.size() + 1), const_cast<char *>(description.c_str()), 1), kNifOk);
  ASSERT_EQ(NIFEXIF_Close(&handle, nullptr), kNifOk);

  ASSERT_EQ(open(path, handle, info, 0), kNifOk);
  Picture back(20, 10);
  NIFImageDesc desc = back.desc();
  ASSERT_EQ(NIFEXIF_ReadThumbnail(&handle, &desc), kNifOk);
  // An uncompressed thumbnail has to return exactly, unlike one coded as JPEG.
  EXPECT_EQ(back.pixels, thumb.pixels);
  NIFEXIF_Close(&handle, nullptr);
}

TEST_F(ExifJpegFileTest, ThumbnailOfAGrayFileWithoutExifBeingUpdatedRecodesItInColour) {
  const fs::path path = dir / "gray.jpg";
  writeFile(path, grayJpeg(40, 24));
  NIFExifHandle handle;
  NIFImageInfo info;
  ASSERT_EQ(open(path, handle, info, 1), kNifOk);
  // Gray files report colour kind 3, where the colour file above reports 1.
  EXPECT_EQ(info.colorKind, 3u);
  EXPECT_EQ(handle.isExif, 0);
  // Making a thumbnail is the only change, and it is enough for the close to turn the plain JPEG
  // into an Exif file.
  EXPECT_EQ(NIFEXIF_MakeThumbnail(&handle, 160, 120, 90, true), kNifOk);
  ASSERT_EQ(NIFEXIF_Close(&handle, nullptr), kNifOk);

  ASSERT_EQ(open(path, handle, info, 0), kNifOk);
  EXPECT_EQ(handle.isExif, 1);
  // The rewritten file has three components although the source had one.
  EXPECT_EQ(info.components, 3);
  EXPECT_EQ(tagText(handle, 1, 36864), "0220");
  NIFEXIF_Close(&handle, nullptr);
  unsigned w = 0;
  unsigned h = 0;
  Bytes rgb;
  ASSERT_TRUE(libjpegDecodes(readFile(path), w, h, &rgb));
  EXPECT_EQ(w, 40u);
  // Still gray: the three channels agree.
  EXPECT_NEAR(rgb[(12 * 40 + 20) * 3], rgb[(12 * 40 + 20) * 3 + 2], 6);
  // The source value at this point is 20 * 4 + 12 = 92; the margin allows for two rounds of lossy
  // coding.
  EXPECT_NEAR(rgb[(12 * 40 + 20) * 3], 20 * 4 + 12, 10);
}

TEST_F(ExifJpegFileTest, CreateWithoutExifWritesOnlyPixels) {
  Picture picture(24, 20);
  const fs::path path = dir / "plain.jpg";
  NIFExifHandle handle;
  NIFImageInfo info;
  info.width = 24;
  info.height = 20;
  info.components = 3;
  // The second argument selects Exif output; 0 makes a plain JPEG.
  ASSERT_EQ(NIFEXIF_Create(path.string().c_str(), 0, &info, &handle, 0, 0), kNifOk);
  EXPECT_EQ(handle.isExif, 0);
  ExifTagEntry entry;
  // Without Exif data a tag request fails at once, even for a tag that Exif files get by default.
  EXPECT_EQ(NIFEXIF_GetTag(&handle, 0, 271, &entry), kNifFailed);
  NIFImageDesc desc = picture.desc();
  short written = 0;
  short done = 0;
  ASSERT_EQ(NIFEXIF_WriteScanLines(&handle, &desc, 20, &written, &done), kNifOk);
  EXPECT_EQ(written, 20);
  ASSERT_EQ(NIFEXIF_Close(&handle, nullptr), kNifOk);
  const Bytes file = readFile(path);
  unsigned w = 0;
  unsigned h = 0;
  ASSERT_TRUE(libjpegDecodes(file, w, h));
  EXPECT_EQ(w, 24u);
  bool isJpeg = false;
  // The two answers are separate: the result tells about Exif, the output parameter about JPEG.
  EXPECT_FALSE(NIFEXIF_IsExifFile(path.string().c_str(), nullptr, &isJpeg));
  EXPECT_TRUE(isJpeg);
}

// What is not a regular file is neither an Exif file nor a JPEG one, and is
// refused at its open, the last error telling what it is: nothing is read
// from a folder, and a FIFO that nobody writes does not hold the check.
TEST(NIFExif, NamesThatAreNotFilesAreRefusedAtOnce) {
  korvel::testing::TempDir dir;
  korvel::testing::SpecialFiles special(dir.path());
  const struct {
    std::filesystem::path path;
    std::uint32_t code;
  } cases[] = {
      {special.fifo, drosk_platform::kNotARegularFile},   {special.fifo_link, drosk_platform::kNotARegularFile},
      {special.socket, drosk_platform::kNotARegularFile}, {"/dev/null", drosk_platform::kNotARegularFile},
      {special.folder, EISDIR},
  };
  for (const auto &c : cases) {
    // The flag starts as true, so the check below shows that the call clears it.
    bool isJpeg = true;
    // The last error is cleared for each path, so the code read afterwards comes from this call
    // and not from the previous one.
    drosk_platform::setLastErrorCode(0);
    EXPECT_FALSE(NIFEXIF_IsExifFile(c.path.c_str(), nullptr, &isJpeg)) << c.path;
    EXPECT_EQ(drosk_platform::lastErrorCode(), c.code) << c.path;
    EXPECT_FALSE(isJpeg) << c.path;
  }
  EXPECT_FALSE(special.released());
}

// The APP4 segments of a file.
int app4Count(const Bytes &file) {
  // Steps over the segments as iccChunks() does and stops at the scan.
  int count = 0;
  for (std::size_t pos = 2; pos + 4 <= file.size() && file[pos] == 0xFF && file[pos + 1] != 0xDA;
       pos += 2 + static_cast<std::size_t>(file[pos + 2] << 8 | file[pos + 3]))
    if (file[pos + 1] == 0xE4) ++count;
  return count;
}

TEST_F(ExifJpegFileTest, DeltaImageIsWrittenInApp4ChunksWhoseChecksumTheReaderConfirms) {
  Picture picture(480, 320);
  // Noise compresses badly: the data needs more than one APP4 segment.
  Bytes delta(static_cast<std::size_t>(480) * 320 * 3);
  std::mt19937 random(7u);
  for (unsigned char &b : delta) b = static_cast<unsigned char>(random());
  const fs::path path = dir / "delta.jpg";
  ASSERT_EQ(create(path, picture,
                   [&](NIFExifHandle &handle) {
                     ExifTagEntry entry;
                     entry.tag = 19;
                     entry.type = 7;
                     entry.count = static_cast<std::uint32_t>(delta.size());
                     entry.location = EXIF_APP4_ERIMM;
                     entry.operation = 1;
                     entry.value = delta.data();
                     // The picture goes without a thumbnail, which has no part in this test.
                     NIFEXIF_SetNoThumbnail(&handle);
                     return NIFEXIF_ReadTagList(&handle, &entry);
                   }),
            kNifOk);
  const Bytes file = readFile(path);
  EXPECT_GE(app4Count(file), 2);
  unsigned w = 0;
  unsigned h = 0;
  EXPECT_TRUE(libjpegDecodes(file, w, h));

  NIFExifHandle handle;
  NIFImageInfo info;
  ASSERT_EQ(open(path, handle, info, 0), kNifOk);
  ExifTagEntry entry;
  // Tag 55502 is read as a 16-bit flag, and 1 is expected for data that match their checksum.
  ASSERT_EQ(NIFEXIF_GetTag(&handle, EXIF_APP4_ERIMM, 55502, &entry), kNifOk);
  std::uint16_t matches = 0;
  std::memcpy(&matches, entry.value, 2);
  ExifTagEntry::releaseValue(entry.value);
  EXPECT_EQ(matches, 1);
  NIFEXIF_Close(&handle, nullptr);
}

TEST_F(ExifJpegFileTest, PredefinedTablesReachTheEncoderAndTableModesMustAgree) {
  // The same table is expected for luminance and chrominance.
  static const std::uint16_t kPredefined[64] = {2, 2, 3, 3, 3, 4, 3, 4, 2, 2, 4, 3, 2, 3, 4, 3,
                                                2, 2, 2, 2, 2, 5, 3, 4, 2, 2, 2, 2, 5, 3, 5, 7,
                                                2, 3, 4, 2, 6, 6, 6, 8, 3, 4, 2, 6, 7, 5, 9, 6,
                                                3, 3, 5, 8, 4, 4, 5, 8, 4, 4, 3, 3, 4, 4, 9, 11};
  Picture picture(32, 16);
  const fs::path path = dir / "tables.jpg";
  int mismatch = -1;
  ASSERT_EQ(create(path, picture,
                   [&](NIFExifHandle &handle) {
                     std::uint16_t table[65] = {};
                     // No table mode is in use at this point, so the call with mode 2 has to
                     // succeed. The predefined table chosen afterwards is the one that counts, as
                     // the values read back show.
                     mismatch = NIFEXIF_SetCodecTables(&handle, table, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                       nullptr, nullptr, 2);
                     // Quality 50 leaves the tables as given.
                     NIFEXIF_SetJPEGQuality(&handle, 50);
                     return NIFEXIF_SetPredefinedQuantTable(&handle, 1);
                   }),
            kNifOk);
  EXPECT_EQ(mismatch, kNifOk);
  NIFExifHandle handle;
  NIFImageInfo info;
  ASSERT_EQ(open(path, handle, info, 0), kNifOk);
  std::uint16_t *t[4] = {};
  ASSERT_EQ(NIFEXIF_GetQuantTables(&handle, &t[0], &t[1], &t[2], &t[3]), kNifOk);
  ASSERT_NE(t[0], nullptr);
  ASSERT_NE(t[1], nullptr);
  for (int i = 0; i < 64; ++i) {
    // Element 0 stands before the 64 values, so the table itself starts at index 1.
    EXPECT_EQ(t[0][1 + i], kPredefined[i]) << i;
    EXPECT_EQ(t[1][1 + i], kPredefined[i]) << i;
  }
  // Tables that the file does not have stay null, and delete[] accepts null.
  for (std::uint16_t *table : t) delete[] table;
  NIFEXIF_Close(&handle, nullptr);

  // Tables in use with one mode refuse tables of another.
  NIFImageInfo made;
  made.width = 8;
  made.height = 8;
  made.components = 3;
  ASSERT_EQ(NIFEXIF_Create((dir / "modes.jpg").string().c_str(), 1, &made, &handle, 0, 0), kNifOk);
  std::uint16_t table[65] = {};
  // The first call fixes mode 2 for this handle; the same table with mode 3 is then refused.
  EXPECT_EQ(NIFEXIF_SetCodecTables(&handle, table, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 2),
            kNifOk);
  EXPECT_EQ(NIFEXIF_SetCodecTables(&handle, table, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 3),
            kNifFailed);
  NIFEXIF_Close(&handle, nullptr);
}

TEST_F(ExifJpegFileTest, DeltaImageTakesTheTablesOfItsApp3Tags) {
  Picture picture(480, 320);
  Bytes delta(static_cast<std::size_t>(480) * 320 * 3);
  // The generator starts from the same seed as in the checksum test, so both tests code the same
  // noise.
  std::mt19937 random(7u);
  for (unsigned char &b : delta) b = static_cast<unsigned char>(random());
  // At quality 50 the coder's own tables leave the noise one segment;
  // tables of ones keep nearly all of it, which needs several.
  Bytes fine(64, 1);
  const fs::path path = dir / "fine.jpg";
  ASSERT_EQ(create(path, picture,
                   [&](NIFExifHandle &handle) {
                     NIFEXIF_SetNoThumbnail(&handle);
                     NIFEXIF_SetJPEGQuality(&handle, 50);
                     ExifTagEntry entry;
                     entry.type = 7;
                     entry.count = 64;
                     entry.location = EXIF_APP3_ERIMM;
                     entry.operation = 1;
                     entry.value = fine.data();
                     int status = kNifOk;
                     // Tags 4, 5 and 6 each get 64 bytes of ones. The first failure is kept, and
                     // the tags after it are skipped.
                     for (unsigned short tag : {4, 5, 6}) {
                       entry.tag = tag;
                       if (status == kNifOk) status = NIFEXIF_ReadTagList(&handle, &entry);
                     }
                     // The entry is used again for the image: type and operation stay, while
                     // count, location and value are replaced.
                     entry.tag = 19;
                     entry.count = static_cast<std::uint32_t>(delta.size());
                     entry.location = EXIF_APP4_ERIMM;
                     entry.value = delta.data();
                     return status == kNifOk ? NIFEXIF_ReadTagList(&handle, &entry) : status;
                   }),
            kNifOk);
  // At least three segments are required, a number the existing note ties to the fine tables.
  EXPECT_GE(app4Count(readFile(path)), 3);
}

TEST_F(ExifJpegFileTest, DeltaImageReadsBackDecodedFromItsApp4Data) {
  Picture picture(64, 48);
  Picture delta(64, 48);
  const fs::path path = dir / "smooth.jpg";
  ASSERT_EQ(create(path, picture,
                   [&](NIFExifHandle &handle) {
                     return setTag(handle, EXIF_APP4_ERIMM, 19, 7, static_cast<std::uint32_t>(delta.pixels.size()), delta.pixels.data(), 1);
                   }),
            kNifOk);
  NIFExifHandle handle;
  NIFImageInfo info;
  ASSERT_EQ(open(path, handle, info, 0), kNifOk);
  ExifTagEntry entry;
  ASSERT_EQ(NIFEXIF_GetTag(&handle, EXIF_APP4_ERIMM, 19, &entry), kNifOk);
  // The count is that of the decoded pixels, 64 x 48 x 3 = 9216. The assertion also keeps the loop
  // below within the value.
  ASSERT_EQ(entry.count, delta.pixels.size());
  const auto *bytes = static_cast<const unsigned char *>(entry.value);
  int worst = 0;
  for (std::size_t i = 0; i < delta.pixels.size(); ++i)
    worst = std::max(worst, std::abs(static_cast<int>(bytes[i]) - static_cast<int>(delta.pixels[i])));
  ExifTagEntry::releaseValue(entry.value);
  // The delta image is stored as JPEG, hence a tolerance as for ordinary rows.
  EXPECT_LT(worst, 40);
  NIFEXIF_Close(&handle, nullptr);
}

TEST_F(ExifJpegFileTest, AudioAndExtendedImageWrittenAtCreateReadBack) {
  // 100000 bytes exceed the 65535 that one segment can describe, so the audio has to be split and
  // joined again.
  Bytes audio(100000);
  for (std::size_t i = 0; i < audio.size(); ++i) audio[i] = static_cast<unsigned char>(i * 13 + i / 300);
  Picture picture(64, 48);
  Picture extended(96, 64);
  const fs::path path = dir / "fpx.jpg";
  ASSERT_EQ(create(path, picture,
                   [&](NIFExifHandle &handle) {
                     int done = 0;
                     int status = NIFEXIF_WriteAudio(&handle, audio.data(), static_cast<int>(audio.size()), &done);
                     EXPECT_EQ(done, static_cast<int>(audio.size()));
                     NIFImageDesc desc = extended.desc();
                     // Audio comes first, then the extended image; both are handed over before the
                     // first row of the picture.
                     return status == kNifOk ? NIFEXIF_WriteExtendedImage(&handle, &desc, 90) : status;
                   }),
            kNifOk);
  unsigned w = 0;
  unsigned h = 0;
  EXPECT_TRUE(libjpegDecodes(readFile(path), w, h));
  NIFExifHandle handle;
  NIFImageInfo info;
  ASSERT_EQ(open(path, handle, info, 0), kNifOk);
  bool present = false;
  ASSERT_EQ(NIFEXIF_HasAudio(&handle, &present), kNifOk);
  EXPECT_TRUE(present);
  int size = 0;
  ASSERT_EQ(NIFEXIF_GetAudioSize(&handle, &size), kNifOk);
  // The size is asserted before reading, since the buffer is made for the original length and
  // `size` is passed as its room.
  ASSERT_EQ(size, static_cast<int>(audio.size()));
  Bytes back(audio.size());
  int done = 0;
  ASSERT_EQ(NIFEXIF_ReadAudio(&handle, back.data(), size, &done), kNifOk);
  EXPECT_EQ(done, size);
  // Audio is stored without loss, so the bytes have to be equal; the image further down only has
  // to be close.
  EXPECT_EQ(back, audio);

  unsigned extent[2] = {};
  bool valid = false;
  ASSERT_EQ(NIFEXIF_GetExtendedImageInfo(&handle, extent, &valid), kNifOk);
  EXPECT_TRUE(valid);
  // The extent is that of the extended image, 96 x 64, not the 64 x 48 of the main picture.
  EXPECT_EQ(extent[0], 96u);
  EXPECT_EQ(extent[1], 64u);
  Picture decoded(96, 64);
  NIFImageDesc desc = decoded.desc();
  ASSERT_EQ(NIFEXIF_ReadExtendedImage(&handle, &desc), kNifOk);
  int worst = 0;
  for (std::size_t i = 0; i < decoded.pixels.size(); ++i)
    worst = std::max(worst, std::abs(static_cast<int>(decoded.pixels[i]) - static_cast<int>(extended.pixels[i])));
  EXPECT_LT(worst, 40);
  NIFEXIF_Close(&handle, nullptr);
}

TEST_F(ExifJpegFileTest, AudioAddedByAnUpdateReadsBackAndKeepsTheImage) {
  Picture picture(32, 24);
  const fs::path path = dir / "addaudio.jpg";
  ASSERT_EQ(create(path, picture), kNifOk);
  const Bytes before = readFile(path);
  Bytes audio(70000);
  // The period of 251 does not divide the sizes natural to bytes, so a misplaced segment would
  // show.
  for (std::size_t i = 0; i < audio.size(); ++i) audio[i] = static_cast<unsigned char>(i % 251);
  NIFExifHandle handle;
  NIFImageInfo info;
  ASSERT_EQ(open(path, handle, info, 1), kNifOk);
  int done = 0;
  ASSERT_EQ(NIFEXIF_WriteAudio(&handle, audio.data(), static_cast<int>(audio.size()), &done), kNifOk);
  ASSERT_EQ(NIFEXIF_Close(&handle, nullptr), kNifOk);
  unsigned w = 0;
  unsigned h = 0;
  Bytes rgbBefore;
  Bytes rgbAfter;
  ASSERT_TRUE(libjpegDecodes(before, w, h, &rgbBefore));
  ASSERT_TRUE(libjpegDecodes(readFile(path), w, h, &rgbAfter));
  // Adding audio rewrites the file but must leave the main image as it was.
  EXPECT_EQ(rgbAfter, rgbBefore);
  ASSERT_EQ(open(path, handle, info, 0), kNifOk);
  int size = 0;
  ASSERT_EQ(NIFEXIF_GetAudioSize(&handle, &size), kNifOk);
  ASSERT_EQ(size, static_cast<int>(audio.size()));
  Bytes back(audio.size());
  ASSERT_EQ(NIFEXIF_ReadAudio(&handle, back.data(), size, &done), kNifOk);
  EXPECT_EQ(back, audio);
  NIFEXIF_Close(&handle, nullptr);
}

TEST_F(ExifJpegFileTest, FileWithoutAudioAnswersNoAudio) {
  Picture picture(16, 16);
  const fs::path path = dir / "quiet.jpg";
  ASSERT_EQ(create(path, picture), kNifOk);
  NIFExifHandle handle;
  NIFImageInfo info;
  ASSERT_EQ(open(path, handle, info, 0), kNifOk);
  // The outputs start with values opposite to the expected ones, so the checks show that the calls
  // really wrote them.
  bool present = true;
  EXPECT_EQ(NIFEXIF_HasAudio(&handle, &present), kNifOk);
  EXPECT_FALSE(present);
  int size = -1;
  // Asking whether there is audio succeeds with the answer no, while asking for its size is a
  // failure that sets the size to 0.
  EXPECT_EQ(NIFEXIF_GetAudioSize(&handle, &size), kNifFailed);
  EXPECT_EQ(size, 0);
  unsigned extent[2] = {1, 1};
  bool valid = true;
  EXPECT_EQ(NIFEXIF_GetExtendedImageInfo(&handle, extent, &valid), kNifOk);
  EXPECT_FALSE(valid);
  NIFEXIF_Close(&handle, nullptr);
}

TEST_F(ExifJpegFileTest, OpenByStreamReadsTheFileAndLeavesTheStreamOpen) {
  Picture picture(32, 24);
  const fs::path path = dir / "stream.jpg";
  ASSERT_EQ(create(path, picture), kNifOk);
  std::FILE *stream = std::fopen(path.string().c_str(), "rb");
  ASSERT_NE(stream, nullptr);
  // The stream is left at position 10 on purpose: the open has to find the start of the file by
  // itself.
  std::fseek(stream, 10, SEEK_SET);
  NIFExifHandle handle;
  NIFImageInfo info;
  int opened = 0;
  // Despite its name the function takes a stdio stream.
  ASSERT_EQ(NIFEXIF_OpenByBuffer(stream, &opened, &info, 0, &handle), kNifOk);
  EXPECT_EQ(info.width, 32u);
  EXPECT_EQ(tagText(handle, 1, 36864), "0220");
  EXPECT_EQ(NIFEXIF_Close(&handle, nullptr), kNifOk);
  // The caller's stream still reads.
  std::rewind(stream);
  // Reading SOI from the start shows that closing the handle did not close the stream.
  unsigned char soi[2] = {};
  EXPECT_EQ(std::fread(soi, 1, 2, stream), 2u);
  EXPECT_EQ(soi[0], 0xFF);
  EXPECT_EQ(soi[1], 0xD8);
  std::fclose(stream);
}

TEST_F(ExifJpegFileTest, NullHandleGives19Everywhere) {
  NIFImageInfo info;
  NIFImageDesc desc;
  ExifTagEntry entry;
  ExifTagList list;
  short s = 0;
  int i = 0;
  unsigned u = 0;
  bool b = false;
  char *c = nullptr;
  std::uint16_t *t = nullptr;
  NIFThumbnailSize size;
  unsigned extent[2] = {};
  // The calls run while this list is being built. The results are compared afterwards, so one
  // wrong status does not hide the others.
  const std::vector<std::pair<const char *, int>> results = {
      {"Create", NIFEXIF_Create("x.jpg", 1, &info, nullptr, 0, 0)},
      {"OpenByFileName", NIFEXIF_OpenByFileName((dir / "none.jpg").string().c_str(), &i, &info, 0, nullptr)},
      {"Close", NIFEXIF_Close(nullptr, &u)},
      {"ReadScanLines", NIFEXIF_ReadScanLines(nullptr, &desc, 1, &s, &s)},
      {"WriteScanLines", NIFEXIF_WriteScanLines(nullptr, &desc, 1, &s, &s)},
      {"SetJPEGQuality", NIFEXIF_SetJPEGQuality(nullptr, 90)},
      {"SetJPEGDCTMethod", NIFEXIF_SetJPEGDCTMethod(nullptr, 1)},
      {"SetJPEGReadSampleFactor", NIFEXIF_SetJPEGReadSampleFactor(nullptr, 2, &u, &u)},
      {"SetCodecTables", NIFEXIF_SetCodecTables(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                nullptr, 1)},
      {"SetPredefinedQuantTable", NIFEXIF_SetPredefinedQuantTable(nullptr, 1)},
      {"GetQuantTables", NIFEXIF_GetQuantTables(nullptr, &t, &t, &t, &t)},
      {"SetDensity", NIFEXIF_SetDensity(nullptr, 1, 1, 1)},
      {"DisableMMX", NIFEXIF_DisableMMX(nullptr)},
      {"SetUseIJL", NIFEXIF_SetUseIJL(nullptr, 0)},
      {"SetValidation", NIFEXIF_SetValidation(nullptr, 1)},
      {"GetTag", NIFEXIF_GetTag(nullptr, 0, 271, &entry)},
      {"ReadTagList", NIFEXIF_ReadTagList(nullptr, &entry)},
      {"SetTagList", NIFEXIF_SetTagList(nullptr, &list)},
      {"GetValidationFlags", NIFEXIF_GetValidationFlags(nullptr, &u)},
      {"SetExifVersion", NIFEXIF_SetExifVersion(nullptr, 1)},
      {"GetICCProfile", NIFEXIF_GetICCProfile(nullptr, &c, &u)},
      {"GetThumbnailInfo", NIFEXIF_GetThumbnailInfo(nullptr, &size, &b, &b, &i)},
      {"ReadThumbnail", NIFEXIF_ReadThumbnail(nullptr, &desc)},
      {"SetThumbnail", NIFEXIF_SetThumbnail(nullptr, &desc, true, 90)},
      {"MakeThumbnail", NIFEXIF_MakeThumbnail(nullptr, 160, 120, 90, true)},
      {"SetNoThumbnail", NIFEXIF_SetNoThumbnail(nullptr)},
      {"HasAudio", NIFEXIF_HasAudio(nullptr, &b)},
      {"GetAudioSize", NIFEXIF_GetAudioSize(nullptr, &i)},
      {"ReadAudio", NIFEXIF_ReadAudio(nullptr, nullptr, 0, &i)},
      {"WriteAudio", NIFEXIF_WriteAudio(nullptr, nullptr, 0, &i)},
      {"GetExtendedImageInfo", NIFEXIF_GetExtendedImageInfo(nullptr, extent, &b)},
      {"ReadExtendedImage", NIFEXIF_ReadExtendedImage(nullptr, &desc)},
      {"WriteExtendedImage", NIFEXIF_WriteExtendedImage(nullptr, &desc, 90)},
  };
  for (const auto &[name, status] : results) EXPECT_EQ(status, kNifFailed) << name;
}

TEST_F(ExifJpegFileTest, NonJpegAndNonExifFilesGiveClearStatuses) {
  using namespace exif_test_jpeg;
  const fs::path png = dir / "a.png";
  // The bytes are the PNG signature, so the file is refused by its content.
  writeFile(png, {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0});
  NIFExifHandle handle;
  NIFImageInfo info;
  int opened = 0;
  EXPECT_EQ(NIFEXIF_OpenByFileName(png.string().c_str(), &opened, &info, 0, &handle), kNifNotJpeg);
  EXPECT_EQ(handle.object, nullptr);
  // A refused file leaves `opened` at 0 and the handle without an object, so there is nothing to
  // close.
  EXPECT_EQ(opened, 0);

  // A plain JPEG: opens without Exif data; metadata calls answer 19.
  const Bytes plain = concat({soi(), quantTable(0), frame(8, 8), startOfScan(), eoi()});
  ASSERT_EQ(NIFEXIF_OpenByMemory(plain.data(), static_cast<std::uint32_t>(plain.size()), &info, &handle), kNifOk);
  EXPECT_EQ(handle.isExif, 0);
  unsigned flags = 0;
  EXPECT_EQ(NIFEXIF_GetValidationFlags(&handle, &flags), kNifOk);
  // Both bits of the mask 5, that is 1 and 4, have to be set for a file without Exif data.
  EXPECT_EQ(flags & 5u, 5u);
  ExifTagEntry entry;
  EXPECT_EQ(NIFEXIF_GetTag(&handle, 0, 271, &entry), kNifFailed);
  NIFEXIF_Close(&handle, nullptr);

  // An Exif APP1 before a one-component frame is no Exif file.
  Bytes gray = frame(8, 8);
  // In a frame segment byte 9 is the number of components. One component needs 10 + 3 = 13 bytes,
  // and the length word, which leaves out the marker, becomes 11.
  gray[9] = 1;
  gray.resize(13);
  gray[3] = 11;
  bool isJpeg = false;
  const Bytes oneComponent = concat({soi(), app1(concat({tiffHeader(), ifd({}, 0)})), gray, startOfScan(), eoi()});
  // With a null name the check reads from memory. The stream counts as JPEG but, with one
  // component, not as Exif.
  EXPECT_FALSE(NIFEXIF_IsExifFile(nullptr, oneComponent.data(), &isJpeg));
  EXPECT_TRUE(isJpeg);
}

TEST_F(ExifJpegFileTest, TagOperationsVersionChoiceAndNoThumbnailShapeTheWrittenFile) {
  Picture picture(32, 16);
  const fs::path path = dir / "ops.jpg";
  const char make[] = "Other";
  ASSERT_EQ(create(path, picture,
                   [&](NIFExifHandle &handle) {
                     ExifTagEntry entry;
                     // One entry is used for three requests in turn; only tag and operation change
                     // between them, so `make` is also what Model is replaced with.
                     entry.tag = 271;
                     entry.type = 2;
                     entry.count = sizeof make;
                     entry.location = EXIF_APP1_IFD0;
                     entry.value = const_cast<char *>(make);
                     entry.operation = 0;  // the default Make exists: nothing changes
                     int status = NIFEXIF_ReadTagList(&handle, &entry);
                     entry.tag = 305;
                     entry.operation = 2;  // Software goes
                     if (status == kNifOk) status = NIFEXIF_ReadTagList(&handle, &entry);
                     entry.tag = 272;
                     entry.operation = 3;  // Model is replaced
                     if (status == kNifOk) status = NIFEXIF_ReadTagList(&handle, &entry);
                     // Version choice 2 comes back as 0210, where files made without a choice
                     // carry 0220.
                     if (status == kNifOk) status = NIFEXIF_SetExifVersion(&handle, 2);
                     if (status == kNifOk) status = NIFEXIF_SetNoThumbnail(&handle);
                     return status;
                   }),
            kNifOk);
  NIFExifHandle handle;
  NIFImageInfo info;
  ASSERT_EQ(open(path, handle, info, 0), kNifOk);
  EXPECT_EQ(tagText(handle, 0, 271), std::string("Korvel\0", 7));
  EXPECT_EQ(tagText(handle, 0, 305), "<missing>");
  EXPECT_EQ(tagText(handle, 0, 272), std::string(make, sizeof make));
  EXPECT_EQ(tagText(handle, 1, 36864), "0210");
  const ThumbnailInfo thumbInfo = thumbnailInfo(handle);
  // The missing thumbnail has its own status, so it can be told from a failed call.
  EXPECT_EQ(thumbInfo.status, kNifNoThumbnail);
  EXPECT_FALSE(thumbInfo.present);
  // A read-only file takes no tag list.
  ExifTagList list;
  EXPECT_EQ(NIFEXIF_SetTagList(&handle, &list), kNifReadOnly);
  NIFEXIF_Close(&handle, nullptr);
}

TEST_F(ExifJpegFileTest, QuantisationTablesFollowEachComponentsSelectorInNaturalOrder) {
  using namespace exif_test_jpeg;
  // A DQT payload is one byte with precision and index, followed by 64 values in zigzag order. The
  // values 1 to 64 and 101 to 164 show both the table and the position they came from.
  Bytes luma(65);
  Bytes chroma(65);
  luma[0] = 0;
  chroma[0] = 1;
  for (int i = 1; i <= 64; ++i) {
    luma[i] = static_cast<unsigned char>(i);
    chroma[i] = static_cast<unsigned char>(100 + i);
  }
  Bytes frameBytes = frame(8, 8);
  // Components 2 and 3 select table 1.
  frameBytes[15] = 1;
  // Component records of three bytes start at byte 10 of the frame, with the table selector last,
  // so the selectors lie at 12, 15 and 18.
  frameBytes[18] = 1;
  const Bytes file = concat({soi(), app1(concat({tiffHeader(), ifd({}, 0)})), segment(0xFFDB, luma),
                             segment(0xFFDB, chroma), frameBytes, startOfScan(), eoi()});
  NIFExifHandle handle;
  NIFImageInfo info;
  ASSERT_EQ(NIFEXIF_OpenByMemory(file.data(), static_cast<std::uint32_t>(file.size()), &info, &handle), kNifOk);
  std::uint16_t *t[4] = {};
  ASSERT_EQ(NIFEXIF_GetQuantTables(&handle, &t[0], &t[1], &t[2], &t[3]), kNifOk);
  ASSERT_NE(t[0], nullptr);
  ASSERT_NE(t[1], nullptr);
  ASSERT_NE(t[2], nullptr);
  // The frame has three components, so the fourth pointer stays null.
  EXPECT_EQ(t[3], nullptr);
  // Zigzag position 2 is natural position 8 (second row, first column).
  EXPECT_EQ(t[0][1 + 0], 1);
  EXPECT_EQ(t[0][1 + 1], 2);
  EXPECT_EQ(t[0][1 + 8], 3);
  EXPECT_EQ(t[1][1 + 8], 103);
  // Natural position 63 is also the last in zigzag order, hence 100 + 64.
  EXPECT_EQ(t[2][1 + 63], 164);
  // Components 2 and 3 share a table in the file but receive separate arrays, since each pointer
  // is freed here.
  for (std::uint16_t *table : t) delete[] table;
  NIFEXIF_Close(&handle, nullptr);
}

// An Exif file in memory whose IFD0 holds the given entries (values beyond
// four bytes at `tail`, which follows IFD0 at offset 8 + 2 + 12n + 4).
exif_test_jpeg::Bytes exifWithIfd0(const std::vector<exif_test_jpeg::Bytes> &entries,
                                    const exif_test_jpeg::Bytes &tail = {}) {
  using namespace exif_test_jpeg;
  return concat({soi(), app1(concat({tiffHeader(), ifd(entries, 0), tail})), quantTable(0), frame(8, 8),
                 startOfScan(), eoi()});
}

TEST_F(ExifJpegFileTest, IfdReaderKeepsValuesAndReportsOrderAndDroppedEntries) {
  using namespace exif_test_jpeg;
  // Two entries: values at 8 + 2 + 24 + 4 = 38.
  Bytes tail;
  // The tail holds two fractions of 8 bytes: 72/1 at offset 38 for tag 283, and 5/1 at offset 46
  // for tag 282.
  Tiff::le32(tail, 72);
  Tiff::le32(tail, 1);
  Tiff::le32(tail, 5);
  Tiff::le32(tail, 0);
  const Bytes file = exifWithIfd0({Tiff::entry(283, 5, 1, 38), Tiff::entry(282, 5, 1, 46)}, tail);
  NIFImageInfo info;
  int status = -1;
  // The object is built directly, not through a handle, so that ReadIFD can be called on a list of
  // the test's own.
  ExifJpegFile object(0, nullptr, nullptr, file.data(), static_cast<std::uint32_t>(file.size()), 1, info, status);
  ASSERT_EQ(status, kNifOk);
  ExifTagList list(EXIF_APP1_IFD0, 1, 0, -1);
  // Tag 283 stands before 282, which breaks the ascending order. The result 1 reports this, and
  // both entries are kept.
  EXPECT_EQ(object.ReadIFD(object.ifd0Offset, object.tiffHeaderOffset, list), 1);
  const ExifTagEntry *y = list.findTagEntry(283, EXIF_APP1_IFD0);
  const ExifTagEntry *x = list.findTagEntry(282, EXIF_APP1_IFD0);
  ASSERT_NE(y, nullptr);
  ASSERT_NE(x, nullptr);
  float v = 0;
  // Rational values are held in the list as floats.
  std::memcpy(&v, y->value, 4);
  EXPECT_FLOAT_EQ(v, 72.0F);
  std::memcpy(&v, x->value, 4);
  EXPECT_FLOAT_EQ(v, 5.0F);

  const Bytes withFloat = exifWithIfd0({Tiff::entry(270, 11, 1, 0), Tiff::entry(271, 3, 1, 7)});
  ExifJpegFile second(0, nullptr, nullptr, withFloat.data(), static_cast<std::uint32_t>(withFloat.size()), 1, info,
                      status);
  ASSERT_EQ(status, kNifOk);
  ExifTagList kept(EXIF_APP1_IFD0, 1, 0, -1);
  // The entry of type 11 is dropped and reported with 2; the valid entry after it is still read.
  EXPECT_EQ(second.ReadIFD(second.ifd0Offset, second.tiffHeaderOffset, kept), 2);
  EXPECT_EQ(kept.count, 1);

  std::vector<Bytes> many;
  // The tags ascend and the values fit in their entries, so the number of entries alone is what
  // gets this IFD refused.
  for (unsigned i = 0; i < 257; ++i) many.push_back(Tiff::entry(300 + i, 3, 1, i));
  const Bytes crowded = exifWithIfd0(many);
  ExifJpegFile third(0, nullptr, nullptr, crowded.data(), static_cast<std::uint32_t>(crowded.size()), 1, info, status);
  ASSERT_EQ(status, kNifOk);
  ExifTagList none(EXIF_APP1_IFD0, 1, 0, -1);
  EXPECT_EQ(third.ReadIFD(third.ifd0Offset, third.tiffHeaderOffset, none), kNifFailed);
}

TEST_F(ExifJpegFileTest, ValidationAndMissingPlacesAnswer4000) {
  // Stored low byte first, 0x00434241 is the text ABC with its zero, which fits into the entry.
  const Bytes file = exifWithIfd0({exif_test_jpeg::Tiff::entry(271, 2, 4, 0x00434241)});
  NIFExifHandle handle;
  NIFImageInfo info;
  // The validation level is set before the open, and the handle keeps it.
  handle.validation = 2;
  ASSERT_EQ(NIFEXIF_OpenByMemory(file.data(), static_cast<std::uint32_t>(file.size()), &info, &handle), kNifOk);
  // No Exif IFD: the file fails the check, and validation 2 refuses.
  handle.isExif = 1;
  ExifTagEntry entry;
  EXPECT_EQ(NIFEXIF_GetTag(&handle, 0, 271, &entry), kNifNotAvailable);
  NIFEXIF_Close(&handle, nullptr);

  handle.validation = 1;
  ASSERT_EQ(NIFEXIF_OpenByMemory(file.data(), static_cast<std::uint32_t>(file.size()), &info, &handle), kNifOk);
  // The mark is set by hand so that the tag request gets past the Exif check that refuses a plain
  // file.
  handle.isExif = 1;
  // Level 1 lets the same file through, and the tag can be read.
  ASSERT_EQ(NIFEXIF_GetTag(&handle, 0, 271, &entry), kNifOk);
  EXPECT_EQ(std::string(static_cast<char *>(entry.value), 4), std::string("ABC\0", 4));
  ExifTagEntry::releaseValue(entry.value);
  // Pairs of location and tag that this file does not hold. They answer kNifNotAvailable, not the
  // general kNifFailed.
  const std::pair<int, int> missing[] = {{0, 305}, {1, 36864}, {3, 1}, {4, 1}, {5, 259}, {6, 1}, {16, 1}};
  for (const auto &[location, tag] : missing)
    EXPECT_EQ(NIFEXIF_GetTag(&handle, location, tag, &entry), kNifNotAvailable) << location;
  EXPECT_EQ(NIFEXIF_GetTag(&handle, 13, 19, &entry), kNifNotAvailable);
  NIFEXIF_Close(&handle, nullptr);
}

// Damaged files, in memory and as files: every call answers a status and
// nothing is read outside the data.
void exerciseOpenFile(NIFExifHandle &handle) {
  // Nothing is expected of the results: a call may fail, but what a successful one returns is
  // released, so that memory checks stay meaningful.
  ExifTagEntry entry;
  for (int location : {0, 1, 3, 4, 5, 6, 9, 13, 16})
    if (NIFEXIF_GetTag(&handle, location, 271, &entry) == kNifOk) ExifTagEntry::releaseValue(entry.value);
  if (NIFEXIF_GetTag(&handle, 13, 55502, &entry) == kNifOk) ExifTagEntry::releaseValue(entry.value);
  char *icc = nullptr;
  unsigned size = 0;
  if (NIFEXIF_GetICCProfile(&handle, &icc, &size) == kNifOk) delete[] icc;
  NIFThumbnailSize thumbSize;
  bool present = false;
  bool isJpeg = false;
  int jpegSize = 0;
  // Damaged data can claim a thumbnail of any size, so reading is limited to 512 x 512, which is
  // at most 786432 bytes.
  if (NIFEXIF_GetThumbnailInfo(&handle, &thumbSize, &present, &isJpeg, &jpegSize) == kNifOk && present &&
      thumbSize.width <= 512 && thumbSize.height <= 512) {
    Bytes pixels(static_cast<std::size_t>(thumbSize.width) * thumbSize.height * 3);
    NIFImageDesc desc;
    desc.bandCount = 3;
    desc.width = thumbSize.width;
    desc.height = thumbSize.height;
    desc.bands[0].code = 0;
    desc.bands[0].lineStride = static_cast<std::int32_t>(thumbSize.width * 3);
    desc.bands[0].data = pixels.data();
    NIFEXIF_ReadThumbnail(&handle, &desc);
  }
  std::uint16_t *t[4] = {};
  if (NIFEXIF_GetQuantTables(&handle, &t[0], &t[1], &t[2], &t[3]) == kNifOk)
    for (std::uint16_t *table : t) delete[] table;
}

class ExifJpegFileCorruptTest : public ExifJpegFileTest {
 protected:
  // Opens the bytes in memory and from a file; the statuses must be known.
  void check(const Bytes &bytes, const std::string &label) {
    // A status outside this list counts as an error even though the file is damaged.
    static const int kKnown[] = {kNifOk, kNifFailed, kNifNotJpeg, kNifNoMemory};
    NIFExifHandle handle;
    NIFImageInfo info;
    int status = NIFEXIF_OpenByMemory(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &info, &handle);
    EXPECT_NE(std::find(std::begin(kKnown), std::end(kKnown), status), std::end(kKnown)) << label << " " << status;
    if (status == kNifOk) {
      exerciseOpenFile(handle);
      EXPECT_EQ(NIFEXIF_Close(&handle, nullptr), kNifOk) << label;
    } else {
      // After a failed open the handle has no object, which is why it can be used again below
      // without a close.
      EXPECT_EQ(handle.object, nullptr) << label;
    }
    const fs::path path = dir / "damaged.jpg";
    writeFile(path, bytes);
    int opened = 0;
    // The same bytes go through the file path as well, since reading from a stream meets the end
    // of the data in its own way.
    status = NIFEXIF_OpenByFileName(path.string().c_str(), &opened, &info, 0, &handle);
    EXPECT_NE(std::find(std::begin(kKnown), std::end(kKnown), status), std::end(kKnown)) << label << " " << status;
    if (status == kNifOk) {
      exerciseOpenFile(handle);
      EXPECT_EQ(NIFEXIF_Close(&handle, nullptr), kNifOk) << label;
    }
  }
};

TEST_F(ExifJpegFileCorruptTest, TableOfDamagedFilesGivesClearStatuses) {
  using namespace exif_test_jpeg;
  Picture picture(40, 30);
  const fs::path path = dir / "good.jpg";
  // The profile makes the damaged files carry an ICC segment too, besides the default tags and
  // thumbnail.
  Bytes profile(1000, 3);
  ASSERT_EQ(create(path, picture,
                   [&](NIFExifHandle &handle) {
                     return setTag(handle, EXIF_APP1_IFD0, 34675, 7, static_cast<std::uint32_t>(profile.size()), profile.data(), 1);
                   }),
            kNifOk);
  const Bytes good = readFile(path);
  // The cases below cut the file at fixed places such as byte 40, which have to lie inside it.
  ASSERT_GT(good.size(), 200u);
  // Overwrites bytes in a copy of the good file without changing its length. From the start of the
  // file, the APP1 length is at 4, the Exif name at 6, the byte order at 12, the 42 at 14 and the
  // IFD0 offset at 16. The first entry begins at 22, so its type is at 24, its count at 26 and its
  // value at 30.
  const auto with = [&](std::size_t at, std::initializer_list<unsigned char> bytes) {
    Bytes out = good;
    std::size_t i = at;
    for (unsigned char b : bytes)
      if (i < out.size()) out[i++] = b;
    return out;
  };
  // IFD0 lies at 12 + 8 = 20: entry count there, the first entry after it.
  const std::vector<std::pair<std::string, Bytes>> cases = {
      {"empty", Bytes{}},
      {"only SOI", soi()},
      {"cut in APP1", Bytes(good.begin(), good.begin() + 40)},
      {"cut before scan", Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2))},
      {"APP1 length 0", with(4, {0, 0})},
      {"APP1 length 1", with(4, {0, 1})},
      {"APP1 length past end", with(4, {0xFF, 0xFF})},
      {"IFD0 count huge", with(20, {0xFF, 0xFF})},
      {"IFD0 offset outside", with(16, {0xFF, 0xFF, 0xFF, 0x7F})},
      {"entry type 0", with(24, {0, 0})},
      {"entry count huge", with(26, {0xFF, 0xFF, 0xFF, 0xFF})},
      {"entry value outside", with(30, {0xF0, 0xFF, 0xFF, 0xFF})},
      {"byte order MM", with(12, {'M', 'M'})},
      {"not TIFF magic", with(14, {0, 0})},
      {"Exif misspelt", with(6, {'E', 'x', 'i', 'g'})},
  };
  for (const auto &[label, bytes] : cases) check(bytes, label);
}

TEST_F(ExifJpegFileCorruptTest, SeededMutationsGiveClearStatuses) {
  Picture picture(40, 30);
  const fs::path path = dir / "seed.jpg";
  ASSERT_EQ(create(path, picture), kNifOk);
  const Bytes good = readFile(path);
  std::mt19937 random(20261217u);
  // The metadata lies in the first bytes: mutations aim there mostly.
  const std::size_t headLength = std::min<std::size_t>(good.size(), 4096);
  for (int round = 0; round < 60; ++round) {
    Bytes bytes = good;
    const int changes = 1 + static_cast<int>(random() % 8);
    // From C++17 on the right side of an assignment is evaluated first, so the new byte is drawn
    // before its position and the sequence does not depend on the compiler.
    for (int i = 0; i < changes; ++i) bytes[random() % headLength] = static_cast<unsigned char>(random());
    // Every tenth round also cuts the file, possibly down to nothing. This comes after the
    // changes, whose positions count on the full length.
    if (round % 10 == 9) bytes.resize(random() % bytes.size());
    // The round number in the label is enough to find the mutation again, because the seed is
    // fixed.
    check(bytes, "mutation " + std::to_string(round));
  }
}

}  // namespace
