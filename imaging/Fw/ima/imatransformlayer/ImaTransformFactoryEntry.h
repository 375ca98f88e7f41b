// The registry entry of a transform class made by a plain factory function:
// the class and short names, the two numeric properties (category: 0
// source, 1 sink; group) and the function that makes a new instance.
#pragma once

#include <cstdint>

#include "DroskSmartPtr.h"
#include "ImaTransform.h"
#include "ImaTransformRegistryEntry.h"

class ImaTransformFactoryEntry : public ImaTransformRegistryEntry {
 public:
  using Factory = DroskSmartPtr<ImaTransform> (*)();

  ImaTransformFactoryEntry(const char *className, const char *shortName, std::int32_t category, std::int32_t group,
                           Factory factory)
      : ImaTransformRegistryEntry(className, shortName), name(className), category(category), group(group),
        factory(factory) {}

  DroskSmartPtr<ImaTransform> create() const override { return factory(); }
  const char *className() const override { return name; }
  std::int32_t roleCode() const override { return category; }
  std::int32_t categoryCode() const override { return group; }

 private:
  const char *name;
  std::int32_t category;
  std::int32_t group;
  Factory factory;
};

// The entry whose short name is `shortName`, or null.
ImaTransformRegistryEntry *findTransformByShortName(const char *shortName);
