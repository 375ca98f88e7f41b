// Declares an attribute on a transform: the owner holds it, and every change
// of its value reaches the owner's notifyChanged.
#pragma once

#include <string>

#include "ImaAttributeBased.h"
#include "ImaAttributeChangedRegistration.h"
#include "ImaError.h"
#include "ImaSimpleAttribute.h"
#include "ImaTransform.h"

// ImaError 24 for an illegal name; ImaError 3 when the owner already holds
// an attribute of that name (the new one is dropped, so nothing can use it).
template <class T>
ImaSimpleAttribute<T> *declareAttribute(const std::string &name, const T &initial, ImaAttributeBased *owner) {
  DroskSmartPtr<ImaAttribute> attribute(new ImaSimpleAttribute<T>(name, initial));
  if (!owner->addAttribute(attribute))
    throw ImaError(3, "Attribute " + name + " is already declared", "ImaAttributeBased", __LINE__);
  attribute->addRegistration(new ImaAttributeChangedRegistration<ImaTransform>(owner, &ImaTransform::notifyChanged));
  return static_cast<ImaSimpleAttribute<T> *>(attribute.get());
}
