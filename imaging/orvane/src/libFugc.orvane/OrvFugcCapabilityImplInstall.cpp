// The installation of the film-contrast files: every table, mapping and
// parameter file of the folder into the cache under its name from "fugc"
// on, the mappings checked against the installed tables.
#include <string>
#include <vector>

#include "OrvCache.h"
#include "OrvFugcCapabilityImpl.h"
#include "OrvFugcLutDpi.h"
#include "OrvFugcMappingDpi.h"
#include "OrvFugcParamsDpi.h"
#include "orvEngineState.h"
#include "orvGuard.h"
#include "orvListFolder.h"
#include "orvNoError.h"
#include "orvPropagateError.h"

namespace orv_fugc_install {

const char *const kOrvFugcCapabilityImplInstallFile = "src\\libFugc.orvane\\OrvFugcCapabilityImplInstall";
const char *const kInitialize = "OrvFugcCapability::initialize";
const char *const kDefaultMapping = "fugc-lutMap.map";

OrvErrorPtr fail(std::uint32_t code, const std::string &message, std::int32_t line) {
  return OrvError::createFromString(code, kInitialize, message, kOrvFugcCapabilityImplInstallFile, line);
}

// A failing lookup counts as not cached. The cache pointer is used unchecked, so this may run only
// after installFolder has tested it.
bool cached(const std::string &key) {
  OrvCacheToken token = OrvInvalidToken;
  return orvEngineCache->lookup(token, key) == orvNoError && token != OrvInvalidToken;
}

// Takes what follows the last dot, so "fugc-a.b.map" gives "map"; a name without a dot gives an
// empty string and matches no file kind.
std::string extensionOf(const std::string &name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

// Reads and installs each file of `names` as a D; `check` runs on every
// file installed.
template <class D, class Check>
OrvErrorPtr installAll(const std::string &folder, const std::vector<std::string> &names, Check &&check) {
  // Stops at the first error. Files stored before it stay in the cache, as nothing is taken back.
  for (const std::string &name : names) {
    // Reading happens in the constructor, which can't return an error; installDpi finds a failed
    // read in the object's status.
    D dpi(folder + "\\" + name);
    // Stays empty in every round, since installDpi takes the key by value; this is what makes it
    // derive the key from the name.
    std::string key;
    // Passes the bare name, not the path. generateKey cuts at the first "fugc", and in a full path
    // that would be the folder, giving "fugc\fugc-a.lut" instead of "fugc-a.lut".
    if (OrvErrorPtr error = OrvFugcCapabilityImpl::installDpi(dpi, key, name); error != orvNoError)
      return orvPropagateError(error, kInitialize, kOrvFugcCapabilityImplInstallFile, __LINE__);
    // Runs after the file is stored, so a file that fails its check ends the installation but is
    // already in the cache.
    if (OrvErrorPtr error = check(dpi, name); error != orvNoError) return error;
  }
  return orvNoError;
}

OrvErrorPtr installFolder() {
  const std::string install = orvInstallFolder();
  if (install.empty()) return fail(8, "Can't find install directory!", __LINE__);
  const std::string folder = install + "\\" + orvParameterRoot + "\\fugc";
  // Tested before any file is read, because `cached` and the checks below rely on it.
  if (orvEngineCache == nullptr) return fail(8, "Orvane cache does not exist.", __LINE__);
  std::vector<std::string> names;
  if (orvListFolder(folder, names) != 0) return fail(8, "Can't open install directory!", __LINE__);
  // Sorted by kind first, because the folder's order says nothing about dependencies: mappings and
  // parameter files name tables, which must be in the cache when they are checked.
  std::vector<std::string> tables, mappings, parameters;
  for (const std::string &name : names) {
    // Compared case by case as written: a name ending in ".LUT" or any other extension is passed
    // over without an error.
    const std::string extension = extensionOf(name);
    if (extension == "lut") tables.push_back(name);
    if (extension == "map") mappings.push_back(name);
    if (extension == "dpi") parameters.push_back(name);
  }
  const auto noCheck = [](OrvDPI &, const std::string &) { return orvNoError; };
  if (OrvErrorPtr error = installAll<OrvFugcLutDpi>(folder, tables, noCheck); error != orvNoError) return error;
  bool defaultMapping = false;
  const auto checkMapping = [&](OrvFugcMappingDpi &dpi, const std::string &name) -> OrvErrorPtr {
    std::string key;
    // The result can be ignored: installDpi has just derived a key from the same name without an
    // error.
    OrvFugcCapabilityImpl::generateKey(name, key);
    // Accumulates over all mappings, since the default one may come at any position. The key is
    // compared, not the file name, so text before "fugc" does not matter.
    defaultMapping = defaultMapping || key == kDefaultMapping;
    std::vector<std::string> keys;
    if (OrvErrorPtr error = dpi.mapping.verify(keys); error != orvNoError)
      return orvPropagateError(error, kInitialize, kOrvFugcCapabilityImplInstallFile, __LINE__);
    // Finds a mapping that names an absent table at installation, instead of when a scene first
    // asks for that film.
    for (const std::string &lutKey : keys)
      if (!cached(lutKey)) return fail(8, "Map LUT key '" + lutKey + "' not found in cache.", __LINE__);
    return orvNoError;
  };
  if (OrvErrorPtr error = installAll<OrvFugcMappingDpi>(folder, mappings, checkMapping); error != orvNoError)
    return error;
  // Can be decided only after the last mapping. loadMapping falls back on this file when the one
  // for the mode is absent.
  if (!defaultMapping)
    return fail(8, std::string("Could not find the default mapping DPI ('") + kDefaultMapping + "').", __LINE__);
  const auto checkParameters = [](OrvFugcParamsDpi &dpi, const std::string &) -> OrvErrorPtr {
    const std::string &lutKey = dpi.params.correctionLutKey;
    // An empty key is allowed: construct then picks the table through the mapping. A key that is
    // set must be cached, because construct has no fallback for it.
    if (!lutKey.empty() && !cached(lutKey))
      return fail(8, "Params LUT key '" + lutKey + "' not found in cache.", __LINE__);
    return orvNoError;
  };
  return installAll<OrvFugcParamsDpi>(folder, parameters, checkParameters);
}

}  // namespace orv_fugc_install

OrvErrorPtr OrvFugcCapabilityImpl::initialize() {
  // Building strings, lists and file objects can throw; callers receive error 7 instead.
  try {
    return orv_fugc_install::installFolder();
  } catch (...) {
    return orv_fugc_install::fail(7, "Caught exception.", __LINE__);
  }
}

OrvErrorPtr OrvFugcCapabilityImpl::installDpi(OrvDPI &dpi, std::string key, const std::string &fileName) {
  const char *const function = "OrvFugcCapabilityImpl::installDpi";
  // First of all, so that a file that could not be read never reaches the cache.
  if (OrvErrorPtr status = dpi.getError(); status != orvNoError) return status;
  if (key.empty())
    if (OrvErrorPtr error = generateKey(fileName, key); error != orvNoError)
      return orvPropagateError(error, function, orv_fugc_install::kOrvFugcCapabilityImplInstallFile, __LINE__);
  if (orvEngineCache == nullptr)
    return OrvError::create(8, function, "Orvane cache does not exist.",
                            orv_fugc_install::kOrvFugcCapabilityImplInstallFile, __LINE__);
  // Required by putByKey but not used afterwards; later lookups go by key.
  OrvCacheToken token = OrvInvalidToken;
  if (OrvErrorPtr error = orvEngineCache->putByKey(token, key, dpi); error != orvNoError)
    return orvPropagateError(error, function, orv_fugc_install::kOrvFugcCapabilityImplInstallFile, __LINE__);
  return orvNoError;
}

OrvErrorPtr OrvFugcCapabilityImpl::generateKey(const std::string &fileName, std::string &key) {
  const char *const function = "OrvFugcCapabilityImpl::generateKey";
  return orvGuard({function, orv_fugc_install::kOrvFugcCapabilityImplInstallFile, __LINE__}, [&]() -> OrvErrorPtr {
    // The first occurrence counts, and the search is case-sensitive: "old-fugc-a.lut" becomes
    // "fugc-a.lut". Without a match `key` is left unchanged.
    const std::size_t at = fileName.find("fugc");
    if (at == std::string::npos)
      return OrvError::createFromString(1, function, "Couldn't find 'fugc' prefix in DPI filename '" + fileName + "'.",
                                        orv_fugc_install::kOrvFugcCapabilityImplInstallFile, __LINE__);
    key = fileName.substr(at);
    return orvNoError;
  });
}
