#include "ImaRenderedItemContainer.h"

#include "ImaRenderedItem.h"

void ImaRenderedItemContainer::addItem(const DroskSmartPtr<ImaRenderedItem> &) {}

void ImaRenderedItemContainer::removeItem(const DroskSmartPtr<ImaRenderedItem> &) {}
