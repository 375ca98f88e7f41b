// An element of a model group: its definition's path and occurrence limits,
// and the occurrences made for it. createElement picks the kind: one
// instance at most (minimum 0 or 1, maximum exactly 1) or a row of them.
#pragma once

#include <cstdint>
#include <string>

#include "PmtMetadata.h"
#include "ZnSmartPtr.h"
#include "ptstring.h"

class PmtCompositeMetadata;

class PmtElement : public ZnRefCount<ZnMutex> {
 public:
  static constexpr std::int32_t kUnbounded = 0x7FFFFFFF;

  PmtElement(const ptstring<char> &path, std::int32_t minOccurs, std::int32_t maxOccurs,
             const ptstring<char> &nillable)
      : mPath(path), mMinOccurs(minOccurs), mMaxOccurs(maxOccurs), mNillable(nillable) {}
  PmtElement(const PmtElement &source)
      : ZnRefCount<ZnMutex>(),
        mPath(source.mPath),
        mMinOccurs(source.mMinOccurs),
        mMaxOccurs(source.mMaxOccurs),
        mNillable(source.mNillable) {}
  PmtElement &operator=(const PmtElement &) = delete;
  virtual ~PmtElement() = default;

  virtual ZnSmartPtr<PmtMetadata> getOccurrence(std::uint32_t index, bool create, PmtCompositeMetadata *owner) = 0;
  virtual void removeOccurrence(std::uint32_t index) = 0;
  virtual void removeAllOccurrences() = 0;
  virtual std::int32_t getOccurrenceLimit() const = 0;
  virtual bool isEmpty() const = 0;
  virtual ZnSmartPtr<PmtElement> cloneFor(PmtCompositeMetadata *owner) const = 0;
  virtual void appendValue(std::string &out) const = 0;
  virtual void acceptImpl(PmtMdVisitorImpl *visitor) = 0;
  virtual void accept(PmtMetadataVisitor *visitor) = 0;
  // The rest of the line that the composite or group began, and the
  // occurrences.
  virtual void show(bool withAddress, std::int32_t indent) const = 0;

  // A new node for occurrence `index`, cloned from the prototype registered
  // under mPath; empty without a dictionary or a prototype.
  ZnSmartPtr<PmtMetadata> instantiateOccurrence(PmtCompositeMetadata *owner, std::uint32_t index) const;

  ptstring<char> mPath;
  std::int32_t mMinOccurs;
  std::int32_t mMaxOccurs;
  ptstring<char> mNillable;
};

ZnSmartPtr<PmtElement> createElement(const ptstring<char> &path, std::int32_t minOccurs, std::int32_t maxOccurs,
                                     const ptstring<char> &nillable);

// An element entry of a group: the element's name and the element.
struct PmtElementEntry {
  ptstring<char> name;
  ZnSmartPtr<PmtElement> element;
};
