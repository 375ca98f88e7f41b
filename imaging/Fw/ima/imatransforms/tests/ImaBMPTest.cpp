// BMP files: the header the sink writes, pixel-exact round trips through
// the sink and the source, palettes, and broken files.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "ImaBMPImageSink.h"
#include "ImaBMPImageSource.h"
#include "ImaColorSpaceFamily.h"
#include "ImaMemorySourceOperation.h"
#include "ImaTransformFactoryEntry.h"
#include "SinkTestKit.h"
#include "getAttributeValue.h"
#include "imaRecognizeImageFile.h"
#include "imaRenderToBuffer.h"

namespace ima_bmp_test {

using sink_test_kit::expectFailure;
using sink_test_kit::fileBytes;
using sink_test_kit::newContext;
using sink_test_kit::TempFile;
using sink_test_kit::writeFile;
using Bytes = std::vector<std::uint8_t>;

// A memory image of width x height x bands, sample (x, y, b) = x*7 + y*13 +
// b*50, pixel-interleaved.
struct MemoryImage {
  // The source receives a pointer into `samples`, so the vector gets its final size in the
  // initialiser list and is filled before the source is made. Resizing it later could move the
  // storage away from that pointer.
  MemoryImage(std::int32_t w, std::int32_t h, std::int32_t bands, const ConstDroskSmartPtr<ImaColorSpace> &colors)
      : width(w), height(h), bands(bands), samples(static_cast<std::size_t>(w * h * bands)) {
    // Pixel-interleaved order: the bands of a pixel lie side by side, so sample (x, y, b) has
    // index (y * w + x) * bands + b.
    for (std::int32_t y = 0; y < h; ++y)
      for (std::int32_t x = 0; x < w; ++x)
        for (std::int32_t b = 0; b < bands; ++b) samples[static_cast<std::size_t>((y * w + x) * bands + b)] = at(x, y, b);
    source = DroskSmartPtr<ImaMemorySourceOperation>(new ImaMemorySourceOperation(
        samples.data(), ImaDataType(ImaDataType::UnsignedChar), w, h, bands, PixelInterleaved, colors, false));
  }
  // The sum wraps modulo 256: (36, 22, 2) gives 252 + 286 + 100 = 638, stored as 126. Weights 7,
  // 13 and 50 make swapped axes or bands show up as mismatches.
  static std::uint8_t at(std::int32_t x, std::int32_t y, std::int32_t b) {
    return static_cast<std::uint8_t>(x * 7 + y * 13 + b * 50);
  }
  // Samples of a rendered buffer that differ from the image.
  int mismatches(ImaRectBuffer &buffer) const {
    // Positions come from the buffer's own data organisation, so any simple layout can be
    // compared; another kind of organisation makes the reference cast throw. The buffer must cover
    // the whole image from (0, 0).
    const auto &org = dynamic_cast<const ImaSimpleDataOrg &>(*buffer.getDataOrg());
    int wrong = 0;
    for (std::int32_t y = 0; y < height; ++y)
      for (std::int32_t x = 0; x < width; ++x)
        for (std::int32_t b = 0; b < bands; ++b) wrong += buffer.data()[org.offsetOf(x, y, b)] != at(x, y, b) ? 1 : 0;
    return wrong;
  }
  // Members are initialised in the order declared here, whatever the order in the constructor's
  // initialiser list.
  std::int32_t width, height, bands;
  Bytes samples;
  DroskSmartPtr<ImaMemorySourceOperation> source;
};

ConstDroskSmartPtr<ImaColorSpace> lum() { return ConstDroskSmartPtr<ImaColorSpace>(new ImaLumColorSpace(0, 255)); }
ConstDroskSmartPtr<ImaColorSpace> rgb() { return ConstDroskSmartPtr<ImaColorSpace>(new ImaRGBColorSpace(0, 255)); }

// Builds the sink without rendering, so a test can set attributes first. The callers keep both the
// image and the file alive until render has finished.
DroskSmartPtr<ImaBMPImageSink> bmpSink(const MemoryImage &image, const TempFile &file) {
  return DroskSmartPtr<ImaBMPImageSink>(
      new ImaBMPImageSink(DroskSmartPtr<ImaTransform>(image.source.get()), file.wide()));
}

// Reads four bytes, lowest first; at + 3 must lie inside the vector. The top byte is widened to
// unsigned before the shift, because a promoted int of 128 or more shifted by 24 would run into
// the sign bit.
std::uint32_t u32(const Bytes &b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// Writes the lowest byte first, matching u32: 65536 becomes 0, 0, 1, 0. The four bytes must
// already exist.
void put32(Bytes &b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A bitmap by hand: header fields, a palette of `colors` entries right
// after the information header, rows bottom-up from bfOffBits.
Bytes bmpFile(std::uint32_t width, std::uint32_t height, std::uint16_t bits, const Bytes &palette,
              std::uint32_t clrUsed, const std::vector<Bytes> &topDownRows) {
  // A 1024-byte palette puts the pixels at 1078, an 8-byte one at 62, and no palette at 54.
  const std::uint32_t offBits = 54 + static_cast<std::uint32_t>(palette.size());
  // Rounds the row up to a multiple of 4 bytes: 9 pixels of 24 bits are 27 bytes and take 28,
  // while 9 pixels of 8 bits take 12.
  const std::uint32_t rowSize = (width * (bits / 8) + 3) / 4 * 4;
  // Everything starts as zero, so padding, rows that are not given and header fields not set
  // below, such as compression, stay 0.
  Bytes b(offBits + rowSize * height, 0);
  b[0] = 'B';
  b[1] = 'M';
  put32(b, 2, static_cast<std::uint32_t>(b.size()));
  put32(b, 10, offBits);
  put32(b, 14, 40);
  put32(b, 18, width);
  put32(b, 22, height);
  b[26] = 1;
  b[28] = static_cast<std::uint8_t>(bits);
  put32(b, 46, clrUsed);
  std::copy(palette.begin(), palette.end(), b.begin() + 54);
  // Row y of the picture goes to file row height - 1 - y: with two rows, the top one lands one row
  // size after the start of the pixels. Surplus rows are ignored and missing ones stay black or
  // index 0. A given row must not be longer than the padded row size.
  for (std::uint32_t y = 0; y < height && y < topDownRows.size(); ++y)
    std::copy(topDownRows[y].begin(), topDownRows[y].end(), b.begin() + offBits + (height - 1 - y) * rowSize);
  return b;
}

// Renders into a buffer that the call supplies, because the target passed in is null. Failures
// come out as exceptions, which the mutation test relies on.
DroskSmartPtr<ImaRectBuffer> renderAll(const DroskSmartPtr<ImaTransform> &source) {
  DroskSmartPtr<ImaRectBuffer> result;
  imaRenderToBuffer(result, source, DroskSmartPtr<ImaRectBuffer>(), 0, 0, 0, newContext());
  return result;
}

// The status error's code and its text without the header line.
std::pair<std::uint32_t, std::string> statusOf(ImaTransform &transform) {
  // A good status is {0, ""}, so tests can compare code and text together. As npos + 1 is 0, a
  // message without a line break is returned whole.
  if (transform.isStatusGood()) return {0, std::string()};
  DroskError status;
  transform.getStatusError(status);
  const std::string message = status.getMessage();
  return {status.getCode(), message.substr(message.find('\n') + 1)};
}

TEST(ImaBMPImageSink, WritesGreyAndColourFilesOfTheRightSize) {
  {
    TempFile file("bmp_grey.bmp");
    const MemoryImage image(2, 2, 1, lum());
    bmpSink(image, file)->render(DroskSmartPtr<ImaDataDesc>(), newContext());
    const Bytes b = fileBytes(file.path);
    // 54 header bytes, 256 palette entries of 4 bytes and two rows of 2 samples padded to 4: 54 +
    // 1024 + 8 = 1086. The pixels therefore start at 1078.
    ASSERT_EQ(b.size(), 1086u);
    EXPECT_EQ(u32(b, 2), 1086u);
    EXPECT_EQ(u32(b, 10), 1078u);
    EXPECT_EQ(b[28], 8);
    // Each grey entry repeats its index in blue, green and red and leaves the fourth byte 0; entry
    // 5 reads as 0x050505.
    for (std::uint32_t i = 0; i < 256; ++i)
      ASSERT_EQ(u32(b, 54 + 4 * i), i | (i << 8) | (i << 16)) << "grey entry " << i;
    // Bottom row first, each row 4 bytes: two samples and two zeros.
    EXPECT_EQ(Bytes(b.begin() + 1078, b.end()),
              (Bytes{MemoryImage::at(0, 1, 0), MemoryImage::at(1, 1, 0), 0, 0, MemoryImage::at(0, 0, 0),
                     MemoryImage::at(1, 0, 0), 0, 0}));
  }
  {
    TempFile file("bmp_colour.bmp");
    const MemoryImage image(3, 2, 3, rgb());
    bmpSink(image, file)->render(DroskSmartPtr<ImaDataDesc>(), newContext());
    const Bytes b = fileBytes(file.path);
    // Three pixels of 3 bytes make 9, padded to 12, so the file has 54 + 2 * 12 = 78 bytes and no
    // palette.
    ASSERT_EQ(b.size(), 78u);
    EXPECT_EQ(b[28], 24);
    EXPECT_EQ(u32(b, 10), 54u);
    for (std::int32_t row = 0; row < 2; ++row) {
      // The first row in the file is the bottom row of the image, so file row 0 holds y = 1.
      const std::int32_t y = 1 - row;
      Bytes expected;
      // The image has bands red, green, blue, and the file wants them reversed, hence the band
      // order 2, 1, 0.
      for (std::int32_t x = 0; x < 3; ++x)
        for (std::int32_t b2 : {2, 1, 0}) expected.push_back(MemoryImage::at(x, y, b2));
      expected.insert(expected.end(), {0, 0, 0});
      EXPECT_EQ(Bytes(b.begin() + 54 + 12 * row, b.begin() + 54 + 12 * (row + 1)), expected) << row;
    }
  }
}

// Reuses one sink for a grey and then a colour image. The second file is smaller, 78 bytes after
// 1086, so leftovers from the first render would show in the size, and a header kept from the
// first would show in the bit count.
TEST(ImaBMPImageSink, ASecondRenderAfterTheInputChangedWritesTheNewInput) {
  TempFile file("bmp_sink_twice.bmp");
  const MemoryImage grey(2, 2, 1, lum());
  const MemoryImage colour(3, 2, 3, rgb());
  const DroskSmartPtr<ImaBMPImageSink> sink = bmpSink(grey, file);
  sink->render(DroskSmartPtr<ImaDataDesc>(), newContext());
  EXPECT_EQ(fileBytes(file.path).size(), 1086u);
  sink->setPrimaryInput(DroskSmartPtr<ImaTransform>(colour.source.get()), 0);
  sink->render(DroskSmartPtr<ImaDataDesc>(), newContext());
  const Bytes b = fileBytes(file.path);
  ASSERT_EQ(b.size(), 78u) << "a header, no palette and rows of the colour input";
  EXPECT_EQ(b[28], 24);
  const DroskSmartPtr<ImaBMPImageSource> source(new ImaBMPImageSource(file.wide(), true));
  // Reading the file back checks that header and rows belong together, which size and bit count
  // alone do not prove.
  const DroskSmartPtr<ImaRectBuffer> result = renderAll(DroskSmartPtr<ImaTransform>(source.get()));
  ASSERT_FALSE(result.isNull());
  EXPECT_EQ(colour.mismatches(*result), 0);
}

TEST(ImaBMPImageSink, UnbufferedWritingIsIgnored) {
  // The header and bottom-up rows need the stream; the setting must not
  // turn a bitmap into an unopened or headerless file.
  TempFile file("bmp_unbuffered.bmp");
  const MemoryImage image(5, 4, 3, rgb());
  const DroskSmartPtr<ImaBMPImageSink> sink = bmpSink(image, file);
  // The attribute accepts `true`, but the getter must go on answering false.
  findSimpleAttribute<bool>(sink.get(), "useUnbufferedIO")->setValue(true);
  EXPECT_FALSE(sink->useUnbufferedIO());
  sink->render(DroskSmartPtr<ImaDataDesc>(), newContext());
  // A row of 5 pixels x 3 bytes is 15 bytes, padded to 16; four rows and the header give 118.
  EXPECT_EQ(fileBytes(file.path).size(), 54u + 4 * 16);
  const DroskSmartPtr<ImaBMPImageSource> source(new ImaBMPImageSource(file.wide(), true));
  const DroskSmartPtr<ImaRectBuffer> result = renderAll(DroskSmartPtr<ImaTransform>(source.get()));
  ASSERT_FALSE(result.isNull());
  EXPECT_EQ(image.mismatches(*result), 0);
}

TEST(ImaBMPImageSink, ResolutionBecomesPixelsPerMetre) {
  struct Case {
    float x, y;
    std::uint32_t unit;
    std::uint32_t expectedX, expectedY;
  };
  for (const Case &c : {Case{72, 72, 43, 2835, 2835}, Case{300, 300, 43, 11811, 11811}, Case{0, 150, 43, 5906, 5906},
                        Case{150, 0, 43, 5906, 5906}, Case{1000, 2000, 5, 1000, 2000}}) {
    TempFile file("bmp_resolution.bmp");
    const MemoryImage image(4, 3, 3, rgb());
    const DroskSmartPtr<ImaBMPImageSink> sink = bmpSink(image, file);
    // Attributes are set before render, since the resolution goes into the header that render
    // writes.
    findSimpleAttribute<float>(sink.get(), "Xresolution")->setValue(c.x);
    findSimpleAttribute<float>(sink.get(), "Yresolution")->setValue(c.y);
    findSimpleAttribute<std::uint32_t>(sink.get(), "resolutionUnit")->setValue(c.unit);
    sink->render(DroskSmartPtr<ImaDataDesc>(), newContext());
    const Bytes b = fileBytes(file.path);
    // Bytes 38 and 42 of the file hold the horizontal and the vertical pixels per metre.
    EXPECT_EQ(u32(b, 38), c.expectedX) << c.x << " " << c.y;
    EXPECT_EQ(u32(b, 42), c.expectedY);
  }
}

// Each part breaks one condition and leaves the others valid, so the message shows which check
// answered. The refusals come from render with code 600; building the sink does not raise them.
TEST(ImaBMPImageSink, RefusesWhatABitmapCannotHold) {
  TempFile file("bmp_refused.bmp");
  const MemoryImage pixels(4, 3, 3, rgb());
  const DroskSmartPtr<ImaBMPImageSink> byPixels = bmpSink(pixels, file);
  findSimpleAttribute<std::uint32_t>(byPixels.get(), "resolutionUnit")->setValue(1);
  expectFailure([&] { byPixels->render(DroskSmartPtr<ImaDataDesc>(), newContext()); }, 600,
                "The resolutionUnit must be compatible with IMA_UNIT_METER");
  // Two bands fit neither grey nor RGB, and without a colour space the image is not accepted as
  // generic either, since that needs 1 or 3 bands.
  const MemoryImage twoBands(4, 3, 2, ConstDroskSmartPtr<ImaColorSpace>());
  expectFailure([&] { bmpSink(twoBands, file)->render(DroskSmartPtr<ImaDataDesc>(), newContext()); }, 600,
                "Only Lum and RGB bmp images (and 1 or 3 band Generic images) are supported");
  // 4 x 3 samples of one band. Band count and colour space are acceptable here, so the 16-bit
  // sample type is the sole reason to refuse.
  std::vector<std::uint16_t> wide(12);
  const DroskSmartPtr<ImaMemorySourceOperation> sixteen(
      new ImaMemorySourceOperation(reinterpret_cast<std::uint8_t *>(wide.data()), ImaDataType(ImaDataType::UnsignedShort),
                                   4, 3, 1, PixelInterleaved, lum(), false));
  const DroskSmartPtr<ImaBMPImageSink> sink(new ImaBMPImageSink(DroskSmartPtr<ImaTransform>(sixteen.get()), file.wide()));
  expectFailure([&] { sink->render(DroskSmartPtr<ImaDataDesc>(), newContext()); }, 600,
                "Only 8 bit data in one band or three bands is supported");
}

TEST(ImaBMP, RoundTripsArePixelExact) {
  struct Case {
    std::int32_t width, height, bands;
  };
  // The sizes cover different row padding: 37 grey samples need 3 extra bytes, 37 colour pixels
  // (111 bytes) need 1, 130 grey samples need 2, and the single pixel needs 3. Lost or doubled
  // padding would skew the rows after the first.
  for (const Case &c : {Case{37, 23, 1}, Case{37, 23, 3}, Case{101, 250, 3}, Case{1, 1, 1}, Case{130, 90, 1}}) {
    TempFile file("bmp_round_trip.jpg");
    const MemoryImage image(c.width, c.height, c.bands, c.bands == 1 ? lum() : rgb());
    bmpSink(image, file)->render(DroskSmartPtr<ImaDataDesc>(), newContext());
    // Opening through the recogniser rather than building the source directly also tests that a
    // file written by the sink is known by its content.
    const DroskSmartPtr<ImaImageFileSource> found = imaRecognizeImageFile(file.wide(), true);
    ASSERT_NE(dynamic_cast<ImaBMPImageSource *>(found.get()), nullptr) << "found by content despite its name";
    const DroskSmartPtr<ImaRectBuffer> result = renderAll(DroskSmartPtr<ImaTransform>(found.get()));
    ASSERT_FALSE(result.isNull());
    // The colour space is not stored by name in the file; the source has to derive it from the bit
    // count and the palette.
    EXPECT_EQ(found->getPrimaryImageOutput()->getColorSpace()->getName(), c.bands == 1 ? "Lum" : "RGB");
    EXPECT_EQ(image.mismatches(*result), 0) << c.width << "x" << c.height << "x" << c.bands;
  }
}

TEST(ImaBMPImageSource, PalettesComeFromBiClrUsedAndPixelsFromBfOffBits) {
  TempFile file("bmp_palette.bmp");
  // Two colours: 0 red, 1 blue; 3 x 2 pixels of indices.
  const Bytes palette{0, 0, 255, 0, 255, 0, 0, 0};
  // Two colours used means a palette of 8 bytes and pixels from 62. A reader that assumed 256
  // entries would run past the end of this file. Each row holds three indices and one byte of
  // padding.
  writeFile(file.path, bmpFile(3, 2, 8, palette, 2, {{0, 1, 0, 0}, {1, 1, 0, 0}}));
  const DroskSmartPtr<ImaBMPImageSource> source(new ImaBMPImageSource(file.wide(), true));
  const DroskSmartPtr<ImaRectBuffer> result = renderAll(DroskSmartPtr<ImaTransform>(source.get()));
  ASSERT_FALSE(result.isNull());
  const auto &org = dynamic_cast<const ImaSimpleDataOrg &>(*result->getDataOrg());
  // One index byte per pixel becomes three samples, because the palette has real colours.
  ASSERT_EQ(org.numBands, 3);
  const std::vector<std::vector<int>> indices = {{0, 1, 0}, {1, 1, 0}};
  for (std::int32_t y = 0; y < 2; ++y)
    for (std::int32_t x = 0; x < 3; ++x) {
      // Red and blue differ in bands 0 and 2, so these two are enough to tell the entries apart
      // and to notice a swapped channel order.
      const bool blue = indices[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == 1;
      EXPECT_EQ(result->data()[org.offsetOf(x, y, 0)], blue ? 0 : 255) << x << "," << y;
      EXPECT_EQ(result->data()[org.offsetOf(x, y, 2)], blue ? 255 : 0) << x << "," << y;
    }
  // A full grey palette gives one band of the index values.
  Bytes greys(1024);
  // The fourth byte of each entry stays 0 from the vector's initial value.
  for (std::uint32_t i = 0; i < 256; ++i) greys[4 * i] = greys[4 * i + 1] = greys[4 * i + 2] = static_cast<std::uint8_t>(i);
  // A colour count of 0 in an 8-bit file stands for the full 256 entries, which is why 1024
  // palette bytes go with it.
  writeFile(file.path, bmpFile(2, 1, 8, greys, 0, {{9, 200, 0, 0}}));
  const DroskSmartPtr<ImaBMPImageSource> grey(new ImaBMPImageSource(file.wide(), true));
  const DroskSmartPtr<ImaRectBuffer> greyResult = renderAll(DroskSmartPtr<ImaTransform>(grey.get()));
  EXPECT_EQ(grey->getPrimaryImageOutput()->numBands(), 1);
  EXPECT_EQ(grey->getPrimaryImageOutput()->getColorSpace()->getName(), "Lum");
  EXPECT_EQ(Bytes(greyResult->data(), greyResult->data() + 2), (Bytes{9, 200}));
}

// Each case damages one aspect of a good file and expects code 130 with its own text. The status
// is asked for without rendering, so the faults must be found while the source is set up.
TEST(ImaBMPImageSource, BrokenFilesGiveClearErrors) {
  // Rows of 12 bytes, three of them after 54 header bytes: 90 bytes in all. The cuts below count
  // from this size.
  const Bytes valid = bmpFile(4, 3, 24, {}, 0, {});
  const Bytes paletted = bmpFile(4, 3, 8, Bytes(1024, 0), 0, {});
  Bytes absurd = valid;
  // 65536 x 65536 is 2^32, which wraps to 0 in 32-bit arithmetic, so a size check that multiplies
  // in 32 bits would take this for an empty image.
  put32(absurd, 18, 65536);
  put32(absurd, 22, 65536);
  // Returns a copy of the valid file with one field changed. Width 4 rewrites a whole 32-bit
  // field, any other width a single byte, which is enough for the 16-bit fields because their high
  // byte is already 0.
  const auto with = [&](std::size_t at, std::uint32_t value, int width) {
    Bytes b = valid;
    if (width == 4)
      put32(b, at, value);
    else
      b[at] = static_cast<std::uint8_t>(value);
    return b;
  };
  struct Case {
    Bytes bytes;
    std::string text;
  };
  // Some cases need their numbers: 0xFFFFFFFD read as signed is -3, the mark of a top-down image;
  // 30 bytes end inside the information header; 300 bytes leave 246 of the palette's 1024.
  const std::vector<Case> cases = {
      {with(14, 108, 4), "File is not a Windows 3.x bmp image"},
      {with(14, 124, 4), "File is not a Windows 3.x bmp image"},
      {with(28, 16, 1), "Only 8 and 24 bit bmp images are supported"},
      {with(28, 32, 1), "Only 8 and 24 bit bmp images are supported"},
      {with(30, 1, 4), "Compressed bmp files are not supported"},
      {with(26, 2, 1), "Image file has more than one color plane"},
      {with(18, 0, 4), "Bmp image has no pixels"},
      {with(22, 0xFFFFFFFDu, 4), "Top-down or oversized bmp images are not supported"},
      {absurd, "Bmp image is too large"},
      {Bytes(valid.begin(), valid.begin() + 30), "File is not a valid bmp image"},
      {bmpFile(4, 3, 8, Bytes(8, 0), 300, {}), "Bmp palette has more than 256 colors"},
      {Bytes(paletted.begin(), paletted.begin() + 300), "unable to read pallete from header"},
  };
  TempFile file("bmp_broken.bmp");
  for (const Case &c : cases) {
    // The same file is overwritten for each case, so the source is built after the write and goes
    // out of scope before the next one.
    writeFile(file.path, c.bytes);
    ImaBMPImageSource source(file.wide(), true);
    const auto status = statusOf(source);
    EXPECT_EQ(status.first, 130u) << c.text;
    EXPECT_NE(status.second.find(c.text), std::string::npos) << status.second;
  }
  // Not a bitmap at all.
  writeFile(file.path, Bytes{'I', 'I', 42, 0, 8, 0, 0, 0});
  ImaBMPImageSource notBmp(file.wide(), true);
  EXPECT_EQ(statusOf(notBmp), std::make_pair(130u, "File not a BMP image: \"" + file.path + "\""));
  // Rows cut short: the header claims more than the file holds and is
  // refused before any size is answered.
  writeFile(file.path, Bytes(valid.begin(), valid.end() - 20));
  const DroskSmartPtr<ImaBMPImageSource> cut(new ImaBMPImageSource(file.wide(), true));
  const auto cutStatus = statusOf(*cut);
  EXPECT_EQ(cutStatus.first, 130u);
  EXPECT_NE(cutStatus.second.find("Bmp image size refused. The file declares 4 x 3 pixels of 24 bits, more than its "
                                  "16 bytes can hold."),
            std::string::npos)
      << cutStatus.second;
}

// Damages small valid files at random and accepts two outcomes: a clear error with text, or a
// rendered buffer. Anything else, such as a null result or an exception outside DroskError, fails
// the test.
TEST(ImaBMPImageSource, SeededMutationsNeverCrash) {
  Bytes palette(1024);
  // Multiplying by 31 gives entries whose blue, green and red differ, the first being 0, 31, 62,
  // so the palette is not a grey ramp.
  for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<std::uint8_t>(i * 31);
  const std::vector<Bytes> seeds = {bmpFile(9, 7, 24, {}, 0, {}), bmpFile(9, 7, 8, palette, 0, {})};
  // A fixed seed makes the same sequence of files on every run, so a failing round number can be
  // reproduced.
  std::mt19937 random(1217);
  TempFile file("bmp_mutated.bmp");
  int failures = 0;
  for (int round = 0; round < 60; ++round) {
    Bytes b = seeds[static_cast<std::size_t>(round % 2)];
    const int changes = 1 + static_cast<int>(random() % 4);
    // Changes fall in the first 60 bytes: the 54 header bytes and the first 6 of palette or
    // pixels. A change may write the value already there, so some rounds can leave the file valid.
    for (int k = 0; k < changes; ++k) b[random() % 60] = static_cast<std::uint8_t>(random());
    // About one round in four also cuts the file, to any length from 0 to one byte less than
    // before.
    if (random() % 4 == 0) b.resize(random() % b.size());
    writeFile(file.path, b);
    const DroskSmartPtr<ImaBMPImageSource> source(new ImaBMPImageSource(file.wide(), true));
    // Asking for the status runs the set-up. A bad status must carry a text, and rendering is then
    // skipped because there is no image to draw.
    if (!source->isStatusGood()) {
      ++failures;
      EXPECT_NE(statusOf(*source).second, "") << round;
      continue;
    }
    // Damage that set-up does not notice may still surface here, but it has to be reported with
    // the same code 130 as the other bitmap errors.
    try {
      EXPECT_FALSE(renderAll(DroskSmartPtr<ImaTransform>(source.get())).isNull());
    } catch (const DroskError &error) {
      ++failures;
      EXPECT_EQ(error.getCode(), 130u) << round << ": " << error.getMessage();
    }
  }
  // Without this the test would also pass if no mutation ever led to an error.
  EXPECT_GT(failures, 0) << "the mutations reach the checks";
}

TEST(ImaBMPImageSource, KeepOpenFalseClosesTheFile) {
  TempFile file("bmp_keep_open.bmp");
  writeFile(file.path, bmpFile(2, 2, 24, {}, 0, {}));
  const DroskSmartPtr<ImaBMPImageSource> source(new ImaBMPImageSource(file.wide(), true));
  // This check also runs the set-up, which opens the file; the stream is looked at after it for
  // that reason.
  ASSERT_TRUE(source->isStatusGood());
  EXPECT_NE(source->stream, nullptr);
  findSimpleAttribute<bool>(source.get(), "keep_open")->setValue(false);
  EXPECT_EQ(source->stream, nullptr);
  // Must be asked before the next status check, because that check sets the source up again and
  // reopens the stream.
  EXPECT_FALSE(source->isSetUp());
  EXPECT_TRUE(source->isStatusGood()) << "the next set-up opens it again";
  EXPECT_NE(source->stream, nullptr);
  findSimpleAttribute<bool>(source.get(), "keep_open")->setValue(true);
  EXPECT_NE(source->stream, nullptr) << "true only marks the source changed";
  // Setting the attribute to true leaves the stream open but still drops the set-up state, so the
  // next use sets up again.
  EXPECT_FALSE(source->isSetUp());
}

// Transforms are found by short name, which can differ from the class name: "BMPSource" belongs to
// ImaBMPImageSource. For the memory and raw entries just their presence is checked.
TEST(ImaBMP, RegisteredNames) {
  for (const char *name : {"BMPSource", "BMPSink", "Any Image Source", "MemSink", "MemSource", "RawImageSource",
                           "RawImageSink"})
    EXPECT_NE(findTransformByShortName(name), nullptr) << name;
  EXPECT_STREQ(findTransformByShortName("BMPSource")->className(), "ImaBMPImageSource");
  EXPECT_STREQ(findTransformByShortName("BMPSink")->className(), "ImaBMPImageSink");
  EXPECT_STREQ(findTransformByShortName("Any Image Source")->className(), "ImaAnyImageSource");
}

}  // namespace ima_bmp_test
