#include "guest_buffers.h"

#include "guest_bytes.h"

namespace korvel {

void oem_lay_out_buffers(EmuSession &session, const ImaLayout &layout, const std::string &object_class,
                         std::uint32_t object, std::initializer_list<GuestBuffer> buffers) {
  for (const GuestBuffer &buffer : buffers)
    emu_write_bytes(session, object + layout.at(object_class + "." + buffer.field),
                    guest_bytes_of(emu_heap_alloc(session, buffer.size)));
}

}  // namespace korvel
