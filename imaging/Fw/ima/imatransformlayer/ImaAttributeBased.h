// The attributes of a transform: a map by name and a list in declaration
// order, always holding the same attributes. A copy clones every attribute
// with its callbacks rebound to the copy, so copies never share one.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "DroskMutex.h"
#include "DroskRefCount.h"
#include "DroskSmartPtr.h"
#include "ImaAttribute.h"

class ImaAttributeBased : public virtual DroskRefCount<DroskMutex> {
 public:
  ImaAttributeBased() = default;
  ImaAttributeBased(const ImaAttributeBased &other);
  ImaAttributeBased &operator=(const ImaAttributeBased &) = delete;
  // Unbinds this collection from every attribute it held: an attribute may
  // outlive it in somebody else's hands.
  virtual ~ImaAttributeBased();

  // False for a null attribute or a name already held; ImaError 24 for an
  // illegal name.
  bool addAttribute(const DroskSmartPtr<ImaAttribute> &attribute);
  DroskSmartPtr<ImaAttribute> findAttribute(const std::string &name) const;
  std::size_t getAttributeCount() const { return ordered.size(); }
  // Null when the index is not below the count.
  DroskSmartPtr<ImaAttribute> getAttributeByIndex(std::size_t index) const;
  // The key under which that very attribute is held; ImaError 3 otherwise.
  const std::string &getAttributeName(const DroskSmartPtr<ImaAttribute> &attribute) const;
  // False when there is no such attribute or it is locked.
  bool removeAttribute(const std::string &name);

  // No "=", no two spaces in a row, no tab, no leading "}".
  static bool isLegalAttributeName(const std::string &name);

 private:
  std::map<std::string, DroskSmartPtr<ImaAttribute>> byName;
  std::vector<DroskSmartPtr<ImaAttribute>> ordered;
};
