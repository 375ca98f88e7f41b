/*
 * Reads the scene's flash switch and the IX block's flash word, and settles the two into one flash
 * state.
 */
#include "ixFlashState.h"

#include "orvNoError.h"
#include "resolveTriStateSwitch.h"

OrvErrorPtr readFlashFire(const OrvSceneContextPtr &context, std::int16_t &flashFire) {
  unsigned char value = 0;
  void *buffer = &value;
  const OrvErrorPtr status = context->find("flashFire", &buffer, 1, true);
  if (status != orvNoError) return status;
  flashFire = buffer == nullptr ? std::int16_t{-1} : static_cast<std::int16_t>(value != 0 ? 1 : 0);
  return orvNoError;
}

bool ixFlashFired(const unsigned char *ixInfo) {
  // Bytes 468 to 471 are read, so the block must hold at least 472 bytes.
  const unsigned char *word = ixInfo + kIxFlashWordOffset;
  // Assembled byte by byte: the block is little-endian whatever the host.
  const std::uint32_t value = static_cast<std::uint32_t>(word[0]) | static_cast<std::uint32_t>(word[1]) << 8 |
                              static_cast<std::uint32_t>(word[2]) << 16 | static_cast<std::uint32_t>(word[3]) << 24;
  // The bytes 2, 0, 0, 0 give 2, not fired; another word, 0 included, counts as fired.
  return value != 2;
}

std::int32_t flashStateOf(std::int16_t flashFire, bool hasIxInfo, const unsigned char *ixInfo) {
  // The && keeps ixInfo from being read when there is no block, so it may then be null.
  return resolveTriStateSwitch(flashFire, hasIxInfo, hasIxInfo && ixFlashFired(ixInfo));
}
