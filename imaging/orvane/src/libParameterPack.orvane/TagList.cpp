#include "TagList.h"

#include <new>

TagList::~TagList() { clear(); }

TagEntry *TagList::append(TagEntry &entry) {
  TagListNode *node = new (std::nothrow) TagListNode();
  if (node == nullptr) return nullptr;
  node->entry.reset(new (std::nothrow) TagEntry(entry));
  node->previous = tail;
  if (tail != nullptr)
    tail->next = node;
  else
    head = node;
  tail = node;
  ++count;
  return &entry;
}

void TagList::clear() {
  TagListNode *node = head;
  while (node != nullptr) {
    TagListNode *following = node->next;
    delete node;
    node = following;
  }
  head = nullptr;
  tail = nullptr;
  count = 0;
}
