// Hands an element record's facets to the node made from it, in the
// records' order (the node adds or narrows each); always true.
#pragma once

#include "PmtMetadata.h"
#include "PmtOrderElement.h"

bool attachFacets(const ZnSmartPtr<PmtMetadata> &node, const PmtOrderElement &element);
