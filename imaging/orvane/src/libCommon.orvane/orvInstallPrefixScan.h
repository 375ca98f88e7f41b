// The prefix scan of a facade's `initialize`: every file of
// <install>\dataPathItems\<word> whose name begins with the word is read
// into a parameter file of class D and put in the cache under its whole
// file name. A file that does not read is passed over and the scan goes on;
// the first failure to store ends it with that error. The common film
// product-code table is set up afterwards, whatever its result.
#pragma once

#include <string>
#include <vector>

#include "OrvCache.h"
#include "OrvCommonProdCodeTable.h"
#include "orvEngineState.h"
#include "orvGuard.h"
#include "orvListFolder.h"
#include "orvNoError.h"

struct OrvPrefixScanSite {
  // "<Class>::initialize" and the facade's source path.
  const char *function;
  const char *file;
};

template <class D>
OrvErrorPtr orvInstallPrefixScan(const std::string &word, const OrvPrefixScanSite &site) noexcept {
  return orvGuard({site.function, site.file, __LINE__}, [&]() -> OrvErrorPtr {
    if (orvInstallFolder().empty())
      return OrvError::create(8, site.function, "Can't find install directory.", site.file, __LINE__);
    if (orvEngineCache == nullptr)
      return OrvError::create(8, site.function, "Orvane cache does not exist.", site.file, __LINE__);
    const std::string folder = orvParameterFolder(word);
    std::vector<std::string> names;
    if (orvListFolder(folder, names) != 0)
      return OrvError::create(301, site.function, "Error opening directory", site.file, __LINE__);
    OrvErrorPtr result = orvNoError;
    for (const std::string &name : names) {
      if (result != orvNoError) break;
      if (name.rfind(word, 0) != 0) continue;
      D dpi(folder + name);
      if (dpi.getError() != orvNoError) continue;
      OrvCacheToken token = OrvInvalidToken;
      result = orvEngineCache->putByKey(token, name, dpi);
    }
    OrvCommonProdCodeTable::initialize();
    return result;
  });
}
