// The APP segments of one Exif JPEG file, chained between two sentinel
// segments. The list owns its segments.
#pragma once

#include <cstdint>

#include "ExifAppSegment.h"

class ExifAppSegmentList {
 public:
  // Answers a positive value when the first segment must come after the second.
  using Compare = int (*)(const ExifAppSegment *, const ExifAppSegment *);

  ExifAppSegmentList();
  ExifAppSegmentList(const ExifAppSegmentList &) = delete;
  ExifAppSegmentList &operator=(const ExifAppSegmentList &) = delete;
  ~ExifAppSegmentList();

  ExifAppSegment *getFirstSegment() const;
  ExifAppSegment *getNextSegment(const ExifAppSegment *segment) const;
  void insertSegmentAfter(ExifAppSegment *segment, ExifAppSegment *after);
  // The first segment with the APP number and, when `name` is given, that
  // identifier (case-sensitive); null when none.
  ExifAppSegment *findSegment(int app, const char *name) const;
  // Sorts every segment's lists, then the segments by APP number (stable).
  void sortSegments();
  void mergesortSegments(Compare compare);
  static int compareAppNumbers(const ExifAppSegment *first, const ExifAppSegment *second);

  std::int32_t count = 0;
  ExifAppSegment *head;
  ExifAppSegment *tail;
  ExifAppSegment headSentinel;
  ExifAppSegment tailSentinel;
};
