// One APPn segment of an Exif JPEG file: its number, identifier and tag
// lists (one per IFD), chained between two sentinel lists. The segment owns
// its lists.
#pragma once

#include <cstdint>

#include "ExifTagList.h"

class ExifAppSegment {
 public:
  // Answers a positive value when the first list must come after the second.
  using Compare = int (*)(const ExifTagList *, const ExifTagList *);

  ExifAppSegment();
  // "Exif" for 1, "Meta" for 3, "DLIM" for 4; other numbers leave the name
  // empty for the caller to set.
  explicit ExifAppSegment(int app);
  ExifAppSegment(const ExifAppSegment &) = delete;
  ExifAppSegment &operator=(const ExifAppSegment &) = delete;
  ~ExifAppSegment();

  ExifTagList *getFirstTagList() const;
  ExifTagList *getNextTagList(const ExifTagList *list) const;
  void insertTagListAfter(ExifTagList *list, ExifTagList *after);
  ExifTagList *findTagList(int ifd) const;
  // Sorts the entries of every list, then the lists by IFD number (stable).
  void sortTagLists();
  void mergesortLists(Compare compare);
  static int compareIfdNumbers(const ExifTagList *first, const ExifTagList *second);

  std::int32_t count = 0;
  ExifTagList *head;
  ExifAppSegment *nextSegment = nullptr;
  ExifTagList *tail;
  ExifTagList headSentinel;
  ExifTagList tailSentinel;
  std::int32_t appNum = 0;
  char name[8] = {};
  std::int32_t ifd0Position = 0;
};
