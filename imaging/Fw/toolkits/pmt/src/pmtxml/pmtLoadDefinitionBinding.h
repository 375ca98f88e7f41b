// Loads one binding: builds the definition file's root element and queues
// its translation table (when one is named, whether or not the build
// succeeded). Answers whether the build succeeded.
#pragma once

#include "ptstring.h"

bool pmtLoadDefinitionBinding(const ptstring<char> &definitionFile, const ptstring<char> &rootElementName,
                              const ptstring<char> &translationTable);
