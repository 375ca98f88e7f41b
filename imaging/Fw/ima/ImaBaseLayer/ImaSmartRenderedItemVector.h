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
  // Walks the items in order by position, so items added meanwhile are
  // reached and removed ones never read past the end.
  class Iterator : public ImaRenderedItemContainer::Iterator {
   public:
    explicit Iterator(const ImaSmartRenderedItemVector &vector) : vector(&vector) {}
    DroskSmartPtr<ImaRenderedItem> current() override;
    void advance() override { ++position; }
    bool atEnd() const override { return position >= vector->items.size(); }
    virtual void advance(int) { advance(); }

   private:
    const ImaSmartRenderedItemVector *vector;
    std::size_t position = 0;
  };
  // The same walk over a vector the caller only reads.
  using ConstIterator = Iterator;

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
  // Every item in order; kind and request are not looked at.
  ImaRenderedItemContainer::Iterator *makeIterator(int kind, const DroskSmartPtr<ImaDataDesc> &request) override;

  std::size_t size() const { return items.size(); }
  DroskSmartPtr<ImaRenderedItem> at(std::size_t i) const { return items.at(i); }
  void clear() { items.clear(); }

  std::vector<DroskSmartPtr<ImaRenderedItem>> items;
};
