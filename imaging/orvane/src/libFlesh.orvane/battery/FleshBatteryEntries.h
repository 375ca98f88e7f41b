// The entries of the test-only flesh DLL: the library's flesh analysis with
// a plain skin detector installed, so that whole analyses (weights, clip
// tables, detection, weighting and the shift) can be held host build
// against emulated DLL.
#pragma once

#include <cstdint>

#include "KorvelIMAuEntries.h"

extern "C" {

// Installs the plain detector (`margin` and `threshold` as
// FleshTestSkinSeam has them), or none when `install` is 0.
std::uint32_t IMA_CDECL FleshBatteryInstallSkinSeam(std::uint32_t install, std::int32_t margin,
                                                    std::int32_t threshold);

}  // extern "C"
