/*
 * Makes one addFacet call on the node for each facet held.
 */
#include "attachFacets.h"

bool attachFacets(const ZnSmartPtr<PmtMetadata> &node, const PmtOrderElement &element) {
  for (const PmtOrderFacet *facet : element.facets) node->addFacet(facet->name, facet->values, facet->fixed);
  return true;
}
