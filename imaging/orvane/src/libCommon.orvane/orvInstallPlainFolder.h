// The plain folder scan of a facade's `initialize`: every file of
// <install>\dataPathItems\<folder> that the name rule takes (orvane-<word>
// ... .dpi) is read into a parameter file of class D and put in the cache
// under its key, replacing an earlier image of that key. The first file
// that cannot be read (unless the site passes such files over) or stored
// stops the scan with its error; the files before it stay installed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "OrvCache.h"
#include "orvEngineState.h"
#include "orvGuard.h"
#include "orvListFolder.h"
#include "orvNoError.h"
#include "orvParameterFileName.h"

struct OrvPlainFolderSite {
  // "<Class>::initialize" (some facades spell the class without the "i"
  // of "Capability") and the facade's source path.
  const char *function;
  const char *file;
  // "Can't find install directory!" or, in some facades, the text with ".".
  const char *noInstallDirectory;
  // The text when the folder cannot be listed.
  const char *cannotList = "Can't open install directory!";
  // A file that does not read is left out and the scan goes on.
  bool skipsUnreadable = false;
  // What an exception while a name is examined is answered with (the
  // facades that follow the plain pattern whole say they cannot open the
  // folder).
  std::uint32_t badNameCode = 7;
  const char *badNameText = "Error in Standard Template Library.";
};

// The site of a facade that follows the plain pattern whole: "!" texts, and
// a name it cannot examine answered as a folder it cannot open (8).
inline OrvPlainFolderSite orvWholePatternSite(const char *function, const char *file) {
  OrvPlainFolderSite site{function, file, "Can't find install directory!"};
  site.badNameCode = 8;
  site.badNameText = "Can't open install directory!";
  return site;
}

template <class D>
OrvErrorPtr orvInstallPlainFolder(const std::string &folderName, const std::string &word,
                                  const OrvPlainFolderSite &site) noexcept {
  return orvGuard({site.function, site.file, __LINE__}, [&]() -> OrvErrorPtr {
    const std::string install = orvInstallFolder();
    if (install.empty()) return OrvError::create(8, site.function, site.noInstallDirectory, site.file, __LINE__);
    if (orvEngineCache == nullptr)
      return OrvError::create(8, site.function, "Orvane cache does not exist.", site.file, __LINE__);
    std::vector<std::string> names;
    const std::string folder = orvParameterFolder(folderName);
    if (orvListFolder(folder, names) != 0)
      return OrvError::create(8, site.function, site.cannotList, site.file, __LINE__);
    for (const std::string &name : names) {
      std::string key;
      std::string path;
      try {
        if (!orvPlainScanKey(name, word, key)) continue;
        path = folder + name;
      } catch (...) {
        return OrvError::create(site.badNameCode, site.function, site.badNameText, site.file, __LINE__);
      }
      D dpi(path);
      if (OrvErrorPtr status = dpi.getError(); status != orvNoError) {
        if (site.skipsUnreadable) continue;
        return status;
      }
      OrvCacheToken token = OrvInvalidToken;
      if (OrvErrorPtr error = orvEngineCache->putByKey(token, key, dpi); error != orvNoError) return error;
    }
    return orvNoError;
  });
}
