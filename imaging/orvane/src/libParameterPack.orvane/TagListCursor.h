// A position in a TagList. It refers to the list's head field, so it always
// sees the current head, and stands on one node or on none (past the end).
#pragma once

#include "TagListNode.h"

class TagListCursor {
 public:
  explicit TagListCursor(TagListNode *const &head) : head_(head) {}

  // To the head; false on an empty list.
  bool first();
  // To the following node; false (standing on none) when there is none.
  bool next();
  // To a given node of the list (the one just appended, while recording).
  void moveTo(TagListNode *node) { current_ = node; }
  TagListNode *node() const { return current_; }
  // The entry of the current node, or null.
  TagEntry *current() const { return current_ == nullptr ? nullptr : current_->entry.get(); }

 private:
  TagListNode *const &head_;
  TagListNode *current_ = nullptr;
};
