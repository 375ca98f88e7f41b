// The runtime's narrow string objects (28 bytes: allocator word, 16 bytes
// of inline characters or the address of the character block, size,
// capacity) as the flesh session's answers read and write them in guest
// memory, and the answers to the string class's members.
#pragma once

#include <cstdint>
#include <string>

#include "emu.h"

namespace korvel {

inline constexpr std::uint32_t kGuestStringSize = 28;
// Strings and zero-terminated texts are read up to this many bytes.
inline constexpr std::size_t kGuestStringLimit = 1 << 20;

// The characters of the string object at `object` (unreadable memory reads
// as zeros, an unreadable size or capacity as 0).
std::string gstr_read(EmuSession &session, std::uint32_t object);
// Makes the object hold `bytes` in a new heap block of max(n, 16) + 1
// bytes; the old block is abandoned. Throws "emulated heap exhausted" or
// "unicorn: <code>".
void gstr_write(EmuSession &session, std::uint32_t object, const std::string &bytes);
// The address of the object's characters.
std::uint32_t gstr_data(EmuSession &session, std::uint32_t object);
// The zero-terminated text at `address` (empty where memory is unreadable).
std::string emu_read_cstr(EmuSession &session, std::uint32_t address);

// Ends an answered call as a returning function does: EAX = value, the
// return address and `argument_bytes` popped, execution at the caller.
void emu_return(EmuSession &session, std::uint32_t value, std::uint32_t argument_bytes);

// Answers `name` if it is a member (or comparison operator) of the narrow
// string class and ends the call; false for any other name.
bool flesh_string_answer(EmuSession &session, const std::string &name);

}  // namespace korvel
