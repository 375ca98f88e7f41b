// The shipped parameter folders under a test engine's install folder, for
// checks that run the tone capabilities as a path does.
#pragma once

#include <filesystem>

#include "temp_dir.h"

namespace orv_testing {

inline void installShippedParameters(korvel::testing::TempDir &dir) {
  namespace fs = std::filesystem;
  fs::copy(fs::path(KORVEL_ORVANE_PARAMETERS), dir / "install" / "dataPathItems",
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

}  // namespace orv_testing
