// An installation folder with the engine's folders over the shipped
// parameter data, for the interface's host build and its emulated DLL
// alike.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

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

// What the engine wrote into an installation besides its log: every file
// but the log and the parameter data, by its name below the folder.
inline std::map<std::string, std::string> pi_written_files(const std::filesystem::path &base) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> files;
  for (const auto &entry : fs::recursive_directory_iterator(base)) {
    const std::string name = fs::relative(entry.path(), base).generic_string();
    if (!entry.is_regular_file() || name.rfind("Logs/", 0) == 0 || name.rfind("orvaneInstallDir/dataPathItems/", 0) == 0)
      continue;
    std::ifstream stream(entry.path(), std::ios::binary);
    files[name] = std::string(std::istreambuf_iterator<char>(stream), {});
  }
  return files;
}

}  // namespace korvel
