#include "ExifTagList.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <new>

#include "exifChainSort.h"

namespace exif_tag_list {

ExifTagEntry *&nextOf(ExifTagEntry *entry) { return entry->next; }

}  // namespace exif_tag_list

ExifTagList::ExifTagList() : ExifTagList(EXIF_LOCATION_UNSPECIFIED, -1, -1, -1) {}

ExifTagList::ExifTagList(ExifTagLocation location, int app, int ifd, int subIfd)
    : appNum(app), ifdNum(ifd), subIfdNum(subIfd), tagLocation(location) {
  linkEmpty();
}

ExifTagList::ExifTagList(const ExifTagList &other)
    : appNum(other.appNum), ifdNum(other.ifdNum), subIfdNum(other.subIfdNum), tagLocation(other.tagLocation) {
  linkEmpty();
  copyEntriesFrom(other);
}

ExifTagList &ExifTagList::operator=(const ExifTagList &other) {
  if (this == &other) return *this;
  releaseEntries();
  copyEntriesFrom(other);
  return *this;
}

ExifTagList::~ExifTagList() { releaseEntries(); }

void ExifTagList::linkEmpty() {
  head = &headSentinel;
  tail = &tailSentinel;
  headSentinel.next = tail;
  tailSentinel.next = tail;
  count = 0;
}

void ExifTagList::releaseEntries() {
  while (ExifTagEntry *entry = deleteNextTagEntry(head)) freeTagEntry(entry);
}

void ExifTagList::copyEntriesFrom(const ExifTagList &other) {
  for (ExifTagEntry *source = other.getFirstTagEntry(); source != nullptr; source = other.getNextTagEntry(source)) {
    ExifTagEntry *copy = createTagEntry(source->tag, source->type, source->count, source->location, source->value);
    if (copy == nullptr) continue;
    copy->operation = source->operation;
    insertTagEntryAfter(copy, head);
  }
}

ExifTagEntry *ExifTagList::createTagEntry(unsigned short tag, unsigned short type, unsigned int count,
                                          ExifTagLocation location, const void *data) {
  ExifTagEntry *entry = new (std::nothrow) ExifTagEntry;
  if (entry == nullptr) return nullptr;
  entry->tag = tag;
  entry->type = type;
  entry->count = count;
  entry->location = location;
  std::size_t size = 0;
  if (data != nullptr && ExifTagEntry::valueBufferSize(type, count, size)) {
    unsigned char *value = ExifTagEntry::allocateValue(size);
    if (value == nullptr) {
      delete entry;
      return nullptr;
    }
    std::memcpy(value, data, size);
    entry->value = value;
  }
  return entry;
}

void ExifTagList::insertTagEntryAfter(ExifTagEntry *entry, ExifTagEntry *after) {
  entry->next = after->next;
  after->next = entry;
  ++count;
}

ExifTagEntry *ExifTagList::deleteNextTagEntry(ExifTagEntry *entry) {
  ExifTagEntry *unlinked = entry->next;
  if (unlinked == tail) return nullptr;
  entry->next = unlinked->next;
  unlinked->next = nullptr;
  --count;
  return unlinked;
}

void ExifTagList::deleteTagEntry(unsigned short tag, ExifTagLocation) {
  ExifTagEntry *previous = head;
  while (previous->next != tail) {
    if (previous->next->tag == tag) freeTagEntry(deleteNextTagEntry(previous));
    else previous = previous->next;
  }
}

ExifTagEntry *ExifTagList::findTagEntry(unsigned short tag, ExifTagLocation) const {
  for (ExifTagEntry *entry = getFirstTagEntry(); entry != nullptr; entry = getNextTagEntry(entry))
    if (entry->tag == tag) return entry;
  return nullptr;
}

ExifTagEntry *ExifTagList::getFirstTagEntry() const { return head->next == tail ? nullptr : head->next; }

ExifTagEntry *ExifTagList::getNextTagEntry(const ExifTagEntry *entry) const {
  return entry->next == tail ? nullptr : entry->next;
}

void ExifTagList::freeTagEntry(ExifTagEntry *entry) {
  if (entry == nullptr) return;
  if (entry->hasSubList && entry->subList != nullptr) delete entry->subList;
  if (entry->hasAttachedData && entry->attachedData != nullptr) delete[] entry->attachedData;
  ExifTagEntry::releaseValue(entry->value);
  delete entry;
}

int ExifTagList::compareTagNumbers(const ExifTagEntry *first, const ExifTagEntry *second) {
  return first->tag > second->tag ? 1 : 0;
}

void ExifTagList::sortTagList() {
  for (ExifTagEntry *entry = getFirstTagEntry(); entry != nullptr; entry = getNextTagEntry(entry))
    if (entry->hasSubList && entry->subList != nullptr) entry->subList->sortTagList();
  mergesortList(&compareTagNumbers);
}

void ExifTagList::mergesortList(Compare compare) {
  exif_chain_sort::sortChain(head, tail, &exif_tag_list::nextOf, compare);
}

ExifTagEntry *ExifTagList::merge(ExifTagEntry *a, ExifTagEntry *b, ExifTagEntry *&last, Compare compare) {
  return exif_chain_sort::mergeRuns(a, b, tail, last, &exif_tag_list::nextOf, compare);
}

void ExifTagList::printList() const {
  for (ExifTagEntry *entry = getFirstTagEntry(); entry != nullptr; entry = getNextTagEntry(entry)) {
    char line[32] = "TagNum = ";
    char *end = std::to_chars(line + 9, line + sizeof line - 2, static_cast<int>(entry->tag)).ptr;
    *end++ = '\n';
    std::fwrite(line, 1, static_cast<std::size_t>(end - line), stdout);
  }
}
