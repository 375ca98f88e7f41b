// An element with one instance at most: occurrence 0 only.
#pragma once

#include "PmtElement.h"

class PmtOptionalOrSingularElement : public PmtElement {
 public:
  using PmtElement::PmtElement;
  PmtOptionalOrSingularElement(const PmtOptionalOrSingularElement &source, PmtCompositeMetadata *owner);

  ZnSmartPtr<PmtMetadata> getOccurrence(std::uint32_t index, bool create, PmtCompositeMetadata *owner) override;
  // Releases the instance, whatever the index.
  void removeOccurrence(std::uint32_t index) override;
  void removeAllOccurrences() override;
  std::int32_t getOccurrenceLimit() const override { return mMaxOccurs; }
  bool isEmpty() const override { return mInstance.isNull(); }
  ZnSmartPtr<PmtElement> cloneFor(PmtCompositeMetadata *owner) const override;
  void appendValue(std::string &out) const override;
  void acceptImpl(PmtMdVisitorImpl *visitor) override;
  void accept(PmtMetadataVisitor *visitor) override;
  void show(bool withAddress, std::int32_t indent) const override;

  ZnSmartPtr<PmtMetadata> mInstance;
};
