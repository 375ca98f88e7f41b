// The bound facets: "xsd:minInclusive" (the value is not below the bound)
// and "xsd:maxInclusive" (not above it). A bound only moves inwards, and a
// fixed bound does not move at all.
#pragma once

#include <string>

#include "DroskPlatform.h"
#include "PmtError.h"
#include "PmtFacet.h"
#include "PmtValueTraits.h"
#include "pmtCompareValues.h"
#include "pmtReadValueText.h"

template <class T, bool Minimum>
class PmtFacetBound : public PmtTypedFacet<T> {
 public:
  PmtFacetBound() : PmtTypedFacet<T>(Minimum ? "xsd:minInclusive" : "xsd:maxInclusive") {}
  PmtFacetBound(const PmtFacetBound &source) : PmtTypedFacet<T>(source), mBound(source.mBound) {}

  // A NaN value is refused by both kinds.
  bool isValid(const T &value) const override {
    const int order = pmtCompareValues(value, mBound);
    return order == 0 || order == (Minimum ? 1 : -1);
  }

  void setValues(const PmtValueTexts &values, bool fixed) override {
    mBound = values.empty() ? T{} : pmtReadValueText<T>(values.front());
    this->mFixed = fixed;
  }

  void derive(const PmtValueTexts &values, bool fixed) override {
    if (this->mFixed) throw PmtError(1, "Can't derive from a facet with a fixed attribute being true", __FILE__, __LINE__);
    const T bound = values.empty() ? T{} : pmtReadValueText<T>(values.front());
    if (pmtCompareValues(bound, mBound) == (Minimum ? -1 : 1))
      throw PmtError(1,
                     Minimum ? "Restriction on PmtFacetMinInclusive failed - check Metadata definition."
                             : "Restriction on PmtFacetMaxInclusive failed - check Metadata definition.",
                     __FILE__, __LINE__);
    mBound = bound;
    this->mFixed = fixed;
  }

  ZnSmartPtr<PmtFacet> clone() const override { return ZnSmartPtr<PmtFacet>(new PmtFacetBound(*this)); }

  void show(std::int32_t depth) const override {
    std::string line(static_cast<std::size_t>(depth > 0 ? depth : 0) * 2, ' ');
    line += "Facet(" + this->mName.str() + (this->mFixed ? ", true, [" : ", false, [");
    PmtValueTraits<T>::write(line, mBound);
    drosk_platform::writeStandardOutputLine(line + "])");
  }

  // A new facet's bound is zero until setValues gives it one.
  T mBound{};
};

template <class T>
using PmtFacetMinInclusive = PmtFacetBound<T, true>;
template <class T>
using PmtFacetMaxInclusive = PmtFacetBound<T, false>;
