// The TIFF source: files our sink and libtiff wrote read back sample for
// sample, the resolutions a file offers, the type and colour tables, the
// refusals, and damaged files.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstring>
#include <random>
#include <vector>

#include "DroskEnv.h"
#include "ImaAnyImageSource.h"
#include "ImaBufferSource.h"
#include "ImaColorSpaceFamily.h"
#include "ImaImageOutputCP.h"
#include "ImaMetadataOperation.h"
#include "ImaTiffImageSink.h"
#include "ImaTiffImageSource.h"
#include "ImaTransformFactoryEntry.h"
#include "PmtMetadataT.h"
#include "SinkTestKit.h"
#include "TiffImageFile.h"
#include "getAttributeValue.h"
#include "imaRenderToBuffer.h"
#include "pmtCreateMetadataTree.h"
#include "pmtInitialize.h"
#include "pmtLoadTranslationTables.h"
#include "special_files.h"
#include "temp_dir.h"

namespace ima_tiff_image_source_test {

using sink_test_kit::fileBytes;
using sink_test_kit::newContext;
using sink_test_kit::TempFile;
using sink_test_kit::writeFile;
using Bytes = std::vector<std::uint8_t>;

// What libtiff is told to write.
struct Layout {
  // The defaults describe a plain 40 by 30 file of three 8-bit samples, uncompressed, so a test
  // sets only the fields it is about. The tag values are those of the TIFF standard and go to
  // libtiff unchanged.
  std::uint32_t width = 40;
  std::uint32_t height = 30;
  std::uint16_t samples = 3;
  std::uint16_t bits = 8;
  // 1 is unsigned, 2 signed and 3 floating point. A value of 3 together with 32 bits also switches
  // pattern() to real float values.
  std::uint16_t format = 1;
  std::uint16_t photometric = 2;
  // 1 keeps the samples of a pixel together, 2 stores each sample in a plane of its own.
  // writeDirectory() takes chunky input for both and pulls the planes apart itself.
  std::uint16_t planar = 1;
  // Seven does not divide the default height: 30 rows make four full strips and a last one of 2
  // rows, so default files also exercise a short last strip.
  std::uint32_t rowsPerStrip = 7;
  std::uint32_t tileSize = 0;  // 0: strips
  std::uint32_t tileLength = 0;  // 0: as wide as high
  std::uint16_t compression = 1;
  bool bigEndian = false;
  std::uint16_t subfileType = 0;
  std::vector<std::uint16_t> extra;
};

// Chunky samples of the layout: every byte a different pattern value.
Bytes pattern(const Layout &l, std::uint32_t seed = 0) {
  // Only whole-byte samples are possible here. The default layout gives 40 * 30 * 3 * 1 = 3600
  // bytes.
  Bytes out(std::size_t{l.width} * l.height * l.samples * (l.bits / 8));
  // 251 is prime, so any 251 neighbouring bytes all differ and a shifted row or swapped sample
  // shows up. The first values are 11, 48, 85. Width and height do not enter the formula: two
  // layouts with the same seed start with the same bytes, so directories that must be told apart
  // need different seeds.
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::uint8_t>((i * 37 + 11 + seed) % 251);
  // Floats made of pattern bytes could be NaNs: give them plain values.
  if (l.format == 3 && l.bits == 32)
    for (std::size_t i = 0; i < out.size() / 4; ++i) {
      // The values climb in sevenths from -50 to about 92.7 and then start again after 1000
      // samples. The seed has no influence on them.
      const float v = static_cast<float>(i % 1000) / 7.0f - 50.0f;
      std::memcpy(&out[i * 4], &v, 4);
    }
  return out;
}

// One directory of the layout appended to an open libtiff file.
void writeDirectory(TIFF *tif, const Layout &l, const Bytes &chunky) {
  // The tags that fix the geometry and the sample layout must be set before the first strip or
  // tile is written, because libtiff derives the strip and tile sizes from them.
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, l.width);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, l.height);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, l.samples);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, l.bits);
  TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, l.format);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, l.photometric);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, l.planar);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, l.compression);
  if (l.subfileType != 0) TIFFSetField(tif, TIFFTAG_SUBFILETYPE, static_cast<std::uint32_t>(l.subfileType));
  // The tag takes a count and an array. It comes after SamplesPerPixel because libtiff checks the
  // count against the number of samples already set.
  if (!l.extra.empty())
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, static_cast<std::uint16_t>(l.extra.size()), l.extra.data());
  const std::size_t bytes = l.bits / 8;
  const std::size_t pixel = l.samples * bytes;
  // The sample (x, y, s) into dst.
  const auto put = [&](std::uint8_t *dst, std::uint32_t x, std::uint32_t y, std::uint16_t s) {
    // With the default layout, sample 1 of pixel (2, 1) sits at (1 * 40 + 2) * 3 + 1 = byte 127 of
    // the chunky input.
    std::memcpy(dst, &chunky[(std::size_t{y} * l.width + x) * pixel + s * bytes], bytes);
  };
  // Separate planes are written as one full set of strips or tiles for each sample, and a pixel in
  // such a unit is then a single sample wide. Chunky files go through the same loops with one
  // plane and the whole pixel.
  const std::uint16_t planes = l.planar == 2 ? l.samples : 1;
  const std::size_t unitPixel = l.planar == 2 ? bytes : pixel;
  if (l.tileSize == 0) {
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, l.rowsPerStrip);
    for (std::uint16_t p = 0; p < planes; ++p)
      for (std::uint32_t y0 = 0; y0 < l.height; y0 += l.rowsPerStrip) {
        // The last strip carries only the rows that are left: at y0 = 28 of 30 rows this is min(7,
        // 2) = 2.
        const std::uint32_t rows = std::min(l.rowsPerStrip, l.height - y0);
        Bytes strip(rows * l.width * unitPixel);
        for (std::uint32_t y = 0; y < rows; ++y)
          for (std::uint32_t x = 0; x < l.width; ++x)
            for (std::uint16_t s = 0; s < (l.planar == 2 ? 1 : l.samples); ++s)
              put(&strip[(y * l.width + x) * unitPixel + s * bytes], x, y0 + y, l.planar == 2 ? p : s);
        // The strip number counts through the planes: a 30-row image in strips of 7 has 5 strips a
        // plane, so row 7 of plane 1 is strip 6. libtiff may swap the bytes of the buffer it is
        // handed when the file has the other byte order. The strip is a copy, so the caller's
        // pattern, later used as the expected picture, stays as it was.
        TIFFWriteEncodedStrip(tif, TIFFComputeStrip(tif, y0, p), strip.data(), static_cast<tmsize_t>(strip.size()));
      }
  } else {
    const std::uint32_t tileLength = l.tileLength == 0 ? l.tileSize : l.tileLength;
    TIFFSetField(tif, TIFFTAG_TILEWIDTH, l.tileSize);
    TIFFSetField(tif, TIFFTAG_TILELENGTH, tileLength);
    for (std::uint16_t p = 0; p < planes; ++p)
      for (std::uint32_t y0 = 0; y0 < l.height; y0 += tileLength)
        for (std::uint32_t x0 = 0; x0 < l.width; x0 += l.tileSize) {
          // A tile is always stored at full size, even where it hangs over the image. The vector
          // starts out as zeros, and the loop conditions below leave the part outside the image
          // that way: a 64 by 48 tile on a 56 by 40 image keeps 8 columns and 8 rows of zeros.
          Bytes tile(std::size_t{l.tileSize} * tileLength * unitPixel);
          for (std::uint32_t y = 0; y < tileLength && y0 + y < l.height; ++y)
            for (std::uint32_t x = 0; x < l.tileSize && x0 + x < l.width; ++x)
              for (std::uint16_t s = 0; s < (l.planar == 2 ? 1 : l.samples); ++s)
                put(&tile[(y * l.tileSize + x) * unitPixel + s * bytes], x0 + x, y0 + y, l.planar == 2 ? p : s);
          TIFFWriteEncodedTile(tif, TIFFComputeTile(tif, x0, y0, 0, p), tile.data(),
                               static_cast<tmsize_t>(tile.size()));
        }
  }
  // Writing the directory also starts a fresh one in the same file, which is what lets
  // writeLibtiff() call this function once for each page. A fatal assertion needs a function that
  // returns void and ends only that function, not the test that called it.
  ASSERT_TRUE(TIFFWriteDirectory(tif));
}

// The two vectors run in parallel, so every directory needs its pixels at the same index. At least
// one directory is required, since the first one decides the byte order of the whole file.
void writeLibtiff(const std::string &path, const std::vector<Layout> &directories, const std::vector<Bytes> &pixels) {
  // In libtiff modes the b stands for big-endian and the l for little-endian; b does not mean
  // binary as it does for fopen.
  TIFF *tif = TIFFOpen(path.c_str(), directories.front().bigEndian ? "wb" : "wl");
  ASSERT_NE(tif, nullptr);
  for (std::size_t i = 0; i < directories.size(); ++i) writeDirectory(tif, directories[i], pixels[i]);
  TIFFClose(tif);
}

// A set-up that fails does not throw here: the error stays in the source's status, where the tests
// read it with statusCode() and statusText(). Callers that need a working source therefore check
// isStatusGood() first.
DroskSmartPtr<ImaTiffImageSource> tiffSource(const TempFile &file, bool keepOpen = true) {
  const DroskSmartPtr<ImaTiffImageSource> source(new ImaTiffImageSource(file.wide(), keepOpen));
  source->ensureSetUp();
  return source;
}

// A source over a one-directory file libtiff wrote, set up.
DroskSmartPtr<ImaTiffImageSource> writtenSource(const TempFile &file, const Layout &l, const Bytes &pixels) {
  writeLibtiff(file.path, {l}, {pixels});
  return tiffSource(file);
}

// The rendered buffer's samples in chunky order, whatever its layout.
Bytes chunkyOf(ImaRectBuffer &buffer) {
  // Each sample is looked up through the buffer's own data organisation, so interleaved and planar
  // buffers flatten to the same bytes. Coordinates count from the corner of the buffer, not of the
  // image: for a tile placed at (16, 32), x = 0 and y = 0 mean its first pixel.
  const ImaDataOrg &org = *buffer.getDataOrg();
  const ImaRect r = buffer.getRect();
  const std::int32_t size = org.getDataType().getSize();
  Bytes out;
  for (std::int32_t y = 0; y < r.height; ++y)
    for (std::int32_t x = 0; x < r.width; ++x)
      for (std::int32_t b = 0; b < org.numBands; ++b) {
        const std::uint8_t *at = buffer.data() + org.getByteOffset(x, y, b);
        out.insert(out.end(), at, at + size);
      }
  return out;
}

// With threads at 0 both scheduling arguments are 0. A positive count passes 1 and the count, so a
// test can render the same source both ways and compare. The empty buffer passed in leaves it to
// the renderer to supply the result.
Bytes renderAll(const DroskSmartPtr<ImaTransform> &source, std::int32_t threads = 0) {
  DroskSmartPtr<ImaRectBuffer> result;
  imaRenderToBuffer(result, source, DroskSmartPtr<ImaRectBuffer>(), threads > 0 ? 1 : 0, threads, 0, newContext());
  return chunkyOf(*result);
}

std::string statusText(ImaTransform &transform) {
  DroskError status;
  transform.getStatusError(status);
  return status.getMessage();
}

// The code is taken from the error that getStatusError() returns, while statusText() reads the one
// it fills in.
std::uint32_t statusCode(ImaTransform &transform) {
  DroskError status;
  return transform.getStatusError(status).getCode();
}

// Tiles may reach past the image's right and bottom edges, a single tile
// past both.
TEST(ImaTiffImageSource, ReadsWhatLibtiffWroteInStripsTilesBothOrdersAndPlanes) {
  struct Case {
    std::uint32_t tile;
    bool big;
    std::uint16_t planar;
    std::uint16_t bits;
    std::uint16_t compression;
    std::uint32_t width = 50, height = 37, tileLength = 0;
  };
  // At 50 by 37, tiles of 16 form a grid of 4 by 3: the last column holds 2 real pixels across and
  // the last row 5 down. The later cases place one tile over a whole image, and tiles that are
  // wider than high or higher than wide, so that swapping the two tile sizes would be noticed.
  for (const Case &c : {Case{0, false, 1, 8, 1}, Case{0, true, 1, 16, 1}, Case{16, false, 1, 8, 1},
                        Case{16, true, 1, 16, 1}, Case{0, false, 2, 8, 1}, Case{0, true, 2, 16, 1},
                        Case{16, false, 2, 16, 1}, Case{0, false, 1, 8, 32773}, Case{16, true, 1, 16, 32773},
                        Case{64, false, 1, 8, 1, 56, 40, 48}, Case{64, true, 2, 16, 1, 56, 40, 48},
                        Case{16, false, 1, 8, 1, 10, 7}, Case{64, false, 1, 8, 1, 56, 40, 16},
                        Case{16, false, 1, 8, 1, 56, 40, 48}}) {
    SCOPED_TRACE(testing::Message() << "tile " << c.tile << "x" << c.tileLength << " big " << c.big << " planar "
                                    << c.planar << " bits " << c.bits << " compression " << c.compression << " size "
                                    << c.width << "x" << c.height);
    TempFile file("tiff_source_libtiff.tif");
    Layout l;
    l.width = c.width;
    l.height = c.height;
    l.tileSize = c.tile;
    l.tileLength = c.tileLength;
    l.bigEndian = c.big;
    l.planar = c.planar;
    l.bits = c.bits;
    l.compression = c.compression;
    // For 16 bits these bytes are samples in the order of the machine. libtiff swaps them if the
    // file's order differs, and the source has to swap them back for the comparison to hold.
    const Bytes pixels = pattern(l);
    const DroskSmartPtr<ImaTiffImageSource> source = writtenSource(file, l, pixels);
    ASSERT_TRUE(source->isStatusGood()) << statusText(*source);
    EXPECT_EQ(renderAll(DroskSmartPtr<ImaTransform>(source.get())), pixels);
    // The second render uses the same source, so it also shows that a finished render leaves the
    // source usable.
    EXPECT_EQ(renderAll(DroskSmartPtr<ImaTransform>(source.get()), 3), pixels);
  }
}

TEST(ImaTiffImageSource, SinkToSourceRoundTripsEverySampleType) {
  struct Case {
    std::int32_t type;
    std::int32_t compression;
  };
  for (const Case &c :
       {Case{ImaDataType::UnsignedChar, 1}, Case{ImaDataType::UnsignedShort, 1}, Case{ImaDataType::Short, 1},
        Case{ImaDataType::Float, 1}, Case{ImaDataType::UnsignedChar, 32773}, Case{ImaDataType::Short, 32773}}) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " compression " << c.compression);
    TempFile file("tiff_source_round.tif");
    const DroskSmartPtr<ImaRectBuffer> image(new ImaRectBuffer(300, 260, 3, PixelInterleaved, ImaDataType(c.type)));
    Layout l;
    l.width = 300;
    l.height = 260;
    l.bits = static_cast<std::uint16_t>(image->getDataOrg()->getDataType().getSize() * 8);
    // This layout never reaches libtiff; it only steers pattern(). The signed short case can
    // therefore keep format 1, and only float has to be named so that no NaNs are produced.
    l.format = c.type == ImaDataType::Float ? 3 : 1;
    const Bytes pixels = pattern(l, 5);
    // One copy fills the image because the pattern has the same order as a pixel-interleaved
    // buffer: row by row, with the three samples of a pixel side by side.
    std::memcpy(image->data(), pixels.data(), pixels.size());
    const DroskSmartPtr<ImaTiffImageSink> sink(
        new ImaTiffImageSink(DroskSmartPtr<ImaTransform>(new ImaBufferSource(image, 300, 64)), file.wide()));
    // The attribute has to be set before render(), which writes the file.
    findSimpleAttribute<std::int32_t>(sink.get(), "compression")->setValue(c.compression);
    sink->render(DroskSmartPtr<ImaDataDesc>(), newContext());
    const DroskSmartPtr<ImaTiffImageSource> source = tiffSource(file);
    ASSERT_TRUE(source->isStatusGood()) << statusText(*source);
    EXPECT_EQ(source->dataType(), image->getDataOrg()->getDataType());
    EXPECT_EQ(renderAll(DroskSmartPtr<ImaTransform>(source.get()), 2), pixels);
  }
}

TEST(ImaTiffImageSource, ReducedDirectoriesAreResolutionsAndOtherPagesOnlyOfTheKernel) {
  TempFile file("tiff_source_levels.tif");
  Layout full;
  full.width = 64;
  full.height = 48;
  Layout half = full;
  half.width = 32;
  half.height = 24;
  // The value 1 marks a reduced-resolution version of another image. The quarter level inherits it
  // by copying this layout, while the extra page is copied from the full one and stays unmarked.
  half.subfileType = 1;
  Layout quarter = half;
  quarter.width = 16;
  quarter.height = 12;
  Layout page = full;
  page.width = 20;
  page.height = 10;
  // The levels carry seeds 1 and 2. With seed 0 the 2304 bytes of the half level would equal the
  // first 2304 bytes of the full one, and a mix-up would be harder to see.
  writeLibtiff(file.path, {full, half, quarter, page},
               {pattern(full), pattern(half, 1), pattern(quarter, 2), pattern(page)});
  {
    const DroskSmartPtr<ImaTiffImageSource> source = tiffSource(file);
    ASSERT_TRUE(source->isStatusGood()) << statusText(*source);
    // The kernel counts every directory it can decode, here all four. The coordinate space offers
    // only the full image and its two reduced levels, so the 20 by 10 page is not a resolution one
    // can ask for.
    EXPECT_EQ(source->getKernel()->numResolutions(), 4);
    const ConstDroskSmartPtr<ImaXyCoordSpace> space = source->primaryOutput()->getCoordSpace();
    EXPECT_EQ(space->numResolutions(), 3u);
    EXPECT_TRUE(space->isResolutionSupported(32, 24));
    EXPECT_TRUE(space->isResolutionSupported(16, 12));
    EXPECT_FALSE(space->isResolutionSupported(20, 10));
    // A reduced level is read by a copy of the kernel that shares the file.
    DroskSmartPtr<ImaRectBuffer> result;
    imaRenderToBuffer(result, source->primaryOutput(), DroskSmartPtr<ImaRectBuffer>(), 32, 24, 0, 0, 0, newContext());
    ASSERT_FALSE(result.isNull());
    EXPECT_EQ(chunkyOf(*result), pattern(half, 1));
  }
  // The switch is on only while the source is constructed and set up. It is turned off again
  // before the check, so later tests do not inherit it, and the single resolution found afterwards
  // was decided during set-up.
  DroskEnv::set(u"ThumbnailRes", u"true");
  const DroskSmartPtr<ImaTiffImageSource> source = tiffSource(file);
  DroskEnv::set(u"ThumbnailRes", u"false");
  EXPECT_EQ(source->primaryOutput()->getCoordSpace()->numResolutions(), 1u);
}

TEST(ImaTiffImageSource, LzwIsRefusedAndSkippedWhenAnotherDirectoryDecodes) {
  TempFile file("tiff_source_lzw.tif");
  Layout lzw;
  lzw.compression = 5;
  writeLibtiff(file.path, {lzw}, {pattern(lzw)});
  const DroskSmartPtr<ImaTiffImageSource> source = tiffSource(file);
  EXPECT_FALSE(source->isStatusGood());
  EXPECT_EQ(statusCode(*source), 130u);
  const std::string text = statusText(*source);
  // Each search starts at the previous match, so the parts of the message must come in this order,
  // though other text may stand between them.
  const std::size_t start = text.find("\nTiffError caught in ImaTiffImageSourceOp. ");
  ASSERT_NE(start, std::string::npos) << text;
  const std::size_t refusal = text.find("Unsupported tiff compression", start);
  ASSERT_NE(refusal, std::string::npos) << text;
  const std::size_t name = text.find(" Compression is LZW.", refusal);
  ASSERT_NE(name, std::string::npos) << text;
  EXPECT_NE(text.find("\nImage file,\"" + file.path + "\".", name), std::string::npos) << text;

  TempFile mixed("tiff_source_lzw_packbits.tif");
  Layout packed;
  packed.compression = 32773;
  // The size differs from the 40 by 30 of the LZW directory, so a width of 21 proves that the
  // second directory was chosen. The kernel then counts one resolution, because the directory it
  // cannot decode is left out.
  packed.width = 21;
  packed.height = 9;
  writeLibtiff(mixed.path, {lzw, packed}, {pattern(lzw), pattern(packed)});
  const DroskSmartPtr<ImaTiffImageSource> second = tiffSource(mixed);
  ASSERT_TRUE(second->isStatusGood()) << statusText(*second);
  EXPECT_EQ(second->getKernel()->numResolutions(), 1);
  EXPECT_EQ(second->width(), 21);
  EXPECT_EQ(renderAll(DroskSmartPtr<ImaTransform>(second.get())), pattern(packed));
}

TEST(ImaTiffImageSource, DataTypeTable) {
  struct Case {
    std::uint16_t bits;
    std::uint16_t format;
    std::int32_t type;  // -1: refused
  };
  for (const Case &c :
       {Case{8, 1, ImaDataType::UnsignedChar}, Case{8, 2, ImaDataType::Char}, Case{16, 1, ImaDataType::UnsignedShort},
        Case{16, 2, ImaDataType::Short}, Case{32, 1, ImaDataType::UnsignedLong}, Case{32, 2, ImaDataType::Long},
        Case{32, 3, ImaDataType::Float}, Case{64, 3, ImaDataType::Double}, Case{64, 1, -1}, Case{16, 3, -1}}) {
    SCOPED_TRACE(testing::Message() << c.bits << " bits, format " << c.format);
    TempFile file("tiff_source_types.tif");
    Layout l;
    // One grey sample keeps the colour space out of the question, so only bits and format vary.
    l.samples = 1;
    l.photometric = 1;
    l.bits = c.bits;
    l.format = c.format;
    // The pixels are never compared here, so zeros of the right length do: 40 * 30 * 64 / 8 = 9600
    // bytes for the widest type.
    writeLibtiff(file.path, {l}, {Bytes(std::size_t{l.width} * l.height * c.bits / 8, 0)});
    const DroskSmartPtr<ImaTiffImageSource> source = tiffSource(file);
    if (c.type < 0) {
      EXPECT_EQ(statusCode(*source), 130u);
      EXPECT_NE(statusText(*source).find("Invalid SampleFormat/data type specification in ImaTiffImageSourceOp."),
                std::string::npos);
    } else {
      ASSERT_TRUE(source->isStatusGood()) << statusText(*source);
      EXPECT_EQ(source->dataType(), ImaDataType(c.type));
    }
  }
}

TEST(ImaTiffImageSource, ColourSpaceTable) {
  struct Case {
    std::uint16_t photometric;
    std::uint16_t samples;
    // These are the ExtraSamples values: 2 is unassociated alpha and 0 is unspecified data. An
    // empty list leaves the tag out.
    std::vector<std::uint16_t> extra;
    const char *className;
    std::int32_t bands;
  };
  // The second sample of a grey image becomes alpha only if the tag says so; otherwise the space
  // is generic. The last row shows that class and band count are separate: four inks and an extra
  // sample still give the CMYK class, but with 5 bands.
  for (const Case &c : {Case{1, 1, {}, "ImaLumColorSpace", 1}, Case{0, 1, {}, "ImaLumColorSpace", 1},
                        Case{1, 2, {2}, "ImaLumAColorSpace", 2}, Case{1, 2, {}, "ImaGenericColorSpace", 2},
                        Case{2, 3, {}, "ImaRGBColorSpace", 3}, Case{2, 4, {2}, "ImaRGBAColorSpace", 4},
                        Case{2, 5, {0, 0}, "ImaGenericColorSpace", 5}, Case{5, 3, {}, "ImaCMYColorSpace", 3},
                        Case{5, 4, {}, "ImaCMYKColorSpace", 4}, Case{5, 5, {0}, "ImaCMYKColorSpace", 5}}) {
    SCOPED_TRACE(testing::Message() << "photometric " << c.photometric << " samples " << c.samples);
    TempFile file("tiff_source_colours.tif");
    Layout l;
    l.photometric = c.photometric;
    l.samples = c.samples;
    l.extra = c.extra;
    if (c.photometric == 5) {
      // InkSet and the like are left out: libtiff needs none of them.
    }
    const DroskSmartPtr<ImaTiffImageSource> source = writtenSource(file, l, pattern(l));
    ASSERT_TRUE(source->isStatusGood()) << statusText(*source);
    const ConstDroskSmartPtr<ImaColorSpace> space = source->primaryOutput()->getColorSpace();
    ASSERT_FALSE(space.isNull());
    EXPECT_EQ(space->getClassName(), c.className);
    EXPECT_EQ(space->numBands, c.bands);
  }
}

TEST(ImaTiffImageSource, SampleRangeTagsAreClippedToTheType) {
  struct Case {
    std::uint32_t minTag;
    double min;
    std::uint32_t maxTag;
    double max;
    double lo;
    double hi;
  };
  // The range -10 to 300 is cut to what 8 unsigned bits can hold, 0 to 255. A minimum of 200 above
  // a maximum of 100 makes no range, and the full one is used. A sensible 16 to 235 is kept.
  for (const Case &c : {Case{TIFFTAG_SMINSAMPLEVALUE, -10, TIFFTAG_SMAXSAMPLEVALUE, 300, 0, 255},
                        Case{TIFFTAG_MINSAMPLEVALUE, 200, TIFFTAG_MAXSAMPLEVALUE, 100, 0, 255},
                        Case{TIFFTAG_MINSAMPLEVALUE, 16, TIFFTAG_MAXSAMPLEVALUE, 235, 16, 235}}) {
    TempFile file("tiff_source_range.tif");
    // The file is opened here and not through writeLibtiff(), because the range tags must go into
    // the same directory before writeDirectory() finishes it.
    TIFF *tif = TIFFOpen(file.path.c_str(), "wl");
    ASSERT_NE(tif, nullptr);
    // TIFFSetField takes variable arguments and reads each one by the type its tag demands: a
    // double for the signed-range tags, a 16-bit integer for the older ones. Passing the wrong
    // type would make libtiff read garbage.
    if (c.minTag == TIFFTAG_SMINSAMPLEVALUE) {
      TIFFSetField(tif, c.minTag, c.min);
      TIFFSetField(tif, c.maxTag, c.max);
    } else {
      TIFFSetField(tif, c.minTag, static_cast<std::uint16_t>(c.min));
      TIFFSetField(tif, c.maxTag, static_cast<std::uint16_t>(c.max));
    }
    Layout l;
    l.samples = 1;
    l.photometric = 1;
    writeDirectory(tif, l, pattern(l));
    TIFFClose(tif);
    const DroskSmartPtr<ImaTiffImageSource> source = tiffSource(file);
    ASSERT_TRUE(source->isStatusGood()) << statusText(*source);
    const ConstDroskSmartPtr<ImaColorSpace> space = source->primaryOutput()->getColorSpace();
    EXPECT_EQ(space->minValue, c.lo);
    EXPECT_EQ(space->maxValue, c.hi);
  }
}

TEST(ImaTiffImageSource, StripFilesAreServedInTilesOfWholeStrips) {
  struct Case {
    std::uint32_t rowsPerStrip;
    std::uint32_t height;
    std::int32_t stripsPerTile;
    std::int32_t tileHeight;
  };
  // These cases agree with rounding 128 rows up to whole strips: 128 / 16 = 8 strips, 128 / 8 =
  // 16, and 128 / 100 goes up to 2. A strip of 200 rows is a tile by itself. The tile height is
  // then limited to the image, so two strips of 100 rows give 50 in a 50-row file.
  for (const Case &c : {Case{16, 1000, 8, 128}, Case{200, 1000, 1, 200}, Case{100, 50, 2, 50}, Case{8, 300, 16, 128}}) {
    SCOPED_TRACE(testing::Message() << "rows per strip " << c.rowsPerStrip << " height " << c.height);
    TempFile file("tiff_source_strips.tif");
    Layout l;
    l.width = 12;
    l.height = c.height;
    l.samples = 1;
    l.photometric = 1;
    l.rowsPerStrip = c.rowsPerStrip;
    const Bytes pixels = pattern(l);
    const DroskSmartPtr<ImaTiffImageSource> source = writtenSource(file, l, pixels);
    ASSERT_TRUE(source->isStatusGood()) << statusText(*source);
    EXPECT_EQ(source->getKernel()->getStripsPerTile(), c.stripsPerTile);
    EXPECT_EQ(source->primaryOutput()->getDefaultDataOrg()->height, c.tileHeight);
    EXPECT_EQ(renderAll(DroskSmartPtr<ImaTransform>(source.get()), 2), pixels);
  }
}

TEST(ImaTiffImageSource, WhiteIsZeroIsReadAsBlackIsZero) {
  TempFile file("tiff_source_white.tif");
  Layout l;
  l.samples = 1;
  l.photometric = 0;
  const Bytes pixels = pattern(l);
  const DroskSmartPtr<ImaTiffImageSource> source = writtenSource(file, l, pixels);
  ASSERT_TRUE(source->isStatusGood()) << statusText(*source);
  Bytes inverted = pixels;
  // Photometric 0 means that zero is white, so the expected samples are mirrored: a stored 11 must
  // come back as 244.
  for (std::uint8_t &v : inverted) v = static_cast<std::uint8_t>(255 - v);
  EXPECT_EQ(renderAll(DroskSmartPtr<ImaTransform>(source.get())), inverted);
}

TEST(ImaTiffImageSource, RecognisesBothHeadersWhateverTheName) {
  struct Case {
    Bytes head;
    bool recognised;
  };
  // The accepted files are only 8 bytes long and their directory offset points to the very end, so
  // recognition rests on the header alone. The value 0x2B marks a BigTIFF file and is turned down,
  // as are a header cut to 3 bytes and an empty file.
  for (const Case &c :
       {Case{{0x49, 0x49, 0x2A, 0x00, 8, 0, 0, 0}, true}, Case{{0x4D, 0x4D, 0x00, 0x2A, 0, 0, 0, 8}, true},
        Case{{0x49, 0x49, 0x2B, 0x00, 8, 0, 0, 0}, false}, Case{{0x4D, 0x4D, 0x00, 0x2B}, false},
        Case{{0x49, 0x49, 0x2A}, false}, Case{{}, false}}) {
    TempFile file("tiff_source_header.jpg");
    writeFile(file.path, c.head);
    drosk_platform::File stream;
    ASSERT_TRUE(stream.open(file.path, "rb"));
    ImaImageFileSource *found = tiffRecognizer(file.wide(), &stream, true);
    EXPECT_EQ(found != nullptr, c.recognised);
    if (found != nullptr) {
      EXPECT_NE(dynamic_cast<ImaTiffImageSource *>(found), nullptr);
    }
    // The recogniser returns a raw pointer, so the smart pointer takes it over to release the
    // source. Being declared last it is destroyed first, before the stream and the temporary file.
    // A null pointer is fine too.
    const DroskSmartPtr<ImaTransform> owner(found);
  }
  EXPECT_EQ(tiffRecognizer(u"missing.tif", nullptr, true), nullptr);
}

TEST(ImaTiffImageSource, RegistryMakesAnUnnamedSourceThatFailsSetUp) {
  ImaTransformRegistryEntry *entry = findTransformByShortName("TiffSource");
  ASSERT_NE(entry, nullptr);
  EXPECT_STREQ(entry->className(), "ImaTiffImageSource");
  const DroskSmartPtr<ImaTransform> made = entry->create();
  ASSERT_FALSE(made.isNull());
  // This is a plain view of the object that made owns, so made has to outlive it.
  auto *source = dynamic_cast<ImaTiffImageSource *>(made.get());
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(source->keepOpen());
  made->ensureSetUp();
  EXPECT_EQ(statusCode(*made), 130u);
  EXPECT_NE(statusText(*made).find("No filename specified in ImaTiffImagesource"), std::string::npos);
}

// A name that is not a regular file's fails the set-up at once, with the
// open's last error in the report: nothing is read from a folder, and a
// FIFO that nobody writes does not hold the open.
TEST(ImaTiffImageSource, NamesThatAreNotFilesFailTheSetUpAtOnce) {
  korvel::testing::TempDir dir;
  korvel::testing::SpecialFiles special(dir.path());
  const std::string notAFile =
      "System error code = 1920\nSystem error string = System Error 1920 occurred: The name is that of a FIFO, a "
      "device or a socket, not of a regular file";
  const std::string folder = "System error code = 21\nSystem error string = System Error 21 occurred: Is a directory";
  const struct {
    std::filesystem::path path;
    std::string report;
  } refused[] = {
      {special.fifo, notAFile},   {special.fifo_link, notAFile}, {special.socket, notAFile},
      {"/dev/null", notAFile},    {special.folder, folder},
  };
  // Every name is tried in both modes, since a source that closes its file after each read must
  // give the same report as one that holds it open.
  for (const auto &r : refused)
    for (const bool keepOpen : {true, false}) {
      const DroskSmartPtr<ImaTiffImageSource> source(new ImaTiffImageSource(r.path.u16string(), keepOpen));
      source->ensureSetUp();
      EXPECT_EQ(statusCode(*source), 130u) << r.path;
      const std::string text = statusText(*source);
      // The expected text is one unbroken string, so the system error has to follow the file name
      // directly.
      EXPECT_NE(text.find("Invalid file pointer in ImaTiffImageSourceOp.\nImage file,\"" + r.path.string() + "\"." +
                          r.report),
                std::string::npos)
          << r.path << ":\n" << text;
    }
  EXPECT_FALSE(special.released());
}

TEST(ImaTiffImageSource, RequestsTheFileLayoutCannotServeAreRefused) {
  TempFile file("tiff_source_requests.tif");
  Layout l;
  l.width = 64;
  l.height = 64;
  l.tileSize = 16;
  const Bytes pixels = pattern(l);
  const DroskSmartPtr<ImaTiffImageSource> source = writtenSource(file, l, pixels);
  ASSERT_TRUE(source->isStatusGood()) << statusText(*source);
  ImaTiffImageSourceOp &kernel = *source->getKernel();
  // One tile at a tile-aligned position is read straight into the buffer.
  ImaRectBuffer tile(*source->primaryOutput()->getDefaultDataOrg(), 16, 32, 16, 16);
  kernel.genRect(tile, 0);
  const Bytes got = chunkyOf(tile);
  // Row y of the tile is row 32 + y of the image. For y = 0 the expected bytes start at (32 * 64 +
  // 16) * 3 = 6192.
  for (std::int32_t y = 0; y < 16; ++y)
    ASSERT_EQ(0, std::memcmp(&got[std::size_t(y) * 16 * 3], &pixels[(std::size_t(32 + y) * 64 + 16) * 3], 16 * 3)) << y;
  // Column 8 lies in the middle of a 16-pixel tile, so this request would straddle two tiles.
  ImaRectBuffer shifted(*source->primaryOutput()->getDefaultDataOrg(), 8, 0, 16, 16);
  sink_test_kit::expectFailure(
      [&] { kernel.genRect(shifted, 0); }, 3,
      "Mismatch in request to ImaTiffImageSourceOp::genRect(). ImaTiffImageSourceOp::genRect() "
      "can not fill requested rect =8, 0, 16, 16");
}

TEST(ImaTiffImageSource, WithoutKeepOpenEveryReadClosesTheFile) {
  TempFile file("tiff_source_closed.tif");
  Layout l;
  const Bytes pixels = pattern(l);
  writeLibtiff(file.path, {l}, {pixels});
  const DroskSmartPtr<ImaTiffImageSource> closing = tiffSource(file, false);
  ASSERT_TRUE(closing->isStatusGood()) << statusText(*closing);
  // Set-up had to open the file to read its directory, yet the kernel is closed again by now. The
  // render below must reopen it by itself and leave it closed afterwards.
  EXPECT_FALSE(closing->getKernel()->isOpen);
  EXPECT_EQ(renderAll(DroskSmartPtr<ImaTransform>(closing.get())), pixels);
  EXPECT_FALSE(closing->getKernel()->isOpen);
  const DroskSmartPtr<ImaTiffImageSource> kept = tiffSource(file, true);
  EXPECT_TRUE(kept->getKernel()->isOpen);
  EXPECT_EQ(renderAll(DroskSmartPtr<ImaTransform>(kept.get())), pixels);
}

TEST(ImaTiffImageSource, MissingTagsFailTheSetUpWithTheirNames) {
  struct Case {
    std::uint32_t tag;
    std::uint32_t code;
    const char *text;
  };
  // Our own toolkit writes directories that libtiff would not.
  for (const Case &c :
       {Case{262, 130,
             "Bad tiff directory in ImaTiffImageSourceOp::getColorSpace - missing required tag TIFFTAG_PHOTOMETRIC."},
        Case{277, 130, "ImaTiffImageSourceOp can't get tiff tag TIFFTAG_SAMPLESPERPIXEL in file "}}) {
    TempFile file("tiff_source_missing.tif");
    Layout l;
    writeLibtiff(file.path, {l}, {pattern(l)});
    {
      // The edit is finished and closed inside its own block, before the source opens the file.
      TiffImageFile edit;
      edit.open(file.path, "r+");
      edit.getDirectory(0)->removeTag(c.tag);
      edit.close();
    }
    const DroskSmartPtr<ImaTiffImageSource> source = tiffSource(file);
    EXPECT_EQ(statusCode(*source), c.code);
    EXPECT_NE(statusText(*source).find(c.text), std::string::npos) << statusText(*source);
  }
}

// Damaged files through the whole source: a clear error or a picture,
// never a crash, a hang or a huge allocation.
TEST(ImaTiffImageSource, SeededMutationsEndInAnErrorOrAPicture) {
  TempFile good("tiff_source_mutation_base.tif");
  Layout l;
  l.width = 33;
  l.height = 21;
  l.rowsPerStrip = 4;
  l.compression = 32773;
  writeLibtiff(good.path, {l}, {pattern(l)});
  const Bytes base = fileBytes(good.path);
  // The seed is fixed and the generator's sequence is laid down by the C++ standard, so a failing
  // round comes back on every run.
  std::mt19937 random(20261217);
  for (int round = 0; round < 150; ++round) {
    Bytes bytes = base;
    // Between one and six bytes are overwritten; two changes may hit the same place or write the
    // value already there.
    const int changes = 1 + static_cast<int>(random() % 6);
    for (int i = 0; i < changes; ++i) bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random());
    // Every fifth round also cuts the file short. The new length lies between 0 and one less than
    // the full size, so an empty file is possible.
    if (round % 5 == 0) bytes.resize(random() % bytes.size());
    TempFile file("tiff_source_mutation.tif");
    writeFile(file.path, bytes);
    const DroskSmartPtr<ImaTiffImageSource> source(new ImaTiffImageSource(file.wide(), round % 2 == 0));
    // Set-up errors land in the status and skip the render, while read errors are thrown from it.
    // Only DroskError is caught, so any other exception fails the test.
    try {
      source->ensureSetUp();
      if (source->isStatusGood()) renderAll(DroskSmartPtr<ImaTransform>(source.get()));
    } catch (const DroskError &error) {
      EXPECT_NE(error.getCode(), 0u);
    }
  }
}

TEST(ImaTiffImageSource, MetadataComesFromTheSharedFileOrAFileOfItsOwn) {
  // The metadata library is initialised and its translation tables are loaded before the first
  // lookup by key.
  ASSERT_EQ(pmtInitialize(), 0);
  pmtLoadTranslationTables();
  TempFile file("tiff_source_metadata.tif");
  Layout l;
  // A width other than the default 40 shows that the value really comes from this file.
  l.width = 41;
  writeLibtiff(file.path, {l}, {pattern(l)});
  for (const bool keepOpen : {true, false}) {
    SCOPED_TRACE(keepOpen ? "open kernel" : "closed kernel");
    const DroskSmartPtr<ImaTiffImageSource> source = tiffSource(file, keepOpen);
    ASSERT_TRUE(source->isStatusGood()) << statusText(*source);
    EXPECT_EQ(source->getKernel()->isOpen, keepOpen);
    const ZnSmartPtr<PmtMetadata> item = source->getOwnMetadata(ptstring<char>("ImageContainer.Width"), 0);
    const auto *width = item.isNull() ? nullptr : dynamic_cast<const PmtMetadataT<std::uint32_t> *>(item.get());
    ASSERT_NE(width, nullptr);
    EXPECT_TRUE(width->mValueSet);
    EXPECT_EQ(width->mValue, 41u);
    // The accessor's reference to the shared file keeps it open after the
    // kernel's own close; closing the source's file lets it go.
    source->closeFile();
    EXPECT_FALSE(source->getKernel()->isOpen);
    // The render after closeFile() must open the file again, in both modes.
    EXPECT_EQ(renderAll(DroskSmartPtr<ImaTransform>(source.get())), pattern(l));
  }
}

TEST(ImaTiffImageSource, MetadataTheSinkPersistedReadsBackThroughTheSourcesAccessor) {
  ASSERT_EQ(pmtInitialize(), 0);
  const ZnSmartPtr<PmtMetadata> upstream = pmtCreateMetadataTree("");
  const auto set = [&](const char *key, auto value) {
    using Value = decltype(value);
    // The stored type is deduced from the argument, which is why the calls below spell out
    // std::string, unsigned char and float. If the type does not fit the key, the reference cast
    // throws instead of setting a wrong item.
    auto &typed = dynamic_cast<PmtMetadataT<Value> &>(*upstream->getMetadata(key, true));
    typed.mValue = value;
    typed.mValueSet = true;
  };
  set("CaptureDevice.Make", std::string("Korvel scanner"));
  set("ImageContainer.Orientation", static_cast<unsigned char>(6));
  set("CaptureConditions.ExposureTime", 0.25f);
  set("SceneContent.ImageDescription", std::string("not persisted"));
  const DroskSmartPtr<ImaRectBuffer> image(new ImaRectBuffer(40, 30, 3, PixelInterleaved,
                                                             ImaDataType(ImaDataType::UnsignedChar)));
  std::memset(image->data(), 77, 40 * 30 * 3);
  // The operation carries the metadata along with the image, so the sink finds the items on its
  // input.
  const DroskSmartPtr<ImaMetadataOperation> edits(
      new ImaMetadataOperation(DroskSmartPtr<ImaTransform>(new ImaBufferSource(image, 40, 30))));
  for (const char *key : {"CaptureDevice.Make", "ImageContainer.Orientation", "CaptureConditions.ExposureTime",
                          "SceneContent.ImageDescription"})
    edits->addMetadata(upstream->getMetadata(key, false));
  TempFile file("tiff_source_persisted.tif");
  const DroskSmartPtr<ImaTiffImageSink> sink(new ImaTiffImageSink(DroskSmartPtr<ImaTransform>(edits.get()), file.wide()));
  // Only keys on this list are written to the file. The image description is attached to the input
  // but not listed, and so the last check expects it to be absent.
  sink->metadataKeys->mutableValue() = {"CaptureDevice.Make", "ImageContainer.Orientation",
                                        "CaptureConditions.ExposureTime"};
  sink->render(DroskSmartPtr<ImaDataDesc>(), newContext());

  for (const bool keepOpen : {true, false}) {
    SCOPED_TRACE(keepOpen ? "shared file" : "file of its own");
    const DroskSmartPtr<ImaTiffImageSource> source = tiffSource(file, keepOpen);
    ASSERT_TRUE(source->isStatusGood()) << statusText(*source);
    const auto value = [&](const char *key) { return source->getOwnMetadata(ptstring<char>(key), 0); };
    // The smart pointer keeps the item alive while the raw pointer from the cast is used.
    const ZnSmartPtr<PmtMetadata> makeItem = value("CaptureDevice.Make");
    const auto *make = dynamic_cast<const PmtMetadataT<std::string> *>(makeItem.get());
    ASSERT_NE(make, nullptr);
    EXPECT_EQ(make->mValue, "Korvel scanner");
    const ZnSmartPtr<PmtMetadata> orientationItem = value("ImageContainer.Orientation");
    const auto *orientation = dynamic_cast<const PmtMetadataT<unsigned char> *>(orientationItem.get());
    ASSERT_NE(orientation, nullptr);
    EXPECT_EQ(orientation->mValue, 6);
    const ZnSmartPtr<PmtMetadata> exposureItem = value("CaptureConditions.ExposureTime");
    const auto *exposure = dynamic_cast<const PmtMetadataT<float> *>(exposureItem.get());
    ASSERT_NE(exposure, nullptr);
    EXPECT_FLOAT_EQ(exposure->mValue, 0.25f);
    EXPECT_TRUE(value("SceneContent.ImageDescription").isNull());
  }
}

TEST(ImaTiffImageSource, ViewsIntoALargerBufferAreFilledInPlace) {
  TempFile file("tiff_source_views.tif");
  Layout l;
  l.width = 12;
  l.height = 300;
  // Strips of 8 rows are served sixteen at a time, so tiles start at rows 0, 128 and 256. The
  // views below have to match these positions.
  l.rowsPerStrip = 8;
  const Bytes pixels = pattern(l);
  const DroskSmartPtr<ImaTiffImageSource> source = writtenSource(file, l, pixels);
  ASSERT_TRUE(source->isStatusGood()) << statusText(*source);
  const DroskSmartPtr<ImaRectBuffer> whole(
      new ImaRectBuffer(12, 300, 3, PixelInterleaved, ImaDataType(ImaDataType::UnsignedChar)));
  // The filler makes untouched rows recognisable, since the first tile is left out on purpose.
  std::memset(whole->data(), 0xEE, 12 * 300 * 3);
  for (const std::int32_t y : {128, 256}) {
    // The last view is shorter: min(128, 300 - 256) = 44 rows.
    const DroskSmartPtr<ImaRectBuffer> view = whole->subBuffer(ImaRect(0, y, 12, std::min(128, 300 - y)));
    // The offset must not be zero, or the test would not show that genRect() writes relative to
    // the view instead of to the start of the shared memory.
    ASSERT_NE(view->getDataOffset(), 0);
    source->getKernel()->genRect(*view, 0);
  }
  const Bytes got = chunkyOf(*whole);
  const std::size_t row = 12 * 3;
  // The first 128 * 36 = 4608 bytes must still be filler, which proves that nothing was written in
  // front of the views.
  EXPECT_EQ(Bytes(got.begin(), got.begin() + 128 * row), Bytes(128 * row, 0xEE));
  EXPECT_EQ(Bytes(got.begin() + 128 * row, got.end()), Bytes(pixels.begin() + 128 * row, pixels.end()));
}

TEST(ImaTiffImageSource, SingleStripFilesWithAndWithoutRowsPerStrip) {
  struct Case {
    std::uint32_t width;
    bool dropRowsPerStrip;
    std::int32_t tileHeight;
  };
  // A large single strip is read in the toolkit's chopped strips of 512 KB;
  // a small one without RowsPerStrip is one tile of the whole height.
  for (const Case &c : {Case{1000, false, 174}, Case{20, true, 300}}) {
    SCOPED_TRACE(testing::Message() << "width " << c.width);
    TempFile file("tiff_source_single_strip.tif");
    Layout l;
    l.width = c.width;
    l.height = 300;
    l.rowsPerStrip = 300;
    const Bytes pixels = pattern(l);
    writeLibtiff(file.path, {l}, {pixels});
    if (c.dropRowsPerStrip) {
      TiffImageFile edit;
      edit.open(file.path, "r+");
      // Tag 278 is RowsPerStrip. The standard's default for it puts the whole image into one
      // strip, which is how this file was written.
      edit.getDirectory(0)->removeTag(278);
      edit.close();
    }
    const DroskSmartPtr<ImaTiffImageSource> source = tiffSource(file);
    ASSERT_TRUE(source->isStatusGood()) << statusText(*source);
    EXPECT_EQ(source->primaryOutput()->getDefaultDataOrg()->height, c.tileHeight);
    EXPECT_EQ(renderAll(DroskSmartPtr<ImaTransform>(source.get()), 2), pixels);
  }
}

TEST(ImaTiffImageSource, AStripTheFileCannotHoldFailsTheReadWithCode15) {
  TempFile file("tiff_source_bad_strip.tif");
  Layout l;
  // Four rows to a strip make 8 strips for 30 rows. Eight offsets do not fit into the four-byte
  // value field of a directory entry, so the entry holds the position of the array, and the patch
  // below relies on that.
  l.rowsPerStrip = 4;
  writeLibtiff(file.path, {l}, {pattern(l)});
  // The first strip offset of the little-endian file points past its end.
  Bytes bytes = fileBytes(file.path);
  const auto at32 = [&](std::size_t i) {
    return static_cast<std::uint32_t>(bytes[i] | bytes[i + 1] << 8 | bytes[i + 2] << 16 | bytes[i + 3] << 24);
  };
  // Bytes 4 to 7 of a classic TIFF header hold the position of the first directory, which opens
  // with a two-byte entry count.
  const std::size_t ifd = at32(4);
  const std::size_t entries = bytes[ifd] | bytes[ifd + 1] << 8;
  for (std::size_t e = 0; e < entries; ++e) {
    // Entries are 12 bytes long and follow the count, so entry 3 starts at ifd + 38. The tag
    // number comes first and the value field lies 8 bytes in; tag 273 is StripOffsets.
    const std::size_t entry = ifd + 2 + 12 * e;
    if ((bytes[entry] | bytes[entry + 1] << 8) != 273) continue;
    const std::size_t first = at32(entry + 8);
    for (std::size_t k = 0; k < 4; ++k) bytes[first + k] = 0xFF;
  }
  writeFile(file.path, bytes);
  const DroskSmartPtr<ImaTiffImageSource> source = tiffSource(file);
  // Set-up still succeeds because the directory itself is intact; the bad offset matters only once
  // strip 0 is read.
  ASSERT_TRUE(source->isStatusGood()) << statusText(*source);
  try {
    renderAll(DroskSmartPtr<ImaTransform>(source.get()));
    ADD_FAILURE() << "the damaged strip was read";
  } catch (const DroskError &error) {
    EXPECT_EQ(error.getCode(), 15u);
    const std::string text = error.getMessage();
    EXPECT_NE(text.find("\nTiffError caught in ImaTiffImageSourceOp::genRect()."), std::string::npos) << text;
    EXPECT_NE(text.find("Read error on strip 0"), std::string::npos) << text;
    EXPECT_NE(text.find("\nImage file,\"" + file.path + "\"."), std::string::npos) << text;
  }
}

TEST(ImaTiffImageSource, AnyImageSourceFindsItWhateverTheName) {
  TempFile file("tiff_source_any.bmp");
  Layout l;
  l.bigEndian = true;
  const Bytes pixels = pattern(l);
  writeLibtiff(file.path, {l}, {pixels});
  const DroskSmartPtr<ImaAnyImageSource> any(new ImaAnyImageSource(file.wide(), true));
  ASSERT_TRUE(any->isStatusGood()) << statusText(*any);
  EXPECT_NE(dynamic_cast<ImaTiffImageSource *>(any->getFileSource().get()), nullptr);
  EXPECT_EQ(renderAll(DroskSmartPtr<ImaTransform>(any.get())), pixels);
}

TEST(ImaTiffImageSource, ClearingKeepOpenClosesTheFileAndReplacesTheKernel) {
  TempFile file("tiff_source_keep_open.tif");
  Layout l;
  const Bytes pixels = pattern(l);
  const DroskSmartPtr<ImaTiffImageSource> source = writtenSource(file, l, pixels);
  ASSERT_TRUE(source->isStatusGood()) << statusText(*source);
  // Holding the old kernel keeps it alive after the source lets it go. Its isOpen can still be
  // read then, and its address cannot be reused by the new kernel, so the pointer comparison below
  // means something.
  const DroskSmartPtr<ImaTiffImageSourceOp> first = source->getKernel();
  ASSERT_TRUE(first->isOpen);
  findSimpleAttribute<bool>(source.get(), "keep_open")->setValue(false);
  // The old kernel is closed as soon as the attribute changes, before the next set-up builds its
  // replacement.
  EXPECT_FALSE(first->isOpen);
  source->ensureSetUp();
  ASSERT_TRUE(source->isStatusGood()) << statusText(*source);
  EXPECT_NE(source->getKernel().get(), first.get());
  EXPECT_FALSE(source->getKernel()->keepOpen);
  EXPECT_EQ(renderAll(DroskSmartPtr<ImaTransform>(source.get())), pixels);
}

}  // namespace ima_tiff_image_source_test
