/*
 * Keeps a segment's tag lists in a singly linked chain between two sentinels held inside the
 * segment, so inserting and sorting need no special case for an empty chain. The getters turn the
 * tail sentinel into null, which is what ends the loops in the search and the sort. Lists put into
 * the chain must come from new, since the destructor deletes them.
 */
#include "ExifAppSegment.h"

#include <cstring>

#include "exifChainSort.h"

namespace exif_app_segment {

ExifTagList *&nextOf(ExifTagList *list) { return list->nextList; }

}  // namespace exif_app_segment

ExifAppSegment::ExifAppSegment() : head(&headSentinel), tail(&tailSentinel) {
  headSentinel.nextList = tail;
  tailSentinel.nextList = tail;
}

ExifAppSegment::ExifAppSegment(int app) : ExifAppSegment() {
  appNum = app;
  const char *identifier = app == 1 ? "Exif" : app == 3 ? "Meta" : app == 4 ? "DLIM" : nullptr;
  // The four letters go into a zeroed 8-byte field, so the name stays terminated.
  if (identifier != nullptr) std::memcpy(name, identifier, 4);
}

ExifAppSegment::~ExifAppSegment() {
  ExifTagList *list = head->nextList;
  while (list != tail) {
    ExifTagList *following = list->nextList;
    delete list;
    list = following;
  }
  head->nextList = tail;
  count = 0;
}

ExifTagList *ExifAppSegment::getFirstTagList() const { return head->nextList == tail ? nullptr : head->nextList; }

ExifTagList *ExifAppSegment::getNextTagList(const ExifTagList *list) const {
  return list->nextList == tail ? nullptr : list->nextList;
}

// Passing `head` inserts at the front; passing `tail` would put the list where no walk reaches it.
void ExifAppSegment::insertTagListAfter(ExifTagList *list, ExifTagList *after) {
  list->nextList = after->nextList;
  after->nextList = list;
  ++count;
}

ExifTagList *ExifAppSegment::findTagList(int ifd) const {
  for (ExifTagList *list = getFirstTagList(); list != nullptr; list = getNextTagList(list))
    if (list->ifdNum == ifd) return list;
  return nullptr;
}

int ExifAppSegment::compareIfdNumbers(const ExifTagList *first, const ExifTagList *second) {
  return first->ifdNum > second->ifdNum ? 1 : 0;
}

void ExifAppSegment::sortTagLists() {
  for (ExifTagList *list = getFirstTagList(); list != nullptr; list = getNextTagList(list)) list->sortTagList();
  mergesortLists(&compareIfdNumbers);
}

void ExifAppSegment::mergesortLists(Compare compare) {
  exif_chain_sort::sortChain(head, tail, &exif_app_segment::nextOf, compare);
}
