// The flesh calculation of one frame: the balance applied to the analysis
// images through clip tables, skin detected, the flesh pixels of the
// analysed window weighted, and their mean turned into one neutral shift.
#pragma once

#include <cstdint>
#include <string>

#include "DebugHandler.h"
#include "FleshParams.h"
#include "FleshResults.h"
#include "Iem3DLut.h"
#include "IemImage.h"
#include "IemTPlane.h"
#include "OrvError.h"

// The 12-bit code values that the shifted tables cover.
inline constexpr std::int32_t kFleshCodeValues = 4096;

// 0 success; -6 an image whose samples are neither 8-bit nor 16-bit; -7
// the clip tables could not be made. A detection that fails leaves its
// error in `failure` and gives -8. `table` may be null (no 3-D table), as
// may `writer`.
std::int16_t calcFleshAdjust(const FleshParams &params, const Iem3DLut *table, const IemImage &detection,
                             const IemImage &measurement, const IemTPlane<short> &weights, const std::int16_t *shifts,
                             float exposure, bool clipDetectionImage, DebugHandler *writer,
                             const std::string &prefix, FleshResults &results, bool wantBeliefMap,
                             OrvErrorPtr &failure);
