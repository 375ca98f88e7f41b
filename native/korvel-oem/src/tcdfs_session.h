// The emulated process of the older imaging library build that the Quorix
// 2.4 scene balance (TCDFS) runs: an extended session without thread block
// or start-up code, whose guest files come from the data folder.
//
// The older library reads its setup through the runtime's file functions.
// Every file the guest opens is taken by its base name from the data folder,
// read whole once, and served from host memory; nothing is ever written to
// disk. The import handler answers the shared runtime functions first, then
// the file, text, character-class, number and formatted-input functions of
// the older runtime; any other import ends the call with "OEM TCDFS code
// called an unhandled import: <name>".
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "emu.h"

namespace korvel {

inline constexpr const char *kTcdfsWho = "OEM TCDFS code";
// Guest strings are read up to their zero byte, at most this many bytes.
inline constexpr std::size_t kTcdfsStringLimit = 4096;
// The guest's FILE record: 32 zero bytes whose flags word (at 12) carries
// the runtime's end-of-file bit.
inline constexpr std::uint32_t kTcdfsFileRecordSize = 32;
inline constexpr std::uint32_t kTcdfsFileFlagsOffset = 12;
inline constexpr std::uint32_t kTcdfsEndOfFileBit = 0x10;

// One open guest file: the whole host file as read at its opening, and the
// offset of the next read (which "fseek" may put beyond the end).
struct TcdfsFile {
  std::vector<std::uint8_t> contents;
  std::uint64_t position = 0;
};

class TcdfsSessionData : public EmuSessionData {
 public:
  explicit TcdfsSessionData(std::filesystem::path folder) : data_dir(std::move(folder)) {}
  std::filesystem::path data_dir;
  // FILE record address -> the file behind it.
  std::unordered_map<std::uint32_t, TcdfsFile> open_files;
};

// Loads the library into a fresh extended session whose guest files come
// from `data_dir`. Runs no code of the library.
std::unique_ptr<EmuSession> oem_tcdfs_session_open(const std::filesystem::path &library,
                                                   const std::filesystem::path &data_dir);

// The session's import handler (for the instruction at `address` in the stub
// area).
void oem_tcdfs_imports(EmuSession &session, std::uint32_t address);

// The bytes at `address` up to its zero byte, at most 4096 of them; reading
// ends early where guest memory ends, and address 0 gives the empty string.
std::string oem_tcdfs_read_cstr(EmuSession &session, std::uint32_t address);

// Sets or clears the end-of-file bit of the FILE record at `file`; a record
// that cannot be read is left alone.
void oem_tcdfs_mark_eof(EmuSession &session, std::uint32_t file, bool on);

// Writes `bytes` at `address` when guest memory allows; a failed write is
// ignored, as the answers' results into guest memory are.
void tcdfs_write_quietly(EmuSession &session, std::uint32_t address, std::span<const std::uint8_t> bytes);

}  // namespace korvel
