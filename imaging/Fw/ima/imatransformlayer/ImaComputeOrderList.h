// The schedule of one render: the items a sink needs, completed with
// everything they depend on so that each comes after its dependencies, and
// handed out to whoever computes them.
//
// In dependency mode (render threads) an item is handed out once all its
// dependents are computed. A thread that finds nothing ready while others
// still compute waits for them: leaving would let the render fall back to
// fewer threads. In simple mode (the calling thread) items go out in list
// order and each pulls what it needs on demand.
//
// Lock order: the list's lock, then an item's; nothing else is locked while
// the list's lock is held.
#pragma once

#include <cstdint>
#include <list>

#include "DroskMutex.h"
#include "DroskPlatform.h"
#include "DroskRefCount.h"
#include "DroskSmartPtr.h"
#include "ImaRenderedItem.h"

class ImaSmartRenderedItemVector;

class ImaComputeOrderList : public DroskRefCount<DroskMutex> {
 public:
  ImaComputeOrderList();
  // Nothing is copied: a cloned sink starts with an empty list.
  ImaComputeOrderList(const ImaComputeOrderList &);
  ImaComputeOrderList &operator=(const ImaComputeOrderList &) = delete;
  // The items keep whatever bits they have.
  virtual ~ImaComputeOrderList();

  // Adds the item at the end and marks it queued. Not locked: the list is
  // filled before any thread starts.
  virtual void append(const DroskSmartPtr<ImaRenderedItem> &item);
  // Each item in order; the list must be completed again. The vector's size.
  virtual int appendAll(const ImaSmartRenderedItemVector &items);
  // The next item to compute, taken off the list and no longer queued;
  // false when none is left. Items found computed meanwhile leave the list.
  // In dependency mode a caller waits while nothing is ready but items are
  // being computed; it gets false once nothing handed out is outstanding
  // and nothing is ready (the rest waits for items that failed).
  virtual bool getNext(DroskSmartPtr<ImaRenderedItem> &out);
  // A render thread is done with an item getNext gave it in dependency
  // mode, computed or not; wakes the threads waiting for it.
  void itemDone();
  // Inserts every dependency, depth first, before the first item that
  // needs it.
  void expandAll();
  // Drops every item, clearing its queued bit: the end of a render.
  void clear();

  bool isExpanded() const { return expanded; }
  std::size_t size() const { return items.size(); }

  DroskMutex listLock;
  bool expanded = false;
  std::int32_t dependencyMode = 1;

 private:
  using Items = std::list<DroskSmartPtr<ImaRenderedItem>>;
  void expandNode(Items::iterator element);
  // The first item to hand out, or end(); computed items met on the way
  // leave the list.
  Items::iterator findNext(Items &removed);
  // Moves the element to `removed`, no longer queued.
  void remove(Items::iterator element, Items &removed);

  Items items;
  // Handed out in dependency mode and not yet reported done.
  std::int32_t outstanding = 0;
  drosk_platform::Condition changed;
};
