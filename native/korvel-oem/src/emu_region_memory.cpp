#include "emu_region_memory.h"

#include <sys/mman.h>

#include "failure.h"

namespace korvel {

EmuRegionMemory::EmuRegionMemory(std::size_t length) : length_(length) {
  // Reserved lazily: a heap region is far larger than what a session uses.
  void *memory =
      ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (memory == MAP_FAILED) throw Failure("unicorn: NOMEM");
  data_ = static_cast<std::uint8_t *>(memory);
}

EmuRegionMemory::~EmuRegionMemory() { ::munmap(data_, length_); }

}  // namespace korvel
