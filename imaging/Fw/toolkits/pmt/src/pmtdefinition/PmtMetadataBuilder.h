// Turns the records of a definition into prototype nodes, model groups,
// typed values, attributes and facets in the empty key's dictionaries.
// Type names resolve through the scope's findType; a chain of types that
// leads back to a type already on it, a complex type met again inside its
// own content, and an attribute type that resolves to a complex type end
// without a node or attribute.
#pragma once

#include <set>

#include "PmtComplexTypeDefinition.h"
#include "PmtMetadata.h"
#include "PmtPrototypeDictionary.h"
#include "PmtSchemaSAX2Handler.h"

class PmtMetadataBuilder {
 public:
  PmtMetadataBuilder(PmtSchemaSAX2Handler &handler, const ptstring<char> &rootElementName)
      : mHandler(handler), mRootElementName(rootElementName) {}

  // False when the name is neither a type nor an element of a known type,
  // or when a key is registered already; what was registered before stays.
  bool build(const ptstring<char> &rootElementName);
  bool buildNode(PmtBaseOrder &record, PmtComplexTypeDefinition &scope, PmtMetadata *parent,
                 const ptstring<char> &parentPath, const ptstring<char> &name, const ptstring<char> &typeName);
  ZnSmartPtr<PmtMetadata> createElementValue(PmtOrderElement &element, PmtComplexTypeDefinition &scope,
                                             PmtMetadata *parent, const ptstring<char> &parentPath);
  ZnSmartPtr<PmtAttribute> createAttribute(PmtOrderAttribute &attribute, PmtComplexTypeDefinition &scope);

 private:
  bool buildComposite(PmtComplexTypeDefinition &record, PmtComplexTypeDefinition &scope, PmtMetadata *parent,
                      const ptstring<char> &path, const ptstring<char> &name, const ptstring<char> &typeName);
  void inherit(PmtComplexTypeDefinition &record, PmtComplexTypeDefinition &scope);
  bool addAttributes(PmtMetadata &node, const ptstring<char> &path, PmtOrderElement &record,
                     PmtComplexTypeDefinition &scope);
  bool buildGroups(PmtMetadata &node, PmtComplexTypeDefinition &record, const ptstring<char> &path);

  PmtSchemaSAX2Handler &mHandler;
  ptstring<char> mRootElementName;
  PmtAttributePrototypes *mAttributePrototypes = nullptr;
  // The complex types whose content is being built.
  std::set<const PmtBaseOrder *> mBuilding;
  // The types whose bases were merged in already (once per record).
  std::set<const PmtBaseOrder *> mInherited;
};
