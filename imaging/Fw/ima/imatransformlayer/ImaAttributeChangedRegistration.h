// A change callback that calls a member function of its owner, found by a
// run-time cast of the owner to T (the owner may be a mix-in of a
// transform).
#pragma once

#include "ImaAttributeChangedCallback.h"

template <class T>
class ImaAttributeChangedRegistration : public ImaAttributeChangedCallback {
 public:
  using Handler = void (T::*)(const DroskSmartPtr<ImaAttribute> &);

  ImaAttributeChangedRegistration(ImaAttributeBased *owner, Handler handler) : owner(owner), handler(handler) {}

  ImaAttributeChangedCallback *cloneFor(ImaAttributeBased *newOwner) const override {
    return new ImaAttributeChangedRegistration<T>(newOwner, handler);
  }
  ImaAttributeBased *getOwner() const override { return owner; }
  // An owner that is not a T has nothing to call.
  void attributeChanged(const DroskSmartPtr<ImaAttribute> &attribute) override {
    T *target = dynamic_cast<T *>(owner);
    if (target != nullptr) (target->*handler)(attribute);
  }

  ImaAttributeBased *owner;
  Handler handler;
};
