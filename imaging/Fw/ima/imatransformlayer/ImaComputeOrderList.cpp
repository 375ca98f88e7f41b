/*
 * Hands the items of a render to the threads that compute them. Items are appended first; in
 * dependency mode the first getNext completes the list with their dependencies, and later calls
 * give out whichever item is ready. Each item given out in that mode counts as outstanding until
 * itemDone, which wakes the waiting threads to look again. The queued bit on an item marks its
 * membership and keeps expansion from adding it twice.
 */
#include "ImaComputeOrderList.h"

#include "DroskMutexLock.h"
#include "ImaSmartRenderedItemVector.h"

ImaComputeOrderList::ImaComputeOrderList() = default;

ImaComputeOrderList::ImaComputeOrderList(const ImaComputeOrderList &) : DroskRefCount<DroskMutex>() {}

ImaComputeOrderList::~ImaComputeOrderList() = default;

void ImaComputeOrderList::append(const DroskSmartPtr<ImaRenderedItem> &item) {
  if (item.isNull()) return;
  items.push_back(item);
  item->setFlags(ImaRenderedItem::queued, true);
}

int ImaComputeOrderList::appendAll(const ImaSmartRenderedItemVector &vector) {
  for (const DroskSmartPtr<ImaRenderedItem> &item : vector.items) {
    append(item);
    if (!item.isNull()) item->setFlags(ImaRenderedItem::queued, true);
  }
  expanded = false;
  return static_cast<int>(vector.size());
}

void ImaComputeOrderList::expandAll() {
  // Insertion leaves list iterators valid and puts new items before the current one, so this loop
  // does not meet them; expandNode has already expanded them.
  for (Items::iterator element = items.begin(); element != items.end(); ++element) expandNode(element);
  expanded = true;
}

void ImaComputeOrderList::expandNode(Items::iterator element) {
  // A copy: the walk must not depend on the item's own list, which the
  // thread computing the item clears.
  const ImaSmartRenderedItemVector dependents = (*element)->dependentsCopy();
  for (const DroskSmartPtr<ImaRenderedItem> &dependent : dependents.items) {
    if (dependent.isNull() || dependent->testFlags(ImaRenderedItem::queued)) continue;
    // Marked before the recursion, so an item shared by two others goes in once. If A needs B and
    // B needs C, the list grows from A to B, A and then to C, B, A.
    dependent->setFlags(ImaRenderedItem::queued, true);
    expandNode(items.insert(element, dependent));
  }
}

void ImaComputeOrderList::remove(Items::iterator element, Items &removed) {
  (*element)->setFlags(ImaRenderedItem::queued, false);
  removed.splice(removed.end(), items, element);
}

ImaComputeOrderList::Items::iterator ImaComputeOrderList::findNext(Items &removed) {
  Items::iterator element = items.begin();
  while (element != items.end()) {
    ImaRenderedItem &item = **element;
    if (item.testFlags(ImaRenderedItem::computed)) {
      // The iterator moves on before the splice, which carries its old element into the other
      // list.
      remove(element++, removed);
      continue;
    }
    if (dependencyMode == 0 || item.dependentsComputed()) return element;
    ++element;
  }
  return element;
}

bool ImaComputeOrderList::getNext(DroskSmartPtr<ImaRenderedItem> &out) {
  // Items leaving the list may be destroyed: that happens once the lock is
  // left, since a tile's end takes its image's lock.
  out.release();
  Items removed;
  DroskMutexLock hold(&listLock);
  for (;;) {
    if (dependencyMode != 0 && !expanded && !items.empty()) expandAll();
    const Items::iterator found = findNext(removed);
    if (found != items.end()) {
      out = *found;
      remove(found, removed);
      if (dependencyMode != 0) ++outstanding;
      if (items.empty()) expanded = false;
      return true;
    }
    // With nothing outstanding no itemDone will come to make an item ready, so a wait would not
    // end; false is returned even if items remain.
    if (items.empty() || dependencyMode == 0 || outstanding <= 0) {
      if (items.empty()) expanded = false;
      return false;
    }
    changed.wait(listLock.criticalSection());
  }
}

void ImaComputeOrderList::itemDone() {
  DroskMutexLock hold(&listLock);
  // The count may already be 0 if clear ran while the item was out. All waiters are woken, since
  // one finished item can make several ready.
  if (outstanding > 0) --outstanding;
  changed.notifyAll();
}

void ImaComputeOrderList::clear() {
  // Declared outside the block so that the items are let go after the lock is left.
  Items dropped;
  {
    DroskMutexLock hold(&listLock);
    for (const DroskSmartPtr<ImaRenderedItem> &item : items) item->setFlags(ImaRenderedItem::queued, false);
    dropped.swap(items);
    expanded = false;
    outstanding = 0;
  }
}
