// The value types of the Exif sink's attributes: their text forms and their
// declaration, typed access and locking on a transform.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

#include "ExifTagList.h"
#include "ImaJpegImageSink.h"
#include "SinkTestKit.h"
#include "declareExifDctMethodAttribute.h"
#include "declareExifTagListAttribute.h"
#include "declareExifVersionAttribute.h"
#include "getAttributeValue.h"
#include "setAttributeValue.h"

namespace {

using sink_test_kit::expectFailure;

// The overload of writeAttributeValue is chosen by the value's type, so this shows the same text
// form that the reader for tag lists takes in.
std::string textOf(const ExifTagList &list) {
  std::ostringstream out;
  writeAttributeValue(out, list);
  return out.str();
}

void append(ExifTagList &list, std::uint16_t tag, std::uint16_t type, std::uint32_t count, ExifTagLocation location,
            const void *data) {
  // Entries are inserted after a given one, so the loop first walks to the last. In an empty list
  // it does not run and the entry goes in right after list.head. This keeps the order of the
  // calls, which the expected texts depend on.
  ExifTagEntry *last = list.head;
  while (list.getNextTagEntry(last) != nullptr) last = list.getNextTagEntry(last);
  list.insertTagEntryAfter(list.createTagEntry(tag, type, count, location, data), last);
}

// Any transform will do as the owner: the attributes go onto it by name.
DroskSmartPtr<ImaTransform> newOwner() {
  // The sink gets no input and is never rendered; it only carries the attributes.
  return DroskSmartPtr<ImaTransform>(new ImaJpegImageSink(DroskSmartPtr<ImaTransform>(), 0, ""));
}

TEST(ImaExifSinkAttribute, EnumerationsWriteTheirNames) {
  struct Case {
    std::int32_t value;
    const char *dct;
    const char *version;
  };
  const Case cases[] = {{0, "DCT_ISLOW", "UNSPECIFIED_EXIF_VERSION"},
                        {1, "DCT_IFAST", "EXIF_V2_0"},
                        {2, "DCT_FLOAT", "EXIF_V2_1"},
                        {3, "??", "EXIF_V2_2"},
                        {7, "??", "??"}};
  for (const Case &c : cases) {
    std::ostringstream dct, version;
    writeAttributeValue(dct, static_cast<ImaExifSinkCommon::dctMethod>(c.value));
    writeAttributeValue(version, static_cast<ImaExifSinkCommon::exifVersion>(c.value));
    EXPECT_EQ(dct.str(), c.dct) << c.value;
    EXPECT_EQ(version.str(), c.version) << c.value;
  }
}

TEST(ImaExifSinkAttribute, EnumerationsReadTheExactNameOnly) {
  ImaExifSinkCommon::dctMethod dct = ImaExifSinkCommon::DCT_ISLOW;
  // Leading blanks are skipped and the name ends at the next blank, so "rest" does not disturb it.
  std::istringstream good("  DCT_FLOAT rest");
  readAttributeValue(good, dct);
  EXPECT_EQ(dct, ImaExifSinkCommon::DCT_FLOAT);
  std::istringstream lower("dct_float");
  // Names are compared with their case. A name that does not match raises code 13, sets the
  // stream's fail state and leaves the variable with the value it had.
  expectFailure([&] { readAttributeValue(lower, dct); }, 13, "Unknown ImaExifSinkCommon::dctMethod");
  EXPECT_TRUE(lower.fail());
  EXPECT_EQ(dct, ImaExifSinkCommon::DCT_FLOAT);

  ImaExifSinkCommon::exifVersion version = ImaExifSinkCommon::UNSPECIFIED_EXIF_VERSION;
  std::istringstream v22("EXIF_V2_2");
  readAttributeValue(v22, version);
  EXPECT_EQ(version, ImaExifSinkCommon::EXIF_V2_2);
  std::istringstream wrong("EXIF_V2_3");
  expectFailure([&] { readAttributeValue(wrong, version); }, 13, "Unknown ImaExifSinkCommon::exifVersion");
  EXPECT_TRUE(wrong.fail());
  EXPECT_EQ(version, ImaExifSinkCommon::EXIF_V2_2);
}

TEST(ImaExifSinkAttribute, EmptyTagListIsOneLine) {
  ExifTagList list;
  // The text begins with the number of entries on a line of its own, so an empty list is just that
  // line.
  EXPECT_EQ(textOf(list), "0\n");
  ExifTagList read;
  std::istringstream in("0\n");
  readAttributeValue(in, read);
  EXPECT_EQ(read.count, 0);
}

TEST(ImaExifSinkAttribute, AsciiEntryReadsBackWithItsTerminator) {
  ExifTagList list;
  // The count of 4 covers the three letters and the terminator. The text then holds tag, type,
  // count, location and value, without writing the terminator itself.
  append(list, 305, 2, 4, EXIF_APP1_IFD0, "abc");
  EXPECT_EQ(textOf(list), "1\n305 2 4 0 abc\n");

  ExifTagList read;
  std::istringstream in(textOf(list));
  readAttributeValue(in, read);
  ASSERT_EQ(read.count, 1);
  const ExifTagEntry *entry = read.getFirstTagEntry();
  EXPECT_EQ(entry->tag, 305);
  EXPECT_EQ(entry->type, 2);
  EXPECT_EQ(entry->count, 4u);
  EXPECT_EQ(entry->location, EXIF_APP1_IFD0);
  // The operation is not part of the text; an entry read back gets 1.
  EXPECT_EQ(entry->operation, 1);
  // Comparing four bytes includes the terminator, which the reader has to add again.
  EXPECT_EQ(std::memcmp(entry->value, "abc", 4), 0);
}

TEST(ImaExifSinkAttribute, NumericEntriesRoundTripInOrder) {
  // The values lie at the edges of their types. Signed shorts are written as unsigned, so -1
  // appears as 65535; reading puts back the same 16 bits.
  const std::int16_t sshort[] = {-1, 7};
  const std::uint16_t shortValue[] = {65535};
  const std::uint32_t longs[] = {4000000000u, 2};
  // Type 5 is held in memory as floats, one per value, and written as decimals, not as pairs of
  // numerator and denominator.
  const float rationals[] = {300.0f, 0.5f};
  // Undefined bytes are written as numbers, not characters: '0' becomes 48 and '2' becomes 50.
  const unsigned char undefined[] = {'0', '2', '2', '0'};
  ExifTagList list;
  append(list, 41992, 8, 2, EXIF_APP1_EXIF_IFD, sshort);
  append(list, 274, 3, 1, EXIF_APP1_IFD0, shortValue);
  append(list, 40962, 4, 2, EXIF_APP1_EXIF_IFD, longs);
  append(list, 282, 5, 2, EXIF_APP1_IFD0, rationals);
  append(list, 36864, 7, 4, EXIF_APP1_EXIF_IFD, undefined);
  const std::string text = textOf(list);
  // Tag 41992 comes before 274, so the list is written in the order of insertion and not sorted by
  // tag.
  EXPECT_EQ(text,
            "5\n41992 8 2 1 65535 7\n274 3 1 0 65535\n40962 4 2 1 4000000000 2\n282 5 2 0 300 0.5\n"
            "36864 7 4 1 48 50 50 48\n");

  ExifTagList read;
  std::istringstream in(text);
  readAttributeValue(in, read);
  ASSERT_EQ(read.count, 5);
  EXPECT_EQ(textOf(read), text);
  const ExifTagEntry *first = read.getFirstTagEntry();
  // Equal texts would not show how the signed values are stored, so their bytes are compared as
  // well.
  EXPECT_EQ(std::memcmp(first->value, sshort, sizeof sshort), 0);
}

TEST(ImaExifSinkAttribute, UnwrittenTypesGetNoValues) {
  const unsigned char bytes[] = {1, 2};
  ExifTagList list;
  append(list, 1000, 1, 2, EXIF_APP1_IFD0, bytes);
  // Type 1 has no text form for its values: the count of 2 is written, but nothing follows the
  // blank after the location. The entry survives the reading with a null value, so a user of the
  // list must check for that.
  EXPECT_EQ(textOf(list), "1\n1000 1 2 0 \n");
  ExifTagList read;
  std::istringstream in(textOf(list));
  readAttributeValue(in, read);
  ASSERT_EQ(read.count, 1);
  EXPECT_EQ(read.getFirstTagEntry()->value, nullptr);
}

TEST(ImaExifSinkAttribute, TextEndingEarlyKeepsWhatWasRead) {
  ExifTagList read;
  // The first line promises three entries and only two follow; the second also asks for two values
  // and has one. Neither raises an error, and both entries are kept.
  std::istringstream in("3\n274 3 1 0 6\n282 5 2 0 72\n");
  readAttributeValue(in, read);
  ASSERT_EQ(read.count, 2);
  EXPECT_EQ(read.getFirstTagEntry()->tag, 274);
  EXPECT_EQ(*static_cast<const std::uint16_t *>(read.getFirstTagEntry()->value), 6);
}

TEST(ImaExifSinkAttribute, EmptyAsciiEntryStillTerminated) {
  ExifTagList read;
  // With a count of 0 nothing stands after the location. The reader must not take the 274 of the
  // next line for the missing text, and the value is still a terminated empty string rather than
  // null.
  std::istringstream in("2\n270 2 0 0 \n274 3 1 0 1\n");
  readAttributeValue(in, read);
  ASSERT_EQ(read.count, 2);
  EXPECT_EQ(static_cast<const char *>(read.getFirstTagEntry()->value)[0], 0);
  EXPECT_EQ(read.getNextTagEntry(read.getFirstTagEntry())->tag, 274);
}

TEST(ImaExifSinkAttribute, DeclaredAttributesAreReachedByName) {
  DroskSmartPtr<ImaTransform> owner = newOwner();
  declareExifDctMethodAttribute("exifDct", ImaExifSinkCommon::DCT_IFAST, owner.get(), true);
  declareExifVersionAttribute("exifVersion", ImaExifSinkCommon::EXIF_V2_1, owner.get(), true);
  ExifTagList initial;
  // The literal supplies the two bytes of a single short value, matching type 3 with a count of 1.
  append(initial, 274, 3, 1, EXIF_APP1_IFD0, "\1\0");
  declareExifTagListAttribute("exifTags", initial, owner.get(), true);

  EXPECT_EQ(getAttributeValue<ImaExifSinkCommon::dctMethod>(owner.get(), "exifDct"), ImaExifSinkCommon::DCT_IFAST);
  EXPECT_EQ(getAttributeValue<ImaExifSinkCommon::exifVersion>(owner.get(), "exifVersion"),
            ImaExifSinkCommon::EXIF_V2_1);
  EXPECT_EQ(getAttributeValue<ExifTagList>(owner.get(), "exifTags").count, 1);

  setAttributeValue<ImaExifSinkCommon::exifVersion>(owner.get(), "exifVersion", ImaExifSinkCommon::EXIF_V2_2);
  EXPECT_EQ(getAttributeValue<ImaExifSinkCommon::exifVersion>(owner.get(), "exifVersion"),
            ImaExifSinkCommon::EXIF_V2_2);
  // Setting replaces the whole list and does not add to it, so an empty one removes the entry
  // declared above.
  setAttributeValue<ExifTagList>(owner.get(), "exifTags", ExifTagList());
  EXPECT_EQ(getAttributeValue<ExifTagList>(owner.get(), "exifTags").count, 0);

  // The wrong type under a known name is as missing as an unknown name.
  EXPECT_THROW(getAttributeValue<ImaExifSinkCommon::dctMethod>(owner.get(), "exifVersion"), DroskError);
  EXPECT_THROW(setAttributeValue<ExifTagList>(owner.get(), "noSuch", ExifTagList()), DroskError);
}

TEST(ImaExifSinkAttribute, LockedAttributesRefuseEveryWrite) {
  DroskSmartPtr<ImaTransform> owner = newOwner();
  ImaExifTagListAttribute *tags = declareExifTagListAttribute("exifTags", ExifTagList(), owner.get(), true);
  ImaExifDctMethodAttribute *dct =
      declareExifDctMethodAttribute("exifDct", ImaExifSinkCommon::DCT_ISLOW, owner.get(), true);
  // The lock comes after the declaration, so the initial values are in place and only later writes
  // are refused.
  tags->setLocked(true);
  dct->setLocked(true);
  std::istringstream text("1\n274 3 1 0 1\n");
  // Reading from text and setting a typed value are both stopped with code 21 and the attribute's
  // name. The checks below make sure that neither left a partial change behind.
  expectFailure([&] { tags->readValue(text); }, 21, "exifTags");
  expectFailure([&] { dct->setValue(ImaExifSinkCommon::DCT_FLOAT); }, 21, "exifDct");
  EXPECT_EQ(tags->getValue().count, 0);
  EXPECT_EQ(dct->getValue(), ImaExifSinkCommon::DCT_ISLOW);
}

TEST(ImaExifSinkAttribute, AssignTakesOnlyTheSameClass) {
  DroskSmartPtr<ImaTransform> owner = newOwner();
  ImaExifVersionAttribute *target =
      declareExifVersionAttribute("target", ImaExifSinkCommon::UNSPECIFIED_EXIF_VERSION, owner.get(), true);
  ImaExifVersionAttribute *same = declareExifVersionAttribute("same", ImaExifSinkCommon::EXIF_V2_0, owner.get(), true);
  ImaExifDctMethodAttribute *other =
      declareExifDctMethodAttribute("other", ImaExifSinkCommon::DCT_FLOAT, owner.get(), true);
  // Another attribute class is turned down with false instead of an exception, and the target
  // keeps its value, so callers have to look at the result.
  EXPECT_FALSE(target->assignFrom(*other));
  EXPECT_EQ(target->getValue(), ImaExifSinkCommon::UNSPECIFIED_EXIF_VERSION);
  EXPECT_TRUE(target->assignFrom(*same));
  EXPECT_EQ(target->getValue(), ImaExifSinkCommon::EXIF_V2_0);
}

}  // namespace
