#include "common/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "common/disk_writes.h"
#include "common/file_calls.h"
#include "common/flagged_rename.h"
#include "new_part.h"
#include "part_names.h"
#include "same_file.h"
#include "stale_parts.h"

namespace korvel {
namespace {

// Times a file may come or go under the name while the part is put in
// place before the save gives up, as for a change.
constexpr int kPlacingTries = 4;

// Whether `now` is still the version of the file `before` described. Its
// change time is not compared: the exchange that took it out of the name
// changed that itself.
bool sameVersion(const struct stat &before, const struct stat &now) {
  return before.st_dev == now.st_dev && before.st_ino == now.st_ino && before.st_size == now.st_size &&
         before.st_mtim.tv_sec == now.st_mtim.tv_sec && before.st_mtim.tv_nsec == now.st_mtim.tv_nsec;
}

}  // namespace

bool isTemporaryNameOf(const QByteArray &entry, const QByteArray &name) {
  return is_part_of(entry.toStdString(), name.toStdString());
}

std::optional<ReplaceFailure> replaceFile(int folder, const QByteArray &name, const QByteArray &bytes,
                                          const ReplaceOptions &options) {
  const FileCalls &calls = fileCalls();
  // What a stopped save of this file left; a save of another window still
  // holds its own.
  remove_stale_parts(folder, {name.toStdString()});
  // A new file of ours, locked before it has a name: a link or a FIFO under
  // any other name is never opened, written or removed, and no other
  // window's clean-up takes it while it is written.
  NewPart part;
  if (const int error = make_part(folder, name.toStdString(), {calls.openat, calls.link}, part))
    return ReplaceFailure{QStringLiteral("write"), error};
  const int fd = part.fd;
  const char *partName = part.name.c_str();
  auto fail = [&](const char *step, int error, bool open) {
    ::unlinkat(folder, partName, 0);
    if (open) calls.close(fd);
    return ReplaceFailure{QString::fromLatin1(step), error};
  };

  if (const int error = writeWhole(fd, bytes.constData(), static_cast<std::size_t>(bytes.size())))
    return fail("write", error, true);
  struct stat written {};
  if (calls.fdatasync(fd) != 0 || ::fstat(fd, &written) != 0) return fail("write", errno, true);
  if (calls.close(fd) != 0) return fail("write", errno, false);

  // The check and the putting in place are one step as far as the file
  // under the name goes: a check followed by a rename would leave a moment,
  // as long as a slow disk makes it, in which another program's change
  // could come and be replaced unseen. So the part is exchanged with that
  // file (RENAME_EXCHANGE), and what the exchange took out of the name must
  // be the version the check passed; when it is not, the two are exchanged
  // back and the save refused. Where no file had the name, the part takes it
  // only while none has it (RENAME_NOREPLACE). Where the flags are refused
  // (flagged_rename.h), the check runs again right before a plain rename,
  // the best that allows.
  auto changed = [&] { return fail("changed", 0, false); };
  auto placed = [&]() -> std::optional<ReplaceFailure> {
    part.lock.release();
    // The rename is on the disk only once its folder is.
    if (const int error = syncNames(folder)) return ReplaceFailure{QStringLiteral("write"), error};
    return std::nullopt;
  };
  for (int attempt = 0; attempt < kPlacingTries; ++attempt) {
    struct stat before {};
    const bool existed = ::fstatat(folder, name.constData(), &before, AT_SYMLINK_NOFOLLOW) == 0;
    if (options.replaceable && !options.replaceable()) return changed();
    // A folder in the file's place is never exchanged, which would move it
    // aside under the part's name: the plain rename refuses it (EISDIR).
    const bool exchange = existed && !S_ISDIR(before.st_mode);
    // The check again, for a plain rename in the exchange's place: the file
    // looked at is still the one under the name, or none is.
    auto unchanged = [&] {
      struct stat now {};
      const bool there = ::fstatat(folder, name.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0;
      if (there ? !sameVersion(before, now) : errno != ENOENT) return false;
      return !options.replaceable || options.replaceable();
    };
    const Renamed renamed = flaggedRename(folder, partName, name.constData(),
                                          exchange ? RENAME_EXCHANGE : existed ? 0 : RENAME_NOREPLACE, unchanged);
    if (renamed == Renamed::replaced || (renamed == Renamed::done && !exchange)) return placed();
    if (renamed == Renamed::refused) return changed();
    if (renamed == Renamed::done) {
      struct stat out {};
      if (::fstatat(folder, partName, &out, AT_SYMLINK_NOFOLLOW) == 0 && sameVersion(before, out)) {
        ::unlinkat(folder, partName, 0);  // the file replaced
        return placed();
      }
      // The changed file goes back under its name, unless yet another
      // change has taken the name from the part meanwhile: then both stay,
      // the one taken out under the part's name.
      if (still_names(folder, name.constData(), written) &&
          calls.renameat(folder, partName, name.constData(), RENAME_EXCHANGE) == 0)
        return changed();
      return ReplaceFailure{QStringLiteral("changed"), 0};
    }
    // A file came (EEXIST) or went (ENOENT) since the look: judged afresh.
    if (errno != EEXIST && errno != ENOENT) return fail("rename", errno, false);
  }
  return changed();
}

}  // namespace korvel
