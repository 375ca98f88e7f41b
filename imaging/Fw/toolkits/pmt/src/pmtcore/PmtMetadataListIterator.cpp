/*
 * Copies and walks a list of counted node references. The cursor is an iterator into the object's
 * own list, so a copy cannot take it over and rebuilds it from its distance to the beginning.
 */
#include "PmtMetadataListIterator.h"

#include "PmtMetadata.h"

PmtMetadataListIterator::PmtMetadataListIterator() : mCursor(mList.end()) {}

// A copy's cursor stands where the source's stood.
PmtMetadataListIterator::PmtMetadataListIterator(const PmtMetadataListIterator &other)
    : mList(other.mList), mCursor(mList.begin()) {
  std::advance(mCursor, std::distance(other.mList.begin(), List::const_iterator(other.mCursor)));
}

PmtMetadataListIterator &PmtMetadataListIterator::operator=(const PmtMetadataListIterator &other) {
  if (this == &other) return *this;
  // The distance must be measured before mList is replaced; a cursor on the third node gives 2.
  const auto at = std::distance(other.mList.begin(), List::const_iterator(other.mCursor));
  mList = other.mList;
  mCursor = mList.begin();
  std::advance(mCursor, at);
  return *this;
}

PmtMetadataListIterator::~PmtMetadataListIterator() = default;

ZnSmartPtr<PmtMetadata> PmtMetadataListIterator::first() {
  mCursor = mList.begin();
  return current();
}

ZnSmartPtr<PmtMetadata> PmtMetadataListIterator::next() {
  if (mCursor != mList.end()) ++mCursor;
  return current();
}

ZnSmartPtr<PmtMetadata> PmtMetadataListIterator::current() const {
  return mCursor == mList.end() ? ZnSmartPtr<PmtMetadata>() : *mCursor;
}

// Appending leaves the cursor alone. One at the end stays there, so call first() after filling a
// new list.
void PmtMetadataListIterator::add(const ZnSmartPtr<PmtMetadata> &node) { mList.push_back(node); }
