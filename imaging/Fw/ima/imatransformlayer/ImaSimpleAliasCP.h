// The alias of typed value points.
#pragma once

#include <string>

#include "ImaAliasCP.h"
#include "ImaSimpleInputCP.h"
#include "ImaSimpleOutputCP.h"

// Joins the typed input and output faces into one connection point. Both createAlias bodies stand
// here because creating the alias needs this class complete, while the two face headers only
// forward-declare it.
template <class T>
class ImaSimpleAliasCP : public ImaAliasCP<ImaSimpleInputCP<T>, ImaSimpleOutputCP<T>> {
 public:
  // ImaConnectionPoint is a virtual base, so the most derived class must initialise it itself.
  explicit ImaSimpleAliasCP(const std::string &name)
      : ImaConnectionPoint(name), ImaAliasCP<ImaSimpleInputCP<T>, ImaSimpleOutputCP<T>>(name) {}

  ImaSimpleAliasCP *clone() const override { return new ImaSimpleAliasCP(this->name); }
  ImaSimpleAliasCP *clone(const std::string &newName) const override { return new ImaSimpleAliasCP(newName); }
  ImaSimpleAliasCP *createAlias(const std::string &newName) const override { return new ImaSimpleAliasCP(newName); }
};

template <class T>
ImaInputConnectionPoint *ImaSimpleInputCP<T>::createAlias(const std::string &newName) const {
  return new ImaSimpleAliasCP<T>(newName);
}

template <class T>
ImaOutputConnectionPoint *ImaSimpleOutputCP<T>::createAlias(const std::string &newName) const {
  return new ImaSimpleAliasCP<T>(newName);
}
