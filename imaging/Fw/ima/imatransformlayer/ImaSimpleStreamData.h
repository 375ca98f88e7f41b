// The stream data of a typed value output: one item holding the value,
// computed by the producer on demand or set directly.
#pragma once

#include "DroskSmartPtr.h"
#include "ImaSimpleRenderedItemContainer.h"
#include "ImaSimpleResolutionDesc.h"
#include "ImaSmartRenderedItemVector.h"
#include "ImaStreamData.h"
#include "ImaTransform.h"

template <class T>
class ImaSimpleStreamData : public ImaStreamData {
 public:
  explicit ImaSimpleStreamData(ImaOutputConnectionPoint *owner)
      : ImaStreamData(owner), container(new ImaSimpleRenderedItemContainer<T>(owner, caching)) {}

  ImaRenderedItemContainer *getRenderedItemContainer() override { return container.get(); }
  void resetContents() override { container = new ImaSimpleRenderedItemContainer<T>(owner, caching); }

  // The complete item, computed by the producer when it is not, or when it
  // was computed for another request than the one named; null while the
  // status is bad.
  DroskSmartPtr<ImaSimpleRenderedItem<T>> getValueItem(ImaRenderedItem *requester,
                                                       const DroskSmartPtr<ImaDataDesc> &request = {}) {
    if (outOfDate) update();
    if (!statusGood) return DroskSmartPtr<ImaSimpleRenderedItem<T>>();
    if (container->item != nullptr && container->item->testFlags(ImaRenderedItem::computed) &&
        (request.isNull() || imaSameRequest(container->item->request.get(), request.get())))
      return DroskSmartPtr<ImaSimpleRenderedItem<T>>(container->item);
    DroskSmartPtr<ImaSimpleRenderedItem<T>> item = container->makeItem();
    if (!request.isNull()) item->request = request;
    ownerTransform()->computeData(item.get(), requester);
    return item;
  }
  // The item, now complete with the value.
  DroskSmartPtr<ImaSimpleRenderedItem<T>> setValue(const T &value) {
    DroskSmartPtr<ImaSimpleRenderedItem<T>> item = container->makeItem();
    item->value = value;
    item->setValid(true);
    return item;
  }
  // Prepares every item (making the missing one), appending each to list.
  void computeAll(ImaSmartRenderedItemVector &list, ImaRenderedItem *requester) {
    if (outOfDate) update();
    if (!statusGood) return;
    for (auto walk = container->createIterator(true); !walk.atEnd(); walk.advance()) {
      DroskSmartPtr<ImaRenderedItem> item(walk.current());
      list.addItem(item);
      if (!mayPrepare(*item, "ImaSimpleStreamData")) continue;
      announceWork();
      ownerTransform()->prepareInputsForItem(item, item->getDependents(), requester);
      item->setFlags(ImaRenderedItem::requested, true);
    }
  }

  DroskSmartPtr<ImaSimpleRenderedItemContainer<T>> container;
};
