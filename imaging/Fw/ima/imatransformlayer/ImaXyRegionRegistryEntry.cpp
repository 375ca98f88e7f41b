/*
 * Each entry adds itself to one process-wide list when built and takes itself out when destroyed,
 * so the list points to living entries and owns none of them.
 */
#include "ImaXyRegionRegistryEntry.h"

#include <algorithm>

namespace ima_xy_region_registry_entry {

// Filled by static initialisation; a plain pointer needs no start-up code.
std::vector<ImaXyRegionRegistryEntry *> *registry = nullptr;

}  // namespace ima_xy_region_registry_entry

ImaXyRegionRegistryEntry::ImaXyRegionRegistryEntry(const char *name_) : name(name_) {
  using ima_xy_region_registry_entry::registry;
  if (registry == nullptr) registry = new std::vector<ImaXyRegionRegistryEntry *>();
  registry->push_back(this);
}

ImaXyRegionRegistryEntry::~ImaXyRegionRegistryEntry() {
  using ima_xy_region_registry_entry::registry;
  if (registry == nullptr) return;
  auto found = std::find(registry->begin(), registry->end(), this);
  if (found != registry->end()) registry->erase(found);
  // The last entry frees the list, and a later constructor would make it again.
  if (registry->empty()) {
    delete registry;
    registry = nullptr;
  }
}

const std::vector<ImaXyRegionRegistryEntry *> *ImaXyRegionRegistryEntry::table() {
  return ima_xy_region_registry_entry::registry;
}
