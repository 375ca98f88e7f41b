#include "ImaAttribute.h"

#include <atomic>
#include <vector>

#include "ImaAttributeChangedCallback.h"
#include "ImaError.h"

namespace ima_attribute {

// Render clones copy attributes on their own threads, so stamps are taken
// atomically. Constant-initialised: no start-up code needed.
std::atomic<std::int32_t> timeCounter{0};

}  // namespace ima_attribute

std::int32_t ImaAttribute::takeTimeStamp() { return ima_attribute::timeCounter.fetch_add(1); }

ImaAttribute::ImaAttribute(const std::string &name_) : name(name_), time(takeTimeStamp()) {}

ImaAttribute::ImaAttribute(const ImaAttribute &other)
    : DroskRefCount<DroskMutex>(), name(other.name), time(takeTimeStamp()) {}

ImaAttribute::~ImaAttribute() {
  for (ImaAttributeChangedCallback *callback : registrations) delete callback;
}

void ImaAttribute::valueChanged() {
  time = takeTimeStamp();
  if (registrations.empty()) return;
  // An attribute that nobody counts yet must not be released by its own
  // notices: it gets a reference of its own meanwhile, which is not a
  // holder's.
  const bool counted = refCount() > 0;
  if (!counted) incRef();
  {
    DroskSmartPtr<ImaAttribute> held(this);
    // A callback may add callbacks; those added now wait for the next change.
    const std::vector<ImaAttributeChangedCallback *> current(registrations.begin(), registrations.end());
    for (ImaAttributeChangedCallback *callback : current) callback->attributeChanged(held);
  }
  if (!counted) decRef();
}

void ImaAttribute::cloneRegistrations(ImaAttribute &copy, ImaAttributeBased *oldOwner,
                                      ImaAttributeBased *newOwner) const {
  for (ImaAttributeChangedCallback *callback : registrations)
    if (callback->getOwner() == oldOwner) copy.registrations.push_back(callback->cloneFor(newOwner));
}

void ImaAttribute::removeRegistrationsOf(ImaAttributeBased *owner) {
  for (auto it = registrations.begin(); it != registrations.end();) {
    if ((*it)->getOwner() == owner) {
      delete *it;
      it = registrations.erase(it);
    } else {
      ++it;
    }
  }
}

void ImaAttribute::addRegistration(ImaAttributeChangedCallback *callback) {
  if (callback != nullptr) registrations.push_back(callback);
}

void ImaAttribute::checkUnlocked(std::int32_t line) const {
  if (locked) throw ImaError(21, name, "ImaSimpleAttribute", line);
}
