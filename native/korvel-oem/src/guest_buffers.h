// How a stage lays out the buffers of a library object that it builds in
// guest memory itself: each buffer from the session's heap, its address
// written into the object's pointer field, whose offset the library's
// layout table gives as "<class>.<field>".
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "emu.h"
#include "ima_layout.h"

namespace korvel {

struct GuestBuffer {
  const char *field;
  std::uint32_t size;
};

// Throws the layout table's errors and "emulated heap exhausted".
void oem_lay_out_buffers(EmuSession &session, const ImaLayout &layout, const std::string &object_class,
                         std::uint32_t object, std::initializer_list<GuestBuffer> buffers);

}  // namespace korvel
