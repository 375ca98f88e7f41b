// An element declaration of a definition: the declared type as written
// (prefix included), occurrence bounds, nillable text, the base of an
// extension met inside it, and the attribute and facet records it carries
// (not owned).
#pragma once

#include <cstdint>
#include <vector>

#include "PmtOrderAttribute.h"
#include "PmtOrderFacet.h"

class PmtOrderElement : public PmtBaseOrder {
 public:
  PmtOrderElement(const ptstring<char> &name, const ptstring<char> &typeName, std::uint32_t minOccurs,
                  std::uint32_t maxOccurs)
      : PmtBaseOrder(0), typeName(typeName), minOccurs(minOccurs), maxOccurs(maxOccurs) {
    this->name = name;
  }
  explicit PmtOrderElement(std::int32_t kind) : PmtBaseOrder(kind) {}

  void addAttribute(PmtOrderAttribute *attribute) { attributes.push_back(attribute); }
  void addFacet(PmtOrderFacet *facet) { pmtAddOrderFacet(facets, facet); }

  ptstring<char> typeName;
  ptstring<char> nillable;
  ptstring<char> baseTypeName;
  std::uint32_t minOccurs = 0;
  std::uint32_t maxOccurs = 1;
  std::vector<PmtOrderAttribute *> attributes;
  PmtOrderFacets facets;
};
