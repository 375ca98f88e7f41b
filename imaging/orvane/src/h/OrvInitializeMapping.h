// How a capability with a family of parameter files installs them and picks
// one per scene. `initialize` reads every ".dpi" file of the capability's
// folder into the engine's cache (each under the key it declares, or its
// name from the capability's prefix on), takes the ".map" file whose key is
// the mapping name, checks that every key of its rules is installed and
// that an empty scene still gets a key, and hands its rules to the
// capability's key selector. `selectDpi` then fills a parameter file for a
// scene from the cache.
//
// D is the capability's parameter-file class: an OrvDPI with a constructor
// from a path that reads the file (a failure left in its status), a
// default constructor and `declaredKey()` (empty without a key line).
#pragma once

#include <string>
#include <vector>

#include "DroskMutex.h"
#include "DroskMutexLock.h"
#include "OrvCache.h"
#include "OrvKeySelector.h"
#include "OrvMappingDpi.h"
#include "OrvSceneContext.h"
#include "orvEngineState.h"
#include "orvGuard.h"
#include "orvListFolder.h"
#include "orvNoError.h"
#include "orvPropagateError.h"

namespace orv_initialize_mapping {

inline const char *const kOrvInitializeMappingFile = "src/h/OrvInitializeMapping";

inline OrvErrorPtr mappingFailure(std::uint32_t code, const char *function, const std::string &message,
                                  std::int32_t line) {
  return OrvError::createFromString(code, function, message, kOrvInitializeMappingFile, line);
}

inline OrvErrorPtr noCache(const char *function, std::int32_t line) {
  return mappingFailure(8, function, "Orvane cache does not exist.", line);
}

// The folder, a backslash unless it ends with one, and the name.
inline std::string pathIn(const std::string &folder, const std::string &name) {
  return !folder.empty() && folder.back() == '\\' ? folder + name : folder + "\\" + name;
}

// The folder's ".dpi" and ".map" names (the text after the last dot,
// exactly), each list in byte order (orvListFolder) so that which of two
// files with one key wins, and which of several mapping files is taken, does
// not depend on the order in which the system lists them.
inline OrvErrorPtr listFolder(const std::string &folder, std::vector<std::string> &parameterFiles,
                              std::vector<std::string> &mappingFiles) {
  const char *const function = "OrvInitializeMapping::initialize";
  std::vector<std::string> names;
  int listed = 0;
  const OrvErrorPtr error = orvGuard({function, kOrvInitializeMappingFile, 250}, [&]() -> OrvErrorPtr {
    listed = orvListFolder(folder, names);
    for (const std::string &entry : names) {
      const auto dot = entry.rfind('.');
      if (dot == std::string::npos) continue;
      const std::string extension = entry.substr(dot + 1);
      if (extension == "dpi")
        parameterFiles.push_back(entry);
      else if (extension == "map")
        mappingFiles.push_back(entry);
    }
    return orvNoError;
  });
  if (error == orvNoError && listed != 0)
    return mappingFailure(8, function, "Can't open install directory '" + folder + "'", 188);
  return error;
}

}  // namespace orv_initialize_mapping

template <class D>
class OrvInitializeMapping {
 public:
  static OrvErrorPtr initialize(const std::string &folder, const std::string &mappingName, const std::string &prefix,
                                OrvKeySelector &keySelector) {
    using namespace orv_initialize_mapping;
    const char *const function = "OrvInitializeMapping::initialize";
    if (orvEngineCache == nullptr) return noCache(function, 173);
    std::vector<std::string> parameterFiles;
    std::vector<std::string> mappingFiles;
    if (OrvErrorPtr listed = listFolder(folder, parameterFiles, mappingFiles); listed != orvNoError) return listed;
    return orvGuard({function, kOrvInitializeMappingFile, 436}, [&]() -> OrvErrorPtr {
      D scratch;
      for (const std::string &name : parameterFiles) {
        const std::string path = pathIn(folder, name);
        D dpi(path);
        std::string key = dpi.declaredKey();
        const OrvErrorPtr installed = installDpi(&dpi, name, prefix, key);
        if (installed != orvNoError) {
          orvAddContext(installed, function, ("Error installing DPI file '" + path + "'").c_str(),
                        kOrvInitializeMappingFile, 308);
          return installed;
        }
      }
      for (const std::string &name : mappingFiles) {
        OrvMappingDpi mapping(pathIn(folder, name));
        if (mapping.declaredKey() != mappingName) continue;
        std::string key = mapping.declaredKey();
        if (OrvErrorPtr error = installDpi(&mapping, name, prefix, key); error != orvNoError)
          return orvPropagateError(error, function, kOrvInitializeMappingFile, 357);
        OrvKeySelector rules(mapping.selector);
        std::vector<std::string> keys;
        if (OrvErrorPtr error = rules.getKeys(keys); error != orvNoError)
          return orvPropagateError(error, function, kOrvInitializeMappingFile, 371);
        for (const std::string &ruleKey : keys)
          if (orvEngineCache->getByKey(ruleKey, scratch) != orvNoError)
            return mappingFailure(8, function, "Mapping key '" + ruleKey + "' not found in cache.", 385);
        const OrvSceneContextPtr empty(new OrvSceneContext());
        std::string defaultKey;
        if (OrvErrorPtr error = rules.selectKey(empty, defaultKey); error != orvNoError)
          return orvPropagateError(error, function, kOrvInitializeMappingFile, 404);
        if (defaultKey.empty()) return mappingFailure(8, function, "The mapping table has no default key.", 413);
        keySelector = rules;
        return orvNoError;
      }
      return mappingFailure(8, function, "Could not find the default mapping DPI ('" + mappingName + "').", 433);
    });
  }

  // Stores one parameter file, read from `fileName`, under `key` (made from
  // the name and the prefix when empty). The object stays the caller's.
  static OrvErrorPtr installDpi(OrvDPI *dpi, const std::string &fileName, const std::string &prefix,
                                std::string &key) {
    using namespace orv_initialize_mapping;
    const char *const function = "OrvInitializeMapping::installDpi";
    return orvGuard({function, kOrvInitializeMappingFile, 145}, [&]() -> OrvErrorPtr {
      if (dpi == nullptr) return mappingFailure(105, function, "pDpi parameter is NULL", 96);
      if (const OrvErrorPtr status = dpi->getError(); status != orvNoError)
        return orvPropagateError(status, function, kOrvInitializeMappingFile, 96);
      if (orvEngineCache == nullptr) return noCache(function, 103);
      if (key.empty())
        if (OrvErrorPtr error = generateKey(fileName, prefix, key); error != orvNoError)
          return orvPropagateError(error, function, kOrvInitializeMappingFile, 113);
      OrvCacheToken token = OrvInvalidToken;
      if (OrvErrorPtr error = orvEngineCache->lookup(token, key); error != orvNoError)
        return orvPropagateError(error, function, kOrvInitializeMappingFile, 126);
      if (token != OrvInvalidToken)
        return mappingFailure(8, function, "DPI key '" + key + "' has already been read and installed.", 137);
      if (OrvErrorPtr error = orvEngineCache->putByKey(token, key, *dpi); error != orvNoError)
        return orvPropagateError(error, function, kOrvInitializeMappingFile, 142);
      return orvNoError;
    });
  }

  // The file name from the first occurrence of the prefix on.
  static OrvErrorPtr generateKey(const std::string &fileName, const std::string &prefix, std::string &key) {
    using namespace orv_initialize_mapping;
    const char *const function = "OrvInitializeMapping::generateKey";
    return orvGuard({function, kOrvInitializeMappingFile, 68}, [&]() -> OrvErrorPtr {
      const auto at = fileName.find(prefix);
      if (at == std::string::npos)
        return mappingFailure(1, function, "Couldn't find '" + prefix + "' prefix in DPI filename '" + fileName + "'.",
                              63);
      key = fileName.substr(at);
      return orvNoError;
    });
  }

  // The key that the capability's selector picks for the context, under the
  // capability's lock (a selection stores the scene's values in it).
  static OrvErrorPtr selectDpiKey(const OrvSceneContextPtr &context, OrvKeySelector &keySelector, DroskMutex &lock,
                                  std::string &key) {
    using namespace orv_initialize_mapping;
    const char *const function = "OrvInitializeMapping::selectDpiKey";
    return orvGuard({function, kOrvInitializeMappingFile, 517}, [&]() -> OrvErrorPtr {
      DroskMutexLock held(&lock);
      if (OrvErrorPtr error = keySelector.selectKey(context, key); error != orvNoError)
        return orvPropagateError(error, function, kOrvInitializeMappingFile, 515);
      return orvNoError;
    });
  }

  // Fills the caller's `dpi` with the parameter file selected for the context.
  static OrvErrorPtr selectDpi(const OrvSceneContextPtr &context, OrvKeySelector &keySelector, DroskMutex &lock,
                               D &dpi) {
    using namespace orv_initialize_mapping;
    const char *const function = "OrvInitializeMapping::selectDpi";
    return orvGuard({function, kOrvInitializeMappingFile, 493}, [&]() -> OrvErrorPtr {
      std::string key;
      if (OrvErrorPtr error = selectDpiKey(context, keySelector, lock, key); error != orvNoError) return error;
      if (key.empty()) return mappingFailure(8, function, "Couldn't find key '" + key + "' in mapping table.", 477);
      if (orvEngineCache == nullptr) return noCache(function, 485);
      if (OrvErrorPtr error = orvEngineCache->getByKey(key, dpi); error != orvNoError)
        return orvPropagateError(error, function, kOrvInitializeMappingFile, 490);
      return orvNoError;
    });
  }
};
