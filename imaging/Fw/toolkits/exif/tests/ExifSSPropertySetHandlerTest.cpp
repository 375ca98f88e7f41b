/*
 * Checks the property sets used for FlashPix extension lists and the cutting of a stream into APP2
 * segments. Sets are written into a plain byte buffer, which is compared with the expected layout
 * or opened by a second handler that reads it. Writing keeps a fixed order: open the entry map,
 * give the properties one after another, close, and then take the length. The last two tests drive
 * writeStream through callbacks that supply the data and collect the segments, or report a
 * failure.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ExifFpxrSegment.h"
#include "ExifSSPropertySetHandler.h"

namespace {

using Bytes = std::vector<unsigned char>;

// The bytes all differ, so a swapped or misplaced field shows. In the buffer the first three
// fields are little-endian, 0x01020304 becoming 4, 3, 2, 1, while the last eight bytes keep their
// order.
constexpr EXIF_GUID kClass = {0x01020304, 0x0506, 0x0708, {9, 10, 11, 12, 13, 14, 15, 16}};
constexpr EXIF_GUID kFormat = {0x11121314, 0x1516, 0x1718, {19, 20, 21, 22, 23, 24, 25, 26}};

// The cast keeps the top byte from being shifted into the sign bit of an int.
std::uint32_t le32(const unsigned char *p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24; }

const unsigned char *text(const char *s) { return reinterpret_cast<const unsigned char *>(s); }

TEST(ExifSSPropertySetHandler, HeaderTableAndFirstValueSitWhereTheLayoutSays) {
  // The 0xEE filling shows up in the compared ranges wherever the writer leaves a byte unset.
  Bytes buf(256, 0xEE);
  ExifSSPropertySetHandler writer;
  writer.WOpenEntryMap(buf.data(), 2, kClass, kFormat);
  writer.WPropertyID(1);
  writer.WType(2);
  writer.WParam2(1200);
  // Here the caller supplies type and value itself: it copies them to the place returned and then
  // reports their 8 bytes, by which the length grows.
  unsigned char *direct = writer.WBeginPropertyBytes(0x20003);
  std::memcpy(direct, "\x13\0\0\0\x2A\0\0\0", 8);
  writer.WEndPropertyBytes(8);
  writer.WCloseEntryMap();

  const Bytes head = {0xFE, 0xFF, 0, 0, 0x00, 0x04, 0x02, 0x00, 4, 3, 2, 1, 6, 5, 8, 7, 9, 10, 11, 12, 13, 14, 15, 16};
  EXPECT_EQ(Bytes(buf.begin(), buf.begin() + 24), head);
  EXPECT_EQ(le32(&buf[24]), 1u);
  EXPECT_EQ(Bytes(buf.begin() + 28, buf.begin() + 32), (Bytes{0x14, 0x13, 0x12, 0x11}));
  // The section starts at byte 48, and the offsets in its table count from there. The second
  // value, at byte 80, is listed as 32, and the section size is 88 - 48 = 40.
  EXPECT_EQ(le32(&buf[44]), 48u);
  EXPECT_EQ(le32(&buf[52]), 2u);
  // The first value follows the two pairs at 72, that is 24 from byte 48.
  EXPECT_EQ(le32(&buf[56]), 1u);
  EXPECT_EQ(le32(&buf[60]), 24u);
  EXPECT_EQ(Bytes(buf.begin() + 72, buf.begin() + 80), (Bytes{2, 0, 0, 0, 0xB0, 0x04, 0, 0}));
  EXPECT_EQ(le32(&buf[64]), 0x20003u);
  EXPECT_EQ(le32(&buf[68]), 32u);
  EXPECT_EQ(writer.getLength(), 88);
  EXPECT_EQ(le32(&buf[48]), 40u);

  ExifSSPropertySetHandler reader;
  int n = 0;
  reader.ROpenEntryMap(buf.data(), n);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(reader.RGetValueOffset(1), 24);
  EXPECT_EQ(reader.RGetValueBufPtr(0x20003), buf.data() + 80);
  // Offset 0 can stand for a missing property, because the section's own size field sits there and
  // no value can.
  EXPECT_EQ(reader.RGetValueOffset(7), 0);
  EXPECT_EQ(reader.RGetValueBufPtr(7), nullptr);
}

struct ValueCase {
  const char *label;
  // A plain function pointer takes only lambdas without captures, which is why kTwo is static.
  void (*write)(ExifSSPropertySetHandler &);
  Bytes expected;
};

// Padding follows the distance from the set's start: 4 + 28 bytes of
// "Audio storage" end aligned and take none.
TEST(ExifSSPropertySetHandler, ValueWritersPadToFourBytes) {
  static const unsigned short kTwo[] = {1, 3};
  const ValueCase cases[] = {
      {"Param2", [](ExifSSPropertySetHandler &w) { w.WParam2(1200); }, {0xB0, 0x04, 0, 0}},
      {"Param4", [](ExifSSPropertySetHandler &w) { w.WParam4(-2); }, {0xFE, 0xFF, 0xFF, 0xFF}},
      {"R4", [](ExifSSPropertySetHandler &w) { w.WParamR4(1.0f); }, {0, 0, 0x80, 0x3F}},
      {"empty vector", [](ExifSSPropertySetHandler &w) { w.WVectParam2(0, nullptr); }, {0, 0, 0, 0}},
      {"two-element vector", [](ExifSSPropertySetHandler &w) { w.WVectParam2(2, kTwo); }, {2, 0, 0, 0, 1, 0, 3, 0}},
      {"Audio", [](ExifSSPropertySetHandler &w) { w.WParamWSTR(text("Audio")); },
       {6, 0, 0, 0, 'A', 0, 'u', 0, 'd', 0, 'i', 0, 'o', 0, 0, 0}},
      {"Audio storage", [](ExifSSPropertySetHandler &w) { w.WParamWSTR(text("Audio storage")); },
       {14, 0, 0, 0, 'A', 0, 'u', 0, 'd', 0, 'i', 0, 'o', 0, ' ', 0, 's', 0, 't', 0, 'o', 0, 'r', 0, 'a', 0,
        'g', 0, 'e', 0, 0, 0}},
      {"class ID", [](ExifSSPropertySetHandler &w) { w.WParamCLSID(kClass); },
       {4, 3, 2, 1, 6, 5, 8, 7, 9, 10, 11, 12, 13, 14, 15, 16}},
  };
  for (const ValueCase &c : cases) {
    Bytes buf(256, 0xEE);
    ExifSSPropertySetHandler writer;
    // With a count of 0 there is no table, so the value starts at 56 with neither ID nor type
    // before it. WParam2(1200) takes two bytes and two of padding, which makes the length 60, and
    // the padding must be written as zeros over the 0xEE.
    writer.WOpenEntryMap(buf.data(), 0, kClass, kFormat);
    c.write(writer);
    writer.WCloseEntryMap();
    EXPECT_EQ(writer.getLength(), 56 + static_cast<int>(c.expected.size())) << c.label;
    EXPECT_EQ(Bytes(buf.begin() + 56, buf.begin() + 56 + c.expected.size()), c.expected) << c.label;
  }
}

// An extension list with the numbers given, each extension carrying its
// name and persistence.
Bytes extensionList(const std::vector<unsigned short> &numbers, const std::vector<std::string> &names) {
  Bytes buf(4096, 0);
  ExifSSPropertySetHandler writer;
  // The table lies before the values and is sized by this count, so it must match the properties
  // that follow: ID 1, the number list and two for each extension, which is 6 for two extensions.
  writer.WOpenEntryMap(buf.data(), 2 + 2 * static_cast<int>(numbers.size()), exif_fpxr::kExtensionListClass,
                       exif_fpxr::kExtensionListClass);
  writer.WPropertyID(1);
  writer.WType(2);
  writer.WParam2(1200);
  writer.WPropertyID(ExifSSPropertySetHandler::kExtensionNumbersId);
  writer.WType(0x1012);
  writer.WVectParam2(static_cast<int>(numbers.size()), numbers.data());
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    // The extension number forms the upper half of the ID: 3 * 65536 + 1 = 196609 is the name of
    // extension 3, and + 3 its persistence.
    writer.WPropertyID(numbers[i] * 65536 + 1);
    writer.WType(31);
    writer.WParamWSTR(text(names[i].c_str()));
    writer.WPropertyID(numbers[i] * 65536 + 3);
    writer.WType(18);
    writer.WParam2(static_cast<int>(i + 5));
  }
  writer.WCloseEntryMap();
  buf.resize(static_cast<std::size_t>(writer.getLength()));
  return buf;
}

TEST(ExifSSPropertySetHandler, ReadersWalkTheExtensions) {
  const std::string longName(200, 'x');
  Bytes list = extensionList({1, 3}, {"Audio", longName});
  ExifSSPropertySetHandler reader;
  int n = 0;
  ASSERT_TRUE(reader.ROpenEntryMap(list.data(), static_cast<int>(list.size()), n));
  EXPECT_EQ(n, 6);
  EXPECT_EQ(reader.RGetNumberOfExtension(), 2);
  EXPECT_EQ(reader.RGetExtensionNumber(0), 1);
  // A negative index is taken as the first, while one past the end gives 0.
  EXPECT_EQ(reader.RGetExtensionNumber(-4), 1);
  EXPECT_EQ(reader.RGetExtensionNumber(1), 3);
  EXPECT_EQ(reader.RGetExtensionNumber(2), 0);
  EXPECT_EQ(reader.RGetNumOfPropertysFromExtNum(3), 2);
  EXPECT_EQ(reader.RGetPersistence(1), 5);
  EXPECT_EQ(reader.RGetPersistence(3), 6);
  EXPECT_EQ(reader.RGetPersistence(2), -1);
  // Room for 128 characters and the terminator. The longer name is cut to that, and an unknown
  // extension empties the array so that no old name remains.
  char name[129];
  reader.RGetExtensionName(1, name);
  EXPECT_STREQ(name, "Audio");
  reader.RGetExtensionName(3, name);
  EXPECT_EQ(std::string(name), longName.substr(0, 128));
  reader.RGetExtensionName(9, name);
  EXPECT_STREQ(name, "");

  // Puts a cursor on the first property of extension 3; each RGetPropertyBytes then moves on by
  // one entry. Its first argument does not steer this, as the calls with 99 and 0 show.
  reader.RBeginGetPropertyBytes(3);
  int id = 0;
  const unsigned char *value = reader.RGetPropertyBytes(99, id);
  EXPECT_EQ(id, 3 * 65536 + 1);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(le32(value), 31u);
  reader.RGetPropertyBytes(0, id);
  EXPECT_EQ(id, 3 * 65536 + 3);
  // Past the table: nothing more, and an absent extension starts there.
  EXPECT_EQ(reader.RGetPropertyBytes(0, id), nullptr);
  reader.RBeginGetPropertyBytes(8);
  EXPECT_EQ(reader.RGetPropertyBytes(0, id), nullptr);
  EXPECT_EQ(id, 0);
}

TEST(ExifSSPropertySetHandler, ReadsStayInsideACorruptStream) {
  const Bytes good = extensionList({1, 3}, {"Audio", "Extended Image"});
  struct Corruption {
    const char *label;
    std::size_t at;
    std::uint32_t value;
  };
  const Corruption corruptions[] = {
      {"huge property count", 52, 0x7FFFFFFF},
      {"value offset far outside", 60, 0x7FFFFFF0},
      {"vector count beyond the stream", 56 + 8 * 6 + 4, 0x40000000},
      {"name length beyond the stream", 0, 0},
      {"section size beyond the buffer", 48, 0xFFFFFFF0},
  };
  for (const Corruption &c : corruptions) {
    Bytes bytes = good;
    // Offset 0 marks the case whose place is not a constant; it is looked up through property
    // 65537 instead.
    if (c.at != 0) {
      for (int i = 0; i < 4; ++i) bytes[c.at + i] = static_cast<unsigned char>(c.value >> (8 * i));
    } else {
      // The first name's character count.
      ExifSSPropertySetHandler probe;
      int n = 0;
      probe.ROpenEntryMap(bytes.data(), static_cast<int>(bytes.size()), n);
      unsigned char *name = probe.RGetValueBufPtr(65536 + 1);
      ASSERT_NE(name, nullptr);
      // The character count follows the four type bytes. It goes from 6 to 65535, far more than
      // the stream can hold.
      name[4] = 0xFF;
      name[5] = 0xFF;
    }
    // Only the bytes of the stream are readable under the sanitizer.
    std::vector<unsigned char> exact(bytes);
    ExifSSPropertySetHandler reader;
    int n = 0;
    const bool opened = reader.ROpenEntryMap(exact.data(), static_cast<int>(exact.size()), n);
    // Refusing the stream and opening it are both accepted, but a refusal must leave n at 0 and
    // make lookups find nothing.
    if (!opened) {
      EXPECT_EQ(n, 0) << c.label;
      EXPECT_EQ(reader.RGetValueBufPtr(1), nullptr) << c.label;
      continue;
    }
    // Each number takes two bytes, so a count above half the stream's size cannot be true.
    EXPECT_LE(reader.RGetNumberOfExtension(), static_cast<int>(exact.size()) / 2) << c.label;
    // The results are ignored; what counts is that the calls read nothing outside the stream.
    for (int i = 0; i < 4; ++i) reader.RGetExtensionNumber(i);
    char name[129];
    for (int e : {1, 3}) {
      reader.RGetExtensionName(e, name);
      EXPECT_LE(std::strlen(name), 128u) << c.label;
      reader.RGetPersistence(e);
    }
    for (int id : {1, 65537, 196611}) {
      const unsigned char *value = reader.RGetValueBufPtr(id);
      if (value != nullptr) {
        EXPECT_GE(reader.RBytesFrom(value), 4) << c.label;
      }
    }
  }
}

TEST(ExifFpxrSegment, HundredThousandAudioBytesMakeTwoSegments) {
  Bytes audio(100000);
  // As 7 is odd, the pattern repeats only after 256 bytes, so a lost or doubled byte visibly
  // shifts what follows.
  for (std::size_t i = 0; i < audio.size(); ++i) audio[i] = static_cast<unsigned char>(i * 7 + 1);
  std::vector<Bytes> segments;
  std::size_t taken = 0;
  Bytes work(exif_fpxr::kSegmentBufferSize);
  std::uint32_t written = 0;
  const int status = exif_fpxr::writeStream(
      work.data(), &exif_fpxr::kAudioStreamClass, 100000, 3,
      [&](unsigned char *dst, std::uint32_t n) {
        std::memcpy(dst, audio.data() + taken, n);
        taken += n;
        return true;
      },
      [&](const unsigned char *src, int n) {
        segments.emplace_back(src, src + n);
        return true;
      },
      written);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(segments.size(), 2u);
  // Every segment spends 17 bytes before its piece, and the first piece opens with a 28-byte
  // stream header. That leaves 65280 - 17 - 28 = 65235 audio bytes in the first and 34765 in the
  // second, which with 17 makes 34782.
  EXPECT_EQ(segments[0].size(), 65280u);
  EXPECT_EQ(segments[1].size(), 34782u);
  EXPECT_EQ(written, 65280u + 34782u);
  // The length field does not count the marker: 65280 - 2 = 0xFEFE, and 34782 - 2 = 0x87DC in the
  // second segment.
  const Bytes head0 = {0xFF, 0xE2, 0xFE, 0xFE, 'F', 'P', 'X', 'R', 0, 0, 2, 0, 3, 0, 0, 0, 0};
  EXPECT_EQ(Bytes(segments[0].begin(), segments[0].begin() + 17), head0);
  // 65,263 = 0xFEEF stream bytes come before the second piece.
  const Bytes head1 = {0xFF, 0xE2, 0x87, 0xDC, 'F', 'P', 'X', 'R', 0, 0, 2, 0, 3, 0, 0, 0xFE, 0xEF};
  EXPECT_EQ(Bytes(segments[1].begin(), segments[1].begin() + 17), head1);
  const Bytes header = {0xFE, 0xFF, 0, 0, 0, 4, 2, 0, 0x01, 0x01, 0x00, 0x10, 0xC0, 0x6F, 0xD0, 0x11,
                        0xBD, 0x01, 0x00, 0x60, 0x97, 0x19, 0xA1, 0x80, 1, 0, 0, 0};
  EXPECT_EQ(Bytes(segments[0].begin() + 17, segments[0].begin() + 45), header);
  Bytes back(segments[0].begin() + 45, segments[0].end());
  EXPECT_EQ(back.size(), 65235u);
  back.insert(back.end(), segments[1].begin() + 17, segments[1].end());
  EXPECT_EQ(back, audio);
}

TEST(ExifFpxrSegment, AFailedReadOrWriteStopsTheCut) {
  Bytes work(exif_fpxr::kSegmentBufferSize);
  // Starting from 7 shows that a failed call resets the total to 0.
  std::uint32_t written = 7;
  int writes = 0;
  EXPECT_EQ(exif_fpxr::writeStream(
                work.data(), nullptr, 10, 0, [](unsigned char *, std::uint32_t) { return false; },
                [&](const unsigned char *, int) { return ++writes, true; }, written),
            3);
  EXPECT_EQ(writes, 0);
  EXPECT_EQ(written, 0u);
  EXPECT_EQ(exif_fpxr::writeStream(
                work.data(), nullptr, 10, 0, [](unsigned char *, std::uint32_t) { return true; },
                [](const unsigned char *, int) { return false; }, written),
            2);
  // With length 0 neither callback may decide the outcome, since both return false and would turn
  // the status into 3 or 2.
  EXPECT_EQ(exif_fpxr::writeStream(
                work.data(), nullptr, 0, 0, [](unsigned char *, std::uint32_t) { return false; },
                [](const unsigned char *, int) { return false; }, written),
            0);
}

}  // namespace
