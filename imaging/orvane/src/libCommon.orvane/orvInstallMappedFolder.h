// The mapped-folder form of a facade's `initialize`: the implementation
// installs <install>\dataPathItems\<word> itself (its parameter files and
// its "<word>.map" mapping, through OrvInitializeMapping), and its result
// is the facade's, unchanged.
#pragma once

#include <string>

#include "orvEngineState.h"
#include "orvGuard.h"
#include "orvNoError.h"

struct OrvMappedFolderSite {
  // "<Class>::initialize" and the facade's source path.
  const char *function;
  const char *file;
};

// Impl has a static initialize(folder) returning OrvErrorPtr.
template <class Impl>
OrvErrorPtr orvInstallMappedFolder(const std::string &word, const OrvMappedFolderSite &site) noexcept {
  return orvGuard({site.function, site.file, __LINE__}, [&]() -> OrvErrorPtr {
    if (orvInstallFolder().empty())
      return OrvError::create(8, site.function, "Can't find install directory!", site.file, __LINE__);
    std::string folder = orvParameterFolder(word);
    folder.pop_back();
    return Impl::initialize(folder);
  });
}
