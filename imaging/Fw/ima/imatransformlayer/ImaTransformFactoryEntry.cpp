#include "ImaTransformFactoryEntry.h"

#include <cstring>

ImaTransformRegistryEntry *findTransformByShortName(const char *shortName) {
  const std::vector<ImaTransformRegistryEntry *> *entries = ImaTransformRegistryEntry::table();
  if (entries == nullptr || shortName == nullptr) return nullptr;
  for (ImaTransformRegistryEntry *entry : *entries)
    if (entry->getShortName() != nullptr && std::strcmp(entry->getShortName(), shortName) == 0) return entry;
  return nullptr;
}
