// The host internet layer's root handles and fetched resources that one
// emulated process opened. The guest reaches only these: any other handle
// it passes reaches the host layer as 0, which names nothing, so it gets
// the layer's own answer for a handle of the wrong kind. What the guest
// leaves open is closed with its session.
#pragma once

#include <cstdint>
#include <set>

namespace korvel {

class InternetHandles {
 public:
  InternetHandles() = default;
  InternetHandles(const InternetHandles &) = delete;
  InternetHandles &operator=(const InternetHandles &) = delete;
  ~InternetHandles();

  // `handle` when the session opened it, else 0.
  std::uint32_t mine(std::uint32_t handle) const { return owned_.count(handle) != 0 ? handle : 0; }
  void add(std::uint32_t handle) {
    if (handle != 0) owned_.insert(handle);
  }
  void drop(std::uint32_t handle) { owned_.erase(handle); }

 private:
  std::set<std::uint32_t> owned_;
};

}  // namespace korvel
