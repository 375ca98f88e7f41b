#include "ImaTransformRegistryEntry.h"

#include <algorithm>
#include <cstring>

namespace ima_transform_registry_entry {

// Filled by static initialisation on one thread and read afterwards without
// a lock; a plain pointer, so it needs no start-up code of its own.
std::vector<ImaTransformRegistryEntry *> *registry = nullptr;

}  // namespace ima_transform_registry_entry

ImaTransformRegistryEntry::ImaTransformRegistryEntry(const char *className, const char *shortName_)
    : shortName(shortName_) {
  using ima_transform_registry_entry::registry;
  if (registry == nullptr) registry = new std::vector<ImaTransformRegistryEntry *>();
  // The entry's own className() cannot be called while it is being built;
  // the name passed in is the one it answers.
  auto place = std::find_if(registry->begin(), registry->end(), [&](ImaTransformRegistryEntry *entry) {
    return std::strcmp(className, entry->className()) < 0;
  });
  registry->insert(place, this);
}

ImaTransformRegistryEntry::~ImaTransformRegistryEntry() {
  using ima_transform_registry_entry::registry;
  if (registry == nullptr) return;
  auto found = std::find(registry->begin(), registry->end(), this);
  if (found == registry->end()) return;
  registry->erase(found);
  if (registry->empty()) {
    delete registry;
    registry = nullptr;
  }
}

const std::vector<ImaTransformRegistryEntry *> *ImaTransformRegistryEntry::table() {
  return ima_transform_registry_entry::registry;
}

ImaTransformRegistryEntry *findTransformRegistryEntry(const char *className) {
  const auto *entries = ima_transform_registry_entry::registry;
  if (entries == nullptr || className == nullptr) return nullptr;
  for (ImaTransformRegistryEntry *entry : *entries)
    if (std::strcmp(entry->className(), className) == 0) return entry;
  return nullptr;
}
