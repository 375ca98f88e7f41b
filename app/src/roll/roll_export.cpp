// Roll: the export settings and the export itself.
#include <fcntl.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPromise>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>

#include "common/counted.h"
#include "common/file_calls.h"
#include "common/named_within.h"
#include "roll/frame_list.h"
#include "native/native.h"
#include "roll/export_pictures.h"
#include "roll/roll.h"
#include "roll/roll_async.h"
#include "telemetry/telemetry.h"

namespace korvel {
namespace {

// What the user is told of a record that could not be written where it
// belongs: in the cache folder, every promise of the record holds; in no
// folder, the next open cannot say what the export did not write.
std::optional<QString> recordProblem(const ExportRecord &record) {
  if (record.refusals().isEmpty()) return std::nullopt;
  if (!record.path().isEmpty())
    return QStringLiteral("This export is recorded in the program's cache folder: the state folder cannot be "
                          "written (%1)")
        .arg(record.refusals().front());
  return QStringLiteral("This export could not be recorded (%1): should it stop before its end, the next open "
                        "cannot say which frames it did not write, and what it leaves in the export folder goes "
                        "only at the roll's next open")
      .arg(record.refusals().join(QStringLiteral("; ")));
}

// The library's failure of an export whose folder was removed while it ran.
bool folderRemoved(const QString &message) {
  return message.endsWith(QStringLiteral(": the folder is gone (removed, or its disk taken away)"));
}

// An export stopped by its folder gone, told as `message`, with the frames
// it did not write.
ExportFailure stoppedWithoutFolder(const QString &message, const std::vector<int> &left) {
  return ExportFailure{
      message + QStringLiteral("; %1 %2 not exported").arg(frameList(left), left.size() == 1 ? "was" : "were"),
      QStringLiteral("Export stopped: its folder is gone"),
      QStringLiteral("Choose another folder with \u201CChange\u201D on the Export step, and export again")};
}

}  // namespace

std::optional<ExportFailure> Roll::exportIntoGoneFolder() {
  if (!folder_) return std::nullopt;
  const QString was = QDir::cleanPath(*folder_);
  const RollPlace::State where = lookWhere();
  if (where == RollPlace::State::Moved) {
    // The edits go with it before the export, so that what it was told
    // ("its edits are saved there") holds.
    saveSession();
    return std::nullopt;
  }
  if (where == RollPlace::State::Here || !namedWithin(exportTo(), was)) return std::nullopt;
  return ExportFailure{
      goneFrom(was),
      QStringLiteral("Export failed: the roll's folder is gone"),
      QStringLiteral("Choose another folder with \u201CChange\u201D on the Export step, and export again; open the "
                     "roll again where it is now to export into it")};
}

QString Roll::exportTo() const {
  if (exportDir_) return *exportDir_;
  return QDir::cleanPath(folder_.value_or(QString()) + QStringLiteral("/positives"));
}

std::optional<QString> Roll::exportFolderProblem() const {
  if (!folder_) return std::nullopt;
  QString path = QDir::cleanPath(QFileInfo(exportTo()).absoluteFilePath());
  while (!QFileInfo(path).isDir() && path != QDir::rootPath()) path = QFileInfo(path).path();
  if (fileCalls().mayWrite(AT_FDCWD, QFile::encodeName(path).constData()) == 0) return std::nullopt;
  return QString::fromLocal8Bit(std::strerror(errno));
}

void Roll::toggleFormat(const QString &format) {
  if (formats_.contains(format)) formats_.removeAll(format);
  else formats_ << format;
  notify();
}

void Roll::setExportDir(const QString &path) {
  exportDir_ = path;
  setScrubNames();
  notify();
}

void Roll::checkAll(bool on) {
  checked_.clear();
  if (on)
    for (int i = 0; i < static_cast<int>(scans_.size()); ++i) checked_.insert(i);
  notify();
}

void Roll::toggleChecked(int frame) {
  if (!inRange(frame)) return;
  if (!checked_.erase(frame)) checked_.insert(frame);
  notify();
}

QFuture<void> Roll::exportFrames() {
  error_.reset();
  lastExport_.reset();
  exportFailure_.reset();
  // Nothing is made under the path of a roll folder that went missing:
  // there may be a bare mount point, which the disk hides once it is back.
  if (std::optional<ExportFailure> gone = exportIntoGoneFolder()) {
    error_ = gone->message;
    exportFailure_ = std::move(gone);
    notify();
    return detail::finished();
  }
  QString folder = exportTo();
  std::vector<int> frames(checked_.begin(), checked_.end());  // ascending
  qint64 n = static_cast<qint64>(frames.size());
  // What exports that stopped before their end left goes first; this one's
  // record is written before it starts, and goes when it ends.
  removeStoppedExportParts();
  std::vector<ExportedFrame> named;
  QStringList raws;
  for (int frame : frames) {
    named.push_back(ExportedFrame{frame, scans_[static_cast<std::size_t>(frame)].name});
    raws << named.back().raw;
  }
  // What the Export step tells of the files it replaces while it runs: the
  // files it writes itself are none of them.
  replacing_ = picturesInPlace(folder, formats_, raws);
  exportRecord_.emplace(folder_.value_or(QString()), folder, formats_, named);
  exportNotes_ = 0;
  exportRecordProblem_ = recordProblem(*exportRecord_);
  if (exportRecordProblem_) notice_ = *exportRecordProblem_;
  exporting_ = static_cast<int>(n);
  setBusy(QStringLiteral("Exporting ") + counted(n, QStringLiteral("frame")), QStringLiteral("Scene balance"), 0);
  QElapsedTimer clock;
  clock.start();

  QString sharpen = adjustable_ ? sharpen_ : QStringLiteral("off");
  Json edits = Json::array();
  for (std::size_t i = 0; i < scans_.size(); ++i)
    edits.push_back(i < edits_.size() ? edits_[i].toJson(adjustable_) : Edit().toJson(adjustable_));
  Json formats = Json::array();
  for (const QString &format : formats_) formats.push_back(utf8(format));
  Json request{{"out", utf8(folder)}, {"frames", frames}, {"edits", edits}, {"sharpen", utf8(sharpen)}, {"formats", formats}};
  // The export notes there each frame it has put in place.
  if (!exportRecord_->path().isEmpty()) request["record"] = utf8(exportRecord_->path());

  qint64 adjusted = std::count_if(edits_.begin(), edits_.end(), [](const Edit &e) { return e.hasColour(); });
  QStringList sortedFormats = formats_;
  sortedFormats.sort();
  Json report{{"frames", n},
              {"of", scans_.size()},
              {"formats", utf8(sortedFormats.join(','))},
              {"engine", utf8(engine_)},
              {"colour_lock", colourLock_},
              {"sharpen", utf8(sharpen)},
              {"adjusted", adjusted}};

  auto promise = detail::newPromise<void>();
  // Each frame it notes in its record leaves the stopped exports' notices
  // as it comes, not only at its end.
  QPointer<Roll> self(this);
  native::Progress shown = progress();
  auto progressed = [self, shown](const QString &step, double fraction) {
    if (self) self->coverStoppedExportsSoFar();
    shown(step, fraction);
  };
  detail::whenDone(native::exportFrames(request, progressed), this,
                   [this, clock, report, promise, named](QFuture<Json> done) mutable {
    // The frames it put in place, which stopped exports of them need no
    // longer tell: all of them when it ended well, else those it noted.
    std::set<int> wrote = exportRecord_->noted();
    ExportRecord record = std::move(*exportRecord_);
    exportRecord_.reset();
    exporting_ = 0;
    replacing_.clear();
    auto cover = [&] {
      if (!folder_) return;
      korvel::coverStoppedExports(*folder_, record.out(), record.formats(), record.frames(), wrote);
      stoppedExports_ = stoppedExportsOf(*folder_);
    };
    // The roll folder is followed where it moved while the export ran: the
    // library wrote the pictures there, and its reply names where they are.
    const QString was = QDir::cleanPath(folder_.value_or(QString()));
    const bool intoRoll = namedWithin(record.out(), was);
    const RollPlace::State where = lookWhere();
    try {
      Json reply = done.result();
      for (const ExportedFrame &frame : named) wrote.insert(frame.frame);
      cover();
      lastExport_ = ExportResult{textMember(reply, "folder"), integerMember(reply, "count")};
      report["seconds"] = clock.elapsed() / 1000;
      telemetry().event(QStringLiteral("export_done"), report);
    } catch (const KorvelError &failure) {
      // Its folder gone, the export stopped: the frames it did not write are
      // told, as they are the user's to export again.
      std::vector<ExportedFrame> left;
      std::vector<int> leftFrames;
      for (const ExportedFrame &frame : named)
        if (!wrote.contains(frame.frame)) {
          left.push_back(frame);
          leftFrames.push_back(frame.frame);
        }
      if (where == RollPlace::State::Lost && intoRoll) exportFailure_ = stoppedWithoutFolder(goneFrom(was), leftFrames);
      else if (folderRemoved(failure.message())) exportFailure_ = stoppedWithoutFolder(failure.message(), leftFrames);
      else exportFailure_ = ExportFailure::of(failure.message());
      // Its record stays, as a stopped export's, for the frames it did not
      // write: the next open tells them, and a later export covers them.
      if (!record.path().isEmpty()) {
        record.failed();
        exportFailure_->notWritten = std::move(left);
      }
      cover();
      error_ = exportFailure_->message;
      telemetry().error(QStringLiteral("ExportFailed"), failure.message());
    } catch (...) {
      endBusyOnFailure();
      detail::fail(*promise, std::current_exception());
      return;
    }
    busy_.reset();
    notify();
    promise->finish();
  });
  return promise->future();
}

void Roll::coverStoppedExportsSoFar() {
  if (!exportRecord_ || !folder_) return;
  const std::set<int> noted = exportRecord_->noted();
  if (noted.size() == exportNotes_) return;
  exportNotes_ = noted.size();
  korvel::coverStoppedExports(*folder_, exportRecord_->out(), exportRecord_->formats(), exportRecord_->frames(), noted);
  stoppedExports_ = stoppedExportsOf(*folder_);
}

void Roll::findStoppedExports() {
  stoppedExports_ = stoppedExportsOf(*folder_);
  // A record that cannot be read is told once in the program's run, at the
  // first open after it is found: it belongs to no roll it can name.
  static std::set<QString> told;
  unreadableRecords_.clear();
  for (const UnreadableRecord &record : unreadableExportRecords()) {
    const QFileInfo file(record.record);
    const QString seen = record.record + '|' + QString::number(file.size()) + '|' +
                         QString::number(file.lastModified().toMSecsSinceEpoch());
    if (told.insert(seen).second) unreadableRecords_.push_back(record);
  }
  // What a stopped export of these pictures left in the roll's export
  // folder goes too, also one that no record could be written for.
  QStringList raws;
  for (const Scan &scan : scans_) raws << scan.name;
  removeStalePictureParts(exportTo(), raws);
}

void Roll::dropUnreadableRecords() {
  for (const UnreadableRecord &record : unreadableRecords_) dropStoppedExport(record.record);
  leaveUnreadableRecords();
}

void Roll::leaveUnreadableRecords() {
  unreadableRecords_.clear();
  notifyQuietly();
}

void Roll::dismissStoppedExport(const QString &record) {
  auto told = std::find_if(stoppedExports_.begin(), stoppedExports_.end(),
                           [&](const StoppedExport &stopped) { return stopped.record == record; });
  if (told == stoppedExports_.end()) return;
  dropStoppedExport(record);
  stoppedExports_.erase(told);
  notifyQuietly();
}

}  // namespace korvel
