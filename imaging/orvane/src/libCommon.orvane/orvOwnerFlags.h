// The three state bytes that a capability implementation's tagged form
// carries as its tags 2 to 4: its facade's isAnalysisEnabled,
// isExportEnabled and isAnalysisComplete. Without a facade a fresh one's
// (1, 1, 0) are written and the bytes read back are dropped.
#pragma once

#include <array>
#include <cstdint>

#include "OrvCapability.h"

inline std::array<std::uint8_t, 3> orvOwnerFlags(const OrvCapability *owner) {
  if (owner == nullptr) return {1, 1, 0};
  return {static_cast<std::uint8_t>(owner->isAnalysisEnabled ? 1 : 0),
          static_cast<std::uint8_t>(owner->isExportEnabled ? 1 : 0),
          static_cast<std::uint8_t>(owner->isAnalysisComplete ? 1 : 0)};
}

// Stores the byte of tag 2, 3 or 4 back into the facade.
inline void orvStoreOwnerFlag(OrvCapability *owner, std::int32_t tag, std::uint8_t value) {
  if (owner == nullptr || tag < 2 || tag > 4) return;
  bool *const flags[] = {&owner->isAnalysisEnabled, &owner->isExportEnabled, &owner->isAnalysisComplete};
  *flags[tag - 2] = value != 0;
}
