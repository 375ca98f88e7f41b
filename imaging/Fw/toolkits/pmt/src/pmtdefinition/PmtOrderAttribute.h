// An attribute declaration of a definition, its texts as written. The
// builder sets isList when it resolves the type.
#pragma once

#include "PmtOrderFacet.h"

class PmtOrderAttribute : public PmtBaseOrder {
 public:
  PmtOrderAttribute() : PmtBaseOrder(6) {}

  void addFacet(PmtOrderFacet *facet) { pmtAddOrderFacet(facets, facet); }

  ptstring<char> typeName;
  ptstring<char> defaultValue;
  ptstring<char> fixedValue;
  ptstring<char> use;
  bool isList = false;
  PmtOrderFacets facets;
};
