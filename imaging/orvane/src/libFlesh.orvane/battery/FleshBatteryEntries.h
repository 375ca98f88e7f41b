// The entries of the test-only flesh DLL: the library's flesh analysis with
// a plain skin detector installed or with the library's own detection, so
// that whole analyses (weights, clip tables, detection, weighting and the
// shift) can be held host build against emulated DLL.
#pragma once

#include <cstdint>

#include "KorvelIMAuEntries.h"

extern "C" {

// Installs the plain detector (`margin` and `threshold` as
// FleshTestSkinSeam has them), or the library's own detection back when
// `install` is 0.
std::uint32_t IMA_CDECL FleshBatteryInstallSkinSeam(std::uint32_t install, std::int32_t margin,
                                                    std::int32_t threshold);

// Reads a belief network from `text` and registers it under `key` for the
// advanced mode; what the network's reader returns (0 when registered).
std::int32_t IMA_CDECL FleshBatteryRegisterNetwork(const char *key, const char *text);

}  // extern "C"
