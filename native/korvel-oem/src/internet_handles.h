// The host internet layer's root handles and fetched resources that one
// emulated process opened (guest_handles.h).
#pragma once

#include <cstdint>

#include "guest_handles.h"

namespace korvel {

struct ReleaseInternetHandle {
  void operator()(std::uint32_t handle) const;
};

using InternetHandles = GuestHandles<ReleaseInternetHandle>;

}  // namespace korvel
