// What flows out of an output connection point: the status of the data
// (good, bad with an error, out of date), the caching state and the
// container of the rendered items its producer fills on demand. The output
// that made it owns it; every input it feeds only sees it.
#pragma once

#include <memory>
#include <cstdint>
#include <iosfwd>
#include <utility>

#include "DroskError.h"
#include "DroskSmartPtr.h"

class ImaDataDesc;
class ImaOutputConnectionPoint;
class ImaRenderedItem;
class ImaRenderedItemContainer;
class ImaTransform;

class ImaStreamData {
 public:
  // ImaError 4 for a null owner.
  explicit ImaStreamData(ImaOutputConnectionPoint *owner);
  ImaStreamData(const ImaStreamData &) = delete;
  ImaStreamData &operator=(const ImaStreamData &) = delete;
  virtual ~ImaStreamData();

  virtual ImaRenderedItemContainer *getRenderedItemContainer() = 0;
  // Up to date first; then "Stream Data Status OK" (1), a copy of the held
  // error, or the producing transform's status error.
  virtual DroskError &getStatus(DroskError &out);
  virtual void print(std::ostream &stream, const char *prefix) const;
  // Asks the producer to prepare the inputs of one item, once.
  virtual void generateDependencies(const DroskSmartPtr<ImaRenderedItem> &item);
  // Every item the request covers (made where missing) goes into the list,
  // in the container's order, and each is prepared once. Nothing while the
  // status is bad.
  virtual void generateDependencies(ImaRenderedItemContainer &list, const DroskSmartPtr<ImaDataDesc> &request);
  // The same with the list and the request handed over as one pair.
  using ListAndRequest = std::pair<ImaRenderedItemContainer &, DroskSmartPtr<ImaDataDesc>>;
  virtual void generateDependencies(const ListAndRequest &arguments);
  // Every item of the whole output.
  virtual void generateDependencies(ImaRenderedItemContainer &list);
  virtual void setStatusOK(bool good);
  virtual void setStatusBad(const DroskError &error);
  // With the reset: out of date and bad. Always drops the items.
  virtual void invalidate(bool resetSetup);
  // Sets the producing transform up when needed.
  virtual bool update();
  virtual void resetContents() = 0;

  DroskError &getStatusError(DroskError &out) { return getStatus(out); }
  void computeItem(const DroskSmartPtr<ImaRenderedItem> &item) { generateDependencies(item); }
  void resetContainer() { resetContents(); }

  // One caching request more (on) or fewer (off); the first switches the
  // container's caching on, the last off.
  void setCaching(bool on);
  void addCachingRequest(bool on) { setCaching(on); }
  // The transform of the owning output.
  ImaTransform *ownerTransform() const;

  // Never null.
  ImaOutputConnectionPoint *owner;
  bool statusGood = false;
  // Owned.
  std::unique_ptr<DroskError> statusError;
  bool outOfDate = true;
  bool caching = false;
  std::int32_t cachingRequests = 0;

 protected:
  // The "Internal Logic Error" checks before an item of this output is
  // prepared; false when the item needs nothing.
  bool mayPrepare(ImaRenderedItem &item, const char *file);
  // Counts the item as one piece of work of the render, when one runs.
  void announceWork();
};
