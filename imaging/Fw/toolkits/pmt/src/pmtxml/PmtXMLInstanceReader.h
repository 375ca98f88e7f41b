// Reads one instance document from a borrowed stream into a new tree of
// the built-in definition, under the toolkit lock.
#pragma once

#include <istream>

#include "PmtMetadata.h"

class PmtXMLInstanceReader {
 public:
  explicit PmtXMLInstanceReader(std::istream &input);

  // True when the document held a "PmtRootElement" read into the tree; a
  // document that is not well-formed raises PmtError.
  bool parse();
  ZnSmartPtr<PmtMetadata> getRoot() const { return mRoot; }

 private:
  std::istream *mInput;
  bool mFromFile = false;
  ptstring<char> mPath;
  ZnSmartPtr<PmtMetadata> mRoot;
};
