// The record of an export while it runs, so that an export that never comes
// to its end (a quit that stopped it, a logout past the end's wait, a kill)
// leaves no part of ours for long and is told at the next open of its roll.
//
// It names the roll folder (resolved), the export folder, the formats, the
// frames with their raws and when it started, on its first line, and is
// written into the user's state folder (state_folder.h), in
// exports/<12 letters and digits>.json, before the export starts; where
// the state folder cannot be written (read-only, or full), into the
// program's cache folder's exports instead (native/folders.h), which every
// start and every open look at too, and the export says so. It is locked
// before it has a name, as a picture's part is (new_part.h), and stays
// locked while its export runs, so that a record whose lock a clean-up
// takes (ended_owner.h) is one of an export that stopped; it goes when its
// export ends, however it ends.
//
// The export itself notes in it each frame whose files it has put in place
// (written_frames.h), one line a frame after the first: which frames a
// stopped export wrote is what it noted, never what the pictures' times
// say. An export that fails leaves its record as one that stopped does,
// noting that it failed, so that the frames it did not write are told.
//
// Frames are named by their raws (their place in the roll and their file
// name): a later export covers a frame of its raw, whatever name each
// export gives its picture (two raws of one stem get "-2" only within one
// export). Which pictures under the export's names were in place when it
// started is noted by their files (device and inode), so that a picture
// told as an earlier export's is the very file that was there: one that
// this export or any other put in its place since is not.
//
// What a stopped export left is then looked after: at each start and before
// each export, its pictures' parts in the export folder's TIFF and JPEG
// folders go, by the clean-up rules of stopped writes (stale_parts.h: only
// the user's own regular files, held by no running write, never through a
// link); at each open of its roll it is told which of its frames it did not
// write, until the user has read it and lets it go. On a file system
// without locks no record is taken for stopped, as no part is.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <set>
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
  // folder) of the roll `rollFolder`. When neither folder of records can be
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
  // The export's folder, formats and frames, as recorded.
  const QString &out() const { return out_; }
  const QStringList &formats() const { return formats_; }
  const std::vector<ExportedFrame> &frames() const { return frames_; }
  // The frames the export has noted in it as written so far.
  std::set<int> noted() const;
  // The export failed: the record says so and stays, as a stopped
  // export's does, for the roll's opens to tell what it did not write.
  void failed();
  // Why it is not in the state folder, as "<folder>: <system text>" for
  // each folder that refused it; none when it is there.
  const QStringList &refusals() const { return refusals_; }

  // The folder the records are in.
  static QString folder();
  // The folders records are looked for in: the state folder's, then the
  // cache folder's, which holds those the state folder could not.
  static QStringList folders();

 private:
  void remove();

  QString path_;
  QString out_;
  QStringList formats_;
  std::vector<ExportedFrame> frames_;
  QStringList refusals_;
  int lock_ = -1;  // holds the record's lock while the export runs
};

// An export of a roll that stopped before its end, as the roll's opens tell
// it.
struct StoppedExport {
  QString record;  // its file
  QString out;
  QDateTime startedAt;
  int frames = 0;                         // frames the export was to write
  std::vector<ExportedFrame> notWritten;  // those it did not note as written
  // Those of them whose every picture in the folder, under the names this
  // one was to write, is the file that was there when it started: an
  // earlier export's.
  std::vector<ExportedFrame> olderPictures = {};
  bool failed = false;  // it failed, rather than being stopped
  bool operator==(const StoppedExport &) const = default;

  // "The export of 8 frames to <out> on 2027-01-01 16:53 stopped before its
  // end: frames 3 (c.dng) and 8 (h.dng) were not exported" ("failed" for
  // one that failed), numbering the frames as the roll of the raws `raws`
  // numbers them now, and saying which of them have older pictures in the
  // folder.
  QString told(const QStringList &raws) const;
};

// Frames named as the roll of the raws `raws` numbers them now, with their
// raws: "frame 3 (c.dng)", "frames 2 (b.dng), 3 (c.dng) and h.dng (no
// longer in the roll)", the first few named and the rest counted.
QString framesNamed(const std::vector<ExportedFrame> &frames, const QStringList &raws);

// A record in a folder of records that says nothing of its export.
struct UnreadableRecord {
  QString record;  // its file
  QString why;     // "it is empty", "it is cut short", ...
  bool operator==(const UnreadableRecord &) const = default;
};

// Removes the parts that every stopped export of the user's left; their
// records stay for their rolls' next open.
void removeStoppedExportParts();

// The stopped exports of the roll `rollFolder` that have frames it did not
// write, oldest first: their parts are removed, and their records stay
// until they are dropped. The records of stopped exports that wrote every
// frame go.
std::vector<StoppedExport> stoppedExportsOf(const QString &rollFolder);

// The records of the folders of records that cannot be read, and why;
// those an export still holds are not looked at.
std::vector<UnreadableRecord> unreadableExportRecords();

// An export of the frames `frames` of the roll `rollFolder` into `out` in
// `formats` has put in place the pictures of those of them in `wrote` (so
// far, while it runs): the stopped exports of the roll into that folder in
// none but those formats note each of their frames of the same raw as
// written, and those whose every frame is written go.
void coverStoppedExports(const QString &rollFolder, const QString &out, const QStringList &formats,
                         const std::vector<ExportedFrame> &frames, const std::set<int> &wrote);

// The user has read of the stopped export of the record `record`, or
// chose to delete a record that cannot be read: it goes, unless an export
// still holds it.
void dropStoppedExport(const QString &record);

}  // namespace korvel
