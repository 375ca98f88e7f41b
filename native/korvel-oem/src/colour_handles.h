// The host colour library's contexts, profiles and transforms that one
// emulated process made. The guest reaches only these: any other handle it
// passes reaches the host library as 0, which names nothing, so it gets the
// library's own answer for an unknown handle. What the guest leaves behind
// is freed with its session.
#pragma once

#include <cstdint>
#include <set>

namespace korvel {

class ColourHandles {
 public:
  ColourHandles() = default;
  ColourHandles(const ColourHandles &) = delete;
  ColourHandles &operator=(const ColourHandles &) = delete;
  ~ColourHandles();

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
