// Zeroed, page-aligned host memory for one guest region that the engine
// maps, from the process allocator (a large region is a fresh mapping whose
// pages come as first touched, as the engine's own regions are); let go
// after the engine.
#pragma once

#include <cstddef>
#include <cstdint>

namespace korvel {

class EmuRegionMemory {
 public:
  // `length` bytes, a whole number of pages; "unicorn: NOMEM" when the
  // system has no memory to give.
  explicit EmuRegionMemory(std::size_t length);
  ~EmuRegionMemory();
  EmuRegionMemory(const EmuRegionMemory &) = delete;
  EmuRegionMemory &operator=(const EmuRegionMemory &) = delete;

  std::uint8_t *data() const { return data_; }

 private:
  std::uint8_t *data_ = nullptr;
  std::size_t length_ = 0;
};

}  // namespace korvel
