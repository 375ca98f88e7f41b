// Guest blocks that each end at an unmapped page: a routine that writes (or
// reads) one byte past a block stops with an emulation fault, so a check
// that runs it there shows that it stays within the buffers it is given.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "emu.h"

namespace ima_guest_testing {

class ImaGuardedBlocks {
 public:
  // Blocks go below the session's heap, which starts far above.
  explicit ImaGuardedBlocks(korvel::EmuSession &session, std::uint32_t base = 0x40000000)
      : session_(session), next_(base) {}

  // A zeroed block of `size` bytes (at least 1) holding `initial`, whose
  // last byte is the last mapped byte before a hole of one page.
  std::uint32_t make(std::uint32_t size, std::span<const std::uint8_t> initial = {}) {
    const std::uint32_t mapped = (size + kPage - 1) / kPage * kPage + (size == 0 ? kPage : 0);
    korvel::emu_map_region(session_, next_, mapped);
    const std::uint32_t block = next_ + mapped - (size == 0 ? 1 : size);
    if (!initial.empty()) korvel::emu_write_bytes(session_, block, initial);
    next_ += mapped + kPage;
    return block;
  }
  std::uint32_t make(std::uint32_t size, const std::vector<std::uint8_t> &initial) {
    return make(size, std::span<const std::uint8_t>(initial));
  }

 private:
  static constexpr std::uint32_t kPage = 4096;
  korvel::EmuSession &session_;
  std::uint32_t next_;
};

}  // namespace ima_guest_testing
