// The colour-space classes by class name. One registration per class is
// made when the library loads; lookups hand out clones of the registered
// prototypes, never the prototypes themselves.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "DroskSmartPtr.h"
#include "ImaColorSpace.h"

class ImaColorSpaceRegistration {
 public:
  // Adds itself to the registry.
  ImaColorSpaceRegistration(const ConstDroskSmartPtr<ImaColorSpace> &prototype, const std::string &name);
  ImaColorSpaceRegistration(const ImaColorSpaceRegistration &) = delete;
  ImaColorSpaceRegistration &operator=(const ImaColorSpaceRegistration &) = delete;
  // Leaves the registry, then releases the prototype.
  ~ImaColorSpaceRegistration();

  // A clone of the prototype, or null without one.
  ConstDroskSmartPtr<ImaColorSpace> clonePrototype() const;

  std::string name;
  ConstDroskSmartPtr<ImaColorSpace> prototype;
};

class ImaColorSpaceRegistry {
 public:
  static void add(ImaColorSpaceRegistration *registration);
  static void remove(ImaColorSpaceRegistration *registration);
  // The first registration whose prototype has this class name exactly.
  static ImaColorSpaceRegistration *find(const std::string &className);
  // A new colour space of the class; ImaError 13 when no class of that
  // name is registered.
  static ConstDroskSmartPtr<ImaColorSpace> create(const std::string &className);
  static ImaColorSpaceRegistration *findByClassName(const std::string &className) { return find(className); }
  static ConstDroskSmartPtr<ImaColorSpace> createByClassName(const std::string &className) {
    return create(className);
  }
  // The registrations in the order they were made (empty when absent).
  static std::vector<ImaColorSpaceRegistration *> registrations();
};
