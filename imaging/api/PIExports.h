// The library's exported C interface: plain names, the caller-pops (cdecl)
// convention of 32-bit Windows, UTF-16 texts, 32-bit results. PIBegin and
// PIEnd answer a code of piReturnCode.h; the eight roll and scene exports
// answer 1 for success and 0 for failure.
#pragma once

#include <cstdint>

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
                               void *reserved4, std::int32_t reserved5, std::int32_t reserved6,
                               std::int32_t reserved7, const char16_t *profileName1, const char16_t *profileName2,
                               const char16_t *profileName3, const char16_t *profileName4,
                               const char16_t *tableName);
// Releases the open rolls and ends the engine; always 0.
std::int32_t PI_EXPORT PIEnd();

std::int32_t PI_EXPORT PIOrvaneStartNewRoll(std::int32_t rollId, std::int32_t rollType);
std::int32_t PI_EXPORT PIOrvaneAddScene(std::int32_t rollId, std::int32_t sceneId, PIPlanarImage *image);
std::int32_t PI_EXPORT PIOrvaneEndRoll(std::int32_t rollId, std::int32_t capabilitySet);
std::int32_t PI_EXPORT PIOrvaneAnalyzeRoll(std::int32_t rollId);
// Does nothing; always 0.
std::int32_t PI_EXPORT PIOrvaneAnalyzeScene(std::int32_t rollId, std::int32_t sceneId);
std::int32_t PI_EXPORT PIOrvaneColorSceneBalancePlanar(std::int32_t rollId, std::int32_t sceneId,
                                                       PIPlanarImage *image);
std::int32_t PI_EXPORT PIOrvaneDeleteRoll(std::int32_t rollId);
// Does nothing; always 1.
std::int32_t PI_EXPORT PIOrvaneDeleteScene(std::int32_t rollId, std::int32_t sceneId);

}
