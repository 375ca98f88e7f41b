// The bindings of one schema-information file, handed out in document
// order. Construction parses the file; a file that cannot be read raises
// PmtError and leaves nothing behind.
#pragma once

#include <memory>

#include "PmtDefinitionBinding.h"

class PmtSchemaInfo {
 public:
  // An absent path is taken as the empty text.
  explicit PmtSchemaInfo(const char *path);

  // False, and nothing written, after the last binding.
  bool nextBinding(ptstring<char> &definitionFile, ptstring<char> &rootElementName, ptstring<char> &translationTable);

 private:
  std::unique_ptr<PmtDefinitionBinding> mHead;
  const PmtDefinitionBinding *mCursor;
};
