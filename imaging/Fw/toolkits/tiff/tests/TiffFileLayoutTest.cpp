// The file layout as written and read: header, entries in tag order, inline
// values, out-of-line data, sub-directories, both byte orders, rationals.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "TiffIO.h"
#include "TiffImage.h"
#include "TiffImageFile.h"
#include "TiffTestSupport.h"
#include "temp_dir.h"

namespace tiff_file_layout_test {

using Bytes = std::vector<unsigned char>;

// Writes the directories that `fill` makes into memory; the bytes used.
template <class Fill>
Bytes writeToMemory(const char *mode, Fill fill) {
  // 8192 bytes is the room each layout in these tests gets; close tells how much was used, and the
  // buffer is cut to that afterwards. An error raised in fill or in close passes through to the
  // caller.
  Bytes buffer(8192);
  TiffImageFile file;
  file.openMemory(buffer.data(), static_cast<std::uint32_t>(buffer.size()), mode);
  fill(file);
  std::uint32_t used = 0;
  file.close(&used);
  buffer.resize(used);
  return buffer;
}

void threeEntries(TiffImageFile &file) {
  TiffDirectory *d = file.createMainDirectory();
  // Stored out of order: the file holds them in tag order.
  d->setTag(TiffTagEntryT<std::string>(270, 2, 3, "ab"));
  d->setTag(TiffTagEntryT<unsigned int>(256, 4, 1, 640));
  d->setTag(TiffTagEntryT<unsigned short>(259, 3, 1, 1));
}

// Joins the printed entries into one string, so that two directories can be compared in tags,
// types, counts and values at once.
std::string printed(const TiffDirectory &d) {
  std::ostringstream out;
  for (const auto &tagged : d.tags()) tagged.second->print(out);
  return out.str();
}

std::uint32_t le32(const Bytes &b, std::size_t at) {
  // The top byte is widened before its shift: a byte of 0x80 or more shifted by 24 would not fit a
  // signed int. There is no bounds check, so at + 3 must lie inside b.
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}


TEST(TiffFileLayout, ThreeEntriesLittleEndian) {
  // The header points to the directory at 8. After the two-byte count each entry takes 12 bytes:
  // tag, type, count and a four-byte value field, so 640 (0x0280) appears as 80 02 00 00. The last
  // four zeros mean that no directory follows.
  const Bytes expected{'I', 'I', 42, 0, 8, 0, 0, 0,  // header
                       3, 0,                         // entries
                       0x00, 0x01, 4, 0, 1, 0, 0, 0, 0x80, 0x02, 0, 0,
                       0x03, 0x01, 3, 0, 1, 0, 0, 0, 1, 0, 0, 0,
                       0x0E, 0x01, 2, 0, 3, 0, 0, 0, 'a', 'b', 0, 0,
                       0, 0, 0, 0};
  EXPECT_EQ(writeToMemory("w", threeEntries), expected);
}

TEST(TiffFileLayout, ThreeEntriesBigEndian) {
  // Numbers are swapped by their own width, not by the four-byte field: LONG 640 is 00 00 02 80,
  // SHORT 1 is 00 01 followed by two unused bytes, and the text bytes keep their order.
  const Bytes expected{'M', 'M', 0, 42, 0, 0, 0, 8,
                       0, 3,
                       0x01, 0x00, 0, 4, 0, 0, 0, 1, 0, 0, 0x02, 0x80,
                       0x01, 0x03, 0, 3, 0, 0, 0, 1, 0, 1, 0, 0,
                       0x01, 0x0E, 0, 2, 0, 0, 0, 3, 'a', 'b', 0, 0,
                       0, 0, 0, 0};
  EXPECT_EQ(writeToMemory("wb", threeEntries), expected);
}

TEST(TiffFileLayout, LibtiffReadsTheDirectoriesWeWrite) {
  korvel::testing::TempDir dir;
  for (const char *mode : {"w", "wb"}) {
    const std::string name = (dir / (std::string(mode) + ".tif")).string();
    const Bytes pixels{1, 2, 3, 4, 5, 6};
    {
      TiffImageFile file;
      file.open(name, mode);
      TiffDirectory *d = file.createMainDirectory();
      d->setTag(TiffTagEntryT<unsigned int>(256, 4, 1, 3));
      d->setTag(TiffTagEntryT<unsigned int>(257, 4, 1, 2));
      d->setTag(TiffTagEntryT<unsigned short>(258, 3, 1, 8));
      d->setTag(TiffTagEntryT<unsigned short>(259, 3, 1, 1));
      d->setTag(TiffTagEntryT<unsigned short>(262, 3, 1, 1));
      d->setTag(TiffTagEntryT<std::string>(270, 2, 3, "ab"));
      d->setTag(TiffTagEntryT<unsigned short>(277, 3, 1, 1));
      d->setTag(TiffTagEntryT<unsigned int>(278, 4, 1, 2));
      d->setTag(TiffTagEntryT<float>(282, 5, 1, 72.0f));
      d->setTag(TiffTagEntryT<float>(283, 5, 1, 0.5f));
      d->setTag(TiffTagEntryT<unsigned short>(284, 3, 1, 1));
      d->setTag(TiffTagEntryT<unsigned short>(296, 3, 1, 2));
      // Six bytes are the whole strip: 3 pixels by 2 rows of 8 bits. No strip offset (273) is set
      // by hand, yet libtiff needs it to find the strip, so writing through the image has to
      // record it before the file is closed.
      ASSERT_EQ(d->getImage()->writeEncodedStrip(0, pixels.data(), 6), 6);
      d->getImage()->flush();
      file.close();
    }
    TIFF *tif = TIFFOpen(name.c_str(), "r");
    ASSERT_NE(tif, nullptr) << mode;
    EXPECT_EQ(TIFFIsBigEndian(tif) != 0, std::string(mode) == "wb");
    std::uint32_t width = 0;
    // libtiff hands out a pointer to its own memory, so the text has to be compared before
    // TIFFClose. The resolutions must be float, since TIFFGetField takes untyped pointers and
    // writes a float through them.
    char *description = nullptr;
    float xResolution = 0;
    float yResolution = 0;
    EXPECT_TRUE(TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width));
    EXPECT_TRUE(TIFFGetField(tif, TIFFTAG_IMAGEDESCRIPTION, &description));
    EXPECT_TRUE(TIFFGetField(tif, TIFFTAG_XRESOLUTION, &xResolution));
    EXPECT_TRUE(TIFFGetField(tif, TIFFTAG_YRESOLUTION, &yResolution));
    EXPECT_EQ(width, 3u);
    EXPECT_STREQ(description, "ab");
    // Exact comparison works because 72/1 and 1/2 have exact float values; a resolution such as
    // 0.1 would need a tolerance.
    EXPECT_EQ(xResolution, 72.0f);
    EXPECT_EQ(yResolution, 0.5f);
    Bytes read(6);
    EXPECT_EQ(TIFFReadEncodedStrip(tif, 0, read.data(), 6), 6);
    EXPECT_EQ(read, pixels);
    TIFFClose(tif);
  }
}

TEST(TiffFileLayout, EveryFieldTypeReadsBackInBothOrders) {
  // Field types 1 to 12 are covered, with sizes on both sides of the four-byte limit: two shorts
  // fill the value field exactly, three need 6 bytes and go out of line. Values such as 0xDEADBEEF
  // have differing bytes, so a missed swap shows.
  auto fill = [](TiffImageFile &file) {
    TiffDirectory *d = file.createMainDirectory();
    d->setTag(TiffTagEntryT<unsigned char>(40000, 1, 1, 200));
    d->setTag(TiffTagEntryT<std::vector<unsigned char>>(40001, 1, 6, {1, 2, 3, 4, 5, 6}));
    d->setTag(TiffTagEntryT<std::string>(40002, 2, 12, "hello world"));
    d->setTag(TiffTagEntryT<unsigned short>(40003, 3, 1, 65000));
    d->setTag(TiffTagEntryT<std::vector<unsigned short>>(40004, 3, 2, {1, 65535}));
    d->setTag(TiffTagEntryT<std::vector<unsigned short>>(40005, 3, 3, {7, 8, 9}));
    d->setTag(TiffTagEntryT<unsigned int>(40006, 4, 1, 0xDEADBEEF));
    d->setTag(TiffTagEntryT<std::vector<unsigned int>>(40007, 4, 2, {1, 0xFFFFFFFF}));
    // The fractions chosen for the rational types are exact in binary, so they print the same
    // after the trip through numerator and denominator.
    d->setTag(TiffTagEntryT<float>(40008, 5, 1, 0.25f));
    d->setTag(TiffTagEntryT<std::vector<float>>(40009, 5, 2, {300.0f, 1.5f}));
    d->setTag(TiffTagEntryT<char>(40010, 6, 1, -5));
    d->setTag(TiffTagEntryT<std::vector<char>>(40011, 7, 5, {'a', 'b', 'c', 'd', 'e'}));
    d->setTag(TiffTagEntryT<short>(40012, 8, 1, -300));
    d->setTag(TiffTagEntryT<std::vector<short>>(40013, 8, 3, {-1, 2, -3}));
    d->setTag(TiffTagEntryT<int>(40014, 9, 1, -70000));
    d->setTag(TiffTagEntryT<std::vector<int>>(40015, 9, 2, {-1, 1}));
    d->setTag(TiffTagEntryT<float>(40016, 10, 1, -0.5f));
    d->setTag(TiffTagEntryT<float>(40017, 11, 1, 3.25f));
    d->setTag(TiffTagEntryT<std::vector<float>>(40018, 11, 2, {-1.0f, 2.5f}));
    d->setTag(TiffTagEntryT<double>(40019, 12, 1, 1.0 / 3.0));
    d->setTag(TiffTagEntryT<std::vector<double>>(40020, 12, 2, {-2.0, 1e300}));
  };
  const Bytes little = writeToMemory("w", fill);
  const Bytes big = writeToMemory("wb", fill);
  // Byte order may change the order of bytes but not the layout, so both files have the same
  // length.
  ASSERT_EQ(little.size(), big.size());
  std::string texts[2];
  std::string expected;
  {
    Bytes unused(8192);
    TiffImageFile original;
    original.openMemory(unused.data(), 8192, "w");
    fill(original);
    // print puts brackets around vectors, so comparing texts also checks that a count of 1 reads
    // back as a scalar entry and a larger number count as a vector.
    expected = printed(*original.getDirectory(0));
    // A text read back holds its count of characters, the NUL included.
    const std::string text = "(hello world)";
    // The length has to be given, or the string would end at the NUL: 12 characters up to the d,
    // the NUL and the closing bracket make 14.
    expected.replace(expected.find(text), text.size(), std::string("(hello world\0)", 14));
  }
  int i = 0;
  for (const Bytes *bytes : {&little, &big}) {
    // openMemory wants writable memory even for reading, and the originals are const, so it works
    // on a copy.
    Bytes copy(*bytes);
    TiffImageFile file;
    file.openMemory(copy.data(), static_cast<std::uint32_t>(copy.size()), "r");
    ASSERT_EQ(file.numberOfDirectories(), 1u);
    EXPECT_EQ(file.isBigEndian(), bytes == &big);
    texts[i++] = printed(*file.getDirectory(0));
  }
  EXPECT_EQ(texts[0], expected);
  EXPECT_EQ(texts[1], expected);
}

TEST(TiffFileLayout, InlineValuesAreLeftJustified) {
  auto fill = [](TiffImageFile &file) {
    TiffDirectory *d = file.createMainDirectory();
    d->setTag(TiffTagEntryT<unsigned char>(300, 1, 1, 0xAB));
    d->setTag(TiffTagEntryT<unsigned short>(301, 3, 1, 0x1234));
  };
  const Bytes little = writeToMemory("w", fill);
  const Bytes big = writeToMemory("wb", fill);
  // The value fields of the two entries: at 8 + 2 + 8 and 8 + 2 + 12 + 8.
  EXPECT_EQ(Bytes(little.begin() + 18, little.begin() + 22), (Bytes{0xAB, 0, 0, 0}));
  EXPECT_EQ(Bytes(big.begin() + 18, big.begin() + 22), (Bytes{0xAB, 0, 0, 0}));
  // The short takes the first two bytes of the field in either order. Code that read the field as
  // one big-endian LONG would get 0x12340000 instead of 0x1234.
  EXPECT_EQ(Bytes(little.begin() + 30, little.begin() + 34), (Bytes{0x34, 0x12, 0, 0}));
  EXPECT_EQ(Bytes(big.begin() + 30, big.begin() + 34), (Bytes{0x12, 0x34, 0, 0}));
}

TEST(TiffFileLayout, OutOfLineValuesFollowTheDirectoryWithoutPadding) {
  const Bytes bytes = writeToMemory("w", [](TiffImageFile &file) {
    TiffDirectory *d = file.createMainDirectory();
    d->setTag(TiffTagEntryT<std::string>(270, 2, 6, "hello"));
    d->setTag(TiffTagEntryT<std::vector<unsigned short>>(258, 3, 3, {8, 8, 8}));
  });
  // IFD at 8: 2 entries, next field at 8 + 2 + 24 = 34, data from 38.
  ASSERT_EQ(bytes.size(), 38u + 6 + 5 + 1);
  EXPECT_EQ(le32(bytes, 8 + 2 + 8), 38u);          // 258 first: its three shorts
  EXPECT_EQ(le32(bytes, 8 + 2 + 12 + 8), 44u);     // then the text, at an even offset by chance
  EXPECT_EQ(Bytes(bytes.begin() + 44, bytes.end()), (Bytes{'h', 'e', 'l', 'l', 'o', 0}));
  // The first case cannot tell packing from even alignment, since 44 is even anyway. Here the
  // first text has 5 bytes, 38 to 42, and the second must start at the odd offset 43.
  const Bytes odd = writeToMemory("w", [](TiffImageFile &file) {
    TiffDirectory *d = file.createMainDirectory();
    d->setTag(TiffTagEntryT<std::string>(270, 2, 5, "abcd"));
    d->setTag(TiffTagEntryT<std::string>(271, 2, 6, "vwxyz"));
  });
  EXPECT_EQ(le32(odd, 8 + 2 + 8), 38u);
  EXPECT_EQ(le32(odd, 8 + 2 + 12 + 8), 43u);  // no padding byte before it
}

TEST(TiffFileLayout, SubDirectoriesComeBeforeTheirParentAndMainsAreChained) {
  const Bytes bytes = writeToMemory("w", [](TiffImageFile &file) {
    file.setTag(TiffTagEntryT<unsigned int>(256, 4, 1, 1), DirPath{{0, 0}});
    file.setTag(TiffTagEntryT<std::string>(36867, 2, 3, "x1"), DirPath{{0, 0}, {34665, 0}});
    file.setTag(TiffTagEntryT<unsigned int>(256, 4, 1, 2), DirPath{{0, 1}});
  });
  // Exif (1 entry) at 8, main 0 (2 entries) at 8 + 18 = 26, main 1 at 26 + 30 = 56.
  EXPECT_EQ(le32(bytes, 4), 26u);
  // Two entries although one was set: making the Exif path added the pointer 34665, which sorts
  // after 256 and so is the second entry.
  EXPECT_EQ(bytes[26], 2);
  EXPECT_EQ(le32(bytes, 26 + 2 + 12 + 8), 8u);  // the Exif pointer
  EXPECT_EQ(le32(bytes, 26 + 2 + 24), 56u);     // next main
  EXPECT_EQ(le32(bytes, 56 + 2 + 12), 0u);      // end of the chain
  EXPECT_EQ(le32(bytes, 8 + 2 + 12), 0u);       // a sub-directory is no chain
  Bytes copy(bytes);
  TiffImageFile file;
  file.openMemory(copy.data(), static_cast<std::uint32_t>(copy.size()), "r");
  ASSERT_EQ(file.numberOfDirectories(), 2u);
  const auto *date = dynamic_cast<const TiffTagEntryT<std::string> *>(file.getTag(36867, DirPath{{0, 0}, {34665, 0}}));
  ASSERT_NE(date, nullptr);
  // The text read back includes the NUL that its count of 3 covers, so the expected string is
  // built with an explicit length.
  EXPECT_EQ(date->value(), std::string("x1", 3));
  EXPECT_EQ(file.findDirectory(DirPath{{0, 0}, {34665, 0}})->offset(), 8u);
}

TEST(TiffFileLayout, AnEmptyDirectoryIsNotWritten) {
  const Bytes bytes = writeToMemory("w", [](TiffImageFile &file) {
    file.setGenericTag(DirPath{{0, 0}, {34665, 0}});
  });
  // Main 0 holds only the pointer, which points nowhere.
  ASSERT_EQ(bytes.size(), 8u + 2 + 12 + 4);
  EXPECT_EQ(le32(bytes, 4), 8u);
  EXPECT_EQ(le32(bytes, 8 + 2 + 8), 0u);
  const Bytes nothing = writeToMemory("w", [](TiffImageFile &file) { file.createMainDirectory(); });
  // A main directory without entries is left out as well. What remains is the header, whose first
  // offset is 0.
  EXPECT_EQ(nothing, (Bytes{'I', 'I', 42, 0, 0, 0, 0, 0}));
}

TEST(TiffFileLayout, AShortImageWidthIsKeptAndWrittenAsLong) {
  korvel::testing::TempDir dir;
  const std::string name = (dir / "short.tif").string();
  tiff_test_support::LibtiffImage image;
  const Bytes samples = tiff_test_support::writeWithLibtiff(name, image);
  // Taken before the file is opened for update, so that its size marks where the old bytes end.
  const Bytes before = tiff_test_support::fileBytes(name);
  {
    TiffImageFile file;
    file.open(name, "r+");
    TiffTagEntry *width = file.getTag(256, DirPath{{0, 0}});
    ASSERT_NE(width, nullptr);
    // The width is already an unsigned int entry of type LONG right after reading, which is the
    // class that imageWidth looks for.
    EXPECT_EQ(width->type(), 4);
    EXPECT_NE(dynamic_cast<TiffTagEntryT<unsigned int> *>(width), nullptr);
    file.close();
  }
  const Bytes after = tiff_test_support::fileBytes(name);
  // The directory was written again after the old bytes; its 256 entry is LONG.
  ASSERT_GT(after.size(), before.size());
  // The header now leads to the new directory, which lies at or after the old end of the file. Its
  // first two bytes are the entry count, so ifd + 2 is the first entry; 256 is expected there as
  // the lowest tag.
  const std::uint32_t ifd = le32(after, 4);
  ASSERT_GE(ifd, before.size());
  EXPECT_EQ(after[ifd + 2], 0x00);
  EXPECT_EQ(after[ifd + 3], 0x01);
  EXPECT_EQ(after[ifd + 4], 4);
  TIFF *tif = TIFFOpen(name.c_str(), "r");
  ASSERT_NE(tif, nullptr);
  std::uint32_t width = 0;
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
  EXPECT_EQ(width, image.width);
  Bytes strip(static_cast<std::size_t>(TIFFStripSize(tif)));
  // The strip must still be readable after the update, through the offsets carried over into the
  // new directory. samples has to hold at least one full strip for the comparison that follows.
  EXPECT_GT(TIFFReadEncodedStrip(tif, 0, strip.data(), static_cast<tmsize_t>(strip.size())), 0);
  EXPECT_TRUE(std::equal(strip.begin(), strip.end(), samples.begin()));
  TIFFClose(tif);
}

TEST(TiffFileLayout, RationalsAreWrittenAsFractions) {
  struct Case {
    double x;
    std::uint32_t num;
    std::uint32_t den;
  };
  // The fraction is reduced and, for whole numbers, has denominator 1. 4e10 is beyond 32 bits and
  // yields the largest numerator, 0xFFFFFFFF, over 1.
  const Case cases[] = {{72, 72, 1}, {300, 300, 1}, {0.5, 1, 2}, {1.5, 3, 2}, {0, 0, 1}, {0.1, 1, 10},
                        {0.75, 3, 4}, {2.0 / 3.0, 2, 3}, {4e10, 0xFFFFFFFFu, 1}};
  for (const Case &c : cases) {
    // Both start at 7, which no case expects, so a result that was not assigned is noticed, also
    // for 0, which must come out as 0/1.
    std::uint32_t num = 7;
    std::uint32_t den = 7;
    TiffDirectory::toRational(c.x, 1e-10, num, den);
    EXPECT_EQ(num, c.num) << c.x;
    EXPECT_EQ(den, c.den) << c.x;
  }
  std::uint32_t num = 0;
  std::uint32_t den = 0;
  // Three refusals: 1e-12 is not zero but smaller than the tolerance 1e-10, 5e10 is too large even
  // for the cap that 4e10 gets, and a negative tolerance is refused although 1 itself is easy to
  // convert.
  EXPECT_TIFF_ERROR(TiffDirectory::toRational(1e-12, 1e-10, num, den), 3002,
                    "Cannot convert floating point number to rational: 1.000000e-12");
  EXPECT_TIFF_ERROR(TiffDirectory::toRational(5e10, 1e-10, num, den), 3002,
                    "Cannot convert floating point number to rational: 5.000000e+10");
  EXPECT_TIFF_ERROR(TiffDirectory::toRational(1, -1, num, den), 3002,
                    "Cannot convert floating point number to rational: 1.000000e+00");
}

TEST(TiffFileLayout, SignedRationalsNegateTheNumerator) {
  // Opened by hand because the entry is examined after close; writeToMemory would have destroyed
  // the file and its directory by then.
  Bytes bytes(256);
  TiffImageFile file;
  file.openMemory(bytes.data(), 256, "w");
  TiffDirectory *d = file.createMainDirectory();
  d->setTag(TiffTagEntryT<float>(37377, 10, 1, -0.5f));
  std::uint32_t used = 0;
  file.close(&used);
  EXPECT_EQ(used, 8u + 2 + 12 + 4 + 8);
  // The fraction takes 8 bytes, so it lies out of line right after the directory, at 8 + 2 + 12 +
  // 4 = 26. The sign goes into the numerator: -0.5 is -1 (0xFFFFFFFF) over 2.
  EXPECT_EQ(le32(bytes, 8 + 2 + 8), 26u);
  EXPECT_EQ(le32(bytes, 26), 0xFFFFFFFFu);
  EXPECT_EQ(le32(bytes, 30), 2u);
  // The entry keeps its float.
  const auto *stored = dynamic_cast<const TiffTagEntryT<float> *>(d->getTag(37377));
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->value(), -0.5f);
  EXPECT_TIFF_ERROR(writeToMemory("w", [](TiffImageFile &f) {
                      f.createMainDirectory()->setTag(TiffTagEntryT<float>(282, 5, 1, 1e-12f));
                    }),
                    3002, "Cannot convert floating point number to rational: 1.000000e-12");
}

TEST(TiffFileLayout, LongEntriesOfTheMetadataToolkitAreWritten) {
  const Bytes bytes = writeToMemory("w", [](TiffImageFile &file) {
    TiffDirectory *d = file.createMainDirectory();
    // long has 64 bits on many platforms, but the field types 4 and 9 are four bytes wide, so each
    // value must be written as 32 bits. The single value fits inline, while the two signed ones
    // need 8 bytes and are reached by offset.
    d->setTag(TiffTagEntryT<unsigned long>(40000, 4, 1, 0x01020304ul));
    d->setTag(TiffTagEntryT<std::vector<long>>(40001, 9, 2, {-2, 3}));
  });
  EXPECT_EQ(le32(bytes, 8 + 2 + 8), 0x01020304u);
  const std::uint32_t at = le32(bytes, 8 + 2 + 12 + 8);
  EXPECT_EQ(le32(bytes, at), 0xFFFFFFFEu);
  EXPECT_EQ(le32(bytes, at + 4), 3u);
}

TEST(TiffFileLayout, EntriesThatDoNotMatchTheirTypeAreRefused) {
  // Each entry goes into a file of its own below, so one refusal cannot hide another. The value
  // does not matter in the last case: 1 would fit an SLONG, but an unsigned class does not go with
  // a signed type.
  std::vector<std::unique_ptr<TiffTagEntry>> entries;
  entries.emplace_back(new TiffTagEntryT<float>(40000, 4, 1, 1.0f));                        // float as LONG
  entries.emplace_back(new TiffTagEntryT<std::vector<unsigned short>>(40000, 3, 5, {1, 2}));  // count 5 of 2
  entries.emplace_back(new TiffTagEntryT<std::string>(40000, 2, 2, "toolong"));            // text past its count
  entries.emplace_back(new TiffTagEntryT<unsigned long>(40000, 9, 1, 1));                   // unsigned as SLONG
  for (const auto &entry : entries) {
    std::ostringstream text;
    entry->print(text);
    // Storing and writing both run inside raisedBy, so the test accepts the error from either
    // step. The printed entry tells which case failed.
    const TiffError error = tiff_test_support::raisedBy([&] {
      writeToMemory("w", [&](TiffImageFile &file) { file.createMainDirectory()->setTag(*entry); });
    });
    EXPECT_EQ(error.getCode(), 1) << text.str();
  }
}

}  // namespace tiff_file_layout_test
