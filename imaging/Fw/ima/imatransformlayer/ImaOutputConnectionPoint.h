// An output of a transform: it owns the stream data it publishes and lists
// the inputs it feeds, in the order they were connected.
#pragma once

#include <string>
#include <vector>

#include "DroskSmartPtr.h"
#include "ImaConnectionPoint.h"

class ImaInputConnectionPoint;

class ImaOutputConnectionPoint : public virtual ImaConnectionPoint {
 public:
  explicit ImaOutputConnectionPoint(const std::string &name);
  // Disconnects every input, last first; an input that refuses (locked or
  // rendering) is unlinked all the same, and nothing is thrown. Then the
  // stream data this point owns goes.
  ~ImaOutputConnectionPoint() override;

  // A new point of the same class with its own new stream data, not yet
  // counted.
  virtual ImaOutputConnectionPoint *clone(const std::string &newName) const = 0;
  virtual ImaOutputConnectionPoint *createAlias(const std::string &newName) const = 0;
  virtual void setStatusOK(bool good);
  virtual void setStatusBad(const DroskError &error);
  virtual void invalidateStreamData(bool resetSetup);
  // Notifies every input in connection order, then, when asked, invalidates
  // the own stream data.
  virtual void propagateChange(bool resetSetup, bool invalidateOwn);
  // Returns when the status is good; otherwise throws the status error.
  virtual void ensureStatusOK(const char *operation);

  // ImaError 3 without stream data.
  bool isStatusGood() override;
  void changed(bool resetSetup) override;

  DroskSmartPtr<ImaOutputConnectionPoint> cloneWithName(const std::string &newName) const {
    return DroskSmartPtr<ImaOutputConnectionPoint>(clone(newName));
  }
  void invalidate(bool resetSetup) { invalidateStreamData(resetSetup); }
  void notifyDownstream(bool resetSetup, bool invalidateOwn) { propagateChange(resetSetup, invalidateOwn); }
  void checkStatus(const char *operation) { ensureStatusOK(operation); }

  // ImaError 63 when input is not directly connected here.
  void removeConnection(ImaInputConnectionPoint *input);
  void connectInternal(ImaInputConnectionPoint *input);
  void disconnectInternal(ImaInputConnectionPoint *input);

  // Not counted.
  std::vector<ImaInputConnectionPoint *> inputs;
};
