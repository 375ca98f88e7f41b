// The application's model of the one open roll: its raws and crop boxes,
// every frame's edit, the selection, the export settings, the chosen engine,
// the busy state of a long operation and the last message for the user.
//
// Every operation runs on the interface thread; those that call the native
// library return a future and continue on this thread when the call ends.
// After every change the screens can see, `changed` is emitted and the
// screens rebuild from the members.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFuture>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "common/json.h"
#include "edit/edit.h"
#include "native/progress_relay.h"
#include "roll/box.h"
#include "roll/export_failure.h"
#include "roll/export_record.h"
#include "roll/file_stamp.h"
#include "roll/kept_offers.h"
#include "roll/left_out_note.h"
#include "roll/picture_cache.h"
#include "roll/roll_hold.h"
#include "roll/roll_place.h"
#include "roll/values.h"

template <class T>
class QPromise;

namespace korvel {

// The result of the last export that succeeded.
struct ExportResult {
  QString folder;
  qint64 count = 0;
  bool operator==(const ExportResult &) const = default;
};

class Roll : public QObject {
  Q_OBJECT

 public:
  explicit Roll(QObject *parent = nullptr);
  ~Roll() override;

  // ---- members -------------------------------------------------------------
  Step step() const { return step_; }
  const std::optional<QString> &folder() const { return folder_; }
  const std::vector<Scan> &scans() const { return scans_; }
  const std::vector<Box> &boxes() const { return boxes_; }
  const std::vector<int> &upright() const { return upright_; }
  const std::vector<Edit> &edits() const { return edits_; }
  // The frame's edit; a fresh one for a frame the roll does not have.
  Edit editOf(int frame) const {
    return frame >= 0 && frame < static_cast<int>(edits_.size()) ? edits_[static_cast<std::size_t>(frame)] : Edit();
  }
  const std::set<int> &checked() const { return checked_; }
  int current() const { return current_; }
  // Frames that slider and colour changes apply to, in the order picked.
  const std::vector<int> &picked() const { return picked_; }
  const std::optional<Edit> &copiedColour() const { return copiedColour_; }
  const std::optional<Box> &copiedBox() const { return copiedBox_; }
  AdjustView view() const { return view_; }
  bool original() const { return original_; }
  const std::vector<Engine> &engines() const { return engines_; }
  const QString &engine() const { return engine_; }
  bool adjustable() const { return adjustable_; }
  const QString &sharpen() const { return sharpen_; }
  const std::optional<Busy> &busy() const { return busy_; }
  const std::optional<QString> &error() const { return error_; }
  const std::optional<QString> &notice() const { return notice_; }
  bool picking() const { return picking_; }
  bool balancing() const { return balancing_; }
  const std::optional<QString> &exportDir() const { return exportDir_; }
  // Export formats, "tiff" and/or "jpeg", in the order added.
  const QStringList &formats() const { return formats_; }
  const std::optional<ExportResult> &lastExport() const { return lastExport_; }
  // Why the last export failed, kept until the next export starts or another
  // roll opens, so that it stays readable after its toast has gone.
  const std::optional<ExportFailure> &exportFailure() const { return exportFailure_; }
  // A failure of the cut that the window tells in its own words, with what
  // to do (the roll folder gone), while it is the roll's error.
  const std::optional<ExportFailure> &toldFailure() const { return toldFailure_; }
  bool colourLock() const { return colourLock_; }
  // Counts the opens, cuts, engine switches and colour-lock changes; pictures
  // of an older generation are not kept.
  int generation() const { return generation_; }
  // Counts the rolls opened in this model (and its going back to none):
  // a picture of a raw asked before the last one is of another roll, even
  // where that roll had a raw at the same place.
  int opened() const { return opened_; }

  bool isOpen() const { return !scans_.empty(); }
  // True unless the last cut was made with exactly the present boxes.
  bool boxesChanged() const;

  // ---- opening, steps and framing -------------------------------------------
  QFuture<void> open(const QString &path);
  QFuture<void> go(Step step);

  void setBox(int frame, const Box &box);
  void setAngle(double degrees);
  void autoBox(std::optional<int> frame = std::nullopt);
  void autoAll();
  void boxToAll();
  void copyBox();
  void pasteBox();
  struct Nudge {
    int dx = 0;
    int dy = 0;
    int dw = 0;
    int dh = 0;
  };
  void nudgeBox(Nudge steps);

  void select(int frame);
  void pick(int frame, bool shift, bool toggle = false);
  void pickAll();

  // The end of the model, where the session's own end has not come first
  // (a test, a window that goes while the program goes on): saves the
  // session, closes the native roll and releases the observers.
  void dispose();
  // The session's end has saved and ended the use of the native library
  // (Shell::end): the roll lets its hold and its observers go, and its
  // dispose does nothing more.
  void sessionEnded();

  // ---- adjusting and rendering ---------------------------------------------
  // The picture of a frame with an edit, `size` pixels on the long side.
  QFuture<QByteArray> render(int frame, const Edit &edit, int size, bool sharpened = false, bool urgent = false);
  // The picture of a whole raw.
  QFuture<QByteArray> scanImage(int scan, int size);

  void stepSlider(const QString &id, int clicks);
  std::optional<int> pickedValue(const QString &id) const;
  void editPicked(const std::function<Edit(const Edit &)> &change);
  void reset(std::optional<int> frame = std::nullopt);
  void copyColour();
  void pasteColour();

  void setPicking(bool on);
  QFuture<void> pickNeutral(double x, double y);
  // The notice of a pick that leaves the colour sliders where they were.
  static const QString kAlreadyNeutral;
  QFuture<void> setEngine(const QString &id);
  QFuture<void> setColourLock(bool on);
  void setSharpen(const QString &level);
  void setOriginal(bool on);
  void setView(AdjustView view);

  // ---- export -------------------------------------------------------------
  QString exportTo() const;
  // Why the export folder cannot be written (the system's text), or none.
  // The export makes the folders that are missing, so the nearest one that
  // exists is asked.
  std::optional<QString> exportFolderProblem() const;
  void toggleFormat(const QString &format);
  void setExportDir(const QString &path);
  void checkAll(bool on);
  void toggleChecked(int frame);
  QFuture<void> exportFrames();
  // The frames of the export that runs, 0 when none does.
  int exporting() const { return exporting_; }
  // Why the export that runs, or the last one, could not be recorded in the
  // state folder (export_record.h), and what follows from it; none when it
  // was.
  const std::optional<QString> &exportRecordProblem() const { return exportRecordProblem_; }
  // The exports of this roll that stopped before their end, found at its
  // open and told until the user lets each go (export_record.h).
  const std::vector<StoppedExport> &stoppedExports() const { return stoppedExports_; }
  void dismissStoppedExport(const QString &record);
  // The pictures of the running export's names that were in its folder
  // before it started, which it replaces; none when no export runs.
  const QStringList &replacing() const { return replacing_; }
  // Records of exports that cannot be read (export_record.h), found at an
  // open and told once, until the user deletes them or leaves them.
  const std::vector<UnreadableRecord> &unreadableRecords() const { return unreadableRecords_; }
  void dropUnreadableRecords();
  void leaveUnreadableRecords();

  // ---- session file -------------------------------------------------------
  QString inversionDir() const;
  QString sessionFile() const;
  // Writes the session file when it would change (see the session module).
  void saveSession();
  // The session object for the roll in its present state.
  Json session() const;
  // Nothing of the roll differs from what the native library gave.
  bool untouched() const;
  // The roll-wide choices of a roll nobody has changed.
  static inline const QString kDefaultEngine = QStringLiteral("quorix3");
  static inline const QStringList kDefaultFormats{QStringLiteral("tiff")};
  // A save is scheduled.
  bool savePending() const { return saveTimer_.isActive(); }
  // The last save failed, so the roll's latest edits are in no file: leaving
  // the roll now drops them.
  bool unsaved() const { return unsaved_ && isOpen(); }
  // Save failures told so far: each cause once, even with the text of the
  // one before. A save that fails for the cause already told (at the open, or
  // by the failure before) is not counted again until a save works: the top
  // bar shows it for as long as it lasts.
  int saveFailures() const { return saveFailures_; }
  // Why the latest edits are not safely saved; None when they are.
  SaveTrouble saveTrouble() const { return unsaved() ? trouble_ : SaveTrouble::None; }
  // The text of the failed save that left the edits unsaved, whatever the
  // roll's error has become since.
  QString saveError() const { return unsaved() ? saveError_ : QString(); }
  // What the open found about keeping the roll's session here, shown for as
  // long as it lasts: its folder cannot be written (until a save works), or
  // the roll cannot be held for this window (a disk without locks, or a lock
  // call that failed: holdFailure() tells its error), so that another window
  // may save over it.
  enum class Keeping { Kept, NotWritable, Unheld };
  Keeping keeping() const { return isOpen() ? keeping_ : Keeping::Kept; }
  int holdFailure() const { return hold_.failure(); }
  // Another window or program holds this roll: this one saves nothing over
  // its session.
  bool heldElsewhere() const { return hold_.heldElsewhere(); }
  // This window was told at its open that another holds the roll, and saves
  // nothing until it takes the roll over, also once the other has ended.
  bool readOnly() const { return readOnly_ && isOpen(); }
  // A read-only window whose holder has ended (the hold is this window's
  // now), or a window whose roll.json was changed under it: it may take the
  // roll over, opening the saved edits with its own offered back.
  bool mayTakeOver() const {
    return readOnly() ? hold_.held() && keeping_ != Keeping::NotWritable : saveTrouble() == SaveTrouble::Changed;
  }
  // In a read-only window, takes the hold once its holder has let it go.
  // Runs every few seconds by itself while the window is read-only.
  void lookAtHold();
  // Opens the roll again with its saved edits, holding it; the edits made
  // here are kept first (kept_edits.h), so the open offers them.
  QFuture<void> takeOver();
  // The short name of the roll folder `folder` (its last component), and
  // that of this roll's, quoted, for the texts.
  static QString shortName(const QString &folder);
  QString quotedName() const;
  // The program ends with no one to answer (a logout, a signal, the display
  // gone): the pending edit is saved now, and nothing is shown or reported.
  // What cannot be saved in the roll is kept in the user's state folder.
  void saveBeforeEnd();
  // The user leaves the roll keeping the edits that could not be saved: they
  // are kept in the state folder as an end keeps them (kept_edits.h), and
  // the roll's next open in a window that can save it offers them. False
  // when they could not be kept.
  bool keepUnsaved();
  // Why the last keep of this window's edits failed ("Cannot write the
  // file: No space left on device"); empty when none did.
  const QString &keepFailure() const { return keepFailure_; }

  // Edits of this roll that a window could not save in it, kept at its end
  // or when it took the roll over, found at the open and not yet restored
  // or discarded (kept_offers.h); each is offered in turn, oldest first.
  const KeptOffer *keptOffer() const { return kept_.front(); }
  // The kept edits of the offer replace the roll's of the frames and
  // choices it has not changed since, and, with `overChangedSince`, also
  // of those it has; they are saved with the save that follows, which
  // drops the kept file. Or they are dropped. The next offer comes then.
  QFuture<void> restoreKept(bool overChangedSince = false);
  void discardKept();
  // The question about them ended with no answer (the session ended under
  // it): every kept file stays as it is, and is offered at the next open.
  void putOffKept() { kept_.putOff(); }
  // The kept files of this roll that the open found it cannot use, and why
  // (kept_offers.h), until the user deletes them or leaves them as they are
  // (they are told again at the next open).
  const std::vector<KeptEdits::Unreadable> &keptProblems() const { return kept_.problems(); }
  void dropKeptProblems();
  void leaveKeptProblems();

  // The delay between the last change and the save.
  static constexpr int kSaveDelayMs = 800;
  // How often a read-only window looks whether its holder has ended.
  static constexpr int kHoldLookMs = 2000;
  static constexpr int kCacheSize = 300;
  static constexpr int kPictureSlots = 4;

  // Number of picture requests running and waiting (for the screens' spinners).
  int picturesRunning() const { return limiter_.running(); }
  int picturesWaiting() const { return limiter_.waiting(); }

 signals:
  void changed();

 private:
  // The window's session ends here without a save: what is in no file yet
  // is kept in the state folder, as at the end of the program.
  void keepAtEnd();
  // Asynchronous plumbing.
  void notify() { emit changed(); }
  // Observers hear of a change that schedules no save.
  void notifyQuietly() {
    quietNotify_ = true;
    notify();
    quietNotify_ = false;
  }
  void setBusy(const QString &title, const QString &step, double fraction);
  native::Progress progress();
  void passOn(std::exception_ptr failure);
  // Inside a handler of a failure that is not the native library's: the busy
  // layer goes, observers hear of it and telemetry reports the failure. The
  // caller still hands the failure to its future.
  void endBusyOnFailure();

  // Opening and framing.
  QFuture<void> readFolder(const QString &path);
  void takeOpenReply(const QString &path, const Json &reply);
  void clearRoll();
  void finishOpen(const QString &path, qint64 startedMs);
  // Cuts the frames with the boxes `sent`, the present ones but when a roll
  // is cut again as it was.
  QFuture<bool> cut(const std::vector<Box> &sent);
  void readEngines(const Json &reply);
  // The roll's names, and `more`, are kept from the reports.
  void setScrubNames(const QStringList &more = {});
  // After an open that failed while this roll was open: the roll stays as
  // it was, opened again in the native library where that one dropped it.
  QFuture<void> keepAfterFailedOpen();
  bool inRange(int frame) const { return frame >= 0 && frame < static_cast<int>(scans_.size()); }

  // Rendering.
  Json editJson(const Edit &edit, bool sharpened = false) const;
  void newRenders();

  // Session file.
  void saveSoon();
  // The frame's box, export inclusion or edit differ from what the native
  // library gave.
  bool frameTouched(std::size_t frame) const;
  QFuture<void> restore();
  void restoreFailed(const QString &description);
  // The frames of a session file taken onto the roll's scans.
  struct TakenFrames {
    int restored = 0;
    QStringList resetBoxes;
  };
  TakenFrames takeFrames(const Json &file);
  // Kept edits. At the end of an open, once base_ holds the roll as opened.
  void findKept();
  // After a restore, once the engine and colour lock are set: saves, and
  // says how it went, after `told`.
  void finishRestore(const QString &told);
  // At the end of an open: finds the exports of this roll that stopped
  // before their end, and removes what they left (export_record.h).
  void findStoppedExports();
  std::optional<QString> keepAside(const QString &why);
  QString sessionText() const;
  // At the end of an open: tells the roll folder's files left out for their
  // names, but a raw's companions.
  void tellLeftOut();
  // Adds `note` to the open's notice, after what it says already.
  void addNote(const QString &note);
  // At the end of an open: says when this window's edits of the roll cannot
  // be kept, because another window holds the roll or its folder cannot be
  // written.
  void tellSessionKeeping();
  // Why the session's folder (or the roll folder it would be made in)
  // cannot be written, "<system text> (<folder>)"; none when it can.
  std::optional<QString> unwritableSessionFolder() const;
  // Why a read-only window saves nothing in the roll, true of what the
  // other window can save too.
  QString heldElsewhereReason() const;
  // The roll folder was renamed or moved to `path` while open: the roll is
  // there from now on, and the user is told.
  // Its export folder, where it lies inside, goes with it, and the native
  // library reads the raws there too.
  void followMove(const QString &path);
  // Where the roll folder is now: a move is followed (followMove).
  RollPlace::State lookWhere();
  // "The roll's folder is gone from <path>: ..." for a folder lost at `path`.
  static QString goneFrom(const QString &path);
  // Before an export: follows the roll folder where it moved (an export
  // folder inside it goes with it); where it is gone and the export would
  // go inside it, the failure to tell instead of making its folders again.
  std::optional<ExportFailure> exportIntoGoneFolder();
  // The frames the running export has noted in its record so far cover
  // those of the roll's stopped exports, which the window tells at once.
  void coverStoppedExportsSoFar();
  // roll.json is no longer what this window last read or wrote there.
  bool changedOnDisk(int folder) const;
  // Notes what roll.json holds now, as this window's own.
  void noteOnDisk(int folder, const QByteArray &bytes);

  Step step_ = Step::Open;
  std::optional<QString> folder_;
  std::vector<Scan> scans_;
  // The roll folder's files the open left out, told once after the restore
  // (left_out_note.h).
  LeftOut leftOut_;
  std::vector<Box> boxes_;
  std::optional<std::vector<Box>> cutBoxes_;
  std::vector<int> upright_;
  std::vector<Edit> edits_;
  std::set<int> checked_;
  int current_ = 0;
  std::vector<int> picked_{0};
  int anchor_ = 0;
  std::optional<Edit> copiedColour_;
  std::optional<Box> copiedBox_;
  AdjustView view_ = AdjustView::One;
  bool original_ = false;
  std::vector<Engine> engines_;
  QString engine_ = kDefaultEngine;
  bool adjustable_ = true;
  QString sharpen_ = QStringLiteral("off");
  std::optional<Busy> busy_;
  std::optional<QString> error_;
  std::optional<QString> notice_;
  bool picking_ = false;
  bool balancing_ = false;
  std::optional<QString> exportDir_;
  QStringList formats_ = kDefaultFormats;
  std::optional<ExportResult> lastExport_;
  std::optional<ExportFailure> exportFailure_;
  std::optional<ExportFailure> toldFailure_;
  bool colourLock_ = false;
  int exporting_ = 0;
  std::optional<ExportRecord> exportRecord_;  // of the export that runs
  std::size_t exportNotes_ = 0;               // the frames it has noted, as covered so far
  std::optional<QString> exportRecordProblem_;
  std::vector<StoppedExport> stoppedExports_;
  QStringList replacing_;
  std::vector<UnreadableRecord> unreadableRecords_;

  int generation_ = 0;
  int opened_ = 0;
  PictureCache renders_{kCacheSize};
  QHash<QString, QFuture<QByteArray>> pending_;
  QHash<QString, QFuture<QByteArray>> scanImages_;
  PictureLimiter limiter_{this, kPictureSlots};

  QTimer saveTimer_;
  std::optional<QString> saved_;
  bool unsaved_ = false;
  SaveTrouble trouble_ = SaveTrouble::None;
  QString saveError_;
  int saveFailures_ = 0;
  SaveTrouble told_ = SaveTrouble::None;  // the cause of unsaved edits the user was told
  Keeping keeping_ = Keeping::Kept;
  RollHold hold_;
  RollPlace place_;  // the roll folder as opened, followed where it moves
  bool readOnly_ = false;
  QTimer holdTimer_;
  KeptOffers kept_;
  QString keepFailure_;
  // The session as this window last read or saved roll.json (the roll's
  // state at its open, or the last session it saved there): what kept
  // edits are told against.
  Json base_;
  // roll.json as this window last read or wrote it: none before the roll's
  // first look at its session folder; a stamp that does not exist when there
  // was no file.
  struct OnDisk {
    FileStamp stamp;
    QByteArray bytes;
  };
  std::optional<OnDisk> onDisk_;
  bool quietNotify_ = false;  // a notification that schedules no save (notifyQuietly)
  bool quietSave_ = false;    // a save at the program's end: nothing shown or reported
  bool disposed_ = false;
};

}  // namespace korvel
