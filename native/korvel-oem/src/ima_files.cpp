/*
 * Answers the guest's kernel32 file calls and msvcrt stream calls with host system calls and host
 * FILE streams. A guest name is turned into UTF-8 and resolved by host_path against the session's
 * granted folders; a name that does not resolve is refused as access denied. What gets opened is
 * kept in the session's GuestFiles under a number or guest address, which later calls look up:
 * handles for Windows files, listings for searches and streams for FILE records. Windows calls
 * report failure through the last error, runtime calls through errno, and runtime calls that take
 * a name set both.
 */
#include "ima_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <system_error>

#include "guest_file_open.h"
#include "ima_answer_parts.h"
#include "ima_descriptors.h"
#include "ima_text.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;
using namespace ima_answer_parts;

// The runtime's EOF of -1, as the 32-bit value the guest gets back.
constexpr std::uint32_t kEof = 0xFFFFFFFFu;
// Size of the guest block allocated for a FILE record. Its address is the key in streams, and the
// host's FILE itself stays out of the guest's reach.
constexpr std::uint32_t kFileRecordSize = 32;

// The Windows error of a failed host call on `path`.
std::uint32_t windows_error(int error, const fs::path &path) {
  switch (error) {
    // Windows tells a missing file from a missing folder, where the host has one error for both.
    // If the parent folder exists, the last part of the name is what is missing; otherwise it is
    // the path.
    case ENOENT: {
      std::error_code ignored;
      return fs::is_directory(path.parent_path(), ignored) ? kErrorFileNotFound : kErrorPathNotFound;
    }
    case ENOTDIR: return kErrorPathNotFound;
    case EMFILE:
    case ENFILE: return kErrorTooManyOpenFiles;
    case EEXIST: return kErrorAlreadyExists;
    case ENOTEMPTY: return kErrorDirNotEmpty;
    case ENOSPC: return kErrorDiskFull;
    // A FIFO, a device or a socket, which Windows would not read either.
    case ENXIO: return kErrorCantAccessFile;
    // A folder opened as a file, among the rest.
    default: return kErrorAccessDenied;
  }
}

// Names are UTF-16 in the guest and UTF-8 on the host; a narrow name is in
// the process's code page, Latin-1.
std::string wide_text(EmuSession &session, std::uint32_t address) {
  return ima_utf8_of_utf16(ima_read_wide(session, address, 32768));
}

std::string narrow_text(EmuSession &session, std::uint32_t address) {
  return ima_utf8_of_latin1(emu_read_text(session, address, 32768));
}

// Reads argument k as the address of a name and gives the name in UTF-8, so that the A and W form
// of a call can share one body from here on.
std::string name_arg(EmuSession &session, std::uint32_t k, bool wide) {
  const std::uint32_t address = emu_read_arg(session, k);
  return wide ? wide_text(session, address) : narrow_text(session, address);
}

// Gives nothing when the granted folders do not allow the name for this use. Callers must test the
// result before using it, and must pass writing as true for anything that changes the file or its
// folder.
std::optional<fs::path> host_path(EmuSession &session, const std::string &name, bool writing) {
  return state(session).hooks.folders.resolve(name, writing);
}

// ---- Windows files ----

constexpr std::uint32_t kGenericRead = 0x80000000u, kGenericWrite = 0x40000000u;

// Shared by CreateFileA and CreateFileW. The order matters: the name is resolved with the access
// it needs, then the target is examined, then it is opened, and only a descriptor that opened gets
// a handle number.
ImportAnswer create_file(EmuSession &session, bool wide) {
  const std::string name = name_arg(session, 0, wide);
  const std::uint32_t access = emu_read_arg(session, 1), disposition = emu_read_arg(session, 4);
  // Dispositions other than 3, which opens an existing file, can create or empty a file, so they
  // need a writable folder even when the guest asks for reading alone.
  const bool writing = (access & (kGenericWrite | 0x2 | 0x4 | 0x10000)) != 0 || disposition != 3;
  // Keeps the index into kDispositions in range; the table has entries for 0 to 5, and 0 is
  // refused here.
  if (disposition < 1 || disposition > 5) return windows_failure(session, kErrorInvalidParameter, kInvalidHandle);
  const auto path = host_path(session, name, writing);
  if (!path) return windows_failure(session, kErrorAccessDenied, kInvalidHandle);
  int flags = (access & kGenericWrite) != 0 ? ((access & kGenericRead) != 0 ? O_RDWR : O_WRONLY) : O_RDONLY;
  // Indexed by disposition: 1 creates and fails if the file is there, 2 creates or empties, 3
  // opens what exists, 4 opens or creates, 5 empties what exists.
  static const int kDispositions[] = {0, O_CREAT | O_EXCL, O_CREAT | O_TRUNC, 0, O_CREAT, O_TRUNC};
  flags |= kDispositions[disposition] | O_CLOEXEC;
  std::error_code ignored;
  // Has to be asked before the open, which may create the file and so make the answer true for a
  // new one.
  const bool existed = fs::exists(*path, ignored);
  // The host can open a folder for reading, but CreateFile without further flags refuses one, so
  // it is stopped before the open.
  if (fs::is_directory(*path, ignored)) return windows_failure(session, kErrorAccessDenied, kInvalidHandle);
  const int descriptor = open_guest_file(*path, flags, 0644);
  if (descriptor < 0) {
    // An existing file is kErrorFileExists here, while windows_error gives kErrorAlreadyExists,
    // the answer wanted for a folder that CreateDirectory finds in place.
    const std::uint32_t error = errno == EEXIST ? kErrorFileExists : windows_error(errno, *path);
    return windows_failure(session, error, kInvalidHandle);
  }
  auto &data = state(session);
  const std::uint32_t handle = ++data.next_handle;
  data.files.handles[handle] = descriptor;
  // Opening always, or creating always, over a file that was there says so.
  ima_set_last_error(session, existed && (disposition == 2 || disposition == 4) ? kErrorAlreadyExists : 0);
  return ImportAnswer::of(handle);
}

ImportAnswer answer_create_file_a(EmuSession &session) { return create_file(session, false); }
ImportAnswer answer_create_file_w(EmuSession &session) { return create_file(session, true); }

// Gives the host descriptor behind a Windows handle, or -1 for a number not in handles. The map
// keeps ownership, so callers must not close the result.
int descriptor_of(EmuSession &session, std::uint32_t handle) {
  const auto &handles = state(session).files.handles;
  const auto found = handles.find(handle);
  return found == handles.end() ? -1 : found->second;
}

// ReadFile and WriteFile(handle, buffer, count, done, overlapped).
ImportAnswer transfer(EmuSession &session, bool writing) {
  const int descriptor = descriptor_of(session, emu_read_arg(session, 0));
  if (descriptor < 0) return windows_failure(session, kErrorInvalidHandle);
  const std::uint32_t buffer = emu_read_arg(session, 1), n = emu_read_arg(session, 2), done_cell = emu_read_arg(session, 3);
  // Set inside the lambdas, directly after the failed host call, because errno may be overwritten
  // by the time the copy helper returns.
  int error = 0;
  const std::uint64_t done =
      writing ? copy_out(session, buffer, n,
                         [&](const std::uint8_t *bytes, std::size_t k) {
                           const ssize_t w = ::write(descriptor, bytes, k);
                           if (w < 0) error = errno;
                           return w < 0 ? std::size_t{0} : static_cast<std::size_t>(w);
                         })
              : copy_in(session, buffer, n, [&](std::uint8_t *bytes, std::size_t k) {
                  const ssize_t r = ::read(descriptor, bytes, k);
                  if (r < 0) error = errno;
                  return r < 0 ? std::size_t{0} : static_cast<std::size_t>(r);
                });
  // The count is stored even when the call fails, so the guest can see how much was moved before
  // the error. At the end of a file a read succeeds with a count of 0.
  if (done_cell != 0) emu_write_u32(session, done_cell, static_cast<std::uint32_t>(done));
  // The host answers EBADF when a file opened for reading is written to, or the other way round,
  // and Windows calls that access denied. The empty path is enough, as only ENOENT makes
  // windows_error look at it.
  if (error != 0) return windows_failure(session, error == EBADF ? kErrorAccessDenied : windows_error(error, {}));
  return ImportAnswer::of(1);
}

ImportAnswer answer_read_file(EmuSession &session) { return transfer(session, false); }
ImportAnswer answer_write_file(EmuSession &session) { return transfer(session, true); }

// Common part of the two SetFilePointer calls. With wide_result the answer is 1 or 0; without it,
// the low 32 bits of the new position or kInvalidHandle. The method is checked first because it
// indexes kWhence.
ImportAnswer seek_to(EmuSession &session, int descriptor, std::int64_t distance, std::uint32_t method,
                     std::uint32_t new_cell, bool wide_result) {
  if (method > 2) return windows_failure(session, kErrorInvalidParameter, wide_result ? 0 : kInvalidHandle);
  static const int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  const off_t at = ::lseek(descriptor, static_cast<off_t>(distance), kWhence[method]);
  if (at < 0) return windows_failure(session, 131, wide_result ? 0 : kInvalidHandle);  // ERROR_NEGATIVE_SEEK
  if (new_cell != 0) {
    emu_write_u32(session, new_cell, static_cast<std::uint32_t>(at));
    if (wide_result) emu_write_u32(session, new_cell + 4, static_cast<std::uint32_t>(static_cast<std::uint64_t>(at) >> 32));
  }
  // A position whose low word is 0xFFFFFFFF looks like the failure value of SetFilePointer, so the
  // guest needs a last error of 0 to tell success.
  ima_set_last_error(session, 0);
  return ImportAnswer::of(wide_result ? 1 : static_cast<std::uint32_t>(at));
}

// SetFilePointerEx(handle, distance low, distance high, new position, method).
ImportAnswer answer_set_file_pointer_ex(EmuSession &session) {
  const int descriptor = descriptor_of(session, emu_read_arg(session, 0));
  if (descriptor < 0) return windows_failure(session, kErrorInvalidHandle);
  // The 64-bit distance takes slots 1 and 2, low word first, which moves the new-position cell to
  // slot 3 and the method to slot 4. Low 0xFFFFFF00 with high 0xFFFFFFFF is a move of -256.
  const auto distance = static_cast<std::int64_t>(std::uint64_t{emu_read_arg(session, 2)} << 32 | emu_read_arg(session, 1));
  return seek_to(session, descriptor, distance, emu_read_arg(session, 4), emu_read_arg(session, 3), true);
}

// SetFilePointer(handle, distance low, distance high cell, method): the
// high word goes in and out through its cell.
ImportAnswer answer_set_file_pointer(EmuSession &session) {
  const int descriptor = descriptor_of(session, emu_read_arg(session, 0));
  if (descriptor < 0) return windows_failure(session, kErrorInvalidHandle, kInvalidHandle);
  const std::uint32_t high_cell = emu_read_arg(session, 2);
  // Without a high cell the low word is signed by itself: 0xFFFFFFF0 moves back 16 bytes. With a
  // cell that holds 0, the same low word moves forward 4294967280 bytes.
  const std::int64_t distance =
      high_cell != 0 ? static_cast<std::int64_t>(std::uint64_t{emu_read_u32(session, high_cell)} << 32 | emu_read_arg(session, 1))
                     : static_cast<std::int32_t>(emu_read_arg(session, 1));
  return seek_to(session, descriptor, distance, emu_read_arg(session, 3), high_cell, false);
}

// Writes the size as two words, low one first: a file of 0x140000000 bytes stores 0x40000000 and
// then 1.
ImportAnswer answer_get_file_size_ex(EmuSession &session) {
  const int descriptor = descriptor_of(session, emu_read_arg(session, 0));
  struct stat seen {};
  if (descriptor < 0 || ::fstat(descriptor, &seen) != 0) return windows_failure(session, kErrorInvalidHandle);
  const std::uint32_t cell = emu_read_arg(session, 1);
  emu_write_u32(session, cell, static_cast<std::uint32_t>(seen.st_size));
  emu_write_u32(session, cell + 4, static_cast<std::uint32_t>(static_cast<std::uint64_t>(seen.st_size) >> 32));
  return ImportAnswer::of(1);
}

// GetFileSize(handle, high cell): the low word, the high one in the cell
// when given; INVALID_FILE_SIZE with the last error on failure.
ImportAnswer answer_get_file_size(EmuSession &session) {
  const int descriptor = descriptor_of(session, emu_read_arg(session, 0));
  struct stat seen {};
  if (descriptor < 0 || ::fstat(descriptor, &seen) != 0) return windows_failure(session, kErrorInvalidHandle, kInvalidHandle);
  const auto size = static_cast<std::uint64_t>(seen.st_size);
  if (const std::uint32_t high = emu_read_arg(session, 1); high != 0) emu_write_u32(session, high, static_cast<std::uint32_t>(size >> 32));
  // A size of 0x1FFFFFFFF has the low word 0xFFFFFFFF, the same as the failure value, so success
  // is marked by a last error of 0.
  ima_set_last_error(session, 0);
  return ImportAnswer::of(static_cast<std::uint32_t>(size));
}

// ---- names: attributes, folders, removal and renaming ----

std::uint64_t file_time(const struct stat &seen) {
  // 100-nanosecond steps since 1601.
  return (static_cast<std::uint64_t>(seen.st_mtim.tv_sec) + 11644473600ull) * 10000000ull +
         static_cast<std::uint64_t>(seen.st_mtim.tv_nsec) / 100;
}

// Read-only comes from the granted folders, by asking whether the name would resolve for writing,
// and not from the host's permission bits. It takes the guest's name for that reason.
std::uint32_t attributes_of(EmuSession &session, const std::string &name, const struct stat &seen) {
  std::uint32_t attributes = S_ISDIR(seen.st_mode) ? 0x10 : 0x80;  // DIRECTORY, NORMAL
  // NORMAL may not be combined with other attributes, so it is dropped when READONLY is added: a
  // writable file is 0x80, a read-only file 0x01 and a read-only folder 0x11.
  if (!host_path(session, name, true)) attributes = (attributes == 0x80 ? 0 : attributes) | 0x1;  // READONLY
  return attributes;
}

ImportAnswer file_attributes(EmuSession &session, bool wide) {
  const std::string name = name_arg(session, 0, wide);
  const auto path = host_path(session, name, false);
  if (!path) return windows_failure(session, kErrorAccessDenied, 0xFFFFFFFFu);
  struct stat seen {};
  // The failure value is all ones because 0 could be taken for a set of attributes; the last error
  // gives the cause.
  if (::stat(path->c_str(), &seen) != 0) return windows_failure(session, windows_error(errno, *path), 0xFFFFFFFFu);
  return ImportAnswer::of(attributes_of(session, name, seen));
}

ImportAnswer answer_file_attributes_a(EmuSession &session) { return file_attributes(session, false); }
ImportAnswer answer_file_attributes_w(EmuSession &session) { return file_attributes(session, true); }

// Appends the value least significant byte first, which is also the low-word-first order of a
// Windows file time.
void write_u64_pair(std::vector<std::uint8_t> &out, std::uint64_t value) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void write_u32(std::vector<std::uint8_t> &out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The attributes, three times (creation, access, writing: all the time of
// the last writing) and the size, high word first, as both the attribute
// record and the search record begin.
std::vector<std::uint8_t> attribute_record(EmuSession &session, const std::string &name, const struct stat &seen) {
  // The result is 36 bytes: 4 for the attributes, 3 times 8 for the times and 8 for the size.
  // write_found relies on this when it appends the rest of the search record.
  std::vector<std::uint8_t> out;
  write_u32(out, attributes_of(session, name, seen));
  for (int i = 0; i < 3; ++i) write_u64_pair(out, file_time(seen));
  // A folder's host size describes its directory data, so the guest gets 0 for it.
  const auto size = S_ISDIR(seen.st_mode) ? std::uint64_t{0} : static_cast<std::uint64_t>(seen.st_size);
  write_u32(out, static_cast<std::uint32_t>(size >> 32));
  write_u32(out, static_cast<std::uint32_t>(size));
  return out;
}

// GetFileAttributesExA and W(name, level, record): level 0 is the only one.
ImportAnswer file_attributes_ex(EmuSession &session, bool wide) {
  const std::string name = name_arg(session, 0, wide);
  // The level is checked before the name is resolved, and the guest's record is written only once
  // the host call has succeeded.
  if (emu_read_arg(session, 1) != 0) return windows_failure(session, kErrorInvalidParameter);
  const auto path = host_path(session, name, false);
  if (!path) return windows_failure(session, kErrorAccessDenied);
  struct stat seen {};
  if (::stat(path->c_str(), &seen) != 0) return windows_failure(session, windows_error(errno, *path));
  emu_write_bytes(session, emu_read_arg(session, 2), attribute_record(session, name, seen));
  return ImportAnswer::of(1);
}

ImportAnswer answer_file_attributes_ex_a(EmuSession &session) { return file_attributes_ex(session, false); }
ImportAnswer answer_file_attributes_ex_w(EmuSession &session) { return file_attributes_ex(session, true); }

// Shared path for calls that change one name. The name is resolved for writing, then act runs on
// the host path; act must answer 0 for success, or something else with errno set, since errno is
// read straight after it.
template <class Act>
ImportAnswer on_name(EmuSession &session, bool wide, Act act) {
  const auto path = host_path(session, name_arg(session, 0, wide), true);
  if (!path) return windows_failure(session, kErrorAccessDenied);
  if (act(*path) != 0) return windows_failure(session, windows_error(errno, *path));
  return ImportAnswer::of(1);
}

// An existing folder comes back as EEXIST and is reported as kErrorAlreadyExists. The host's umask
// may narrow the 0755.
ImportAnswer answer_create_directory_a(EmuSession &session) {
  return on_name(session, false, [](const fs::path &path) { return ::mkdir(path.c_str(), 0755); });
}
ImportAnswer answer_create_directory_w(EmuSession &session) {
  return on_name(session, true, [](const fs::path &path) { return ::mkdir(path.c_str(), 0755); });
}
// rmdir takes empty folders only; one with entries gives ENOTEMPTY, which becomes
// kErrorDirNotEmpty.
ImportAnswer answer_remove_directory_a(EmuSession &session) {
  return on_name(session, false, [](const fs::path &path) { return ::rmdir(path.c_str()); });
}
ImportAnswer delete_file(EmuSession &session, bool wide) {
  return on_name(session, wide, [](const fs::path &path) {
    struct stat seen {};
    // DeleteFile must not remove folders, and what unlink does with one differs between hosts, so
    // they are refused here with an errno that on_name reports as access denied. lstat does not
    // follow links, so a link to a folder can still be deleted as a file.
    if (::lstat(path.c_str(), &seen) == 0 && S_ISDIR(seen.st_mode)) {
      errno = EACCES;
      return -1;
    }
    return ::unlink(path.c_str());
  });
}
ImportAnswer answer_delete_file_a(EmuSession &session) { return delete_file(session, false); }
ImportAnswer answer_delete_file_w(EmuSession &session) { return delete_file(session, true); }

// MoveFileExA and W(from, to, flags): an existing target is replaced only
// with MOVEFILE_REPLACE_EXISTING.
ImportAnswer move_file_ex(EmuSession &session, bool wide) {
  // Both names are resolved for writing, the source too, because a move takes it out of its
  // folder.
  const auto from = host_path(session, name_arg(session, 0, wide), true);
  const auto to = host_path(session, name_arg(session, 1, wide), true);
  if (!from || !to) return windows_failure(session, kErrorAccessDenied);
  std::error_code ignored;
  // rename replaces an existing file without asking, so without flag 1 the target has to be looked
  // for first.
  if ((emu_read_arg(session, 2) & 1) == 0 && fs::exists(*to, ignored)) return windows_failure(session, kErrorAlreadyExists);
  if (::rename(from->c_str(), to->c_str()) != 0) return windows_failure(session, windows_error(errno, *from));
  return ImportAnswer::of(1);
}
ImportAnswer answer_move_file_ex_a(EmuSession &session) { return move_file_ex(session, false); }
ImportAnswer answer_move_file_ex_w(EmuSession &session) { return move_file_ex(session, true); }

// ---- directory searches ----

bool matches(std::string_view pattern, std::string_view name) {
  // Windows takes this pattern for all names, including those without a dot, which the rules below
  // would leave out.
  if (pattern == "*.*") return true;
  if (pattern.empty()) return name.empty();
  if (pattern.front() == '*') {
    // Lets the star stand for 0, 1, 2 and more characters until the rest fits. For "*.tif" and
    // "a.TIF", skipping 0 fails on the first character, and skipping 1 leaves ".TIF", which
    // matches without regard to case.
    for (std::size_t skip = 0; skip <= name.size(); ++skip)
      if (matches(pattern.substr(1), name.substr(skip))) return true;
    return false;
  }
  // The pattern still wants a character here, and a question mark needs one as well, so an empty
  // rest cannot match.
  if (name.empty()) return false;
  const bool same = pattern.front() == '?' ||
                    std::toupper(static_cast<unsigned char>(pattern.front())) == std::toupper(static_cast<unsigned char>(name.front()));
  return same && matches(pattern.substr(1), name.substr(1));
}

// The search record: the attribute record, two reserved words, the name in
// 260 bytes and the short name in 14.
bool write_found(EmuSession &session, const std::string &folder_name, const fs::path &entry, std::uint32_t record) {
  struct stat seen {};
  // The entry may have gone since the folder was listed, or be a link to nothing. False tells
  // answer_find_next_file_a to go on to the next one.
  if (::stat(entry.c_str(), &seen) != 0) return false;
  const std::string name = entry.filename().string();
  // The guest's form of the full name is rebuilt for the attributes, since attributes_of resolves
  // guest names and not host paths.
  std::vector<std::uint8_t> out = attribute_record(session, folder_name + "\\" + name, seen);
  write_u32(out, 0);
  write_u32(out, 0);
  // Zero-filled, so the short name is empty and the name stays terminated: at most 259 of its 260
  // bytes are copied.
  std::vector<std::uint8_t> text(260 + 14, 0);
  std::copy_n(name.begin(), std::min<std::size_t>(name.size(), 259), text.begin());
  out.insert(out.end(), text.begin(), text.end());
  emu_write_bytes(session, record, out);
  return true;
}

// Lists the whole folder at once and keeps the result, so files made or removed between calls do
// not upset the search. The first match is written now and the rest come through
// answer_find_next_file_a.
ImportAnswer answer_find_first_file_a(EmuSession &session) {
  const std::string name = name_arg(session, 0, false);
  const std::size_t cut = name.find_last_of("\\/");
  // A name without a separator would mean the current folder, and the process has none. Otherwise
  // the last separator splits folder from pattern: "in\*.tif" gives "in" and "*.tif".
  if (cut == std::string::npos) return windows_failure(session, kErrorAccessDenied, kInvalidHandle);
  const std::string folder_name = name.substr(0, cut), pattern = name.substr(cut + 1);
  const auto folder = host_path(session, folder_name, false);
  if (!folder || pattern.empty()) return windows_failure(session, kErrorAccessDenied, kInvalidHandle);
  std::error_code error;
  GuestFiles::Listing listing;
  listing.folder_name = folder_name;
  // The error-code forms keep a failing folder from throwing through the emulator; an error ends
  // the loop and is tested right after it. The iterator leaves out the entries "." and "..".
  for (fs::directory_iterator it(*folder, error), end; !error && it != end; it.increment(error))
    if (matches(pattern, it->path().filename().string())) listing.entries.push_back(it->path());
  if (error) return windows_failure(session, kErrorPathNotFound, kInvalidHandle);
  // The host lists a folder in no fixed order, so sorting gives the guest the same order on
  // repeated searches.
  std::sort(listing.entries.begin(), listing.entries.end());
  if (listing.entries.empty()) return windows_failure(session, kErrorFileNotFound, kInvalidHandle);
  auto &data = state(session);
  // Searches draw their numbers from the same counter as files, so a number given to a search is
  // not also given to a file.
  const std::uint32_t handle = ++data.next_handle;
  write_found(session, folder_name, listing.entries[0], emu_read_arg(session, 1));
  listing.next = 1;
  // The listing is moved away here, so its first entry has to be written to the guest before this.
  data.files.listings[handle] = std::move(listing);
  return ImportAnswer::of(handle);
}

ImportAnswer answer_find_next_file_a(EmuSession &session) {
  auto &data = state(session);
  const std::uint32_t handle = emu_read_arg(session, 0);
  const auto found = data.files.listings.find(handle);
  if (found == data.files.listings.end()) return windows_failure(session, kErrorInvalidHandle);
  GuestFiles::Listing &listing = found->second;
  // The position advances whether or not the entry could be written, so one that has vanished is
  // passed over and not tried again. After the last entry the listing stays until FindClose.
  while (listing.next < listing.entries.size())
    if (write_found(session, listing.folder_name, listing.entries[listing.next++], emu_read_arg(session, 1)))
      return ImportAnswer::of(1);
  return windows_failure(session, kErrorNoMoreFiles);
}

ImportAnswer answer_find_close(EmuSession &session) {
  auto &data = state(session);
  const std::uint32_t handle = emu_read_arg(session, 0);
  return data.files.listings.erase(handle) != 0 ? ImportAnswer::of(1) : windows_failure(session, kErrorInvalidHandle);
}

// ---- the runtime's streams ----

// A mode of "r", "w" or "a", with "+", and "b" or "t" ignored (the host
// stores bytes as they are, as the host build does); nothing for others.
std::optional<std::string> stream_mode(std::string_view mode) {
  if (mode.empty() || std::string_view("rwa").find(mode.front()) == std::string_view::npos) return std::nullopt;
  std::string out(1, mode.front());
  for (const char c : mode.substr(1)) {
    // Built anew from the first letter, so that a repeated plus adds nothing: "rb+" and "r+b" both
    // give "r+", "wt" gives "w", and "rw" is refused. stream_flags depends on a result of one or
    // two characters.
    if (c == '+') out = std::string(1, mode.front()) + "+";
    else if (c != 'b' && c != 't') return std::nullopt;
  }
  return out;
}

// The open(2) flags of a mode that stream_mode gave.
int stream_flags(const std::string &mode) {
  // A second character can only be the plus. So "r" gives O_RDONLY, "r+" gives O_RDWR, "w" gives
  // O_WRONLY with O_CREAT and O_TRUNC, and "a+" gives O_RDWR with O_CREAT and O_APPEND.
  const bool both = mode.size() > 1;
  const int access = both ? O_RDWR : mode.front() == 'r' ? O_RDONLY : O_WRONLY;
  return access | (mode.front() == 'w' ? O_CREAT | O_TRUNC : mode.front() == 'a' ? O_CREAT | O_APPEND : 0);
}

// A runtime call on a name that fails sets errno and, as the runtime's own
// does through the CreateFile or GetFileAttributes it makes, the last error,
// which the library's messages read.
ImportAnswer name_failure(EmuSession &session, std::uint32_t error, std::uint32_t windows, std::uint32_t value = 0) {
  ima_set_last_error(session, windows);
  return runtime_failure(session, error, value);
}

// The failure of a host call on `path`, in both numbers.
ImportAnswer host_name_failure(EmuSession &session, int error, const fs::path &path, std::uint32_t value = 0) {
  return name_failure(session, runtime_error(error), windows_error(error, path), value);
}

// Common body of fopen and _wfopen. The mode is checked first, as it decides whether the name must
// be writable; the file is then opened as a descriptor and wrapped in a host stream, which the
// guest knows by the address of a heap block.
ImportAnswer open_stream(EmuSession &session, const std::string &name, const std::string &mode_text) {
  const auto mode = stream_mode(mode_text);
  if (!mode) return name_failure(session, kEinval, kErrorInvalidParameter);
  // "r+" may write too, so the plus counts as well as the letter.
  const bool writing = mode->front() != 'r' || mode->size() > 1;
  const auto path = host_path(session, name, writing);
  if (!path) return name_failure(session, kEacces, kErrorAccessDenied);
  const int descriptor = open_guest_file(*path, stream_flags(*mode), 0666);
  if (descriptor < 0) return host_name_failure(session, errno, *path);
  std::FILE *stream = ::fdopen(descriptor, mode->c_str());
  if (stream == nullptr) {
    // Kept before the close, which may change errno. On success the stream owns the descriptor and
    // nothing more has to be closed here.
    const int error = errno;
    ::close(descriptor);
    return host_name_failure(session, error, *path);
  }
  const std::uint32_t record = emu_heap_alloc(session, kFileRecordSize);
  state(session).files.streams[record] = stream;
  return ImportAnswer::of(record);
}

ImportAnswer answer_fopen(EmuSession &session) {
  return open_stream(session, narrow_text(session, emu_read_arg(session, 0)), emu_read_text(session, emu_read_arg(session, 1), 16));
}

ImportAnswer answer_wfopen(EmuSession &session) {
  return open_stream(session, wide_text(session, emu_read_arg(session, 0)), wide_text(session, emu_read_arg(session, 1)));
}

// The stream of a FILE record: found (null for a console record), or not
// one of the session's.
struct StreamOf {
  // Without this flag a null stream would be ambiguous: known with null is the console, not known
  // with null is a record the session does not have.
  bool known = false;
  std::FILE *stream = nullptr;
};

StreamOf stream_of(EmuSession &session, std::uint32_t record) {
  auto &data = state(session);
  const auto found = data.files.streams.find(record);
  if (found != data.files.streams.end()) return {true, found->second};
  return {false, nullptr};
}

ImportAnswer answer_fclose(EmuSession &session) {
  auto &streams = state(session).files.streams;
  const auto found = streams.find(emu_read_arg(session, 0));
  if (found == streams.end()) return runtime_failure(session, kEinval, kEof);
  // Copied now, because the erase below destroys the map entry it is read from.
  const std::uint32_t record = found->first;
  const int closed = found->second == nullptr ? 0 : std::fclose(found->second);
  // The entry goes even when fclose reports an error, since a host stream must not be used again
  // after fclose, whatever it answers.
  streams.erase(found);
  // A number that _fileno or _fdopen tied to this record has its own host descriptor, which fclose
  // did not touch.
  ima_close_record_descriptor(session, record);
  return closed == 0 ? ImportAnswer::of(0) : runtime_failure(session, runtime_error(errno), kEof);
}

// fread and fwrite(buffer, size, count, record): whole items.
ImportAnswer stream_transfer(EmuSession &session, bool writing) {
  const std::uint32_t buffer = emu_read_arg(session, 0), size = emu_read_arg(session, 1), count = emu_read_arg(session, 2);
  const StreamOf s = stream_of(session, emu_read_arg(session, 3));
  if (!s.known) return runtime_failure(session, kEinval);
  // A size of 0 has to leave here, as the result below is divided by it.
  if (size == 0 || count == 0) return ImportAnswer::of(0);
  // Multiplied in 64 bits: 0x10000 items of 0x10000 bytes would come to 0 in 32.
  const std::uint64_t total = std::uint64_t{size} * count;
  if (s.stream == nullptr) return ImportAnswer::of(writing ? count : 0);  // the console
  const std::uint64_t done =
      writing ? copy_out(session, buffer, total, [&](const std::uint8_t *b, std::size_t k) { return std::fwrite(b, 1, k, s.stream); })
              : copy_in(session, buffer, total, [&](std::uint8_t *b, std::size_t k) { return std::fread(b, 1, k, s.stream); });
  // Counts complete items: with a size of 4 and 10 bytes moved the answer is 2, though the stream
  // has advanced by all 10 bytes.
  return ImportAnswer::of(static_cast<std::uint32_t>(done / size));
}

ImportAnswer answer_fread(EmuSession &session) { return stream_transfer(session, false); }
ImportAnswer answer_fwrite(EmuSession &session) { return stream_transfer(session, true); }

// The runtime's long positions are 32 bits.
ImportAnswer answer_fseek(EmuSession &session) {
  const StreamOf s = stream_of(session, emu_read_arg(session, 0));
  const auto whence = emu_read_arg(session, 2);
  if (!s.known || whence > 2) return runtime_failure(session, kEinval, 0xFFFFFFFFu);
  if (s.stream == nullptr) return ImportAnswer::of(0);
  // The guest's word is signed, so 0xFFFFFFFF moves back one byte. Whence 0 to 2 has the same
  // meaning on the host and is passed on unchanged.
  const auto offset = static_cast<std::int32_t>(emu_read_arg(session, 1));
  if (std::fseek(s.stream, offset, static_cast<int>(whence)) != 0) return runtime_failure(session, runtime_error(errno), 0xFFFFFFFFu);
  return ImportAnswer::of(0);
}

ImportAnswer answer_ftell(EmuSession &session) {
  const StreamOf s = stream_of(session, emu_read_arg(session, 0));
  if (!s.known) return runtime_failure(session, kEinval, 0xFFFFFFFFu);
  const long at = s.stream == nullptr ? 0 : std::ftell(s.stream);
  // A position past 0x7FFFFFFF does not fit the guest's signed long, where it would look negative,
  // so it is reported as a failure.
  if (at < 0 || at > 0x7FFFFFFF) return runtime_failure(session, at < 0 ? runtime_error(errno) : kEinval, 0xFFFFFFFFu);
  return ImportAnswer::of(static_cast<std::uint32_t>(at));
}

ImportAnswer answer_rewind(EmuSession &session) {
  const StreamOf s = stream_of(session, emu_read_arg(session, 0));
  if (s.stream != nullptr) std::rewind(s.stream);
  return ImportAnswer::of(0);
}

ImportAnswer answer_fflush(EmuSession &session) {
  const std::uint32_t record = emu_read_arg(session, 0);
  // A null record asks for all open streams to be flushed; console records have no host stream and
  // are passed over.
  if (record == 0) {
    for (const auto &[address, stream] : state(session).files.streams)
      if (stream != nullptr) std::fflush(stream);
    return ImportAnswer::of(0);
  }
  const StreamOf s = stream_of(session, record);
  if (!s.known) return runtime_failure(session, kEinval, kEof);
  return ImportAnswer::of(s.stream == nullptr || std::fflush(s.stream) == 0 ? 0 : kEof);
}

// One body for feof and ferror, with the test as a template argument so that each instance is a
// plain function a table row can point to. A console or unknown record has neither mark and
// answers 0.
template <int (*Test)(std::FILE *)>
ImportAnswer stream_flag(EmuSession &session) {
  const StreamOf s = stream_of(session, emu_read_arg(session, 0));
  return ImportAnswer::of(s.stream != nullptr && Test(s.stream) != 0 ? 1 : 0);
}

// Small wrappers, since the address of a standard library function should not be taken directly.
int end_of(std::FILE *stream) { return std::feof(stream); }
int error_of(std::FILE *stream) { return std::ferror(stream); }

ImportAnswer answer_clearerr(EmuSession &session) {
  const StreamOf s = stream_of(session, emu_read_arg(session, 0));
  if (s.stream != nullptr) std::clearerr(s.stream);
  return ImportAnswer::of(0);
}

ImportAnswer answer_fgetc(EmuSession &session) {
  const StreamOf s = stream_of(session, emu_read_arg(session, 0));
  if (s.stream == nullptr) return ImportAnswer::of(kEof);
  const int c = std::fgetc(s.stream);
  // Bytes come back as 0 to 255, so a byte of 0xFF is 255 and stays distinct from kEof.
  return ImportAnswer::of(c == EOF ? kEof : static_cast<std::uint32_t>(c));
}

ImportAnswer answer_ungetc(EmuSession &session) {
  const auto c = static_cast<std::int32_t>(emu_read_arg(session, 0));
  const StreamOf s = stream_of(session, emu_read_arg(session, 1));
  // Tested before the mask below, which would turn -1 into the ordinary byte 0xFF.
  if (s.stream == nullptr || c == -1) return ImportAnswer::of(kEof);
  const int back = std::ungetc(c & 0xFF, s.stream);
  return ImportAnswer::of(back == EOF ? kEof : static_cast<std::uint32_t>(back));
}

ImportAnswer answer_fputc(EmuSession &session) {
  // Like the C function, this writes the low byte and answers it: 0x141 writes and returns 0x41.
  const std::uint32_t c = emu_read_arg(session, 0) & 0xFF;
  const StreamOf s = stream_of(session, emu_read_arg(session, 1));
  if (!s.known) return runtime_failure(session, kEinval, kEof);
  if (s.stream == nullptr) return ImportAnswer::of(c);
  return ImportAnswer::of(std::fputc(static_cast<int>(c), s.stream) == EOF ? kEof : c);
}

ImportAnswer answer_fputs(EmuSession &session) {
  const std::string text = emu_read_text(session, emu_read_arg(session, 0));
  const StreamOf s = stream_of(session, emu_read_arg(session, 1));
  if (!s.known) return runtime_failure(session, kEinval, kEof);
  if (s.stream == nullptr) return ImportAnswer::of(0);
  // No line end is added, and the host's own success value is replaced by 0.
  return ImportAnswer::of(std::fputs(text.c_str(), s.stream) == EOF ? kEof : 0);
}

// fgets(buffer, n, record): up to n - 1 bytes, through the first line end.
ImportAnswer answer_fgets(EmuSession &session) {
  const std::uint32_t buffer = emu_read_arg(session, 0);
  const auto n = static_cast<std::int32_t>(emu_read_arg(session, 1));
  const StreamOf s = stream_of(session, emu_read_arg(session, 2));
  if (s.stream == nullptr || n <= 0) return ImportAnswer::of(0);
  std::string line;
  // Leaves room for the closing zero: with n of 5 and "hello" waiting, this call takes "hell" and
  // the next one starts at "o". A line end is kept in the result.
  while (static_cast<std::int32_t>(line.size()) < n - 1) {
    const int c = std::fgetc(s.stream);
    if (c == EOF) break;
    line.push_back(static_cast<char>(c));
    if (c == '\n') break;
  }
  // Nothing was read, so the guest's buffer is left as it was and the null answer tells of the end
  // of the file.
  if (line.empty()) return ImportAnswer::of(0);
  line.push_back('\0');
  emu_write_bytes(session, buffer, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t *>(line.data()), line.size()));
  return ImportAnswer::of(buffer);
}

// Accepted without effect: the host stream keeps its own buffering, and the guest's buffer is not
// used.
ImportAnswer answer_setvbuf(EmuSession &session) {
  return stream_of(session, emu_read_arg(session, 0)).known ? ImportAnswer::of(0) : runtime_failure(session, kEinval, kEof);
}

// The process has no current folder among the granted ones.
ImportAnswer answer_current_directory(EmuSession &session) { return windows_failure(session, kErrorAccessDenied); }

// GetDiskFreeSpaceW(root, sectors per cluster, bytes per sector, free
// clusters, clusters): sectors of 512 bytes, as the host build assumes, in
// clusters of 4 KiB, counted up to what 32 bits hold.
ImportAnswer answer_disk_free_space(EmuSession &session) {
  const std::uint32_t root = emu_read_arg(session, 0);
  const auto &folders = state(session).hooks.folders.folders();
  std::optional<fs::path> path;
  // A null root means the current drive on Windows; with no current folder, the first granted
  // folder stands in for it.
  if (root == 0 && !folders.empty()) path = folders.front().host;
  else if (root != 0) path = host_path(session, wide_text(session, root), false);
  if (!path) return windows_failure(session, kErrorAccessDenied);
  std::error_code error;
  const fs::space_info space = fs::space(*path, error);
  if (error) return windows_failure(session, kErrorPathNotFound);
  const auto clusters = [](std::uintmax_t bytes) {
    // Capped and not cut off, so a very large disk does not appear nearly full. 10 GiB gives
    // 2621440 clusters, and the cap is reached just below 16 TiB.
    return static_cast<std::uint32_t>(std::min<std::uintmax_t>(bytes / 4096, 0xFFFFFFFFu));
  };
  // In the order of the four cells: 8 sectors of 512 bytes make the 4096 that the division above
  // uses, so these numbers must change together.
  const std::uint32_t values[] = {8, 512, clusters(space.available), clusters(space.capacity)};
  for (std::uint32_t k = 0; k < 4; ++k)
    if (const std::uint32_t cell = emu_read_arg(session, k + 1); cell != 0) emu_write_u32(session, cell, values[k]);
  return ImportAnswer::of(1);
}

// _waccess(name, mode): 0 when the file is there and, for mode 2 or 6,
// may be written.
ImportAnswer answer_waccess(EmuSession &session) {
  const std::string name = wide_text(session, emu_read_arg(session, 0));
  const std::uint32_t mode = emu_read_arg(session, 1);
  // Modes 2 and 6 share the bit 2, so either one asks for the name to be resolved for writing.
  // That decides write access; the stat below only shows that the file is there.
  const auto path = host_path(session, name, (mode & 2) != 0);
  if (!path) return name_failure(session, kEacces, kErrorAccessDenied, 0xFFFFFFFFu);
  struct stat seen {};
  if (::stat(path->c_str(), &seen) != 0) return host_name_failure(session, errno, *path, 0xFFFFFFFFu);
  return ImportAnswer::of(0);
}

}  // namespace

// Closes a handle kept in handles and answers false for other numbers, without setting an error. A
// descriptor whose handle came from _get_osfhandle stays open, as it has its own host descriptor.
bool ima_close_file_handle(EmuSession &session, std::uint32_t handle) {
  auto &handles = state(session).files.handles;
  const auto found = handles.find(handle);
  if (found == handles.end()) return false;
  ::close(found->second);
  handles.erase(found);
  return true;
}

// The row's number counts argument words, not parameters: SetFilePointerEx has four parameters but
// 5 words, because its distance is 64 bits wide. The A and W rows of a call lead to the same body
// with a different flag.
const ImportLibraryTable &ima_kernel32_file_rows() {
  static const ImportLibraryTable table = {
      {"CreateFileA", windows_row(7, &answer_create_file_a)},
      {"CreateFileW", windows_row(7, &answer_create_file_w)},
      {"ReadFile", windows_row(5, &answer_read_file)},
      {"WriteFile", windows_row(5, &answer_write_file)},
      {"SetFilePointer", windows_row(4, &answer_set_file_pointer)},
      {"SetFilePointerEx", windows_row(5, &answer_set_file_pointer_ex)},
      {"GetFileSizeEx", windows_row(2, &answer_get_file_size_ex)},
      {"GetFileAttributesA", windows_row(1, &answer_file_attributes_a)},
      {"GetFileAttributesW", windows_row(1, &answer_file_attributes_w)},
      {"GetFileAttributesExA", windows_row(3, &answer_file_attributes_ex_a)},
      {"GetFileAttributesExW", windows_row(3, &answer_file_attributes_ex_w)},
      {"CreateDirectoryA", windows_row(2, &answer_create_directory_a)},
      {"CreateDirectoryW", windows_row(2, &answer_create_directory_w)},
      {"RemoveDirectoryA", windows_row(1, &answer_remove_directory_a)},
      {"DeleteFileA", windows_row(1, &answer_delete_file_a)},
      {"DeleteFileW", windows_row(1, &answer_delete_file_w)},
      {"MoveFileExA", windows_row(3, &answer_move_file_ex_a)},
      {"MoveFileExW", windows_row(3, &answer_move_file_ex_w)},
      {"FindFirstFileA", windows_row(2, &answer_find_first_file_a)},
      {"FindNextFileA", windows_row(2, &answer_find_next_file_a)},
      {"FindClose", windows_row(1, &answer_find_close)},
      {"GetCurrentDirectoryA", windows_row(2, &answer_current_directory)},
      // What the library's XML parser (Xerces-C) adds: its file manager,
      // never used since the library reads its XML files itself. The
      // process has no current folder, so no name is made whole.
      {"GetCurrentDirectoryW", windows_row(2, &answer_current_directory)},
      {"GetFullPathNameA", windows_row(4, &answer_current_directory)},
      {"GetFullPathNameW", windows_row(4, &answer_current_directory)},
      {"GetFileSize", windows_row(2, &answer_get_file_size)},
      {"GetDiskFreeSpaceW", windows_row(5, &answer_disk_free_space)},
  };
  return table;
}

// Rows for cdecl functions, so no argument count is given. fgetc and getc share one answer, and
// the descriptor calls on the same records are in ima_msvcrt_descriptor_rows.
const ImportLibraryTable &ima_msvcrt_file_rows() {
  static const ImportLibraryTable table = {
      {"fopen", runtime_row(&answer_fopen)},
      {"_wfopen", runtime_row(&answer_wfopen)},
      {"fclose", runtime_row(&answer_fclose)},
      {"fread", runtime_row(&answer_fread)},
      {"fwrite", runtime_row(&answer_fwrite)},
      {"fseek", runtime_row(&answer_fseek)},
      {"ftell", runtime_row(&answer_ftell)},
      {"rewind", runtime_row(&answer_rewind)},
      {"fflush", runtime_row(&answer_fflush)},
      {"feof", runtime_row(&stream_flag<end_of>)},
      {"ferror", runtime_row(&stream_flag<error_of>)},
      {"clearerr", runtime_row(&answer_clearerr)},
      {"fgetc", runtime_row(&answer_fgetc)},
      {"getc", runtime_row(&answer_fgetc)},
      {"ungetc", runtime_row(&answer_ungetc)},
      {"fputc", runtime_row(&answer_fputc)},
      {"fputs", runtime_row(&answer_fputs)},
      {"fgets", runtime_row(&answer_fgets)},
      {"setvbuf", runtime_row(&answer_setvbuf)},
      {"_waccess", runtime_row(&answer_waccess)},
  };
  return table;
}

}  // namespace korvel
