/*
 * Checks the TIFF and JPEG writers by reading their output back. TIFF files are compared byte by
 * byte at fixed offsets and also read through libtiff, while JPEG data is mostly encoded in
 * memory, scanned for markers and decoded with TurboJPEG. The pictures come from ramp16 and
 * colour_blocks, or are borrowed views of such pictures with negative, planar or skipping strides,
 * since the memory layout must not change the output. Failures are checked by their message.
 */
#include "output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <sys/stat.h>
#include <tiffio.h>
#include <turbojpeg.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "failure.h"
#include "temp_dir.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// A file that cannot be opened gives an empty vector, not an error, so the tests check the size
// before they index into the bytes.
std::vector<std::uint8_t> read_bytes(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t le32(const std::vector<std::uint8_t> &b, std::size_t at) {
  // The bytes are joined by shifts, so the host's byte order plays no part. The top byte is
  // widened to unsigned first, because 0x80 or more shifted by 24 would run into the sign bit of
  // an int.
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t le16(const std::vector<std::uint8_t> &b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

Image16 ramp16(std::size_t rows, std::size_t columns, std::size_t channels) {
  // Steps of 1000, 10 and 1 make swapped axes visible. Tall images wrap modulo 65536: row 66
  // starts at 66000 - 65536 = 464. The first sample gets 65000, or 0xFDE8, whose two bytes differ
  // and so reveal the byte order.
  Image16 image = Image16::zeros(rows, columns, channels);
  for (std::size_t y = 0; y < rows; ++y)
    for (std::size_t x = 0; x < columns; ++x)
      for (std::size_t c = 0; c < channels; ++c)
        image.at(y, x, c) = static_cast<std::uint16_t>(y * 1000 + x * 10 + c + 65000 * (x == 0 && y == 0));
  return image;
}

// Reads a TIFF back through libtiff: size, samples per pixel, photometric and
// every sample.
struct ReadTiff {
  // The widths of these fields must match the tags: TIFFGetField takes variable arguments, so the
  // compiler cannot catch a 16-bit field passed for a 32-bit value.
  std::uint32_t width = 0, height = 0;
  std::uint16_t samples = 0, bits = 0, photometric = 0, compression = 0, planar = 0;
  std::vector<std::uint16_t> data;
};

ReadTiff read_tiff(const fs::path &path) {
  ReadTiff out;
  TIFF *tif = TIFFOpen(path.c_str(), "r");
  if (!tif) return out;
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &out.width);
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &out.height);
  TIFFGetField(tif, TIFFTAG_SAMPLESPERPIXEL, &out.samples);
  TIFFGetField(tif, TIFFTAG_BITSPERSAMPLE, &out.bits);
  TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &out.photometric);
  TIFFGetField(tif, TIFFTAG_COMPRESSION, &out.compression);
  TIFFGetField(tif, TIFFTAG_PLANARCONFIG, &out.planar);
  // Room for one scanline, provided the samples are 16 bits wide and interleaved.
  std::vector<std::uint16_t> row(static_cast<std::size_t>(out.width) * out.samples);
  for (std::uint32_t y = 0; y < out.height; ++y) {
    // A row that cannot be read ends the loop and leaves data short, which the comparison with the
    // expected samples then shows.
    if (TIFFReadScanline(tif, row.data(), y) < 0) break;
    out.data.insert(out.data.end(), row.begin(), row.end());
  }
  TIFFClose(tif);
  return out;
}

TEST(Output, TiffOfAnRgbImageReadsBackExactly) {
  TempDir dir;
  Image16 image = ramp16(5, 7, 3);
  write_tiff(dir / "a.tif", image);
  auto bytes = read_bytes(dir / "a.tif");
  // The samples start at 140: 8 bytes of header, 2 for the entry count, 10 entries of 12, 4 for
  // the next directory's offset and 6 for BitsPerSample.
  ASSERT_EQ(bytes.size(), 140u + 6 * 5 * 7);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 2), "II");
  EXPECT_EQ(le16(bytes, 2), 42);
  EXPECT_EQ(le32(bytes, 4), 8u);
  EXPECT_EQ(le16(bytes, 8), 10);
  EXPECT_EQ(le32(bytes, 130), 0u);  // no next directory
  // The entries, in tag order, and BitsPerSample held out of line at 134.
  const std::uint16_t tags[10] = {256, 257, 258, 259, 262, 273, 277, 278, 279, 284};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(le16(bytes, 10 + 12 * i), tags[i]);
  // An entry keeps its value in its last four bytes, at + 8. Three 16-bit numbers need six, so the
  // entry holds their offset instead.
  EXPECT_EQ(le32(bytes, 10 + 12 * 2 + 8), 134u);
  EXPECT_EQ(le16(bytes, 134), 16);
  EXPECT_EQ(le32(bytes, 10 + 12 * 5 + 8), 140u);        // StripOffsets
  EXPECT_EQ(le32(bytes, 10 + 12 * 8 + 8), 6u * 5 * 7);  // StripByteCounts
  EXPECT_EQ(le16(bytes, 140), 65000);                    // first sample, little-endian

  ReadTiff back = read_tiff(dir / "a.tif");
  EXPECT_EQ(back.width, 7u);
  EXPECT_EQ(back.height, 5u);
  EXPECT_EQ(back.samples, 3);
  EXPECT_EQ(back.bits, 16);
  EXPECT_EQ(back.photometric, PHOTOMETRIC_RGB);
  EXPECT_EQ(back.compression, COMPRESSION_NONE);
  EXPECT_EQ(back.planar, PLANARCONFIG_CONTIG);
  std::vector<std::uint16_t> expected(image.data, image.data + 5 * 7 * 3);
  EXPECT_EQ(back.data, expected);
}

TEST(Output, TiffOfAGreyStridedViewKeepsItsOrder) {
  TempDir dir;
  // Channel 1 of an RGB image, upside down: a grey view with negative row stride.
  Image16 rgb = ramp16(4, 6, 3);
  // The view starts at the last row because its negative stride walks back towards row 0; its row
  // y is row 3 - y of the RGB image. The + 1 selects the channel and the step of 3 stays on it.
  Image16 view = Image16::borrow(rgb.pixel_ptr(3, 0) + 1, 4, 6, 1, -rgb.row_stride, 3);
  write_tiff(dir / "g.tif", view);
  auto bytes = read_bytes(dir / "g.tif");
  // A grey image has one BitsPerSample value, which fits in the entry, so the 6 bytes behind the
  // directory fall away and the samples start at 134.
  ASSERT_EQ(bytes.size(), 134u + 2 * 4 * 6);
  EXPECT_EQ(le16(bytes, 10 + 12 * 2 + 2), 3);  // BitsPerSample: SHORT, count 1, held in the record
  EXPECT_EQ(le16(bytes, 10 + 12 * 2 + 8), 16);
  ReadTiff back = read_tiff(dir / "g.tif");
  EXPECT_EQ(back.photometric, PHOTOMETRIC_MINISBLACK);
  EXPECT_EQ(back.samples, 1);
  ASSERT_EQ(back.data.size(), 24u);
  for (std::size_t y = 0; y < 4; ++y)
    for (std::size_t x = 0; x < 6; ++x) EXPECT_EQ(back.data[y * 6 + x], rgb.at(3 - y, x, 1));
}

// A compact image goes to the file as its samples lie; a view of the same
// pixels with its channels in planes is converted sample by sample. Both
// files are the same bytes.
TEST(Output, TiffOfACompactImageIsTheBytesOfAnyOtherLayout) {
  TempDir dir;
  const std::size_t rows = 300, columns = 257;
  const Image16 compact = ramp16(rows, columns, 3);
  // Uses the three dimensions as channel, row and column, so that sample (c, y, x) lies at c *
  // rows * columns + y * columns + x. The strides of the view below follow from that.
  Image16 planar = Image16::zeros(3, rows, columns);
  for (std::size_t y = 0; y < rows; ++y)
    for (std::size_t x = 0; x < columns; ++x)
      for (std::size_t c = 0; c < 3; ++c) planar.at(c, y, x) = compact.at(y, x, c);
  const auto plane = static_cast<std::ptrdiff_t>(rows * columns);
  const Image16 view = Image16::borrow(planar.data, rows, columns, 3, static_cast<std::ptrdiff_t>(columns), 1, plane);
  ASSERT_TRUE(compact.is_compact());
  ASSERT_FALSE(view.is_compact());
  write_tiff(dir / "compact.tif", compact);
  write_tiff(dir / "planar.tif", view);
  const std::vector<std::uint8_t> bytes = read_bytes(dir / "compact.tif");
  ASSERT_EQ(bytes.size(), 140u + 6 * rows * columns);
  EXPECT_TRUE(bytes == read_bytes(dir / "planar.tif"));
  // Pixel (1, 2) is number columns + 2, at 6 bytes each, and its third sample lies 4 bytes in: 140
  // + 6 x 259 + 4 = 1698, where 1000 + 20 + 2 = 1022 is expected.
  EXPECT_EQ(le16(bytes, 140 + 6 * (columns + 2) + 4), compact.at(1, 2, 2));
  ReadTiff back = read_tiff(dir / "compact.tif");
  EXPECT_EQ(back.data, std::vector<std::uint16_t>(compact.data, compact.data + rows * columns * 3));
}

// Past the page cache or through it, a TIFF is the same bytes: a compact
// image, a grey one, an empty one and a strided view (which takes the rows'
// way whichever is asked for).
TEST(Output, TiffPastTheCacheIsTheBytesOfACachedOne) {
  TempDir dir;
  Image16 rgb = ramp16(37, 41, 3);
  // The files come to 337406, 12734, 140 and 3168 bytes, none a multiple of 512, so a way of
  // writing whole blocks must still end the file at the exact byte.
  const Image16 images[] = {ramp16(123, 457, 3), ramp16(9, 700, 1), Image16::zeros(0, 5, 3),
                            Image16::borrow(rgb.pixel_ptr(36, 0) + 1, 37, 41, 1, -rgb.row_stride, 3)};
  int i = 0;
  for (const Image16 &image : images) {
    SCOPED_TRACE("image " + std::to_string(i++));
    std::vector<std::uint8_t> bytes[2];
    for (const TiffWrites writes : {TiffWrites::cached, TiffWrites::past_cache}) {
      const fs::path path = dir / (writes == TiffWrites::cached ? "cached.tif" : "direct.tif");
      // Both ways get a descriptor opened with the same flags. The two names are used again for
      // each image, so O_TRUNC is needed to drop the longer file of the image before.
      const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      ASSERT_GE(fd, 0);
      write_tiff(fd, path, image, writes);
      ::close(fd);
      bytes[writes == TiffWrites::past_cache] = read_bytes(path);
    }
    // Two empty files would also be equal, so the size is checked first.
    EXPECT_GT(bytes[0].size(), 0u);
    EXPECT_EQ(bytes[1], bytes[0]);
  }
}

TEST(Output, TiffWithNoRowsIsHeaderAndDirectory) {
  TempDir dir;
  write_tiff(dir / "e.tif", Image16::zeros(0, 9, 3));
  auto bytes = read_bytes(dir / "e.tif");
  ASSERT_EQ(bytes.size(), 140u);
  EXPECT_EQ(le32(bytes, 10 + 12 * 7 + 8), 0u);  // RowsPerStrip
  EXPECT_EQ(le32(bytes, 10 + 12 * 8 + 8), 0u);  // StripByteCounts
}

TEST(Output, WritersReportThePathAndTheSystemText) {
  TempDir dir;
  fs::path missing = dir / "no/such/a.tif";
  const std::string expected = missing.string() + ": No such file or directory";
  try {
    // The parent folder does not exist, so the file cannot be created; both writers must give the
    // same message, path first.
    write_tiff(missing, ramp16(2, 2, 3));
    FAIL() << "no failure";
  } catch (const Failure &f) {
    EXPECT_EQ(f.what(), expected);
  }
  Image8 small = Image8::zeros(8, 8, 3);
  try {
    write_jpeg(missing, small, 90);
    FAIL() << "no failure";
  } catch (const Failure &f) {
    EXPECT_EQ(f.what(), expected);
  }
  // A FIFO under the picture's name (an export folder inside a roll folder
  // from elsewhere) is refused at once, nobody reading it or not.
  ASSERT_EQ(mkfifo((dir / "fifo.jpg").c_str(), 0600), 0);
  try {
    // Opening a FIFO for writing normally waits until a reader opens the other end, so a writer
    // that did so would hang here instead of failing.
    write_jpeg(dir / "fifo.jpg", small, 90);
    FAIL() << "no failure";
  } catch (const Failure &f) {
    EXPECT_EQ(f.what(), (dir / "fifo.jpg").string() + ": not a regular file");
  }
  // An existing file is replaced.
  dir.write("old.tif", std::string(5000, 'x'));
  write_tiff(dir / "old.tif", ramp16(1, 1, 1));
  // 134 bytes and one grey sample of 2. A larger size would mean that part of the 5000 old bytes
  // was left behind.
  EXPECT_EQ(fs::file_size(dir / "old.tif"), 136u);
}

struct Decoded {
  // Subsampling starts at -1 because 0 is a real value, TJSAMP_444, and a header that failed to
  // decode must not look like it.
  int width = 0, height = 0, subsampling = -1;
  std::vector<std::uint8_t> pixels;
};

Decoded decode(const std::vector<std::uint8_t> &jpeg, bool grey) {
  Decoded out;
  tjhandle tj = tjInitDecompress();
  int colourspace = 0;
  if (tjDecompressHeader3(tj, jpeg.data(), jpeg.size(), &out.width, &out.height, &out.subsampling, &colourspace) == 0) {
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height * (grey ? 1 : 3));
    // The pitch of 0 asks for rows without padding, so pixel (x, y) starts at (y * width + x)
    // times the number of channels.
    tjDecompress2(tj, jpeg.data(), jpeg.size(), out.pixels.data(), out.width, 0, out.height,
                  grey ? TJPF_GRAY : TJPF_RGB, 0);
  }
  tjDestroy(tj);
  return out;
}

// The markers between the start of image and the first frame header.
std::vector<int> leading_markers(const std::vector<std::uint8_t> &jpeg) {
  std::vector<int> markers;
  // Starts behind the two bytes of the start marker.
  std::size_t at = 2;
  while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF) {
    int marker = jpeg[at + 1];
    markers.push_back(marker);
    // Stops at a baseline or progressive frame header, or at a scan, whose compressed data has no
    // length to step over.
    if (marker == 0xC0 || marker == 0xC2 || marker == 0xDA) break;
    // The big-endian length counts its own two bytes but not the marker's, hence the extra 2: a
    // segment of length 16 at offset 2 leads to offset 20.
    at += 2 + (jpeg[at + 2] << 8 | jpeg[at + 3]);
  }
  return markers;
}

Image8 colour_blocks(std::size_t rows, std::size_t columns) {
  Image8 image = Image8::zeros(rows, columns, 3);
  for (std::size_t y = 0; y < rows; ++y)
    for (std::size_t x = 0; x < columns; ++x) {
      // Red changes from left to right, green from top to bottom and blue not at all, so mirrored
      // pictures and swapped channels give other colours.
      image.at(y, x, 0) = x < columns / 2 ? 200 : 30;
      image.at(y, x, 1) = y < rows / 2 ? 180 : 60;
      image.at(y, x, 2) = 90;
    }
  return image;
}

TEST(Output, JpegIsPlainJfifWithQuarterChroma) {
  Image8 image = colour_blocks(48, 64);
  auto jpeg = encode_jpeg(image, 90);
  ASSERT_GT(jpeg.size(), 4u);
  EXPECT_EQ(jpeg[0], 0xFF);
  EXPECT_EQ(jpeg[1], 0xD8);
  auto markers = leading_markers(jpeg);
  ASSERT_FALSE(markers.empty());
  EXPECT_EQ(markers[0], 0xE0);  // JFIF
  // Markers 0xE1 to 0xEF are the application segments that carry such things as Exif data and
  // colour profiles; none may be present.
  for (std::size_t i = 1; i < markers.size(); ++i) EXPECT_FALSE(markers[i] >= 0xE1 && markers[i] <= 0xEF);
  Decoded back = decode(jpeg, false);
  EXPECT_EQ(back.width, 64);
  EXPECT_EQ(back.height, 48);
  EXPECT_EQ(back.subsampling, TJSAMP_420);
  // Flat blocks come back close to their values (away from the block edges).
  const std::uint8_t *p = &back.pixels[(10 * 64 + 10) * 3];
  EXPECT_NEAR(p[0], 200, 4);
  EXPECT_NEAR(p[1], 180, 4);
  EXPECT_NEAR(p[2], 90, 4);
  // Lower quality gives fewer bytes.
  EXPECT_LT(encode_jpeg(image, 20).size(), encode_jpeg(image, 95).size());
}

TEST(Output, JpegOfAStridedAndAGreyImage) {
  Image8 image = colour_blocks(32, 40);
  auto packed = decode(encode_jpeg(image, 85), false);
  // The same picture through a view that walks the columns backwards twice
  // gives the same pixels: the layout does not change what is encoded.
  Image8 copy = Image8::zeros(32, 40, 3);
  for (std::size_t y = 0; y < 32; ++y)
    for (std::size_t x = 0; x < 40; ++x)
      for (int c = 0; c < 3; ++c) copy.at(y, 39 - x, c) = image.at(y, x, c);
  // Starts at the last column and steps back by one pixel, which undoes the mirroring of the copy.
  Image8 back_view = Image8::borrow(copy.pixel_ptr(0, 39), 32, 40, 3, copy.row_stride, -3);
  EXPECT_EQ(decode(encode_jpeg(back_view, 85), false).pixels, packed.pixels);

  Image8 grey = Image8::borrow(image.data + 1, 32, 40, 1, image.row_stride, 3);  // the green channel
  auto jpeg = encode_jpeg(grey, 85);
  Decoded g = decode(jpeg, true);
  EXPECT_EQ(g.subsampling, TJSAMP_GRAY);
  ASSERT_EQ(g.pixels.size(), 32u * 40);
  // Row 5 lies in the upper half, where green is 180, and row 25 in the lower half, where it is
  // 60.
  EXPECT_NEAR(g.pixels[5 * 40 + 5], 180, 3);
  EXPECT_NEAR(g.pixels[25 * 40 + 5], 60, 3);
}

TEST(Output, JpegSizeLimitsAndEmptyImages) {
  // There are no pixels behind this view, so the size has to be refused before a sample is read.
  // JPEG stores each side in 16 bits, and 65536 is one more than fits. The message gives width
  // before height, though borrow takes rows first.
  Image8 wide = Image8::borrow(nullptr, 1, 65536, 3, 3 * 65536, 3);
  try {
    encode_jpeg(wide, 90);
    FAIL() << "no failure";
  } catch (const Failure &f) {
    EXPECT_STREQ(f.what(), "65536x1 is too large for JPEG");
  }
  Image8 tall = Image8::borrow(nullptr, 70000, 2, 1, 2, 1);
  EXPECT_THROW(encode_jpeg(tall, 90), Failure);
  try {
    // No rows at all is within the size limit, so this failure comes by another way than the two
    // above.
    encode_jpeg(Image8::zeros(0, 10, 3), 90);
    FAIL() << "no failure";
  } catch (const Failure &f) {
    EXPECT_NE(std::string(f.what()).find("Invalid argument"), std::string::npos) << f.what();
  }
}

}  // namespace
}  // namespace korvel
