// Finding one node by a dotted key, creating the path on demand.
#include "PmtCompositeMetadata.h"
#include "pmtSplitKey.h"
#include "pmtValidateKey.h"

// Resolves one step of the key here and hands the rest to the child. With create, ancestors made
// on the way are not undone when a later step yields nothing.
ZnSmartPtr<PmtMetadata> PmtCompositeMetadata::getMetadata(const ptstring<char> &key, bool create) {
  ptstring<char> checked = key;
  if (!pmtValidateKey(checked)) return ZnSmartPtr<PmtMetadata>();
  const PmtKeyStep step = pmtSplitKey(checked);
  if (!step.valid || step.occurrences.mAll) return ZnSmartPtr<PmtMetadata>();
  const std::vector<std::int32_t> indexes = step.indexes();
  // The step must name exactly one occurrence; several indexes give an empty pointer, not the
  // first match.
  if (indexes.size() != 1) return ZnSmartPtr<PmtMetadata>();
  ZnSmartPtr<PmtMetadata> child = getChild(step.name, create, static_cast<std::uint32_t>(indexes.front()));
  if (!step.rest.empty() && !child.isNull()) return child->getMetadata(step.rest, create);
  return child;
}
