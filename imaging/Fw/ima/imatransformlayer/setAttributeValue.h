// Sets a transform's attribute by name and type (with its change notice);
// the transform's missing-attribute error when there is none of that type.
#pragma once

#include "getAttributeValue.h"

template <class T>
void setAttributeValue(ImaTransform *owner, const char *name, const T &value) {
  ImaSimpleAttribute<T> *attribute = findSimpleAttribute<T>(owner, name);
  if (attribute == nullptr) owner->throwNoSuchAttribute(name, typeid(T));
  attribute->setValue(value);
}

inline void setAttributeValue(DroskSmartPtr<ImaTransform> &owner, const char *name, const float &value) {
  setAttributeValue<float>(owner.get(), name, value);
}
