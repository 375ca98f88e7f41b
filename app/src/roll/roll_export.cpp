// Roll: the export settings and the export itself.
#include <fcntl.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPromise>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/counted.h"
#include "common/file_calls.h"
#include "native/native.h"
#include "roll/roll.h"
#include "roll/roll_async.h"
#include "telemetry/telemetry.h"

namespace korvel {

QString Roll::exportTo() const {
  if (exportDir_) return *exportDir_;
  return folder_.value_or(QString()) + QStringLiteral("/positives");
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
  QString folder = exportTo();
  error_.reset();
  lastExport_.reset();
  exportFailure_.reset();
  std::vector<int> frames(checked_.begin(), checked_.end());  // ascending
  qint64 n = static_cast<qint64>(frames.size());
  setBusy(QStringLiteral("Exporting ") + counted(n, QStringLiteral("frame")), QStringLiteral("Scene balance"), 0);
  // What exports that stopped before their end left goes first; this one's
  // record is written before it starts, and goes when it ends.
  removeStoppedExportParts();
  std::vector<ExportedFrame> named;
  for (int frame : frames) named.push_back(ExportedFrame{frame, scans_[static_cast<std::size_t>(frame)].name});
  exportRecord_.emplace(folder_.value_or(QString()), folder, formats_, named);
  exporting_ = static_cast<int>(n);
  QElapsedTimer clock;
  clock.start();

  QString sharpen = adjustable_ ? sharpen_ : QStringLiteral("off");
  Json edits = Json::array();
  for (std::size_t i = 0; i < scans_.size(); ++i)
    edits.push_back(i < edits_.size() ? edits_[i].toJson(adjustable_) : Edit().toJson(adjustable_));
  Json formats = Json::array();
  for (const QString &format : formats_) formats.push_back(utf8(format));
  Json request{{"out", utf8(folder)}, {"frames", frames}, {"edits", edits}, {"sharpen", utf8(sharpen)}, {"formats", formats}};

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
  detail::whenDone(native::exportFrames(request, progress()), this, [this, clock, report, promise](QFuture<Json> done) mutable {
    exportRecord_.reset();
    exporting_ = 0;
    try {
      Json reply = done.result();
      lastExport_ = ExportResult{textMember(reply, "folder"), integerMember(reply, "count")};
      report["seconds"] = clock.elapsed() / 1000;
      telemetry().event(QStringLiteral("export_done"), report);
    } catch (const KorvelError &failure) {
      error_ = failure.message();
      exportFailure_ = ExportFailure::of(failure.message());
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

void Roll::tellStoppedExports() {
  for (const StoppedExport &stopped : takeStoppedExports(*folder_)) {
    if (stopped.notWritten.empty()) continue;
    QStringList raws;
    for (const ExportedFrame &frame : stopped.notWritten) raws << frame.raw;
    QString note = QStringLiteral("The export of %1 to %2 on %3 stopped before its end; not exported: %4")
                       .arg(counted(stopped.frames, QStringLiteral("frame")), stopped.out,
                            stopped.startedAt.toString(QStringLiteral("yyyy-MM-dd HH:mm")), raws.join(QStringLiteral(", ")));
    addNote(note);
  }
}

}  // namespace korvel
