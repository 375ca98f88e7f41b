/*
 * Keeps a map from names to path handles and serves it under one lock. Each operation takes the
 * lock first and then does its map work inside orvGuard, so an exception from the map comes back
 * as an error while the lock is still held. Look-ups hand out further references, so a path found
 * can outlive its registry.
 */
#include "OrvProcessingPathMgr.h"

#include "DroskMutexLock.h"
#include "orvGuard.h"
#include "orvNoError.h"

namespace orv_processing_path_mgr {

const char *const kOrvProcessingPathMgrFile = "src/libPPM.orvane/OrvProcessingPathMgr";

}  // namespace orv_processing_path_mgr

using orv_processing_path_mgr::kOrvProcessingPathMgrFile;

OrvProcessingPathMgr::OrvProcessingPathMgr() = default;

// Gives up the registry's references while the object's members are all still alive.
OrvProcessingPathMgr::~OrvProcessingPathMgr() { paths.clear(); }

OrvErrorPtr OrvProcessingPathMgr::registerPath(const std::string &name, OrvProcessingPathPtr path) {
  DroskMutexLock held(&lock);
  return orvGuard({"OrvProcessingPathMgr::registerPath", kOrvProcessingPathMgrFile, __LINE__}, [&] {
    // emplace leaves an existing entry alone, so a second path under the same name is not stored,
    // and success is returned all the same.
    paths.emplace(name, path);
    return orvNoError;
  });
}

OrvErrorPtr OrvProcessingPathMgr::findPath(const std::string &name, OrvProcessingPathPtr &path) {
  DroskMutexLock held(&lock);
  return orvGuard({"OrvProcessingPathMgr::findPath", kOrvProcessingPathMgrFile, __LINE__}, [&] {
    const auto found = paths.find(name);
    // Assigned on a miss too, so that a handle left from an earlier look-up is not mistaken for a
    // match.
    path = found == paths.end() ? OrvProcessingPathPtr() : found->second;
    return orvNoError;
  });
}

OrvErrorPtr OrvProcessingPathMgr::getRegisteredPathNames(std::list<std::string> &names) {
  DroskMutexLock held(&lock);
  return orvGuard({"OrvProcessingPathMgr::getRegisteredPathNames", kOrvProcessingPathMgrFile, __LINE__}, [&] {
    names.clear();
    for (const auto &entry : paths) names.push_back(entry.first);
    return orvNoError;
  });
}
