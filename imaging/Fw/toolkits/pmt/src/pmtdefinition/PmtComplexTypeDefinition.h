// A complex type of a definition (the whole file is one, named "schema"):
// the groups opened in it, the elements, types and attributes declared in
// it, and the enclosing type, through which names are looked up outwards.
// The schema reader owns every record; the maps only refer to them.
#pragma once

#include <map>
#include <vector>

#include "PmtOrderElement.h"
#include "PmtOrderGroup.h"

class PmtComplexTypeDefinition : public PmtOrderElement {
 public:
  PmtComplexTypeDefinition(const ptstring<char> &name, const ptstring<char> &typeName, std::uint32_t minOccurs,
                           std::uint32_t maxOccurs)
      : PmtOrderElement(name, typeName, minOccurs, maxOccurs) {
    kind = 4;
  }

  void addGroup(PmtOrderGroup *group) { groups.push_back(group); }
  // The most recently opened group takes the record; nothing without one.
  void addToCurrentGroup(PmtBaseOrder *record) {
    if (!groups.empty()) groups.back()->addChild(record);
  }

  // Here, then in each enclosing type; none at the end of the chain.
  PmtBaseOrder *findElement(const ptstring<char> &name) const;
  PmtBaseOrder *findType(const ptstring<char> &name) const;
  PmtOrderAttribute *findAttribute(const ptstring<char> &name) const;

  std::vector<PmtOrderGroup *> groups;
  // A name already present keeps its first record.
  std::map<ptstring<char>, PmtBaseOrder *> elements;
  std::map<ptstring<char>, PmtBaseOrder *> types;
  std::map<ptstring<char>, PmtOrderAttribute *> attributeDecls;
  PmtComplexTypeDefinition *parent = nullptr;
};
