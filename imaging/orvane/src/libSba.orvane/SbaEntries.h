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

// Balances one frame (mode 0 single, 1 first pass, 2 second pass, 3 with
// the order's fpo as aim) into its work record and exposure record; 0, a
// check's code (6300 … 6333), −1 when the saturation square overflows, or
// the frame analysis's code. The sector table is 50 × 83 bytes; words 9 and
// 10 are not read.
std::int32_t IMA_CDECL Sba(const std::int16_t *planes, const std::int16_t *frameMinimum, const std::int8_t *switches,
                           std::int32_t mode, std::int32_t flags, const SbaFOSParams *params, SbaPcode *pcode,
                           const std::uint8_t *sectorTable, std::int32_t reserved1, std::int32_t reserved2,
                           const SbaFOSResults *fosResults, SbaFrameStats *work, SbaExposureRecord *exposure);

// The final shifts of a frame from its exposure record; 0 or 6308.
std::int32_t IMA_CDECL Preference(const SbaExposureRecord *exposure, const SbaFOSResults *fosResults,
                                  SbaPreferenceRecord *record, const SbaPrefsRecord *parameters,
                                  std::int32_t sources);

// The order statistics of a roll of `frameCount` frames from their first
// balance pass: aimRecord is the 19-short aim and order parameters (its
// shorts 14 … 18 the distance weighting), the lists hold one plane set,
// switch record and work record per frame. 0, 6309, 6308, 6305, 6310,
// 6311, 6300 (no aim record or pcode), 6301 (no grey line).
std::int32_t IMA_CDECL SbaCalcFosResults(std::int32_t frameCount, std::int32_t unused1, const std::int16_t *aimRecord,
                                         const SbaPcode *pcode, std::int32_t unused2, std::int32_t unused3,
                                         const std::int16_t *const *absDens, const std::int8_t *const *ixData,
                                         const SbaFrameStats *const *workspace, SbaFOSResults *out);

// Builds the 50 × 83 sector table of a six-sector definition (24 shorts);
// 0 or a validation code (1, 6 … 14), the table untouched then.
std::int32_t IMA_CDECL Makesfs(const std::int16_t *definition, std::uint8_t *table);

// Reads a scene-balance setup file through the C runtime's files: lines of
// "name = value" ("#" starts a comment, names in any case) with the
// parameter file's keys fpo, fpa, neu, neo, dmd (three values each), pcls,
// pcwf, ix_pcwf, nonflashadj, fmt, cmm, fog, fxr, blk, bxr, ll1, ll2, mff,
// the five orderfpo… limits, neutralbutton, neutralbalancepoint (one 16-bit
// value each), neutralunderconstraint and neutraloverconstraint (reals),
// and "sfs" with the 24 numbers of the six SFS sectors; other names are
// passed over, absent keys count as 0. On success fills the order
// parameters and the preference record (as the scene-balance stage packs
// them, the record holding the table's address), clears the adjust
// record's words but its target, and stores in *sfsTable a new 50 × 83
// sector table (released with free). Nothing is written on failure: 6300 a
// null address, 6302 the file does not open, 6303 a value that is not a
// whole 16-bit number or a real, too few values, no "sfs" line or a file
// over 64 KiB, 6306 no storage, or Makesfs's code for the sectors.
std::int32_t IMA_CDECL SbuReadSetupFile(const char *path, SbaFOSParams *order, SbaPrefsRecord *prefs,
                                        SbaAdjust *adjust, std::uint8_t **sfsTable);

// A frame's minimum densities (red, green, blue, one address each) through
// two 3 × 3 matrices in thousandths (row by row): cells 0 … 2 receive the
// first matrix times the triple, cells 3 … 5 the second, each rounded half
// away from zero, plus `offset`, held to 16 bits. The identity (1000 on the
// diagonal) copies the triple. Words 3 … 6 are not read (the older caller
// passes flags and addresses of its own data there). 0, or 6300 with
// nothing written when an address is null. Exported as "_sbaCalcDens".
std::int32_t IMA_CDECL SbaCalcDens(const std::int16_t *red, const std::int16_t *green, const std::int16_t *blue,
                                   std::int32_t unused3, const void *unused4, const void *unused5,
                                   std::int32_t unused6, const std::int16_t *firstMatrix,
                                   const std::int16_t *secondMatrix, std::int32_t offset, std::int16_t *cell0,
                                   std::int16_t *cell1, std::int16_t *cell2, std::int16_t *cell3,
                                   std::int16_t *cell4, std::int16_t *cell5);

// createAlgData as the older build exports it: `stats` is a 16-byte block
// (the first bytes of the channel statistics, the rest kept inside) and the
// grid's first two words are the samples per line and the lines of the
// planes. 6300 with nothing written when `stats` or `grid` is null;
// otherwise createAlgData's result.
std::int32_t IMA_CDECL createAlgDataOlder(const SbaImage *image, std::int16_t *const *planeBase,
                                          std::int32_t wantHue, std::int32_t wantSaturation, std::int16_t *stats,
                                          SbaSampleGrid *grid, const SbaAdjust *adjust,
                                          const std::int16_t *adjustReference, std::int16_t *offsets,
                                          std::int32_t flags, std::int32_t reserved, const std::int16_t *floor);

}  // extern "C"
