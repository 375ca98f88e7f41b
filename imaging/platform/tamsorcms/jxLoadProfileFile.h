// Loads the ICC profile in a file into the registry, for both name forms of
// the loader.
#pragma once

#include <string>

#include "TamsorCms.h"

JxStatus jxLoadProfileFile(JxHandle context, const std::string &path, JxHandle *profile);
