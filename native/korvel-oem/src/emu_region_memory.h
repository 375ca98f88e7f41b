// Zeroed host memory for one guest region that the engine maps, its pages
// given by the system as the guest first touches them, as the engine's own
// regions are; let go after the engine.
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
