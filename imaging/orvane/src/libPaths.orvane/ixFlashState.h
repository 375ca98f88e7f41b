// How the paths tell whether a scene's flash fired: the scene's own
// "flashFire" switch when it has one, else the flash word of the film's IX
// information block ("aid"), else not known.
#pragma once

#include <cstddef>
#include <cstdint>

#include "OrvError.h"
#include "OrvSceneContext.h"

// The block's 32-bit little-endian flash word lies at this byte; 2 there
// means the flash did not fire.
inline constexpr std::size_t kIxFlashWordOffset = 468;

// "flashFire" (1 byte, exact size): 1 when present and non-zero, 0 when
// present and zero, -1 when absent. A value of another size is the scene
// context's size error, and `flashFire` is left as it was.
OrvErrorPtr readFlashFire(const OrvSceneContextPtr &context, std::int16_t &flashFire);

// Whether the IX block says the flash fired: its flash word is not 2.
bool ixFlashFired(const unsigned char *ixInfo);

// 0 or 1 when the switch says so, else the IX block's word when there is a
// block, else -1.
std::int32_t flashStateOf(std::int16_t flashFire, bool hasIxInfo, const unsigned char *ixInfo);
