/*
 * Tests the JTIFF reader and writer on three kinds of file: those JTIFF writes itself, those
 * libtiff writes, and those HandTiff lays out byte by byte to reach odd or refused layouts.
 * Reading goes through openRead, Read_Tags and tagsRead to readStrip; writing goes through
 * openWrite, writeTags and writeData to close. The parameterised tests run once for each byte
 * order, and the files live in a temporary folder made by each test.
 */
#include <gtest/gtest.h>
#include <tiffio.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DroskPlatform.h"
#include "JTIFF.h"
#include "special_files.h"
#include "temp_dir.h"

namespace {

using Bytes = std::vector<unsigned char>;

// A TIFF file laid out by hand, in either byte order.
struct HandTiff {
  char order;
  // The whole file image. It starts as the 8-byte header and grows as fields are put beyond its
  // end.
  Bytes bytes;

  // The header is the order letter twice, the magic number 42 and the offset of the first
  // directory, 8. The order member must be set before put16 and put32 run, as they lay out their
  // bytes by it.
  explicit HandTiff(char o) : order(o), bytes(8, 0) {
    bytes[0] = bytes[1] = static_cast<unsigned char>(o);
    put16(2, 42);
    put32(4, 8);
  }
  // Writes the low size bytes of v at the given offset, filling any gap before it with zeros, so
  // fields can be put in any sequence. The value 0x0102 in two bytes becomes 01 02 for 'M' and 02
  // 01 for 'I'.
  void put(std::size_t at, std::uint32_t v, int size) {
    if (bytes.size() < at + size) bytes.resize(at + size, 0);
    for (int i = 0; i < size; ++i) bytes[at + (order == 'M' ? size - 1 - i : i)] = static_cast<unsigned char>(v >> (8 * i));
  }
  void put16(std::size_t at, std::uint32_t v) { put(at, v, 2); }
  void put32(std::size_t at, std::uint32_t v) { put(at, v, 4); }
  // Directory at 8; a SHORT with count 1 or 2 sits left in the value field.
  struct Entry {
    std::uint16_t tag, type;
    // The value is the raw field of the entry: the datum itself when it fits four bytes, otherwise
    // the file offset of the data.
    std::uint32_t count, value;
  };
  void directory(const std::vector<Entry> &entries) {
    put16(8, static_cast<std::uint32_t>(entries.size()));
    std::size_t at = 10;
    for (const Entry &e : entries) {
      put16(at, e.tag);
      put16(at + 2, e.type);
      put32(at + 4, e.count);
      // Matters for 'M' only: written as 32 bits, the SHORT 8 would be 00 00 00 08, and a reader
      // taking the first two bytes would see 0.
      if (e.type == 3 && e.count == 1)
        put16(at + 8, e.value);
      else
        put32(at + 8, e.value);
      // A directory entry takes 12 bytes: tag, type, count and value.
      at += 12;
    }
    // A next-directory offset of 0 ends the chain.
    put32(at, 0);
  }
  std::string save(const korvel::testing::TempDir &dir, const std::string &name) const {
    return dir.write(name, std::string(bytes.begin(), bytes.end())).string();
  }
};

// An 8-bit grey image of width 4 and the given rows, pixels at 512.
std::vector<HandTiff::Entry> greyEntries(std::uint32_t rows) {
  // Tests change entries by position: index 5 is the strip offset (273) and index 7, the last, the
  // strip byte count (279). Rows per strip (278) is left out for tests to add. The eight entries
  // end at byte 110, well before the pixels at 512.
  return {{256, 4, 1, 4}, {257, 4, 1, rows}, {258, 3, 1, 8}, {259, 3, 1, 1}, {262, 3, 1, 1},
          {273, 4, 1, 512}, {277, 3, 1, 1}, {279, 4, 1, 4 * rows}};
}

// Steps by 7 modulo 256, so neighbouring bytes differ and a shifted or swapped read shows up.
Bytes pattern(std::size_t n, int seed) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<unsigned char>(i * 7 + seed);
  return b;
}

Bytes fileBytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

class JTIFFByteOrderTest : public ::testing::TestWithParam<char> {};

TEST_P(JTIFFByteOrderTest, WrittenRgbFileHasTheFixedLayoutAndReadsBack) {
  korvel::testing::TempDir dir;
  const std::string path = (dir / "eye.tif").string();
  // 10 columns * 4 rows * 3 samples = 120 bytes.
  const Bytes pixels = pattern(120, 3);
  {
    JTIFF out;
    out.byteOrder = GetParam();
    out.imageWidth = 10;
    out.imageLength = 4;
    out.bitsPerSample = 8;
    out.samplesPerPixel = 3;
    out.maxSampleValue = 255;
    ASSERT_TRUE(out.openWrite(path.c_str()));
    ASSERT_TRUE(out.writeTags());
    EXPECT_EQ(out.stripByteCounts, 120u);
    EXPECT_EQ(out.rowsPerStrip, 4u);
    // The pixels start at a fixed offset, so the file is 2048 + 120 bytes long.
    EXPECT_EQ(out.stripOffsets, 2048u);
    ASSERT_TRUE(out.writeData(pixels.data(), pixels.size()));
    out.close();
  }
  const Bytes file = fileBytes(path);
  ASSERT_EQ(file.size(), 2048u + 120u);
  EXPECT_EQ(Bytes(file.begin() + 2048, file.end()), pixels);
  EXPECT_EQ(file[0], static_cast<unsigned char>(GetParam()));

  JTIFF in;
  ASSERT_TRUE(in.openRead(path.c_str()));
  EXPECT_EQ(in.byteOrder, GetParam());
  EXPECT_EQ(in.ifdOffset, 8u);
  EXPECT_EQ(in.read16(8), 16u);  // entry count
  // Entries start at byte 10, so this is the thirteenth, the strip byte count; its value field
  // lies 8 bytes further on.
  EXPECT_EQ(in.read16(10 + 12 * 12), 279u);
  EXPECT_EQ(in.read32(10 + 12 * 12 + 8), 120u);
  // Three SHORTs take six bytes and don't fit a value field, so the bits per sample and the
  // largest sample values lie apart, at 1024 and 1036.
  EXPECT_EQ(in.read16(1024), 8u);
  EXPECT_EQ(in.read16(1036), 255u);
  // The result is 0 here and for refused directories too, so success has to be taken from
  // tagsRead.
  EXPECT_EQ(in.Read_Tags(), 0u);
  ASSERT_TRUE(in.tagsRead());
  EXPECT_EQ(in.imageWidth, 10u);
  EXPECT_EQ(in.imageLength, 4u);
  EXPECT_EQ(in.samplesPerPixel, 3u);
  EXPECT_EQ(in.bitsPerPixel, 24u);
  // 10 pixels of 24 bits make 30 bytes.
  EXPECT_EQ(in.rowBytes, 30u);
  EXPECT_EQ(in.imageKind, JTIFF::kRgb8);
  EXPECT_EQ(in.stripsPerImage, 1u);
  EXPECT_EQ(in.stripByteCountTable, std::vector<std::uint32_t>{120});
  EXPECT_EQ(in.maxSampleTable, (std::vector<std::uint16_t>{255, 255, 255}));
  Bytes back(120);
  ASSERT_TRUE(in.readStrip(back.data(), back.size(), 0));
  EXPECT_EQ(back, pixels);
  EXPECT_FALSE(in.readStrip(back.data(), back.size() - 1, 0));  // buffer too small
  EXPECT_FALSE(in.readStrip(back.data(), back.size(), 1));      // no such strip

  // libtiff reads the same image.
  TIFF *tif = TIFFOpen(path.c_str(), "r");
  ASSERT_NE(tif, nullptr);
  std::uint32_t width = 0, rowsPerStrip = 0;
  std::uint16_t samples = 0;
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
  TIFFGetField(tif, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
  EXPECT_EQ(width, 10u);
  EXPECT_EQ(samples, 3u);
  EXPECT_EQ(rowsPerStrip, 4u);
  Bytes decoded(120);
  EXPECT_EQ(TIFFReadEncodedStrip(tif, 0, decoded.data(), 120), 120);
  EXPECT_EQ(decoded, pixels);
  TIFFClose(tif);
}

TEST_P(JTIFFByteOrderTest, WrittenFileSatisfiesTiffinfo) {
  // The shell's own lookup tells whether the tool exists, so a machine without it skips the test
  // instead of failing it.
  if (std::system("command -v tiffinfo > /dev/null 2>&1") != 0) GTEST_SKIP() << "tiffinfo is not installed";
  korvel::testing::TempDir dir;
  const std::string path = (dir / "grey.tif").string();
  JTIFF out;
  out.byteOrder = GetParam();
  out.imageWidth = 3;
  out.imageLength = 2;
  out.bitsPerSample = 8;
  out.photometricInterpretation = 1;
  const Bytes pixels = pattern(6, 2);
  ASSERT_TRUE(out.openWrite(path.c_str()));
  ASSERT_TRUE(out.writeTags());
  ASSERT_TRUE(out.writeData(pixels.data(), pixels.size()));
  out.close();
  // The -D option makes tiffinfo read the image data as well as the tags. The path is quoted for
  // the shell.
  EXPECT_EQ(std::system(("tiffinfo -D '" + path + "' > /dev/null 2>&1").c_str()), 0);
}

TEST_P(JTIFFByteOrderTest, GreyFileFromLibtiffReadsInStrips) {
  korvel::testing::TempDir dir;
  const std::string path = (dir / "grey.tif").string();
  const Bytes pixels = pattern(6 * 5, 1);
  // In libtiff's mode string, b asks for big-endian and l for little-endian output, whatever the
  // machine's own order.
  TIFF *tif = TIFFOpen(path.c_str(), GetParam() == 'M' ? "wb" : "wl");
  ASSERT_NE(tif, nullptr);
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 6);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 5);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
  // Five rows at two per strip give strips of 12, 12 and 6 bytes.
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 2);
  for (int s = 0; s < 3; ++s) {
    const int rows = s < 2 ? 2 : 1;
    Bytes strip(pixels.begin() + s * 12, pixels.begin() + s * 12 + rows * 6);
    ASSERT_EQ(TIFFWriteEncodedStrip(tif, s, strip.data(), static_cast<tmsize_t>(strip.size())), rows * 6);
  }
  TIFFClose(tif);

  JTIFF in;
  ASSERT_TRUE(in.openRead(path.c_str()));
  EXPECT_EQ(in.byteOrder, GetParam());
  in.Read_Tags();
  ASSERT_TRUE(in.tagsRead());
  EXPECT_EQ(in.stripsPerImage, 3u);
  EXPECT_EQ(in.imageKind, JTIFF::kGrey8);
  EXPECT_EQ(in.rowBytes, 6u);
  Bytes back;
  for (std::uint32_t s = 0; s < 3; ++s) {
    // Sized for a full strip; the last one fills only half of it, and a buffer larger than the
    // strip is accepted.
    Bytes strip(12);
    ASSERT_TRUE(in.readStrip(strip.data(), strip.size(), s)) << s;
    // Cut to the strip's real length, or the last strip would add six stray zeros to the
    // comparison.
    strip.resize(in.stripByteCountTable[s]);
    back.insert(back.end(), strip.begin(), strip.end());
  }
  EXPECT_EQ(back, pixels);
}

TEST_P(JTIFFByteOrderTest, HandLaidGreyFileWithoutRowsPerStripIsOneStrip) {
  korvel::testing::TempDir dir;
  HandTiff t(GetParam());
  t.directory(greyEntries(3));
  const Bytes pixels = pattern(12, 5);
  // Pads from the end of the directory to the offset that greyEntries names for the pixels.
  t.bytes.resize(512);
  t.bytes.insert(t.bytes.end(), pixels.begin(), pixels.end());
  JTIFF in;
  ASSERT_TRUE(in.openRead(t.save(dir, "grey.tif").c_str()));
  in.Read_Tags();
  ASSERT_TRUE(in.tagsRead());
  // Without the tag, rows per strip takes the TIFF default of 2^32 - 1, which puts the whole image
  // in one strip.
  EXPECT_EQ(in.rowsPerStrip, 4294967295u);
  EXPECT_EQ(in.stripsPerImage, 1u);
  EXPECT_EQ(in.stripOffsetTable, std::vector<std::uint32_t>{512});
  EXPECT_EQ(in.imageKind, JTIFF::kGrey8);
  Bytes back(12);
  ASSERT_TRUE(in.readStrip(back.data(), back.size(), 0));
  EXPECT_EQ(back, pixels);
}

INSTANTIATE_TEST_SUITE_P(Orders, JTIFFByteOrderTest, ::testing::Values('I', 'M'));

TEST(JTIFFTest, BothByteOrdersReadToTheSameFields) {
  korvel::testing::TempDir dir;
  JTIFF little, big;
  for (JTIFF *t : {&little, &big}) {
    HandTiff h(t == &little ? 'I' : 'M');
    std::vector<HandTiff::Entry> entries = greyEntries(3);
    // Type 5 is a RATIONAL, two 32-bit numbers stored apart, here at 300: 600 / 2 gives the
    // resolution of 300 expected below.
    entries.push_back({282, 5, 1, 300});
    h.directory(entries);
    h.put32(300, 600);
    h.put32(304, 2);
    // Writes the last of the 12 pixel bytes, which extends the file to cover the whole strip.
    h.put(512 + 11, 0, 1);
    ASSERT_TRUE(t->openRead(h.save(dir, std::string(1, h.order) + ".tif").c_str()));
    t->Read_Tags();
    ASSERT_TRUE(t->tagsRead());
  }
  EXPECT_EQ(little.xResolution, 300u);
  // Pointers to members let one loop compare the same field of both readers.
  for (auto field : {&JTIFF::imageWidth, &JTIFF::imageLength, &JTIFF::bitsPerSample, &JTIFF::stripOffsets,
                     &JTIFF::stripByteCounts, &JTIFF::xResolution, &JTIFF::bitsPerPixel, &JTIFF::rowBytes,
                     &JTIFF::photometricInterpretation, &JTIFF::samplesPerPixel})
    EXPECT_EQ(little.*field, big.*field);
}

TEST(JTIFFTest, RefusedDirectories) {
  korvel::testing::TempDir dir;
  using E = HandTiff::Entry;
  // Each case adds entries to a valid three-row grey directory, so the refusal comes from those
  // entries. In the last one, 4294967295 pixels of two bytes need 8589934590 bytes a row.
  const struct {
    const char *what;
    std::vector<E> extra;
  } cases[] = {
      {"CCITT Group 3", {{259, 3, 1, 2}}},
      {"PackBits", {{259, 3, 1, 32773}}},
      {"rows per strip 0", {{278, 4, 1, 0}}},
      {"billions of strips with one offset", {{257, 4, 1, 4294967295u}, {278, 4, 1, 1}}},
      {"strip arrays beyond the file", {{278, 4, 1, 1}, {273, 4, 3, 100000}, {279, 4, 3, 100000}}},
      {"strip arrays of bytes", {{278, 4, 1, 1}, {273, 1, 3, 512}, {279, 1, 3, 512}}},
      {"row bytes beyond 32 bits", {{256, 4, 1, 4294967295u}, {258, 3, 1, 16}}},
  };
  for (const auto &c : cases) {
    HandTiff h('I');
    std::vector<E> entries = greyEntries(3);
    // Later entries of the same tag win, as in the reader.
    entries.insert(entries.end(), c.extra.begin(), c.extra.end());
    h.directory(entries);
    // Long enough for the 12 pixel bytes at 512, so a short file isn't what gets the plain cases
    // refused.
    h.bytes.resize(600);
    JTIFF in;
    // Opening still succeeds, since the header is valid; the directory is judged only in
    // Read_Tags.
    ASSERT_TRUE(in.openRead(h.save(dir, "refused.tif").c_str())) << c.what;
    EXPECT_EQ(in.Read_Tags(), 0u) << c.what;
    EXPECT_FALSE(in.tagsRead()) << c.what;
    // A refused directory leaves no strip table behind, and readStrip then fails as well.
    EXPECT_TRUE(in.stripOffsetTable.empty()) << c.what;
    Bytes buffer(64);
    EXPECT_FALSE(in.readStrip(buffer.data(), buffer.size(), 0)) << c.what;
  }
}

TEST(JTIFFTest, StripsSizedBeyondTheImageOrTheFileAreRefused) {
  korvel::testing::TempDir dir;
  const struct {
    const char *what;
    // Three rows of four bytes need 12, so 13 is one too many; in the second case the strip would
    // end at 524 in a file of 520 bytes.
    std::uint32_t byteCount;
    std::size_t fileSize;
  } cases[] = {
      {"more bytes than its rows", 13, 600},
      {"bytes beyond the end of the file", 12, 520},
  };
  for (const auto &c : cases) {
    HandTiff h('M');
    std::vector<HandTiff::Entry> entries = greyEntries(3);
    // The strip byte count is the last entry of greyEntries.
    entries.back().value = c.byteCount;
    h.directory(entries);
    h.bytes.resize(c.fileSize);
    JTIFF in;
    ASSERT_TRUE(in.openRead(h.save(dir, "strip.tif").c_str()));
    in.Read_Tags();
    // Neither fault stops the directory from being read; the strip is checked when it is asked
    // for.
    ASSERT_TRUE(in.tagsRead()) << c.what;
    // Far larger than the strip, so the refusal can't come from the buffer's size.
    Bytes buffer(4096);
    EXPECT_FALSE(in.readStrip(buffer.data(), buffer.size(), 0)) << c.what;
  }
}

TEST(JTIFFTest, ShortStripArraysInlineAndApart) {
  korvel::testing::TempDir dir;
  // Two strips: SHORT values inline in the value field. Three: SHORT arrays.
  for (std::uint32_t strips : {2u, 3u}) {
    HandTiff h('M');
    std::vector<HandTiff::Entry> entries = greyEntries(strips);
    entries.push_back({278, 3, 1, 1});
    // Two SHORTs fit the value field. In 'M' order the high half comes first in the file, so it
    // holds the first strip's offset, 512, and the low half the second's, 516. Three SHORTs need
    // six bytes, so the field holds the offset of an array instead.
    entries[5] = {273, 3, strips, strips == 2 ? (512u << 16) | 516u : 300u};
    entries[7] = {279, 3, strips, strips == 2 ? (4u << 16) | 4u : 320u};
    h.directory(entries);
    // Fills the arrays at 300 and 320 that the three-strip directory points to; the two-strip one
    // doesn't refer to them.
    for (std::uint32_t s = 0; s < 3; ++s) {
      h.put16(300 + 2 * s, 512 + 4 * s);
      h.put16(320 + 2 * s, 4);
    }
    const Bytes pixels = pattern(4 * strips, 9);
    h.bytes.resize(512);
    h.bytes.insert(h.bytes.end(), pixels.begin(), pixels.end());
    JTIFF in;
    ASSERT_TRUE(in.openRead(h.save(dir, "short.tif").c_str()));
    in.Read_Tags();
    ASSERT_TRUE(in.tagsRead()) << strips;
    ASSERT_EQ(in.stripsPerImage, strips);
    for (std::uint32_t s = 0; s < strips; ++s) {
      // Strips of four bytes follow one another, at 512, 516 and 520.
      EXPECT_EQ(in.stripOffsetTable[s], 512 + 4 * s);
      Bytes strip(4);
      ASSERT_TRUE(in.readStrip(strip.data(), strip.size(), s));
      EXPECT_EQ(strip, Bytes(pixels.begin() + 4 * s, pixels.begin() + 4 * s + 4));
    }
  }
}

TEST(JTIFFTest, HeaderAndOpenFailures) {
  korvel::testing::TempDir dir;
  JTIFF in;
  EXPECT_FALSE(in.openRead((dir / "missing.tif").c_str()));
  EXPECT_FALSE(in.openRead(dir.write("bad-order.tif", "IM*\0\10\0\0\0").c_str()));
  HandTiff wrongMagic('I');
  wrongMagic.put16(2, 43);
  EXPECT_FALSE(in.openRead(wrongMagic.save(dir, "magic.tif").c_str()));
  // A failed open leaves no file behind, and the same object can be opened again below.
  EXPECT_EQ(in.file, nullptr);
  HandTiff shortFile('I');
  // The bare 8-byte header is enough to open, although its directory offset points to the end of
  // the file.
  ASSERT_TRUE(in.openRead(shortFile.save(dir, "short.tif").c_str()));
  // Bytes 6 and 7 are the upper half of the little-endian offset 8, so this 0 is a value really
  // read, unlike the next one.
  EXPECT_EQ(in.read16(6), 0u);
  EXPECT_EQ(in.read32(6), 0u);  // past the end
  // A read past the end doesn't spoil later reads within the file.
  EXPECT_EQ(in.read32(4), 8u);
}

// What is not a regular file is refused at its open, the last error telling
// what it is: nothing is read from a folder, and a FIFO that nobody writes
// does not hold the reader.
TEST(JTIFFTest, NamesThatAreNotFilesAreRefusedAtOnce) {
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
  JTIFF in;
  for (const auto &c : cases) {
    // Cleared for each case, so a code left by the one before can't satisfy the check.
    drosk_platform::setLastErrorCode(0);
    EXPECT_FALSE(in.openRead(c.path.c_str())) << c.path;
    EXPECT_EQ(drosk_platform::lastErrorCode(), c.code) << c.path;
    EXPECT_EQ(in.file, nullptr) << c.path;
  }
  EXPECT_FALSE(in.openRead(nullptr));
  EXPECT_FALSE(special.released());
}

TEST(JTIFFTest, WriterRefusals) {
  korvel::testing::TempDir dir;
  const std::string path = (dir / "out.tif").string();
  JTIFF out;
  out.byteOrder = 'X';
  EXPECT_FALSE(out.openWrite(path.c_str()));
  // The byte order is checked before the file is created, so a refused open leaves nothing on
  // disk.
  EXPECT_FALSE(std::filesystem::exists(path));
  out.byteOrder = 'I';
  EXPECT_FALSE(out.writeTags());  // no file
  ASSERT_TRUE(out.openWrite(path.c_str()));
  const Bytes pixels(16);
  EXPECT_FALSE(out.writeData(pixels.data(), pixels.size()));  // before the directory
  out.imageWidth = 4;
  out.imageLength = 4;
  out.bitsPerSample = 8;
  out.samplesPerPixel = 2;
  // Two samples per pixel are refused, while other tests write one and three.
  EXPECT_FALSE(out.writeTags());
  // 70000 x 70000 pixels of 48 bits do not fit a 32-bit byte count.
  out.samplesPerPixel = 3;
  out.bitsPerSample = 16;
  out.imageWidth = out.imageLength = 70000;
  EXPECT_FALSE(out.writeTags());
  out.samplesPerPixel = 1;
  out.bitsPerSample = 8;
  out.imageWidth = out.imageLength = 4;
  // The earlier refusals don't use up the writer: once its fields are valid, the same open file
  // takes the directory.
  ASSERT_TRUE(out.writeTags());
  // The strip is 4 * 4 = 16 bytes. A short buffer is refused, and the full write after it still
  // succeeds.
  EXPECT_FALSE(out.writeData(pixels.data(), 15));  // less than the strip
  EXPECT_TRUE(out.writeData(pixels.data(), pixels.size()));
}

TEST(JTIFFTest, BilevelRowsArePaddedToWholeBytes) {
  korvel::testing::TempDir dir;
  JTIFF out;
  out.imageWidth = 10;
  out.imageLength = 3;
  out.bitsPerSample = 1;
  out.photometricInterpretation = 1;
  ASSERT_TRUE(out.openWrite((dir / "mask.tif").c_str()));
  ASSERT_TRUE(out.writeTags());
  // Ten one-bit pixels round up to two bytes a row, and three rows make 6; packed without padding,
  // the 30 bits would take only 4.
  EXPECT_EQ(out.stripByteCounts, 6u);
  const Bytes bits(6, 0xA5);
  ASSERT_TRUE(out.writeData(bits.data(), bits.size()));
  out.close();
  JTIFF in;
  ASSERT_TRUE(in.openRead((dir / "mask.tif").c_str()));
  in.Read_Tags();
  EXPECT_EQ(in.imageKind, JTIFF::kBilevel);
  EXPECT_EQ(in.rowBytes, 2u);
  Bytes back(6);
  ASSERT_TRUE(in.readStrip(back.data(), back.size(), 0));
  EXPECT_EQ(back, bits);
}

}  // namespace
