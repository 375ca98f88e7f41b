#include "piQueryItem.h"

ZnSmartPtr<PmtMetadata> piQueryItem(ImaTransform &source, const char *key) {
  ZnSmartPtr<PmtMetadata> out;
  source.queryMetadataKey(key, out);
  // A source may answer with a tree that holds the item.
  if (!out.isNull() && out->isComposite()) out = out->getMetadata(key, false);
  if (!out.isNull() && !out->mValueSet) out = ZnSmartPtr<PmtMetadata>();
  return out;
}
