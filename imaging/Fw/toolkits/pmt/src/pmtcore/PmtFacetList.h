// What typed values and typed attributes do with their facets: add or
// narrow one from a facet record, check a value against all, print all.
#pragma once

#include <vector>

#include "PmtFacet.h"
#include "PmtFacetFactory.h"

using PmtFacetList = std::vector<ZnSmartPtr<PmtFacet>>;

// A facet of the record's kind already held is narrowed (its PmtError
// passes, the list unchanged); otherwise the factory's facet for the kind
// and the type name is set and appended; a kind the factory does not offer
// for the type is dropped.
inline void pmtAddFacet(PmtFacetList &facets, const ptstring<char> &name, const PmtValueTexts &values, bool fixed,
                        const ptstring<char> &typeName) {
  for (const ZnSmartPtr<PmtFacet> &facet : facets)
    if (facet->mName == name) {
      facet->derive(values, fixed);
      return;
    }
  ZnSmartPtr<PmtFacet> made = PmtFacetFactory::instance().create(name + "-" + typeName);
  if (made.isNull()) return;
  made->setValues(values, fixed);
  facets.push_back(made);
}

// True when every facet, in order, accepts the value; a facet of another
// value type refuses it.
template <class T>
bool pmtFacetsAccept(const PmtFacetList &facets, const T &value) {
  for (const ZnSmartPtr<PmtFacet> &facet : facets) {
    const auto *typed = dynamic_cast<const PmtTypedFacet<T> *>(facet.get());
    if (typed == nullptr || !typed->isValid(value)) return false;
  }
  return true;
}

inline void pmtShowFacets(const PmtFacetList &facets, std::int32_t depth) {
  for (const ZnSmartPtr<PmtFacet> &facet : facets) facet->show(depth);
}
