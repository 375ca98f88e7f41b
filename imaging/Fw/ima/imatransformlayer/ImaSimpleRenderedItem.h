// The one rendered item of a typed value output: it holds the value.
#pragma once

#include <ostream>

#include "DroskSmartPtr.h"
#include "ImaDataDesc.h"
#include "ImaEmbeddedRenderedItemContainer.h"
#include "ImaOutputConnectionPoint.h"
#include "ImaRenderedItem.h"
#include "ImaRenderedItemContainer.h"
#include "ImaTransform.h"

template <class T>
class ImaSimpleRenderedItem : public ImaRenderedItem {
 public:
  explicit ImaSimpleRenderedItem(ImaEmbeddedRenderedItemContainer *container) : ImaRenderedItem(container), value() {}
  // The container forgets the item while its value still exists.
  ~ImaSimpleRenderedItem() override {
    if (container != nullptr) container->discardReference(this);
    container = nullptr;
  }

  // Asks the producing transform to compute the value.
  void compute() override {
    ImaTransform *producer = producerTransform();
    if (producer == nullptr) return;
    // Kept alive meanwhile, unless nobody counts it yet (then holding it
    // here would be the release that deletes it).
    DroskSmartPtr<ImaRenderedItem> held(refCount() > 0 ? this : nullptr);
    producer->computeData(this, nullptr);
  }
  // "{<label>:<point>::<queued>,<computed>,<requested>,<count>:<address>,<container>}"
  void printSelf(std::ostream &stream) const override {
    const ImaOutputConnectionPoint *point = ownerPoint();
    const ImaTransform *producer = point == nullptr ? nullptr : point->owner;
    stream << "{" << (producer == nullptr ? "NULL" : producer->label.c_str()) << ":"
           << (point == nullptr ? "NULL" : point->name.c_str()) << "::" << testFlags(queued) << ","
           << testFlags(computed) << "," << testFlags(requested) << "," << refCount() << ":"
           << static_cast<const void *>(this) << "," << static_cast<const void *>(container) << "}";
  }

  T value;
  // What the value was last asked for (a resolution, say); null when the
  // asker named nothing.
  DroskSmartPtr<ImaDataDesc> request;

 private:
  ImaOutputConnectionPoint *ownerPoint() const {
    auto *items = dynamic_cast<ImaRenderedItemContainer *>(container);
    return items == nullptr ? nullptr : items->getOwner();
  }
  ImaTransform *producerTransform() const {
    ImaOutputConnectionPoint *point = ownerPoint();
    return point == nullptr ? nullptr : point->owner;
  }
};
