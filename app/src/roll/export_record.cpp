#include "roll/export_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <string>
#include <utility>

#include "common/file_calls.h"
#include "common/json.h"
#include "common/resolved_folder.h"
#include "common/state_folder.h"
#include "descriptor.h"
#include "ended_owner.h"
#include "export_names.h"
#include "folder_entries.h"
#include "new_part.h"
#include "random_letters.h"
#include "stale_parts.h"

namespace korvel {
namespace {

constexpr std::size_t kNameLetters = 12;
constexpr std::string_view kEnding = ".json";

bool isRecordName(std::string_view name) {
  return name.size() == kNameLetters + kEnding.size() && name.ends_with(kEnding) &&
         are_random_letters(name.substr(0, kNameLetters));
}

Descriptor openFolder(const QString &path) {
  return Descriptor(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

// A record whose export stopped, locked while it is looked at.
struct Stopped {
  Descriptor held;
  std::string name;
  Json record;
  struct timespec started {};  // when the record was written, by the disk's clock
};

std::vector<Stopped> takeStopped(int folder) {
  std::vector<Stopped> found;
  for (const std::string &name : folder_entries(folder)) {
    if (!isRecordName(name)) continue;
    Descriptor held(take_if_ended(folder, name.c_str(), false));
    struct stat status {};
    if (held.fd < 0 || ::fstat(held.fd, &status) != 0 || status.st_size > (1 << 20)) continue;
    std::string text(static_cast<std::size_t>(status.st_size), '\0');
    if (::pread(held.fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) continue;
    Json record = Json::parse(text, nullptr, false);
    auto holds = [&](const char *key, bool (Json::*kind)() const noexcept) {
      return record.contains(key) && (record[key].*kind)();
    };
    if (!record.is_object() || !holds("out", &Json::is_string) || !holds("roll", &Json::is_string) ||
        !holds("formats", &Json::is_array) || !holds("frames", &Json::is_array))
      continue;
    found.push_back(Stopped{std::move(held), name, std::move(record), status.st_mtim});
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

bool writtenSince(const QByteArray &path, const struct timespec &since) {
  struct stat status {};
  if (::lstat(path.constData(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
  const struct timespec &at = status.st_mtim;
  return at.tv_sec > since.tv_sec || (at.tv_sec == since.tv_sec && at.tv_nsec >= since.tv_nsec);
}

StoppedExport toldOf(const Stopped &stopped) {
  const Json &record = stopped.record;
  StoppedExport told;
  told.out = qtext(record["out"].get<std::string>());
  told.startedAt = QDateTime::fromSecsSinceEpoch(stopped.started.tv_sec);
  std::vector<ExportedFrame> frames;
  std::vector<std::string> stems;
  for (const Json &frame : record["frames"]) {
    if (!frame.is_object() || !frame.contains("frame") || !frame["frame"].is_number_integer() ||
        !frame.contains("raw") || !frame["raw"].is_string())
      continue;
    frames.push_back(ExportedFrame{frame["frame"].get<int>(), qtext(frame["raw"].get<std::string>())});
    stems.push_back(export_stem_of(frame["raw"].get<std::string>(), frames.size() - 1));
  }
  stems = distinct_export_stems(std::move(stems));
  told.frames = static_cast<int>(frames.size());
  const QStringList formats = formatsOf(record);
  const QByteArray out = QFile::encodeName(told.out);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    for (const QString &format : formats) {
      const std::string format8 = utf8(format);
      QByteArray picture = out + '/' + QByteArray::fromStdString(std::string(export_folder_name(format8))) + '/' +
                           QByteArray::fromStdString(stems[i]) + '.' +
                           QByteArray::fromStdString(std::string(export_extension(format8)));
      if (!writtenSince(picture, stopped.started)) {
        told.notWritten.push_back(frames[i]);
        break;
      }
    }
  }
  return told;
}

}  // namespace

QString ExportRecord::folder() { return programState() + QStringLiteral("/exports"); }

ExportRecord::ExportRecord(const QString &rollFolder, const QString &out, const QStringList &formats,
                           const std::vector<ExportedFrame> &frames) {
  if (!QDir().mkpath(folder())) return;
  Descriptor records = openFolder(folder());
  if (records.fd < 0) return;
  Json list = Json::array();
  for (const ExportedFrame &frame : frames) list.push_back(Json{{"frame", frame.frame}, {"raw", utf8(frame.raw)}});
  Json names = Json::array();
  for (const QString &format : formats) names.push_back(utf8(format));
  const std::string text =
      Json{{"roll", utf8(resolvedFolder(rollFolder))}, {"out", utf8(out)}, {"formats", names}, {"frames", list}}.dump(2);
  const std::string name = random_letters(kNameLetters) + std::string(kEnding);
  const FileCalls &calls = fileCalls();
  NewPart part;
  if (make_part(records.fd, name, {calls.openat, calls.link}, part) != 0) return;
  bool written = ::write(part.fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  written = ::close(part.fd) == 0 && written;
  if (!written || ::renameat(records.fd, part.name.c_str(), records.fd, name.c_str()) != 0) {
    ::unlinkat(records.fd, part.name.c_str(), 0);
    return;
  }
  path_ = folder() + '/' + QString::fromStdString(name);
  lock_ = std::exchange(part.lock.fd, -1);
}

ExportRecord::~ExportRecord() { remove(); }

ExportRecord::ExportRecord(ExportRecord &&other) noexcept
    : path_(std::exchange(other.path_, QString())), lock_(std::exchange(other.lock_, -1)) {}

ExportRecord &ExportRecord::operator=(ExportRecord &&other) noexcept {
  if (this != &other) {
    remove();
    path_ = std::exchange(other.path_, QString());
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

void removeStoppedExportParts() {
  Descriptor records = openFolder(ExportRecord::folder());
  if (records.fd < 0) return;
  for (const Stopped &stopped : takeStopped(records.fd)) removePartsOf(stopped.record);
}

std::vector<StoppedExport> takeStoppedExports(const QString &rollFolder) {
  std::vector<StoppedExport> taken;
  Descriptor records = openFolder(ExportRecord::folder());
  if (records.fd < 0) return taken;
  const std::string roll = utf8(resolvedFolder(rollFolder));
  for (const Stopped &stopped : takeStopped(records.fd)) {
    if (stopped.record["roll"] != roll) continue;
    removePartsOf(stopped.record);
    taken.push_back(toldOf(stopped));
    ::unlinkat(records.fd, stopped.name.c_str(), 0);
  }
  return taken;
}

}  // namespace korvel
