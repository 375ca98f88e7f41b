/*
 * Looks up a declared name in a complex type and then outwards through the types around it. The
 * three finders share one walk and differ only in the map they hand to it, so the nearest
 * declaration hides those further out.
 */
#include "PmtComplexTypeDefinition.h"

#include <set>

namespace pmt_complex_type_definition {

// The enclosing chain is walked once per type: a chain that leads back to a
// type already seen ends there.
template <class Map>
typename Map::mapped_type findOutwards(const PmtComplexTypeDefinition *start, Map PmtComplexTypeDefinition::*map,
                                       const ptstring<char> &name) {
  std::set<const PmtComplexTypeDefinition *> seen;
  // insert answers false for a type met before: with the parents A, B, A the walk tries A and B,
  // then gives null.
  for (const PmtComplexTypeDefinition *type = start; type != nullptr && seen.insert(type).second;
       type = type->parent) {
    const auto found = (type->*map).find(name);
    if (found != (type->*map).end()) return found->second;
  }
  return nullptr;
}

}  // namespace pmt_complex_type_definition

PmtBaseOrder *PmtComplexTypeDefinition::findElement(const ptstring<char> &name) const {
  return pmt_complex_type_definition::findOutwards(this, &PmtComplexTypeDefinition::elements, name);
}

PmtBaseOrder *PmtComplexTypeDefinition::findType(const ptstring<char> &name) const {
  return pmt_complex_type_definition::findOutwards(this, &PmtComplexTypeDefinition::types, name);
}

PmtOrderAttribute *PmtComplexTypeDefinition::findAttribute(const ptstring<char> &name) const {
  return pmt_complex_type_definition::findOutwards(this, &PmtComplexTypeDefinition::attributeDecls, name);
}
