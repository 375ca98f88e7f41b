/*
 * Copies the exported array of eight-byte records, each a name pointer and a 32-bit value, into a
 * host-side map, so later lookups read no guest memory.
 */
#include "ima_layout.h"

#include "failure.h"
#include "hex_text.h"

namespace korvel {
namespace {

// Far more entries than the library will ever have; a table without its
// closing null name is malformed.
constexpr std::uint32_t kMaxEntries = 65536;
constexpr std::size_t kMaxNameLength = 256;

}  // namespace

ImaLayout ImaLayout::read(EmuSession &session) {
  ImaLayout layout;
  layout.library_ = session.library().string();
  const std::uint32_t table = emu_export_address(session, "KorvelIMAuLayout");
  const auto malformed = [&](const std::string &why) {
    return Failure(layout.library_ + ": the layout table is malformed (" + why + ")");
  };
  for (std::uint32_t i = 0;; ++i) {
    // Tested before the entry is read, so the null name must come at index 65535 or earlier.
    if (i == kMaxEntries) throw malformed("no end after " + std::to_string(kMaxEntries) + " entries");
    const std::uint32_t entry = table + 8 * i;
    // The closing entry must be mapped for all eight bytes too, though only its null name is read.
    if (!emu_range_mapped(session, entry, 8)) throw malformed("entry " + std::to_string(i) + " outside the image");
    const std::uint32_t name = emu_read_u32(session, entry);
    if (name == 0) break;
    if (!emu_range_mapped(session, name, 1)) throw malformed("name of entry " + std::to_string(i) + " at " + hex_text(name));
    // A repeated name keeps the value of its last entry.
    layout.entries_[emu_read_text(session, name, kMaxNameLength)] = emu_read_u32(session, entry + 4);
  }
  return layout;
}

// Throws instead of returning 0, because 0 can be an entry's real value.
std::uint32_t ImaLayout::at(const std::string &name) const {
  const auto found = entries_.find(name);
  if (found == entries_.end()) throw Failure(library_ + ": the layout table has no entry " + name);
  return found->second;
}

}  // namespace korvel
