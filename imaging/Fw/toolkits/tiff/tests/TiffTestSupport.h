// Helpers of the TIFF toolkit's suites: file bytes, expected failures and
// images written by libtiff, the independent writer.
#pragma once

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "TiffError.h"

namespace tiff_test_support {

// Reads the raw bytes through stream buffer iterators, which skip no white space. A file that
// cannot be opened gives an empty vector.
inline std::vector<unsigned char> fileBytes(const std::filesystem::path &path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::filesystem::path &path, const std::vector<unsigned char> &bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The TiffError that `action` raises; a failure when it raises none.
inline TiffError raisedBy(const std::function<void()> &action) {
  // Only a TiffError is caught here. An exception of another type passes through and fails the
  // test by itself.
  try {
    action();
  } catch (const TiffError &error) {
    return error;
  }
  ADD_FAILURE() << "no TiffError raised";
  // ADD_FAILURE does not end the test, so a neutral error is returned and the caller's checks can
  // go on.
  return TiffError(0, "", "", 0);
}

// The action runs once, in a lambda that captures by reference, so it can use the test's locals. A
// comma outside parentheses in it would split the macro argument.
#define EXPECT_TIFF_ERROR(action, code, text)                     \
  do {                                                            \
    const TiffError raised_ = tiff_test_support::raisedBy([&] { action; }); \
    EXPECT_EQ(raised_.getCode(), (code));                         \
    EXPECT_STREQ(raised_.getMessage(), (text));                   \
  } while (0)

// An image as libtiff writes it.
struct LibtiffImage {
  std::uint32_t width = 7;
  std::uint32_t height = 5;
  std::uint16_t samples = 3;
  std::uint16_t bits = 8;
  std::uint16_t format = SAMPLEFORMAT_UINT;
  std::uint16_t planar = PLANARCONFIG_CONTIG;
  // Must be positive, as the strip loop advances by it. The defaults give strips of 2, 2 and 1
  // rows, so the short last strip is covered too.
  std::uint32_t rowsPerStrip = 2;
  std::uint32_t tileWidth = 0;  // 0: strips
  // Used only when tileWidth is not 0, and must then be positive for the tile loop to advance.
  // TIFF wants both tile sizes to be multiples of 16.
  std::uint32_t tileLength = 0;
  std::uint16_t compression = COMPRESSION_NONE;
  bool bigEndian = false;
  std::uint16_t photometric = PHOTOMETRIC_RGB;
};

inline std::size_t sampleBytes(const LibtiffImage &image) { return image.bits / 8; }

// Samples of a deterministic pattern, planes one after another for separate
// planes, else interleaved; each sample's bytes in host order.
inline std::vector<unsigned char> patternSamples(const LibtiffImage &image) {
  const std::size_t count = std::size_t{image.width} * image.height * image.samples;
  std::vector<unsigned char> bytes(count * sampleBytes(image));
  for (std::size_t i = 0; i < count; ++i) {
    // The index alone decides the value, so a test can rebuild the expected samples. Index 1 gives
    // 2654435761 xor 1 = 2654435760, or 0x9E3779B0, of which an 8-bit sample on a little-endian
    // host keeps 0xB0.
    const std::uint32_t v = static_cast<std::uint32_t>(i * 2654435761u) ^ static_cast<std::uint32_t>(i);
    if (image.format == SAMPLEFORMAT_IEEEFP) {
      // The remainder is made signed before 10000 is subtracted, so values run from -10000/7 to
      // 10000/7 instead of wrapping. Floats are placed 4 bytes apart, so bits must be 32 for this
      // format.
      const float f = static_cast<float>(static_cast<std::int32_t>(v % 20001) - 10000) / 7.0f;
      std::memcpy(&bytes[i * 4], &f, 4);
    } else {
      // Copies the leading bytes of a 32-bit value, so an integer sample can have at most 32 bits.
      std::memcpy(&bytes[i * sampleBytes(image)], &v, sampleBytes(image));
    }
  }
  return bytes;
}

// Writes the pattern with libtiff and returns it.
inline std::vector<unsigned char> writeWithLibtiff(const std::filesystem::path &path, const LibtiffImage &image) {
  const std::vector<unsigned char> samples = patternSamples(image);
  // The mode sets the byte order of the file only. Samples are passed in host order and libtiff
  // swaps them when the two differ, so the returned pattern is the same for both orders.
  TIFF *tif = TIFFOpen(path.c_str(), image.bigEndian ? "wb" : "wl");
  if (tif == nullptr) {
    ADD_FAILURE() << "libtiff could not create " << path;
    return samples;
  }
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, image.width);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, image.height);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, image.samples);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, image.bits);
  TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, image.format);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, image.planar);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, image.photometric);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, image.compression);
  const std::size_t sample = sampleBytes(image);
  // A separate layout is handled as several planes of one sample each. The default 7 x 5 image
  // with 3 samples has one plane of 21-byte rows (105 bytes) when interleaved, and three planes of
  // 7-byte rows (35 bytes each) when separate.
  const std::size_t planeSamples = image.planar == PLANARCONFIG_SEPARATE ? 1 : image.samples;
  const std::size_t planes = image.planar == PLANARCONFIG_SEPARATE ? image.samples : 1;
  const std::size_t rowBytes = std::size_t{image.width} * planeSamples * sample;
  const std::size_t planeBytes = rowBytes * image.height;
  if (image.tileWidth == 0) {
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, image.rowsPerStrip);
    for (std::size_t p = 0; p < planes; ++p)
      for (std::uint32_t row = 0; row < image.height; row += image.rowsPerStrip) {
        // Cuts the last strip to the rows left: at row 4 of 5 with 2 rows per strip, 1 row.
        const std::uint32_t rows = std::min(image.rowsPerStrip, image.height - row);
        std::vector<unsigned char> strip(samples.begin() + p * planeBytes + row * rowBytes,
                                         samples.begin() + p * planeBytes + (row + rows) * rowBytes);
        // Strips are numbered through all planes: with 3 strips per plane, row 2 of plane 1 is in
        // strip 4. The strip is a copy because libtiff may swap bytes in the buffer it is given.
        TIFFWriteEncodedStrip(tif, TIFFComputeStrip(tif, row, static_cast<tsample_t>(p)), strip.data(),
                              static_cast<tmsize_t>(strip.size()));
      }
  } else {
    TIFFSetField(tif, TIFFTAG_TILEWIDTH, image.tileWidth);
    TIFFSetField(tif, TIFFTAG_TILELENGTH, image.tileLength);
    const std::size_t tileRow = std::size_t{image.tileWidth} * planeSamples * sample;
    for (std::size_t p = 0; p < planes; ++p)
      for (std::uint32_t y = 0; y < image.height; y += image.tileLength)
        for (std::uint32_t x = 0; x < image.width; x += image.tileWidth) {
          // A tile is written at its full size even at the right and bottom edges, where the part
          // outside the image stays 0.
          std::vector<unsigned char> tile(tileRow * image.tileLength, 0);
          for (std::uint32_t r = 0; r < image.tileLength && y + r < image.height; ++r) {
            const std::size_t columns = std::min(image.tileWidth, image.width - x);
            std::memcpy(&tile[r * tileRow], &samples[p * planeBytes + (y + r) * rowBytes + x * planeSamples * sample],
                        columns * planeSamples * sample);
          }
          TIFFWriteEncodedTile(tif, TIFFComputeTile(tif, x, y, 0, static_cast<tsample_t>(p)), tile.data(),
                               static_cast<tmsize_t>(tile.size()));
        }
  }
  // Closing writes the directory, so the file can be read only after this.
  TIFFClose(tif);
  return samples;
}

}  // namespace tiff_test_support
