// What a sink asks for in one render: its dependents are the items of the
// input it needs, and computing it hands it to the sink.
#pragma once

#include "DroskSmartPtr.h"
#include "ImaRenderedItem.h"

class ImaSink;
class ImaSmartRenderedItemVector;

class ImaSinkRenderedItem : public ImaRenderedItem {
 public:
  explicit ImaSinkRenderedItem(const DroskSmartPtr<ImaSink> &sink);
  // The private container goes before the base part, which must not ask it
  // to forget the item.
  ~ImaSinkRenderedItem() override;

  // The sink consumes the item; the item is then computed, which releases
  // its dependents.
  void compute() override;

  DroskSmartPtr<ImaSink> sink;
};
