// The capabilities of one order or one scene, by name. The first
// registration of a name stays; there is no removal.
#pragma once

#include <map>
#include <string>

#include "DroskMutex.h"
#include "OrvCapability.h"
#include "OrvObject.h"

class OrvCapabilityStorage : public OrvObject {
 public:
  using Entries = std::map<std::string, OrvCapabilityPtr>;
  // A place in a walk over the entries, in ascending name order.
  using Position = Entries::const_iterator;

  OrvCapabilityStorage();
  ~OrvCapabilityStorage() override;

  // The capability under `name`, or null; absence is not an error.
  OrvErrorPtr findCapability(const std::string &name, OrvCapabilityPtr &capability);
  // Stores the capability unless the name is taken (a null one occupies it).
  OrvErrorPtr registerCapability(const std::string &name, OrvCapabilityPtr capability);
  // Under one hold of the lock: stores `capability` when the name is free,
  // else hands back in `capability` the one stored first, so that callers
  // racing to make one capability all end up with the same object.
  OrvErrorPtr registerOrFind(const std::string &name, OrvCapabilityPtr &capability);
  // Walks take no lock and must not overlap a registration.
  OrvErrorPtr begin(Position &position) const;
  OrvErrorPtr end(Position &position) const;

 private:
  DroskMutex lock;
  Entries entries;
};
