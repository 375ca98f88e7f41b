// The top of a metadata tree: a composite that also knows the prototype
// dictionaries of its definition (owned by the registry) and the key they
// are registered under.
#pragma once

#include "PmtCompositeMetadata.h"

class PmtRootMetadata : public PmtCompositeMetadata {
 public:
  PmtRootMetadata(const ptstring<char> &name, const ptstring<char> &typeName, std::int32_t typeCode,
                  PmtElementPrototypes *elementPrototypes, PmtAttributePrototypes *attributePrototypes,
                  const ptstring<char> &definitionKey);
  PmtRootMetadata(const PmtRootMetadata &source);

  const ptstring<char> &getDefinitionKey() const override { return mDefinitionKey; }
  PmtElementPrototypes *getElementPrototypes() const override { return mElementPrototypes; }
  PmtAttributePrototypes *getAttributePrototypes() const override { return mAttributePrototypes; }
  // A new root (cloneWithParent stays the composite's: a plain composite).
  PmtMetadata *clone() const override;
  PmtRootMetadata *asRoot() { return this; }

  PmtElementPrototypes *mElementPrototypes;
  PmtAttributePrototypes *mAttributePrototypes;
  ptstring<char> mDefinitionKey;
};
