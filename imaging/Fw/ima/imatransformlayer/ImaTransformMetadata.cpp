// The transform's metadata query: each transform answers the keys it holds
// itself and passes the rest of the question upstream; the answers are
// gathered into one metadata instance of the toolkit.
#include <algorithm>
#include <string>
#include <vector>

#include "ImaAliasConnectionPoint.h"
#include "ImaError.h"
#include "ImaInputConnectionPoint.h"
#include "ImaOutputConnectionPoint.h"
#include "ImaTransform.h"
#include "PmtKeyListRegistry.h"
#include "PmtMetadataT.h"
#include "imaPersistKeyLists.h"
#include "pmtCreateMetadataTree.h"
#include "pmtInitialize.h"
#include "pmtLoadSchemaInfo.h"

namespace ima_transform_metadata {

constexpr const char *kImaTransformMetadataFile = "ImaTransform";

// Constant-initialised: the groups are registered by the first query.
bool groupsRegistered = false;

// The toolkit's instance for the empty definition name; empty when no
// definition is registered there.
ZnSmartPtr<PmtMetadata> newDefaultInstance() { return pmtCreateMetadataTree(ptstring<char>()); }

void removeKey(ImaTransform::MetadataKeys &keys, const ptstring<char> &key) {
  const auto found = std::find(keys.begin(), keys.end(), key);
  if (found != keys.end()) keys.erase(found);
}

// A composite that holds no value node answers nothing.
bool holdsANode(PmtMetadata &answer) {
  return !answer.isComposite() || !answer.getMetadataList(ptstring<char>(), false, 0).empty();
}

template <class T>
bool copyAs(PmtMetadata *destination, PmtMetadata *source) {
  auto *to = dynamic_cast<PmtMetadataT<T> *>(destination);
  auto *from = dynamic_cast<PmtMetadataT<T> *>(source);
  if (to == nullptr || from == nullptr) return false;
  from->mValueSet = true;
  to->mValueSet = true;
  to->mValue = from->mValue;
  return true;
}

// Copies as the value type whose name the source carries.
template <class... T>
void copyByTypeName(const ptstring<char> &name, PmtMetadata *destination, PmtMetadata *source) {
  (void)((name == PmtValueTraits<T>::typeName() && copyAs<T>(destination, source)) || ...);
}

// The output that feeds an input, as the query follows it: an input alias
// of an aggregate stands for the output that feeds the alias.
ImaOutputConnectionPoint *queriedOutput(ImaInputConnectionPoint &input) {
  ImaOutputConnectionPoint *output = input.connectedOutput;
  if (output != nullptr && output->isInput && dynamic_cast<ImaAliasConnectionPoint *>(output) != nullptr)
    output = input.getConnectedOutput(true);
  return output;
}

}  // namespace ima_transform_metadata

ZnSmartPtr<PmtMetadata> ImaTransform::getOwnMetadata(const ptstring<char> &, std::int32_t) {
  return ZnSmartPtr<PmtMetadata>();
}

void ImaTransform::metadataForwarded(MetadataResults &) {}

void ImaTransform::prepareMetadataKeys(MetadataKeys &) {}

void ImaTransform::copyMetadataValue(PmtMetadata *destination, PmtMetadata *source) {
  if (destination == nullptr || source == nullptr) return;
  ima_transform_metadata::copyByTypeName<bool, std::vector<bool>, char, std::vector<char>, unsigned char,
                                         std::vector<unsigned char>, std::int16_t, std::vector<std::int16_t>,
                                         std::uint16_t, std::vector<std::uint16_t>, std::int32_t,
                                         std::vector<std::int32_t>, std::uint32_t, std::vector<std::uint32_t>, float,
                                         std::vector<float>, double, std::vector<double>, std::string,
                                         std::vector<std::string>, std::u16string, std::vector<std::u16string>>(
      source->getTypeName(), destination, source);
}

void ImaTransform::getMetadata(MetadataKeys &keys, MetadataResults &results, std::int32_t mode, bool keepKeys,
                               bool merge, ImaOutputConnectionPoint *via, std::int32_t option) {
  using namespace ima_transform_metadata;
  prepareMetadataKeys(keys);
  ZnSmartPtr<PmtMetadata> answer;
  ptstring<char> singleKey;
  const auto copyInto = [this](PmtMetadata &root, const ptstring<char> &key, PmtMetadata &own) {
    const ZnSmartPtr<PmtMetadata> node = root.getMetadata(key, true);
    if (!node.isNull()) copyMetadataValue(node.get(), &own);
  };
  if (keys.size() == 1) {
    singleKey = keys.front();
    answer = getOwnMetadata(singleKey, option);
    if (!answer.isNull() && !keepKeys) keys.erase(keys.begin());
  } else if (keys.size() > 1) {
    answer = merge && !results.empty() ? results.front() : newDefaultInstance();
    const MetadataKeys asked = keys;
    for (const ptstring<char> &key : asked) {
      const ZnSmartPtr<PmtMetadata> own = getOwnMetadata(key, option);
      if (own.isNull()) continue;
      if (!answer.isNull()) copyInto(*answer, key, *own);
      if (!keepKeys) removeKey(keys, key);
    }
  }
  if (!keys.empty()) {
    forwardMetadataQuery(keys, results, mode, keepKeys, merge, via, option);
    if (!results.empty()) metadataForwarded(results);
  }
  if (answer.isNull()) return;
  if (merge && !results.empty() && results.front()->isComposite()) {
    // The answer to a lone key goes into the collected instance like the
    // others, or it would be lost.
    if (!singleKey.empty() && answer.get() != results.front().get()) copyInto(*results.front(), singleKey, *answer);
    return;
  }
  if (holdsANode(*answer)) results.push_back(answer);
}

void ImaTransform::forwardMetadataQuery(MetadataKeys &keys, MetadataResults &results, std::int32_t mode,
                                        bool keepKeys, bool merge, ImaOutputConnectionPoint *,
                                        std::int32_t option) {
  if (metadataModeOverrideSet) mode = metadataModeOverride;
  if (mode == 0) return;
  for (const DroskSmartPtr<ImaInputConnectionPoint> &input : inputs) {
    if (keys.empty()) return;
    if (!input->isUpstreamEnabled()) continue;
    ImaOutputConnectionPoint *output = ima_transform_metadata::queriedOutput(*input);
    if (output == nullptr || output->owner == nullptr) continue;
    output->owner->getMetadata(keys, results, mode, keepKeys, merge, output, option);
    if (mode == 1) return;
  }
}

void ImaTransform::queryMetadata(const MetadataKeys &names, ZnSmartPtr<PmtMetadata> &out, std::int32_t mode,
                                 ImaOutputConnectionPoint *via, std::int32_t option) {
  using namespace ima_transform_metadata;
  for (const DroskSmartPtr<ImaInputConnectionPoint> &input : inputs) {
    if (input->getConnectedOutput(true) == nullptr || input->isStatusGood()) continue;
    DroskError status;
    input->getStatusError(status);
    throw status;
  }
  if (!groupsRegistered) definePersistGroups(std::string());
  MetadataKeys keys;
  const ZnSmartPtr<PmtMetadata> lister = newDefaultInstance();
  if (!lister.isNull())
    for (const ptstring<char> &name : names) {
      PmtMetadataListIterator nodes = lister->getMetadataList(name, true, 2);
      for (ZnSmartPtr<PmtMetadata> node = nodes.first(); !node.isNull(); node = nodes.next())
        keys.push_back(node->getPath(true));
    }
  MetadataResults results;
  bool merge = false;
  if (keys.size() > 1) {
    results.push_back(newDefaultInstance());
    merge = true;
  }
  getMetadata(keys, results, mode, false, merge, via, option);
  if (results.size() > 1)
    throw ImaError(3, "Unexpectedly got multiple metadata instances.", kImaTransformMetadataFile, __LINE__);
  out = results.empty() ? ZnSmartPtr<PmtMetadata>() : results.front();
}

void ImaTransform::queryMetadataKey(const ptstring<char> &name, ZnSmartPtr<PmtMetadata> &out, std::int32_t mode,
                                    ImaOutputConnectionPoint *via, std::int32_t option) {
  queryMetadata(MetadataKeys{name}, out, mode, via, option);
}

void ImaTransform::definePersistGroups(const std::string &definitionFile) {
  using namespace ima_transform_metadata;
  if (!groupsRegistered || definitionFile.empty()) pmtInitialize();
  if (!definitionFile.empty()) {
    // The count of definitions built is not needed here; a file that
    // cannot be read raises the toolkit's own error, which passes through.
    (void)pmtLoadSchemaInfo(definitionFile.c_str());
  }
  const ImaPersistKeyLists &lists = imaPersistKeyLists();
  PmtKeyListRegistry &registry = pmtMetadataRegistry();
  registry.setKeyList("exif_persist", lists.exif);
  registry.setKeyList("tiff_persist", lists.tiff);
  registry.setKeyList("delta_persist", lists.delta);
  groupsRegistered = true;
}

bool ImaTransform::persistGroupsDefined() { return ima_transform_metadata::groupsRegistered; }
