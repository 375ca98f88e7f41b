/*
 * Edits the metadata requests that pass through an operation whose pixel handling is inherited
 * unchanged. All state lives in three attributes: a map of added items, one key list, and a flag
 * that says whether the list hides or retains. The editing methods change these and then call
 * notifyChanged, while getOwnMetadata and prepareMetadataKeys read them when a request comes.
 * Since one list serves both modes, hiding and retaining can't be in force together.
 */
#include "ImaMetadataOperation.h"

#include <algorithm>

#include "ImaTransformFactoryEntry.h"
#include "declareAttribute.h"
#include "getTypedAttribute.h"

namespace ima_metadata_operation {

const ImaTransformFactoryEntry ImaMetadataOperationRegistryEntry("ImaMetadataOperation", "Metadata", 2, 13,
                                                                 &ImaMetadataOperation::makeDefault);

bool listed(const ImaMetadataOperation::KeyList &keys, const ptstring<char> &key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

}  // namespace ima_metadata_operation

ImaMetadataOperation::ImaMetadataOperation(const DroskSmartPtr<ImaTransform> &input) : ImaNopOperation(input) {
  retainOnlyMode = declareAttribute<bool>("retainOnlyMode", false, this);
  removeSet = declareAttribute<KeyList>("removeSet", KeyList(), this);
  addMap = declareAttribute<ImaMetadataMap>("addMap", ImaMetadataMap(), this);
}

// The three pointers are fetched anew from this object, as those in other refer to the attributes
// of other.
ImaMetadataOperation::ImaMetadataOperation(const ImaMetadataOperation &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaNopOperation(other) {
  getBoolAttribute(retainOnlyMode, "retainOnlyMode", this);
  getStringListAttribute(removeSet, "removeSet", this);
  getTypedAttribute(addMap, "addMap", this);
}

ImaMetadataOperation::~ImaMetadataOperation() = default;

DroskSmartPtr<ImaTransform> ImaMetadataOperation::makeDefault() {
  return DroskSmartPtr<ImaTransform>(new ImaMetadataOperation());
}

DroskSmartPtr<ImaTransform> ImaMetadataOperation::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaMetadataOperation(*this));
}

bool ImaMetadataOperation::addMetadata(const ZnSmartPtr<PmtMetadata> &item) {
  if (item.isNull()) return false;
  ImaMetadataMap &map = addMap->mutableValue();
  const ptstring<char> key = item->getPath(true);
  // The first item for a key wins: a second one with the same path is not stored and the result is
  // false, though notifyChanged is still called.
  const bool made = map.find(key) == map.end();
  if (made) {
    map.emplace(key, ZnSmartPtr<PmtMetadata>(item->clone()));
    addMap->valueChanged();
  }
  notifyChanged(DroskSmartPtr<ImaAttribute>(addMap));
  return made;
}

void ImaMetadataOperation::removeMetadata(const KeyList &keys) { editKeyList(keys, false); }

void ImaMetadataOperation::retainMetadata(const KeyList &keys) { editKeyList(keys, true); }

void ImaMetadataOperation::editKeyList(const KeyList &keys, bool retainOnly) {
  // Both are taken for writing first, so that a locked one refuses the
  // edit before the other has changed.
  KeyList &listedKeys = removeSet->mutableValue();
  retainOnlyMode->mutableValue();
  // A change of mode empties the list, since its keys would otherwise take on the opposite
  // meaning. After hiding a and b, retaining c leaves just c; retaining d next gives c and d. An
  // empty keys argument still switches the mode and drops the old list. The insertion below goes
  // through listedKeys, so that reference has to stay valid across setValue.
  if (retainOnly != retainOnlyMode->getValue()) {
    removeSet->setValue(KeyList());
    retainOnlyMode->setValue(retainOnly);
  }
  if (!keys.empty()) {
    listedKeys.insert(listedKeys.end(), keys.begin(), keys.end());
    removeSet->valueChanged();
  }
  notifyChanged(DroskSmartPtr<ImaAttribute>(removeSet));
}

void ImaMetadataOperation::clearMetadataEdits() {
  if (!addMap->getValue().empty()) addMap->setValue(ImaMetadataMap());
  if (!removeSet->getValue().empty()) removeSet->setValue(KeyList());
  notifyChanged(DroskSmartPtr<ImaAttribute>(addMap));
}

ZnSmartPtr<PmtMetadata> ImaMetadataOperation::getOwnMetadata(const ptstring<char> &key, std::int32_t) {
  const ImaMetadataMap &map = addMap->getValue();
  const auto found = map.find(key);
  if (found == map.end() || found->second.isNull()) return ZnSmartPtr<PmtMetadata>();
  // The caller gets a clone, so the item in the map is not handed out for changing.
  return ZnSmartPtr<PmtMetadata>(found->second->clone());
}

void ImaMetadataOperation::prepareMetadataKeys(MetadataKeys &keys) {
  const KeyList &listedKeys = removeSet->getValue();
  if (listedKeys.empty()) return;
  const bool retainOnly = retainOnlyMode->getValue();
  keys.erase(std::remove_if(keys.begin(), keys.end(),
                            [&](const ptstring<char> &key) {
                              // True means erase. With the list holding b and a request for a, b
                              // and c, hiding erases b (true != false), while retaining erases a
                              // and c (false != true).
                              return ima_metadata_operation::listed(listedKeys, key) != retainOnly;
                            }),
             keys.end());
}
