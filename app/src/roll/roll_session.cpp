// Roll: the session file inversion/roll.json of the roll folder.
//
// It is read right after a folder opens and written 800 ms after the last
// change, at quit and when the model ends. The text goes to a temporary file
// of ours first, which is synced and then renamed over "roll.json"
// (replace_file.h), so neither a crash mid-write nor a power cut costs the
// saved session. A file that cannot be read, or that names none of
// the folder's raws, is renamed aside before anything can replace it. The
// session goes to the roll folder the window opened wherever it has moved
// since (roll_place.h), and never to a folder made again in its place.
//
// A window writes the session only while it holds the roll (roll_hold.h),
// never after it was told at its open that another window holds it (until it
// takes the roll over), and never over a roll.json that changed since it
// last read or wrote it: another window's or program's saved edits are not
// replaced unseen. What a session that ends unasked cannot save in the roll
// is kept in the user's state folder and offered at the next open
// (kept_edits.h, roll_kept.cpp).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPromise>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "common/counted.h"
#include "common/file_calls.h"
#include "common/flagged_rename.h"
#include "common/named_within.h"
#include "common/replace_file.h"
#include "descriptor.h"
#include "native/native.h"
#include "roll/frame_list.h"
#include "roll/roll.h"
#include "roll/roll_async.h"
#include "roll/session_write_error.h"
#include "stale_parts.h"
#include "telemetry/telemetry.h"

namespace korvel {
namespace {

// The path with every symbolic link, "." and ".." resolved as far as its
// folders exist, and the rest cleaned; none when it cannot be resolved.
std::optional<std::filesystem::path> resolvedPath(const QString &path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(QFile::encodeName(path).toStdString(), error);
  if (error) return std::nullopt;
  std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, error);
  if (error) return std::nullopt;
  return resolved.lexically_normal();
}

// Inside the folder (or the folder itself) where the path really leads: a
// link inside the folder may point anywhere, and "link/.." is the parent of
// the link's target, not the folder.
bool insideFolder(const QString &path, const QString &folder) {
  std::optional<std::filesystem::path> resolved = resolvedPath(path), root = resolvedPath(folder);
  if (!resolved || !root) return false;
  std::filesystem::path relative = resolved->lexically_relative(*root);
  return !relative.empty() && *relative.begin() != "..";
}

// The session of a roll of thousands of frames is a few megabytes; a
// longer file is not read into memory.
constexpr qint64 kMaxSessionBytes = qint64(64) << 20;

constexpr const char *kSessionFolder = "inversion";
constexpr const char *kSessionName = "roll.json";

// Opens the "inversion" folder of the roll folder `roll` (the one the window
// opened, roll_place.h), creating it first when asked, without following a
// symbolic link in its place. A roll folder may come from someone else, and a
// link there would carry the session file, its temporary file and the files
// kept aside to wherever it points; the roll folder itself is the user's
// choice and may be reached through links. Every file of the folder is then
// reached through the descriptor, so the folder that was checked is the
// folder that is written. The roll folder itself is never made: one made
// again under its old name would hold the edits where nobody looks. Fails
// with errno set, ELOOP for a link.
Descriptor openSessionFolder(int roll, bool create) {
  if (roll < 0) {
    errno = ENOENT;
    return {};
  }
  if (create && ::mkdirat(roll, kSessionFolder, 0777) != 0 && errno != EEXIST) return {};
  Descriptor folder(::openat(roll, kSessionFolder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (folder.fd < 0) {
    int error = errno;
    struct stat status {};
    if (::fstatat(roll, kSessionFolder, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode)) error = ELOOP;
    errno = error;
  }
  return folder;
}

// A roll folder may come from someone else: a FIFO or a device in the
// session file's place must not stall the open, and a link there is not
// followed. The file is opened without waiting and refused unless the opened
// file itself is a regular one.
// `status` receives what the file read was.
QByteArray readSessionFile(int folder, struct stat &status) {
  int fd = ::openat(folder, kSessionName, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) throw FormatError(errno == ELOOP ? "a symbolic link" : std::strerror(errno));
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    throw FormatError("not a regular file");
  }
  if (status.st_size > kMaxSessionBytes) {
    ::close(fd);
    throw FormatError("larger than 64 MiB");
  }
  QFile file;
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    throw FormatError(file.errorString().toStdString());
  }
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) throw FormatError(file.errorString().toStdString());
  return bytes;
}

// A box as the session file holds it. An edge further than the reach
// beyond the picture is brought to it: the box editor of earlier versions
// let an edge be dragged anywhere, and the cut only ever takes the part of
// a box on its picture, so the frame is cut as before.
Box sessionBox(const Json &value) { return Box::fromSession(value).broughtWithinReach(); }

// Why the cut cannot take a box, or none: every maker of boxes keeps the
// angle within 45 degrees either way, and a box covers part of its picture.
std::optional<QString> unusableBox(const Box &box) {
  const BoxRect &r = box.rect();
  if (!(std::abs(box.angle()) <= 45)) return QStringLiteral("is turned by more than 45 degrees");
  auto covers = [](double a, double b) { return std::min(a, b) < 1 && std::max(a, b) > 0 && a != b; };
  if (!covers(r.left, r.right) || !covers(r.top, r.bottom)) return QStringLiteral("covers none of the picture");
  return std::nullopt;
}

struct SaveFailure {
  QString message;
  QString path;
  QString osError;
  SaveTrouble trouble = SaveTrouble::Other;
};

SaveTrouble troubleOf(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT: return SaveTrouble::NoSpace;
    case EROFS:
    case EACCES:
    case EPERM: return SaveTrouble::NotWritable;
    default: return SaveTrouble::Other;
  }
}

// `folder`, where known, is asked whether it can be written: a refusal of
// one call (a sandbox's, a share's) in a folder that can be written is no
// folder that cannot be, which the user would be told to leave.
SaveFailure systemFailure(const QString &message, const QString &path, int error, int folder = -1) {
  SaveTrouble trouble = troubleOf(error);
  if (trouble == SaveTrouble::NotWritable && error != EROFS && folder >= 0 && fileCalls().mayWrite(folder, ".") == 0)
    trouble = SaveTrouble::Other;
  return SaveFailure{message, path, QString::fromLocal8Bit(std::strerror(error)), trouble};
}

// The bytes under the session file's name, or none when it is not a regular
// file that can be read.
std::optional<QByteArray> sessionBytes(int folder) {
  try {
    struct stat status {};
    return readSessionFile(folder, status);
  } catch (const FormatError &) {
    return std::nullopt;
  }
}

}  // namespace

QString Roll::inversionDir() const { return folder_.value_or(QString()) + QStringLiteral("/inversion"); }
QString Roll::sessionFile() const { return inversionDir() + QStringLiteral("/roll.json"); }

Json Roll::session() const {
  QStringList formats = formats_;
  formats.sort();
  Json formatList = Json::array();
  for (const QString &format : formats) formatList.push_back(utf8(format));
  Json json{{"version", 1},
            {"engine", utf8(engine_)},
            {"colour_lock", colourLock_},
            {"sharpen", utf8(sharpen_)},
            {"formats", formatList}};
  if (exportDir_) json["export_dir"] = utf8(*exportDir_);
  Json frames = Json::array();
  for (std::size_t i = 0; i < scans_.size(); ++i) {
    Json frame{{"raw", utf8(scans_[i].name)}, {"box", boxes_[i].toJson()}};
    if (i < edits_.size()) frame["edit"] = edits_[i].toSession();
    if (i < upright_.size()) frame["upright"] = upright_[i];
    if (!checked_.contains(static_cast<int>(i))) frame["skip"] = true;
    frames.push_back(std::move(frame));
  }
  json["frames"] = std::move(frames);
  return json;
}

QString Roll::sessionText() const { return qtext(session().dump(2)); }

bool Roll::frameTouched(std::size_t i) const {
  if (!(boxes_[i] == scans_[i].box) || !checked_.contains(static_cast<int>(i))) return true;
  if (i >= edits_.size()) return false;
  return i >= upright_.size() || edits_[i].key() != Edit::upright(upright_[i]).key();
}

bool Roll::untouched() const {
  if (colourLock_ || sharpen_ != QStringLiteral("off") || exportDir_ || engine_ != kDefaultEngine ||
      formats_ != kDefaultFormats)
    return false;
  for (std::size_t i = 0; i < scans_.size(); ++i)
    if (frameTouched(i)) return false;
  return true;
}

void Roll::saveSoon() {
  if (quietNotify_ || !isOpen() || busy_) return;
  saveTimer_.start(kSaveDelayMs);
}

void Roll::saveSession() {
  saveTimer_.stop();
  if (!isOpen()) return;
  // The roll folder as it was opened, wherever it is now.
  const RollPlace::State where = lookWhere();
  Json now = session();
  QString text = qtext(now.dump(2));
  QString path = sessionFile();
  // Once the edits are safe again, the screens stop showing that they are not.
  auto nowSaved = [this] {
    if (!std::exchange(unsaved_, false)) return;
    notifyQuietly();
  };
  if ((saved_ && *saved_ == text) || (!QFileInfo::exists(path) && untouched())) {
    nowSaved();
    return;
  }

  std::optional<SaveFailure> failure;
  auto changed = [&] {
    return SaveFailure{QStringLiteral("roll.json was changed by another window or program since this one read it, "
                                      "and was left as it is; take the roll over to see its edits, with yours "
                                      "offered back"),
                       path, QString(), SaveTrouble::Changed};
  };
  // A window told at its open that its edits are not saved stays so until
  // it takes the roll over, also once the other window has ended: it does
  // not start saving unseen.
  const bool lost = where == RollPlace::State::Lost;
  Descriptor folder = readOnly_ || lost ? Descriptor() : openSessionFolder(place_.fd(), true);
  QByteArray bytes = text.toUtf8();
  if (lost) {
    // Nothing is written in its place: under the path may be a bare mount
    // point, which the disk hides once it is back, or another folder.
    failure = SaveFailure{QStringLiteral("The roll's folder is gone from where it was opened: removed, moved where "
                                         "this window cannot follow it, or its disk taken away"),
                          *folder_, QString(), SaveTrouble::FolderGone};
  } else if (readOnly_) {
    // The folder's name only in the path, which the reports scrub.
    failure = SaveFailure{heldElsewhereReason(), path, QString(), SaveTrouble::HeldElsewhere};
  } else if (folder.fd < 0 && errno == ELOOP) {
    failure = SaveFailure{QStringLiteral("Cannot write through a symbolic link"), inversionDir(), QString(),
                          SaveTrouble::NotWritable};
  } else if (folder.fd < 0) {
    failure = systemFailure(QStringLiteral("Cannot create the folder"), inversionDir(), errno);
  } else if (changedOnDisk(folder.fd)) {
    failure = changed();
  } else if (std::optional<ReplaceFailure> replaced = replaceFile(
                 folder.fd, kSessionName, bytes, {.replaceable = [&] { return !changedOnDisk(folder.fd); }})) {
    // The change check is asked again up to the moment the file is replaced.
    if (replaced->step == QStringLiteral("changed")) {
      failure = changed();
    } else if (replaced->step == QStringLiteral("rename")) {
      failure = systemFailure(QStringLiteral("Cannot rename the file"), path, replaced->error, folder.fd);
    } else if (sessionBytes(folder.fd) == bytes) {
      // Only the folder's sync failed: the file holds the edits, which the
      // disk may not have yet. It is this window's own from now on.
      noteOnDisk(folder.fd, bytes);
      base_ = now;
      failure = systemFailure(QStringLiteral("Cannot sync the folder"), inversionDir(), replaced->error);
      failure->trouble = SaveTrouble::NotSynced;
    } else {
      failure = systemFailure(QStringLiteral("Cannot write the file"), path, replaced->error, folder.fd);
    }
  } else {
    noteOnDisk(folder.fd, bytes);
    base_ = now;
  }
  if (!failure) {
    saved_ = text;
    trouble_ = SaveTrouble::None;
    told_ = SaveTrouble::None;
    if (keeping_ == Keeping::NotWritable) keeping_ = Keeping::Kept;
    nowSaved();
    // The kept edits this window restored are in the roll now. Kept edits
    // of another window's stay: this one never showed them.
    kept_.dropRestored();
    return;
  }
  // The user is told why, as the reports are: a full disk is the user's to mend.
  QString told = failure->message;
  if (!failure->osError.isEmpty()) told += QStringLiteral(": ") + failure->osError;
  QString error = QStringLiteral("Could not save the session: %1 (%2)").arg(told, failure->path);
  // A save refused again for the same hold or the same change is nothing new
  // to report; every other failure is, each time. The user is told each
  // cause once, until a save works: the top bar shows it meanwhile.
  bool again = unsaved_ && trouble_ == failure->trouble && saveError_ == error &&
               (failure->trouble == SaveTrouble::HeldElsewhere || failure->trouble == SaveTrouble::Changed ||
                failure->trouble == SaveTrouble::FolderGone);
  bool toldBefore = told_ == failure->trouble;
  bool changedState = !unsaved_ || trouble_ != failure->trouble || saveError_ != error;
  unsaved_ = true;
  trouble_ = failure->trouble;
  saveError_ = error;
  if (!toldBefore) {
    told_ = failure->trouble;
    ++saveFailures_;
    error_ = error;
  }
  if (quietSave_) return;
  if (!again) {
    QString report = failure->message + " (" + failure->path + ")";
    if (!failure->osError.isEmpty()) report += ' ' + failure->osError;
    telemetry().error(QStringLiteral("SessionNotSaved"), report);
  }
  // Shown, but no other try is scheduled: the next change makes one.
  if (toldBefore && !changedState) return;
  notifyQuietly();
}

QString Roll::heldElsewhereReason() const {
  // On a folder that cannot be written, neither window saves in the roll,
  // nor would a Take over.
  if (keeping_ == Keeping::NotWritable)
    return hold_.held() ? QStringLiteral("The window that had the roll open has ended, and the roll's folder cannot "
                                         "be written: edits made here cannot be saved in it")
                        : QStringLiteral("The roll is open in another window, and its folder cannot be written: "
                                         "neither window can save edits in it");
  return hold_.held() ? QStringLiteral("The window that had the roll open has ended; take the roll over to save "
                                       "edits made here")
                      // Holds, not saves: whether its saves work is not known here.
                      : QStringLiteral("The roll is open in another window, which holds its session: edits made "
                                       "here are not saved in it");
}

void Roll::followMove(const QString &path) {
  const QString was = quotedName();
  const QString from = QDir::cleanPath(folder_.value_or(QString()));
  if (exportDir_ && namedWithin(*exportDir_, from)) exportDir_ = path + QDir::cleanPath(*exportDir_).mid(from.size());
  folder_ = path;
  setScrubNames();
  kept_.follow(path);
  // The cut reads the raws where they are now. A library with no roll open
  // (none was, or a failed open dropped it) has nothing to follow: the roll
  // is opened again where it is.
  try {
    native::follow(path);
  } catch (const KorvelError &) {
  }
  // A window another one holds the roll for saves nothing there.
  notice_ = (hold_.heldElsewhere() ? QStringLiteral("%1 was moved to %2 while it was open")
                                   : QStringLiteral("%1 was moved to %2 while it was open: its edits are saved there"))
                .arg(was, path);
  if (!quietSave_) notifyQuietly();
}

RollPlace::State Roll::lookWhere() {
  RollPlace::Where where = place_.now();
  if (where.state == RollPlace::State::Moved) followMove(where.path);
  return where.state;
}

QString Roll::goneFrom(const QString &path) {
  return QStringLiteral("The roll's folder is gone from %1: removed, moved where this window cannot follow it, or "
                        "its disk taken away")
      .arg(path);
}

bool Roll::keepUnsaved() { return !unsaved() || kept_.keep(base_, session(), KeptEdits::Why::Chosen, &keepFailure_); }

void Roll::saveBeforeEnd() {
  quietSave_ = true;
  saveSession();
  quietSave_ = false;
  keepAtEnd();
}

void Roll::keepAtEnd() {
  if (unsaved() && !kept_.keep(base_, session(), KeptEdits::Why::Ended, &keepFailure_))
    qWarning().noquote() << "korvel: the edits that could not be saved could not be kept either in"
                         << KeptEdits::place() + ':' << keepFailure_;
}

QString Roll::quotedName() const {
  return QStringLiteral("\u201C%1\u201D").arg(shortName(folder_.value_or(QString())));
}

void Roll::lookAtHold() {
  if (!readOnly() || hold_.held()) return;
  // The hold's end is looked for where the folder is now: the window that
  // held it may have followed it to another name.
  if (lookWhere() == RollPlace::State::Lost) return;
  RollHold free = RollHold::take(*folder_);
  if (!free.held()) return;
  hold_ = std::move(free);
  holdTimer_.stop();
  saveError_ = QStringLiteral("Could not save the session: %1 (%2)").arg(heldElsewhereReason(), sessionFile());
  notify();
}

QFuture<void> Roll::takeOver() {
  if (!mayTakeOver()) return detail::finished();
  QString path = *folder_;
  saveTimer_.stop();
  // The edits made here go to the state folder, which the open offers; when
  // they cannot, the roll is not taken over, which would drop them.
  if (!kept_.keep(base_, session(), KeptEdits::Why::TakenOver, &keepFailure_)) {
    error_ = QStringLiteral("The roll was not taken over: the edits made here could not be kept aside in %1 (%2)")
                 .arg(KeptEdits::place(), keepFailure_);
    notify();
    return detail::finished();
  }
  return readFolder(path);
}

bool Roll::changedOnDisk(int folder) const {
  if (!onDisk_) return false;
  FileStamp now = FileStamp::of(folder, kSessionName);
  if (now == onDisk_->stamp) return false;
  // Removed: nothing of anyone's is replaced. Touched, or written again with
  // the same bytes (a copy, or another window saving the same state):
  // nothing is lost either.
  if (!now.exists) return false;
  return !onDisk_->stamp.exists || sessionBytes(folder) != onDisk_->bytes;
}

void Roll::noteOnDisk(int folder, const QByteArray &bytes) {
  onDisk_ = OnDisk{FileStamp::of(folder, kSessionName), bytes};
}

std::optional<QString> Roll::unwritableSessionFolder() const {
  // Where the session would be written: its folder, or the roll folder
  // that it would be made in. A link in its place was told by the restore.
  // A folder that is gone is told by the save that fails.
  if (place_.fd() < 0) return std::nullopt;
  const SessionWriteError refused = sessionWriteError(place_.fd());
  if (refused.error == 0) return std::nullopt;
  return QStringLiteral("%1 (%2)").arg(QString::fromLocal8Bit(std::strerror(refused.error)),
                                       refused.made ? inversionDir() : *folder_);
}

void Roll::tellSessionKeeping() {
  if (!folder_) return;
  std::optional<QString> note;
  // Told here, the cause is not told again by the first save it refuses;
  // the top bar shows it from now on.
  if (readOnly_) {
    // What the other window can keep is told too: on a folder that cannot
    // be written, it saves nothing in the roll either.
    if (unwritableSessionFolder()) keeping_ = Keeping::NotWritable;
    note = keeping_ == Keeping::NotWritable
               ? QStringLiteral("Another window has %1 open, and its folder cannot be written: edits made here are "
                                "not saved in it")
                     .arg(quotedName())
               : QStringLiteral("Another window has %1 open: edits made here are not saved").arg(quotedName());
    told_ = SaveTrouble::HeldElsewhere;
  } else if (hold_.unlockable() || hold_.failure()) {
    keeping_ = Keeping::Unheld;
    note = (hold_.failure() ? QStringLiteral("%1 could not be held for this window (%2: %3)")
                                  .arg(quotedName(), *folder_, QString::fromLocal8Bit(std::strerror(hold_.failure())))
                            : QStringLiteral("%1 is on a disk that cannot hold a roll for one window").arg(quotedName())) +
           QStringLiteral(": another window that opens it may save over edits made here");
  } else if (std::optional<QString> why = unwritableSessionFolder()) {
    note = QStringLiteral("Edits of this roll cannot be saved: ") + *why;
    keeping_ = Keeping::NotWritable;
    told_ = SaveTrouble::NotWritable;
  }
  if (note) addNote(*note);
}

void Roll::addNote(const QString &note) { notice_ = notice_ ? *notice_ + QStringLiteral(". ") + note : note; }

std::optional<QString> Roll::keepAside(const QString &why) {
  QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  QString name = QStringLiteral("roll-kept-%1.json").arg(stamp);
  // Renamed within the folder as it was opened, never through a link; and
  // only by the window that keeps the roll's session.
  Descriptor folder = hold_.heldElsewhere() ? Descriptor() : openSessionFolder(place_.fd(), false);
  auto taken = [&](const QString &candidate) {
    struct stat status {};
    return ::fstatat(folder.fd, QFile::encodeName(candidate).constData(), &status, AT_SYMLINK_NOFOLLOW) == 0;
  };
  for (int n = 2; folder.fd >= 0 && taken(name); ++n) name = QStringLiteral("roll-kept-%1-%2.json").arg(stamp).arg(n);
  if (folder.fd >= 0) {
    QByteArray to = QFile::encodeName(name);
    if (flaggedRename(folder.fd, kSessionName, to.constData(), RENAME_NOREPLACE) == Renamed::done) {
      onDisk_ = OnDisk{};
      return name;
    }
  }
  // It could not be moved: at least the save after the open must not replace
  // it; the first change of the user's does.
  qWarning().noquote() << "korvel: could not keep the session file aside (" + why + ")";
  saved_ = sessionText();
  return std::nullopt;
}

void Roll::restoreFailed(const QString &description) {
  QString text = QStringLiteral("The saved session could not be read (%1): starting fresh").arg(description);
  saved_.reset();
  if (std::optional<QString> kept = keepAside(description)) text += QStringLiteral("; it was kept as inversion/") + *kept;
  notice_ = text;
}

Roll::TakenFrames Roll::takeFrames(const Json &file) {
  if (file.is_discarded()) throw FormatError("not JSON");
  if (!file.is_object()) throw FormatError("not a JSON object");
  const Json &frames = member(file, "frames");
  if (!frames.is_array()) throw FormatError("\"frames\" is not a list");
  std::map<QString, const Json *> byRaw;
  bool anyUpright = false;
  for (const Json &frame : frames) {
    if (!frame.is_object()) throw FormatError("a frame is not an object");
    byRaw[textMember(frame, "raw")] = &frame;  // a later object for the same raw wins
    if (!member(frame, "upright").is_null()) anyUpright = true;
  }

  TakenFrames taken;
  std::vector<int> angles(scans_.size(), 0);
  std::vector<Edit> edits(scans_.size());
  for (std::size_t i = 0; i < scans_.size(); ++i) {
    auto found = byRaw.find(scans_[i].name);
    if (found == byRaw.end()) continue;
    const Json &frame = *found->second;
    Box box = sessionBox(member(frame, "box"));
    // One frame's box the cut cannot take costs that box alone, not the
    // session: the frame keeps the box found on its scan and its edits.
    if (std::optional<QString> why = unusableBox(box))
      taken.resetBoxes << QStringLiteral("the box of frame %1 %2, so it was reset").arg(i + 1).arg(*why);
    else
      boxes_[i] = box;
    if (member(frame, "skip") == Json(true)) checked_.erase(static_cast<int>(i));
    else checked_.insert(static_cast<int>(i));
    const Json &upright = member(frame, "upright");
    angles[i] = upright.is_null() ? 0 : truncatedInt(upright, "\"upright\"");
    const Json &edit = member(frame, "edit");
    edits[i] = edit.is_null() ? Edit::upright(angles[i]) : Edit::fromSession(edit);
    ++taken.restored;
  }
  if (taken.restored > 0 && anyUpright) {
    upright_ = angles;
    edits_ = edits;
  }
  return taken;
}

QFuture<void> Roll::restore() {
  Descriptor folder = openSessionFolder(place_.fd(), false);
  struct stat status {};
  // No file yet: a file that appears later is another's.
  onDisk_ = OnDisk{};
  if (folder.fd < 0 && errno == ELOOP) {
    restoreFailed(QStringLiteral("inversion is a symbolic link"));
    return detail::finished();
  }
  // What a save that stopped left (a second name of roll.json, where the
  // fallback of a rename that must not replace had linked it in place and
  // not yet let its part's name go) goes with the open, by the window that
  // keeps the roll's session.
  if (folder.fd >= 0 && !readOnly_) remove_stale_parts(folder.fd, {kSessionName});
  if (folder.fd < 0 || ::fstatat(folder.fd, kSessionName, &status, AT_SYMLINK_NOFOLLOW) != 0) return detail::finished();
  // Whatever is there, as it was seen: a file that cannot be read and stays
  // is replaced by the first change, as long as it stays as it was.
  noteOnDisk(folder.fd, QByteArray());

  Json file;
  TakenFrames taken;
  try {
    QByteArray bytes = readSessionFile(folder.fd, status);
    onDisk_ = OnDisk{FileStamp::of(status), bytes};
    file = parseFile(bytes.toStdString());
    taken = takeFrames(file);
  } catch (const std::exception &failure) {
    restoreFailed(QString::fromUtf8(failure.what()));
    return detail::finished();
  }

  if (taken.restored == 0) {
    // A session of other raws: nothing is taken over, and the file is kept.
    if (std::optional<QString> kept = keepAside(QStringLiteral("it names none of the raws")))
      notice_ = QStringLiteral("The saved session names none of these raws; it was kept as inversion/") + *kept;
    return detail::finished();
  }

  bool lock = false;
  try {
    const Json &engine = member(file, "engine");
    if (!engine.is_null()) engine_ = textMember(file, "engine");
    const Json &sharpen = member(file, "sharpen");
    if (!sharpen.is_null()) sharpen_ = textMember(file, "sharpen");
    const Json &formats = member(file, "formats");
    if (formats.is_null()) {
      formats_ = kDefaultFormats;
    } else {
      if (!formats.is_array()) throw FormatError("\"formats\" is not a list");
      QStringList list;
      for (const Json &format : formats) {
        if (!format.is_string()) throw FormatError("a format is not a text");
        list << qtext(format.get<std::string>());
      }
      formats_ = list;
    }
    const Json &exportDir = member(file, "export_dir");
    exportDir_.reset();
    if (!exportDir.is_null()) {
      QString dir = textMember(file, "export_dir");
      // A roll folder may come from someone else: its session file may choose
      // an export folder only inside the roll folder.
      if (insideFolder(dir, *folder_)) exportDir_ = dir;
    }
    lock = member(file, "colour_lock") == Json(true);
  } catch (const std::exception &failure) {
    restoreFailed(QString::fromUtf8(failure.what()));
    return detail::finished();
  }

  auto finish = [this, taken] {
    saved_ = sessionText();
    // What the file holds beyond what the native library gives.
    std::vector<int> edited;
    for (std::size_t i = 0; i < scans_.size(); ++i)
      if (frameTouched(i)) edited.push_back(static_cast<int>(i));
    notice_ = edited.empty() ? QStringLiteral("Restored the saved session: no frame is edited in it")
                             : QStringLiteral("Restored the saved edits of ") + frameList(edited);
    for (const QString &reset : taken.resetBoxes) *notice_ += QStringLiteral("; ") + reset;
  };
  if (!lock) {
    finish();
    return detail::finished();
  }
  auto promise = detail::newPromise<void>();
  detail::whenDone(native::setColourLock(true), this, [this, finish, promise](QFuture<Json> done) {
    try {
      done.result();
      colourLock_ = true;
      finish();
    } catch (const KorvelError &failure) {
      restoreFailed(failure.message());
    } catch (...) {
      detail::fail(*promise, std::current_exception());
      return;
    }
    promise->finish();
  });
  return promise->future();
}

}  // namespace korvel
