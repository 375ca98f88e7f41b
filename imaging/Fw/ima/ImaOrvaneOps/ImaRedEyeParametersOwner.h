// The red-eye parameter set that an advanced red-eye operation made itself
// (copying or reading a graph): the operation's "parameters" attribute
// only points at it. It is shared with the kernels that use it, so that
// replacing or deleting the operation's set never pulls it from under a
// computation, and a set the caller lent is never freed here, whatever the
// attribute holds by then.
#pragma once

#include <istream>
#include <memory>

#include "ImaSaveTransformVector.h"
#include "ImaTransform.h"
#include "RE_Parameters.h"

class ImaRedEyeParametersOwner {
 public:
  static RE_Parameters *current(const ImaTransform &node);

  // Owns `set` (a set already owned stays as it is).
  void adopt(RE_Parameters *set) {
    if (set != owned.get()) owned.reset(set);
  }
  // For a copy of an operation: a set of its own, loaded from the names of
  // the set the copy points at, replaces that one.
  void copyFor(ImaTransform &copy);
  // A lent set replaces the node's; a set of its own goes.
  void lend(ImaTransform &node, RE_Parameters *set);
  // The node's attributes read from the graph's text; the set that made is
  // the node's own, also when the reading fails after it.
  void restore(ImaTransform &node, ImaSaveTransformVector &list, std::istream &stream);

  bool owns(const RE_Parameters *set) const { return set != nullptr && owned.get() == set; }
  // What a kernel over `set` keeps alive: the set when it is ours.
  std::shared_ptr<const RE_Parameters> keep(const RE_Parameters *set) const {
    return owns(set) ? std::shared_ptr<const RE_Parameters>(owned) : nullptr;
  }

 private:
  std::shared_ptr<RE_Parameters> owned;
};
