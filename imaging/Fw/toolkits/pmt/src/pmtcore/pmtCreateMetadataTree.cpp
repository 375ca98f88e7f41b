#include "pmtCreateMetadataTree.h"

#include "PmtPrototypeDictionary.h"

ZnSmartPtr<PmtMetadata> pmtCreateMetadataTree(const ptstring<char> &definitionKey) {
  return pmtGetElementPrototypes(definitionKey)->instantiate(ptstring<char>());
}

ZnSmartPtr<PmtMetadata> pmtCreateAccessor(const ptstring<char> &definitionKey) {
  return pmtCreateMetadataTree(definitionKey);
}
