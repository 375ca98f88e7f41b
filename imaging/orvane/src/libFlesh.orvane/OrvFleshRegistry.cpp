/*
 * Keeps belief networks and 3-D tables in two maps behind one mutex, in a single process-wide
 * object. The finders fill the caller's output while the lock is held and leave it untouched on a
 * miss; the savers replace what the key held before.
 */
#include "OrvFleshRegistry.h"

#include "DroskMutexLock.h"
#include "DroskProcessWide.h"

namespace orv_flesh_registry {

DroskProcessWide<OrvFleshRegistry> registry;

}  // namespace orv_flesh_registry

OrvFleshRegistry &OrvFleshRegistry::instance() { return orv_flesh_registry::registry.get(); }

bool OrvFleshRegistry::findBnTree(const std::string &key, std::shared_ptr<const BnTree> &network) {
  DroskMutexLock held(&lock);
  const auto found = networks.find(key);
  if (found == networks.end()) return false;
  network = found->second;
  return true;
}

bool OrvFleshRegistry::find3DLut(const std::string &key, Iem3DLut &table) {
  DroskMutexLock held(&lock);
  const auto found = tables.find(key);
  if (found == tables.end()) return false;
  table = found->second;
  return true;
}

void OrvFleshRegistry::saveBnTree(const std::string &key, std::shared_ptr<const BnTree> network) {
  DroskMutexLock held(&lock);
  networks[key] = std::move(network);
}

void OrvFleshRegistry::save3DLut(const std::string &key, const Iem3DLut &table) {
  DroskMutexLock held(&lock);
  tables[key] = table;
}

void OrvFleshRegistry::clear() {
  // One hold of the lock covers both maps, so no save can slip in between.
  DroskMutexLock held(&lock);
  networks.clear();
  tables.clear();
}
