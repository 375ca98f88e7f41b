// The container of a typed value output: at most one item. While caching
// it holds the item; otherwise the item lives while others hold it.
#pragma once

#include "DroskSmartPtr.h"
#include "ImaRenderedItemContainer.h"
#include "ImaSimpleRenderedItem.h"

template <class T>
class ImaSimpleRenderedItemContainer : public ImaRenderedItemContainer {
 public:
  // Walks the one item.
  class Iterator {
   public:
    Iterator(ImaSimpleRenderedItemContainer *container, bool makeMissing)
        : container(container), finished(!makeMissing && container->item == nullptr) {}
    // Makes the item when missing.
    DroskSmartPtr<ImaSimpleRenderedItem<T>> current() const { return container->makeItem(); }
    void advance() { finished = true; }
    bool atEnd() const { return finished; }

   private:
    ImaSimpleRenderedItemContainer *container;
    bool finished;
  };

  // The same walk for callers that see only the base container; an item
  // not yet computed takes the request it is walked for.
  class Walk : public ImaRenderedItemContainer::Iterator {
   public:
    Walk(ImaSimpleRenderedItemContainer *container, bool makeMissing, const DroskSmartPtr<ImaDataDesc> &request)
        : walk(container, makeMissing), request(request) {}
    DroskSmartPtr<ImaRenderedItem> current() override {
      if (walk.atEnd()) return DroskSmartPtr<ImaRenderedItem>();
      const DroskSmartPtr<ImaSimpleRenderedItem<T>> item = walk.current();
      if (!request.isNull() && !item->testFlags(ImaRenderedItem::computed)) item->request = request;
      return DroskSmartPtr<ImaRenderedItem>(item.get());
    }
    void advance() override { walk.advance(); }
    bool atEnd() const override { return walk.atEnd(); }

   private:
    typename ImaSimpleRenderedItemContainer::Iterator walk;
    DroskSmartPtr<ImaDataDesc> request;
  };

  ImaSimpleRenderedItemContainer(ImaOutputConnectionPoint *owner, bool caching)
      : ImaRenderedItemContainer(owner), caching(caching) {}
  ~ImaSimpleRenderedItemContainer() override {
    if (item != nullptr) item->container = nullptr;
    item = nullptr;
    holder.release();
  }

  DroskSmartPtr<ImaSimpleRenderedItem<T>> makeItem() {
    if (item == nullptr) {
      item = new ImaSimpleRenderedItem<T>(this);
      if (caching) holder = item;
    }
    return DroskSmartPtr<ImaSimpleRenderedItem<T>>(item);
  }
  void setCaching(bool on) override {
    caching = on;
    if (on)
      holder = item;
    else
      holder.release();
  }
  void discardReference(ImaRenderedItem *gone) override {
    if (gone != item) return;
    item = nullptr;
    // The holder never holds an item that is going away, unless it is the
    // holder's own release.
    holder = nullptr;
  }
  // The reset step: the item is no longer complete.
  void invalidateAll() override {
    if (item != nullptr) item->setValid(false);
  }
  Iterator createIterator(bool makeMissing) { return Iterator(this, makeMissing); }
  // The one item, made when missing and asked to.
  ImaRenderedItemContainer::Iterator *makeIterator(int makeMissing, const DroskSmartPtr<ImaDataDesc> &request) override {
    return new Walk(this, makeMissing != 0, request);
  }

  bool caching;
  // Not counted; the holder counts it while caching.
  ImaSimpleRenderedItem<T> *item = nullptr;
  DroskSmartPtr<ImaSimpleRenderedItem<T>> holder;
};
