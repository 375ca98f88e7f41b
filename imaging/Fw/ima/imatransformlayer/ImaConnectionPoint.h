// The common part of every connection point, a virtual base of all of them,
// so that an alias (an input and an output in one object) has one name, one
// owner, one stream data pointer and one count.
#pragma once

#include <iosfwd>
#include <string>
#include <typeinfo>

#include "DroskError.h"
#include "DroskMutex.h"
#include "DroskRefCount.h"

class ImaStreamData;
class ImaTransform;

class ImaConnectionPoint : public DroskRefCount<DroskMutex> {
 public:
  explicit ImaConnectionPoint(const std::string &name) : name(name) {}
  ImaConnectionPoint(const ImaConnectionPoint &) = delete;
  ImaConnectionPoint &operator=(const ImaConnectionPoint &) = delete;
  virtual ~ImaConnectionPoint();

  // What flows through the point; an input fits an output of the same type.
  virtual const std::type_info &valueType() const = 0;
  virtual void print(std::ostream &stream, const char *prefix) const;
  virtual bool isStatusGood() = 0;
  // Fills out with the error that explains the status and returns it.
  virtual DroskError &getStatusError(DroskError &out);
  // A change notice.
  virtual void changed(bool resetSetup) = 0;

  const std::type_info &getStreamDataType() const { return valueType(); }
  bool isStatusOK() { return isStatusGood(); }

  // Asks (or stops asking) the stream data to keep rendered items.
  void setCaching(bool on);
  // ImaError 4: the operation needs a stream data and there is none.
  [[noreturn]] void throwNoStreamData(const char *operation);
  DroskError &noStreamDataError(DroskError &out) const;
  // The readable class name of the point.
  const char *className() const;
  // The owner's label, or "NULL".
  std::string ownerLabel() const;

  ImaStreamData *streamData = nullptr;
  bool caching = false;
  // Not counted: the transform holds the point.
  ImaTransform *owner = nullptr;
  std::string name;
  bool isInput = false;
};
