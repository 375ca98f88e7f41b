// Writes a metadata tree as an instance document, and reads one into a new
// tree or merges it into a given one.
//
// The document: the declaration, then one element per node, each start
// tag, leaf and composite end tag on its own line (a line feed and one TAB
// per level; nothing after the last end tag). Leaves are written whole
// with their value text; composites with their present attributes, written
// only when they hold a value or an attribute. The occurrences of an
// element that may occur several times are repeated elements of the plain
// name, in index order up to the first missing one. Text is UTF-8 with
// "&", "<" (and a ">" closing "]]") escaped, and in attribute values the
// quote and the white space that the reader would otherwise normalise;
// characters XML cannot carry are left out. Attributes are written under
// the names the node holds them by; a nil marker is "xsi:nil", and an
// element with such a name declares the schema instance namespace.
#pragma once

#include <istream>
#include <map>
#include <ostream>

#include "PmtMetadata.h"

class PmtLogicalInstanceInterpreter {
 public:
  // A new tree of the built-in definition, for reading.
  PmtLogicalInstanceInterpreter();
  // The tree to write.
  explicit PmtLogicalInstanceInterpreter(const ZnSmartPtr<PmtMetadata> &root);
  virtual ~PmtLogicalInstanceInterpreter() = default;

  // On success the tree read becomes the root.
  bool readDocument(std::istream &input);
  ZnSmartPtr<PmtMetadata> getRoot() const { return mRoot; }
  // The root replaces a given root tree; a given sub-tree takes the values
  // of the nodes the root holds at the same paths (occurrence indexes
  // included), and gains no node.
  ZnSmartPtr<PmtMetadata> mergeInto(const ZnSmartPtr<PmtMetadata> &given);
  void writeDocument(std::ostream &output);
  // Trees of one definition only: the first tree checked binds it.
  bool checkDefinition(const ZnSmartPtr<PmtMetadata> &tree);
  ptstring<char> namespaceURI(const ptstring<char> &prefix) const;

 private:
  void writeElement(std::ostream &output, PmtMetadata &node, const std::string &prefix);

  ZnSmartPtr<PmtMetadata> mRoot;
  std::map<ptstring<char>, ptstring<char>> mNamespaces;
  ptstring<char> mCurrentPrefix;
  const void *mBoundDefinition = nullptr;
  bool mBound = false;
};
