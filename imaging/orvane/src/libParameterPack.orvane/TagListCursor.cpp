#include "TagListCursor.h"

bool TagListCursor::first() {
  current_ = head_;
  return current_ != nullptr;
}

bool TagListCursor::next() {
  if (current_ != nullptr) current_ = current_->next;
  return current_ != nullptr;
}
