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
#include "common/file_calls.h"
#include "common/json.h"
#include "common/listed.h"
#include "common/resolved_folder.h"
#include "common/state_folder.h"
#include "descriptor.h"
#include "ended_owner.h"
#include "export_names.h"
#include "folder_entries.h"
#include "native/folders.h"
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

bool isRecordName(std::string_view name) {
  return name.size() == kNameLetters + kEnding.size() && name.ends_with(kEnding) &&
         are_random_letters(name.substr(0, kNameLetters));
}

Descriptor openFolder(const QString &path) {
  return Descriptor(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

// The record's first line, and the frames the export noted after it. A
// record of an earlier version is one JSON object over many lines, with
// no frames noted.
struct RecordText {
  Json header;
  std::set<int> written;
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

std::vector<Stopped> takeStopped(const QString &place) {
  std::vector<Stopped> found;
  Descriptor folder = openFolder(place);
  if (folder.fd < 0) return found;
  for (const std::string &name : folder_entries(folder.fd)) {
    if (!isRecordName(name)) continue;
    Descriptor held(take_if_ended(folder.fd, name.c_str(), false));
    struct stat status {};
    if (held.fd < 0 || ::fstat(held.fd, &status) != 0 || status.st_size > kLongestRecord) continue;
    std::string text(static_cast<std::size_t>(status.st_size), '\0');
    if (::pread(held.fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) continue;
    std::optional<RecordText> record = readRecord(text);
    if (!record) continue;
    // Records of an earlier version say when they started by their time.
    const Json &started = record->header.contains("started") ? record->header["started"] : Json();
    const QDateTime at = QDateTime::fromSecsSinceEpoch(started.is_number_integer() ? started.get<qint64>()
                                                                                   : status.st_mtim.tv_sec);
    found.push_back(Stopped{std::move(held), place + '/' + QString::fromStdString(name), std::move(*record), at});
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

StoppedExport toldOf(const Stopped &stopped) {
  const Json &record = stopped.record.header;
  StoppedExport told;
  told.record = stopped.path;
  told.out = qtext(record["out"].get<std::string>());
  told.startedAt = stopped.started;
  for (const Json &frame : record["frames"]) {
    if (!frame.is_object() || !frame.contains("frame") || !frame["frame"].is_number_integer() ||
        !frame.contains("raw") || !frame["raw"].is_string())
      continue;
    ++told.frames;
    const int index = frame["frame"].get<int>();
    if (!stopped.record.written.contains(index))
      told.notWritten.push_back(ExportedFrame{index, qtext(frame["raw"].get<std::string>())});
  }
  return told;
}

// Writes the record `text` into the folder of records `place`, named
// `name`, held by `lock`; 0, or the system's error.
int writeRecord(const QString &place, const std::string &name, const std::string &text, int &lock) {
  std::error_code made;
  std::filesystem::create_directories(QFile::encodeName(place).toStdString(), made);
  if (made) return made.value();
  Descriptor records = openFolder(place);
  if (records.fd < 0) return errno;
  const FileCalls &calls = fileCalls();
  NewPart part;
  if (const int error = make_part(records.fd, name, {calls.openat, calls.link}, part)) return error;
  int error = 0;
  for (std::size_t done = 0; error == 0 && done < text.size();) {
    const ssize_t n = calls.write(part.fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) error = n < 0 ? errno : ENOSPC;
    else done += static_cast<std::size_t>(n);
  }
  if (calls.close(part.fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::renameat(records.fd, part.name.c_str(), records.fd, name.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlinkat(records.fd, part.name.c_str(), 0);
    return error;
  }
  lock = std::exchange(part.lock.fd, -1);
  return 0;
}

}  // namespace

QString ExportRecord::folder() { return programState() + QStringLiteral("/exports"); }

QStringList ExportRecord::folders() { return {folder(), native::programCache() + QStringLiteral("/exports")}; }

ExportRecord::ExportRecord(const QString &rollFolder, const QString &out, const QStringList &formats,
                           const std::vector<ExportedFrame> &frames) {
  Json list = Json::array();
  for (const ExportedFrame &frame : frames) list.push_back(Json{{"frame", frame.frame}, {"raw", utf8(frame.raw)}});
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
    : path_(std::exchange(other.path_, QString())), refusals_(std::exchange(other.refusals_, {})),
      lock_(std::exchange(other.lock_, -1)) {}

ExportRecord &ExportRecord::operator=(ExportRecord &&other) noexcept {
  if (this != &other) {
    remove();
    path_ = std::exchange(other.path_, QString());
    refusals_ = std::exchange(other.refusals_, {});
    lock_ = std::exchange(other.lock_, -1);
  }
  return *this;
}

void ExportRecord::remove() {
  if (lock_ < 0) return;
  // Gone while still locked, so that no clean-up takes it for stopped meanwhile.
  QFile::remove(path_);
  ::close(lock_);
  lock_ = -1;
  path_.clear();
}

QString StoppedExport::told(const QStringList &raws) const {
  constexpr std::size_t kNamed = 5;
  QStringList named;
  for (std::size_t i = 0; i < notWritten.size() && i < kNamed; ++i) {
    const qsizetype at = raws.indexOf(notWritten[i].raw);
    named << (at < 0 ? notWritten[i].raw + QStringLiteral(" (no longer in the roll)")
                     : QStringLiteral("%1 (%2)").arg(at + 1).arg(notWritten[i].raw));
  }
  if (notWritten.size() > kNamed) named << QStringLiteral("%1 more").arg(notWritten.size() - kNamed);
  const bool one = notWritten.size() == 1;
  return QStringLiteral("The export of %1 to %2 on %3 stopped before its end: %4 %5 not exported")
      .arg(counted(frames, QStringLiteral("frame")), out, startedAt.toString(QStringLiteral("yyyy-MM-dd HH:mm")),
           (one ? QStringLiteral("frame ") : QStringLiteral("frames ")) + listed(named),
           one ? QStringLiteral("was") : QStringLiteral("were"));
}

void removeStoppedExportParts() {
  for (const QString &place : ExportRecord::folders())
    for (const Stopped &stopped : takeStopped(place)) removePartsOf(stopped.record.header);
}

std::vector<StoppedExport> stoppedExportsOf(const QString &rollFolder) {
  std::vector<StoppedExport> found;
  const std::string roll = utf8(resolvedFolder(rollFolder));
  for (const QString &place : ExportRecord::folders()) {
    for (const Stopped &stopped : takeStopped(place)) {
      if (stopped.record.header["roll"] != roll) continue;
      removePartsOf(stopped.record.header);
      StoppedExport told = toldOf(stopped);
      // Nothing to tell of an export that wrote every frame.
      if (told.notWritten.empty()) QFile::remove(stopped.path);
      else found.push_back(std::move(told));
    }
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const StoppedExport &a, const StoppedExport &b) { return a.startedAt < b.startedAt; });
  return found;
}

void dropStoppedExport(const QString &record) {
  const QFileInfo file(record);
  const std::string name = QFile::encodeName(file.fileName()).toStdString();
  if (!isRecordName(name) || !ExportRecord::folders().contains(file.path())) return;
  Descriptor folder = openFolder(file.path());
  if (folder.fd < 0) return;
  Descriptor held(take_if_ended(folder.fd, name.c_str(), false));
  if (held.fd >= 0) ::unlinkat(folder.fd, name.c_str(), 0);
}

}  // namespace korvel
