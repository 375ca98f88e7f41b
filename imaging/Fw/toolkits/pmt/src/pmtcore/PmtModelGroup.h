// A group of a composite's content, as a definition's sequence or choice:
// the elements that occur directly in it and the groups nested in it. The
// group decides whether a child may be created (a choice admits one
// alternative at a time) and creates it on demand.
#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "PmtElement.h"
#include "ZnSmartPtr.h"

class PmtCompositeMetadata;

class PmtModelGroup : public ZnRefCount<ZnMutex> {
 public:
  explicit PmtModelGroup(PmtCompositeMetadata *owner) : mOwner(owner) {}
  // The source's elements (with their occurrences) and nested groups,
  // cloned for the owner; the owner's entry list gains the new entries.
  PmtModelGroup(const PmtModelGroup &source, PmtCompositeMetadata *owner);
  PmtModelGroup &operator=(const PmtModelGroup &) = delete;
  virtual ~PmtModelGroup() = default;

  virtual ZnSmartPtr<PmtModelGroup> cloneFor(PmtCompositeMetadata *owner) const = 0;
  virtual bool accepts(const ptstring<char> &name) = 0;
  virtual const char *getKind() const = 0;

  void addElement(const ptstring<char> &name, const ptstring<char> &path, const std::int32_t &minOccurs,
                  const std::int32_t &maxOccurs, const ptstring<char> &nillable);
  // The nested group takes this group's owner.
  void addGroup(const ZnSmartPtr<PmtModelGroup> &group);
  PmtElementEntry *findEntry(const ptstring<char> &name);
  // The alternative that holds the name: own entries first, then the nested
  // groups, each standing for every name it holds; -1 when none.
  std::int32_t indexOf(const ptstring<char> &name) const;
  ZnSmartPtr<PmtModelGroup> getGroupAt(std::int32_t index) const;
  // Whether an alternative other than `skip` (-1: none skipped) has an
  // instance.
  bool hasOtherBranch(std::int32_t skip) const;
  ZnSmartPtr<PmtMetadata> createChild(const ptstring<char> &name, std::uint32_t index);
  bool removeOccurrence(const ptstring<char> &name, std::uint32_t index);
  void show(bool withAddress, std::int32_t indent, bool withGroups) const;

  PmtCompositeMetadata *mOwner;
  std::vector<ZnSmartPtr<PmtModelGroup>> mGroups;
  // A list, so the owner's pointers into it stay valid as it grows.
  std::list<PmtElementEntry> mElements;

 private:
  bool holds(const ptstring<char> &name) const;
  void setOwner(PmtCompositeMetadata *owner);
};
