// A named parameter of a transform: a counted object with a locked flag, a
// time stamp and the change callbacks it owns. The value and its text form
// come with the typed attribute.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <list>
#include <string>
#include <typeinfo>

#include "DroskMutex.h"
#include "DroskRefCount.h"
#include "DroskSmartPtr.h"

class ImaAttributeBased;
class ImaAttributeChangedCallback;

class ImaAttribute : public DroskRefCount<DroskMutex> {
 public:
  // Unlocked, stamped, no callbacks.
  explicit ImaAttribute(const std::string &name);
  // The name only: unlocked, a new stamp, no callbacks.
  ImaAttribute(const ImaAttribute &other);
  ImaAttribute &operator=(const ImaAttribute &) = delete;
  // Deletes the callbacks.
  virtual ~ImaAttribute();

  // A copy holding the same value whose callbacks are those of oldOwner
  // rebound to newOwner.
  virtual DroskSmartPtr<ImaAttribute> clone(ImaAttributeBased *oldOwner, ImaAttributeBased *newOwner) const = 0;
  // A new stamp, then every callback in order, the attribute held meanwhile.
  virtual void valueChanged();
  virtual const std::type_info &getValueType() const = 0;
  virtual void writeValue(std::ostream &stream) const = 0;
  virtual void readValue(std::istream &stream) = 0;
  // Takes the other's value when it holds the same type; false otherwise.
  virtual bool assignFrom(const ImaAttribute &other) = 0;

  const std::type_info &valueType() const { return getValueType(); }

  // Appends to copy a clone for newOwner of every callback bound to
  // oldOwner, in order.
  void cloneRegistrations(ImaAttribute &copy, ImaAttributeBased *oldOwner, ImaAttributeBased *newOwner) const;
  // Deletes every callback bound to owner.
  void removeRegistrationsOf(ImaAttributeBased *owner);
  // The attribute owns the callback from now on.
  void addRegistration(ImaAttributeChangedCallback *callback);
  std::size_t registrationCount() const { return registrations.size(); }

  const std::string &getName() const { return name; }
  bool isLocked() const { return locked; }
  void setLocked(bool on) { locked = on; }
  std::int32_t getTime() const { return time; }

  // The next stamp of the process-wide counter (the first is 0).
  static std::int32_t takeTimeStamp();

 protected:
  // ImaError 21 naming the attribute when it is locked.
  void checkUnlocked(std::int32_t line) const;

 private:
  std::list<ImaAttributeChangedCallback *> registrations;
  std::string name;
  bool locked = false;
  std::int32_t time;
};
