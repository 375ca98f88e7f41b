// The TIFF sink: its tags, strips and pixels as an independent reader sees
// them, its attributes and its failures.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstring>
#include <vector>

#include "Ima2DImage.h"
#include "ImaBufferSource.h"
#include "ImaRGBLikeColorSpace.h"
#include "ImaColorSpaceFamily.h"
#include "ImaTiffImageSink.h"
#include "ImaTiffImageSinkOp.h"
#include "ImaTransformFactoryEntry.h"
#include "SinkTestKit.h"
#include "getAttributeValue.h"

namespace ima_tiff_image_sink_test {

using sink_test_kit::expectFailure;
using sink_test_kit::newContext;
using sink_test_kit::TempFile;

// A buffer source that also names a colour space.
class ColouredSource : public ImaBufferSource {
 public:
  // Keeps its own handles on the image and the colour space, because setupTransform needs them
  // again later.
  ColouredSource(const DroskSmartPtr<ImaRectBuffer> &image, std::int32_t tileHeight,
                 const ConstDroskSmartPtr<ImaColorSpace> &space)
      : ImaBufferSource(image, image->getRect().width, tileHeight), buffer(image), tileHeight(tileHeight),
        colours(space) {}
  // The base class sets the output up first, and the attributes set afterwards are the ones that
  // stand, now with a colour space.
  void setupTransform() override {
    ImaBufferSource::setupTransform();
    const ImaRect &rect = buffer->getRect();
    const ImaDataOrg &org = *buffer->getDataOrg();
    // The coordinate space spans the whole image, while the data organisation describes one tile:
    // full width by tileHeight rows. In the tag test that is 40 x 16 for an image of 40 x 30.
    primaryOutput()->setAttributes(
        true,
        ConstDroskSmartPtr<ImaXyCoordSpace>(
            new ImaXyCoordSpace(static_cast<std::uint32_t>(rect.width), static_cast<std::uint32_t>(rect.height))),
        colours,
        ConstDroskSmartPtr<ImaDataOrg>(
            new ImaSimpleDataOrg(rect.width, tileHeight, org.getDataType(), org.numBands, PixelInterleaved)));
  }

 private:
  DroskSmartPtr<ImaRectBuffer> buffer;
  std::int32_t tileHeight;
  ConstDroskSmartPtr<ImaColorSpace> colours;
};

// width x height x bands samples of the type, each a distinct pattern value.
DroskSmartPtr<ImaRectBuffer> patternImage(std::int32_t width, std::int32_t height, std::int32_t bands,
                                          std::int32_t type) {
  DroskSmartPtr<ImaRectBuffer> image(new ImaRectBuffer(width, height, bands, PixelInterleaved, ImaDataType(type)));
  const std::int32_t count = width * height * bands;
  std::uint8_t *data = image->data();
  for (std::int32_t i = 0; i < count; ++i) {
    // 37 and 60000 share no factor, so v comes back only after 60000 samples and shifted rows or
    // swapped strips show up. The first values are 11, 48 and 85. Bytes keep the low 8 bits of v,
    // and for Short the values are moved to -30000..29999, so negative samples occur too.
    const std::int32_t v = (i * 37 + 11) % 60000;
    switch (type) {
      case ImaDataType::UnsignedChar: data[i] = static_cast<std::uint8_t>(v); break;
      case ImaDataType::UnsignedShort: reinterpret_cast<std::uint16_t *>(data)[i] = static_cast<std::uint16_t>(v); break;
      case ImaDataType::Short: reinterpret_cast<std::int16_t *>(data)[i] = static_cast<std::int16_t>(v - 30000); break;
      // Every type not named above is filled as 4-byte floats, so a caller should pass Float or
      // one of the three listed types.
      default: reinterpret_cast<float *>(data)[i] = static_cast<float>(v) / 7.0f - 100.0f; break;
    }
  }
  return image;
}

DroskSmartPtr<ImaTiffImageSink> tiffSink(const DroskSmartPtr<ImaTransform> &source, const std::u16string &name) {
  return DroskSmartPtr<ImaTiffImageSink>(new ImaTiffImageSink(source, name));
}

// Owns the libtiff handle and closes it at the end of the scope, also when an ASSERT leaves the
// test early. The handle is null if the file could not be opened, so tests check it before use.
struct Tiff {
  explicit Tiff(const std::string &path) : handle(TIFFOpen(path.c_str(), "r")) {}
  ~Tiff() {
    if (handle != nullptr) TIFFClose(handle);
  }
  TIFF *handle;
};

// The tags of the first directory of a little-endian file, in file order.
std::vector<std::uint32_t> tagOrder(const std::vector<std::uint8_t> &bytes) {
  const auto at16 = [&](std::size_t i) { return static_cast<std::uint32_t>(bytes[i] | bytes[i + 1] << 8); };
  const std::size_t ifd = at16(4) | at16(6) << 16;
  std::vector<std::uint32_t> tags;
  for (std::uint32_t e = 0; e < at16(ifd); ++e) tags.push_back(at16(ifd + 2 + 12 * e));
  return tags;
}

// The whole image as libtiff decodes it, strip by strip.
std::vector<std::uint8_t> libtiffPixels(TIFF *tif) {
  std::vector<std::uint8_t> bytes;
  const tmsize_t stripSize = TIFFStripSize(tif);
  std::vector<std::uint8_t> strip(static_cast<std::size_t>(stripSize));
  for (tstrip_t s = 0; s < TIFFNumberOfStrips(tif); ++s) {
    const tmsize_t n = TIFFReadEncodedStrip(tif, s, strip.data(), stripSize);
    if (n < 0) return {};
    bytes.insert(bytes.end(), strip.begin(), strip.begin() + n);
  }
  return bytes;
}

TEST(ImaTiffImageSink, WritesEverySampleTypeExactlyInStripsOfTheInputTiles) {
  struct Case {
    std::int32_t type;
    std::uint16_t bits;
    std::uint16_t format;
    std::int32_t compression;
  };
  for (const Case &c : {Case{ImaDataType::UnsignedChar, 8, 1, 1}, Case{ImaDataType::UnsignedShort, 16, 1, 1},
                        Case{ImaDataType::Short, 16, 2, 1}, Case{ImaDataType::Float, 32, 3, 1},
                        Case{ImaDataType::UnsignedChar, 8, 1, 32773}, Case{ImaDataType::UnsignedShort, 16, 1, 32773}}) {
    TempFile file("tiff_sink_types.tif");
    // 1000 rows in tiles of 256 make three full strips and one of 232 rows, hence the 4 strips
    // expected below and a short last strip.
    const DroskSmartPtr<ImaRectBuffer> image = patternImage(300, 1000, 3, c.type);
    const DroskSmartPtr<ImaTiffImageSink> sink =
        tiffSink(DroskSmartPtr<ImaTransform>(new ImaBufferSource(image, 300, 256)), file.wide());
    findSimpleAttribute<std::int32_t>(sink.get(), "compression")->setValue(c.compression);
    // With three threads, tiles may be finished out of order. The byte comparison below shows that
    // each still lands in its own strip.
    sink->setMultiThreaded(true, 3, 0);
    sink->render(DroskSmartPtr<ImaDataDesc>(), newContext());
    Tiff tif(file.path);
    ASSERT_NE(tif.handle, nullptr);
    std::uint32_t rows = 0;
    std::uint16_t bits = 0;
    // The sample format codes are 1 for unsigned integers, 2 for signed integers and 3 for IEEE
    // floats. Starting from 0, a tag missing from the file cannot pass as any of them.
    std::uint16_t format = 0;
    std::uint16_t compression = 0;
    TIFFGetField(tif.handle, TIFFTAG_ROWSPERSTRIP, &rows);
    TIFFGetField(tif.handle, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetField(tif.handle, TIFFTAG_SAMPLEFORMAT, &format);
    TIFFGetField(tif.handle, TIFFTAG_COMPRESSION, &compression);
    EXPECT_EQ(rows, 256u);
    EXPECT_EQ(TIFFNumberOfStrips(tif.handle), 4u);
    EXPECT_EQ(bits, c.bits);
    EXPECT_EQ(format, c.format);
    EXPECT_EQ(compression, 1) << "a PackBits request is written uncompressed";
    const std::vector<std::uint8_t> pixels = libtiffPixels(tif.handle);
    // The size has to be asserted before memcmp, which reads pixels.size() bytes from both sides.
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(300 * 1000 * 3 * ImaDataType(c.type).getSize())) << c.type;
    EXPECT_EQ(std::memcmp(pixels.data(), image->data(), pixels.size()), 0) << c.type << " " << c.compression;
  }
}

TEST(ImaTiffImageSink, ThreeBandRgbWritesItsTagsInTagOrderWithRangeAndResolution) {
  TempFile file("tiff_sink_tags.tif");
  const DroskSmartPtr<ImaTiffImageSink> sink = tiffSink(
      DroskSmartPtr<ImaTransform>(new ColouredSource(patternImage(40, 30, 3, ImaDataType::UnsignedChar), 16,
                                                     ConstDroskSmartPtr<ImaColorSpace>(new ImaRGBColorSpace(0, 255)))),
      file.wide());
  sink->render(DroskSmartPtr<ImaDataDesc>(), newContext());
  // TIFF wants directory entries in ascending tag order. Tags 280 and 281 hold the smallest and
  // largest sample value, read back below as 0 and 255, the bounds given to the colour space.
  EXPECT_EQ(tagOrder(sink_test_kit::fileBytes(file.path)), (std::vector<std::uint32_t>{256, 257, 258, 259, 262, 273, 277, 278, 279, 280, 281,
                                                               282, 283, 284, 296, 339}));
  Tiff tif(file.path);
  ASSERT_NE(tif.handle, nullptr);
  // Starts at 9 because the expected value is 0: an absent tag would leave the variable alone and
  // must not look like a match.
  std::uint16_t low = 9;
  std::uint16_t high = 0;
  std::uint16_t photometric = 0;
  std::uint16_t unit = 0;
  float x = 0;
  TIFFGetField(tif.handle, TIFFTAG_PHOTOMETRIC, &photometric);
  TIFFGetField(tif.handle, TIFFTAG_RESOLUTIONUNIT, &unit);
  TIFFGetField(tif.handle, TIFFTAG_XRESOLUTION, &x);
  TIFFGetField(tif.handle, TIFFTAG_MINSAMPLEVALUE, &low);
  TIFFGetField(tif.handle, TIFFTAG_MAXSAMPLEVALUE, &high);
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 255);
  // Photometric 2 is RGB and unit 2 is the inch. No resolution was set on this sink, so 72 is its
  // default.
  EXPECT_EQ(photometric, 2);
  EXPECT_EQ(unit, 2);
  EXPECT_EQ(x, 72.0f);
}

TEST(ImaTiffImageSink, ResolutionAttributesFillEachOtherAndNameTheUnit) {
  TempFile file("tiff_sink_resolution.tif");
  const DroskSmartPtr<ImaTiffImageSink> sink =
      tiffSink(DroskSmartPtr<ImaTransform>(
                   new ImaBufferSource(patternImage(20, 10, 1, ImaDataType::UnsignedChar), 20, 10)),
               file.wide());
  // Only the X resolution is set. The sink is expected to use it for Y as well, so both read 300.
  findSimpleAttribute<float>(sink.get(), "Xresolution")->setValue(300.0f);
  // The attribute's value is not the TIFF code: 32 set here is written as resolution unit 3, the
  // centimetre.
  findSimpleAttribute<std::uint32_t>(sink.get(), "resolutionUnit")->setValue(32);
  sink->render(DroskSmartPtr<ImaDataDesc>(), newContext());
  Tiff tif(file.path);
  ASSERT_NE(tif.handle, nullptr);
  float x = 0;
  float y = 0;
  std::uint16_t unit = 0;
  // Starts at 9 so that a missing tag cannot pass. The value 1 expected for a single band means
  // that black is the smallest value.
  std::uint16_t photometric = 9;
  TIFFGetField(tif.handle, TIFFTAG_XRESOLUTION, &x);
  TIFFGetField(tif.handle, TIFFTAG_YRESOLUTION, &y);
  TIFFGetField(tif.handle, TIFFTAG_RESOLUTIONUNIT, &unit);
  TIFFGetField(tif.handle, TIFFTAG_PHOTOMETRIC, &photometric);
  EXPECT_EQ(x, 300.0f);
  EXPECT_EQ(y, 300.0f);
  EXPECT_EQ(unit, 3);
  EXPECT_EQ(photometric, 1);
}

TEST(ImaTiffImageSink, RenderingTwiceReplacesTheFileAndReportsItsSize) {
  TempFile file("tiff_sink_twice.tif");
  // The old file is far longer than the new one, whose pixels take 20 x 10 = 200 bytes.
  // Overwriting without cutting the file short would leave it at 100000 bytes and fail the limit
  // below.
  sink_test_kit::writeFile(file.path, std::vector<std::uint8_t>(100000, 0xAB));
  const DroskSmartPtr<ImaTiffImageSink> sink =
      tiffSink(DroskSmartPtr<ImaTransform>(
                   new ImaBufferSource(patternImage(20, 10, 1, ImaDataType::UnsignedChar), 20, 10)),
               file.wide());
  for (int i = 0; i < 2; ++i) {
    // A new context for each pass, so the attachment read below comes from this render and not
    // from the previous one.
    const DroskSmartPtr<ImaRenderContext> context = newContext();
    sink->render(DroskSmartPtr<ImaDataDesc>(), context);
    const std::vector<std::uint8_t> bytes = sink_test_kit::fileBytes(file.path);
    ASSERT_LT(bytes.size(), 1000u);
    // The sink leaves its result on the render context as an attachment. The cast gives null for a
    // missing attachment or one of another type, which the next line catches before it is used.
    const auto *data = dynamic_cast<ImaTiffMemImageSinkRenderData *>(context->getAttachment().get());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->byteCount, bytes.size());
  }
}

// A TIFF sink whose first render fails right after writing its first
// strip, as when the input of a later strip cannot be had.
class StripFailingSink : public ImaTiffImageSink {
 public:
  using ImaTiffImageSink::ImaTiffImageSink;
  // The base class writes first, so the file already holds data when the error is thrown. The
  // count goes on over later renders, so a second render of the same sink gets through.
  void writeItem(ImaRenderedItem &item) override {
    ImaTiffImageSink::writeItem(item);
    if (++written == 1) throw ImaError(77, "no strip today", "StripFailingSink", __LINE__);
  }
  // Counts the items written over the sink's whole life. Resetting it for each render would make
  // every render fail.
  std::int32_t written = 0;
};

// The main directories of a file as libtiff reads them: size, whether a
// NewSubfileType is written (and its value) and the decoded pixels.
struct Directory {
  std::uint32_t width = 0, height = 0;
  // Kept apart from the value, because a tag written as 0 and a tag not written would otherwise
  // look the same.
  bool hasSubfileType = false;
  std::uint32_t subfileType = 0;
  std::vector<std::uint8_t> pixels;
};

// TIFFOpen has already read the first directory, so the loop records before it moves on, and
// TIFFReadDirectory ends it when no further one follows. A file that cannot be opened gives an
// empty list, which the size assertions report.
std::vector<Directory> directories(const std::string &path) {
  std::vector<Directory> found;
  Tiff tif(path);
  if (tif.handle == nullptr) return found;
  do {
    // Declared inside the loop, so a tag missing from one directory does not keep the value of the
    // one before.
    Directory d;
    TIFFGetField(tif.handle, TIFFTAG_IMAGEWIDTH, &d.width);
    TIFFGetField(tif.handle, TIFFTAG_IMAGELENGTH, &d.height);
    d.hasSubfileType = TIFFGetField(tif.handle, TIFFTAG_SUBFILETYPE, &d.subfileType) == 1;
    d.pixels = libtiffPixels(tif.handle);
    found.push_back(d);
  } while (TIFFReadDirectory(tif.handle) == 1);
  return found;
}

// A render after a failed one writes a file of its own: one main
// directory holding its image, the one readers take.
TEST(ImaTiffImageSink, ARenderAfterAFailedOneWritesAFileOfItsOwn) {
  TempFile file("tiff_sink_after_failure.tif");
  const DroskSmartPtr<ImaRectBuffer> image = patternImage(40, 30, 3, ImaDataType::UnsignedChar);
  const DroskSmartPtr<StripFailingSink> sink(
      new StripFailingSink(DroskSmartPtr<ImaTransform>(new ImaBufferSource(image, 40, 10)), file.wide()));
  // Checks the code and the text thrown by StripFailingSink, so a failure for another reason would
  // not pass as the planned one.
  expectFailure([&] { sink->render(DroskSmartPtr<ImaDataDesc>(), newContext()); }, 77, "no strip today");
  sink->render(DroskSmartPtr<ImaDataDesc>(), newContext());

  const std::vector<Directory> written = directories(file.path);
  // A second directory here would mean that the new image was added to the file of the failed
  // render. The assertion also guards the indexing below.
  ASSERT_EQ(written.size(), 1u);
  EXPECT_FALSE(written[0].hasSubfileType);
  EXPECT_EQ(written[0].width, 40u);
  EXPECT_EQ(written[0].height, 30u);
  ASSERT_EQ(written[0].pixels.size(), 40u * 30u * 3u);
  EXPECT_EQ(std::memcmp(written[0].pixels.data(), image->data(), written[0].pixels.size()), 0);
}

// The failed render closes what it wrote at once: the file is complete
// while the sink still lives, and holds what was written.
TEST(ImaTiffImageSink, AFailedRenderClosesItsFile) {
  TempFile file("tiff_sink_closed_after_failure.tif");
  const DroskSmartPtr<ImaRectBuffer> image = patternImage(40, 30, 1, ImaDataType::UnsignedChar);
  const DroskSmartPtr<StripFailingSink> sink(
      new StripFailingSink(DroskSmartPtr<ImaTransform>(new ImaBufferSource(image, 40, 10)), file.wide()));
  expectFailure([&] { sink->render(DroskSmartPtr<ImaDataDesc>(), newContext()); }, 77, "no strip today");
  // Opened while the sink is still in scope, so the file cannot owe its completeness to the sink's
  // destructor.
  Tiff tif(file.path);
  ASSERT_NE(tif.handle, nullptr) << "the file was completed with its directory";
  EXPECT_EQ(TIFFNumberOfDirectories(tif.handle), 1);
  std::uint32_t height = 0;
  TIFFGetField(tif.handle, TIFFTAG_IMAGELENGTH, &height);
  // The directory records the full height of the image, although the render was broken off.
  EXPECT_EQ(height, 30u);
  const std::vector<std::uint8_t> pixels = libtiffPixels(tif.handle);
  ASSERT_EQ(pixels.size(), 40u * 30u);
  EXPECT_EQ(std::memcmp(pixels.data(), image->data(), pixels.size()), 0);
}

// The kernel used by itself can write several images into its open file:
// each image after the first is a main directory with NewSubfileType 1.
TEST(ImaTiffImageSinkOp, AnImageAddedToItsOpenFileIsASubfile) {
  TempFile file("tiff_sink_op_two_images.tif");
  const DroskSmartPtr<ImaRectBuffer> first = patternImage(40, 30, 1, ImaDataType::UnsignedChar);
  const DroskSmartPtr<ImaRectBuffer> second = patternImage(20, 10, 1, ImaDataType::UnsignedChar);
  const DroskSmartPtr<Ima2DImage> firstImage(new Ima2DImage(first)), secondImage(new Ima2DImage(second));
  // The steps follow a fixed order: set the input image and the strip sizes, write the header,
  // then put out the rectangles from top to bottom. A second header without a close in between
  // starts the next image in the same file.
  const DroskSmartPtr<ImaTiffImageSinkOp> op(new ImaTiffImageSinkOp(file.wide(), false));
  op->setInputImage(firstImage.get());
  op->stripWidth = 40;
  op->rowsPerStrip = 10;
  ASSERT_TRUE(op->writeHeader(0, 0, 40, 30));
  // Three strips of rowsPerStrip rows, at y = 0, 10 and 20, cover the 30 rows.
  for (std::int32_t y = 0; y < 30; y += 10) op->outputRect(0, y, 40, 10);
  op->setInputImage(secondImage.get());
  // Only the width changes for the second image. rowsPerStrip stays 10, which holds its 10 rows in
  // one strip.
  op->stripWidth = 20;
  ASSERT_TRUE(op->writeHeader(0, 0, 20, 10));
  op->outputRect(0, 0, 20, 10);
  // Comes before the file is read back by name, since the kernel keeps the file open across
  // images.
  op->close();

  const std::vector<Directory> written = directories(file.path);
  ASSERT_EQ(written.size(), 2u);
  // The first image has no NewSubfileType tag at all, not one with the value 0. Only the image
  // added later is marked.
  EXPECT_FALSE(written[0].hasSubfileType);
  EXPECT_EQ(written[0].pixels, std::vector<std::uint8_t>(first->data(), first->data() + 40 * 30));
  EXPECT_TRUE(written[1].hasSubfileType);
  EXPECT_EQ(written[1].subfileType, 1u);
  EXPECT_EQ(written[1].width, 20u);
  EXPECT_EQ(written[1].pixels, std::vector<std::uint8_t>(second->data(), second->data() + 20 * 10));
}

TEST(ImaTiffImageSink, RefusesOtherCompressionsMemoryOutputAndNoName) {
  const DroskSmartPtr<ImaTransform> source(
      new ImaBufferSource(patternImage(20, 10, 1, ImaDataType::UnsignedChar), 20, 10));
  TempFile file("tiff_sink_refused.tif");
  const DroskSmartPtr<ImaTiffImageSink> lzw = tiffSink(source, file.wide());
  // 5 is the TIFF code for LZW. Setting the attribute is accepted, and the refusal comes at render
  // time.
  findSimpleAttribute<std::int32_t>(lzw.get(), "compression")->setValue(5);
  expectFailure([&] { lzw->render(DroskSmartPtr<ImaDataDesc>(), newContext()); }, 600,
                "Invalid compression for Tiff Sink (which requires NONE, or PACKBITS)");
  const DroskSmartPtr<ImaTiffImageSink> memory = tiffSink(source, file.wide());
  // Asks for output to memory without giving a buffer, which the render reports with the same code
  // 600 but another text.
  findSimpleAttribute<bool>(memory.get(), "memoryOutput")->setValue(true);
  expectFailure([&] { memory->render(DroskSmartPtr<ImaDataDesc>(), newContext()); }, 600,
                "Either the buffer is NULL or the buffer size is 0");
  const DroskSmartPtr<ImaTiffImageSink> unnamed = tiffSink(source, std::u16string());
  // For an empty name just the error type is checked, not a code or text.
  EXPECT_THROW(unnamed->render(DroskSmartPtr<ImaDataDesc>(), newContext()), DroskError);
  // Neither refused sink left any bytes under the name they share, so both are turned down before
  // pixel data is written.
  EXPECT_TRUE(sink_test_kit::fileBytes(file.path).empty());
}

TEST(ImaTiffImageSink, IsRegisteredAsTiffSink) {
  // Looks the sink up by its short name, which differs from the class name. The entry is a
  // borrowed pointer and is null for an unknown name.
  ImaTransformRegistryEntry *entry = findTransformByShortName("TiffSink");
  ASSERT_NE(entry, nullptr);
  EXPECT_STREQ(entry->className(), "ImaTiffImageSink");
  EXPECT_EQ(entry->roleCode(), 1);
  // The entry creates a sink without a source or a file name, which is why its wide name is empty.
  // made owns the object, and the cast pointer below is valid only as long as made lives.
  const DroskSmartPtr<ImaTransform> made = entry->create();
  auto *sink = dynamic_cast<ImaTiffImageSink *>(made.get());
  ASSERT_NE(sink, nullptr);
  EXPECT_TRUE(sink->getWideName().empty());
}

}  // namespace ima_tiff_image_sink_test
