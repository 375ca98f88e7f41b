// The facet factory: one prototype per key (facet kind, "-", toolkit type
// name), 42 of them, handing out clones. Made with its prototypes on first
// use (the emulated library runs without start-up code), so it is complete
// before any definition adds a facet. One lock guards each registration and
// each lookup with its clone.
#pragma once

#include <map>

#include "DroskMutex.h"
#include "PmtFacet.h"
#include "PmtTypes.h"

class PmtFacetFactory {
 public:
  PmtFacetFactory();
  PmtFacetFactory(const PmtFacetFactory &) = delete;
  PmtFacetFactory &operator=(const PmtFacetFactory &) = delete;

  // False (the first prototype kept) when the key is registered already.
  bool registerPrototype(const ptstring<char> &key, const ZnSmartPtr<PmtFacet> &prototype);
  // A clone of the key's prototype, holding the only reference; empty when
  // the key has none.
  ZnSmartPtr<PmtFacet> create(const ptstring<char> &key);

  static PmtFacetFactory &instance();

 private:
  DroskMutex mLock;
  std::map<ptstring<char>, ZnSmartPtr<PmtFacet>> mPrototypes;
};

// The prefix of the facet kinds that definitions name ("xsd:").
const ptstring<char> &pmtXsdPrefix();
