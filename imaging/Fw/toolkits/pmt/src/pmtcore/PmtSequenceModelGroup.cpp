#include "PmtSequenceModelGroup.h"

ZnSmartPtr<PmtModelGroup> PmtSequenceModelGroup::cloneFor(PmtCompositeMetadata *owner) const {
  return ZnSmartPtr<PmtModelGroup>(new PmtSequenceModelGroup(*this, owner));
}

bool PmtSequenceModelGroup::accepts(const ptstring<char> &name) {
  if (findEntry(name) != nullptr) return true;
  const std::int32_t position = indexOf(name);
  if (position < 0) return false;
  const ZnSmartPtr<PmtModelGroup> group = getGroupAt(position);
  return !group.isNull() && group->accepts(name);
}
