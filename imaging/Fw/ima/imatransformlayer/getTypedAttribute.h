// Typed look-ups of an attribute by name: null when there is none or it
// holds another type. The owner keeps the attribute alive.
#pragma once

#include <list>
#include <string>

#include "ImaAttributeBased.h"
#include "ImaSimpleAttribute.h"
#include "getAttributeValue.h"
#include "ptstring.h"

// The shared look-up behind the three wrappers below, each of which only fixes T. The result is
// stored in the caller's own pointer and a reference to that pointer comes back, so one call can
// both fill a field and be tested for null.
template <class T>
ImaSimpleAttribute<T> *&getTypedAttribute(ImaSimpleAttribute<T> *&out, const char *name, ImaAttributeBased *owner) {
  // Assigned on every call, so a failed look-up replaces an earlier pointer with null. The pointer
  // is raw and holds no reference.
  out = findSimpleAttribute<T>(owner, name);
  return out;
}

inline ImaSimpleAttribute<bool> *&getBoolAttribute(ImaSimpleAttribute<bool> *&out, const char *name,
                                                   ImaAttributeBased *owner) {
  return getTypedAttribute(out, name, owner);
}
// The element type must match too: an attribute holding a std::list of std::string gives null
// here.
inline ImaSimpleAttribute<std::list<ptstring<char>>> *&getStringListAttribute(
    ImaSimpleAttribute<std::list<ptstring<char>>> *&out, const char *name, ImaAttributeBased *owner) {
  return getTypedAttribute(out, name, owner);
}
inline ImaSimpleAttribute<std::string> *&getStringAttribute(ImaSimpleAttribute<std::string> *&out, const char *name,
                                                            ImaAttributeBased *owner) {
  return getTypedAttribute(out, name, owner);
}
inline ImaSimpleAttribute<std::u16string> *&getWideStringAttribute(ImaSimpleAttribute<std::u16string> *&out,
                                                                   const char *name, ImaAttributeBased *owner) {
  return getTypedAttribute(out, name, owner);
}
