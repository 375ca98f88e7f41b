// A simple type of a definition: a restriction or a list of a base type,
// and its facets (not owned). Its name lives only as its key in the
// enclosing complex type's type map.
#pragma once

#include "PmtOrderFacet.h"

class PmtSimpleTypeDefinition : public PmtBaseOrder {
 public:
  PmtSimpleTypeDefinition() : PmtBaseOrder(5) {}

  bool isList = false;
  ptstring<char> baseTypeName;
  PmtOrderFacets facets;
};
