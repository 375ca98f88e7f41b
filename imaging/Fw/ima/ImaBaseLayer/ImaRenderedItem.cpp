/*
 * Tracks an item's state bits under a lock that also covers releasing, testing and copying its
 * dependents. Marking an item computed sets the bit first and then empties the list, so a finished
 * item stops holding references to the items it needed. The flag methods take the lock themselves.
 */
#include "ImaRenderedItem.h"

#include <ostream>
#include <vector>

#include "DroskError.h"
#include "DroskMutexLock.h"
#include "ImaEmbeddedRenderedItemContainer.h"
#include "ImaSmartRenderedItemVector.h"

ImaRenderedItem::ImaRenderedItem(ImaEmbeddedRenderedItemContainer *container_)
    : container(container_), dependents(new ImaSmartRenderedItemVector()) {}

// The copy starts its own reference count, and with a null container its destructor has nothing to
// notify.
ImaRenderedItem::ImaRenderedItem(const ImaRenderedItem &other)
    : DroskRefCount<DroskMutex>(), container(nullptr),
      state(other.testFlags(computed) ? computed : 0), dependents(new ImaSmartRenderedItemVector()) {}

ImaRenderedItem::~ImaRenderedItem() {
  dependents.reset();
  if (container != nullptr) container->discardReference(this);
}

void ImaRenderedItem::setComputed(bool on) {
  setFlags(computed, on);
  if (on) releaseDependents();
}

void ImaRenderedItem::printSelf(std::ostream &) const {}

void ImaRenderedItem::print(std::ostream &stream) const {
  printSelf(stream);
  stream << " --> ";
  for (std::size_t i = 0; i < dependents->size(); ++i) {
    try {
      dependents->at(i)->printSelf(stream);
    } catch (const DroskError &) {
      stream << " BAD ";
    }
  }
}

void ImaRenderedItem::setFlags(std::uint8_t mask, bool on) {
  DroskMutexLock hold(&lock);
  state = static_cast<std::uint8_t>(on ? state | mask : state & ~mask);
}

bool ImaRenderedItem::testFlags(std::uint8_t mask) const {
  DroskMutexLock hold(&lock);
  return (state & mask) != 0;
}

void ImaRenderedItem::releaseDependents() {
  std::vector<DroskSmartPtr<ImaRenderedItem>> released;
  {
    DroskMutexLock hold(&lock);
    released.swap(dependents->items);
  }
  // setFlags takes the lock itself, so it is called after the scope above has given it up.
  setFlags(requested, false);
}

bool ImaRenderedItem::dependentsComputed() const {
  DroskMutexLock hold(&lock);
  for (const DroskSmartPtr<ImaRenderedItem> &dependent : dependents->items)
    if (!dependent->testFlags(computed)) return false;
  return true;
}

ImaSmartRenderedItemVector ImaRenderedItem::dependentsCopy() const {
  DroskMutexLock hold(&lock);
  return ImaSmartRenderedItemVector(*dependents);
}
