// The red-eye parameter set that an advanced red-eye operation made itself
// (copying or reading a graph): the operation's attribute only points at
// it. It is shared with the kernels that use it, so that replacing or
// deleting the operation's set never pulls it from under a computation,
// and a set the caller lent is never freed here, whatever the attribute
// holds by then.
#pragma once

#include <memory>

#include "RE_Parameters.h"

class ImaRedEyeParametersOwner {
 public:
  void adopt(RE_Parameters *set) {
    if (set != owned.get()) owned.reset(set);
  }
  void drop() { owned.reset(); }
  bool owns(const RE_Parameters *current) const { return current != nullptr && owned.get() == current; }
  // What a kernel over `current` keeps alive: the set when it is ours.
  std::shared_ptr<const RE_Parameters> keep(const RE_Parameters *current) const {
    return owns(current) ? std::shared_ptr<const RE_Parameters>(owned) : nullptr;
  }

 private:
  std::shared_ptr<RE_Parameters> owned;
};
