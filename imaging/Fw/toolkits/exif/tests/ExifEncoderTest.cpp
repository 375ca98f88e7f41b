/*
 * Checks the byte-level Exif writers against expected bytes written out by hand: fractions made
 * from floating-point numbers, IFD entries, words of both byte orders, class ids, wide strings and
 * property values. Entries come from EntryMaker, whose tag list holds them, or are filled in
 * directly when no value buffer is wanted. MemWriteIFDEntry takes the segment, the position of the
 * 12-byte entry and a running data position: values of up to four bytes stay in the entry, longer
 * ones go to the data position, which moves on. Where untouched bytes must be told from written
 * zeros, the buffer starts out as 0xEE.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ExifTagList.h"
#include "exifMemWriters.h"

namespace {

struct RationalCase {
  double x;
  std::uint32_t numerator;
  std::uint32_t denominator;
};

TEST(ConvertFloatToRational, GivesTheKnownFractions) {
  // With a tolerance of 1e-6, 3.1415927 passes over 22/7 and 333/106, which are too coarse, and
  // ends at 355/113. 1e-11 is too small for a fraction and 5e10 too large for 32 bits; both become
  // 0/1.
  const RationalCase cases[] = {
      {72, 72, 1},          {2.8, 14, 5},      {0.0033, 33, 10000}, {1.0 / 60, 1, 60}, {3.1415927, 355, 113},
      {0.3, 3, 10},         {0.5, 1, 2},       {0, 0, 1},           {1e-11, 0, 1},     {5e10, 0, 1},
      {2.5, 5, 2},          {1.0 / 3, 1, 3},
  };
  for (const RationalCase &c : cases) {
    // Starting from 99 shows that even the result 0/1 was written by the call.
    std::uint32_t n = 99;
    std::uint32_t d = 99;
    ConvertFloatToRational(c.x, 1e-6, n, d);
    EXPECT_EQ(n, c.numerator) << c.x;
    EXPECT_EQ(d, c.denominator) << c.x;
  }
  std::uint32_t n = 99;
  std::uint32_t d = 99;
  // A negative tolerance can be met by no fraction, and the answer is 0/1 again.
  ConvertFloatToRational(2.8, -1, n, d);
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(d, 1u);
}

TEST(ConvertFloatToRational, StaysWithinToleranceAcrossARange) {
  // The factor 1.37 steps through more than seven decades in under sixty values. Dividing by x
  // makes the error relative, and 1e-5 leaves room above the requested 1e-6.
  for (double x = 0.001; x < 5e4; x *= 1.37) {
    std::uint32_t n = 0;
    std::uint32_t d = 0;
    ConvertFloatToRational(x, 1e-6, n, d);
    ASSERT_NE(d, 0u) << x;
    EXPECT_NEAR(static_cast<double>(n) / d / x, 1.0, 1e-5) << x;
  }
}

// An entry of the given type over `values`, with its value buffer.
class EntryMaker {
 public:
  // The caller gets a plain pointer to an entry that stays linked in `list_`, so the maker has to
  // live as long as the entry is used.
  ExifTagEntry *make(unsigned short tag, unsigned short type, unsigned count, const void *values) {
    ExifTagEntry *e = list_.createTagEntry(tag, type, count, EXIF_APP1_IFD0, values);
    list_.insertTagEntryAfter(e, list_.head);
    return e;
  }

 private:
  ExifTagList list_;
};

// `returned` is 12 for the entry plus what was added to the data area, padding included. Five
// characters at position 27 start at the even position 28: 12 + 1 + 5 = 18, and the data position
// ends at 33.
struct IfdEntryCase {
  const char *what;
  unsigned short type;
  unsigned count;
  std::vector<unsigned char> valueBytes;
  std::uint32_t dataPosBefore;
  int returned;
  std::vector<unsigned char> valueField;
  std::uint32_t dataPosAfter;
  std::vector<unsigned char> outOfLine;  // at the (even) data position
};

TEST(MemWriteIFDEntry, EncodesEntriesLittleEndian) {
  // Rationals are held in memory as 4-byte floats and become 8 bytes in the file, so -2.5 is
  // written as -5 over 2.
  auto floats = [](std::initializer_list<float> values) {
    std::vector<unsigned char> bytes(values.size() * 4);
    std::memcpy(bytes.data(), values.begin(), bytes.size());
    return bytes;
  };
  const IfdEntryCase cases[] = {
      {"short count 1", 3, 1, {0x34, 0x12}, 100, 12, {0x34, 0x12, 0, 0}, 100, {}},
      {"short count 3", 3, 3, {1, 0, 2, 0, 3, 0}, 100, 18, {100, 0, 0, 0}, 106, {1, 0, 2, 0, 3, 0}},
      {"ascii count 5 at odd position", 2, 5, {'a', 'b', 'c', 'd', 0}, 27, 18, {28, 0, 0, 0}, 33, {'a', 'b', 'c', 'd', 0}},
      {"byte count 4 inline", 1, 4, {2, 2, 0, 0}, 50, 12, {2, 2, 0, 0}, 50, {}},
      {"long count 1", 4, 1, {0x78, 0x56, 0x34, 0x12}, 50, 12, {0x78, 0x56, 0x34, 0x12}, 50, {}},
      {"srational -2.5", 10, 1, floats({-2.5f}), 40, 20, {40, 0, 0, 0}, 48, {0xFB, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0}},
      {"rational 72 and 0.5", 5, 2, floats({72.0f, 0.5f}), 41, 29, {42, 0, 0, 0}, 58,
       {72, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0}},
      {"float count 1 inline", 11, 1, floats({1.0f}), 40, 12, {0, 0, 0x80, 0x3F}, 40, {}},
      {"count 0", 7, 0, {}, 40, 12, {0, 0, 0, 0}, 40, {}},
  };
  for (const IfdEntryCase &c : cases) {
    EntryMaker maker;
    const ExifTagEntry *entry = maker.make(0x0110, c.type, c.count, c.valueBytes.empty() ? nullptr : c.valueBytes.data());
    std::vector<unsigned char> segment(256, 0xEE);
    std::uint32_t dataPos = c.dataPosBefore;
    // The entry starts at position 10, which puts tag, type and count at 10 to 17 and the value
    // field at 18 to 21.
    EXPECT_EQ(MemWriteIFDEntry(*entry, segment.data(), 10, dataPos, true), c.returned) << c.what;
    EXPECT_EQ(dataPos, c.dataPosAfter) << c.what;
    const std::vector<unsigned char> head(segment.begin() + 10, segment.begin() + 18);
    EXPECT_EQ(head, (std::vector<unsigned char>{0x10, 0x01, static_cast<unsigned char>(c.type), 0,
                                                static_cast<unsigned char>(c.count), 0, 0, 0}))
        << c.what;
    EXPECT_EQ(std::vector<unsigned char>(segment.begin() + 18, segment.begin() + 22), c.valueField) << c.what;
    if (!c.outOfLine.empty()) {
      // Counting back from the final data position gives the aligned start, for example 58 - 16 =
      // 42 where the call began at 41.
      const std::uint32_t at = c.dataPosAfter - static_cast<std::uint32_t>(c.outOfLine.size());
      EXPECT_EQ(std::vector<unsigned char>(segment.begin() + at, segment.begin() + c.dataPosAfter), c.outOfLine)
          << c.what;
    }
  }
}

TEST(MemWriteIFDEntry, WithoutValueWritesOnlyTheHead) {
  EntryMaker maker;
  const unsigned char thumb[8] = {};
  const ExifTagEntry *entry = maker.make(513, 4, 1, thumb);
  std::vector<unsigned char> segment(64, 0xEE);
  std::uint32_t dataPos = 31;
  // Without the value, the data position is not even rounded up from 31, and the value field keeps
  // its old bytes for the caller to fill.
  EXPECT_EQ(MemWriteIFDEntry(*entry, segment.data(), 0, dataPos, false), 12);
  EXPECT_EQ(dataPos, 31u);
  EXPECT_EQ(segment[8], 0xEE);
}

TEST(MemWriteIFDEntry, RefusesWhatDoesNotFitTheBuffer) {
  EntryMaker maker;
  std::vector<unsigned char> value(100, 'x');
  const ExifTagEntry *entry = maker.make(270, 2, 100, value.data());
  std::vector<unsigned char> segment(128, 0xEE);
  std::uint32_t dataPos = 40;
  // 40 + 100 exceeds 128. The refusal comes before anything is written, so neither the segment nor
  // the data position changes; from 20 the same value ends at 120 and fits.
  EXPECT_EQ(MemWriteIFDEntry(*entry, segment.data(), 0, dataPos, true, 128), -1);
  EXPECT_EQ(dataPos, 40u);
  EXPECT_EQ(segment[0], 0xEE);
  dataPos = 20;
  EXPECT_EQ(MemWriteIFDEntry(*entry, segment.data(), 0, dataPos, true, 128), 112);
  // Here the entry itself would end at 132.
  EXPECT_EQ(MemWriteIFDEntry(*entry, segment.data(), 120, dataPos, true, 128), -1);
  // A huge count cannot wrap the bound.
  ExifTagEntry huge;
  huge.tag = 1;
  huge.type = 12;
  // Type 12 takes 8 bytes, and 8 times this count is 0x100000008, which cut to 32 bits would be 8
  // and seem to fit.
  huge.count = 0x20000001u;
  dataPos = 40;
  EXPECT_EQ(MemWriteIFDEntry(huge, segment.data(), 0, dataPos, true, 128), -1);
}

TEST(MemWriteIFDEntry, EntryWithoutValueBufferWritesZeros) {
  ExifTagEntry entry;
  entry.tag = 2;
  entry.type = 3;
  entry.count = 3;
  std::vector<unsigned char> segment(64, 0xEE);
  std::uint32_t dataPos = 20;
  // The value area is still reserved and cleared, three 2-byte values making 6 bytes.
  EXPECT_EQ(MemWriteIFDEntry(entry, segment.data(), 0, dataPos, true), 18);
  EXPECT_EQ(std::vector<unsigned char>(segment.begin() + 20, segment.begin() + 26), std::vector<unsigned char>(6, 0));
}

TEST(ExifMemWriters, WordsClassIdsAndWideStrings) {
  unsigned char out[40] = {};
  MemWriteJPEGWord(out, 0xFFE1);
  MemWriteJPEGDWord(out + 2, 0x01020304);
  MemWriteLittleEndianWord(out + 6, 0x4949);
  MemWriteLittleEndianDWord(out + 8, 0x0A0B0C0D);
  // Only the low byte of 0x1FF is stored.
  MemWriteByte(out + 12, 0x1FF);
  EXPECT_EQ(std::vector<unsigned char>(out, out + 13),
            (std::vector<unsigned char>{0xFF, 0xE1, 1, 2, 3, 4, 0x49, 0x49, 0x0D, 0x0C, 0x0B, 0x0A, 0xFF}));
  // The first three fields are written with their low byte first, while the last eight bytes keep
  // their order.
  const EXIF_GUID guid = {0x56616700, 0xC154, 0x11CE, {0x85, 0x53, 0x00, 0xAA, 0x00, 0xA1, 0xF9, 0x5B}};
  EXPECT_EQ(MemWriteLittleEndianCLSID(out, guid), out + 16);
  EXPECT_EQ(std::vector<unsigned char>(out, out + 16),
            (std::vector<unsigned char>{0x00, 0x67, 0x61, 0x56, 0x54, 0xC1, 0xCE, 0x11, 0x85, 0x53, 0x00, 0xAA, 0x00,
                                        0xA1, 0xF9, 0x5B}));
  EXPECT_EQ(MemWriteLittleEndianWSTR(out, "ab"), 6);
  EXPECT_EQ(std::vector<unsigned char>(out, out + 6), (std::vector<unsigned char>{'a', 0, 'b', 0, 0, 0}));
}

TEST(MemCopyPropertyValue, CopiesAndPadsEachKind) {
  struct Case {
    const char *what;
    std::vector<unsigned char> source;
    int length;
  };
  // Lengths are rounded up to a multiple of 4: the string takes 4 + 4 + 6 = 14 bytes and becomes
  // 16. For an unknown type only the type word is copied.
  const Case cases[] = {
      {"unsigned 16-bit", {18, 0, 0, 0, 0x34, 0x12}, 8},
      {"vector of unsigned 32-bit", {19, 0x10, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0}, 16},
      {"wide string", {31, 0, 0, 0, 3, 0, 0, 0, 'h', 0, 'i', 0, 0, 0}, 16},
      {"file time", {64, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}, 12},
      {"unknown type", {3, 0, 0, 0}, 4},
  };
  for (const Case &c : cases) {
    std::vector<unsigned char> out(64, 0xEE);
    EXPECT_EQ(MemCopyPropertyValue(c.source.data(), out.data()), c.length) << c.what;
    EXPECT_TRUE(std::equal(c.source.begin(), c.source.end(), out.begin())) << c.what;
    for (int i = static_cast<int>(c.source.size()); i < c.length; ++i) EXPECT_EQ(out[i], 0) << c.what;
    // The overload that knows both buffer sizes has to agree with the one that does not.
    EXPECT_EQ(MemCopyPropertyValue(c.source.data(), c.source.size(), out.data(), out.size()), c.length) << c.what;
  }
  // A vector count or a string running past the source is refused.
  const std::vector<unsigned char> longVector = {19, 0x10, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F};
  // The count 0x7FFFFFFF times 4 bytes does not fit 32 bits, so the bound must not be computed
  // there.
  std::vector<unsigned char> out(64);
  EXPECT_EQ(MemCopyPropertyValue(longVector.data(), longVector.size(), out.data(), out.size()), -1);
  // The stated length is 1, but no zero unit ends the string within the source.
  const std::vector<unsigned char> endless = {31, 0, 0, 0, 1, 0, 0, 0, 'x', 1, 'y', 1};
  EXPECT_EQ(MemCopyPropertyValue(endless.data(), endless.size(), out.data(), out.size()), -1);
  const std::vector<unsigned char> guid(20, 0);
  std::vector<unsigned char> small(10);
  std::vector<unsigned char> clsid = guid;
  clsid[0] = 72;
  // The source is complete with 4 + 16 bytes; it is the 10-byte destination that is too small.
  EXPECT_EQ(MemCopyPropertyValue(clsid.data(), clsid.size(), small.data(), small.size()), -1);
}

}  // namespace
