// The attribute of one value type: value, fixed value, use text and facets.
// Members exist for the twenty value types and for the shared string of
// the instance reader ("<SPmtString>").
#pragma once

#include <string>

#include "DroskPlatform.h"
#include "PmtAttribute.h"
#include "PmtFacetList.h"
#include "PmtValueTraits.h"
#include "pmtNarrow.h"
#include "pmtWiden.h"

// One instance serves one value type; PmtValueTraits<T> supplies its reading and writing, so a new
// T needs those traits.
template <class T>
class PmtAttributeT : public PmtAttribute {
 public:
  PmtAttributeT(const ptstring<char> &name, const ptstring<char> &declaredType, const ptstring<char> &typeName,
                const T &value, const T &fixed, const ptstring<char> &use)
      : PmtAttribute(name, declaredType, typeName), mValue(value), mFixed(fixed), mUse(use) {}
  // The base copy constructor starts a fresh reference count, so a clone does not inherit its
  // prototype's references.
  PmtAttributeT(const PmtAttributeT &source) = default;

  std::u16string getValueText() const override { return pmtWiden(pmtValueText(mValue)); }
  void setValueText(const std::u16string &text) override {
    readInto(mValue, text);
    mIsSet = true;
  }
  std::u16string getFixedText() const override { return pmtWiden(pmtValueText(mFixed)); }
  // Unlike setValueText, this leaves mIsSet alone: a fixed value does not count as a set one.
  void setFixedText(const std::u16string &text) override { readInto(mFixed, text); }
  std::u16string getUseText() const override { return pmtWiden(mUse); }
  void setUseText(const std::u16string &text) override { mUse = pmtNarrow(text); }
  bool isValid() const override { return pmtFacetsAccept(mFacets, mValue); }
  ZnSmartPtr<PmtAttribute> clone() const override { return ZnSmartPtr<PmtAttribute>(new PmtAttributeT(*this)); }

  void show(std::int32_t indent) const override {
    // A negative indent counts as 0, because its cast to size_t would ask for a huge string. An
    // indent of 1 gives two spaces, then the name, declared type and [value, use, fixed]; facets
    // go one level deeper.
    std::string line(static_cast<std::size_t>(indent > 0 ? indent : 0) * 2, ' ');
    line += "PmtAttribute(" + mName.str() + ", " + mDeclaredType.str() + ", [";
    PmtValueTraits<T>::write(line, mValue);
    line += ", " + mUse.str() + ", ";
    PmtValueTraits<T>::write(line, mFixed);
    drosk_platform::writeStandardOutputLine(line + "])");
    pmtShowFacets(mFacets, indent + 1);
  }

  void addFacet(const ptstring<char> &name, const PmtValueTexts &values, bool fixed) override {
    pmtAddFacet(mFacets, name, values, fixed, mTypeName);
  }

  T mValue;
  T mFixed;
  ptstring<char> mUse;
  PmtFacetList mFacets;

 private:
  static void readInto(T &target, const std::u16string &text) {
    const ptstring<char> narrow = pmtNarrow(text);
    // Passing the length keeps a NUL inside the text from cutting it short.
    PmtTextReader in(std::string(narrow.c_str(), narrow.length()));
    PmtValueTraits<T>::read(in, target);
  }
};
