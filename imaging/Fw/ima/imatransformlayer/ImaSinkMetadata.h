// The metadata a file sink copies from upstream into the file it writes:
// whether it does ("autoPersistMetadata") and under which keys
// ("metadataKeys").
#pragma once

#include <cstdint>
#include <list>

#include "ImaSimpleAttribute.h"
#include "ImaTransform.h"
#include "PmtAccessor.h"
#include "PmtMetadata.h"
#include "ptstring.h"

class ImaSinkMetadata : public virtual ImaTransform {
 public:
  ImaSinkMetadata(bool autoPersist, const ptstring<char> &firstKey);
  ImaSinkMetadata(const ImaSinkMetadata &other);
  ~ImaSinkMetadata() override;

  // Appended without a change notice.
  void addMetadataKey(const ptstring<char> &key);

  // The metadata the source holds under "metadataKeys", when
  // "autoPersistMetadata" is on; none without source. The render
  // parameters of the write go with the query as its option argument,
  // which reaches every transform's getOwnMetadata; the sinks pass none (0).
  ZnSmartPtr<PmtMetadata> metadataToPersist(ImaTransform *source, std::int32_t parameters = 0);
  // Hands that metadata to the accessor of the file being written
  // (its writeMetadata with the node and false); nothing without source,
  // target or metadata.
  void persistMetadata(ImaTransform *source, PmtAccessor *target, std::int32_t parameters = 0);

  // Not owned: the transform's attributes.
  ImaSimpleAttribute<bool> *autoPersist = nullptr;
  ImaSimpleAttribute<std::list<ptstring<char>>> *metadataKeys = nullptr;
};
