// Host handles (of a library the emulated process answers for) that one
// emulated process made. The guest reaches only these: any other handle it
// passes reaches the host library as 0, which names nothing, so it gets the
// library's own answer for an unknown handle. What the guest leaves open is
// released with its session, by `Release` (a handle's release call).
#pragma once

#include <cstdint>
#include <set>

namespace korvel {

template <class Release>
class GuestHandles {
 public:
  GuestHandles() = default;
  GuestHandles(const GuestHandles &) = delete;
  GuestHandles &operator=(const GuestHandles &) = delete;
  ~GuestHandles() {
    for (const std::uint32_t handle : owned_) Release{}(handle);
  }

  // `handle` when the session made it, else 0.
  std::uint32_t mine(std::uint32_t handle) const { return owned_.count(handle) != 0 ? handle : 0; }
  void add(std::uint32_t handle) {
    if (handle != 0) owned_.insert(handle);
  }
  void drop(std::uint32_t handle) { owned_.erase(handle); }

 private:
  std::set<std::uint32_t> owned_;
};

}  // namespace korvel
