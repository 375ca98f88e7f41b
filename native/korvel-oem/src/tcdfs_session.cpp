/*
 * Opens the emulated session with its import handler and file data attached, and holds small
 * helpers for guest memory. The helpers take bad guest addresses quietly: failed reads and writes
 * raise no error here.
 */
#include "tcdfs_session.h"

#include "emu_crt.h"
#include "tcdfs_imports.h"

namespace korvel {

std::unique_ptr<EmuSession> oem_tcdfs_session_open(const std::filesystem::path &library,
                                                   const std::filesystem::path &data_dir) {
  return emu_context_new(library, std::make_unique<TcdfsSessionData>(data_dir), &oem_tcdfs_imports);
}

std::string oem_tcdfs_read_cstr(EmuSession &session, std::uint32_t address) {
  return emu_read_text(session, address, kTcdfsStringLimit);
}

void oem_tcdfs_mark_eof(EmuSession &session, std::uint32_t file, bool on) {
  std::uint32_t flags = 0;
  // The address is widened before the offset is added, so a record near the 4 GiB end cannot wrap
  // round to low memory.
  if (uc_mem_read(session.engine(), std::uint64_t{file} + kTcdfsFileFlagsOffset, &flags, sizeof flags) != UC_ERR_OK)
    return;
  flags = on ? (flags | kTcdfsEndOfFileBit) : (flags & ~kTcdfsEndOfFileBit);
  uc_mem_write(session.engine(), std::uint64_t{file} + kTcdfsFileFlagsOffset, &flags, sizeof flags);
}

void tcdfs_write_quietly(EmuSession &session, std::uint32_t address, std::span<const std::uint8_t> bytes) {
  if (!bytes.empty()) uc_mem_write(session.engine(), address, bytes.data(), bytes.size());
}

}  // namespace korvel
