// An inner node of a metadata tree: its model group says which child
// elements may occur and holds their occurrences; the composite answers
// the key queries (find one node, list or remove many).
#pragma once

#include <vector>

#include "PmtElement.h"
#include "PmtMetadata.h"
#include "PmtModelGroup.h"

class PmtOccurrenceSet;

class PmtCompositeMetadata : public PmtMetadata {
 public:
  PmtCompositeMetadata(const ptstring<char> &name, const ptstring<char> &typeName, std::int32_t typeCode);
  // Copies clone the model group (with every element and occurrence below)
  // for the new node; attributes are shared.
  PmtCompositeMetadata(const PmtCompositeMetadata &source);
  PmtCompositeMetadata(const PmtCompositeMetadata &source, PmtMetadata *parent);
  ~PmtCompositeMetadata() override;

  ZnSmartPtr<PmtMetadata> getMetadata(const ptstring<char> &key, bool create) override;
  PmtMetadataListIterator getMetadataList(const PmtKeyList &keys, bool create, std::int32_t mode) override;
  // The empty key lists every leaf, never creating anything.
  PmtMetadataListIterator getMetadataList(const ptstring<char> &key, bool create, std::int32_t mode) override;
  // Keys are not validated here. A "?" step, a prefix step ("A*", "A?") and
  // "*" remove whole occurrences of the elements they match: the rest of the
  // key is not looked at, so "?.X" removes every child, not only their X.
  void removeMetadata(const PmtKeyList &keys, std::int32_t mode) override;
  // "*[*]" and the empty key empty every element.
  void removeMetadata(const ptstring<char> &key, std::int32_t mode) override;

  ZnSmartPtr<PmtMetadata> cloneWithParent(PmtMetadata *parent) const override;
  PmtMetadata *clone() const override;
  bool isComposite() const override;
  void acceptImpl(PmtMdVisitorImpl *visitor) override;
  void accept(PmtMetadataVisitor *visitor) override;
  void show(bool withAddress, std::int32_t indent, bool withGroups) const override;
  void appendValue(std::string &out) const override;

  // The existing occurrence of the first entry of that name.
  ZnSmartPtr<PmtMetadata> findChild(const ptstring<char> &name, std::uint32_t index) const;
  // findChild, else (with create) the model group's creation under its rules.
  ZnSmartPtr<PmtMetadata> getChild(const ptstring<char> &name, bool create, std::uint32_t index);
  // The first non-zero occurrence limit among the entries of that name.
  std::int32_t getOccurrenceCount(const ptstring<char> &name) const;

  ZnSmartPtr<PmtModelGroup> mModelGroup;
  // Every element entry of the group and its nested groups, in the order
  // the elements were added; the groups own the entries.
  std::vector<PmtElementEntry *> mEntries;

 private:
  void listKey(const ptstring<char> &key, bool create, PmtMetadataListIterator &into);
  void listAt(const ptstring<char> &name, std::uint32_t index, const ptstring<char> &rest, bool create,
              PmtMetadataListIterator &into);
  void listDeeply(const ptstring<char> &name, const PmtOccurrenceSet &set, bool create, PmtMetadataListIterator &into);
  void handleListKey(const ptstring<char> &key, bool create, std::int32_t mode, PmtMetadataListIterator &into);
  void removeKey(const ptstring<char> &key);
  void removeNamed(const ptstring<char> &name, const PmtOccurrenceSet &set);
};
