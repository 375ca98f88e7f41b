// The pieces the imaging session's answers are made of: rows of the two
// calling conventions, failures that set the last error or errno, and
// copies between guest memory and a host file in bounded pieces.
#pragma once

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "ima_kernel32.h"
#include "ima_session.h"
#include "import_tables.h"

namespace korvel::ima_answer_parts {

using Answer = ImportAnswer (*)(EmuSession &);

// Guest copies go through host buffers of at most this size.
inline constexpr std::size_t kCopyChunk = 1 << 20;
// A text read from guest memory ends here at the latest.
inline constexpr std::size_t kTextLimit = 1 << 20;

// The failed handle, the Windows error codes and the runtime's errno values
// the answers set.
inline constexpr std::uint32_t kInvalidHandle = 0xFFFFFFFFu;
inline constexpr std::uint32_t kErrorFileNotFound = 2;
inline constexpr std::uint32_t kErrorPathNotFound = 3;
inline constexpr std::uint32_t kErrorTooManyOpenFiles = 4;
inline constexpr std::uint32_t kErrorAccessDenied = 5;
inline constexpr std::uint32_t kErrorInvalidHandle = 6;
inline constexpr std::uint32_t kErrorNoMoreFiles = 18;
inline constexpr std::uint32_t kErrorNotSupported = 50;
inline constexpr std::uint32_t kErrorFileExists = 80;
inline constexpr std::uint32_t kErrorInvalidParameter = 87;
inline constexpr std::uint32_t kErrorDiskFull = 112;
inline constexpr std::uint32_t kErrorInsufficientBuffer = 122;
inline constexpr std::uint32_t kErrorModNotFound = 126;
inline constexpr std::uint32_t kErrorProcNotFound = 127;
inline constexpr std::uint32_t kErrorDirNotEmpty = 145;
inline constexpr std::uint32_t kErrorAlreadyExists = 183;
inline constexpr std::uint32_t kErrorMessageNotFound = 317;
inline constexpr std::uint32_t kErrorNoUnicodeTranslation = 1113;
inline constexpr std::uint32_t kErrorTimeout = 1460;
inline constexpr std::uint32_t kErrorCantAccessFile = 1920;
inline constexpr std::uint32_t kEbadf = 9;
inline constexpr std::uint32_t kEacces = 13;
inline constexpr std::uint32_t kEinval = 22;
inline constexpr std::uint32_t kErange = 34;
inline constexpr std::uint32_t kEilseq = 42;  // the runtime's EILSEQ

inline ImportAnswer answer_zero(EmuSession &) { return ImportAnswer::of(0); }

inline ImaSessionData &state(EmuSession &session) { return session.data<ImaSessionData>(); }
inline std::uint32_t arg(EmuSession &session, std::uint32_t k) { return emu_read_arg(session, k); }

inline ImportRow windows_row(std::uint32_t words, Answer answer) {
  ImportRow row;
  row.answer = answer;
  row.stdcall_words = words;
  return row;
}

inline ImportRow runtime_row(Answer answer) { return windows_row(0, answer); }

inline ImportAnswer windows_failure(EmuSession &session, std::uint32_t error, std::uint32_t value = 0) {
  ima_set_last_error(session, error);
  return ImportAnswer::of(value);
}

inline ImportAnswer runtime_failure(EmuSession &session, std::uint32_t error, std::uint32_t value = 0) {
  ima_set_errno(session, error);
  return ImportAnswer::of(value);
}

// The runtime's errno of a failed host call: the numbers both share (a
// name through a file is one whose folder is not there), else EACCES (what
// the runtime says for a folder opened as a file).
inline std::uint32_t runtime_error(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR: return 2;
    case EBADF: return 9;
    case ENOMEM: return 12;
    case EEXIST: return 17;
    case EINVAL:
    // A FIFO, a device or a socket: the runtime's errno for a Windows code
    // it has no number for.
    case ENXIO: return 22;
    case EMFILE: return 24;
    case ENOSPC: return 28;
    default: return 13;
  }
}

// An output cell of a host call (a word, or a 16-bit value): the host
// writes a local that starts as the guest cell's value and goes back to
// the cell after the call. A null cell stays null, so the host refuses it
// as the library does.
template <class T>
class OutCell {
 public:
  OutCell(EmuSession &session, std::uint32_t cell) : session_(session), cell_(cell) {
    if (cell_ != 0) std::memcpy(&value_, emu_read_bytes(session, cell, sizeof value_).data(), sizeof value_);
  }
  T *host() { return cell_ == 0 ? nullptr : &value_; }
  T value() const { return value_; }
  void put_back() {
    if (cell_ != 0) emu_write_bytes(session_, cell_, std::span(reinterpret_cast<const std::uint8_t *>(&value_), sizeof value_));
  }

 private:
  EmuSession &session_;
  std::uint32_t cell_;
  T value_{};
};

// Guest bytes to a host file: `write(bytes, n)` gives how many it took.
template <class Write>
std::uint64_t copy_out(EmuSession &session, std::uint32_t from, std::uint64_t n, Write write) {
  std::uint64_t done = 0;
  while (done < n) {
    const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(kCopyChunk, n - done));
    const std::vector<std::uint8_t> bytes = emu_read_bytes(session, static_cast<std::uint32_t>(from + done), piece);
    const std::size_t written = write(bytes.data(), piece);
    done += written;
    if (written < piece) break;
  }
  return done;
}

// Host file bytes into guest memory: `read(bytes, n)` gives how many it
// read, 0 at the end.
template <class Read>
std::uint64_t copy_in(EmuSession &session, std::uint32_t to, std::uint64_t n, Read read) {
  std::vector<std::uint8_t> bytes;
  std::uint64_t done = 0;
  while (done < n) {
    bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kCopyChunk, n - done)));
    const std::size_t got = read(bytes.data(), bytes.size());
    bytes.resize(got);
    emu_write_bytes(session, static_cast<std::uint32_t>(to + done), bytes);
    done += got;
    if (got == 0) break;
  }
  return done;
}

}  // namespace korvel::ima_answer_parts
