// "Metadata": the pixels pass through as with "Nop", while the metadata
// asked of the graph through this operation is edited on its way to the
// source. "removeSet" lists keys to hide, or, with "retainOnlyMode", the
// only keys to let through; "addMap" holds items of the operation's own,
// answered in place of whatever the source holds for their keys.
#pragma once

#include <cstdint>
#include <list>

#include "ImaMetadataMapText.h"
#include "ImaNopOperation.h"
#include "ImaSimpleAttribute.h"
#include "PmtMetadata.h"
#include "ptstring.h"

class ImaMetadataOperation : public ImaNopOperation {
 public:
  using KeyList = std::list<ptstring<char>>;

  explicit ImaMetadataOperation(const DroskSmartPtr<ImaTransform> &input = DroskSmartPtr<ImaTransform>());
  // The copy shares the items of "addMap" with the original, not the map.
  ImaMetadataOperation(const ImaMetadataOperation &other);
  ~ImaMetadataOperation() override;

  // A new operation with no input (what the registry entry makes; also for
  // code that runs without the library's start-up, where the registry is
  // empty).
  static DroskSmartPtr<ImaTransform> makeDefault();

  DroskSmartPtr<ImaTransform> clone() const override;
  const char *className() const override { return "ImaMetadataOperation"; }

  // Holds a copy of the item under its dotted path unless that key is held
  // already; true when a new entry was made. An empty reference adds
  // nothing and changes nothing.
  virtual bool addMetadata(const ZnSmartPtr<PmtMetadata> &item);
  // Hides the keys from requests (a list of keys to let through is dropped
  // first).
  virtual void removeMetadata(const KeyList &keys);
  // Lets only the keys through (a list of keys to hide is dropped first).
  virtual void retainMetadata(const KeyList &keys);
  // Drops the held items and the key list; the mode stays.
  virtual void clearMetadataEdits();

  // A new copy of the item held for the key, or none.
  ZnSmartPtr<PmtMetadata> getOwnMetadata(const ptstring<char> &key, std::int32_t option) override;
  // Takes the hidden keys out of a request, or all but the retained ones;
  // an empty key list leaves the request alone in either mode.
  void prepareMetadataKeys(MetadataKeys &keys) override;
  void filterMetadataKeys(MetadataKeys &keys) { prepareMetadataKeys(keys); }

  // Not owned: the operation's attributes.
  ImaSimpleAttribute<bool> *retainOnlyMode = nullptr;
  ImaSimpleAttribute<KeyList> *removeSet = nullptr;
  ImaSimpleAttribute<ImaMetadataMap> *addMap = nullptr;

 private:
  void editKeyList(const KeyList &keys, bool retainOnly);
};
