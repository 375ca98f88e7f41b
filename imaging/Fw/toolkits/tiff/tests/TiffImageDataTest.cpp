// Strips and tiles: layout queries, reading files libtiff wrote, writing
// files libtiff reads, chopping, fill order and separate planes.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "TiffCodec.h"
#include "TiffIO.h"
#include "TiffImage.h"
#include "TiffImageFile.h"
#include "TiffTestSupport.h"
#include "temp_dir.h"

namespace tiff_image_data_test {

using Bytes = std::vector<unsigned char>;
using tiff_test_support::LibtiffImage;

// The whole image through our reader, in the layout of patternSamples.
Bytes readAll(TiffDirectory &d, const LibtiffImage &im) {
  TiffImage *image = d.getImage();
  const std::size_t sample = im.bits / 8;
  const bool separate = im.planar == PLANARCONFIG_SEPARATE;
  // Separate planes are treated as several one-sample images laid end to end: three samples give
  // three planes of one sample, where chunky data gives one plane of three.
  const std::size_t planeSamples = separate ? 1 : im.samples;
  const std::size_t planes = separate ? im.samples : 1;
  const std::size_t rowBytes = std::size_t{im.width} * planeSamples * sample;
  const std::size_t planeBytes = rowBytes * im.height;
  // The filler makes a region that no strip or tile was copied into stand out in the comparison
  // with the expected samples.
  Bytes out(planeBytes * planes, 0xCD);
  if (!image->isTiled()) {
    // The strip height comes from the directory and not from im, because opening a file can chop a
    // large strip and change it.
    const std::uint32_t rps = d.rowsPerStrip();
    for (std::size_t p = 0; p < planes; ++p)
      for (std::uint32_t row = 0; row < im.height; row += rps) {
        const std::uint32_t strip = image->computeStrip(row, static_cast<std::uint32_t>(p));
        // The buffer takes a full strip plus 16 guard bytes, so an overrun shows up in the check
        // below even for a strip of full height.
        Bytes buffer(image->vStripSize(rps) + 16, 0xEE);
        // A size of 0 asks for the whole strip, and the return value is the number of bytes
        // decoded.
        const std::uint32_t n = image->readEncodedStrip(strip, buffer.data(), 0);
        // The last strip holds only the rows that are left: with 21 rows in strips of 4, the strip
        // at row 20 has one.
        const std::size_t rows = std::min(rps, im.height - row);
        EXPECT_EQ(n, rows * rowBytes) << strip;
        // Nothing is written past what the strip holds.
        EXPECT_TRUE(std::all_of(buffer.begin() + n, buffer.end(), [](unsigned char b) { return b == 0xEE; }));
        std::copy(buffer.begin(), buffer.begin() + rows * rowBytes, out.begin() + p * planeBytes + row * rowBytes);
      }
  } else {
    const std::uint32_t tw = d.tileWidth();
    const std::uint32_t tl = d.tileLength();
    const std::size_t tileRow = std::size_t{tw} * planeSamples * sample;
    for (std::size_t p = 0; p < planes; ++p)
      for (std::uint32_t y = 0; y < im.height; y += tl)
        for (std::uint32_t x = 0; x < im.width; x += tw) {
          Bytes tile(image->tileSize());
          // Unlike a short last strip, a tile at the edge still decodes to its full size, padding
          // included.
          EXPECT_EQ(image->readEncodedTile(image->computeTile(x, y, 0, static_cast<std::uint32_t>(p)), tile.data(), 0),
                    tile.size());
          for (std::uint32_t r = 0; r < tl && y + r < im.height; ++r) {
            // Padding beyond the right edge is dropped here, and the loop condition does the same
            // at the bottom: at width 37 the tile at x = 32 gives 5 of its 16 columns.
            const std::size_t columns = std::min(tw, im.width - x);
            std::copy(tile.begin() + r * tileRow, tile.begin() + r * tileRow + columns * planeSamples * sample,
                      out.begin() + p * planeBytes + (y + r) * rowBytes + x * planeSamples * sample);
          }
        }
  }
  return out;
}

std::string describe(const LibtiffImage &im) {
  return std::to_string(im.bits) + "-bit format " + std::to_string(im.format) + (im.tileWidth ? " tiles" : " strips") +
         (im.planar == 2 ? " planar" : " chunky") + (im.bigEndian ? " MM" : " II") +
         (im.compression == COMPRESSION_PACKBITS ? " packbits" : "");
}

std::vector<LibtiffImage> libtiffCases() {
  std::vector<LibtiffImage> cases;
  const std::pair<std::uint16_t, std::uint16_t> types[] = {
      {8, SAMPLEFORMAT_UINT}, {16, SAMPLEFORMAT_UINT}, {16, SAMPLEFORMAT_INT}, {32, SAMPLEFORMAT_IEEEFP}};
  // The loops combine four sample types with strips or tiles, chunky or separate planes, both byte
  // orders and two compressions, which makes 64 cases.
  for (const auto &type : types)
    for (const bool tiles : {false, true})
      for (const std::uint16_t planar : {PLANARCONFIG_CONTIG, PLANARCONFIG_SEPARATE})
        for (const bool big : {false, true})
          for (const std::uint16_t compression : {COMPRESSION_NONE, COMPRESSION_PACKBITS}) {
            LibtiffImage im;
            // Neither 37 nor 21 is a multiple of 16, and 21 is not one of 4, so tiles are cut at
            // the right and bottom and the last strip is short.
            im.width = 37;
            im.height = 21;
            im.bits = type.first;
            im.format = type.second;
            im.planar = planar;
            im.bigEndian = big;
            im.compression = compression;
            im.rowsPerStrip = 4;
            if (tiles) {
              im.tileWidth = 16;
              im.tileLength = 16;
            }
            cases.push_back(im);
          }
  return cases;
}

// A directory of a new memory file with the given layout.
struct NewImage {
  // The buffer is declared before the file so that it is built first and destroyed last, since the
  // file works on this memory for as long as it is open.
  Bytes buffer = Bytes(1 << 16);
  TiffImageFile file;
  // The directory is reached through the file and must not be used once that file is gone.
  TiffDirectory *d = nullptr;
  NewImage(std::uint32_t width, std::uint32_t length, std::uint16_t samples, std::uint16_t planar,
           std::uint32_t rowsPerStrip, const char *mode = "w") {
    file.openMemory(buffer.data(), static_cast<std::uint32_t>(buffer.size()), mode);
    d = file.createMainDirectory();
    // The arguments are tag, field type, count and value, with type 4 a 32-bit LONG and type 3 a
    // 16-bit SHORT.
    d->setTag(TiffTagEntryT<unsigned int>(256, 4, 1, width));
    d->setTag(TiffTagEntryT<unsigned int>(257, 4, 1, length));
    d->setTag(TiffTagEntryT<unsigned short>(258, 3, 1, 8));
    // One sample is stored as greyscale with black at zero (1), more than one as RGB (2).
    d->setTag(TiffTagEntryT<unsigned short>(262, 3, 1, samples == 1 ? 1 : 2));
    d->setTag(TiffTagEntryT<unsigned short>(277, 3, 1, samples));
    d->setTag(TiffTagEntryT<unsigned int>(278, 4, 1, rowsPerStrip));
    // Here 1 keeps the samples of a pixel together and 2 stores each sample in a plane of its own.
    d->setTag(TiffTagEntryT<unsigned short>(284, 3, 1, planar));
  }
};


TEST(TiffImageData, ReadsWhatLibtiffWrote) {
  korvel::testing::TempDir dir;
  int index = 0;
  for (const LibtiffImage &im : libtiffCases()) {
    const std::string name = (dir / ("case" + std::to_string(index++) + ".tif")).string();
    const Bytes expected = tiff_test_support::writeWithLibtiff(name, im);
    // Plain "r" reads through a mapping and "rm" turns it off, so both read paths must give the
    // same samples.
    for (const char *mode : {"r", "rm"}) {
      TiffImageFile file;
      file.open(name, mode);
      // This must stop the test on failure, because the next line takes directory 0.
      ASSERT_EQ(file.numberOfDirectories(), 1u) << describe(im);
      EXPECT_EQ(readAll(*file.getDirectory(0), im), expected) << describe(im) << " " << mode;
      file.close();
    }
  }
}

TEST(TiffImageData, WritesWhatLibtiffReads) {
  korvel::testing::TempDir dir;
  int index = 0;
  // These are the stored tag values: 1 is uncompressed and 32773 is PackBits.
  for (const std::uint16_t compression : {1, 32773})
    for (const bool tiles : {false, true})
      for (const char *mode : {"w", "wb"}) {
        const std::string name = (dir / ("ours" + std::to_string(index++) + ".tif")).string();
        LibtiffImage im;
        im.width = 37;
        im.height = 21;
        im.bits = 16;
        im.rowsPerStrip = 8;
        const Bytes samples = tiff_test_support::patternSamples(im);
        // Three samples of two bytes make a row of 37 pixels 222 bytes long.
        const std::size_t rowBytes = std::size_t{im.width} * 3 * 2;
        {
          TiffImageFile file;
          file.open(name, mode);
          TiffDirectory *d = file.createMainDirectory();
          d->setTag(TiffTagEntryT<unsigned int>(256, 4, 1, im.width));
          d->setTag(TiffTagEntryT<unsigned int>(257, 4, 1, im.height));
          d->setTag(TiffTagEntryT<std::vector<unsigned short>>(258, 3, 3, {16, 16, 16}));
          d->setTag(TiffTagEntryT<unsigned short>(259, 3, 1, compression));
          d->setTag(TiffTagEntryT<unsigned short>(262, 3, 1, 2));
          d->setTag(TiffTagEntryT<unsigned short>(277, 3, 1, 3));
          d->setTag(TiffTagEntryT<unsigned short>(284, 3, 1, 1));
          if (tiles) {
            d->setTag(TiffTagEntryT<unsigned int>(322, 4, 1, 16));
            d->setTag(TiffTagEntryT<unsigned int>(323, 4, 1, 16));
          } else {
            d->setTag(TiffTagEntryT<unsigned int>(278, 4, 1, im.rowsPerStrip));
          }
          TiffImage *image = d->getImage();
          // The "b" in the mode asks for a big-endian file.
          const bool swapped = std::string(mode) == "wb";
          auto fileOrder = [&](Bytes bytes) {
            // The encoder takes samples already in the byte order of the file, so each 16-bit pair
            // is exchanged first; libtiff turns them back when it reads. The lambda takes its
            // argument by value, which leaves the samples intact for the final comparison.
            if (swapped)
              for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
            return bytes;
          };
          if (!tiles) {
            for (std::uint32_t strip = 0; strip * im.rowsPerStrip < im.height; ++strip) {
              // With 21 rows in strips of 8 this gives 8, 8 and 5 rows, so the last strip passes 5
              // * 222 = 1110 bytes.
              const std::size_t rows = std::min(im.rowsPerStrip, im.height - strip * im.rowsPerStrip);
              const Bytes part = fileOrder(Bytes(samples.begin() + strip * im.rowsPerStrip * rowBytes,
                                                 samples.begin() + (strip * im.rowsPerStrip + rows) * rowBytes));
              EXPECT_EQ(image->writeEncodedStrip(strip, part.data(), static_cast<std::uint32_t>(part.size())),
                        static_cast<std::int32_t>(part.size()));
            }
          } else {
            for (std::uint32_t y = 0; y < im.height; y += 16)
              for (std::uint32_t x = 0; x < im.width; x += 16) {
                // A tile is written at its full 16 * 16 * 6 = 1536 bytes, and the zeros stay as
                // padding where it reaches past the image.
                Bytes tile(16 * 16 * 6, 0);
                for (std::uint32_t r = 0; r < 16 && y + r < im.height; ++r) {
                  const std::size_t columns = std::min<std::uint32_t>(16, im.width - x);
                  std::copy(samples.begin() + (y + r) * rowBytes + x * 6,
                            samples.begin() + (y + r) * rowBytes + (x + columns) * 6, tile.begin() + r * 16 * 6);
                }
                tile = fileOrder(tile);
                EXPECT_EQ(image->writeEncodedTile(image->computeTile(x, y, 0, 0), tile.data(),
                                                  static_cast<std::uint32_t>(tile.size())),
                          static_cast<std::int32_t>(tile.size()));
              }
          }
          image->flush();
          // The file is closed before libtiff opens it below, so that what is read is the finished
          // file.
          file.close();
        }
        TIFF *tif = TIFFOpen(name.c_str(), "r");
        ASSERT_NE(tif, nullptr);
        std::uint16_t stored = 0;
        // Matching pixels alone would not show that the requested compression was used, so the
        // stored tag is checked as well.
        TIFFGetField(tif, TIFFTAG_COMPRESSION, &stored);
        EXPECT_EQ(stored, compression);
        Bytes rgb(samples.size());
        if (!tiles) {
          for (std::uint32_t row = 0; row < im.height; ++row)
            ASSERT_EQ(TIFFReadScanline(tif, rgb.data() + row * rowBytes, row, 0), 1);
        } else {
          Bytes tile(static_cast<std::size_t>(TIFFTileSize(tif)));
          for (std::uint32_t y = 0; y < im.height; y += 16)
            for (std::uint32_t x = 0; x < im.width; x += 16) {
              // TIFFReadTile returns -1 on failure and otherwise the byte count of the whole tile,
              // padding included, which the copy below crops.
              ASSERT_GT(TIFFReadTile(tif, tile.data(), x, y, 0, 0), 0);
              for (std::uint32_t r = 0; r < 16 && y + r < im.height; ++r) {
                const std::size_t columns = std::min<std::uint32_t>(16, im.width - x);
                std::copy(tile.begin() + r * 16 * 6, tile.begin() + r * 16 * 6 + columns * 6,
                          rgb.begin() + (y + r) * rowBytes + x * 6);
              }
            }
        }
        EXPECT_EQ(rgb, samples) << compression << (tiles ? " tiles " : " strips ") << mode;
        TIFFClose(tif);
      }
}

TEST(TiffImageData, ASingleLargeStripIsChoppedWhenRead) {
  korvel::testing::TempDir dir;
  const std::string name = (dir / "grey.tif").string();
  LibtiffImage im;
  im.width = 1000;
  im.height = 1000;
  im.samples = 1;
  im.photometric = PHOTOMETRIC_MINISBLACK;
  // All 1000 rows go into a single strip of 1,000,000 bytes.
  im.rowsPerStrip = 1000;
  const Bytes expected = tiff_test_support::writeWithLibtiff(name, im);
  {
    TiffImageFile file;
    file.open(name, "r");
    TiffDirectory *d = file.getDirectory(0);
    // The reader presents the one strip as two: 524 rows of 1000 bytes, then the remaining 476.
    EXPECT_EQ(d->stripByteCounts(), (std::vector<std::uint32_t>{524000, 476000}));
    // The second piece starts right where the first ends, since chopping changes only how the
    // directory describes the bytes and not where they lie.
    EXPECT_EQ(d->stripOffsets()[1], d->stripOffsets()[0] + 524000);
    EXPECT_EQ(d->rowsPerStrip(), 524u);
    EXPECT_EQ(readAll(*d, im), expected);
  }
  TiffImageFile unchopped;
  // The letter "c" switches chopping off, and the directory then shows the strip as it was stored.
  unchopped.open(name, "rc");
  EXPECT_EQ(unchopped.getDirectory(0)->stripByteCounts(), (std::vector<std::uint32_t>{1000000}));
}

TEST(TiffImageData, LayoutQueries) {
  NewImage strips(100, 100, 1, 1, 16);
  TiffImage *image = strips.d->getImage();
  // A partial strip counts as one: 100 rows at 16 each make six full strips and one of 4 rows.
  EXPECT_EQ(image->numberOfStrips(), 7u);
  EXPECT_EQ(image->stripSize(), 1600u);
  EXPECT_EQ(image->computeStrip(99, 5), 6u);  // contiguous samples ignore the sample
  // This largest 32-bit value means that the whole image is one strip. Rounding up in 32 bits by
  // adding it less one to 100 would wrap to 98 and give zero strips, so the count must avoid that
  // sum.
  strips.d->setTag(TiffTagEntryT<unsigned int>(278, 4, 1, 4294967295u));
  EXPECT_EQ(strips.d->numberOfStrips(), 1u);
  // An image without rows has no strips, even with the strip height still at its largest value.
  strips.d->setTag(TiffTagEntryT<unsigned int>(257, 4, 1, 0));
  EXPECT_EQ(strips.d->numberOfStrips(), 0u);
  // Tile queries on a strip directory raise an error and do not return zero, which a caller could
  // take for a size.
  EXPECT_TIFF_ERROR(strips.d->tileRowSize(), 1, "No tile row size for strip image");
  EXPECT_TIFF_ERROR(strips.d->numberOfTiles(), 1, "No number of tiles for strip image");
  EXPECT_TIFF_ERROR(strips.d->vTileSize(1), 1, "vTileSize for strip image");

  NewImage ycbcr(100, 100, 3, 1, 16);
  ycbcr.d->setTag(TiffTagEntryT<unsigned short>(262, 3, 1, 6));
  ycbcr.d->setTag(TiffTagEntryT<std::vector<unsigned short>>(530, 3, 2, {2, 2}));
  // With 2 x 2 subsampling, 16 rows of 100 need 1600 luma bytes and two chroma blocks of 50 x 8,
  // so 1600 + 800 = 2400.
  EXPECT_EQ(ycbcr.d->vStripSize(16), 2400u);
  // A subsampling factor of zero would be a divisor in the size computation, so it has to come out
  // as an error.
  ycbcr.d->setTag(TiffTagEntryT<std::vector<unsigned short>>(530, 3, 2, {2, 0}));
  EXPECT_EQ(tiff_test_support::raisedBy([&] { ycbcr.d->vStripSize(16); }).getCode(), 1);

  NewImage planar(10, 10, 3, 2, 4);
  TiffImage *planes = planar.d->getImage();
  // With separate planes a scanline covers one sample only, 10 bytes and not 30.
  EXPECT_EQ(planar.d->scanlineSize(), 10u);
  // Ten rows at 4 per strip need three strips in each plane, and three planes make nine.
  EXPECT_EQ(planes->numberOfStrips(), 9u);
  // Strip numbers run through one plane after another: row 9 is in strip 2 of its plane, and
  // sample 2 adds 2 * 3, which gives 8.
  EXPECT_EQ(planes->computeStrip(9, 2), 8u);
  // Valid samples are 0 to 2. With separate planes the sample selects the strip, so it is checked
  // here, although it is ignored for contiguous data.
  EXPECT_TIFF_ERROR(planes->computeStrip(0, 3), 1, "3, Sample out of range, max 3");

  NewImage tiled(100, 40, 3, 2, 4);
  tiled.d->setTag(TiffTagEntryT<unsigned int>(322, 4, 1, 32));
  tiled.d->setTag(TiffTagEntryT<unsigned int>(323, 4, 1, 16));
  EXPECT_EQ(tiled.d->tileRowSize(), 32u);
  // Partial tiles count on both axes: 100 / 32 rounds up to 4 across, 40 / 16 to 3 down, times
  // three planes.
  EXPECT_EQ(tiled.d->numberOfTiles(), 4u * 3 * 3);
  EXPECT_EQ(tiled.d->vTileSize(16), 512u);
  // The rows-per-strip tag from the constructor is still set, but the tile tags decide, and strip
  // queries are refused.
  EXPECT_TIFF_ERROR(tiled.d->scanlineSize(), 1, "No scanline size for tile image");
  EXPECT_TIFF_ERROR(tiled.d->vStripSize(1), 1, "No vStripsize for tile image");
  EXPECT_TIFF_ERROR(tiled.d->numberOfStrips(), 1, "No number of strips for tile image");
  TiffImage *tiles = tiled.d->getImage();
  EXPECT_TRUE(tiles->isTiled());
  // Sample 2 skips two planes of 12 tiles, y = 20 skips one row of 4 and x = 40 one more tile,
  // which gives tile 29.
  EXPECT_EQ(tiles->computeTile(40, 20, 0, 2), 12u * 2 + 4 + 1);
  EXPECT_EQ(tiles->tileSize(), 512u);
}

TEST(TiffImageData, ATileTagInAnyDirectoryMakesLaterImagesTiles) {
  // A strip directory alone makes a strip image.
  NewImage alone(8, 8, 1, 1, 8);
  EXPECT_FALSE(alone.d->getImage()->isTiled());
  // Once another directory of the file holds a tile size, the same directory
  // is taken for tiles, which it cannot describe.
  NewImage mixed(8, 8, 1, 1, 8);
  TiffDirectory *second = mixed.file.createMainDirectory();
  second->setTag(TiffTagEntryT<unsigned int>(322, 4, 1, 16));
  // The second directory's tag does not stand in for this one's: the tile size is looked up in the
  // directory whose image is asked for.
  EXPECT_TIFF_ERROR(mixed.d->getImage(), 3003, "Tag 323 not found.");
  // After the failure the same directory can be asked again, and it gives a tile image once it has
  // both tile tags of its own.
  mixed.d->setTag(TiffTagEntryT<unsigned int>(322, 4, 1, 16));
  mixed.d->setTag(TiffTagEntryT<unsigned int>(323, 4, 1, 16));
  EXPECT_TRUE(mixed.d->getImage()->isTiled());
}

TEST(TiffImageData, WritingChecksItsPreconditions) {
  // Four columns and two rows per strip make a strip 8 bytes long and the image two strips high.
  NewImage contiguous(4, 4, 1, 1, 2);
  TiffImage *image = contiguous.d->getImage();
  const Bytes rows(8, 1);
  EXPECT_EQ(image->writeEncodedStrip(0, rows.data(), 8), 8);
  EXPECT_EQ(image->writeEncodedStrip(1, rows.data(), 8), 8);
  // One strip past the end grows the image.
  EXPECT_EQ(image->writeEncodedStrip(2, rows.data(), 8), 8);
  EXPECT_EQ(contiguous.d->stripOffsets().size(), 3u);
  // The byte counts must grow along with the offsets, as the two tags are read in parallel, one
  // entry for each strip.
  EXPECT_EQ(contiguous.d->getTag(279)->count(), 3u);
  image->flush();
  // A second flush with nothing written in between raises an error, so a caller should flush once
  // after its writes.
  EXPECT_TIFF_ERROR(image->flush(), 1, "Failed to flush out image data.");

  NewImage separate(4, 4, 2, 2, 2);
  // Two planes of two strips use numbers 0 to 3, so 4 is one past the end. Growing is refused
  // because the second plane's strips start at number 2 and would all have to be renumbered.
  EXPECT_TIFF_ERROR(separate.d->getImage()->writeEncodedStrip(4, rows.data(), 8), 1,
                    "Can not grow image by strips when using separate planes");

  NewImage noPlanar(4, 4, 1, 1, 2);
  noPlanar.d->removeTag(284);
  // The message starts with a bare colon because a memory file has no name to put before it.
  EXPECT_TIFF_ERROR(noPlanar.d->getImage()->writeEncodedStrip(0, rows.data(), 8), 1003,
                    ": Must set \"PlanarConfiguration\" before writing data");

  NewImage unsupported(4, 4, 1, 1, 2);
  unsupported.d->setTag(TiffTagEntryT<unsigned short>(259, 3, 1, 5));
  // The compression is checked when the image is created, so an unsupported one fails before any
  // strip is touched.
  EXPECT_TIFF_ERROR(unsupported.d->getImage(), 1, ": Unsupported tiff compression in file ;");
}

TEST(TiffImageData, AReadOnlyFileRefusesWrites) {
  korvel::testing::TempDir dir;
  const std::string name = (dir / "ro.tif").string();
  tiff_test_support::writeWithLibtiff(name, {});
  TiffImageFile file;
  file.open(name, "r");
  const Bytes rows(64, 1);
  // The write is refused although the strip number is valid, and the error carries the file name.
  EXPECT_TIFF_ERROR(file.getDirectory(0)->getImage()->writeEncodedStrip(0, rows.data(), 42), 1,
                    (name + ": File not open for writing").c_str());
  // The image has strips 0 to 2. The null buffer does no harm here, since the strip number is
  // rejected before anything is decoded.
  EXPECT_TIFF_ERROR(file.getDirectory(0)->getImage()->readEncodedStrip(3, nullptr, 0), 1, "3: Strip out of range, max 3");
}

TEST(TiffImageData, FillOrderTwoIsBitReversed) {
  korvel::testing::TempDir dir;
  const std::string name = (dir / "lsb.tif").string();
  LibtiffImage im;
  im.samples = 1;
  im.photometric = PHOTOMETRIC_MINISBLACK;
  const Bytes expected = tiff_test_support::patternSamples(im);
  {
    // The raw bytes as a least-significant-bit-first writer leaves them.
    Bytes reversed(expected);
    for (unsigned char &b : reversed) {
      unsigned char r = 0;
      // Bit 0 moves to bit 7, bit 1 to bit 6 and so on, so 0x06 becomes 0x60.
      for (int bit = 0; bit < 8; ++bit)
        if (b & (1 << bit)) r = static_cast<unsigned char>(r | (0x80 >> bit));
      b = r;
    }
    TIFF *tif = TIFFOpen(name.c_str(), "w");
    ASSERT_NE(tif, nullptr);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, im.width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, im.height);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tif, TIFFTAG_FILLORDER, FILLORDER_LSB2MSB);
    // One strip holds the whole image, so the single raw write below and the read of strip 0 each
    // cover all of it.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, im.height);
    // The raw call stores the bytes as given, so the reversal done above is what ends up in the
    // file.
    TIFFWriteRawStrip(tif, 0, reversed.data(), static_cast<tmsize_t>(reversed.size()));
    TIFFClose(tif);
  }
  TiffImageFile file;
  file.open(name, "r");
  TiffDirectory *d = file.getDirectory(0);
  EXPECT_EQ(d->fillOrder(), 2);
  Bytes out(expected.size());
  EXPECT_EQ(d->getImage()->readEncodedStrip(0, out.data(), 0), expected.size());
  EXPECT_EQ(out, expected);
  // Reversed bytes cannot come straight from the mapped view.
  EXPECT_TRUE(d->getImage()->codec()->ownsRawBuffer());
  // A reader that takes least significant bits first reads them as they are.
  TiffImageFile lsb;
  lsb.open(name, "rL");
  lsb.getDirectory(0)->getImage()->readEncodedStrip(0, out.data(), 0);
  // The buffer still held the right samples from the first read, so a difference also shows that
  // this read did write to it.
  EXPECT_NE(out, expected);
  EXPECT_FALSE(lsb.getDirectory(0)->getImage()->codec()->ownsRawBuffer());
}

TEST(TiffImageData, MappedReadsDecodeFromTheView) {
  korvel::testing::TempDir dir;
  const std::string name = (dir / "mapped.tif").string();
  const Bytes expected = tiff_test_support::writeWithLibtiff(name, {});
  TiffImageFile file;
  file.open(name, "r");
  TiffImage *image = file.getDirectory(0)->getImage();
  Bytes out(42);
  EXPECT_EQ(image->readEncodedStrip(0, out.data(), 0), 42u);
  EXPECT_FALSE(image->codec()->ownsRawBuffer());
  const unsigned char *base = file.io()->mappedBase();
  // A null base has to stop the test here, because the next check adds an offset to it.
  ASSERT_NE(base, nullptr);
  // Uncompressed data needs no copy: the codec's raw pointer is the strip's own place in the
  // mapping, so it must not outlive the open file.
  EXPECT_EQ(image->codec()->rawBuffer(), base + file.getDirectory(0)->stripOffsets()[0]);
  EXPECT_TRUE(std::equal(out.begin(), out.end(), expected.begin()));
  // A size caps what is decoded.
  Bytes part(10, 0xEE);
  // Strip 1 starts at byte 42 of the image, and a nonzero size of 5 stops decoding there, leaving
  // the sixth byte of the buffer untouched.
  EXPECT_EQ(image->readEncodedStrip(1, part.data(), 5), 5u);
  EXPECT_TRUE(std::equal(part.begin(), part.begin() + 5, expected.begin() + 42));
  EXPECT_EQ(part[5], 0xEE);
}

// A raw buffer lent to the codec holds what it can: a strip or tile larger
// than it is refused, since the buffer is not the codec's to replace; one
// that fits is read into it.
TEST(TiffImageData, ALentRawBufferTooSmallForTheUnitIsRefused) {
  korvel::testing::TempDir dir;
  LibtiffImage tiled;
  tiled.width = 32;
  tiled.height = 32;
  tiled.tileWidth = 16;
  tiled.tileLength = 16;
  for (const LibtiffImage &im : {LibtiffImage(), tiled}) {
    const bool tiles = im.tileWidth != 0;
    const std::string name = (dir / (tiles ? "tiles.tif" : "strips.tif")).string();
    const Bytes expected = tiff_test_support::writeWithLibtiff(name, im);
    // Four bytes are too few for either unit, while 4096 hold both the 42 byte strip and the 768
    // byte tile.
    Bytes small(4), large(4096);
    TiffImageFile file;
    // Mapping is turned off so that the data really passes through the raw buffer; with a mapping
    // the codec can point into the view instead.
    file.open(name, "rm");
    TiffImage *image = file.getDirectory(0)->getImage();
    Bytes out(tiles ? image->tileSize() : image->vStripSize(im.rowsPerStrip));
    const auto read = [&] {
      return tiles ? image->readEncodedTile(1, out.data(), 0) : image->readEncodedStrip(1, out.data(), 0);
    };
    // The last argument says that the codec does not own the memory, so it may neither free nor
    // replace it.
    image->codec()->setRawBuffer(small.data(), static_cast<std::uint32_t>(small.size()), false);
    EXPECT_TIFF_ERROR(read(), 1,
                      (name + (tiles ? ": Data buffer too small to hold tile 1" : ": Data buffer too small to hold strip 1"))
                          .c_str());
    // The refusal leaves the loan in place, with the codec still pointing to the small buffer.
    EXPECT_EQ(image->codec()->rawBuffer(), small.data());

    image->codec()->setRawBuffer(large.data(), static_cast<std::uint32_t>(large.size()), false);
    EXPECT_EQ(read(), out.size());
    EXPECT_EQ(image->codec()->rawBuffer(), large.data()) << "read into the lent buffer";
    // Strip 1 follows strip 0 directly in the expected rows, so it starts out.size() bytes in. A
    // tile's rows are not adjacent there, which is why tiles are left out.
    if (!tiles) EXPECT_TRUE(std::equal(out.begin(), out.end(), expected.begin() + out.size()));
    // The loan is ended so that the codec keeps no pointer into a local vector.
    image->codec()->setRawBuffer(nullptr, 0, false);
  }
}

TEST(TiffImageData, ShortStripFieldsAreReadAsLongVectors) {
  Bytes buffer(1024);
  std::uint32_t used = 0;
  {
    TiffImageFile file;
    file.openMemory(buffer.data(), 1024, "wb");
    const unsigned char pixels[4] = {10, 20, 30, 40};
    // The pixels are placed by hand right after the 8 byte header, and the strip offset 8 and byte
    // count 4 set below describe that place.
    file.io()->seek(8, 0);
    ASSERT_EQ(file.io()->write(pixels, 4), 4u);
    TiffDirectory *d = file.createMainDirectory();
    d->setTag(TiffTagEntryT<unsigned short>(256, 3, 1, 2));
    d->setTag(TiffTagEntryT<unsigned short>(257, 3, 1, 2));
    d->setTag(TiffTagEntryT<unsigned short>(258, 3, 1, 8));
    d->setTag(TiffTagEntryT<unsigned short>(273, 3, 1, 8));
    d->setTag(TiffTagEntryT<unsigned short>(279, 3, 1, 4));
    // Closing reports how many bytes of the buffer the file takes up, and the second open is given
    // just that many.
    file.close(&used);
  }
  TiffImageFile file;
  // The mode names no byte order although the file was written big-endian, because the reader
  // takes the order from the header.
  file.openMemory(buffer.data(), used, "r");
  TiffDirectory *d = file.getDirectory(0);
  EXPECT_EQ(d->imageWidth(), 2u);
  // The field was written as SHORT (3) but comes back as LONG (4), so code that uses strip offsets
  // has one type to deal with.
  EXPECT_EQ(d->getTag(273)->type(), 4);
  EXPECT_EQ(d->stripOffsets(), (std::vector<std::uint32_t>{8}));
  EXPECT_EQ(d->stripByteCounts(), (std::vector<std::uint32_t>{4}));
  Bytes out(4);
  // The file sets no rows per strip, samples per pixel or compression, so the defaults must make
  // it one plain strip of 2 x 2 bytes.
  EXPECT_EQ(d->getImage()->readEncodedStrip(0, out.data(), 0), 4u);
  EXPECT_EQ(out, (Bytes{10, 20, 30, 40}));
}

}  // namespace tiff_image_data_test
