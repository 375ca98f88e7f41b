// The library's exported C interface: plain names, the caller-pops (cdecl)
// convention of 32-bit Windows, UTF-16 texts, 32-bit results. PIBegin and
// PIEnd answer a code of piReturnCode.h; the eight roll and scene exports
// answer 1 for success and 0 for failure.
#pragma once

#include <cstdint>

#include "PIColorAdjustParams.h"
#include "PIColorCorrectParams.h"
#include "PIPlanarImage.h"

#if defined(_WIN32)
#define PI_EXPORT __cdecl
#else
#define PI_EXPORT
#endif

extern "C" {

// Opens the interface. Arguments 2 to 7 are reserved and unused; the name
// arguments (null: none) are appended to the base folder as they stand, so
// each begins with a backslash.
std::int32_t PI_EXPORT PIBegin(const char16_t *baseFolder, std::int32_t reserved2, std::int32_t reserved3,
                               void *reserved4, std::int32_t reserved5, std::int32_t reserved6, std::int32_t reserved7,
                               const char16_t *profileName1, const char16_t *profileName2, const char16_t *profileName3,
                               const char16_t *profileName4, const char16_t *tableName);
// Releases the open rolls and ends the engine; always 0.
std::int32_t PI_EXPORT PIEnd();

std::int32_t PI_EXPORT PIOrvaneStartNewRoll(std::int32_t rollId, std::int32_t rollType);
std::int32_t PI_EXPORT PIOrvaneAddScene(std::int32_t rollId, std::int32_t sceneId, PIPlanarImage *image);
std::int32_t PI_EXPORT PIOrvaneEndRoll(std::int32_t rollId, std::int32_t capabilitySet);
std::int32_t PI_EXPORT PIOrvaneAnalyzeRoll(std::int32_t rollId);
// Does nothing; always 0.
std::int32_t PI_EXPORT PIOrvaneAnalyzeScene(std::int32_t rollId, std::int32_t sceneId);
std::int32_t PI_EXPORT PIOrvaneColorSceneBalancePlanar(std::int32_t rollId, std::int32_t sceneId, PIPlanarImage *image);
std::int32_t PI_EXPORT PIOrvaneDeleteRoll(std::int32_t rollId);
// Does nothing; always 1.
std::int32_t PI_EXPORT PIOrvaneDeleteScene(std::int32_t rollId, std::int32_t sceneId);

// The pixel exports: each answers 0 or a code of piReturnCode.h and logs
// its failures under its own context.

// Colour-negative correction of three 16-bit planes in place: a table of at
// least 16,384 32-bit entries and the record's matrix and offsets (the
// record also receives the kernel's constants). The two names behave
// alike; every failure answers 99.
std::int32_t PI_EXPORT PIColorCorrectColNegPlanarScan(std::uint16_t *planes, std::int32_t width, std::int32_t height,
                                                      PIColorCorrectParams *params, const std::uint32_t *table);
std::int32_t PI_EXPORT PIColorCorrectColNegPlanarSave(std::uint16_t *planes, std::int32_t width, std::int32_t height,
                                                      PIColorCorrectParams *params, const std::uint32_t *table);
// Reversal film: the colour-negative correction when a table is given, then
// the reversal profile (profile name 4 of PIBegin), in place.
std::int32_t PI_EXPORT PIColorCorrectColRevPlanar(std::uint16_t *planes, std::int32_t width, std::int32_t height,
                                                  PIColorCorrectParams *params, const std::uint32_t *table);
// Resample to the result size (interpolation 1 bilinear, 2 bicubic, else
// nearest), then turn by 0, 90, 180 or 270 degrees; the result is copied
// over the start of the planes. Two or four bands are taken as one or three.
std::int32_t PI_EXPORT PIScaleAndRotatePlanar(std::uint16_t *planes, std::int32_t rollType, std::int32_t width,
                                              std::int32_t height, std::int32_t resultWidth,
                                              std::int32_t resultHeight, std::int32_t bands, std::int32_t angle,
                                              std::int32_t interpolation);
// Turns by 90, 180 or 270 degrees in place; angle 0 returns at once.
std::int32_t PI_EXPORT PIRotatePlanar(std::int32_t angle, std::uint16_t *planes, std::int32_t width,
                                      std::int32_t height, std::int32_t bands);
// Working-space planes to 8-bit sRGB planes with the record's adjustments.
std::int32_t PI_EXPORT PIColorAdjustPlanar(PIColorAdjustParams *params);
}
