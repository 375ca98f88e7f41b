// A new metadata tree of a definition: a clone of the root prototype
// registered under the empty path; empty when the key has none. Other
// subsystems call it pmtCreateAccessor.
#pragma once

#include "PmtMetadata.h"

ZnSmartPtr<PmtMetadata> pmtCreateMetadataTree(const ptstring<char> &definitionKey);
ZnSmartPtr<PmtMetadata> pmtCreateAccessor(const ptstring<char> &definitionKey);
