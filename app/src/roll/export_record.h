// The record of an export while it runs, so that an export that never comes
// to its end (a quit that stopped it, a logout past the end's wait, a kill)
// leaves no part of ours for long and is told at the next open of its roll.
//
// It names the roll folder (resolved), the export folder, the formats and
// the frames with their raws, and is written into the user's state folder
// (state_folder.h), in exports/<12 letters and digits>.json, before the
// export starts. It is locked before it has a name, as a picture's part is
// (new_part.h), and stays locked while its export runs, so that a record
// whose lock a clean-up takes (ended_owner.h) is one of an export that
// stopped; it goes when its export ends, however it ends.
//
// What a stopped export left is then looked after: at each start and before
// each export, its pictures' parts in the export folder's TIFF and JPEG
// folders go, by the clean-up rules of stopped writes (stale_parts.h: only
// the user's own regular files, held by no running write, never through a
// link); at the next open of its roll it is told which of its frames it did
// not write (no picture of the frame in every format written since the
// export started), and the record goes. On a file system without locks no
// record is taken for stopped, as no part is.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

namespace korvel {

// A frame of the export and the name of its raw.
struct ExportedFrame {
  int frame = 0;
  QString raw;
  bool operator==(const ExportedFrame &) const = default;
};

class ExportRecord {
 public:
  // No record.
  ExportRecord() = default;
  // Writes the record of the export about to start into `out` (the export
  // folder) of the roll `rollFolder`. When the state folder cannot be
  // written, there is none: the export runs all the same.
  ExportRecord(const QString &rollFolder, const QString &out, const QStringList &formats,
               const std::vector<ExportedFrame> &frames);
  // Removes the record: its export has ended.
  ~ExportRecord();
  ExportRecord(ExportRecord &&other) noexcept;
  ExportRecord &operator=(ExportRecord &&other) noexcept;
  ExportRecord(const ExportRecord &) = delete;
  ExportRecord &operator=(const ExportRecord &) = delete;

  // The record's file, empty when there is none.
  const QString &path() const { return path_; }

  // The folder the records are in.
  static QString folder();

 private:
  void remove();

  QString path_;
  int lock_ = -1;  // holds the record's lock while the export runs
};

// An export of a roll that stopped before its end, as the roll's next open
// tells it.
struct StoppedExport {
  QString out;
  QDateTime startedAt;
  int frames = 0;                         // frames the export was to write
  std::vector<ExportedFrame> notWritten;  // those it did not write in every format
};

// Removes the parts that every stopped export of the user's left; their
// records stay for their rolls' next open.
void removeStoppedExportParts();

// The stopped exports of the roll `rollFolder`: their parts are removed and
// their records go.
std::vector<StoppedExport> takeStoppedExports(const QString &rollFolder);

}  // namespace korvel
