/*
 * Keeps the two links between neighbours in step as items join, leave and are destroyed. Bulk
 * deletion detaches each item before destroying it, so the destructor's unlink finds no neighbours
 * to touch.
 */
#include "CiList.h"

CiList::~CiList() { unlink(); }

void CiList::unlink() {
  if (previous_ != nullptr) previous_->next_ = next_;
  if (next_ != nullptr) next_->previous_ = previous_;
  previous_ = next_ = nullptr;
}

void CiList::deleteAll() {
  CiList *first = this;
  while (first->previous_ != nullptr) first = first->previous_;
  first->deleteFromHere();
}

void CiList::deleteFromHere() {
  // Cut off first, so that deleting items never walks back into what was
  // deleted.
  if (previous_ != nullptr) {
    previous_->next_ = nullptr;
    previous_ = nullptr;
  }
  for (CiList *item = this; item != nullptr;) {
    CiList *following = item->next_;
    item->next_ = nullptr;
    if (following != nullptr) following->previous_ = nullptr;
    delete item;
    item = following;
  }
}

// The item must have nothing before it, as only its backward link is replaced; items after it come
// along.
void CiList::append(CiList *item) {
  CiList *last = this;
  while (last->next_ != nullptr) last = last->next_;
  last->next_ = item;
  item->previous_ = last;
}
