// The entries of one Exif/TIFF IFD, in a chain between two sentinels held
// inside the list. The list owns its entries; an entry owns its value, its
// sub-list (the IFD a pointer tag leads to) and its attached data.
#pragma once

#include <cstdint>

#include "ExifTagEntry.h"
#include "ExifTagLocation.h"

class ExifTagList {
 public:
  // Answers a positive value when the first entry must come after the second.
  using Compare = int (*)(const ExifTagEntry *, const ExifTagEntry *);

  ExifTagList();
  ExifTagList(ExifTagLocation location, int app, int ifd, int subIfd);
  // The copy holds copies of the source's entries (values included) in
  // reverse order, without sub-lists or attached data; it takes the source's
  // segment, IFD and location numbers. Assignment keeps the target's.
  ExifTagList(const ExifTagList &other);
  ExifTagList &operator=(const ExifTagList &other);
  ~ExifTagList();

  int getAppNum() const { return appNum; }
  int getIFDNum() const { return ifdNum; }
  int getSubIFDNum() const { return subIfdNum; }
  ExifTagLocation getTagLocation() const { return tagLocation; }

  // A new unlinked entry with a copy of `data` (count values of the type) or
  // no value; null when memory runs out.
  ExifTagEntry *createTagEntry(unsigned short tag, unsigned short type, unsigned int count,
                               ExifTagLocation location, const void *data);
  void insertTagEntryAfter(ExifTagEntry *entry, ExifTagEntry *after);
  // Unlinks the entry after `entry` and hands it back, not freed; null when
  // `entry` is the last.
  ExifTagEntry *deleteNextTagEntry(ExifTagEntry *entry);
  // Unlinks and frees every entry with the tag number; the location is not
  // compared.
  void deleteTagEntry(unsigned short tag, ExifTagLocation location);
  ExifTagEntry *findTagEntry(unsigned short tag, ExifTagLocation location) const;
  ExifTagEntry *getFirstTagEntry() const;
  ExifTagEntry *getNextTagEntry(const ExifTagEntry *entry) const;
  // Frees an entry that is no longer linked, with all it owns.
  static void freeTagEntry(ExifTagEntry *entry);

  // Sorts every sub-list, then this list, by ascending tag number (stable).
  void sortTagList();
  void mergesortList(Compare compare);
  // Merges two runs ended by the tail sentinel; see exifChainSort.h.
  ExifTagEntry *merge(ExifTagEntry *a, ExifTagEntry *b, ExifTagEntry *&last, Compare compare);
  static int compareTagNumbers(const ExifTagEntry *first, const ExifTagEntry *second);

  // One line "TagNum = <n>" per entry on standard output.
  void printList() const;

  // Number of entries; changed only by insertion and unlinking.
  std::int32_t count = 0;
  ExifTagEntry *head;
  // The next list of an APP segment's chain.
  ExifTagList *nextList = nullptr;
  ExifTagEntry *tail;
  ExifTagEntry headSentinel;
  ExifTagEntry tailSentinel;
  std::int32_t appNum;
  std::int32_t ifdNum;
  // The pointer tag that leads to this list, -1 for a main IFD.
  std::int32_t subIfdNum;
  ExifTagLocation tagLocation;

 private:
  void linkEmpty();
  void releaseEntries();
  void copyEntriesFrom(const ExifTagList &other);
};
