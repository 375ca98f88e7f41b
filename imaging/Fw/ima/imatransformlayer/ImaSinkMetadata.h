// The metadata a file sink copies from upstream into the file it writes:
// whether it does ("autoPersistMetadata") and under which keys
// ("metadataKeys").
#pragma once

#include <list>

#include "ImaSimpleAttribute.h"
#include "ImaTransform.h"
#include "ptstring.h"

class ImaSinkMetadata : public virtual ImaTransform {
 public:
  ImaSinkMetadata(bool autoPersist, const ptstring<char> &firstKey);
  ImaSinkMetadata(const ImaSinkMetadata &other);
  ~ImaSinkMetadata() override;

  // Appended without a change notice.
  void addMetadataKey(const ptstring<char> &key);

  // Not owned: the transform's attributes.
  ImaSimpleAttribute<bool> *autoPersist = nullptr;
  ImaSimpleAttribute<std::list<ptstring<char>>> *metadataKeys = nullptr;
};
