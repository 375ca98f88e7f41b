/*
 * Answers msvcrt's descriptor calls and kernel32's file-mapping calls for a 32-bit guest by
 * working on host descriptors. Calls come in through the two tables at the end. The state is the
 * session's GuestFiles, shared with ima_files.cpp: a FILE record leads to a descriptor number, the
 * number to a host descriptor and, once asked for, to a Windows handle. These links hold host
 * descriptors made with dup, so one can be closed without the other, though duplicates share one
 * file position. A view needs a mapping first, and a mapping an open file handle.
 */
#include "ima_descriptors.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

#include "emu_sprintf.h"
#include "ima_answer_parts.h"

namespace korvel {
namespace {

using namespace ima_answer_parts;

// Numbers 0 to 2 have no entry in descriptors, so a call that accepts the console must test
// against this before it looks the number up.
constexpr std::uint32_t kConsoleDescriptors = 3;

GuestFiles &files(EmuSession &session) { return state(session).files; }

// The host descriptor behind a runtime descriptor; -1 for the console's
// and for numbers the session never gave.
int host_descriptor(EmuSession &session, std::uint32_t number) {
  const auto &descriptors = files(session).descriptors;
  const auto found = descriptors.find(number);
  return found == descriptors.end() ? -1 : found->second;
}

// Takes the host descriptor over; close_descriptor closes it later. Numbers count upwards and a
// closed one is not given out again, so a stale number fails instead of reaching another file.
std::uint32_t add_descriptor(EmuSession &session, int host) {
  auto &f = files(session);
  const std::uint32_t number = f.next_descriptor++;
  f.descriptors[number] = host;
  return number;
}

// _fileno(record): the console's records are 0 to 2; a stream's record
// gets a descriptor of its own on first asking, on the stream's file.
ImportAnswer answer_fileno(EmuSession &session) {
  auto &f = files(session);
  const std::uint32_t record = emu_read_arg(session, 0);
  const auto stream = f.streams.find(record);
  if (stream == f.streams.end()) return runtime_failure(session, kEinval, 0xFFFFFFFFu);
  // A null stream marks a console record, numbered by its rank among them: with records at 0x1000,
  // 0x1020 and 0x1040, asking for 0x1040 finds two lower ones and answers 2.
  if (stream->second == nullptr) {
    std::uint32_t index = 0;
    for (const auto &[address, s] : f.streams)
      if (s == nullptr && address < record) ++index;
    return ImportAnswer::of(index);
  }
  // Asking again gives the same number, and a record made by _fdopen already has the one it was
  // opened on.
  if (const auto known = f.record_descriptors.find(record); known != f.record_descriptors.end())
    return ImportAnswer::of(known->second);
  // The guest may now work on the file beneath the stream, so bytes waiting in the host's buffer
  // have to reach the file first.
  std::fflush(stream->second);
  const int host = ::dup(::fileno(stream->second));
  if (host < 0) return runtime_failure(session, runtime_error(errno), 0xFFFFFFFFu);
  const std::uint32_t number = add_descriptor(session, host);
  f.record_descriptors[record] = number;
  return ImportAnswer::of(number);
}

// _fstati64 and _fstat64(descriptor, record): device, mode and size, and
// the times as 32 or 64 bits.
ImportAnswer file_status(EmuSession &session, bool wide_times) {
  const std::uint32_t number = emu_read_arg(session, 0), record = emu_read_arg(session, 1);
  struct stat seen {};
  const int host = host_descriptor(session, number);
  if (host < 0 || ::fstat(host, &seen) != 0) return runtime_failure(session, kEbadf, 0xFFFFFFFFu);
  // Both layouts agree up to offset 32. Narrow times sit at 32, 36 and 40, with padding to 48;
  // wide ones sit at 32, 40 and 48 and end at 56. Bytes not put stay zero.
  std::vector<std::uint8_t> out(wide_times ? 56 : 48, 0);
  // Stores the low bytes of the value, least significant first, as the x86 guest reads them:
  // put(24, 0x1234, 8) leaves 34 12 and six zeros.
  const auto put = [&out](std::size_t at, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
  };
  // 0x41FF is the folder bit 0x4000 with octal 777, 0x81B6 the regular-file bit 0x8000 with octal
  // 666. The host's own permission bits are not passed on.
  const std::uint16_t mode = S_ISDIR(seen.st_mode) ? 0x41FF : 0x81B6;  // folder or file, read and write for all
  put(6, mode, 2);
  put(8, 1, 2);  // one link
  put(24, static_cast<std::uint64_t>(seen.st_size), 8);
  const std::uint64_t times[] = {static_cast<std::uint64_t>(seen.st_atime), static_cast<std::uint64_t>(seen.st_mtime),
                                 static_cast<std::uint64_t>(seen.st_ctime)};
  for (int i = 0; i < 3; ++i) put(32 + (wide_times ? 8 : 4) * i, times[i], wide_times ? 8 : 4);
  emu_write_bytes(session, record, out);
  return ImportAnswer::of(0);
}

ImportAnswer answer_fstati64(EmuSession &session) { return file_status(session, false); }
ImportAnswer answer_fstat64(EmuSession &session) { return file_status(session, true); }

// _get_osfhandle(descriptor): one Windows handle per descriptor, which the
// descriptor owns.
ImportAnswer answer_get_osfhandle(EmuSession &session) {
  auto &f = files(session);
  const std::uint32_t number = emu_read_arg(session, 0);
  const int host = host_descriptor(session, number);
  if (host < 0) return runtime_failure(session, kEbadf, kInvalidHandle);
  if (const auto known = f.descriptor_handles.find(number); known != f.descriptor_handles.end())
    return ImportAnswer::of(known->second);
  // The handle gets its own duplicate in handles, where ReadFile, WriteFile and the seeks look.
  // The file position is shared, so reading through the handle also moves the descriptor.
  const int copy = ::dup(host);
  if (copy < 0) return runtime_failure(session, runtime_error(errno), kInvalidHandle);
  const std::uint32_t handle = ++state(session).next_handle;
  f.handles[handle] = copy;
  f.descriptor_handles[number] = handle;
  return ImportAnswer::of(handle);
}

// Closes the handle made for the number, then the number itself. Either may be missing, so a
// number that is already closed does no harm.
void close_descriptor(EmuSession &session, std::uint32_t number) {
  auto &f = files(session);
  if (const auto handle = f.descriptor_handles.find(number); handle != f.descriptor_handles.end()) {
    // ima_close_file_handle may have closed this handle already and taken it out of handles, so it
    // is looked up again before closing.
    if (const auto h = f.handles.find(handle->second); h != f.handles.end()) {
      ::close(h->second);
      f.handles.erase(h);
    }
    f.descriptor_handles.erase(handle);
  }
  if (const auto found = f.descriptors.find(number); found != f.descriptors.end()) {
    ::close(found->second);
    f.descriptors.erase(found);
  }
}

ImportAnswer answer_close(EmuSession &session) {
  const std::uint32_t number = emu_read_arg(session, 0);
  // Closing a console number succeeds and changes nothing, so later writes to it are still taken.
  if (number < kConsoleDescriptors) return ImportAnswer::of(0);
  if (host_descriptor(session, number) < 0) return runtime_failure(session, kEbadf, 0xFFFFFFFFu);
  auto &records = files(session).record_descriptors;
  // Records that had this number forget it, so a later fclose does not close it again and a later
  // _fileno makes a new one. The stream stays open on its own host descriptor.
  for (auto it = records.begin(); it != records.end();) it = it->second == number ? records.erase(it) : std::next(it);
  close_descriptor(session, number);
  return ImportAnswer::of(0);
}

ImportAnswer answer_dup(EmuSession &session) {
  const int host = host_descriptor(session, emu_read_arg(session, 0));
  const int copy = host < 0 ? -1 : ::dup(host);
  if (copy < 0) return runtime_failure(session, kEbadf, 0xFFFFFFFFu);
  return ImportAnswer::of(add_descriptor(session, copy));
}

// _fdopen(descriptor, mode): a stream on the descriptor's file, which
// takes the descriptor over.
ImportAnswer answer_fdopen(EmuSession &session) {
  const std::uint32_t number = emu_read_arg(session, 0);
  const int host = host_descriptor(session, number);
  std::string mode = emu_read_text(session, emu_read_arg(session, 1), 16);
  // The host stores text and binary alike, so these letters go: "rb" becomes "r" and "r+t" becomes
  // "r+".
  std::erase_if(mode, [](char c) { return c == 'b' || c == 't'; });
  if (host < 0) return runtime_failure(session, kEbadf);
  // std::fclose closes what its stream was opened on, so the stream gets a duplicate and the
  // number stays closable by itself.
  const int copy = ::dup(host);
  std::FILE *stream = copy < 0 ? nullptr : ::fdopen(copy, mode.c_str());
  if (stream == nullptr) {
    // fdopen takes the duplicate over only when it succeeds; after a refused mode it must be
    // closed here.
    if (copy >= 0) ::close(copy);
    return runtime_failure(session, kEinval);
  }
  const std::uint32_t record = emu_heap_alloc(session, 32);
  files(session).streams[record] = stream;
  // This is how the descriptor is taken over: _fileno on the record answers this number, and
  // fclose closes it through ima_close_record_descriptor.
  files(session).record_descriptors[record] = number;
  return ImportAnswer::of(record);
}

// Puts the high half in EDX and answers the low half: 0x100000005 gives 1 and 5, and -1 gives
// 0xFFFFFFFF in both.
ImportAnswer sixty_four(EmuSession &session, std::int64_t value) {
  emu_write_reg(session, UC_X86_REG_EDX, static_cast<std::uint32_t>(static_cast<std::uint64_t>(value) >> 32));
  return ImportAnswer::of(static_cast<std::uint32_t>(value));
}

// _lseeki64(descriptor, offset low, offset high, whence) and
// _filelengthi64(descriptor): 64 bits in EDX:EAX, -1 on failure.
ImportAnswer answer_lseeki64(EmuSession &session) {
  const int host = host_descriptor(session, emu_read_arg(session, 0));
  // The offset fills two argument slots, low word first, which puts whence in slot 3. Widening
  // before the shift keeps the high word: low 0xFFFFFFF0 with high 0xFFFFFFFF is -16.
  const auto offset = static_cast<std::int64_t>(std::uint64_t{emu_read_arg(session, 2)} << 32 | emu_read_arg(session, 1));
  const std::uint32_t whence = emu_read_arg(session, 3);
  if (host < 0 || whence > 2) {
    ima_set_errno(session, host < 0 ? kEbadf : kEinval);
    return sixty_four(session, -1);
  }
  const off_t at = ::lseek(host, static_cast<off_t>(offset), static_cast<int>(whence));
  if (at < 0) ima_set_errno(session, runtime_error(errno));
  return sixty_four(session, at < 0 ? -1 : at);
}

// The size comes from fstat, so the file position does not move as it would with a seek to the
// end.
ImportAnswer answer_filelengthi64(EmuSession &session) {
  struct stat seen {};
  const int host = host_descriptor(session, emu_read_arg(session, 0));
  if (host < 0 || ::fstat(host, &seen) != 0) {
    ima_set_errno(session, kEbadf);
    return sixty_four(session, -1);
  }
  return sixty_four(session, seen.st_size);
}

// _read and _write(descriptor, buffer, count): the console reads nothing
// and takes every write.
ImportAnswer descriptor_transfer(EmuSession &session, bool writing) {
  const std::uint32_t number = emu_read_arg(session, 0), buffer = emu_read_arg(session, 1), n = emu_read_arg(session, 2);
  // Has to come before the lookup, which would turn the console's numbers into kEbadf.
  if (number < kConsoleDescriptors) return ImportAnswer::of(writing ? n : 0);
  const int host = host_descriptor(session, number);
  if (host < 0) return runtime_failure(session, kEbadf, 0xFFFFFFFFu);
  const std::uint64_t done =
      writing ? copy_out(session, buffer, n,
                         [&](const std::uint8_t *b, std::size_t k) {
                           const ssize_t w = ::write(host, b, k);
                           return w < 0 ? std::size_t{0} : static_cast<std::size_t>(w);
                         })
              : copy_in(session, buffer, n, [&](std::uint8_t *b, std::size_t k) {
                  const ssize_t r = ::read(host, b, k);
                  return r < 0 ? std::size_t{0} : static_cast<std::size_t>(r);
                });
  return ImportAnswer::of(static_cast<std::uint32_t>(done));
}

ImportAnswer answer_read(EmuSession &session) { return descriptor_transfer(session, false); }
ImportAnswer answer_write(EmuSession &session) { return descriptor_transfer(session, true); }

// fgetpos and fsetpos(record, position): the position as 64 bits.
ImportAnswer answer_fgetpos(EmuSession &session) {
  const auto stream = files(session).streams.find(emu_read_arg(session, 0));
  if (stream == files(session).streams.end()) return runtime_failure(session, kEinval, 0xFFFFFFFFu);
  const std::int64_t at = stream->second == nullptr ? 0 : ::ftello(stream->second);
  if (at < 0) return runtime_failure(session, runtime_error(errno), 0xFFFFFFFFu);
  const std::uint32_t cell = emu_read_arg(session, 1);
  // Low word first: position 0x100000010 stores 0x10 in the cell and 1 four bytes on, and
  // answer_fsetpos joins them again.
  emu_write_u32(session, cell, static_cast<std::uint32_t>(at));
  emu_write_u32(session, cell + 4, static_cast<std::uint32_t>(static_cast<std::uint64_t>(at) >> 32));
  return ImportAnswer::of(0);
}

ImportAnswer answer_fsetpos(EmuSession &session) {
  const auto stream = files(session).streams.find(emu_read_arg(session, 0));
  if (stream == files(session).streams.end()) return runtime_failure(session, kEinval, 0xFFFFFFFFu);
  const std::uint32_t cell = emu_read_arg(session, 1);
  const auto at = static_cast<std::int64_t>(std::uint64_t{emu_read_u32(session, cell + 4)} << 32 | emu_read_u32(session, cell));
  if (stream->second == nullptr) return ImportAnswer::of(0);
  if (::fseeko(stream->second, static_cast<off_t>(at), SEEK_SET) != 0) return runtime_failure(session, runtime_error(errno), 0xFFFFFFFFu);
  return ImportAnswer::of(0);
}

// vfprintf(record, format, arguments): the session's formatter; the
// console takes the text and shows it nowhere.
ImportAnswer answer_vfprintf(EmuSession &session) {
  const auto stream = files(session).streams.find(emu_read_arg(session, 0));
  if (stream == files(session).streams.end()) return runtime_failure(session, kEinval, 0xFFFFFFFFu);
  // The third argument is the guest address of the argument list. The text is made whole first, so
  // its length can be answered for the console too.
  const std::string text = emu_format(session, emu_read_text(session, emu_read_arg(session, 1)), emu_read_arg(session, 2));
  if (stream->second != nullptr && std::fwrite(text.data(), 1, text.size(), stream->second) != text.size())
    return runtime_failure(session, runtime_error(errno), 0xFFFFFFFFu);
  return ImportAnswer::of(static_cast<std::uint32_t>(text.size()));
}

// ---- mapped views ----

// CreateFileMappingA(file, security, protection, size high, size low, name):
// a mapping of a file the session opened, unnamed.
ImportAnswer answer_create_file_mapping(EmuSession &session) {
  auto &f = files(session);
  const auto file = f.handles.find(emu_read_arg(session, 0));
  if (file == f.handles.end() || emu_read_arg(session, 5) != 0) return windows_failure(session, kErrorInvalidHandle);
  const std::uint32_t protection = emu_read_arg(session, 2);
  if (protection != 0x02 && protection != 0x04) return windows_failure(session, kErrorInvalidParameter);  // read-only, read-write
  struct stat seen {};
  if (::fstat(file->second, &seen) != 0) return windows_failure(session, kErrorInvalidHandle);
  std::uint64_t size = std::uint64_t{emu_read_arg(session, 3)} << 32 | emu_read_arg(session, 4);
  if (size == 0) size = static_cast<std::uint64_t>(seen.st_size);
  const bool writable = protection == 0x04;
  // Asking for more than the file holds grows it under a read-write mapping and fails under a
  // read-only one: for a 100-byte file and a size of 4096, protection 0x04 extends the file and
  // 0x02 answers error 8.
  if (size > static_cast<std::uint64_t>(seen.st_size) && (!writable || ::ftruncate(file->second, static_cast<off_t>(size)) != 0))
    return windows_failure(session, 8);  // ERROR_NOT_ENOUGH_MEMORY, as for a mapping past a read-only file's end
  // With its own duplicate the mapping outlives the file handle, which the guest may close
  // straight after this call.
  const int copy = ::dup(file->second);
  if (copy < 0) return windows_failure(session, 8);
  const std::uint32_t handle = ++state(session).next_handle;
  // One number goes into both maps: handles has the descriptor that views are read from, mappings
  // the size and access they are checked against.
  f.handles[handle] = copy;
  f.mappings[handle] = {size, writable};
  return ImportAnswer::of(handle);
}

// MapViewOfFile(mapping, access, offset high, offset low, bytes): a guest
// copy of the bytes (0 bytes: to the mapping's end).
ImportAnswer answer_map_view(EmuSession &session) {
  auto &f = files(session);
  const std::uint32_t handle = emu_read_arg(session, 0);
  const auto mapping = f.mappings.find(handle);
  if (mapping == f.mappings.end()) return windows_failure(session, kErrorInvalidHandle);
  const bool writing = (emu_read_arg(session, 1) & 0x2) != 0;  // FILE_MAP_WRITE
  if (writing && !mapping->second.writable) return windows_failure(session, 5);
  const std::uint64_t offset = std::uint64_t{emu_read_arg(session, 2)} << 32 | emu_read_arg(session, 3);
  std::uint64_t length = emu_read_arg(session, 4);
  // Must come before the subtraction below, which would wrap for an offset past the end. With size
  // 10000, offset 4096 and length 0, the view gets 5904 bytes.
  if (offset > mapping->second.size) return windows_failure(session, kErrorInvalidParameter);
  if (length == 0) length = mapping->second.size - offset;
  if (offset + length > mapping->second.size || length > 0x7FFFFFFF) return windows_failure(session, kErrorInvalidParameter);
  const int host = ::dup(f.handles.at(handle));
  if (host < 0) return windows_failure(session, 8);
  const std::uint32_t view = emu_heap_alloc(session, static_cast<std::uint32_t>(length));
  std::uint64_t at = offset;
  // pread leaves the shared file position alone, so making a view does not disturb reads through
  // other handles. The offset is moved on by hand in case the bytes are asked for in several
  // pieces.
  copy_in(session, view, length, [&](std::uint8_t *b, std::size_t k) {
    const ssize_t r = ::pread(host, b, k, static_cast<off_t>(at));
    if (r > 0) at += static_cast<std::uint64_t>(r);
    return r < 0 ? std::size_t{0} : static_cast<std::size_t>(r);
  });
  f.views[view] = {host, offset, static_cast<std::uint32_t>(length), writing};
  return ImportAnswer::of(view);
}

// Writes a writable view back whole, changed or not. Until then neither the file nor another view
// of it shows what the guest wrote.
ImportAnswer answer_unmap_view(EmuSession &session) {
  auto &f = files(session);
  const std::uint32_t address = emu_read_arg(session, 0);
  const auto view = f.views.find(address);
  if (view == f.views.end()) return windows_failure(session, 487);  // ERROR_INVALID_ADDRESS
  // Copied because the erase destroys the entry, while its descriptor is still needed for the
  // writing and the close. Erasing at once makes a second unmapping fail.
  const GuestFiles::View v = view->second;
  f.views.erase(view);
  bool written = true;
  if (v.writable) {
    std::uint64_t at = v.offset;
    written = copy_out(session, address, v.length, [&](const std::uint8_t *b, std::size_t k) {
                const ssize_t w = ::pwrite(v.descriptor, b, k, static_cast<off_t>(at));
                if (w > 0) at += static_cast<std::uint64_t>(w);
                return w < 0 ? std::size_t{0} : static_cast<std::size_t>(w);
              }) == v.length;
  }
  ::close(v.descriptor);
  return written ? ImportAnswer::of(1) : windows_failure(session, 112);  // ERROR_DISK_FULL
}

}  // namespace

// answer_fclose calls this once the stream is gone. The number is copied out before the erase,
// which destroys the entry it is read from.
void ima_close_record_descriptor(EmuSession &session, std::uint32_t record) {
  auto &records = files(session).record_descriptors;
  const auto found = records.find(record);
  if (found == records.end()) return;
  const std::uint32_t number = found->second;
  records.erase(found);
  close_descriptor(session, number);
}

// The number in a row counts 32-bit argument words. A stdcall function takes its own arguments off
// the stack, so it has to agree with the Windows declaration.
const ImportLibraryTable &ima_kernel32_descriptor_rows() {
  static const ImportLibraryTable table = {
      {"CreateFileMappingA", windows_row(6, &answer_create_file_mapping)},
      {"MapViewOfFile", windows_row(5, &answer_map_view)},
      {"UnmapViewOfFile", windows_row(1, &answer_unmap_view)},
  };
  return table;
}

// These functions are cdecl, where the caller clears the stack, so their rows carry no argument
// count.
const ImportLibraryTable &ima_msvcrt_descriptor_rows() {
  static const ImportLibraryTable table = {
      {"_fileno", runtime_row(&answer_fileno)},
      {"_fstati64", runtime_row(&answer_fstati64)},
      {"_fstat64", runtime_row(&answer_fstat64)},
      {"_get_osfhandle", runtime_row(&answer_get_osfhandle)},
      {"_close", runtime_row(&answer_close)},
      {"_dup", runtime_row(&answer_dup)},
      {"_fdopen", runtime_row(&answer_fdopen)},
      {"_lseeki64", runtime_row(&answer_lseeki64)},
      {"_filelengthi64", runtime_row(&answer_filelengthi64)},
      {"_read", runtime_row(&answer_read)},
      {"_write", runtime_row(&answer_write)},
      {"fgetpos", runtime_row(&answer_fgetpos)},
      {"fsetpos", runtime_row(&answer_fsetpos)},
      {"vfprintf", runtime_row(&answer_vfprintf)},
  };
  return table;
}

}  // namespace korvel
