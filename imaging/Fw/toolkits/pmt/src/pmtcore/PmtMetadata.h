// A node of a metadata tree: name, type, parent link, attributes and
// occurrence index. Leaves are typed values (PmtMetadataT), inner nodes
// composites (PmtCompositeMetadata), the top a PmtRootMetadata.
//
// Counted references point downwards only; the parent link is a plain
// pointer, so callers keep the root referenced while they use its nodes.
// A tree is used by one thread at a time; counts change atomically.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "PmtMetadataListIterator.h"
#include "PmtTypes.h"
#include "ZnSmartPtr.h"
#include "ptstring.h"

class PmtMdVisitorImpl;
class PmtMetadataVisitor;

class PmtMetadata : public ZnRefCount<ZnMutex> {
 public:
  PmtMetadata(const ptstring<char> &name, const ptstring<char> &typeName, std::int32_t typeCode);
  PmtMetadata(const ptstring<char> &name, const ptstring<char> &typeName, std::int32_t typeCode,
              const ptstring<char> &nillable);
  // Copies share the attributes; the count starts at 0, the parent link is
  // empty or the given node.
  PmtMetadata(const PmtMetadata &source);
  PmtMetadata(const PmtMetadata &source, PmtMetadata *parent);
  PmtMetadata &operator=(const PmtMetadata &) = delete;
  virtual ~PmtMetadata();

  virtual const ptstring<char> &getDefinitionKey() const;
  virtual PmtElementPrototypes *getElementPrototypes() const;
  virtual PmtAttributePrototypes *getAttributePrototypes() const;

  // Only names with an entry (allowed by the definition) ever answer an
  // attribute; an empty entry is filled from its prototype when create is set.
  virtual ZnSmartPtr<PmtAttribute> getAttribute(const ptstring<char> &name, bool create);
  // Adds the pair only when the name has no entry yet.
  virtual void addAttribute(const ptstring<char> &name, const ZnSmartPtr<PmtAttribute> &attribute);
  virtual PmtAttributeMap getAttributes(bool instantiate);
  virtual void removeAttribute(const ptstring<char> &name);
  virtual void removeAllAttributes();

  // The queries; a node that is not a composite answers nothing.
  virtual ZnSmartPtr<PmtMetadata> getMetadata(const ptstring<char> &key, bool create);
  virtual PmtMetadataListIterator getMetadataList(const PmtKeyList &keys, bool create, std::int32_t mode);
  virtual PmtMetadataListIterator getMetadataList(const ptstring<char> &key, bool create, std::int32_t mode);
  virtual void removeMetadata(const PmtKeyList &keys, std::int32_t mode);
  virtual void removeMetadata(const ptstring<char> &key, std::int32_t mode);

  virtual std::u16string getValueText() const;
  // The base ignores the text but marks the value set.
  virtual void setValueText(const std::u16string &text);

  virtual ZnSmartPtr<PmtMetadata> cloneWithParent(PmtMetadata *parent) const = 0;
  // A new node without parent; the caller takes it into a counted reference.
  virtual PmtMetadata *clone() const = 0;

  // "{" type name "," path or name "," value "}".
  std::ostream &printBrief(std::ostream &stream, bool withPath) const;
  std::string briefText(bool withPath) const;
  virtual bool isComposite() const;
  virtual void acceptImpl(PmtMdVisitorImpl *visitor);
  virtual void accept(PmtMetadataVisitor *visitor);
  // Debug print on the standard output.
  virtual void show(bool withAddress, std::int32_t indent, bool withGroups) const;
  virtual bool isValid() const;
  virtual void addFacet(const ptstring<char> &name, const PmtValueTexts &values, bool fixed);
  virtual bool isValueSet() const;
  // The value's text form (a composite: its children's values back to back).
  std::ostream &writeValue(std::ostream &stream) const;
  virtual void appendValue(std::string &out) const = 0;

  // The name, with "[n]" when with-index is set and the element may occur
  // several times.
  ptstring<char> getOccurrenceName(bool withIndex) const;
  // The dotted path below the root; the root's own path is its name.
  ptstring<char> getPath(bool withIndex) const;
  ptstring<char> getTypeName() const;
  void showAttributes(std::int32_t indent) const;

  PmtMetadata *mParent = nullptr;
  ptstring<char> mName;
  ptstring<char> mTypeName;
  std::int32_t mTypeCode;
  ptstring<char> mNillable;
  bool mValueSet = false;
  PmtAttributeMap mAttributes;
  std::uint32_t mOccurrence = 1;
  bool mMultiple = false;
  const char *mBrief = nullptr;
  const char *mDetail = nullptr;
};

// The address as a stream writes a pointer ("0x..."), for the debug prints.
std::string pmtAddressText(const void *address);
