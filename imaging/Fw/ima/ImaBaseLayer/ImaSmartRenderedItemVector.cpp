/*
 * Holds items in a plain vector and hands them out by index through `VectorWalk`. Adding accepts
 * duplicates, and the container calls that make no sense for a mere list throw instead of being
 * ignored.
 */
#include "ImaSmartRenderedItemVector.h"

#include <algorithm>

#include "ImaError.h"

namespace ima_smart_rendered_item_vector {

// Refers to the vector without copying it, so the vector must outlive the walk. Using an index and
// reading the size afresh keeps the walk usable when items are appended, but removing an earlier
// item makes it skip one.
class VectorWalk : public ImaRenderedItemContainer::Iterator {
 public:
  explicit VectorWalk(const ImaSmartRenderedItemVector &vector) : vector(vector) {}
  // Past the end the result is a null pointer.
  DroskSmartPtr<ImaRenderedItem> current() override {
    return atEnd() ? DroskSmartPtr<ImaRenderedItem>() : vector.items[position];
  }
  void advance() override {
    if (!atEnd()) ++position;
  }
  bool atEnd() const override { return position >= vector.items.size(); }

 private:
  const ImaSmartRenderedItemVector &vector;
  std::size_t position = 0;
};

}  // namespace ima_smart_rendered_item_vector

ImaSmartRenderedItemVector::ImaSmartRenderedItemVector(const ImaSmartRenderedItemVector &other)
    : ImaRenderedItemContainer(other.owner), items(other.items) {}

ImaSmartRenderedItemVector::~ImaSmartRenderedItemVector() = default;

void ImaSmartRenderedItemVector::discardReference(ImaRenderedItem *) {
  throw ImaError(3, "You (or someone) should not be calling discardReference on a ImaSmartRenderedItemVector",
                 "ImaSmartRenderedItemVector", 54);
}

void ImaSmartRenderedItemVector::addItem(const DroskSmartPtr<ImaRenderedItem> &item) { items.push_back(item); }

// An item that is not in the list leaves it unchanged.
void ImaSmartRenderedItemVector::removeItem(const DroskSmartPtr<ImaRenderedItem> &item) {
  const auto found = std::find(items.begin(), items.end(), item);
  if (found != items.end()) items.erase(found);
}

void ImaSmartRenderedItemVector::setCaching(bool) {
  throw ImaError(3, "Illegal use of ImaSmartRenderedItemVector", "ImaSmartRenderedItemVector", 212);
}

// The items stay listed; for a tile, `setComputed(false)` also drops its pixels.
void ImaSmartRenderedItemVector::invalidateAll() {
  for (const DroskSmartPtr<ImaRenderedItem> &item : items) item->setComputed(false);
}

ImaRenderedItemContainer::Iterator *ImaSmartRenderedItemVector::makeIterator(int, const DroskSmartPtr<ImaDataDesc> &) {
  return new ima_smart_rendered_item_vector::VectorWalk(*this);
}
