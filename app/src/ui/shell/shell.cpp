/*
 * Builds the window's widgets around one Roll and keeps them in step with it. Actions by key,
 * button or question call the roll, whose `changed` signal runs onRoll; that tells new errors and
 * notices as toasts, refreshes the widgets through rebuild, and may line up an offer of kept
 * edits. The texts, step and operation last seen are remembered between signals, so that a change
 * is told once and not at each signal. Quitting by key or by closing the window goes through
 * mayQuit, and the application's aboutToQuit then runs end, which saves before it finishes the
 * native library.
 */
#include "ui/shell/shell.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

#include "common/counted.h"
#include "native/native.h"
#include "roll/roll.h"
#include "telemetry/telemetry.h"
#include "ui/common/buttons.h"
#include "ui/common/desktop.h"
#include "ui/common/icons.h"
#include "ui/common/key_hints.h"
#include "ui/common/modifiers.h"
#include "ui/common/notice_card.h"
#include "ui/common/question_box.h"
#include "ui/common/theme.h"
#include "ui/common/toast.h"
#include "ui/reports/consent_prompt.h"
#include "ui/shell/box_versions.h"
#include "ui/shell/busy_layer.h"
#include "ui/shell/save_badge.h"
#include "ui/shell/step_hints.h"
#include "ui/shell/step_tabs.h"
#include "ui/shell/stopped_exports_bar.h"
#include "ui/shell/top_bar.h"
#include "ui/steps/adjust_step.h"
#include "ui/steps/export_step.h"
#include "ui/steps/frames_step.h"
#include "ui/steps/open_step.h"

namespace korvel::ui {
namespace {

// Both the forward button's enabled state and mainAction use this one test, so ⌘↩ cannot start an
// export that the button would refuse.
bool readyToExport(const Roll &roll) { return !roll.checked().empty() && !roll.formats().isEmpty(); }

// The user's own answer, `yes` or `no`; none when the question ended with
// no button clicked (the program ending under it), so that nothing it asks
// about is done unasked.
std::optional<bool> answerTo(QWidget *parent, const Question &question) {
  // Drop counts as a no here. None leaves the switch and becomes an empty optional, which a caller
  // must tell apart from `false`: a no discards kept edits, an empty answer puts them off.
  switch (ask(parent, question)) {
    case Answer::Yes: return true;
    case Answer::No:
    case Answer::Drop: return false;
    case Answer::None: break;
  }
  return std::nullopt;
}

}  // namespace

// The roll is made before the body runs, because the top bar, the stopped exports bar and the step
// screens are handed a reference to it.
Shell::Shell(QWidget *parent) : QWidget(parent), roll_(std::make_unique<Roll>()) {
  setObjectName(QStringLiteral("Shell"));
  setAttribute(Qt::WA_StyledBackground);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  topBar_ = new TopBar(*roll_, telemetry(), [this] { pickFolder(); });
  column->addWidget(topBar_);
  stopped_ = new StoppedExportsBar(*roll_);
  column->addWidget(stopped_);
  // The notices of files that cannot be used, in the column: they cover no
  // control of the step under them.
  notices_ = new QWidget;
  auto *noticeColumn = new QVBoxLayout(notices_);
  noticeColumn->setContentsMargins(12, 8, 12, 0);
  noticeColumn->setSpacing(8);
  notices_->hide();
  column->addWidget(notices_);
  screenHolder_ = new QWidget;
  auto *holderLayout = new QVBoxLayout(screenHolder_);
  holderLayout->setContentsMargins(0, 0, 0, 0);
  // The stretch of 1 gives the screen the height that the bars and notices leave, so a notice that
  // appears shrinks the screen instead of covering it.
  column->addWidget(screenHolder_, 1);

  auto *stepBar = new QWidget;
  stepBar->setObjectName(QStringLiteral("StepBar"));
  stepBar->setAttribute(Qt::WA_StyledBackground);
  stepBar->setFixedHeight(56);
  auto *barRow = new QHBoxLayout(stepBar);
  barRow->setContentsMargins(12, 1, 12, 0);
  barRow->setSpacing(16);
  tabs_ = new StepTabs;
  hints_ = new KeyHints;
  forward_ = makeButton(QString(), Look::Primary);
  barRow->addWidget(tabs_);
  barRow->addWidget(hints_, 1);
  barRow->addWidget(forward_);
  column->addWidget(stepBar);
  connect(tabs_, &StepTabs::chosen, this, [this](Step step) { roll_->go(step); });
  connect(forward_, &QPushButton::clicked, this, [this] { mainAction(); });

  // These three are children of the shell but in no layout, so they can lie over the column. Which
  // one is on top is settled by the raise calls at the end of rebuild.
  consent_ = new ConsentPrompt(telemetry(), this);
  busy_ = new BusyLayer(this);
  toast_ = new Toast(this);

  // ⌘↩ reaches the shell as a key the step screens pass on (see
  // keyPressEvent); ⌘O is a shortcut of the shell. Both act while the keyboard
  // focus is inside the shell, and key repeat counts.
  auto *openShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_O), this, nullptr, nullptr,
                                     Qt::WidgetWithChildrenShortcut);
  connect(openShortcut, &QShortcut::activated, this, [this] {
    if (!roll_->busy()) pickFolder();
  });
  // The desktop's quit key, anywhere in the window: the application ends as
  // when its window is closed, so the quit handler below saves the session.
  // Named outright: the platform's standard quit binding is empty where its
  // theme follows the Windows keyboard scheme.
  auto *quitShortcut =
      new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this, nullptr, nullptr, Qt::WindowShortcut);
  connect(quitShortcut, &QShortcut::activated, this, [this] {
    // The question comes before the quit. The yes is remembered in `quitting_`, so a close event
    // that follows from quitting is let through without asking again.
    if (mayQuit()) QCoreApplication::quit();
  });

  connect(topBar_->saveBadge(), &SaveBadge::takeOverChosen, this, &Shell::takeOver);
  connect(roll_.get(), &Roll::changed, this, &Shell::onRoll);
  // The connection is kept so that the destructor can cut it: the application object outlives the
  // shell and could otherwise signal it while it is being taken apart.
  life_ = connect(qApp, &QCoreApplication::aboutToQuit, this, &Shell::exitRequested);
  // The first page view is sent by hand, as onRoll reports a step only when it differs from
  // `reported_`, and the start on Open is no change.
  reported_ = Step::Open;
  telemetry().pageview(QStringLiteral("open"));
  // Fills the widgets once now; later fillings come with the roll's signals.
  rebuild();
}

Shell::~Shell() {
  // Order matters here. The signals are cut first, so nothing done below can run onRoll on a shell
  // half gone; then the screen, which holds a reference to the roll, is deleted while the roll
  // still exists; the roll is disposed of last.
  disconnect(life_);
  disconnect(roll_.get(), nullptr, this, nullptr);
  delete screen_;
  roll_->dispose();
}

// While no roll is open the step is Open, whatever step the roll itself holds. Code that depends
// on the visible step should ask here and not the roll.
Step Shell::effectiveStep() const { return roll_->isOpen() ? roll_->step() : Step::Open; }

void Shell::pickFolder() {
  std::optional<QString> chosen = chooseFolder(window(), QStringLiteral("Open"), roll_->folder());
  // The folder is chosen first, so cancelling the chooser neither saves nor asks anything. A
  // refusal in mayLeave leaves the present roll open.
  if (chosen && mayLeave(Leaving::Open)) roll_->open(*chosen);
}

// Tries to save, then goes by what is still unsaved. Drop leaves without the edits, Yes leaves
// after keeping them aside, and a No or no answer at all stays. If keeping fails too, a second
// question decides.
bool Shell::mayLeave(Leaving leaving) {
  roll_->saveSession();
  if (!roll_->unsaved()) return true;
  const Question question = unsavedQuestion(leaving, roll_->saveError(), roll_->saveTrouble(),
                                            roll_->keeping() != Roll::Keeping::NotWritable);
  const Answer answer = ask(window(), question);
  if (answer == Answer::Drop) return true;
  // Covers a question closed without an answer as well: with edits at stake, silence means
  // staying.
  if (answer != Answer::Yes) return false;
  // Kept as an end keeps them; where even that fails, the user chooses again.
  if (question.drop.isEmpty() || roll_->keepUnsaved()) return true;
  const Question unkept{
      QStringLiteral("The edits could not be kept either"),
      // The system's reason, true whatever failed: a full disk is not a
      // folder that cannot be written.
      QStringLiteral("The edits could not be kept in your state folder %1 (%2), so they cannot be offered at the "
                     "roll's next open. \u201CGo back\u201D returns to the roll, to export the frames you need; "
                     "\u201C%3\u201D drops the edits for good.")
          .arg(KeptEdits::place(), roll_->keepFailure(), question.drop),
      question.drop, QStringLiteral("Go back"), false, true};
  // In this second question Yes carries the label of dropping the edits, unlike in the first,
  // where Yes keeps them. A true result here therefore means that they are given up.
  return ask(window(), unkept) == Answer::Yes;
}

bool Shell::mayStopExport() {
  // The count is taken now and captured by value, because `exporting()` is 0 once the export has
  // ended and the later texts still have to name how many frames it had.
  const int frames = roll_->exporting();
  if (frames == 0) return true;
  // The question follows the export: its progress is in the box, and once
  // the export has ended the box says so and asks again, with its buttons
  // where they were: a click meant for "Stop and quit" quits, one meant for
  // "Keep exporting" stays.
  auto follow = [this, frames](QuestionLive &live) {
    // Run at each change of the roll while the box is up: it moves the progress, or swaps in the
    // ended question once no frames are left exporting. The connection below has the box's own
    // context object as its receiver, so it ends with that object and `live` is not used after it.
    auto update = [this, &live, frames] {
      if (roll_->exporting() == 0) live.end(exportEndedQuestion(frames));
      else if (const auto &busy = roll_->busy()) live.showProgress(busy->step, busy->fraction);
    };
    connect(roll_.get(), &Roll::changed, live.context(), update);
    // Run once at once, so the box shows the present progress without waiting for the next change,
    // and an export that ended before the connection was made is noticed.
    update();
  };
  Question question{QStringLiteral("An export of %1 is running: stop it and quit?").arg(counted(frames, QStringLiteral("frame"))),
                    QStringLiteral("Stopping it leaves the frames it has not written yet unexported; the next open of "
                                   "the roll says which. Keep exporting lets it finish; quit again once it is done."),
                    QStringLiteral("Stop and quit"), QStringLiteral("Keep exporting"), false, true, QString(), follow};
  // Yes is "Stop and quit" while the export runs and "Quit" after it has ended, so the same test
  // serves both questions.
  return ask(window(), question) == Answer::Yes;
}

// Tells three outcomes apart: no failure, a failure whose unwritten frames are known, and one
// where they are not. In each, Yes quits and No stays, which mayStopExport relies on.
Question Shell::exportEndedQuestion(int frames) const {
  const QString quit = QStringLiteral("Quit ends the program; Stay keeps the window open.");
  const std::optional<ExportFailure> &failure = roll_->exportFailure();
  if (!failure)
    return {QStringLiteral("The export of %1 has ended: quit now?").arg(counted(frames, QStringLiteral("frame"))),
            QStringLiteral("Nothing is left to stop. ") + quit, QStringLiteral("Quit"), QStringLiteral("Stay")};
  // Told as it failed, with the frames it did not write where it noted
  // them; the roll's next open tells them again.
  QString what = QStringLiteral("The export of %1 failed").arg(counted(frames, QStringLiteral("frame")));
  QString after = QStringLiteral("It could not be recorded, so which frames it wrote is not known.");
  // `notWritten` has three states: unset means that the frames are unknown and keeps the text
  // above, an empty list means that all were written, and a filled list gives the frames left out.
  if (const auto &left = failure->notWritten; left && left->empty()) {
    after = QStringLiteral("Every frame of it was written.");
  } else if (left) {
    QStringList raws;
    for (const Scan &scan : roll_->scans()) raws << scan.name;
    // The single frame is tested first, so an export of 1 frame that failed names that frame
    // instead of saying "none". With 12 frames, 1 left names it, 12 left says that none was
    // exported, and 3 left says 3 of its 12.
    if (left->size() == 1)
      what = QStringLiteral("The export failed: %1 was not exported").arg(framesNamed(*left, raws));
    else if (static_cast<int>(left->size()) == frames)
      what = QStringLiteral("The export of %1 failed: none was exported").arg(counted(frames, QStringLiteral("frame")));
    else
      what = QStringLiteral("The export failed: %1 of its %2 were not exported")
                 .arg(left->size())
                 .arg(counted(frames, QStringLiteral("frame")));
    after = QStringLiteral("The roll's next open names the frames it did not write.");
  }
  return {what + QStringLiteral(": quit now?"), failure->message + QStringLiteral(". ") + after + ' ' + quit,
          QStringLiteral("Quit"), QStringLiteral("Stay")};
}

bool Shell::mayQuit() {
  // The export is settled before the save: if the user keeps it running, mayLeave is not reached
  // and nothing is asked about unsaved edits. A no leaves `quitting_` false, so the next try asks
  // afresh.
  if (!quitting_) quitting_ = mayStopExport() && mayLeave(Leaving::Quit);
  return quitting_;
}

// Serves the shell when it is a window of its own; when another window holds it, eventFilter does
// the same for that window.
void Shell::closeEvent(QCloseEvent *event) {
  if (mayQuit()) event->accept();
  else event->ignore();
}

// Whatever window holds the shell (the program's main window, or the shell
// itself), closing it is quitting, and it closes only when the shell lets it.
void Shell::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  QWidget *holder = window();
  // The shell can be shown many times, and a filter is installed only for a holder not yet
  // watched. A shell that is its own window needs none, since closeEvent gets its closing.
  if (holder == this || holder == holder_) return;
  // After a move to another window the old one must be let go, or closing it would still ask to
  // quit.
  if (holder_) holder_->removeEventFilter(this);
  holder_ = holder;
  holder->installEventFilter(this);
}

bool Shell::eventFilter(QObject *watched, QEvent *event) {
  // mayQuit stands last in the condition because it may open a question and save; it must run for
  // nothing but the holder's close event.
  if (watched == holder_ && event->type() == QEvent::Close && !mayQuit()) {
    // Ignoring the event tells Qt that the window stays open, and returning true keeps the
    // holder's own close handler from seeing it and accepting it after all.
    event->ignore();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void Shell::mainAction() {
  if (!roll_->isOpen()) return;
  switch (effectiveStep()) {
    case Step::Open: roll_->go(Step::Frames); break;
    case Step::Frames: roll_->go(Step::Adjust); break;
    case Step::Adjust: roll_->go(Step::Export); break;
    case Step::Export:
      // The key gets here even while the button is disabled, so the test is made again.
      if (readyToExport(*roll_)) roll_->exportFrames();
      break;
  }
}

std::optional<Shell::Forward> Shell::forward() const {
  const QString hint = keyNames(QStringLiteral("\u2318 \u21A9"));
  switch (effectiveStep()) {
    case Step::Open:
      // This is the one case without a forward button: with no roll open there is no step to go on
      // to.
      if (!roll_->isOpen()) return std::nullopt;
      return Forward{QStringLiteral("Frames"), QString(), true};
    case Step::Frames:
      return Forward{QStringLiteral("Adjust ") + counted(static_cast<qint64>(roll_->scans().size()), QStringLiteral("frame")), hint, true};
    case Step::Adjust:
      return Forward{QStringLiteral("Export"), hint, true};
    case Step::Export: {
      // What is missing is told in order, frames before formats. With 0 frames checked the tooltip
      // asks for frames even if no format is picked; with 3 checked and no format it asks for a
      // format; with both it shows the key.
      qsizetype k = static_cast<qsizetype>(roll_->checked().size());
      QString label = QStringLiteral("Export ") + counted(k, QStringLiteral("frame"));
      QString tooltip = k == 0 ? QStringLiteral("Click frames to include them")
                        : roll_->formats().isEmpty() ? QStringLiteral("Pick a format")
                                                     : hint;
      return Forward{label, tooltip, readyToExport(*roll_)};
    }
  }
  return std::nullopt;
}

void Shell::keyPressEvent(QKeyEvent *event) {
  // Control and Meta both count as the modifier, and so do Return and the keypad's Enter below.
  bool mod = event->modifiers().testFlag(Qt::ControlModifier) || event->modifiers().testFlag(Qt::MetaModifier);
  if (mod && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    // While the roll is busy the key does nothing, yet it is still accepted, so it does not travel
    // on to a parent widget.
    if (!roll_->busy()) mainAction();
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void Shell::exitRequested() { end(0, true); }

void Shell::end(int exitCode, bool asked) {
  // The flag is set before any work, so a second call, even one that comes while the first is
  // still saving or finishing, returns at once.
  if (std::exchange(ended_, true)) return;
  if (asked) roll_->saveSession();
  else roll_->saveBeforeEnd();
  // The process may end inside this call, so whatever has to reach the disk must be saved above
  // it, and the line below cannot be counted on to run.
  native::finish(exitCode);
  roll_->sessionEnded();
}

void Shell::takeOver() {
  if (!roll_->mayTakeOver() || roll_->busy()) return;
  // Chooses the wording only: whether there are edits here to keep aside does not change what is
  // called on a yes.
  bool editedHere = roll_->unsaved();
  Question question{
      QStringLiteral("Take over %1?").arg(roll_->quotedName()),
      editedHere ? QStringLiteral("The roll opens again here with its saved edits, and this window saves its edits "
                                  "from then on. Your edits made here are kept aside and offered right after, to "
                                  "restore or discard.")
                 : QStringLiteral("The roll opens again here with its saved edits, and this window saves its edits "
                                  "from then on."),
      QStringLiteral("Take over"), QStringLiteral("Not now"), false};
  if (ask(window(), question) == Answer::Yes) roll_->takeOver();
}

// Yes keeps the roll's version and No takes the kept one, so offerKept must turn the answer round
// before passing it to restoreKept.
Question Shell::changedSinceQuestion(const KeptOffer &offer) const {
  const bool one = offer.changedSinceCount() == 1;
  const QString edit = one ? QStringLiteral("edit") : QStringLiteral("edits");
  Question which{
      QStringLiteral("Keep the roll's %1, or take the kept %2?").arg(offer.changedSinceOwned(), edit),
      (one ? QStringLiteral("Another window or program changed it in the roll after this edit was made. The roll's "
                            "is what it holds now; the kept one was made on %1.")
           : QStringLiteral("Another window or program changed them in the roll after these edits were made. The "
                            "roll's are what it holds now; the kept ones are those made on %1."))
          .arg(offer.when()),
      QStringLiteral("Keep the roll's"), QStringLiteral("Take the kept ") + edit, true};
  // The frames' two boxes, each over its own scan.
  std::vector<BoxVersions::Versions> frames;
  // The frame numbers index both `scans()` and `boxes()`, while the kept boxes are found by the
  // scan's name. A frame with no kept box is passed over, and if none has one the question comes
  // without a picture view.
  for (int frame : offer.changedSince) {
    const QString &raw = roll_->scans()[static_cast<std::size_t>(frame)].name;
    if (std::optional<Box> kept = offer.keptBox(raw))
      frames.push_back({frame, roll_->boxes()[static_cast<std::size_t>(frame)], *kept});
  }
  // The list is captured by value, since the view is made by whoever shows the question, after
  // this function has returned.
  if (!frames.empty()) which.view = [this, frames] { return new BoxVersions(*roll_, frames); };
  return which;
}

void Shell::offerKept() {
  // Cleared first, so that a return just below does not block later offers: the next change of the
  // roll can line one up again.
  offering_ = false;
  // Checked again although offerKeptSoon did so, because this runs from a timer and the roll may
  // have lost the offer or become busy in between.
  if (!roll_->keptOffer() || roll_->busy()) return;
  // A copy, because the roll's own offer may be replaced or go while a question is open; the copy
  // also tells below whether it is still the same one.
  const KeptOffer offer = *roll_->keptOffer();
  QString why;
  switch (offer.kept.why) {
    case KeptEdits::Why::TakenOver:
      why = QStringLiteral("They were kept in your state folder when the window that made them took the roll over.");
      break;
    case KeptEdits::Why::Chosen:
      why = QStringLiteral("They were kept in your state folder when you chose to keep them, as the roll could not "
                           "save them.");
      break;
    case KeptEdits::Why::Ended:
      why = QStringLiteral("They were kept in your state folder when the session that made them ended without "
                           "saving them in the roll.");
      break;
  }
  const bool one = offer.changedSinceCount() == 1;
  QStringList does{why};
  // Each sentence appears only if it applies, so an offer whose edits have all been changed since
  // does not promise to put anything back.
  if (!offer.putBack.empty() || !offer.choicesPutBack.empty())
    does << QStringLiteral("Restore puts back %1, which the roll has not changed since.").arg(offer.putBackText());
  if (offer.changedSinceCount() > 0)
    does << QStringLiteral("The roll has changed %1 since; you choose for %2 next.")
                .arg(offer.changedSinceText(), one ? QStringLiteral("it") : QStringLiteral("them"));
  does << QStringLiteral("Discard drops them and keeps the roll as it was saved.");
  Question question{offer.what() + QStringLiteral(": restore them?"), does.join(' '), QStringLiteral("Restore"),
                    QStringLiteral("Discard"), true};
  // Each answer acts on these kept edits only, and only when the user gave
  // it: a question the session's end closed leaves every offer for the
  // next open.
  auto answered = [&](const Question &asked) -> std::optional<bool> {
    std::optional<bool> answer = answerTo(window(), asked);
    if (!answer) roll_->putOffKept();
    // The offer is recognised by its file. If the roll has dropped it or holds another by now, the
    // answer counts as none and touches nothing.
    bool still = roll_->keptOffer() && roll_->keptOffer()->kept.file == offer.kept.file;
    return still ? answer : std::nullopt;
  };
  std::optional<bool> restore = answered(question);
  if (!restore) return;
  if (!*restore) {
    roll_->discardKept();
    return;
  }
  bool overChangedSince = false;
  if (offer.changedSinceCount() > 0) {
    std::optional<bool> theRolls = answered(changedSinceQuestion(offer));
    if (!theRolls) return;
    // "Keep the roll's" is a yes and gives false, "Take the kept" is a no and gives true. With
    // nothing changed since, the second question is skipped and false is passed.
    overChangedSince = !*theRolls;
  }
  roll_->restoreKept(overChangedSince);
}

void Shell::onRoll() {
  // Every grey pick answers, also with the text of the pick before (a second
  // pick of a refused spot, a second neutral spot): a running pick forgets
  // the texts shown.
  if (roll_->balancing()) {
    lastError_.reset();
    lastNotice_.reset();
  }
  // A save failure the roll tells anew (a new cause, or the same once a
  // save has worked in between) is shown even with the text of the one
  // before; the top bar shows it for as long as it lasts.
  bool newSaveFailure = roll_->saveFailures() != toldSaveFailures_;
  toldSaveFailures_ = roll_->saveFailures();
  // The same error stays set over many signals, so it is shown only when its text differs from the
  // last one told or a save has failed anew.
  if (const auto &error = roll_->error(); error && (error != lastError_ || newSaveFailure)) {
    lastError_ = error;
    // A save refused or failed, or an export that could not be written, is
    // no fault of the program's: it says what failed, and what to do.
    const auto &exported = roll_->exportFailure();
    const auto &told = roll_->toldFailure();
    // The error is matched by its text to find where it came from, the save failure first, as the
    // roll's error is one plain string. Only an error that matches none gets the general title.
    if (*error == roll_->saveError())
      toast_->showMessage(Toast::Kind::Destructive, QStringLiteral("Not saved"), *error, 8000);
    else if (exported && *error == exported->message)
      toast_->showMessage(Toast::Kind::Destructive, exported->title, exported->told(), 8000);
    else if (told && *error == told->message)
      toast_->showMessage(Toast::Kind::Destructive, told->title, told->told(), 8000);
    else
      toast_->showMessage(Toast::Kind::Destructive, QStringLiteral("Something went wrong"), *error, 8000);
  }
  tellKeptProblems();
  tellUnreadableRecords();
  // The operation that has just ended, if one has.
  std::optional<Busy> ended;
  // While busy, the latest state is remembered. The first signal that finds the roll idle takes it
  // out, so `ended` is set exactly once for each operation seen here.
  if (roll_->busy()) lastBusy_ = roll_->busy();
  else ended = std::exchange(lastBusy_, std::nullopt);
  Step step = effectiveStep();
  if (step != reported_) {
    reported_ = step;
    telemetry().pageview(stepName(step));
  }
  if (const auto &notice = roll_->notice(); notice && notice != lastNotice_) {
    lastNotice_ = notice;
    toast_->showMessage(Toast::Kind::Plain, QString(), *notice, 5000);
  }
  // The screen has to be rebuilt before the card is held, because holdCardForPictures looks at the
  // screen now shown. The offer comes last, so that it sees the held card and waits for it.
  rebuild();
  if (ended) holdCardForPictures(*ended);
  offerKeptSoon();
}

void Shell::holdCardForPictures(const Busy &ended) {
  auto *frames = qobject_cast<FramesStep *>(screen_.data());
  // The cast gives null for any other step's screen, and for none at all; there, as where the
  // pictures are already up, the card goes at once.
  if (frames == nullptr || frames->picturesShown()) return;
  // Keeps the ended operation's title, so the card seems to carry on, with a new step text and its
  // progress back at 0.
  heldCard_ = Busy{ended.title, QStringLiteral("Drawing the scans"), 0};
  rebuild();
}

void Shell::picturesDrawn() {
  // The pictures can also be drawn with no card held, and then there is nothing to do. Otherwise
  // the card is gone, so the offer that it held back gets its turn.
  if (!std::exchange(heldCard_, std::nullopt)) return;
  rebuild();
  offerKeptSoon();
}

void Shell::offerKeptSoon() {
  // Asked once the open has ended and its screen has drawn its pictures,
  // outside the notification.
  if (!roll_->keptOffer() || roll_->busy() || heldCard_ || offering_) return;
  offering_ = true;
  QTimer::singleShot(0, this, &Shell::offerKept);
}

NoticeCard *Shell::keptProblemsCard() const { return keptCard_; }

void Shell::tellKeptProblems() {
  const std::vector<KeptEdits::Unreadable> &problems = roll_->keptProblems();
  if (problems.empty() || roll_->busy()) {
    // The card is removed only when the problems are gone. While the roll is merely busy, a card
    // already up stays, and no new one is made. Deleting an empty pointer does nothing.
    if (problems.empty()) delete keptCard_;
    return;
  }
  // A card that is up is left as it is, with the text and count it was made with.
  if (keptCard_) return;
  const qint64 n = static_cast<qint64>(problems.size());
  const bool one = n == 1;
  QString text =
      one ? QStringLiteral("A file of edits kept for this roll cannot be used (%1), so nothing of it is restored. "
                           "Show it in its folder to look at it, or delete it for good.")
                .arg(problems.front().why)
          : QStringLiteral("%1 of edits kept for this roll cannot be used (the first: %2), so nothing of them is "
                           "restored. Show them in their folder to look at them, or delete them for good.")
                .arg(counted(n, QStringLiteral("file")), problems.front().why);
  // With one file the card is given that file's path; with several, the folder that holds them.
  keptCard_ = problemCard({QStringLiteral("Kept edits that cannot be restored"), text,
                           one ? problems.front().file : KeptEdits::place(), KeptEdits::place(), n,
                           [this] { roll_->dropKeptProblems(); }, [this] { roll_->leaveKeptProblems(); },
                           QStringLiteral("Leave them as they are: the next open of the roll tells them again")});
}

NoticeCard *Shell::unreadableRecordsCard() const { return recordsCard_; }

void Shell::tellUnreadableRecords() {
  const std::vector<UnreadableRecord> &records = roll_->unreadableRecords();
  if (records.empty()) {
    delete recordsCard_;
    return;
  }
  if (recordsCard_ || roll_->busy()) return;
  const qint64 n = static_cast<qint64>(records.size());
  const bool one = n == 1;
  // Taken from the first record, which exists because the empty case has returned above. With
  // several records it stands for them all in the card.
  const QString folder = QFileInfo(records.front().record).path();
  QString text =
      one ? QStringLiteral("A record of an export cannot be read (%1), so it cannot say which frames that export "
                           "did not write. Show it in its folder to look at it, or delete it.")
                .arg(records.front().why)
          : QStringLiteral("%1 of exports cannot be read (the first: %2), so they cannot say which frames those "
                           "exports did not write. Show them in their folder to look at them, or delete them.")
                .arg(counted(n, QStringLiteral("record")), records.front().why);
  recordsCard_ = problemCard({QStringLiteral("Export records that cannot be read"), text,
                              one ? records.front().record : folder, folder, n,
                              [this] { roll_->dropUnreadableRecords(); }, [this] { roll_->leaveUnreadableRecords(); },
                              QStringLiteral("Leave them as they are: they are told again at a later start")});
}

NoticeCard *Shell::problemCard(const Problems &problems) {
  auto *card = new NoticeCard(problems.title, problems.text, problems.path);
  // Copied out because `problems` is a temporary of the caller, while the buttons' functions live
  // as long as the card.
  const QString folder = problems.folder;
  card->addAction(QStringLiteral("Show in folder"), [this, folder] {
    openFolder(folder, this, [this, folder](bool opened) {
      if (!opened)
        toast_->showMessage(Toast::Kind::Destructive, QStringLiteral("No file manager could be started"),
                            QStringLiteral("The files are in ") + folder, 8000);
    });
  });
  card->addAction(problems.count == 1 ? QStringLiteral("Delete") : QStringLiteral("Delete all %1").arg(problems.count),
                  problems.drop);
  card->closeButton()->setToolTip(problems.leaveTip);
  connect(card, &NoticeCard::closed, this, problems.leave);
  notices_->layout()->addWidget(card);
  notices_->show();
  // The column shows only while it holds a card.
  connect(card, &QObject::destroyed, notices_, [this] {
    // `destroyed` is sent from QObject's own destructor, when the dying card no longer counts as a
    // NoticeCard in this typed search. Closing the last of two cards therefore finds 0 and hides
    // the column.
    notices_->setVisible(notices_->findChildren<NoticeCard *>(Qt::FindDirectChildrenOnly).size() > 0);
  });
  return card;
}

void Shell::buildScreen() {
  Step step = effectiveStep();
  // On the same step the screen is refreshed and kept, so it holds its focus and own state; it is
  // made anew only when the step changes.
  if (screen_ && screenStep_ == step) {
    screen_->refresh();
    return;
  }
  // The old screen goes before the new one is made, so the layout holds one at a time.
  delete screen_;
  switch (step) {
    case Step::Open: screen_ = new OpenStep(*roll_, [this] { pickFolder(); }); break;
    case Step::Frames: {
      auto *frames = new FramesStep(*roll_);
      connect(frames, &FramesStep::picturesDrawn, this, &Shell::picturesDrawn);
      screen_ = frames;
      break;
    }
    case Step::Adjust: screen_ = new AdjustStep(*roll_); break;
    case Step::Export: {
      auto *exportStep = new ExportStep(*roll_);
      connect(exportStep, &ExportStep::folderNotShown, this, [this](const QString &folder) {
        toast_->showMessage(Toast::Kind::Destructive, QStringLiteral("No file manager could be started"),
                            QStringLiteral("The pictures are in ") + folder, 8000);
      });
      screen_ = exportStep;
      break;
    }
  }
  // Must follow the new screen, or the next call would take it for another step's and build it
  // again.
  screenStep_ = step;
  screenHolder_->layout()->addWidget(screen_);
  // Shown and focused at once, so the step's keys and ⌘O work right away.
  if (isVisible()) {
    screen_->show();
    screen_->setFocus(Qt::OtherFocusReason);
  }
}

void Shell::rebuild() {
  Step step = effectiveStep();
  buildScreen();
  topBar_->refresh(step == Step::Open);
  stopped_->refresh();
  tabs_->set(step, roll_->isOpen());
  hints_->setHints(stepHints(step));

  std::optional<Forward> action = forward();
  // With no action the button is hidden and keeps its old label, which does not show.
  forward_->setVisible(action.has_value());
  if (action) {
    forward_->setText(action->label);
    forward_->setToolTip(action->tooltip);
    forward_->setEnabled(action->enabled);
    bool exporting = step == Step::Export;
    forward_->setIcon(icons::icon(exporting ? icons::kExport : icons::kForward, 16, theme::colour(theme::kPrimaryText)));
    // The icon follows the label, except on the export button.
    forward_->setLayoutDirection(exporting ? Qt::LeftToRight : Qt::RightToLeft);
  }

  // A new operation replaces a held card, so the card of the one before cannot come back when the
  // new one ends.
  if (roll_->busy()) heldCard_.reset();
  if (roll_->busy()) busy_->show(*roll_->busy());
  else if (heldCard_) busy_->show(*heldCard_);
  else busy_->hide();
  // The order of these calls is the order of the layers: the consent prompt lowest, the busy card
  // over it while one shows, and the toast on top, where a failure can be read even during an
  // operation.
  consent_->raise();
  if (roll_->busy() || heldCard_) busy_->raise();
  toast_->raise();
}

}  // namespace korvel::ui
