// The host colour library's contexts, profiles and transforms that one
// emulated process made (guest_handles.h).
#pragma once

#include <cstdint>

#include "guest_handles.h"

namespace korvel {

// Frees a context, a profile or a transform, whichever the handle is.
struct ReleaseColourHandle {
  void operator()(std::uint32_t handle) const;
};

using ColourHandles = GuestHandles<ReleaseColourHandle>;

}  // namespace korvel
