// The shipped AREA folder with the face verifier's tables the build trained,
// copied into a scratch folder and loaded as the AREA capability loads it.
#pragma once

#include <filesystem>

#include "RE_Parameters.h"
#include "temp_dir.h"
#include "writeRedeyeFiles.h"

struct ShippedRedeyeSet {
  ShippedRedeyeSet() {
    namespace fs = std::filesystem;
    fs::copy(fs::path(KORVEL_AREA_ASSETS), dir.path(), fs::copy_options::recursive);
    fs::copy(fs::path(KORVEL_FACE_DATA_DIR) / "S2", dir.path() / "redeye" / "S2", fs::copy_options::recursive);
    error = parameters.Initialize((dir.path() / kRedeyeParameterFile).string().c_str(), 1,
                                  dir.path().string().c_str());
  }
  korvel::testing::TempDir dir;
  RE_Parameters parameters;
  // Null when the set loaded.
  const char *error = nullptr;
};
