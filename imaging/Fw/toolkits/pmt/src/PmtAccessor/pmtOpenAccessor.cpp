/*
 * Keeps a process-wide map of prototype accessors and opens a file with a new accessor made by the
 * first prototype that recognises its name. Registering changes the map under its lock. Opening
 * holds the lock just long enough to copy the map, then asks, creates and opens without it.
 */
#include "pmtOpenAccessor.h"

#include <map>

#include "DroskMutex.h"
#include "DroskMutexLock.h"
#include "DroskProcessWide.h"
#include "PmtExifAccessor.h"
#include "PmtTiffAccessor.h"

namespace pmt_open_accessor {

struct Registry {
  Registry() {
    prototypes[1] = ZnSmartPtr<PmtAccessor>(new PmtExifAccessor());
    prototypes[3] = ZnSmartPtr<PmtAccessor>(new PmtTiffAccessor());
  }
  DroskMutex lock;
  std::map<std::int32_t, ZnSmartPtr<PmtAccessor>> prototypes;
};

DroskProcessWide<Registry> registry;

}  // namespace pmt_open_accessor

bool pmtRegisterAccessor(std::int32_t id, const ZnSmartPtr<PmtAccessor> &prototype) {
  pmt_open_accessor::Registry &registry = pmt_open_accessor::registry.get();
  DroskMutexLock hold(&registry.lock);
  // emplace keeps an existing prototype, so a taken id gives false.
  return registry.prototypes.emplace(id, prototype).second;
}

ZnSmartPtr<PmtAccessor> pmtOpenAccessor(const char *path, std::int32_t mode) {
  pmt_open_accessor::Registry &registry = pmt_open_accessor::registry.get();
  std::map<std::int32_t, ZnSmartPtr<PmtAccessor>> prototypes;
  {
    DroskMutexLock hold(&registry.lock);
    // Working on a copy lets canOpen and open take their time without blocking a registration.
    prototypes = registry.prototypes;
  }
  const ptstring<char> name = path == nullptr ? ptstring<char>() : ptstring<char>(path);
  for (const auto &known : prototypes) {
    if (known.second.isNull() || !known.second->canOpen(name)) continue;
    ZnSmartPtr<PmtAccessor> accessor = known.second->create();
    // The first kind that recognises the file decides: when its open fails, later ids are not
    // tried.
    if (accessor.isNull() || !accessor->open(path, mode)) return ZnSmartPtr<PmtAccessor>();
    return accessor;
  }
  return ZnSmartPtr<PmtAccessor>();
}

ZnSmartPtr<PmtAccessor> pmtFindMetadata(const char *path, std::int32_t mode) { return pmtOpenAccessor(path, mode); }
