// The installer of the scanner and film table capabilities: every file of
// <install>\dataPathItems\<folder> whose name begins with the prefix is
// read into a parameter file of class D and put in the cache under its
// whole file name. The first file that cannot be read or stored stops the
// installer with its error; the files before it stay installed.
#pragma once

#include <string>
#include <vector>

#include "OrvCache.h"
#include "orvEngineState.h"
#include "orvGuard.h"
#include "orvListFolder.h"
#include "orvNoError.h"

struct OrvStartingWithSite {
  // "<Class>::initialize()" and the source path.
  const char *function;
  const char *file;
  const char *folder;
  const char *prefix;
  // The message when the folder cannot be listed (code 301) and whether
  // the folder's path follows it.
  const char *cannotList;
  bool namesFolder;
};

template <class D>
OrvErrorPtr orvInstallStartingWith(const OrvStartingWithSite &site) noexcept {
  return orvGuard({site.function, site.file, __LINE__}, [&]() -> OrvErrorPtr {
    if (orvEngineCache == nullptr || orvInstallFolder().empty())
      return OrvError::create(8, site.function, "Orvane not initialized.", site.file, __LINE__);
    const std::string folder = orvParameterFolder(site.folder);
    std::vector<std::string> names;
    if (orvListFolder(folder, names) != 0) {
      std::string message = site.cannotList;
      if (site.namesFolder) message += folder.substr(0, folder.size() - 1);
      return OrvError::createFromString(301, site.function, message, site.file, __LINE__);
    }
    for (const std::string &name : names) {
      if (name.rfind(site.prefix, 0) != 0) continue;
      D dpi(folder + name);
      if (OrvErrorPtr status = dpi.getError(); status != orvNoError) return status;
      OrvCacheToken token = OrvInvalidToken;
      if (OrvErrorPtr error = orvEngineCache->putByKey(token, name, dpi); error != orvNoError) return error;
    }
    return orvNoError;
  });
}
