#include "PmtRootMetadata.h"

PmtRootMetadata::PmtRootMetadata(const ptstring<char> &name, const ptstring<char> &typeName, std::int32_t typeCode,
                                 PmtElementPrototypes *elementPrototypes, PmtAttributePrototypes *attributePrototypes,
                                 const ptstring<char> &definitionKey)
    : PmtCompositeMetadata(name, typeName, typeCode),
      mElementPrototypes(elementPrototypes),
      mAttributePrototypes(attributePrototypes),
      mDefinitionKey(definitionKey) {}

PmtRootMetadata::PmtRootMetadata(const PmtRootMetadata &source)
    : PmtCompositeMetadata(source),
      mElementPrototypes(source.mElementPrototypes),
      mAttributePrototypes(source.mAttributePrototypes),
      mDefinitionKey(source.mDefinitionKey) {}

PmtMetadata *PmtRootMetadata::clone() const { return new PmtRootMetadata(*this); }
