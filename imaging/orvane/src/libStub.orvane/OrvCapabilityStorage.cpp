/*
 * Keeps capabilities in a map by name, with one mutex held across each lookup or insertion. Both
 * registering methods rely on emplace leaving an existing entry alone, so the first one stored
 * under a name wins. The walk methods only hand out map iterators and do not touch the mutex.
 */
#include "OrvCapabilityStorage.h"

#include "DroskMutexLock.h"
#include "orvGuard.h"
#include "orvNoError.h"

namespace orv_capability_storage {

const char *const kOrvCapabilityStorageFile = "src/libStub.orvane/OrvCapabilityStorage";

}  // namespace orv_capability_storage

using orv_capability_storage::kOrvCapabilityStorageFile;

OrvCapabilityStorage::OrvCapabilityStorage() = default;

OrvCapabilityStorage::~OrvCapabilityStorage() { entries.clear(); }

OrvErrorPtr OrvCapabilityStorage::findCapability(const std::string &name, OrvCapabilityPtr &capability) {
  DroskMutexLock held(&lock);
  return orvGuardContainer({"OrvCapabilityStorage::findCapability", kOrvCapabilityStorageFile, __LINE__}, [&] {
    const auto found = entries.find(name);
    // A missing name overwrites the caller's pointer with null, so an old value cannot pass for a
    // hit.
    capability = found == entries.end() ? OrvCapabilityPtr() : found->second;
    return orvNoError;
  });
}

OrvErrorPtr OrvCapabilityStorage::registerCapability(const std::string &name, OrvCapabilityPtr capability) {
  DroskMutexLock held(&lock);
  return orvGuardContainer({"OrvCapabilityStorage::registerCapability", kOrvCapabilityStorageFile, __LINE__}, [&] {
    entries.emplace(name, capability);
    return orvNoError;
  });
}

OrvErrorPtr OrvCapabilityStorage::registerOrFind(const std::string &name, OrvCapabilityPtr &capability) {
  DroskMutexLock held(&lock);
  return orvGuardContainer({"OrvCapabilityStorage::registerCapability", kOrvCapabilityStorageFile, __LINE__}, [&] {
    // emplace returns the entry under the name, new or old. If A is stored and a caller brings B,
    // the caller leaves with A.
    capability = entries.emplace(name, capability).first->second;
    return orvNoError;
  });
}

OrvErrorPtr OrvCapabilityStorage::begin(Position &position) const {
  position = entries.begin();
  return orvNoError;
}

OrvErrorPtr OrvCapabilityStorage::end(Position &position) const {
  position = entries.end();
  return orvNoError;
}
