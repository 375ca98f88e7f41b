// One registrable transform class: its class name, a short name and how to
// make a new instance. Each such class has one static entry, which registers
// itself in the process-wide table (kept sorted by class name) when it is
// built and leaves it when it is destroyed.
#pragma once

#include <cstdint>
#include <vector>

#include "DroskSmartPtr.h"

class ImaTransform;

class ImaTransformRegistryEntry {
 public:
  ImaTransformRegistryEntry(const char *className, const char *shortName);
  ImaTransformRegistryEntry(const ImaTransformRegistryEntry &) = delete;
  ImaTransformRegistryEntry &operator=(const ImaTransformRegistryEntry &) = delete;
  virtual ~ImaTransformRegistryEntry();

  virtual DroskSmartPtr<ImaTransform> create() const = 0;
  virtual const char *className() const = 0;
  virtual std::int32_t roleCode() const = 0;
  virtual std::int32_t categoryCode() const = 0;
  virtual const char *getShortName() const { return shortName; }

  // The table in class-name order; null while nothing is registered.
  static const std::vector<ImaTransformRegistryEntry *> *table();

  const char *shortName;
};

// The first entry whose class name equals className byte for byte, or null.
ImaTransformRegistryEntry *findTransformRegistryEntry(const char *className);
