// One kind of region by name, in a process-wide list filled at start-up.
#pragma once

#include <cstdint>
#include <vector>

#include "DroskSmartPtr.h"

class ImaXyRegion;

class ImaXyRegionRegistryEntry {
 public:
  explicit ImaXyRegionRegistryEntry(const char *name);
  ImaXyRegionRegistryEntry(const ImaXyRegionRegistryEntry &) = delete;
  ImaXyRegionRegistryEntry &operator=(const ImaXyRegionRegistryEntry &) = delete;
  virtual ~ImaXyRegionRegistryEntry();

  virtual DroskSmartPtr<ImaXyRegion> create() const = 0;
  virtual const char *getClassName() const = 0;
  virtual const char *getName() const { return name; }

  // The entries in registration order; null while there are none.
  static const std::vector<ImaXyRegionRegistryEntry *> *table();

  std::int32_t unused = 0;
  const char *name;
};
