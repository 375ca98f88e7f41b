// Tagged blocks: the byte format, the two writer runs, the getters, and
// blocks that do not hold together.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "TagPacker.h"
#include "TagStoreAble.h"

namespace tag_store_able_test {

using Bytes = std::vector<unsigned char>;

// Writes the low byte first: 902, which is 0x386, becomes 86 03 00 00. The cast to unsigned makes
// the shifts give the two's complement bytes of a negative value, so -8 becomes F8 FF FF FF.
void appendWord(Bytes &bytes, std::int32_t value) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(static_cast<std::uint32_t>(value) >> (8 * i)));
}

// Four words make a header of 16 bytes. The count is the number of bytes that follow, leaving out
// the header itself, and is written unchecked so that tests can build false ones.
void appendHeader(Bytes &bytes, std::int32_t kind, std::int32_t tag, std::int32_t elementKind, std::int32_t count) {
  appendWord(bytes, kind);
  appendWord(bytes, tag);
  appendWord(bytes, elementKind);
  appendWord(bytes, count);
}

// The size starts at an odd value so that a call which failed to set it would show up. The block
// belongs to the caller and is released with delete[] once copied; a failed pack gives an empty
// vector.
Bytes packed(TagStoreAble &object) {
  std::int32_t size = -5;
  unsigned char *block = nullptr;
  EXPECT_EQ(object.packToBytes(size, block), 0);
  if (block == nullptr) return {};
  Bytes bytes(block, block + size);
  delete[] block;
  return bytes;
}

// A named group of its own (the shape of a capability pack without
// operands): group code 902, the name under tag 1.
struct Named : TagStoreAble {
  std::string name;
  bool read = false;

  std::int32_t writeTags(TagPacker &packer, std::int32_t tag) override {
    TagEntry *group = beginGroup(packer, tag, 902);
    if (group == nullptr) return 0;
    // The result includes the field's own header: "ab" gives 16 + 2 + 1 = 19, which becomes the
    // group's count.
    const std::int32_t sum = putString(packer, 1, name.c_str());
    if (sum <= 0) return 0;
    group->setByteCount(sum);
    return sum;
  }
  std::int32_t extractTags(TagPacker &packer) override {
    // Set before any field is read, so a test can tell a block refused beforehand from one whose
    // fields were looked at.
    read = true;
    return readFields(packer, [&](const TagEntry &entry) {
      if (entry.getTag() != 1) return 0;
      char text[1024] = {};
      // getArray is given no buffer size, so the count has to be checked before the copy.
      if (entry.getDataCount() > static_cast<std::int32_t>(sizeof text)) return -1;
      getArray(&entry, text);
      // A field may come without a zero byte and fill the buffer completely; strnlen then stops at
      // the buffer's end.
      name.assign(text, strnlen(text, sizeof text));
      return 0;
    });
  }
};

// Every scalar kind, an odd-length string, an array and an embedded group.
struct Sample : TagStoreAble {
  std::string label = "odd";
  std::int16_t shortValue = -3;
  std::int32_t longValue = 70000;
  unsigned char charValue = 'q';
  std::uint8_t byteValue = 0xAB;
  float floatValue = 1.5F;
  double doubleValue = -2.25;
  std::vector<std::uint16_t> table{1, 2, 65535};
  Named inner;
  // Changed between the two writer runs to show that a differing run fails.
  int runs = 0;
  bool growOnSecondRun = false;

  // Adds one character to the label on the second run when asked to, so that the two runs give
  // different sizes. Otherwise each run must put the same fields.
  std::int32_t writeTags(TagPacker &packer, std::int32_t tag) override {
    ++runs;
    TagEntry *group = beginGroup(packer, tag, 950);
    if (group == nullptr) return 0;
    const std::string text = growOnSecondRun && runs == 2 ? label + "!" : label;
    std::int32_t sum = 0;
    // The elements of a braced list are evaluated from left to right, so the fields are put in the
    // order of tags 1 to 9. All nine puts are done before the first result is looked at.
    for (std::int32_t result :
         {putString(packer, 1, text.c_str()), exchangeShort(packer, 2, shortValue), putLong(packer, 3, &longValue),
          putChar(packer, 4, &charValue), putByte(packer, 5, &byteValue), putFloat(packer, 6, &floatValue),
          putDouble(packer, 7, &doubleValue),
          putArray(packer, 8, table.data(), static_cast<std::int32_t>(table.size() * 2), 4),
          inner.storeEmbeddedObject(packer, 9)}) {
      // A successful put counts at least its 16-byte header, so zero or less can only mean
      // failure.
      if (result <= 0) return 0;
      sum += result;
    }
    group->setByteCount(sum);
    return sum;
  }
  std::int32_t extractTags(TagPacker &packer) override {
    return readFields(packer, [&](const TagEntry &entry) {
      switch (entry.getTag()) {
        case 1: {
          // One byte more than the data, filled with zeros, ends the text even if the field has no
          // zero byte.
          std::vector<char> text(static_cast<std::size_t>(entry.getDataCount()) + 1, '\0');
          getArray(&entry, text.data());
          label = text.data();
          return 0;
        }
        case 2: return getShort(&entry, &shortValue);
        case 3: return getLong(&entry, &longValue);
        case 4: return getChar(&entry, &charValue);
        case 5: return getChar(&entry, &byteValue);
        case 6: return getFloat(&entry, &floatValue);
        case 7: return getDouble(&entry, &doubleValue);
        case 8:
          // The count is in bytes and an element takes two: 6 bytes give 3 elements. The table
          // must have its size before getArray copies into it.
          table.assign(static_cast<std::size_t>(entry.getDataCount()) / 2, 0);
          return getArray(&entry, table.data());
        // The inner object is handed the packer instead of the entry, because its fields are
        // entries of their own.
        case 9: return inner.retrieveEmbeddedObject(packer);
        default: return 0;
      }
    });
  }
};

TEST(TagStoreAble, NamedPackOfThirtyFiveBytes) {
  Named pack;
  pack.name = "ab";
  Bytes expected;
  // The group's count covers the name field's header and data, 16 + 3 = 19; with the group's own
  // header the block has 35 bytes.
  appendHeader(expected, 902, 0, 13, 19);
  appendHeader(expected, 10, 1, 10, 3);
  expected.insert(expected.end(), {0x61, 0x62, 0x00});
  const Bytes bytes = packed(pack);
  EXPECT_EQ(bytes, expected);

  Named back;
  ASSERT_EQ(back.unpackFromBytes(bytes.data(), static_cast<std::int32_t>(bytes.size())), 0);
  EXPECT_EQ(back.name, "ab");
  // Without a length the reader has only the counts in the block to go by, and must come to the
  // same result.
  Named unbounded;
  ASSERT_EQ(unbounded.unpackFromBytes(bytes.data()), 0);
  EXPECT_EQ(unbounded.name, "ab");
}

TEST(TagStoreAble, EveryKindRoundTripsWithNestedCounts) {
  Sample sample;
  sample.label = "abcde";  // 6 bytes: every later header is off its 4-byte alignment
  sample.inner.name = "inner";
  const Bytes bytes = packed(sample);
  ASSERT_FALSE(bytes.empty());
  std::int32_t outerCount = 0;
  // The count is the fourth word of the header, at offset 12.
  std::memcpy(&outerCount, bytes.data() + 12, 4);
  EXPECT_EQ(outerCount, static_cast<std::int32_t>(bytes.size()) - 16);
  // The embedded group is the last field: its count is its name field.
  const std::size_t innerAt = bytes.size() - 16 - (16 + 6);
  std::int32_t innerHeader[4];
  std::memcpy(innerHeader, bytes.data() + innerAt, 16);
  EXPECT_EQ(innerHeader[0], 902);
  EXPECT_EQ(innerHeader[1], 9);
  EXPECT_EQ(innerHeader[2], 13);
  EXPECT_EQ(innerHeader[3], 16 + 6);
  // One term for the outer header and one for each field in tag order, 214 bytes in all.
  EXPECT_EQ(bytes.size(), 16u + (16 + 6) + (16 + 2) + (16 + 4) + (16 + 1) + (16 + 1) + (16 + 4) + (16 + 8) +
                              (16 + 6) + (16 + 16 + 6));

  // A new Sample already holds most of the expected values, so they are cleared first; otherwise a
  // field that was never read would pass.
  Sample back;
  back.label.clear();
  back.shortValue = 0;
  back.longValue = 0;
  back.charValue = 0;
  back.byteValue = 0;
  back.floatValue = 0;
  back.doubleValue = 0;
  back.table.clear();
  ASSERT_EQ(back.unpackFromBytes(bytes.data(), static_cast<std::int32_t>(bytes.size())), 0);
  EXPECT_EQ(back.label, "abcde");
  EXPECT_EQ(back.shortValue, -3);
  EXPECT_EQ(back.longValue, 70000);
  EXPECT_EQ(back.charValue, 'q');
  EXPECT_EQ(back.byteValue, 0xAB);
  EXPECT_EQ(back.floatValue, 1.5F);
  EXPECT_EQ(back.doubleValue, -2.25);
  EXPECT_EQ(back.table, (std::vector<std::uint16_t>{1, 2, 65535}));
  EXPECT_EQ(back.inner.name, "inner");
}

TEST(TagStoreAble, DifferingWriterRunsFailThePack) {
  Sample sample;
  sample.growOnSecondRun = true;
  std::int32_t size = 7;
  // Any address that is not null will do here: the test is that a failed pack resets both the size
  // and the pointer.
  unsigned char *block = reinterpret_cast<unsigned char *>(&size);
  EXPECT_EQ(sample.packToBytes(size, block), -1);
  EXPECT_EQ(size, 0);
  EXPECT_EQ(block, nullptr);
  // The two runs differ by one byte, "odd" against "odd!", and the pack fails without a third run.
  EXPECT_EQ(sample.runs, 2);
}

// Each put's result and the header it records.
class Recorder : public TagStoreAble {
 public:
  // The two overrides only make the class concrete; the using declarations below let a test call
  // the inherited helpers directly.
  std::int32_t writeTags(TagPacker &, std::int32_t) override { return 0; }
  std::int32_t extractTags(TagPacker &) override { return 0; }
  using TagStoreAble::getArray;
  using TagStoreAble::getChar;
  using TagStoreAble::getLong;
  using TagStoreAble::getShort;
  using TagStoreAble::putArray;
  using TagStoreAble::putString;
};

// An empty string still stores its zero byte, 16 + 1 = 17, whereas a null one is recorded as a
// header without data, 16. Reading the latter succeeds and leaves the destination as it was.
TEST(TagStoreAble, StringsAndArraysAsRecorded) {
  TagPacker packer;
  EXPECT_EQ(Recorder::putString(packer, 1, ""), 17);
  EXPECT_EQ(packer.current()->getByteCount(), 1);
  EXPECT_EQ(Recorder::putString(packer, 2, nullptr), 16);
  const TagEntry *nullText = packer.current();
  EXPECT_EQ(nullText->getByteCount(), 0);
  EXPECT_EQ(nullText->getData(), nullptr);
  char untouched = 'x';
  EXPECT_EQ(Recorder::getArray(nullText, &untouched), 0);
  EXPECT_EQ(untouched, 'x');
  const std::int16_t values[2] = {1, 2};
  // A refused kind must record nothing, so the packer still holds just the two strings afterwards.
  for (std::int32_t kind : {0, 13, -1}) EXPECT_EQ(Recorder::putArray(packer, 3, values, 4, kind), -1) << kind;
  EXPECT_EQ(packer.size(), 2);
  EXPECT_EQ(Recorder::putArray(packer, 3, values, 4, 3), 20);
  EXPECT_EQ(Recorder::getArray(packer.current(), nullptr), -1);
}

TEST(TagStoreAble, ScalarGetters) {
  const unsigned char four[4] = {0x11, 0x22, 0x33, 0x44};
  const unsigned char one[1] = {0xF0};
  TagEntry wide;
  wide.setElementKind(5);
  wide.setData(four, 4);
  TagEntry narrow;
  narrow.setElementKind(7);
  narrow.setData(one, 1);
  TagEntry empty;

  unsigned char character = 0;
  // From a wider entry the getter takes the first byte, 0x11.
  EXPECT_EQ(Recorder::getChar(&wide, &character), 0);
  EXPECT_EQ(character, 0x11);
  std::int32_t word = -1;
  // A single byte is widened with zeros, not with its sign: 0xF0 reads as 240, not as -16.
  EXPECT_EQ(Recorder::getLong(&narrow, &word), 0);
  EXPECT_EQ(word, 0xF0);
  std::int16_t half = 9;
  // An entry without data fails and also zeroes the target, so the earlier 9 does not survive.
  EXPECT_EQ(Recorder::getShort(&empty, &half), -1);
  EXPECT_EQ(half, 0);
  TagEntry negative;
  // A negative count is stored as no data at all, with the pointer dropped as well.
  negative.setData(four, -4);
  EXPECT_EQ(negative.getData(), nullptr);
  EXPECT_EQ(negative.getDataCount(), 0);
}

// The count of -8 is taken as 0: extractTags still runs and succeeds but finds no field, so the
// name set beforehand stays.
TEST(TagStoreAble, NegativeFirstCountIsAnEmptyGroup) {
  Bytes bytes;
  appendHeader(bytes, 902, 0, 13, -8);
  appendHeader(bytes, 10, 1, 10, 3);  // beyond the block's total: never read
  bytes.insert(bytes.end(), {'a', 'b', 0});
  Named back;
  back.name = "kept";
  ASSERT_EQ(back.unpackFromBytes(bytes.data(), static_cast<std::int32_t>(bytes.size())), 0);
  EXPECT_TRUE(back.read);
  EXPECT_EQ(back.name, "kept");
}

// In each case one count or length contradicts the rest. The reader must return -1 before
// extractTags is called, which the `read` flag shows, so no object is filled in part from such a
// block.
TEST(TagStoreAble, BlocksThatDoNotHoldTogetherAreRefused) {
  struct Case {
    const char *what;
    Bytes bytes;
    std::int32_t length;  // -1: the bytes' own size
  };
  std::vector<Case> cases;
  {
    Bytes b;
    appendHeader(b, 902, 0, 13, 19);
    appendHeader(b, 10, 1, 10, 3);
    b.insert(b.end(), {'a', 'b', 0});
    // The header announces 16 + 19 = 35 bytes, but only 30 are given.
    cases.push_back({"shorter than its total", b, 30});
    cases.push_back({"shorter than a header", b, 10});
  }
  {
    Bytes b;
    appendHeader(b, 902, 0, 13, 19);
    appendHeader(b, 10, 1, 10, 300);  // data past the total
    b.insert(b.end(), {'a', 'b', 0});
    cases.push_back({"field past the total", b, -1});
  }
  {
    Bytes b;
    // The name field uses 19 of the 20 bytes; the one left over is too short for another header.
    appendHeader(b, 902, 0, 13, 20);
    appendHeader(b, 10, 1, 10, 3);
    b.insert(b.end(), {'a', 'b', 0, 0});
    cases.push_back({"header cut by the total", b, -1});
  }
  {
    Bytes b;
    // The outer count, 55, is right for what follows, so only the inner count can cause the
    // refusal; the next case uses the same layout.
    appendHeader(b, 950, 0, 13, 16 + 19 + 16 + 4);
    appendHeader(b, 902, 9, 13, 19 + 40);  // a group larger than its parent
    appendHeader(b, 10, 1, 10, 3);
    b.insert(b.end(), {'a', 'b', 0});
    appendHeader(b, 5, 3, 5, 4);
    appendWord(b, 7);
    cases.push_back({"nested count larger than its parent", b, -1});
  }
  {
    Bytes b;
    appendHeader(b, 950, 0, 13, 16 + 19 + 16 + 4);
    // The inner group claims 10 bytes, less than the 16 of the name field's header alone.
    appendHeader(b, 902, 9, 13, 10);  // the inner field does not fit in the group
    appendHeader(b, 10, 1, 10, 3);
    b.insert(b.end(), {'a', 'b', 0});
    appendHeader(b, 5, 3, 5, 4);
    appendWord(b, 7);
    cases.push_back({"field larger than its group", b, -1});
  }
  for (const Case &c : cases) {
    Named back;
    const std::int32_t length = c.length < 0 ? static_cast<std::int32_t>(c.bytes.size()) : c.length;
    EXPECT_EQ(back.unpackFromBytes(c.bytes.data(), length), -1) << c.what;
    EXPECT_FALSE(back.read) << c.what;
  }
  Named none;
  // A null block is refused both without a length and with one.
  EXPECT_EQ(none.unpackFromBytes(nullptr), -1);
  EXPECT_EQ(none.unpackFromBytes(nullptr, 40), -1);
}

// next() returns 0 even on the step past the last entry, so the end shows only in current() being
// null. rewind() fails on an empty packer.
TEST(TagPacker, CursorSteps) {
  TagPacker packer;
  EXPECT_EQ(packer.rewind(), -1);
  EXPECT_EQ(packer.current(), nullptr);
  TagEntry first;
  first.setTag(1);
  TagEntry second;
  second.setTag(2);
  packer.append(first);
  packer.append(second);
  ASSERT_EQ(packer.rewind(), 0);
  EXPECT_EQ(packer.current()->getTag(), 1);
  EXPECT_EQ(packer.next(), 0);
  EXPECT_EQ(packer.current()->getTag(), 2);
  EXPECT_EQ(packer.next(), 0);
  EXPECT_EQ(packer.current(), nullptr);
}

}  // namespace tag_store_able_test
