// A typed value node for a type code from 2 ("bool") to 21
// ("vector<string>"), holding false, 0, 0.0 or the empty string, or a
// vector of one such element; empty for any other code.
#pragma once

#include <cstdint>

#include "PmtMetadata.h"

ZnSmartPtr<PmtMetadata> pmtCreateMetadataValue(const ptstring<char> &name, const ptstring<char> &typeName,
                                               std::int32_t typeCode, const ptstring<char> &nillable);
