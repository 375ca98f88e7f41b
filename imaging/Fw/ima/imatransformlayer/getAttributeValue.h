// The value of a transform's attribute by name and type; the transform's
// missing-attribute error when there is none of that type.
#pragma once

#include "ImaSimpleAttribute.h"
#include "ImaTransform.h"

template <class T>
ImaSimpleAttribute<T> *findSimpleAttribute(const ImaAttributeBased *owner, const char *name) {
  return dynamic_cast<ImaSimpleAttribute<T> *>(owner->findAttribute(name).get());
}

template <class T>
const T &getAttributeValue(const ImaTransform *owner, const char *name) {
  ImaSimpleAttribute<T> *attribute = findSimpleAttribute<T>(owner, name);
  if (attribute == nullptr) owner->throwNoSuchAttribute(name, typeid(T));
  return attribute->getValue();
}
