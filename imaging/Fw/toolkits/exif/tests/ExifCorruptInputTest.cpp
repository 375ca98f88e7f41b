// Broken and hostile marker streams: every one ends with a clear status,
// never with a crash, a read outside the data or a hang.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <set>
#include <string>

#include "ExifParser.h"
#include "ExifTestJpeg.h"

namespace {

using namespace exif_test_jpeg;


// Tag 256 fits its single 32-bit value into the entry itself, while the ten characters of tag 270
// need an offset, so a reader of this block goes through both forms.
Bytes goodTiff() {
  return concat({tiffHeader(), ifd({Tiff::entry(256, 4, 1, 8), Tiff::entry(270, 2, 10, 26)}, 0), text("ten bytes\0")});
}

// Builds an APP2 segment announcing one stream of `extensionSize` bytes. After FPXR come a zero
// byte, version 0, type 1 and the entry count 0x0001, then the size with its high byte first (5000
// becomes 00 00 13 88), a default byte, and the name in 16-bit little-endian units with a
// terminator.
Bytes contents(std::uint32_t extensionSize) {
  Bytes payload = text("FPXR");
  payload.insert(payload.end(), {0, 0, 1, 0, 1});
  for (int shift = 24; shift >= 0; shift -= 8) payload.push_back(static_cast<unsigned char>(extensionSize >> shift));
  payload.push_back(0);
  for (char c : std::string("\5Extension List")) payload.insert(payload.end(), {static_cast<unsigned char>(c), 0});
  payload.insert(payload.end(), {0, 0});
  return segment(0xFFE2, payload);
}

// Carries `bytes` bytes of stream data, each of them 7, for position `offset` of the stream
// numbered `index`. Offset plus length has to stay within the size given to contents(), so a test
// picks the numbers to fit or to overrun it.
Bytes piece(unsigned index, std::uint32_t offset, unsigned bytes) {
  Bytes payload = text("FPXR");
  payload.insert(payload.end(), {0, 0, 2});
  word(payload, index);
  for (int shift = 24; shift >= 0; shift -= 8) payload.push_back(static_cast<unsigned char>(offset >> shift));
  payload.insert(payload.end(), bytes, 7);
  return segment(0xFFE2, payload);
}

struct CorruptCase {
  const char *what;
  Bytes bytes;
  int status;
};

TEST(ExifCorruptInput, EachBrokenStreamGivesItsStatus) {
  const Bytes good = concat({soi(), app1(goodTiff()), quantTable(0), frame(8, 8), startOfScan(), eoi()});
  // The count claims 65535 entries but one follows, so reading runs out of data: that is -5, where
  // a malformed structure gives -7.
  Bytes hugeCount = concat({tiffHeader(), {0xFF, 0xFF}, Tiff::entry(1, 3, 1, 0)});
  // The pointer lies just below the largest signed 32-bit number, so adding a table size to it in
  // an int would overflow.
  Bytes exifPointerOut = concat({tiffHeader(), ifd({Tiff::entry(34665, 4, 1, 0x7FFFFFF0u)}, 0)});
  Bytes longText = concat({tiffHeader(), ifd({Tiff::entry(270, 2, 0xFFFFFFF0u, 26)}, 0)});
  // In a DQT the low half of the first byte is the table index and the high half the precision:
  // 0x05 asks for index 5, 0x20 for precision 2. A table of 8-bit values takes 65 bytes, so 40 are
  // too few and five tables make 325. Among the pieces, 4 + 7 exceeds the announced 8, and
  // 0xFFFFFFF0 read as a signed number would be -16 and seem to fit.
  const CorruptCase cases[] = {
      {"no data at all", {}, -2},
      {"only SOI", soi(), -7},
      {"truncated inside a segment", Bytes(good.begin(), good.begin() + 20), -7},
      {"truncated before the scan", Bytes(good.begin(), good.end() - 14), -7},
      {"length word 0", concat({soi(), {0xFF, 0xE1, 0, 0}, frame(8, 8), startOfScan()}), -7},
      {"length word 1", concat({soi(), {0xFF, 0xC4, 0, 1}, frame(8, 8), startOfScan()}), -7},
      {"length past the end", concat({soi(), {0xFF, 0xE1, 0xFF, 0xF0, 'E', 'x', 'i', 'f', 0, 0}}), -7},
      {"frame header longer than 17", concat({soi(), segment(0xFFC0, Bytes(16, 1)), startOfScan()}), -7},
      {"second frame header", concat({soi(), frame(8, 8), frame(8, 8), startOfScan()}), -7},
      {"DQT index above 3", concat({soi(), quantTable(0x05), frame(8, 8), startOfScan()}), -7},
      {"DQT precision above 1", concat({soi(), quantTable(0x20), frame(8, 8), startOfScan()}), -7},
      {"DQT table cut short", concat({soi(), segment(0xFFDB, Bytes(40, 0)), frame(8, 8), startOfScan()}), -7},
      {"more than 260 bytes of DQT",
       concat({soi(), quantTable(0), quantTable(1), quantTable(2), quantTable(3), quantTable(0), startOfScan()}), -7},
      {"APP3 identifier not accepted", concat({soi(), segment(0xFFE3, text("Exit\0\0")), startOfScan()}), -7},
      {"TIFF header without 42", concat({soi(), app1({'I', 'I', 43, 0, 8, 0, 0, 0}), startOfScan()}), -7},
      {"TIFF header cut short by the next segment", concat({soi(), app1({'I', 'I', 42}), startOfScan()}), -7},
      {"IFD0 offset out of range", concat({soi(), app1(tiffHeader(0xFFFFFF00u)), startOfScan()}), -7},
      {"huge entry count", concat({soi(), app1(hugeCount), startOfScan()}), -5},
      {"Exif IFD pointer out of range is no Exif IFD", concat({soi(), app1(exifPointerOut), startOfScan()}), 0},
      {"text count beyond the data", concat({soi(), app1(longText), startOfScan()}), 0},
      {"extension list larger than its segments", concat({soi(), app1(goodTiff()), contents(5000), startOfScan()}),
       -7},
      {"piece beyond the extension list",
       concat({soi(), app1(goodTiff()), contents(8), piece(0, 4, 7), startOfScan()}), -7},
      {"piece at a huge offset",
       concat({soi(), app1(goodTiff()), contents(8), piece(0, 0xFFFFFFF0u, 4), startOfScan()}), -7},
      {"piece of another type",
       concat({soi(), app1(goodTiff()), contents(8), segment(0xFFE2, concat({text("FPXR"), {0, 0, 3}})),
               startOfScan()}),
       -7},
      {"contents list running past its segment",
       concat({soi(), app1(goodTiff()), segment(0xFFE2, concat({text("FPXR"), {0, 0, 1, 0, 9, 0, 0}})), startOfScan()}),
       -7},
      {"contents list of another type",
       concat({soi(), app1(goodTiff()), segment(0xFFE2, concat({text("FPXR"), {0, 0, 2, 0, 0}})), startOfScan()}), -7},
  };
  // A new parser for each case keeps one failed open from influencing the next.
  for (const CorruptCase &c : cases) {
    ExifParser parser;
    EXPECT_EQ(openBytes(parser, c.bytes), c.status) << c.what;
  }
  // A valid pointer with length 0 gives -7; a null pointer gives -2 instead.
  const unsigned char nothing = 0;
  ExifParser parser;
  EXPECT_EQ(parser.OpenEXIFByBuffer(reinterpret_cast<const char *>(&nothing), 0), -7);
}

TEST(ExifCorruptInput, ReadsOfAValueBeyondTheDataFail) {
  // Opening succeeds with these entries. The oversized count and the offsets 4000 and 0x7FFFFFFF
  // matter only once FreadTag follows them.
  const Bytes tiff = concat({tiffHeader(), ifd({Tiff::entry(270, 2, 0xFFFFFFF0u, 26), Tiff::entry(271, 3, 9, 4000),
                                                Tiff::entry(272, 5, 1, 0x7FFFFFFFu)},
                                               0)});
  const Bytes jpeg = concat({soi(), app1(tiff), startOfScan()});
  ExifParser parser;
  ASSERT_EQ(openBytes(parser, jpeg), 0);
  int count = 0;
  // The pointer starts at a local variable, not at heap memory, so the failing call must not try
  // to free what it finds there.
  unsigned char *bytes = reinterpret_cast<unsigned char *>(&count);
  EXPECT_EQ(parser.FreadTag(parser.ifd0Offset, 270, &count, &bytes), -5);
  ExifWideStr wide = {0, nullptr};
  EXPECT_EQ(parser.FreadTag(parser.ifd0Offset, 270, &count, &wide), -5);
  EXPECT_EQ(wide.chars, nullptr);
  int value = 0;
  // Index 8 is the last of the nine values, so the index is valid and the failure comes from the
  // offset alone.
  EXPECT_EQ(parser.FreadTag(parser.ifd0Offset, 271, &count, &value, 8), -5);
  float real = 0;
  EXPECT_EQ(parser.FreadTag(parser.ifd0Offset, 272, &count, &real, 0), -5);
  int next = 0;
  EXPECT_EQ(parser.GetNextIFDOffset(0x7FFFFFF0, next), -3);
}

TEST(ExifCorruptInput, ShortFileReadsFailInFileMode) {
  // IFD0 claims 65535 entries; the file ends after one.
  const Bytes jpeg = concat({soi(), app1(concat({tiffHeader(), {0xFF, 0xFF}, Tiff::entry(1, 3, 1, 0)})), startOfScan()});
  const std::string path = ::testing::TempDir() + "exif_short_tiff.jpg";
  std::FILE *f = std::fopen(path.c_str(), "wb");
  std::fwrite(jpeg.data(), 1, jpeg.size(), f);
  std::fclose(f);
  // One parser serves all four calls: a failed open has to leave it ready for another one.
  ExifParser parser;
  EXPECT_EQ(parser.OpenEXIFByFileName(path.c_str(), NIF_OPEN_READ), -5);
  EXPECT_EQ(parser.OpenEXIFByFileName((path + ".missing").c_str(), NIF_OPEN_READ), -2);
  EXPECT_EQ(parser.OpenEXIFByFileHandle(nullptr), -2);
  EXPECT_EQ(parser.OpenEXIFByBuffer(nullptr, 4), -2);
  std::remove(path.c_str());
}

// Seeded byte mutations of a file with every kind of segment: each open
// ends with one of the parser's statuses and later reads stay bounded.
TEST(ExifCorruptInput, SeededMutationsEndWithAStatus) {
  // The two pieces fill bytes 0 to 3 and 4 to 7, exactly the 8 bytes announced by contents(8).
  const Bytes base = concat({soi(), segment(0xFFE0, concat({text("JFIF"), {0, 1, 2, 0, 0, 1, 0, 1, 0, 0}})),
                             app1(goodTiff()), contents(8), piece(0, 0, 4), piece(0, 4, 4),
                             segment(0xFFE3, concat({text("Meta"), {0, 0}})), segment(0xFFE5, text("TPRO1\0")),
                             quantTable(0), frame(16, 16), startOfScan(), {1, 2, 3}, eoi()});
  {
    // The unchanged stream has to open, otherwise the mutations below would only exercise an early
    // refusal.
    ExifParser parser;
    ASSERT_EQ(openBytes(parser, base), 0);
  }
  // -2 is absent because the mutated data keeps at least one byte: a cut resizes to at + 1.
  const std::set<int> statuses = {0, -3, -5, -7, -9, -14};
  // The standard fixes the output of mt19937 for a given seed, so a failing round can be repeated
  // anywhere.
  std::mt19937 random(20240307u);
  for (int round = 0; round < 3000; ++round) {
    Bytes bytes = base;
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits; ++e) {
      // The position is taken from the current size, since an earlier edit of the same round may
      // have shortened the data.
      const std::size_t at = random() % bytes.size();
      switch (random() % 4) {
        case 0: bytes[at] = static_cast<unsigned char>(random()); break;
        case 1: bytes[at] ^= static_cast<unsigned char>(1u << (random() % 8)); break;
        case 2: bytes[at] = (random() % 2) != 0 ? 0xFF : 0x00; break;
        default: bytes.resize(at + 1); break;
      }
    }
    ExifParser parser;
    const int status = openBytes(parser, bytes);
    ASSERT_TRUE(statuses.count(status) != 0) << "round " << round << " status " << status;
    if (status != 0) continue;
    int count = 0;
    int value = 0;
    float real = 0;
    // Inside this loop the variable hides the text() helper.
    unsigned char *text = nullptr;
    for (int tag : {256, 270, 34665}) {
      // Errors are negative, so a bound of 1 admits them along with 0 and 1. Index 3 in the next
      // call lies past the single value that tag 256 has when undamaged.
      EXPECT_LE(parser.FreadTag(parser.ifd0Offset, tag, &count, &value, 0), 1);
      EXPECT_LE(parser.FreadTag(parser.ifd0Offset, tag, &count, &real, 3), 1);
      // On success this overload hands over an array made with new[], which the caller has to
      // free.
      if (parser.FreadTag(parser.ifd0Offset, tag, &count, &text) == 0) {
        delete[] text;
        text = nullptr;
      }
    }
  }
}

}  // namespace
