// An input of a transform. It sees the stream data of the output it is
// connected to, and holds a counted reference to that output's transform,
// except to its own transform or the aggregate around it, so no cycle of
// counts forms.
#pragma once

#include <string>

#include "DroskSmartPtr.h"
#include "ImaConnectionPoint.h"

class ImaImageOutputCP;
class ImaOutputConnectionPoint;

class ImaInputConnectionPoint : public virtual ImaConnectionPoint {
 public:
  explicit ImaInputConnectionPoint(const std::string &name);
  // Breaks the link without notices or checks.
  ~ImaInputConnectionPoint() override;

  // A new unconnected point of the same class and name, not yet counted
  // (an alias answers with a whole new alias, hence plain pointers).
  virtual ImaInputConnectionPoint *clone() const = 0;
  virtual ImaInputConnectionPoint *clone(const std::string &newName) const = 0;
  virtual ImaInputConnectionPoint *createAlias(const std::string &newName) const = 0;
  // ImaError 4 for a null output.
  virtual bool isCompatible(const ImaOutputConnectionPoint *output) const;
  // Moves this point's caching request along with it.
  virtual void setStreamData(ImaStreamData *data);

  // The status of the directly connected output; false when unconnected.
  bool isStatusGood() override;
  // Never throws: the stream data's status, else the connected output's,
  // else "not connected" (67).
  DroskError &getStatusError(DroskError &out) override;
  // Tells the owner.
  void changed(bool resetSetup) override;

  DroskSmartPtr<ImaInputConnectionPoint> cloneWithName(const std::string &newName) const {
    return DroskSmartPtr<ImaInputConnectionPoint>(clone(newName));
  }

  // Every check runs before anything changes; returns the output.
  ImaOutputConnectionPoint *connect(ImaOutputConnectionPoint *output);
  ImaOutputConnectionPoint *connect(const DroskSmartPtr<ImaTransform> &source, const std::string &outputName);
  void disconnect();
  // With resolveAliases, follows alias points upstream to the first output
  // that is not one (setting their aggregates up on the way).
  ImaOutputConnectionPoint *getConnectedOutput(bool resolveAliases);
  // The same output seen as an image output; null when there is none or it
  // carries another kind of value.
  ImaImageOutputCP *getConnectedImageOutput(bool resolveAliases);
  bool isUpstreamEnabled() const;
  // ImaError 50 when the types differ.
  void checkCompatible(const ImaOutputConnectionPoint *output) const;
  // Unlinks from the connected output without checks or notices; what a
  // destructor does, and what an output does when an input refuses to
  // disconnect while the output goes away.
  void breakLink() noexcept;

  // While on, connect skips the aggregate and role checks.
  static void setCrossAggregateConnectionsAllowed(bool allowed);
  static bool crossAggregateConnectionsAllowed();

  bool aliasLocked = false;
  // Not counted.
  ImaOutputConnectionPoint *connectedOutput = nullptr;
  DroskSmartPtr<ImaTransform> upstreamOwner;
  bool upstreamEnabled = true;
};
