/*
 * Loads a metadata definition, in loadBuiltin by replaying a table of opening, closing and value
 * records. load picks the reader from sourceKind; loadBuiltin walks the table once with two
 * stacks, one of open composites and one of open model groups, plus the dotted path of the
 * innermost composite. Nodes go into the empty key's element dictionary; a refused insert, a
 * mismatched close or a code 0 stops the walk with false and leaves the earlier nodes registered.
 */
#include "PmtDefinitionLoader.h"

#include <vector>

#include "PmtChoiceModelGroup.h"
#include "PmtCompositeMetadata.h"
#include "PmtPrototypeDictionary.h"
#include "PmtRootMetadata.h"
#include "PmtSequenceModelGroup.h"
#include "pmtBuiltInDefinition.h"
#include "pmtCreateMetadataValue.h"

namespace pmt_definition_loader {

bool isGroup(const char *name) {
  return ptstring<char>(name).equals("xsd:sequence") || ptstring<char>(name).equals("xsd:choice");
}

}  // namespace pmt_definition_loader

PmtDefinitionLoader::PmtDefinitionLoader() : sourceKind(0), rootElementName("PmtRootElement") {}

PmtDefinitionLoader::PmtDefinitionLoader(const ptstring<char> &path)
    : sourceKind(2), path(path), rootElementName("PmtRootElement") {}

bool PmtDefinitionLoader::load(const ptstring<char> &rootName) {
  if (!rootName.empty()) rootElementName = rootName;
  // Kind 1 has no constructor: the caller sets sourceKind and stream itself, and a null stream
  // gives false.
  switch (sourceKind) {
    case 0:
      return loadBuiltin();
    case 1:
      return stream != nullptr && loadFromStream(*stream);
    case 2:
      return loadFromFile(path, nullptr);
    default:
      return false;
  }
}

bool PmtDefinitionLoader::loadBuiltin() {
  using pmt_definition_loader::isGroup;
  const PmtBuiltInRecord *records = pmtBuiltInDefinition();
  const std::size_t count = pmtBuiltInDefinitionSize();
  PmtElementPrototypes *elements = pmtGetElementPrototypes(ptstring<char>());
  bool result = true;
  ZnSmartPtr<PmtMetadata> root = elements->find(ptstring<char>());
  if (root.isNull()) {
    root = ZnSmartPtr<PmtMetadata>(new PmtRootMetadata(records[0].name, records[0].type, 1, elements,
                                                       pmtGetAttributePrototypes(ptstring<char>()), ptstring<char>()));
    result = elements->insert(ptstring<char>(), root);
    root->mBrief = records[0].brief;
    root->mDetail = records[0].detail;
  }
  auto *top = dynamic_cast<PmtCompositeMetadata *>(root.get());
  if (top == nullptr) return false;
  const ptstring<char> rootName = records[0].name;
  std::vector<PmtCompositeMetadata *> composites{top};
  std::vector<PmtModelGroup *> groups;
  ptstring<char> currentPath;
  // Record 0 opened the root, so the next record with its name is taken as its close and ends the
  // walk.
  for (std::size_t i = 1; result && i < count && !rootName.equals(records[i].name); ++i) {
    const PmtBuiltInRecord &record = records[i];
    PmtCompositeMetadata *current = composites.back();
    PmtModelGroup *group = groups.empty() ? nullptr : groups.back();
    const ptstring<char> name = record.name;
    // The root has the empty key, so its children get their bare name; inside A.B a record C gets
    // A.B.C.
    const ptstring<char> key = currentPath.empty() ? name : currentPath + "." + name;
    if (record.code == -1 && isGroup(record.name)) {
      if (!groups.empty()) groups.pop_back();
    } else if (record.code == -1) {
      // A close must name the innermost composite, and the root is never popped, so
      // composites.back() above stays valid.
      if (name != current->mName || composites.size() < 2) {
        result = false;
        break;
      }
      composites.pop_back();
      // From A.B the path falls back to A, and from A to empty.
      const auto dot = currentPath.rfind('.');
      currentPath = dot == static_cast<ptstring<char>::size_type>(-1) ? ptstring<char>() : currentPath.substr(0, dot);
    } else if (record.code == 1 && isGroup(record.name)) {
      ZnSmartPtr<PmtModelGroup> made;
      if (ptstring<char>(record.name).equals("xsd:choice")) made = ZnSmartPtr<PmtModelGroup>(new PmtChoiceModelGroup(current));
      else made = ZnSmartPtr<PmtModelGroup>(new PmtSequenceModelGroup(current));
      if (current->mModelGroup.isNull()) current->mModelGroup = made;
      else current->mModelGroup->addGroup(made);
      groups.push_back(made.get());
    } else if (record.code == 1) {
      auto *node = new PmtCompositeMetadata(name, record.type, 1);
      ZnSmartPtr<PmtMetadata> held(node);
      node->mBrief = record.brief;
      node->mDetail = record.detail;
      result = elements->insert(key, held);
      if (result) {
        currentPath = key;
        // group was read before this node opened, so the node is listed in the group around it.
        if (group != nullptr) group->addElement(name, key, 0, 1, ptstring<char>());
        composites.push_back(node);
      }
    } else if (record.code == 0) {
      result = false;
    } else {
      ZnSmartPtr<PmtMetadata> node = pmtCreateMetadataValue(name, record.type, record.code, ptstring<char>());
      // A null node skips the record without failing the load.
      if (node.isNull()) continue;
      node->mBrief = record.brief;
      node->mDetail = record.detail;
      result = elements->insert(key, node);
      if (result && group != nullptr) group->addElement(name, key, 0, 1, ptstring<char>());
    }
  }
  return result;
}
