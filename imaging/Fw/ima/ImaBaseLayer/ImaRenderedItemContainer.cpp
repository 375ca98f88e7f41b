/*
 * Supplies the shared behaviour of rendered item containers: an iterator that forwards each call
 * to the one its container made, and a printed label. Adding and removing items does nothing here,
 * so a container that stores items through these calls has to override them.
 */
#include "ImaRenderedItemContainer.h"

#include <ostream>

#include "ImaOutputConnectionPoint.h"
#include "ImaRenderedItem.h"
#include "ImaTransform.h"

ImaRenderedItemContainer::Iterator::Iterator(ImaRenderedItemContainer &container, int kind,
                                             const DroskSmartPtr<ImaDataDesc> &request)
    : inner(container.makeIterator(kind, request)) {}

ImaRenderedItemContainer::Iterator::~Iterator() = default;

DroskSmartPtr<ImaRenderedItem> ImaRenderedItemContainer::Iterator::current() {
  return inner == nullptr ? DroskSmartPtr<ImaRenderedItem>() : inner->current();
}

void ImaRenderedItemContainer::Iterator::advance() {
  if (inner != nullptr) inner->advance();
}

// Without an inner iterator the walk is empty: it is at its end from the start and advance does
// nothing.
bool ImaRenderedItemContainer::Iterator::atEnd() const { return inner == nullptr || inner->atEnd(); }

void ImaRenderedItemContainer::print(std::ostream &stream) const {
  const ImaTransform *transform = owner == nullptr ? nullptr : owner->owner;
  stream << (transform == nullptr ? "NULL" : transform->label.c_str()) << ':'
         << (owner == nullptr ? "NULL" : owner->name.c_str());
}

void ImaRenderedItemContainer::addItem(const DroskSmartPtr<ImaRenderedItem> &) {}

void ImaRenderedItemContainer::removeItem(const DroskSmartPtr<ImaRenderedItem> &) {}
