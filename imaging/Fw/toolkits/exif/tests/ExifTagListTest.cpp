/*
 * Exercises ExifTagList on small lists built in memory: creating, linking, sorting, finding,
 * deleting, copying and printing entries. The tests build their lists with addFront, which links
 * each new entry right behind the head, so a walk meets entries in the reverse of the order they
 * were added. tagsOf and valuesOf flatten a list into vectors for comparison. Where tags repeat,
 * the value stored with an entry tells which insertion it came from, and that makes stable sorting
 * and first-match lookup visible.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ExifTagList.h"

namespace {

// Type 3 with count 1 is a single unsigned short, which valuesOf relies on in its cast. The value
// passed in is a parameter that dies on return, so later reads depend on the entry holding its own
// copy.
ExifTagEntry *addFront(ExifTagList &list, unsigned short tag, unsigned short value = 0) {
  ExifTagEntry *entry = list.createTagEntry(tag, 3, 1, EXIF_APP1_IFD0, &value);
  list.insertTagEntryAfter(entry, list.head);
  return entry;
}

std::vector<unsigned> tagsOf(const ExifTagList &list) {
  std::vector<unsigned> tags;
  for (ExifTagEntry *e = list.getFirstTagEntry(); e != nullptr; e = list.getNextTagEntry(e)) tags.push_back(e->tag);
  return tags;
}

// Works just for lists whose entries hold a non-null unsigned short value, as those from addFront
// do.
std::vector<unsigned> valuesOf(const ExifTagList &list) {
  std::vector<unsigned> values;
  for (ExifTagEntry *e = list.getFirstTagEntry(); e != nullptr; e = list.getNextTagEntry(e))
    values.push_back(*static_cast<unsigned short *>(e->value));
  return values;
}

TEST(ExifTagList, EmptyListHasNoEntriesAndSortsToEmpty) {
  ExifTagList list;
  EXPECT_EQ(list.getFirstTagEntry(), nullptr);
  list.sortTagList();
  EXPECT_EQ(list.getFirstTagEntry(), nullptr);
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(list.getAppNum(), -1);
  EXPECT_EQ(list.getTagLocation(), EXIF_LOCATION_UNSPECIFIED);
  testing::internal::CaptureStdout();
  list.printList();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(ExifTagList, SortIsAscendingAndStableForManyLengths) {
  // Lengths around the run doubling, with repeated tags whose values record
  // the order of insertion.
  for (int length = 1; length <= 37; ++length) {
    ExifTagList list;
    // The tags cycle through 0, 2, 4, 1, 3, so a list of 37 holds each tag seven or eight times,
    // while the value i stays unique.
    for (int i = 0; i < length; ++i) addFront(list, static_cast<unsigned short>((i * 7) % 5), static_cast<unsigned short>(i));
    list.sortTagList();
    const std::vector<unsigned> tags = tagsOf(list);
    const std::vector<unsigned> values = valuesOf(list);
    ASSERT_EQ(tags.size(), static_cast<std::size_t>(length));
    EXPECT_EQ(list.count, length);
    for (std::size_t i = 1; i < tags.size(); ++i) {
      ASSERT_LE(tags[i - 1], tags[i]) << length;
      // Inserted at the front: equal tags keep newest-first order.
      if (tags[i - 1] == tags[i]) {
        EXPECT_GT(values[i - 1], values[i]) << length;
      }
    }
    EXPECT_EQ(list.tailSentinel.next, list.tail);
  }
}

TEST(ExifTagList, SortSortsSubListsOfPointerEntries) {
  ExifTagList list(EXIF_APP1_IFD0, 1, 0, -1);
  addFront(list, 300);
  ExifTagEntry *pointer = addFront(list, 34665);
  addFront(list, 271);
  // The flag and the pointer are set by hand, as addFront makes plain entries. The sort has to
  // follow them to reach the nested list.
  pointer->hasSubList = true;
  pointer->subList = new ExifTagList(EXIF_APP1_EXIF_IFD, 1, 0, 34665);
  addFront(*pointer->subList, 40963);
  addFront(*pointer->subList, 36864);
  addFront(*pointer->subList, 40962);
  list.sortTagList();
  EXPECT_EQ(tagsOf(list), (std::vector<unsigned>{271, 300, 34665}));
  EXPECT_EQ(tagsOf(*pointer->subList), (std::vector<unsigned>{36864, 40962, 40963}));
}

TEST(ExifTagList, FindGivesFirstAndDeleteRemovesAllWithTheTag) {
  ExifTagList list;
  addFront(list, 5, 1);
  addFront(list, 7, 2);
  addFront(list, 5, 3);
  // The entries were added under IFD0 but are looked up with the GPS location and still found, so
  // the tag alone decides the match. The value is 3 because the entry added last stands first.
  EXPECT_EQ(*static_cast<unsigned short *>(list.findTagEntry(5, EXIF_APP1_GPS_IFD)->value), 3);
  list.deleteTagEntry(5, EXIF_APP1_IFD0);
  EXPECT_EQ(tagsOf(list), (std::vector<unsigned>{7}));
  EXPECT_EQ(list.count, 1);
  list.deleteTagEntry(99, EXIF_APP1_IFD0);
  EXPECT_EQ(list.count, 1);
  EXPECT_EQ(list.findTagEntry(5, EXIF_APP1_IFD0), nullptr);
  EXPECT_EQ(list.getNextTagEntry(list.getFirstTagEntry()), nullptr);
}

TEST(ExifTagList, DeleteNextHandsBackUnlinkedEntry) {
  ExifTagList list;
  addFront(list, 2);
  addFront(list, 1);
  // The list is 1, 2, so the entry behind the head is tag 1. Afterwards tag 2 is both first and
  // last, and asking for the entry behind it gives null.
  ExifTagEntry *unlinked = list.deleteNextTagEntry(list.head);
  ASSERT_NE(unlinked, nullptr);
  EXPECT_EQ(unlinked->tag, 1);
  EXPECT_EQ(list.count, 1);
  EXPECT_EQ(list.deleteNextTagEntry(list.getFirstTagEntry()), nullptr);
  // An unlinked entry no longer belongs to the list, so the caller has to free it.
  ExifTagList::freeTagEntry(unlinked);
}

TEST(ExifTagList, CreateSizesValueByType) {
  ExifTagList list;
  const float rationals[2] = {0.5f, 72.0f};
  // Type 5 values are held as one 4-byte float each, so two of them need 8 bytes.
  ExifTagEntry *entry = list.createTagEntry(282, 5, 2, EXIF_APP1_IFD0, rationals);
  ASSERT_NE(entry, nullptr);
  std::size_t size = 0;
  ASSERT_TRUE(ExifTagEntry::valueBufferSize(5, 2, size));
  EXPECT_EQ(size, 8u);
  EXPECT_EQ(static_cast<float *>(entry->value)[1], 72.0f);
  EXPECT_EQ(entry->reserved1, -1);
  EXPECT_EQ(entry->reserved3, 0);
  EXPECT_FALSE(entry->hasSubList);
  ExifTagList::freeTagEntry(entry);

  // Type 13 gets an entry without a value buffer, so code that reads values must allow for null.
  ExifTagEntry *unknown = list.createTagEntry(1, 13, 4, EXIF_APP1_IFD0, rationals);
  EXPECT_EQ(unknown->value, nullptr);
  ExifTagList::freeTagEntry(unknown);
  // A count no address space holds gives no value rather than a wrapped size.
  EXPECT_FALSE(ExifTagEntry::valueBufferSize(12, 0xFFFFFFFFu, size));
}

TEST(ExifTagList, CopyReversesOrderAndDropsSubListsAndAttachments) {
  ExifTagList source(EXIF_APP1_GPS_IFD, 1, 0, 34853);
  addFront(source, 3, 30);
  addFront(source, 2, 20);
  ExifTagEntry *first = addFront(source, 1, 10);
  first->hasSubList = true;
  first->subList = new ExifTagList;
  addFront(*first->subList, 9);
  first->hasAttachedData = true;
  first->attachedSize = 3;
  first->attachedData = new unsigned char[3]{1, 2, 3};
  first->operation = 3;

  ExifTagList copy(source);
  // The source reads 1, 2, 3 and the copy 3, 2, 1; copying a copy would restore the order.
  EXPECT_EQ(tagsOf(copy), (std::vector<unsigned>{3, 2, 1}));
  EXPECT_EQ(valuesOf(copy), (std::vector<unsigned>{30, 20, 10}));
  EXPECT_EQ(copy.getSubIFDNum(), 34853);
  for (ExifTagEntry *e = copy.getFirstTagEntry(); e != nullptr; e = copy.getNextTagEntry(e)) {
    EXPECT_FALSE(e->hasSubList);
    EXPECT_FALSE(e->hasAttachedData);
    EXPECT_NE(e->value, source.findTagEntry(e->tag, EXIF_APP1_IFD0)->value);
  }
  EXPECT_EQ(copy.findTagEntry(1, EXIF_APP1_IFD0)->operation, 3);

  ExifTagList assigned(EXIF_APP3_IFD0, 3, 0, -1);
  addFront(assigned, 77);
  assigned = source;
  EXPECT_EQ(tagsOf(assigned), (std::vector<unsigned>{3, 2, 1}));
  // Assignment replaces the entries, dropping tag 77, but the target keeps its own APP number 3
  // instead of taking the source's 1.
  EXPECT_EQ(assigned.getAppNum(), 3);
  EXPECT_EQ(assigned.count, 3);
}

TEST(ExifTagList, PrintListWritesOneLinePerEntry) {
  ExifTagList list;
  addFront(list, 40962);
  addFront(list, 271);
  testing::internal::CaptureStdout();
  list.printList();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "TagNum = 271\nTagNum = 40962\n");
}

TEST(ExifTagList, ComparisonIsTakenAsAnArgument) {
  ExifTagList list;
  for (unsigned short t : {4, 9, 1, 7}) addFront(list, t);
  // A result of 1 means that the first argument belongs behind the second. Returning it for the
  // smaller tag therefore sorts in descending order.
  list.mergesortList([](const ExifTagEntry *a, const ExifTagEntry *b) { return a->tag < b->tag ? 1 : 0; });
  EXPECT_EQ(tagsOf(list), (std::vector<unsigned>{9, 7, 4, 1}));
}

}  // namespace
