/*
 * Keeps the node's "parameters" pointer and the owner that frees the set in step: copying and
 * restoring take ownership, lending gives it up.
 */
#include "ImaRedEyeParametersOwner.h"

#include "ImaRedEyeParametersText.h"
#include "getAttributeValue.h"

RE_Parameters *ImaRedEyeParametersOwner::current(const ImaTransform &node) {
  return getAttributeValue<RE_Parameters *>(&node, "parameters");
}

void ImaRedEyeParametersOwner::copyFor(ImaTransform &copy) {
  RE_Parameters *source = current(copy);
  if (source == nullptr) return;
  RE_Parameters *made = imaCopyRedEyeParameters(source);
  adopt(made);
  findSimpleAttribute<RE_Parameters *>(&copy, "parameters")->setValue(made);
}

void ImaRedEyeParametersOwner::lend(ImaTransform &node, RE_Parameters *set) {
  owned.reset();
  findSimpleAttribute<RE_Parameters *>(&node, "parameters")->setValue(set);
}

void ImaRedEyeParametersOwner::restore(ImaTransform &node, ImaSaveTransformVector &list, std::istream &stream) {
  try {
    node.ImaTransform::restoreAttributes(list, stream);
  } catch (...) {
    // The attribute may already hold a new set when the reading throws; without an owner that set
    // would leak.
    adopt(current(node));
    throw;
  }
  adopt(current(node));
}
