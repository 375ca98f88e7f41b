#include "emu_region_memory.h"

#include "allocator.h"
#include "failure.h"

namespace korvel {
namespace {

constexpr std::size_t kPageAlign = 4096;

}  // namespace

// The process allocator gives a region of any size a fresh anonymous
// mapping, whose pages come as the guest first touches them.
EmuRegionMemory::EmuRegionMemory(std::size_t length) : length_(length) {
  data_ = static_cast<std::uint8_t *>(global_alloc_zeroed(length, kPageAlign));
  if (data_ == nullptr) throw Failure("unicorn: NOMEM");
}

EmuRegionMemory::~EmuRegionMemory() { global_dealloc(data_, length_, kPageAlign); }

}  // namespace korvel
