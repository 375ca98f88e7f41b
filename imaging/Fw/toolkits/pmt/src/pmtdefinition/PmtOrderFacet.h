// A facet of a definition: its kind name ("xsd:" and the facet element's
// local name), the value texts (several for an enumeration) and whether it
// is fixed.
#pragma once

#include <vector>

#include "PmtBaseOrder.h"
#include "PmtTypes.h"

class PmtOrderFacet : public PmtBaseOrder {
 public:
  PmtOrderFacet() : PmtBaseOrder(6) {}

  PmtValueTexts values;
  bool fixed = false;
};

using PmtOrderFacets = std::vector<PmtOrderFacet *>;

// Appends the facet unless one of the same name is held already.
inline void pmtAddOrderFacet(PmtOrderFacets &facets, PmtOrderFacet *facet) {
  for (const PmtOrderFacet *held : facets)
    if (held->name == facet->name) return;
  facets.push_back(facet);
}
