#include "ImaSinkRenderedItem.h"

#include "ImaSink.h"
#include "ImaSmartRenderedItemVector.h"

ImaSinkRenderedItem::ImaSinkRenderedItem(const DroskSmartPtr<ImaSink> &sink_)
    : ImaRenderedItem(new ImaSmartRenderedItemVector()), sink(sink_) {}

ImaSinkRenderedItem::~ImaSinkRenderedItem() {
  delete container;
  container = nullptr;
  sink.release();
}

void ImaSinkRenderedItem::compute() {
  sink->consumeItem(*this);
  setComputed(true);
}
