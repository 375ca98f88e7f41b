// Counted references to rendered items in insertion order; also the
// dependents list of every item. Items never name a vector as their
// container.
#pragma once

#include <cstddef>
#include <vector>

#include "DroskSmartPtr.h"
#include "ImaRenderedItem.h"
#include "ImaRenderedItemContainer.h"

class ImaSmartRenderedItemVector : public ImaRenderedItemContainer {
 public:
  ImaSmartRenderedItemVector() = default;
  // Same owner, counted copies of all items.
  ImaSmartRenderedItemVector(const ImaSmartRenderedItemVector &other);
  ImaSmartRenderedItemVector &operator=(const ImaSmartRenderedItemVector &) = delete;
  ~ImaSmartRenderedItemVector() override;

  // Always ImaError 3: no item has a vector as its container.
  void discardReference(ImaRenderedItem *item) override;
  void addItem(const DroskSmartPtr<ImaRenderedItem> &item) override;
  // Removes the first reference to the item, keeping the order of the rest.
  void removeItem(const DroskSmartPtr<ImaRenderedItem> &item) override;
  // Always ImaError 3.
  void setCaching(bool on) override;
  void invalidateAll() override;
  // The items in order; both arguments are ignored.
  Iterator *makeIterator(int makeMissing, const DroskSmartPtr<ImaDataDesc> &request) override;

  std::size_t size() const { return items.size(); }
  DroskSmartPtr<ImaRenderedItem> at(std::size_t i) const { return items.at(i); }
  void clear() { items.clear(); }

  std::vector<DroskSmartPtr<ImaRenderedItem>> items;
};
