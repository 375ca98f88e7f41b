/*
 * Checks the chains of Exif segments and tag lists for lookup, for order after insertion and for
 * stable sorting, and checks the CRC against known values. The sorting tests compare node pointers
 * rather than numbers, since only that shows whether equal elements kept their order.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ExifAppSegmentList.h"
#include "ExifCrc32.h"

namespace {

TEST(ExifAppSegment, NamesFollowTheAppNumber) {
  EXPECT_STREQ(ExifAppSegment(1).name, "Exif");
  EXPECT_STREQ(ExifAppSegment(3).name, "Meta");
  EXPECT_STREQ(ExifAppSegment(4).name, "DLIM");
  ExifAppSegment app2(2);
  EXPECT_STREQ(app2.name, "");
  std::strcpy(app2.name, "FPXR");
  EXPECT_STREQ(app2.name, "FPXR");
  EXPECT_EQ(app2.appNum, 2);
  EXPECT_EQ(app2.ifd0Position, 0);
  EXPECT_EQ(app2.getFirstTagList(), nullptr);
}

// Each insertion goes right behind the head sentinel, so the chain before sorting reads ifd0,
// ifd1, ifd0Again. Sorting must move ifd1 to the end and leave the two lists numbered 0 as they
// stood.
TEST(ExifAppSegment, ListsInsertedAtHeadAreSortedByIfdNumberStably) {
  ExifAppSegment segment(1);
  ExifTagList *ifd1 = new ExifTagList(EXIF_LOCATION_UNSPECIFIED, 1, 1, -1);
  ExifTagList *ifd0 = new ExifTagList(EXIF_LOCATION_UNSPECIFIED, 1, 0, -1);
  ExifTagList *ifd0Again = new ExifTagList(EXIF_LOCATION_UNSPECIFIED, 1, 0, 7);
  segment.insertTagListAfter(ifd0Again, segment.head);
  segment.insertTagListAfter(ifd1, segment.head);
  EXPECT_EQ(segment.getFirstTagList(), ifd1);
  segment.insertTagListAfter(ifd0, segment.head);
  EXPECT_EQ(segment.getFirstTagList(), ifd0);
  ExifTagEntry *entry = ifd0->createTagEntry(300, 3, 0, EXIF_APP1_IFD0, nullptr);
  ifd0->insertTagEntryAfter(entry, ifd0->head);
  ifd0->insertTagEntryAfter(ifd0->createTagEntry(100, 3, 0, EXIF_APP1_IFD0, nullptr), ifd0->head);

  segment.sortTagLists();
  std::vector<ExifTagList *> order;
  for (ExifTagList *l = segment.getFirstTagList(); l != nullptr; l = segment.getNextTagList(l)) order.push_back(l);
  EXPECT_EQ(order, (std::vector<ExifTagList *>{ifd0, ifd0Again, ifd1}));
  EXPECT_EQ(ifd0->getFirstTagEntry()->tag, 100);
  EXPECT_EQ(segment.findTagList(1), ifd1);
  // Two lists carry number 0; the first in the chain is the one found.
  EXPECT_EQ(segment.findTagList(0), ifd0);
  EXPECT_EQ(segment.findTagList(5), nullptr);
  EXPECT_EQ(segment.count, 3);
}

TEST(ExifAppSegmentList, FindByNumberAndName) {
  ExifAppSegmentList segments;
  ExifAppSegment *dlim = new ExifAppSegment(4);
  ExifAppSegment *delta = new ExifAppSegment(4);
  // Six bytes take in the terminator.
  std::memcpy(delta->name, "Delta", 6);
  ExifAppSegment *exif = new ExifAppSegment(1);
  segments.insertSegmentAfter(delta, segments.head);
  segments.insertSegmentAfter(dlim, segments.head);
  segments.insertSegmentAfter(exif, segments.head);
  EXPECT_EQ(segments.findSegment(1, nullptr), exif);
  // Both segments have number 4. A null name accepts the first in the chain, which is dlim as it
  // was inserted later at the head; a given name must match in case too.
  EXPECT_EQ(segments.findSegment(4, nullptr), dlim);
  EXPECT_EQ(segments.findSegment(4, "Delta"), delta);
  EXPECT_EQ(segments.findSegment(4, "delta"), nullptr);
  EXPECT_EQ(segments.findSegment(5, nullptr), nullptr);
}

TEST(ExifAppSegmentList, SortsSegmentsByAppNumberStably) {
  ExifAppSegmentList segments;
  std::vector<ExifAppSegment *> made;
  ExifAppSegment *after = segments.head;
  // `after` moves along, so the chain starts in the order listed. The two 1s (indices 1 and 5) and
  // the two 4s (2 and 4) must keep their order, giving 1, 5, 3, 2, 4, 0.
  for (int app : {5, 1, 4, 3, 4, 1}) {
    made.push_back(new ExifAppSegment(app));
    segments.insertSegmentAfter(made.back(), after);
    after = made.back();
  }
  segments.sortSegments();
  std::vector<ExifAppSegment *> order;
  for (ExifAppSegment *s = segments.getFirstSegment(); s != nullptr; s = segments.getNextSegment(s)) order.push_back(s);
  EXPECT_EQ(order, (std::vector<ExifAppSegment *>{made[1], made[5], made[3], made[2], made[4], made[0]}));
  EXPECT_EQ(segments.count, 6);
}

// This CRC-32 takes the high bit first, starts from all ones and inverts the end result, which is
// why empty input gives 0.
TEST(ExifCrc32, MatchesTheBzip2Check) {
  const ExifCrc32 crc;
  EXPECT_EQ(crc.compute(reinterpret_cast<const unsigned char *>("abc"), 3), 0x648CBB73u);
  EXPECT_EQ(crc.compute(reinterpret_cast<const unsigned char *>("123456789"), 9), 0xFC891918u);
  EXPECT_EQ(crc.compute(nullptr, 0), 0u);
}

}  // namespace
