#include "pmtLoadDefinitionBinding.h"

#include "PmtDefinitionLoader.h"
#include "pmtQueueTranslationTable.h"

bool pmtLoadDefinitionBinding(const ptstring<char> &definitionFile, const ptstring<char> &rootElementName,
                              const ptstring<char> &translationTable) {
  bool built = false;
  try {
    built = PmtDefinitionLoader(definitionFile).load(rootElementName);
  } catch (...) {
    pmtQueueTranslationTable(translationTable, ptstring<char>());
    throw;
  }
  pmtQueueTranslationTable(translationTable, ptstring<char>());
  return built;
}
