#include "roll/export_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <utility>

#include "common/counted.h"
#include "common/disk_writes.h"
#include "common/first_named.h"
#include "common/file_calls.h"
#include "common/json.h"
#include "common/listed.h"
#include "common/not_a_file.h"
#include "common/remove_entry.h"
#include "common/resolved_folder.h"
#include "common/state_folder.h"
#include "descriptor.h"
#include "ended_owner.h"
#include "export_names.h"
#include "folder_entries.h"
#include "native/folders.h"
#include "roll/export_pictures.h"
#include "new_part.h"
#include "random_letters.h"
#include "stale_parts.h"
#include "written_frames.h"

namespace korvel {
namespace {

constexpr std::size_t kNameLetters = 12;
constexpr std::string_view kEnding = ".json";
// A record is its first line and a short line a frame: one of a roll of
// thousands of frames is some tens of kilobytes.
constexpr off_t kLongestRecord = off_t(1) << 24;
// The line the application adds to the record of an export that failed.
constexpr std::string_view kFailedLine = R"({"failed":true})";

bool isRecordName(std::string_view name) {
  return name.size() == kNameLetters + kEnding.size() && name.ends_with(kEnding) &&
         are_random_letters(name.substr(0, kNameLetters));
}

// The name of the file at `path` in its folder, as its bytes.
std::string nameOf(const QString &path) { return QFile::encodeName(QFileInfo(path).fileName()).toStdString(); }

Descriptor openFolder(const QString &path) {
  return Descriptor(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

// The record's first line, the frames the export noted after it, and
// whether it failed. A record of an earlier version is one JSON object over
// many lines, with no frames noted.
struct RecordText {
  Json header;
  std::set<int> written;
  bool failed = false;
};

bool isHeader(const Json &record) {
  auto holds = [&](const char *key, bool (Json::*kind)() const noexcept) {
    return record.contains(key) && (record[key].*kind)();
  };
  return record.is_object() && holds("out", &Json::is_string) && holds("roll", &Json::is_string) &&
         holds("formats", &Json::is_array) && holds("frames", &Json::is_array);
}

std::optional<RecordText> readRecord(const std::string &text) {
  const std::size_t end = text.find('\n');
  RecordText read{Json::parse(text.substr(0, end), nullptr, false), {}};
  if (!isHeader(read.header)) {
    read.header = Json::parse(text, nullptr, false);
    return isHeader(read.header) ? std::optional(read) : std::nullopt;
  }
  for (std::size_t at = end; at != std::string::npos && at + 1 < text.size();) {
    const std::size_t next = text.find('\n', at + 1);
    const std::string_view line(text.data() + at + 1, (next == std::string::npos ? text.size() : next) - at - 1);
    if (const std::optional<std::size_t> frame = written_frame(line)) read.written.insert(static_cast<int>(*frame));
    else if (line == kFailedLine) read.failed = true;
    at = next;
  }
  return read;
}

// A record whose export stopped, locked while it is looked at.
struct Stopped {
  Descriptor held;
  QString path;
  RecordText record;
  QDateTime started;
};

// The records of a folder of records whose exports ended, read.
struct Taken {
  Descriptor folder;
  std::vector<Stopped> stopped;
  std::vector<UnreadableRecord> unreadable;
};

// Why the bytes `text` of a record that does not read as one say nothing.
QString whyUnreadable(const std::string &text) {
  if (text.empty()) return QStringLiteral("it is empty");
  // Every line a record is written with ends with its newline.
  if (text.front() == '{' && text.back() != '\n') return QStringLiteral("it is cut short");
  return QStringLiteral("it is not a record of an export");
}

Taken takeStopped(const QString &place) {
  Taken found{openFolder(place), {}, {}};
  if (found.folder.fd < 0) return found;
  for (const std::string &name : folder_entries(found.folder.fd)) {
    if (!isRecordName(name)) continue;
    const QString path = place + '/' + QString::fromStdString(name);
    auto unreadable = [&](const QString &why) { found.unreadable.push_back(UnreadableRecord{path, why}); };
    Descriptor held(take_if_ended(found.folder.fd, name.c_str(), false));
    if (held.fd < 0) {
      // Something else in a record's place says nothing of an export either.
      struct stat entry {};
      if (::fstatat(found.folder.fd, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(entry.st_mode))
        unreadable(notAFile(S_ISDIR(entry.st_mode)));
      continue;
    }
    struct stat status {};
    if (::fstat(held.fd, &status) != 0) {
      unreadable(QString::fromLocal8Bit(std::strerror(errno)));
      continue;
    }
    if (status.st_size > kLongestRecord) {
      unreadable(QStringLiteral("it is %1 MB long, far more than any record").arg(status.st_size >> 20));
      continue;
    }
    std::string text(static_cast<std::size_t>(status.st_size), '\0');
    const ssize_t read = ::pread(held.fd, text.data(), text.size(), 0);
    if (read != static_cast<ssize_t>(text.size())) {
      unreadable(read < 0 ? QString::fromLocal8Bit(std::strerror(errno)) : QStringLiteral("it is cut short"));
      continue;
    }
    std::optional<RecordText> record = readRecord(text);
    if (!record) {
      unreadable(whyUnreadable(text));
      continue;
    }
    // Records of an earlier version say when they started by their time.
    const Json &started = record->header.contains("started") ? record->header["started"] : Json();
    const QDateTime at = QDateTime::fromSecsSinceEpoch(started.is_number_integer() ? started.get<qint64>()
                                                                                   : status.st_mtim.tv_sec);
    found.stopped.push_back(Stopped{std::move(held), path, std::move(*record), at});
  }
  return found;
}

QStringList formatsOf(const Json &record) {
  QStringList formats;
  for (const Json &format : record["formats"])
    if (format == "tiff" || format == "jpeg") formats << qtext(format.get<std::string>());
  return formats;
}

// The picture folders of the export: reached without following a link at
// their last step, as the export itself reaches them.
void removePartsOf(const Json &record) {
  Descriptor out = openFolder(qtext(record["out"].get<std::string>()));
  if (out.fd < 0) return;
  for (const QString &format : formatsOf(record)) {
    Descriptor pictures(::openat(out.fd, std::string(export_folder_name(utf8(format))).c_str(),
                                 O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (pictures.fd >= 0) remove_stopped_parts(pictures.fd);
  }
}

// A frame of a record, with the files of its pictures that were in place
// when the export started, by format: {"tiff": [device, inode]}.
struct RecordedFrame {
  ExportedFrame frame;
  Json before;
};

// The frames of a record, in its order, with their raws.
std::vector<RecordedFrame> recordedFrames(const Json &record) {
  std::vector<RecordedFrame> frames;
  for (const Json &frame : record["frames"])
    if (frame.is_object() && frame.contains("frame") && frame["frame"].is_number_integer() && frame.contains("raw") &&
        frame["raw"].is_string())
      frames.push_back({ExportedFrame{frame["frame"].get<int>(), qtext(frame["raw"].get<std::string>())},
                        frame.contains("before") ? frame["before"] : Json()});
  return frames;
}

std::vector<ExportedFrame> framesOf(const std::vector<RecordedFrame> &recorded) {
  std::vector<ExportedFrame> frames;
  for (const RecordedFrame &one : recorded) frames.push_back(one.frame);
  return frames;
}

// The file at `path`, not followed should it be a link, as a record names
// it: its device and inode; none when there is none.
std::optional<Json> fileAt(const QString &path) {
  struct stat status {};
  if (::lstat(QFile::encodeName(path).constData(), &status) != 0) return std::nullopt;
  return Json::array({static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)});
}

// A picture of a frame: its format and its path.
struct Picture {
  std::string format;
  QString path;
};

// The pictures an export of the frames `frames` into `out` writes, frame by
// frame, in those of `formats` it writes.
std::vector<std::vector<Picture>> picturesOf(const QString &out, const QStringList &formats,
                                             const std::vector<ExportedFrame> &frames) {
  QStringList written;
  for (const QString &format : formats)
    if (format == QLatin1String("tiff") || format == QLatin1String("jpeg")) written << format;
  QStringList raws;
  for (const ExportedFrame &frame : frames) raws << frame.raw;
  const QStringList all = exportPictures(out, written, raws);
  std::vector<std::vector<Picture>> each(frames.size());
  for (qsizetype at = 0; at < all.size(); ++at)
    each[static_cast<std::size_t>(at / written.size())].push_back(
        {utf8(written[at % written.size()]), all[at]});
  return each;
}

// Whether some of a frame's `pictures` are in place and each of them is
// the file that was there when its export started (`before`): no export
// has put a picture of its own there since.
bool onlyOlderInPlace(const std::vector<Picture> &pictures, const Json &before) {
  bool any = false;
  for (const Picture &picture : pictures) {
    const std::optional<Json> now = fileAt(picture.path);
    if (!now) continue;
    any = true;
    if (!before.is_object() || !before.contains(picture.format) || before[picture.format] != *now) return false;
  }
  return any;
}

StoppedExport toldOf(const Stopped &stopped) {
  const Json &record = stopped.record.header;
  StoppedExport told;
  told.record = stopped.path;
  told.out = qtext(record["out"].get<std::string>());
  told.startedAt = stopped.started;
  told.failed = stopped.record.failed;
  const std::vector<RecordedFrame> frames = recordedFrames(record);
  const QStringList formats = formatsOf(record);
  const std::vector<std::vector<Picture>> pictures = picturesOf(told.out, formats, framesOf(frames));
  told.frames = static_cast<int>(frames.size());
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (stopped.record.written.contains(frames[i].frame.frame)) continue;
    told.notWritten.push_back(frames[i].frame);
    if (onlyOlderInPlace(pictures[i], frames[i].before)) told.olderPictures.push_back(frames[i].frame);
  }
  return told;
}

// Removes the record `name` of the open folder of records `folder`, which
// the caller holds.
void removeRecord(int folder, const std::string &name) {
  if (::unlinkat(folder, name.c_str(), 0) == 0) syncNames(folder);
}

// Writes the whole of `text` at the end of what the file `fd` holds, and
// brings it to the disk; 0, or the system's error.
int writeSynced(int fd, const std::string &text) {
  if (const int error = writeWhole(fd, text.data(), text.size())) return error;
  return fileCalls().fdatasync(fd) == 0 ? 0 : errno;
}

// Writes the record `text` into the folder of records `place`, named
// `name`, held by `lock`; 0, or the system's error.
int writeRecord(const QString &place, const std::string &name, const std::string &text, int &lock) {
  const std::filesystem::path where = QFile::encodeName(place).toStdString();
  std::error_code made;
  const bool madeNow = std::filesystem::create_directories(where, made);
  if (made) return made.value();
  Descriptor records = openFolder(place);
  if (records.fd < 0) return errno;
  // A folder of records made now is on the disk with its parent's names.
  if (madeNow) {
    Descriptor parent = openFolder(QFile::decodeName(where.parent_path().c_str()));
    if (parent.fd < 0) return errno;
    if (const int error = syncNames(parent.fd)) return error;
  }
  const FileCalls &calls = fileCalls();
  NewPart part;
  if (const int error = make_part(records.fd, name, {calls.openat, calls.link}, part)) return error;
  int error = writeSynced(part.fd, text);
  if (calls.close(part.fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::renameat(records.fd, part.name.c_str(), records.fd, name.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlinkat(records.fd, part.name.c_str(), 0);
    return error;
  }
  if ((error = syncNames(records.fd)) != 0) {
    removeRecord(records.fd, name);
    return error;
  }
  lock = std::exchange(part.lock.fd, -1);
  return 0;
}

}  // namespace

QString ExportRecord::folder() { return programState() + QStringLiteral("/exports"); }

QStringList ExportRecord::folders() { return {folder(), native::programCache() + QStringLiteral("/exports")}; }

ExportRecord::ExportRecord(const QString &rollFolder, const QString &out, const QStringList &formats,
                           const std::vector<ExportedFrame> &frames)
    : out_(out), formats_(formats), frames_(frames) {
  // The pictures of an earlier export that this one replaces, by their
  // files: whichever export then puts its own in their place, they are not
  // these.
  const std::vector<std::vector<Picture>> pictures = picturesOf(out, formats, frames);
  Json list = Json::array();
  for (std::size_t i = 0; i < frames.size(); ++i) {
    Json frame{{"frame", frames[i].frame}, {"raw", utf8(frames[i].raw)}};
    for (const Picture &picture : pictures[i])
      if (std::optional<Json> there = fileAt(picture.path)) frame["before"][picture.format] = *there;
    list.push_back(std::move(frame));
  }
  Json names = Json::array();
  for (const QString &format : formats) names.push_back(utf8(format));
  // One line, which the frames' lines follow.
  const std::string text = Json{{"roll", utf8(resolvedFolder(rollFolder))},
                                {"out", utf8(out)},
                                {"formats", names},
                                {"frames", list},
                                {"started", QDateTime::currentSecsSinceEpoch()}}
                               .dump() +
                           '\n';
  const std::string name = random_letters(kNameLetters) + std::string(kEnding);
  for (const QString &place : folders()) {
    const int error = writeRecord(place, name, text, lock_);
    if (error == 0) {
      path_ = place + '/' + QString::fromStdString(name);
      return;
    }
    refusals_ << place + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
  }
}

ExportRecord::~ExportRecord() { remove(); }

ExportRecord::ExportRecord(ExportRecord &&other) noexcept
    : path_(std::exchange(other.path_, QString())), out_(std::move(other.out_)), formats_(std::move(other.formats_)),
      frames_(std::move(other.frames_)), refusals_(std::exchange(other.refusals_, {})),
      lock_(std::exchange(other.lock_, -1)) {}

ExportRecord &ExportRecord::operator=(ExportRecord &&other) noexcept {
  if (this != &other) {
    remove();
    path_ = std::exchange(other.path_, QString());
    out_ = std::move(other.out_);
    formats_ = std::move(other.formats_);
    frames_ = std::move(other.frames_);
    refusals_ = std::exchange(other.refusals_, {});
    lock_ = std::exchange(other.lock_, -1);
  }
  return *this;
}

std::set<int> ExportRecord::noted() const {
  QFile file(path_);
  if (path_.isEmpty() || !file.open(QIODevice::ReadOnly)) return {};
  const std::optional<RecordText> record = readRecord(file.readAll().toStdString());
  return record ? record->written : std::set<int>();
}

void ExportRecord::failed() {
  if (lock_ < 0) return;
  // Where the line cannot be added, the record still tells the frames, as
  // a stopped export's.
  Descriptor record(::open(QFile::encodeName(path_).constData(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC));
  if (record.fd >= 0) writeSynced(record.fd, std::string(kFailedLine) + '\n');
  // Let go, it is one whose export has ended, for every clean-up and open.
  ::close(lock_);
  lock_ = -1;
  path_.clear();
}

void ExportRecord::remove() {
  if (lock_ < 0) return;
  // Gone while still locked, so that no clean-up takes it for stopped meanwhile.
  Descriptor folder = openFolder(QFileInfo(path_).path());
  if (folder.fd >= 0) removeRecord(folder.fd, nameOf(path_));
  ::close(lock_);
  lock_ = -1;
  path_.clear();
}

QString framesNamed(const std::vector<ExportedFrame> &frames, const QStringList &raws) {
  constexpr qsizetype kNamed = 5;
  QStringList named;
  for (const ExportedFrame &frame : frames) {
    const qsizetype at = raws.indexOf(frame.raw);
    named << (at < 0 ? frame.raw + QStringLiteral(" (no longer in the roll)")
                     : QStringLiteral("%1 (%2)").arg(at + 1).arg(frame.raw));
  }
  return (frames.size() == 1 ? QStringLiteral("frame ") : QStringLiteral("frames ")) +
         listed(firstNamed(named, kNamed));
}

QString StoppedExport::told(const QStringList &raws) const {
  const bool one = notWritten.size() == 1;
  QString text = QStringLiteral("The export of %1 to %2 on %3 %4: %5 %6 not exported")
                     .arg(counted(frames, QStringLiteral("frame")), out,
                          startedAt.toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                          failed ? QStringLiteral("failed") : QStringLiteral("stopped before its end"),
                          framesNamed(notWritten, raws), one ? QStringLiteral("was") : QStringLiteral("were"));
  if (olderPictures.empty()) return text;
  // What is in the folder under their names is not this export's.
  const QString which = olderPictures.size() == notWritten.size()
                            ? (one ? QStringLiteral("this frame") : QStringLiteral("these frames"))
                            : framesNamed(olderPictures, raws);
  return text + QStringLiteral("; the pictures of %1 in that folder are older ones, from an earlier export").arg(which);
}

void removeStoppedExportParts() {
  for (const QString &place : ExportRecord::folders())
    for (const Stopped &stopped : takeStopped(place).stopped) removePartsOf(stopped.record.header);
}

std::vector<StoppedExport> stoppedExportsOf(const QString &rollFolder) {
  std::vector<StoppedExport> found;
  const std::string roll = utf8(resolvedFolder(rollFolder));
  for (const QString &place : ExportRecord::folders()) {
    Taken taken = takeStopped(place);
    for (const Stopped &stopped : taken.stopped) {
      if (stopped.record.header["roll"] != roll) continue;
      removePartsOf(stopped.record.header);
      StoppedExport told = toldOf(stopped);
      // Nothing to tell of an export that wrote every frame.
      if (told.notWritten.empty()) removeRecord(taken.folder.fd, nameOf(stopped.path));
      else found.push_back(std::move(told));
    }
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const StoppedExport &a, const StoppedExport &b) { return a.startedAt < b.startedAt; });
  return found;
}

std::vector<UnreadableRecord> unreadableExportRecords() {
  std::vector<UnreadableRecord> found;
  for (const QString &place : ExportRecord::folders()) {
    std::vector<UnreadableRecord> here = takeStopped(place).unreadable;
    found.insert(found.end(), here.begin(), here.end());
  }
  return found;
}

void coverStoppedExports(const QString &rollFolder, const QString &out, const QStringList &formats,
                         const std::vector<ExportedFrame> &frames, const std::set<int> &wrote) {
  // By their raws: the names each export gives its pictures are its own.
  std::set<QString> raws;
  for (const ExportedFrame &frame : frames)
    if (wrote.contains(frame.frame)) raws.insert(frame.raw);
  if (raws.empty()) return;
  const std::string roll = utf8(resolvedFolder(rollFolder));
  for (const QString &place : ExportRecord::folders()) {
    Taken taken = takeStopped(place);
    for (const Stopped &stopped : taken.stopped) {
      const Json &record = stopped.record.header;
      if (record["roll"] != roll || QDir::cleanPath(qtext(record["out"].get<std::string>())) != QDir::cleanPath(out))
        continue;
      // Its frames are written where this one wrote them in every format it was to.
      const QStringList theirFormats = formatsOf(record);
      if (theirFormats.isEmpty() ||
          !std::all_of(theirFormats.begin(), theirFormats.end(),
                       [&](const QString &format) { return formats.contains(format); }))
        continue;
      std::string lines;
      bool every = true;
      for (const RecordedFrame &theirs : recordedFrames(record)) {
        if (stopped.record.written.contains(theirs.frame.frame)) continue;
        if (raws.contains(theirs.frame.raw)) lines += written_line(static_cast<std::size_t>(theirs.frame.frame));
        else every = false;
      }
      const std::string name = nameOf(stopped.path);
      if (every) {
        removeRecord(taken.folder.fd, name);
      } else if (!lines.empty()) {
        Descriptor appended(::openat(taken.folder.fd, name.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC));
        if (appended.fd >= 0) writeSynced(appended.fd, lines);
      }
    }
  }
}

void dropStoppedExport(const QString &record) {
  const QString place = QFileInfo(record).path();
  const std::string name = nameOf(record);
  if (!isRecordName(name) || !ExportRecord::folders().contains(place)) return;
  Descriptor folder = openFolder(place);
  if (folder.fd < 0) return;
  Descriptor held(take_if_ended(folder.fd, name.c_str(), false));
  if (held.fd >= 0) {
    removeRecord(folder.fd, name);
    return;
  }
  // A folder, a FIFO or a link in a record's place goes too, as the user
  // chose; a record a running export holds stays.
  struct stat entry {};
  if (::fstatat(folder.fd, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(entry.st_mode)) {
    removeEntry(record);
    syncNames(folder.fd);
  }
}

}  // namespace korvel
