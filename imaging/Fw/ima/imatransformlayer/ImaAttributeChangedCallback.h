// How an attribute tells whoever registered with it that its value changed.
// The attribute owns its callbacks; a callback names the owner it is bound
// to without holding it.
#pragma once

#include "DroskSmartPtr.h"

class ImaAttribute;
class ImaAttributeBased;

class ImaAttributeChangedCallback {
 public:
  ImaAttributeChangedCallback() = default;
  ImaAttributeChangedCallback(const ImaAttributeChangedCallback &) = delete;
  ImaAttributeChangedCallback &operator=(const ImaAttributeChangedCallback &) = delete;
  virtual ~ImaAttributeChangedCallback() = default;

  // A new callback of the same kind bound to newOwner; the caller owns it.
  virtual ImaAttributeChangedCallback *cloneFor(ImaAttributeBased *newOwner) const = 0;
  virtual ImaAttributeBased *getOwner() const = 0;
  virtual void attributeChanged(const DroskSmartPtr<ImaAttribute> &attribute) = 0;

  ImaAttributeChangedCallback *clone(ImaAttributeBased *newOwner) const { return cloneFor(newOwner); }
  void invoke(const DroskSmartPtr<ImaAttribute> &attribute) { attributeChanged(attribute); }
};
