// Everything the render graph computes: it knows whether it has been
// requested, whether it waits in a compute order and whether its data is
// computed, and it lists the items it needs before it can be computed.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>

#include "DroskMutex.h"
#include "DroskRefCount.h"

class ImaEmbeddedRenderedItemContainer;
class ImaSmartRenderedItemVector;

class ImaRenderedItem : public virtual DroskRefCount<DroskMutex> {
 public:
  enum StateBits : std::uint8_t {
    // Inputs prepared for the current render.
    requested = 1,
    // In a compute-order list.
    queued = 2,
    // The data is valid.
    computed = 4,
  };

  explicit ImaRenderedItem(ImaEmbeddedRenderedItemContainer *container = nullptr);
  // No container and no dependents; only the computed bit is taken over.
  ImaRenderedItem(const ImaRenderedItem &other);
  ImaRenderedItem &operator=(const ImaRenderedItem &) = delete;
  // Tells the container, when there is one, that the item goes.
  virtual ~ImaRenderedItem();

  virtual void compute() = 0;
  // On: the dependents are released (and the requested bit cleared).
  virtual void setComputed(bool on);
  virtual void printSelf(std::ostream &stream) const;
  // printSelf, " --> ", then printSelf of each dependent; one that fails to
  // print shows as " BAD ".
  virtual void print(std::ostream &stream) const;

  void setValid(bool on) { setComputed(on); }
  void printItem(std::ostream &stream) const { printSelf(stream); }
  void printWithDependencies(std::ostream &stream) const { print(stream); }

  void setFlags(std::uint8_t mask, bool on);
  bool testFlags(std::uint8_t mask) const;
  // Render threads test an item's dependents while another thread may
  // compute it; the list is swapped out under the item's lock, and the
  // items it held go after the lock is left.
  void releaseDependents();
  // Whether every dependent is computed (true without dependents). Takes
  // this item's lock, then each dependent's in turn.
  bool dependentsComputed() const;
  // A counted copy of the dependents, taken under this item's lock.
  ImaSmartRenderedItemVector dependentsCopy() const;
  ImaSmartRenderedItemVector &getDependents() const { return *dependents; }

  ImaEmbeddedRenderedItemContainer *container;

 private:
  std::uint8_t state = 0;
  mutable DroskMutex lock;
  std::unique_ptr<ImaSmartRenderedItemVector> dependents;
};
