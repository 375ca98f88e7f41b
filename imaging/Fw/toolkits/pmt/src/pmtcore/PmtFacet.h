// A restriction on the values of one typed metadata value or attribute: a
// lower bound, an upper bound or a list of permitted values. Facets are
// made only by cloning the facet factory's prototypes and are shared by the
// clones of the values that hold them. Values are checked on request only,
// through the typed interface PmtTypedFacet<T>.
#pragma once

#include <cstdint>

#include "PmtTypes.h"
#include "ZnSmartPtr.h"
#include "ptstring.h"

class PmtFacet : public ZnRefCount<ZnMutex> {
 public:
  explicit PmtFacet(const char *name) : mName(name) {}
  PmtFacet(const PmtFacet &source) : ZnRefCount<ZnMutex>(), mFixed(source.mFixed), mName(source.mName) {}
  PmtFacet &operator=(const PmtFacet &) = delete;
  virtual ~PmtFacet() = default;

  // Takes the facet's values from a facet record (at least one text).
  virtual void setValues(const PmtValueTexts &values, bool fixed) = 0;
  // Narrows the facet by a further record; throws PmtError (code 1) and
  // leaves the facet as it was when the record does not narrow it.
  virtual void derive(const PmtValueTexts &values, bool fixed) = 0;
  virtual ZnSmartPtr<PmtFacet> clone() const = 0;
  // One line on the standard output, two blanks per depth level.
  virtual void show(std::int32_t depth) const = 0;

  bool mFixed = false;
  ptstring<char> mName;
};

// The facets of one value type: the value is checked as that type.
template <class T>
class PmtTypedFacet : public PmtFacet {
 public:
  using PmtFacet::PmtFacet;
  virtual bool isValid(const T &value) const = 0;
};
