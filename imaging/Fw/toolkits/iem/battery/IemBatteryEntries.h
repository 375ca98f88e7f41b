// The cdecl exports of the test-only battery DLL (and their host twins).
#pragma once

#include <cstdint>

#include "KorvelIMAuEntries.h"

extern "C" {

// Runs the battery for `seed` and writes its bytes to `out` when they fit
// in `capacity`; returns their count either way.
std::uint32_t IMA_CDECL IemBatteryRun(std::uint32_t seed, std::uint8_t *out, std::uint32_t capacity);

// Writes the error battery's bytes to `out` when they fit in `capacity`;
// returns their count either way. Needs the DLL's start-up to have run.
std::uint32_t IMA_CDECL IemBatteryErrors(std::uint8_t *out, std::uint32_t capacity);

// iemRunFleshStep: one step of the flesh analysis and its checksum.
std::uint32_t IMA_CDECL IemBatteryFleshStep(std::uint32_t step, std::int32_t rows, std::int32_t cols);

// The float row [0 1] interpolated to 1 x cols (cols from 2 to 64) into
// `out`; returns cols, or 0 for a count outside that range.
std::uint32_t IMA_CDECL IemBatteryInterpolateRamp(std::uint32_t cols, float *out);

// Replays a labelling's use of a label equivalence list made with `initial`
// labels: each pair (a, b) of `pairs` is newLabel() when a is -1, else
// merge(a, b). `out` receives each call's result, then the class count,
// then getClass of every label. Returns the label count, or 0xFFFFFFFF as
// soon as a pair names a label outside the list (the words written so far
// stay).
std::uint32_t IMA_CDECL IemEquivListReplay(std::uint32_t initial, const std::int32_t *pairs, std::uint32_t pairCount,
                                           std::int32_t *out);

// Writes iemRunFormatBattery's bytes to `out` when they fit in `capacity`;
// returns their count either way.
std::uint32_t IMA_CDECL IemBatteryFormats(std::uint8_t *out, std::uint32_t capacity);
}
