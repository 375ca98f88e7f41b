/*
 * Answers whether a choice can take a name: some branch must hold it and no other branch may be in
 * use, then a nested group decides for itself.
 */
#include "PmtChoiceModelGroup.h"

ZnSmartPtr<PmtModelGroup> PmtChoiceModelGroup::cloneFor(PmtCompositeMetadata *owner) const {
  return ZnSmartPtr<PmtModelGroup>(new PmtChoiceModelGroup(*this, owner));
}

bool PmtChoiceModelGroup::accepts(const ptstring<char> &name) {
  const std::int32_t position = indexOf(name);
  if (position < 0 || hasOtherBranch(position)) return false;
  if (findEntry(name) != nullptr) return true;
  const ZnSmartPtr<PmtModelGroup> group = getGroupAt(position);
  return !group.isNull() && group->accepts(name);
}
