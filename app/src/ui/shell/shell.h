// The application's one window content: the top bar, the current step's
// screen and the step bar, with the consent prompt, the busy layer and the
// toasts over them. The shell owns the one Roll; it turns the roll's error
// and notice texts into toasts, reports each step reached as a page view,
// binds ⌘↩, ⌘O and the quit key, and runs the one end of the session,
// however it comes: it saves the session and ends the use of the native
// library (native::finish). Quitting while an export runs asks whether to
// stop it, and quitting, or opening another folder, while the roll's latest
// edits could not be saved asks the user first. A read-only window's "Take
// over" asks too, and the edits an earlier session could not save in the
// roll are offered once it has opened. Each question acts only on an answer:
// one that the session's end closed changes nothing, and comes again.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "roll/values.h"
#include "ui/common/unsaved_question.h"
#include "ui/steps/step_screen.h"

class QPushButton;

namespace korvel {
class Roll;
struct KeptOffer;
}

namespace korvel::ui {

class BusyLayer;
class ConsentPrompt;
class KeyHints;
class NoticeCard;
class StepScreen;
class StepTabs;
class StoppedExportsBar;
class Toast;
class TopBar;

class Shell : public QWidget {
  Q_OBJECT

 public:
  explicit Shell(QWidget *parent = nullptr);
  ~Shell() override;

  Roll &roll() const { return *roll_; }
  // The roll's step when it has scans, otherwise Open.
  Step effectiveStep() const;

  // The folder chooser ("Open", starting in the roll's folder), then opening
  // the chosen folder; nothing when the user cancels.
  void pickFolder();
  // The step's forward action, as ⌘↩ and the step bar's button run it.
  void mainAction();
  // Label, tooltip and whether the forward action can be used, or none when
  // the step has no forward button.
  struct Forward {
    QString label;
    QString tooltip;
    bool enabled = true;
  };
  std::optional<Forward> forward() const;

  // The application is asked to quit: the session's end, as the user asked it.
  void exitRequested();
  // The one end of the session, however it comes: a quit (`asked`: the user
  // chose to leave, and the session is saved as every save is) or an end
  // that no one is asked about (a logout, a signal, the display gone: the
  // pending edit is saved without a word, and what cannot be saved in the
  // roll is kept). Then the use of the native library ends on this thread,
  // waiting within a bound for its calls, and the process may end there
  // with `exitCode` (native::finish). Runs once: the quit that follows a
  // signal's end, and the shell's own end, find it done.
  void end(int exitCode, bool asked);
  // Whether the window may close and the application quit: while an export
  // runs the user chooses between going on with it and stopping it; then
  // the session is saved, and when that fails the user chooses between
  // going back and quitting without the latest edits. Asked once: after a
  // yes, always yes.
  bool mayQuit();
  // "Take over" of a read-only window whose holder has ended, after asking.
  void takeOver();

  TopBar *topBar() const { return topBar_; }
  StoppedExportsBar *stoppedExports() const { return stopped_; }
  StepTabs *tabs() const { return tabs_; }
  KeyHints *hints() const { return hints_; }
  QPushButton *forwardButton() const { return forward_; }
  BusyLayer *busyLayer() const { return busy_; }
  Toast *toast() const { return toast_; }
  // The notice of kept files that cannot be used, while it shows.
  NoticeCard *keptProblemsCard() const;
  // The notice of export records that cannot be read, while it shows.
  NoticeCard *unreadableRecordsCard() const;
  ConsentPrompt *consent() const { return consent_; }
  StepScreen *screen() const { return screen_; }

 protected:
  void keyPressEvent(QKeyEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void showEvent(QShowEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void onRoll();
  // Offers the edits an earlier session kept of the roll just opened.
  void offerKept();
  // The notice of the roll's kept files that cannot be used, once per open
  // (kept_offers.h), with a way to look at them and to drop them; it goes
  // with them.
  void tellKeptProblems();
  // The notice of the export records that cannot be read, once (export_record.h),
  // with a way to look at them and to delete them.
  void tellUnreadableRecords();
  // A notice of files that cannot be used, in the column under the top bar:
  // "Show in folder" opens `folder`, "Delete" (or "Delete all <count>")
  // runs `drop`, and its close button, whose tooltip is `leaveTip`, `leave`.
  struct Problems {
    QString title;
    QString text;
    QString path;
    QString folder;
    qint64 count = 1;
    std::function<void()> drop;
    std::function<void()> leave;
    QString leaveTip;
  };
  NoticeCard *problemCard(const Problems &problems);
  // The question for the frames and choices of an offer that the roll has
  // changed since: whose to keep, with each frame's two boxes shown.
  Question changedSinceQuestion(const KeptOffer &offer) const;
  // The roll may be left: its session is saved, or the user chose to drop
  // the edits that could not be.
  bool mayLeave(Leaving leaving);
  // No export runs, or the user chose to stop it: the native library cannot
  // stop one, so the end's wait for it is all it gets, and the frames it has
  // not written by then are not exported (the next open says which).
  bool mayStopExport();
  // What the question before a quit asks once the export of `frames`
  // frames it follows has ended: finished, or failed with the frames it
  // did not write.
  Question exportEndedQuestion(int frames) const;
  void rebuild();
  void buildScreen();
  // The card of a long operation that ended on the Frames step stays until
  // the step has drawn its pictures: the scan is on the stage when it goes.
  void holdCardForPictures(const Busy &ended);
  void picturesDrawn();
  // Offers the kept edits of the roll just opened, once nothing is in the way.
  void offerKeptSoon();

  std::unique_ptr<Roll> roll_;
  TopBar *topBar_;
  StoppedExportsBar *stopped_;
  QWidget *screenHolder_;
  QPointer<StepScreen> screen_;
  std::optional<Step> screenStep_;
  StepTabs *tabs_;
  KeyHints *hints_;
  QPushButton *forward_;
  BusyLayer *busy_;
  Toast *toast_;
  ConsentPrompt *consent_;
  Step reported_ = Step::Open;
  std::optional<QString> lastError_;
  int toldSaveFailures_ = 0;
  bool quitting_ = false;
  // The window that holds the shell, whose closing is the application's quit.
  QPointer<QWidget> holder_;
  std::optional<QString> lastNotice_;
  QMetaObject::Connection life_;
  bool ended_ = false;
  bool offering_ = false;
  QWidget *notices_;
  QPointer<NoticeCard> keptCard_;
  QPointer<NoticeCard> recordsCard_;
  std::optional<Busy> lastBusy_;  // of the operation running
  std::optional<Busy> heldCard_;  // shown until the Frames step's pictures are drawn
};

}  // namespace korvel::ui
