#include "ImaStreamData.h"

#include <memory>
#include <iomanip>
#include <ostream>

#include "ImaCoreMisc.h"
#include "ImaDataDesc.h"
#include "ImaError.h"
#include "ImaOutputConnectionPoint.h"
#include "ImaRenderContext.h"
#include "ImaRenderLocalStorage.h"
#include "ImaRenderedItem.h"
#include "ImaRenderedItemContainer.h"
#include "ImaSmartRenderedItemVector.h"
#include "ImaTransform.h"
#include "outputOfRenderedItem.h"

namespace ima_stream_data {

const char *const kImaStreamDataFile = "ImaStreamData";

std::string ownerText(const ImaOutputConnectionPoint &owner) {
  const ImaTransform *transform = owner.owner;
  return owner.name + ":" + (transform == nullptr ? std::string("NULL") : transform->label) + "(" +
         (transform == nullptr ? "NULL" : transform->className()) + ")";
}

}  // namespace ima_stream_data

ImaStreamData::ImaStreamData(ImaOutputConnectionPoint *owner_) : owner(owner_) {
  if (owner == nullptr)
    throw ImaError(4, "NULL ptr passed to ImaStreamData constructor", ima_stream_data::kImaStreamDataFile, __LINE__);
}

ImaStreamData::~ImaStreamData() = default;

ImaTransform *ImaStreamData::ownerTransform() const { return owner->owner; }

DroskError &ImaStreamData::getStatus(DroskError &out) {
  if (outOfDate) update();
  if (statusGood) {
    out = ImaError(1, "Stream Data Status OK", ima_stream_data::kImaStreamDataFile, __LINE__);
  } else if (statusError != nullptr) {
    out = *statusError;
  } else if (ownerTransform() != nullptr) {
    ownerTransform()->getStatusError(out);
  } else {
    owner->noStreamDataError(out);
  }
  return out;
}

void ImaStreamData::setStatusOK(bool good) {
  statusGood = good;
  outOfDate = false;
  statusError.reset();
}

void ImaStreamData::setStatusBad(const DroskError &error) {
  statusGood = false;
  statusError = std::make_unique<DroskError>(error);
  outOfDate = false;
}

void ImaStreamData::invalidate(bool resetSetup) {
  if (resetSetup) {
    outOfDate = true;
    statusGood = false;
  }
  resetContents();
}

bool ImaStreamData::update() {
  ImaTransform *transform = ownerTransform();
  return transform != nullptr && transform->isStatusGood();
}

void ImaStreamData::setCaching(bool on) {
  if (on) {
    if (!caching) {
      caching = true;
      if (ImaRenderedItemContainer *container = getRenderedItemContainer()) container->setCaching(true);
    }
    ++cachingRequests;
    return;
  }
  if (cachingRequests > 0) --cachingRequests;
  if (cachingRequests == 0 && caching) {
    caching = false;
    if (ImaRenderedItemContainer *container = getRenderedItemContainer()) container->setCaching(false);
  }
}

bool ImaStreamData::mayPrepare(ImaRenderedItem &item, const char *file) {
  using namespace ima_stream_data;
  if (outOfDate) update();
  if (!statusGood)
    throw ImaError(3, "Internal Logic Error: Output Connection Point has bad status: " + ownerText(*owner), file,
                   __LINE__);
  if (item.testFlags(ImaRenderedItem::requested | ImaRenderedItem::computed)) return false;
  if (item.container != nullptr) {
    // A tile's container is the tiled image whose grid holds it.
    ImaOutputConnectionPoint *itemOwner = outputOfContainer(*item.container);
    if (itemOwner == nullptr)
      throw ImaError(3, "Internal Logic Error: Rendered item does not belong to any output connection point", file,
                     __LINE__);
    if (itemOwner != owner)
      throw ImaError(3, "Internal Logic Error: Rendered item does not belong to Output Connection Point: " + ownerText(*owner),
                     file, __LINE__);
  }
  return true;
}

void ImaStreamData::generateDependencies(const DroskSmartPtr<ImaRenderedItem> &item) {
  if (item.isNull() || !mayPrepare(*item, ima_stream_data::kImaStreamDataFile)) return;
  announceWork();
  ownerTransform()->prepareInputsForItem(item, item->getDependents());
  item->setFlags(ImaRenderedItem::requested, true);
}

void ImaStreamData::generateDependencies(ImaRenderedItemContainer &list, const DroskSmartPtr<ImaDataDesc> &request) {
  if (outOfDate) update();
  if (!statusGood) return;
  ImaRenderedItemContainer *container = getRenderedItemContainer();
  if (container == nullptr) return;
  const std::unique_ptr<ImaRenderedItemContainer::Iterator> items(container->makeIterator(1, request));
  for (; !items->atEnd(); items->advance()) {
    const DroskSmartPtr<ImaRenderedItem> item = items->current();
    if (item.isNull()) continue;
    list.addItem(item);
    generateDependencies(item);
  }
}

void ImaStreamData::generateDependencies(const ListAndRequest &arguments) {
  generateDependencies(arguments.first, arguments.second);
}

void ImaStreamData::generateDependencies(ImaRenderedItemContainer &list) {
  generateDependencies(list, DroskSmartPtr<ImaDataDesc>());
}

void ImaStreamData::print(std::ostream &stream, const char *prefix) const {
  const char *p = prefix == nullptr ? "" : prefix;
  stream << "\n" << p << "addr:        ";
  ImaCoreMisc::printAddress(stream, this);
  stream << "\n" << p << "type:        " << typeid(*this).name();
  stream << "\n" << p << "owner:       ";
  ImaCoreMisc::printAddress(stream, owner);
  stream << "\n" << p << "status:      " << (statusGood ? 1 : 0);
  stream << "\n" << p << "out-of-date: " << (outOfDate ? 1 : 0);
  stream << "\n" << p << "caching:     " << (caching ? 1 : 0);
}

void ImaStreamData::announceWork() {
  DroskSmartPtr<ImaRenderLocalStorage> storage = ownerTransform()->getRenderLocalStorage();
  if (!storage.isNull()) storage->getRenderContext()->addWork(1);
}
