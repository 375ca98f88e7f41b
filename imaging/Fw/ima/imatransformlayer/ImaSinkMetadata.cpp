#include "ImaSinkMetadata.h"

#include "declareAttribute.h"
#include "getTypedAttribute.h"

ImaSinkMetadata::ImaSinkMetadata(bool autoPersist_, const ptstring<char> &firstKey) {
  autoPersist = declareAttribute<bool>("autoPersistMetadata", autoPersist_, this);
  metadataKeys = declareAttribute<std::list<ptstring<char>>>("metadataKeys", {firstKey}, this);
}

ImaSinkMetadata::ImaSinkMetadata(const ImaSinkMetadata &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other) {
  getBoolAttribute(autoPersist, "autoPersistMetadata", this);
  getStringListAttribute(metadataKeys, "metadataKeys", this);
}

ImaSinkMetadata::~ImaSinkMetadata() = default;

void ImaSinkMetadata::addMetadataKey(const ptstring<char> &key) { metadataKeys->mutableValue().push_back(key); }

ZnSmartPtr<PmtMetadata> ImaSinkMetadata::metadataToPersist(ImaTransform *source, std::int32_t parameters) {
  ZnSmartPtr<PmtMetadata> metadata;
  if (source == nullptr || !autoPersist->value()) return metadata;
  const std::list<ptstring<char>> &keys = metadataKeys->value();
  source->queryMetadata(MetadataKeys(keys.begin(), keys.end()), metadata, 1, nullptr, parameters);
  return metadata;
}

void ImaSinkMetadata::persistMetadata(ImaTransform *source, PmtAccessor *target, std::int32_t parameters) {
  if (target == nullptr) return;
  const ZnSmartPtr<PmtMetadata> metadata = metadataToPersist(source, parameters);
  if (!metadata.isNull()) target->writeMetadata(metadata, false);
}
