// The installers of the parameter files named by a prefix (the rendering
// tuning and the common rendering files): every file of
// <install>\dataPathItems\<folder> that begins with the prefix and whose
// first "." is followed by the extension, ending the name, is read into a
// parameter file of class D and put in the cache under its file name. The
// first failure stops the installer with its error.
#pragma once

#include <string>
#include <vector>

#include "OrvCache.h"
#include "orvEngineState.h"
#include "orvListFolder.h"
#include "orvNoError.h"
#include "orvParameterFileName.h"

struct OrvPrefixedFilesSite {
  const char *function;
  const char *file;
  const char *folder;
  const char *prefix;
  const char *extension;
  // Pass over a name the cache already holds (the common files, which two
  // facades install); else replace its image.
  bool skipsInstalled;
  // The message when the folder cannot be listed (code 8).
  const char *cannotList;
};

template <class D>
OrvErrorPtr orvInstallPrefixedFiles(const OrvPrefixedFilesSite &site) noexcept {
  try {
    if (orvEngineCache == nullptr)
      return OrvError::create(8, site.function, "Orvane cache does not exist.", site.file, __LINE__);
    if (orvInstallFolder().empty())
      return OrvError::create(8, site.function, "Can't find install directory!", site.file, __LINE__);
    const std::string folder = orvParameterFolder(site.folder);
    std::vector<std::string> names;
    if (orvListFolder(folder, names) != 0) return OrvError::create(8, site.function, site.cannotList, site.file, __LINE__);
    for (const std::string &name : names) {
      if (!orvHasPrefixAndExtension(name, site.prefix, site.extension)) continue;
      if (site.skipsInstalled) {
        OrvCacheToken found = OrvInvalidToken;
        if (OrvErrorPtr error = orvEngineCache->lookup(found, name); error != orvNoError) return error;
        if (found != OrvInvalidToken) continue;
      }
      D dpi(folder + name);
      if (OrvErrorPtr status = dpi.getError(); status != orvNoError) return status;
      OrvCacheToken token = OrvInvalidToken;
      if (OrvErrorPtr error = orvEngineCache->putByKey(token, name, dpi); error != orvNoError) return error;
    }
    return orvNoError;
  } catch (...) {
    return OrvError::create(7, site.function, "Error in Standard Template Library.", site.file, __LINE__);
  }
}
