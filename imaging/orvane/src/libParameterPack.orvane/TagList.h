// The packer's list of entries, in block order: a doubly linked list whose
// nodes hold heap copies of the appended entries.
#pragma once

#include <cstdint>

#include "TagListNode.h"

class TagList {
 public:
  TagList() = default;
  TagList(const TagList &) = delete;
  TagList &operator=(const TagList &) = delete;
  ~TagList();

  // Appends a copy of `entry` and returns `entry`; null when no node could
  // be made (nothing appended). When only the copy could not be made, the
  // node is appended without an entry.
  TagEntry *append(TagEntry &entry);
  void clear();
  std::int32_t size() const { return count; }

 protected:
  TagListNode *head = nullptr;
  TagListNode *tail = nullptr;
  std::int32_t count = 0;
};
