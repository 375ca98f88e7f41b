/*
 * Loads noise tables and the rules that choose between them, then answers a scene context with a
 * shared table. Installing puts the table files into the engine cache first, checks a mapping
 * against that cache and only then makes its rules current. Selecting turns the context into a key
 * under one lock, looks that key up among the tables already handed out under another, and on a
 * miss copies the table out of the cache. Rules and handed-out tables are process-wide, so
 * installing has to succeed before selection can follow the installed rules.
 */
#include "OrvNoiseTableCapabilityImpl.h"

#include <map>
#include <vector>

#include "DroskMutex.h"
#include "DroskMutexLock.h"
#include "DroskProcessWide.h"
#include "OrvCache.h"
#include "OrvKeySelector.h"
#include "OrvNoiseTableDpi.h"
#include "OrvNoiseTableMappingDpi.h"
#include "orvEngineState.h"
#include "orvGuard.h"
#include "orvListFolder.h"
#include "orvNoError.h"
#include "orvWrapError.h"

namespace orv_noise_table_capability_impl {

const char *const kOrvNoiseTableCapabilityImplFile = "src\\libNoiseTable.orvane\\OrvNoiseTableCapabilityImpl";
const char *const kInitialize = "OrvNoiseTableCapabilityImpl::initialize";
const char *const kSelect = "OrvNoiseTableCapabilityImpl::selectNoiseTable";
const char *const kMappingName = "noiseTable.map";

// The rules and the tables handed out, each under its own lock.
struct Selection {
  DroskMutex selectorLock;
  OrvKeySelector selector;
  DroskMutex tableLock;
  // Entries are added here but not replaced or removed, so a key that has been served keeps its
  // table even if initialize runs again.
  std::map<std::string, OrvNoiseTablePtr> tables;
};

DroskProcessWide<Selection> selection;

OrvErrorPtr fail(std::uint32_t code, const char *function, const std::string &message, std::int32_t line) {
  return OrvError::createFromString(code, function, message, kOrvNoiseTableCapabilityImplFile, line);
}

OrvErrorPtr noCache(const char *function, std::int32_t line) {
  return fail(8, function, "Orvane cache does not exist.", line);
}

// Anything thrown is 1 "Caught exception.".
template <class Body>
OrvErrorPtr guarded(const char *function, Body &&body) {
  return orvGuardPlain({function, kOrvNoiseTableCapabilityImplFile, __LINE__}, false, body);
}

std::string pathIn(const std::string &folder, const std::string &name) {
  return !folder.empty() && folder.back() == '\\' ? folder + name : folder + "\\" + name;
}

}  // namespace orv_noise_table_capability_impl


// The scene is ignored, since selection works from the process-wide state and the context passed
// in.
OrvNoiseTableCapabilityImpl::OrvNoiseTableCapabilityImpl(const OrvScenePtr &) {}

OrvNoiseTableCapabilityImpl::~OrvNoiseTableCapabilityImpl() = default;

OrvErrorPtr OrvNoiseTableCapabilityImpl::initialize() {
  using orv_noise_table_capability_impl::kInitialize;
  return orv_noise_table_capability_impl::guarded(kInitialize, [&]() -> OrvErrorPtr {
    if (orvInstallFolder().empty()) return orv_noise_table_capability_impl::fail(8, kInitialize, "Can't find install directory!", __LINE__);
    std::string folder = orvParameterFolder("noiseTable");
    // Drops the path's last character, so the folder must not come back empty; pathIn puts a
    // separator in again where one is missing.
    folder.pop_back();
    return initialize(folder);
  });
}

OrvErrorPtr OrvNoiseTableCapabilityImpl::initialize(const std::string &folder) {
  using orv_noise_table_capability_impl::kInitialize;
  using orv_noise_table_capability_impl::pathIn;
  return orv_noise_table_capability_impl::guarded(kInitialize, [&]() -> OrvErrorPtr {
    if (orvEngineCache == nullptr) return orv_noise_table_capability_impl::noCache(kInitialize, __LINE__);
    std::vector<std::string> names, tables, mappings;
    if (orvListFolder(folder, names) != 0) return orv_noise_table_capability_impl::fail(8, kInitialize, "Can't open install directory!", __LINE__);
    for (const std::string &name : names) {
      // The last dot decides: a.b.tbl counts as a table, while a name without a dot or ending in
      // .TBL is passed over, as the comparison is case-sensitive.
      const auto dot = name.rfind('.');
      if (dot == std::string::npos) continue;
      const std::string extension = name.substr(dot + 1);
      if (extension == "tbl") tables.push_back(name);
      else if (extension == "map") mappings.push_back(name);
    }
    // Tables go in before any mapping because the mapping's keys are looked up in the cache below.
    // The first failure ends the run, and tables installed up to then are not taken out again.
    for (const std::string &name : tables) {
      OrvNoiseTableDpi dpi(pathIn(folder, name));
      if (OrvErrorPtr error = installDpi(dpi, dpi.table.getKey(), name); error != orvNoError)
        return orvWrapError(error, kInitialize);
    }
    for (const std::string &name : mappings) {
      OrvNoiseTableMappingDpi mapping(pathIn(folder, name));
      if (mapping.declaredKey() != orv_noise_table_capability_impl::kMappingName) continue;
      if (OrvErrorPtr error = installDpi(mapping, orv_noise_table_capability_impl::kMappingName, name);
          error != orvNoError)
        return orvWrapError(error, kInitialize);
      // The checks run on a local copy, so a mapping that fails one leaves the rules in force
      // unchanged.
      OrvKeySelector rules(mapping.selector);
      std::vector<std::string> keys;
      if (OrvErrorPtr error = rules.getKeys(keys); error != orvNoError) return orvWrapError(error, kInitialize);
      OrvNoiseTableDpi scratch;
      for (const std::string &key : keys)
        if (orvEngineCache->getByKey(key, scratch) != orvNoError)
          return orv_noise_table_capability_impl::fail(8, kInitialize, "NoiseTableMapping key '" + key + "' not found in cache.", __LINE__);
      std::string defaultKey;
      // A freshly made context must still yield a key, so a mapping without a default is refused
      // here rather than at a later selection.
      if (OrvErrorPtr error = rules.selectKey(OrvSceneContextPtr(new OrvSceneContext()), defaultKey);
          error != orvNoError)
        return orvWrapError(error, kInitialize);
      if (defaultKey.empty()) return orv_noise_table_capability_impl::fail(8, kInitialize, "The mapping table has no default key.", __LINE__);
      orv_noise_table_capability_impl::Selection &state = orv_noise_table_capability_impl::selection.get();
      // Held only for the swap, so selections are not kept waiting during the checks. The return
      // below ends the loop: the first mapping to pass is used and later ones are not read.
      DroskMutexLock held(&state.selectorLock);
      state.selector = rules;
      return orvNoError;
    }
    return orv_noise_table_capability_impl::fail(8, kInitialize, "Could not find the default mapping DPI ('noiseTable.map').", __LINE__);
  });
}

// The key is taken by value because an empty one is filled in from the file name. The DPI's own
// status is looked at first, so one that reports an error never reaches the cache.
OrvErrorPtr OrvNoiseTableCapabilityImpl::installDpi(OrvDPI &dpi, std::string key, const std::string &fileName) {
  const char *const function = "OrvNoiseTableCapabilityImpl::installDpi";
  return orv_noise_table_capability_impl::guarded(function, [&]() -> OrvErrorPtr {
    if (const OrvErrorPtr status = dpi.getError(); status != orvNoError) return orvWrapError(status, function);
    if (key.empty())
      if (OrvErrorPtr error = generateKey(fileName, key); error != orvNoError) return error;
    if (orvEngineCache == nullptr) return orv_noise_table_capability_impl::noCache(function, __LINE__);
    OrvCacheToken token = OrvInvalidToken;
    if (OrvErrorPtr error = orvEngineCache->putByKey(token, key, dpi); error != orvNoError)
      return orvWrapError(error, function);
    return orvNoError;
  });
}

// Keeps the name from the first "noiseTable" onward, extension included: in x_noiseTableA.tbl the
// match is at 2 and the key becomes noiseTableA.tbl.
OrvErrorPtr OrvNoiseTableCapabilityImpl::generateKey(const std::string &fileName, std::string &key) {
  const char *const function = "OrvNoiseTableCapabilityImpl::generateKey";
  return orv_noise_table_capability_impl::guarded(function, [&]() -> OrvErrorPtr {
    const auto at = fileName.find("noiseTable");
    if (at == std::string::npos)
      return orv_noise_table_capability_impl::fail(1, function, "Couldn't find 'noiseTable' prefix in DPI filename '" + fileName + "'.", __LINE__);
    key = fileName.substr(at);
    return orvNoError;
  });
}

OrvErrorPtr OrvNoiseTableCapabilityImpl::selectNoiseTableKey(const OrvSceneContextPtr &context, std::string &key) {
  const char *const function = "OrvNoiseTableCapabilityImpl::selectNoiseTableKey";
  return orv_noise_table_capability_impl::guarded(function, [&]() -> OrvErrorPtr {
    orv_noise_table_capability_impl::Selection &state = orv_noise_table_capability_impl::selection.get();
    DroskMutexLock held(&state.selectorLock);
    return state.selector.selectKey(context, key);
  });
}

OrvErrorPtr OrvNoiseTableCapabilityImpl::selectNoiseTable(const OrvSceneContextPtr &context, OrvNoiseTablePtr &table) {
  using orv_noise_table_capability_impl::kSelect;
  return orv_noise_table_capability_impl::guarded(kSelect, [&]() -> OrvErrorPtr {
    std::string key;
    if (OrvErrorPtr error = selectNoiseTableKey(context, key); error != orvNoError) return orvWrapError(error, kSelect);
    if (key.empty()) return orv_noise_table_capability_impl::fail(8, kSelect, "Couldn't find key '" + key + "' in mapping table.", __LINE__);
    orv_noise_table_capability_impl::Selection &state = orv_noise_table_capability_impl::selection.get();
    {
      DroskMutexLock held(&state.tableLock);
      const auto found = state.tables.find(key);
      if (found != state.tables.end()) {
        table = found->second;
        return orvNoError;
      }
    }
    // Read and copied without the lock: a slow first read of one key holds
    // no caller of another key.
    if (orvEngineCache == nullptr) return orv_noise_table_capability_impl::noCache(kSelect, __LINE__);
    OrvNoiseTableDpi scratch;
    if (OrvErrorPtr error = orvEngineCache->getByKey(key, scratch); error != orvNoError)
      return orvWrapError(error, kSelect);
    // The scratch object ends with this call, so the table to be shared needs values of its own.
    const OrvNoiseTablePtr copy = scratch.table.dup();
    if (!copy) return orv_noise_table_capability_impl::fail(202, kSelect, "Failed in 'OrvNoiseTable::dup()'.", __LINE__);
    // If two callers miss the same key, both make a copy; the second emplace finds the first's
    // entry and returns that, and the second copy is dropped.
    DroskMutexLock held(&state.tableLock);
    // A caller that entered the key meanwhile keeps its entry; every caller
    // gets the one table of the map.
    table = state.tables.emplace(key, copy).first->second;
    return orvNoError;
  });
}

// Writes the current rules but not the tables handed out. The selector lock is held while
// streaming, so a slow stream delays selections and a swap of rules.
std::ostream &OrvNoiseTableCapabilityImpl::print(std::ostream &stream) {
  stream << "OrvNoiseTableCapabilityImpl:\n";
  orv_noise_table_capability_impl::Selection &state = orv_noise_table_capability_impl::selection.get();
  DroskMutexLock held(&state.selectorLock);
  return stream << state.selector;
}
