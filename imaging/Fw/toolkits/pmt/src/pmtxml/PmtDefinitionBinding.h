// One binding of a schema-information file: a definition file, the root
// element to build from it and its translation table (empty for none).
// The bindings of one file form a list; destroying a binding destroys the
// ones after it.
#pragma once

#include <memory>

#include "ptstring.h"

class PmtDefinitionBinding {
 public:
  PmtDefinitionBinding() = default;
  PmtDefinitionBinding(const PmtDefinitionBinding &) = delete;
  PmtDefinitionBinding &operator=(const PmtDefinitionBinding &) = delete;
  // Unlinks the rest one by one, so a long list needs no deep recursion.
  ~PmtDefinitionBinding();

  ptstring<char> definitionFile;
  ptstring<char> rootElementName;
  ptstring<char> translationTable;
  std::unique_ptr<PmtDefinitionBinding> next;
};
