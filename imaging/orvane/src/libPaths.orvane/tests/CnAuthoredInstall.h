// An engine install folder whose parameter folders are links to the
// project's authored data (nothing is ever written into them), with a small
// red-eye set in place of the shipped one, whose face tables the build makes.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "OrvAuthoredDataItems.h"

namespace cn_testing {

inline void writeInstallFile(const std::filesystem::path &file, const std::string &text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// Fills <install>/dataPathItems.
inline void writeAuthoredInstall(const std::filesystem::path &install) {
  const std::filesystem::path items = install / "dataPathItems";
  std::filesystem::create_directories(items);
  orv_testing::writeAuthoredDataItems(items);
}

}  // namespace cn_testing
