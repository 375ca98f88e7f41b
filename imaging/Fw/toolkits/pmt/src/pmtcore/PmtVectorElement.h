// An element that may occur several times (or at least twice): a row of
// occurrences indexed 0, 1, ... without gaps. Asking for an occurrence
// beyond the row (with create) fills the row up to it, within the maximum.
#pragma once

#include <vector>

#include "PmtElement.h"

class PmtVectorElement : public PmtElement {
 public:
  // How far one request may fill an element whose maximum is unbounded:
  // a key such as "A[2000000000]" must not make two billion nodes.
  static constexpr std::uint32_t kFillLimit = 65536;

  using PmtElement::PmtElement;
  PmtVectorElement(const PmtVectorElement &source, PmtCompositeMetadata *owner);

  ZnSmartPtr<PmtMetadata> getOccurrence(std::uint32_t index, bool create, PmtCompositeMetadata *owner) override;
  // Later occurrences move down and are renumbered; an index at or beyond
  // the last removes the last.
  void removeOccurrence(std::uint32_t index) override;
  void removeAllOccurrences() override { mInstances.clear(); }
  // The maximum when bounded; unbounded: the number of instances, at least 1.
  std::int32_t getOccurrenceLimit() const override;
  bool isEmpty() const override { return mInstances.empty(); }
  ZnSmartPtr<PmtElement> cloneFor(PmtCompositeMetadata *owner) const override;
  void appendValue(std::string &out) const override;
  void acceptImpl(PmtMdVisitorImpl *visitor) override;
  void accept(PmtMetadataVisitor *visitor) override;
  void show(bool withAddress, std::int32_t indent) const override;

  std::vector<ZnSmartPtr<PmtMetadata>> mInstances;

 private:
  bool fillTo(std::uint32_t count, PmtCompositeMetadata *owner);
};
