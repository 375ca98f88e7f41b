// Fills a metadata tree from an instance document. An outermost
// "PmtRootElement" starts at the tree's root; each element below moves to the child of that name,
// made when missing. The occurrences of an element that may occur several
// times are written as repeated elements of the plain name and read back
// in order: the n-th such element under a node is occurrence n - 1. An
// element the definition does not know skips its own subtree only.
//
// Attributes: "xsi:nil" marks a nillable node; a declared attribute takes
// the value; an undeclared one is kept on that node of this tree only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "PmtMetadata.h"
#include "PmtSAX2DefaultHandler.h"

class PmtXMLInstanceSAX2Handler : public PmtSAX2DefaultHandler {
 public:
  explicit PmtXMLInstanceSAX2Handler(const ZnSmartPtr<PmtMetadata> &root) : mRoot(root) {}

  void startElement(const ptstring<char> &localName, const PmtSAX2Attributes &attributes) override;
  void endElement(const ptstring<char> &localName) override;

  void setNilAttribute(const ptstring<char> &name, const std::u16string &value, PmtMetadata &node);
  void addUndeclaredAttribute(PmtMetadata &node, const ptstring<char> &name, const std::u16string &value);

  // A "PmtRootElement" was read into a tree.
  bool sawRoot() const { return mSawRoot; }

  ZnSmartPtr<PmtMetadata> mRoot;
  ZnSmartPtr<PmtMetadata> mCurrent;
  std::u16string mText;
  bool mOk = true;

 protected:
  void text(const char16_t *chars, std::size_t length) override;

 private:
  // The key of the child element `name` of the current node: with the next
  // occurrence index when the element may occur several times.
  ptstring<char> childKey(const ptstring<char> &name);

  bool mSawRoot = false;
  // Elements being skipped (an unknown element and what it holds).
  std::uint32_t mSkipDepth = 0;
  // Per open element: how many of each child name were read.
  std::vector<std::map<ptstring<char>, std::uint32_t>> mCounts;
};
