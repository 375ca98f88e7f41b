/*
 * Keeps the list of colour-space registrations and makes new spaces from it by class name.
 * Registration objects enter and leave the list in their constructor and destructor; the list only
 * points to them and does not own them. create goes through find and clonePrototype, so callers
 * may change what they get without touching the prototype.
 */
#include "ImaColorSpaceRegistry.h"

#include <algorithm>

#include "ImaError.h"

namespace ima_color_space_registry {

// Absent until the first registration and freed with the last one, so the
// registrations made by static objects in any order find it ready. No lock:
// registrations come and go only while the library loads and unloads.
std::vector<ImaColorSpaceRegistration *> *list = nullptr;

}  // namespace ima_color_space_registry

using ima_color_space_registry::list;

ImaColorSpaceRegistration::ImaColorSpaceRegistration(const ConstDroskSmartPtr<ImaColorSpace> &prototype_,
                                                     const std::string &name_)
    : name(name_), prototype(prototype_) {
  // Comes after name and prototype are set, so a listed registration is complete.
  ImaColorSpaceRegistry::add(this);
}

ImaColorSpaceRegistration::~ImaColorSpaceRegistration() {
  // Unlisted first, so no lookup can reach a registration whose prototype is gone.
  ImaColorSpaceRegistry::remove(this);
  prototype.release();
}

ConstDroskSmartPtr<ImaColorSpace> ImaColorSpaceRegistration::clonePrototype() const {
  if (prototype.isNull()) return nullptr;
  return ConstDroskSmartPtr<ImaColorSpace>(prototype->clone());
}

void ImaColorSpaceRegistry::add(ImaColorSpaceRegistration *registration) {
  if (list == nullptr) list = new std::vector<ImaColorSpaceRegistration *>();
  list->push_back(registration);
}

void ImaColorSpaceRegistry::remove(ImaColorSpaceRegistration *registration) {
  if (list == nullptr) return;
  const auto found = std::find(list->begin(), list->end(), registration);
  if (found != list->end()) list->erase(found);
  if (list->empty()) {
    delete list;
    list = nullptr;
  }
}

ImaColorSpaceRegistration *ImaColorSpaceRegistry::find(const std::string &className) {
  if (list == nullptr) return nullptr;
  // Compares the prototype's class name, not the registration's short name, which two classes may
  // share. Registrations without a prototype are passed over, so create gets one it can clone.
  for (ImaColorSpaceRegistration *registration : *list)
    if (!registration->prototype.isNull() && registration->prototype->getClassName() == className) return registration;
  return nullptr;
}

ConstDroskSmartPtr<ImaColorSpace> ImaColorSpaceRegistry::create(const std::string &className) {
  const ImaColorSpaceRegistration *registration = find(className);
  if (registration == nullptr)
    throw ImaError(13, "Class " + className + " is not registered as an ImaColorSpace.", "ImaColorSpaceRegistry",
                   __LINE__);
  return registration->clonePrototype();
}

std::vector<ImaColorSpaceRegistration *> ImaColorSpaceRegistry::registrations() {
  // The vector is a copy, but its pointers still refer to the live registrations.
  return list == nullptr ? std::vector<ImaColorSpaceRegistration *>() : *list;
}
