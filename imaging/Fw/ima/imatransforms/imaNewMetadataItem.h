// A value a source or sink supplies itself, as an item of its own metadata
// tree (made empty on first use).
#pragma once

#include "PmtMetadataT.h"
#include "pmtCreateMetadataTree.h"
#include "ptstring.h"

// The item of the key in the tree, holding the value, its flag set; null
// when the definition does not know the key as that type.
template <class T>
ZnSmartPtr<PmtMetadata> imaNewMetadataItem(ZnSmartPtr<PmtMetadata> &tree, const ptstring<char> &key, const T &value) {
  if (tree.isNull()) tree = pmtCreateMetadataTree(ptstring<char>());
  if (tree.isNull()) return ZnSmartPtr<PmtMetadata>();
  const ZnSmartPtr<PmtMetadata> item = tree->getMetadata(key, true);
  auto *typed = item.isNull() ? nullptr : dynamic_cast<PmtMetadataT<T> *>(item.get());
  if (typed == nullptr) return ZnSmartPtr<PmtMetadata>();
  typed->mValue = value;
  typed->mValueSet = true;
  return item;
}
