// The metadata item a sink takes from the graph for a key: a composite
// answer is stepped into, the item found gets its flag set (it has been
// used), and a key the definition does not know is no item.
#pragma once

#include "ImaTransform.h"
#include "PmtError.h"
#include "PmtMetadataT.h"

inline ZnSmartPtr<PmtMetadata> imaQueryMetadataItem(ImaTransform &sink, const char *key) {
  try {
    ZnSmartPtr<PmtMetadata> found;
    sink.queryMetadataKey(key, found);
    if (!found.isNull() && found->isComposite()) found = found->getMetadata(key, false);
    if (!found.isNull()) found->mValueSet = true;
    return found;
  } catch (const PmtError &) {
    return ZnSmartPtr<PmtMetadata>();
  }
}

// The item as a value of type T, or null.
template <class T>
PmtMetadataT<T> *imaMetadataValue(const ZnSmartPtr<PmtMetadata> &item) {
  return item.isNull() ? nullptr : dynamic_cast<PmtMetadataT<T> *>(item.get());
}
