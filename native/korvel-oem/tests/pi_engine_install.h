// An installation folder with the engine's folders over the shipped
// parameter data, for the interface's host build and its emulated DLL
// alike.
#pragma once

#include <filesystem>

#include "OrvAuthoredDataItems.h"

namespace korvel {

// The shipped parameter data is copied in (a granted folder's links may
// not lead out of it), with the red-eye tests' small area folder.
inline void pi_engine_install(const std::filesystem::path &base) {
  namespace fs = std::filesystem;
  fs::create_directories(base / "Logs");
  fs::create_directories(base / "orvaneInstallDir" / "orvaneCacheDir");
  const fs::path items = base / "orvaneInstallDir" / "dataPathItems";
  fs::create_directories(items);
  for (const auto &entry : fs::directory_iterator(KORVEL_ORVANE_PARAMETERS))
    if (entry.is_directory() && entry.path().filename() != "area")
      fs::copy(entry.path(), items / entry.path().filename(), fs::copy_options::recursive);
  orv_testing::writeAreaFolder(items / "area");
}

}  // namespace korvel
