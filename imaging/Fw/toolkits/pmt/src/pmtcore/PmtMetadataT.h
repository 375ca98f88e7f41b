// A leaf of a metadata tree: one value of one of the value types (the
// twenty that definitions build, and the two wide-string types) and the
// facets that restrict it. Values are set from and read as text by the
// type's text form; setting never throws and never checks facets.
#pragma once

#include <string>

#include "DroskPlatform.h"
#include "PmtFacetList.h"
#include "PmtMetadata.h"
#include "PmtMetadataVisitor.h"
#include "PmtValueTraits.h"
#include "pmtNarrow.h"
#include "pmtWiden.h"

template <class T>
class PmtMetadataT : public PmtMetadata {
 public:
  PmtMetadataT(const ptstring<char> &name, const ptstring<char> &typeName, std::int32_t typeCode, const T &value,
               const ptstring<char> &nillable)
      : PmtMetadata(name, typeName, typeCode, nillable), mValue(value) {}
  // Copies share the facets.
  PmtMetadataT(const PmtMetadataT &source, PmtMetadata *parent)
      : PmtMetadata(source, parent), mValue(source.mValue), mFacets(source.mFacets) {}

  std::u16string getValueText() const override {
    if constexpr (pmtHoldsWideText<T>) return PmtValueTraits<T>::wideText(mValue);
    else return pmtWiden(pmtValueText(mValue));
  }

  // An unreadable text leaves the value as the type's reading rule says;
  // the value counts as set all the same.
  void setValueText(const std::u16string &text) override {
    if constexpr (pmtHoldsWideText<T>) {
      PmtValueTraits<T>::readWide(text, mValue);
    } else {
      const ptstring<char> narrow = pmtNarrow(text);
      PmtTextReader in(std::string(narrow.c_str(), narrow.length()));
      PmtValueTraits<T>::read(in, mValue);
    }
    mValueSet = true;
  }

  ZnSmartPtr<PmtMetadata> cloneWithParent(PmtMetadata *parent) const override {
    return ZnSmartPtr<PmtMetadata>(new PmtMetadataT(*this, parent));
  }
  PmtMetadata *clone() const override { return new PmtMetadataT(*this, nullptr); }

  void acceptImpl(PmtMdVisitorImpl *visitor) override {
    if (visitor != nullptr) visitor->visit(this);
  }
  void accept(PmtMetadataVisitor *visitor) override {
    if (auto *typed = dynamic_cast<PmtMdVisitorImpl *>(visitor)) typed->visit(this);
  }

  void show(bool withAddress, std::int32_t indent, bool) const override {
    std::string line(static_cast<std::size_t>(indent > 0 ? indent : 0) * 2, ' ');
    line += "-PmtMetadataT  " + getPath(true).str() + " " + briefText(false);
    if (withAddress) line += "  " + pmtAddressText(this);
    drosk_platform::writeStandardOutputLine(line);
    showAttributes(indent + 1);
    pmtShowFacets(mFacets, indent + 1);
  }

  bool isValid() const override { return pmtFacetsAccept(mFacets, mValue); }

  void addFacet(const ptstring<char> &name, const PmtValueTexts &values, bool fixed) override {
    pmtAddFacet(mFacets, name, values, fixed, getTypeName());
  }

  void appendValue(std::string &out) const override { PmtValueTraits<T>::write(out, mValue); }

  T mValue;
  PmtFacetList mFacets;
};
