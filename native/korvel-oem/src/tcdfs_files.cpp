/*
 * Answers the guest's C file calls from memory. Opening reads the whole host file into the
 * session's open_files map, keyed by the guest address of a freshly allocated record, which the
 * guest then passes back as its stream. The other calls find the entry by that address, move its
 * position and set or clear the end-of-file mark. Calls are dispatched by name through one table,
 * which also supplies the list of names.
 */
#include "tcdfs_files.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "failure.h"
#include "oem_paths.h"
#include "regular_file.h"
#include "tcdfs_scan.h"
#include "tcdfs_session.h"

namespace korvel {
namespace tcdfs_files {

namespace fs = std::filesystem;

constexpr std::uint32_t kFailed = 0xFFFFFFFFu;  // -1 as the guest sees it

TcdfsSessionData &data_of(EmuSession &session) { return session.data<TcdfsSessionData>(); }

// Gives null for a stream that was never opened or is already closed, so each caller picks its own
// failure answer. The pointer is usable only until the entry is erased.
TcdfsFile *open_file(EmuSession &session, std::uint32_t stream) {
  auto &files = data_of(session).open_files;
  const auto found = files.find(stream);
  return found == files.end() ? nullptr : &found->second;
}

// The part of a Windows or POSIX path behind its last "/" or "\".
std::string base_name(const std::string &name) {
  // Both separators count: "C:\data/a.tbl" gives "a.tbl".
  const std::size_t slash = name.find_last_of("/\\");
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// The whole file, or nothing when it is not a readable regular file; a
// FIFO or a device put in its place is refused without waiting on it.
std::optional<std::vector<std::uint8_t>> read_host_file(const fs::path &path) {
  try {
    return read_regular_file(path);
  } catch (const Failure &) {
    return std::nullopt;
  }
}

// Only the base name reaches the lookup in data_dir, so the directories in the guest's path have
// no effect. The mode argument is not read. A file that cannot be read answers 0, the null stream.
ImportAnswer answer_fopen(EmuSession &session) {
  const std::string name = oem_tcdfs_read_cstr(session, emu_read_arg(session, 0));
  auto contents = read_host_file(oem_tcdfs_data_path(data_of(session).data_dir, base_name(name)));
  if (!contents) return ImportAnswer::of(0);
  std::uint32_t record = 0;
  try {
    record = emu_heap_alloc(session, kTcdfsFileRecordSize);
  } catch (const Failure &failure) {
    // Running out of guest heap is reported to the session through emu_fail and the exception ends
    // here; no stream is registered.
    emu_fail(session, failure.what());
    return ImportAnswer::done();
  }
  data_of(session).open_files[record] = TcdfsFile{std::move(*contents), 0};
  return ImportAnswer::of(record);
}

ImportAnswer answer_fgets(EmuSession &session) {
  const std::uint32_t buffer = emu_read_arg(session, 0);
  const std::uint32_t n = emu_read_arg(session, 1);
  const std::uint32_t stream = emu_read_arg(session, 2);
  TcdfsFile *file = open_file(session, stream);
  // n == 0 has to be caught here, because the unsigned n - 1 below would wrap to 4294967295.
  if (file == nullptr || n == 0 || file->position >= file->contents.size()) {
    oem_tcdfs_mark_eof(session, stream, true);
    return ImportAnswer::of(0);
  }
  // The line is bounded by the file, never by the guest's n.
  std::vector<std::uint8_t> line;
  // One byte of n is kept for the terminator: n = 5 over "abcdef" stores "abcd" and a zero, and
  // leaves the position at 4. With n = 1 only the terminator is written.
  while (line.size() < n - 1 && file->position < file->contents.size()) {
    const std::uint8_t byte = file->contents[file->position++];
    line.push_back(byte);
    if (byte == '\n') break;
  }
  line.push_back(0);
  tcdfs_write_quietly(session, buffer, line);
  // The mark is set as soon as the last byte is taken, not at the next read that finds nothing.
  if (file->position >= file->contents.size()) oem_tcdfs_mark_eof(session, stream, true);
  return ImportAnswer::of(buffer);
}

ImportAnswer answer_fread(EmuSession &session) {
  const std::uint32_t buffer = emu_read_arg(session, 0);
  const std::uint32_t size = emu_read_arg(session, 1);
  const std::uint32_t count = emu_read_arg(session, 2);
  const std::uint32_t stream = emu_read_arg(session, 3);
  // The product is formed in 64 bits, since 65536 × 65536 would wrap to 0 in 32. A zero size makes
  // the total 0 and returns early, which also protects the division by size at the end.
  const std::uint64_t total = std::uint64_t{size} * count;
  TcdfsFile *file = open_file(session, stream);
  if (total == 0 || file == nullptr) {
    oem_tcdfs_mark_eof(session, stream, true);
    return ImportAnswer::of(0);
  }
  const std::uint64_t length = file->contents.size();
  // A seek may have left the position beyond the end; limiting it to the length keeps the
  // subtraction below from wrapping.
  const std::uint64_t start = std::min(length, file->position);
  const std::uint64_t available = length - start;
  const std::uint64_t k = std::min(total, available);
  tcdfs_write_quietly(session, buffer,
                      std::span<const std::uint8_t>(file->contents).subspan(static_cast<std::size_t>(start),
                                                                            static_cast<std::size_t>(k)));
  file->position = start + k;
  if (available < total) oem_tcdfs_mark_eof(session, stream, true);
  // Only whole items are counted, though the position moves over each byte copied: with size 4,
  // count 10 and 18 bytes left, 18 bytes are copied and the answer is 4.
  return ImportAnswer::of(static_cast<std::uint32_t>(k / size));
}

ImportAnswer answer_fseek(EmuSession &session) {
  const std::uint32_t stream = emu_read_arg(session, 0);
  const auto offset = static_cast<std::int32_t>(emu_read_arg(session, 1));
  const std::uint32_t origin = emu_read_arg(session, 2);
  TcdfsFile *file = open_file(session, stream);
  if (file == nullptr) return ImportAnswer::of(kFailed);
  // The base is the file's start, the current position or the file's end, for origins 0, 1 and 2.
  std::uint64_t base = 0;
  switch (origin) {
    case 0: base = 0; break;
    case 1: base = file->position; break;
    case 2: base = file->contents.size(); break;
    default: return ImportAnswer::of(kFailed);
  }
  // A target before the start fails and leaves the position alone: from base 10, offset -12 is
  // refused while -10 gives 0. Widening before the negation keeps the smallest 32-bit offset in
  // range. A target beyond the end is accepted.
  if (offset < 0 && std::uint64_t(-std::int64_t{offset}) > base) return ImportAnswer::of(kFailed);
  file->position = base + static_cast<std::uint64_t>(std::int64_t{offset});
  oem_tcdfs_mark_eof(session, stream, false);
  return ImportAnswer::of(0);
}

ImportAnswer answer_ftell(EmuSession &session) {
  const TcdfsFile *file = open_file(session, emu_read_arg(session, 0));
  return ImportAnswer::of(file == nullptr ? kFailed : static_cast<std::uint32_t>(file->position));
}

// Closing an unknown stream also answers 0.
ImportAnswer answer_fclose(EmuSession &session) {
  // The record itself stays in the bump heap; it is never handed out again.
  data_of(session).open_files.erase(emu_read_arg(session, 0));
  return ImportAnswer::of(0);
}

ImportAnswer answer_rewind(EmuSession &session) {
  const std::uint32_t stream = emu_read_arg(session, 0);
  if (TcdfsFile *file = open_file(session, stream)) file->position = 0;
  oem_tcdfs_mark_eof(session, stream, false);
  return ImportAnswer::of(0);
}

ImportAnswer answer_fscanf(EmuSession &session) {
  const std::uint32_t stream = emu_read_arg(session, 0);
  TcdfsFile *file = open_file(session, stream);
  const std::uint64_t length = file == nullptr ? 0 : file->contents.size();
  if (file == nullptr || file->position >= length) {
    oem_tcdfs_mark_eof(session, stream, true);
    return ImportAnswer::of(kFailed);
  }
  const std::string format = oem_tcdfs_read_cstr(session, emu_read_arg(session, 1));
  const std::string_view rest(reinterpret_cast<const char *>(file->contents.data()) + file->position,
                              static_cast<std::size_t>(length - file->position));
  const TcdfsScanCount scanned = oem_tcdfs_scan(session, rest, format);
  // The scan sees only the bytes from the position on, so what it consumed is added to the old
  // position.
  file->position = std::min(length, file->position + scanned.consumed);
  if (file->position < length) return ImportAnswer::of(scanned.count);
  oem_tcdfs_mark_eof(session, stream, true);
  // At the file's end a scan that stored nothing answers -1, while the same result in mid-file
  // stays 0.
  return ImportAnswer::of(scanned.count == 0 ? kFailed : scanned.count);
}

using Answer = ImportAnswer (*)(EmuSession &);

const std::unordered_map<std::string_view, Answer> &answers() {
  static const std::unordered_map<std::string_view, Answer> table = {
      {"fopen", &answer_fopen},   {"fgets", &answer_fgets},   {"fread", &answer_fread},
      {"fseek", &answer_fseek},   {"ftell", &answer_ftell},   {"fclose", &answer_fclose},
      {"rewind", &answer_rewind}, {"fscanf", &answer_fscanf},
  };
  return table;
}

}  // namespace tcdfs_files

ImportAnswer tcdfs_file_imports(EmuSession &session, const std::string &name) {
  const auto found = tcdfs_files::answers().find(name);
  return found == tcdfs_files::answers().end() ? ImportAnswer::unknown() : found->second(session);
}

std::vector<std::string> tcdfs_file_names() {
  std::vector<std::string> names;
  for (const auto &[name, answer] : tcdfs_files::answers()) names.emplace_back(name);
  return names;
}

}  // namespace korvel
