// The enumeration facet ("xsd:enumeration"): the value equals one of a list
// of permitted values. Narrowing selects from the list; the fixed flag does
// not stop it.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "DroskPlatform.h"
#include "PmtError.h"
#include "PmtFacet.h"
#include "PmtValueTraits.h"
#include "pmtReadValueText.h"

// Holds the permitted values in record order, duplicates included. setValues replaces the list,
// derive shrinks it, and isValid serves both value checks and the narrowing itself.
template <class T>
class PmtFacetEnumeration : public PmtTypedFacet<T> {
 public:
  PmtFacetEnumeration() : PmtTypedFacet<T>("xsd:enumeration") {}
  PmtFacetEnumeration(const PmtFacetEnumeration &source) : PmtTypedFacet<T>(source), mValues(source.mValues) {}

  bool isValid(const T &value) const override {
    // Compares with ==, so vector values must agree in length and in each element. An empty list
    // refuses every value.
    return std::find(mValues.begin(), mValues.end(), value) != mValues.end();
  }

  void setValues(const PmtValueTexts &values, bool fixed) override {
    mValues.clear();
    for (const ptstring<char> &text : values) mValues.push_back(pmtReadValueText<T>(text));
    this->mFixed = fixed;
  }

  // Builds the new list aside and swaps it in only after each value has passed, so a throw leaves
  // mValues untouched. From 1, 2, 3 a record of 2, 3 leaves 2, 3; a later record with 1 then
  // throws. The flag parameter is unnamed because mFixed keeps what setValues stored.
  void derive(const PmtValueTexts &values, bool) override {
    std::vector<T> narrowed;
    for (const ptstring<char> &text : values) {
      const T value = pmtReadValueText<T>(text);
      if (!isValid(value))
        throw PmtError(1, "Restriction on PmtFacetEnumeration failed - check Metadata definition.", __FILE__,
                       __LINE__);
      narrowed.push_back(value);
    }
    mValues.swap(narrowed);
  }

  ZnSmartPtr<PmtFacet> clone() const override { return ZnSmartPtr<PmtFacet>(new PmtFacetEnumeration(*this)); }

  void show(std::int32_t depth) const override {
    std::string line(static_cast<std::size_t>(depth > 0 ? depth : 0) * 2, ' ');
    line += "Facet(" + this->mName.str() + (this->mFixed ? ", true, [" : ", false, [");
    for (std::size_t i = 0; i < mValues.size(); ++i) {
      if (i != 0) line += ' ';
      PmtValueTraits<T>::write(line, mValues[i]);
    }
    drosk_platform::writeStandardOutputLine(line + "])");
  }

  std::vector<T> mValues;
};
