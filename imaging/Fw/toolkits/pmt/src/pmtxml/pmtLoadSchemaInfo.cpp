#include "pmtLoadSchemaInfo.h"

#include "DroskMutexLock.h"
#include "PmtSchemaInfo.h"
#include "pmtLoadDefinitionBinding.h"
#include "pmtLoadedDefinitionFiles.h"
#include "pmtToolkitLock.h"

std::int32_t pmtLoadSchemaInfo(const char *path) {
  DroskMutexLock hold(&pmtToolkitLock());
  PmtSchemaInfo info(path);
  ptstring<char> definitionFile, rootElementName, translationTable;
  if (!info.nextBinding(definitionFile, rootElementName, translationTable)) return -1;
  if (pmtLoadedDefinitionFiles().count(definitionFile) != 0) return 0;
  // The first binding's file stands for the whole schema-information file.
  const ptstring<char> first = definitionFile;
  std::int32_t built = 0;
  do {
    if (pmtLoadDefinitionBinding(definitionFile, rootElementName, translationTable)) ++built;
  } while (info.nextBinding(definitionFile, rootElementName, translationTable));
  pmtLoadedDefinitionFiles().insert(first);
  return built;
}
