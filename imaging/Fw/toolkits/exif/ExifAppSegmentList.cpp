/*
 * Chains the segments of a file between two sentinel segments, which are members and are never
 * deleted through the chain. Walks start at the head sentinel's successor and stop at the tail,
 * which the getters report as null. Sorting works from the inside out: each segment orders its own
 * lists, then the chain itself is relinked by APP number.
 */
#include "ExifAppSegmentList.h"

#include <cstring>

#include "exifChainSort.h"

namespace exif_app_segment_list {

ExifAppSegment *&nextOf(ExifAppSegment *segment) { return segment->nextSegment; }

}  // namespace exif_app_segment_list

ExifAppSegmentList::ExifAppSegmentList() : head(&headSentinel), tail(&tailSentinel) {
  headSentinel.nextSegment = tail;
  // The tail points to itself, so asking for the segment after it also gives null.
  tailSentinel.nextSegment = tail;
}

ExifAppSegmentList::~ExifAppSegmentList() {
  ExifAppSegment *segment = head->nextSegment;
  while (segment != tail) {
    // The link is read before the delete, because it lives inside the segment being freed.
    ExifAppSegment *following = segment->nextSegment;
    delete segment;
    segment = following;
  }
  head->nextSegment = tail;
  count = 0;
}

ExifAppSegment *ExifAppSegmentList::getFirstSegment() const {
  return head->nextSegment == tail ? nullptr : head->nextSegment;
}

ExifAppSegment *ExifAppSegmentList::getNextSegment(const ExifAppSegment *segment) const {
  return segment->nextSegment == tail ? nullptr : segment->nextSegment;
}

// The list takes ownership, so a segment must be inserted once only and be allocated with new.
void ExifAppSegmentList::insertSegmentAfter(ExifAppSegment *segment, ExifAppSegment *after) {
  segment->nextSegment = after->nextSegment;
  after->nextSegment = segment;
  ++count;
}

ExifAppSegment *ExifAppSegmentList::findSegment(int app, const char *name) const {
  for (ExifAppSegment *segment = getFirstSegment(); segment != nullptr; segment = getNextSegment(segment)) {
    if (segment->appNum != app) continue;
    // The identifier field holds at most 8 bytes, not always terminated.
    if (name == nullptr || std::strncmp(segment->name, name, sizeof segment->name) == 0) return segment;
  }
  return nullptr;
}

int ExifAppSegmentList::compareAppNumbers(const ExifAppSegment *first, const ExifAppSegment *second) {
  return first->appNum > second->appNum ? 1 : 0;
}

void ExifAppSegmentList::sortSegments() {
  for (ExifAppSegment *segment = getFirstSegment(); segment != nullptr; segment = getNextSegment(segment))
    segment->sortTagLists();
  // Equal APP numbers compare as 0 and keep their order, so several APP1 segments stay in
  // sequence.
  mergesortSegments(&compareAppNumbers);
}

void ExifAppSegmentList::mergesortSegments(Compare compare) {
  exif_chain_sort::sortChain(head, tail, &exif_app_segment_list::nextOf, compare);
}
