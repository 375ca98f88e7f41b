// The scene-balance routines as the native library runs them in the
// emulated DLL: plain cdecl routines of 32-bit argument words (addresses of
// the caller's records) with a 32-bit result. The host build links the same
// routines, so both builds answer the same inputs with the same bytes.
#pragma once

#include <cstdint>

#include "KorvelIMAuEntries.h"
#include "SbaPcode.h"
#include "SbaRecords.h"
#include "SbaSampling.h"

extern "C" {

// Samples a frame onto the 24 × 36 grid and moves it to the balance axes:
// *planeBase receives R, G, B, N, GM, ILL (and hue, saturation when asked)
// of 864 samples each; 0, −160 (no pixel per cell), −155 (a cell mean
// above 32000).
std::int32_t IMA_CDECL createAlgData(const SbaImage *image, std::int16_t *const *planeBase, std::int32_t wantHue,
                                     std::int32_t wantSaturation, SbaChannelStats *stats, SbaSampleGrid *grid,
                                     const SbaAdjust *adjust, const std::int16_t *adjustReference,
                                     std::int16_t *offsets, std::int32_t flags, std::int32_t reserved,
                                     const std::int16_t *floor);

// The three scanner-correction tables of an order's neutral axis; result
// receives the nine reals (gains, offsets, magnitude, limiter, brightness
// factor). 0, or 6300 (tables untouched) when the correction is not a
// number: a neutral axis with a limit of 0, or a gain without a finite value.
std::int32_t IMA_CDECL SbaBuildSCPLuts(std::int32_t count, std::int32_t gmSlope, std::int32_t gmOffset,
                                       std::int32_t illSlope, std::int32_t illOffset, std::int32_t dminR,
                                       std::int32_t dminG, std::int32_t dminB, const SbaSCPSettings *settings,
                                       double *result, std::int16_t *tableR, std::int16_t *tableG,
                                       std::int16_t *tableB);

// Decodes a pcode block of `length` bytes (an even count) into a new
// record, whose address *result receives on success only; 0 or 6312.
std::int32_t IMA_CDECL SbaDecodePcode(const void *block, std::int32_t length, SbaPcode **result);

// The final shifts of a frame from its exposure record; 0 or 6308.
std::int32_t IMA_CDECL Preference(const SbaExposureRecord *exposure, const SbaFOSResults *fosResults,
                                  SbaPreferenceRecord *record, const SbaPrefsRecord *parameters,
                                  std::int32_t sources);

// Builds the 50 × 83 sector table of a six-sector definition (24 shorts);
// 0 or a validation code (1, 6 … 14), the table untouched then.
std::int32_t IMA_CDECL Makesfs(const std::int16_t *definition, std::uint8_t *table);

}  // extern "C"
