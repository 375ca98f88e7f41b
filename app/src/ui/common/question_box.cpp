#include "ui/common/question_box.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "ui/common/buttons.h"
#include "ui/common/returned_focus.h"

namespace korvel::ui {
namespace {

Answerer &answererSlot() {
  static Answerer answerer;
  return answerer;
}

// Lays `view` between the box's words and its buttons, across the box.
void showIn(QMessageBox &box, QWidget *view) {
  auto *grid = qobject_cast<QGridLayout *>(box.layout());
  auto *buttons = box.findChild<QDialogButtonBox *>();
  view->setParent(&box);
  if (grid == nullptr || buttons == nullptr) {
    view->hide();
    return;
  }
  grid->removeWidget(buttons);
  const int row = grid->rowCount();
  grid->addWidget(view, row, 0, 1, grid->columnCount());
  grid->addWidget(buttons, row + 1, 0, 1, grid->columnCount());
}

// The box's own following of what it asks about: a line and a bar under
// its text, and its end with no button clicked.
class LiveBox : public QObject, public QuestionLive {
 public:
  LiveBox(QMessageBox &box, QPushButton *yes, QPushButton *no)
      : QObject(&box), box_(box), yes_(yes), no_(no), step_(new QLabel), bar_(new QProgressBar) {
    step_->setObjectName(QStringLiteral("QuestionProgressStep"));
    step_->setProperty("role", QStringLiteral("muted"));
    bar_->setObjectName(QStringLiteral("QuestionProgress"));
    bar_->setTextVisible(false);
    // Between the words and the buttons.
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    auto *buttons = box.findChild<QDialogButtonBox *>();
    if (grid != nullptr && buttons != nullptr) {
      grid->removeWidget(buttons);
      const int row = grid->rowCount();
      grid->addWidget(step_, row, 1, 1, grid->columnCount() - 1);
      grid->addWidget(bar_, row + 1, 1, 1, grid->columnCount() - 1);
      grid->addWidget(buttons, row + 2, 0, 1, grid->columnCount());
    }
    box.installEventFilter(this);
  }
  QObject *context() override { return this; }
  void showProgress(const QString &step, double fraction) override {
    step_->setText(step);
    if (fraction > 0) {
      bar_->setRange(0, 1000);
      bar_->setValue(static_cast<int>(std::lround(std::clamp(fraction, 0.0, 1.0) * 1000)));
    } else {
      bar_->setRange(0, 0);
    }
  }
  void end(const Question &after) override {
    if (ended_) return;
    ended_ = true;
    // Nothing in the box moves: a click on its way lands where it was aimed.
    // The box keeps its size, its labels at least their room and its
    // buttons their size (what follows is worded no longer than what went
    // before), however the box would fit itself to its new words.
    pinned_ = box_.size();
    for (QWidget *keep : box_.findChildren<QLabel *>()) keep->setMinimumSize(keep->size());
    for (QPushButton *button : {yes_, no_}) button->setFixedSize(button->size());
    box_.setText(after.text);
    box_.setInformativeText(after.information);
    yes_->setText(after.yes);
    no_->setText(after.no);
    // Nothing it does drops anything now.
    if (yes_->property("look").toString() == QLatin1String("destructive")) setLook(yes_, Look::Secondary);
    // Nothing goes on any more: the step says so, over a full bar.
    step_->setText(QStringLiteral("Ended"));
    bar_->setRange(0, 1000);
    bar_->setValue(1000);
    box_.setFixedSize(pinned_);
  }

 protected:
  // Once ended, the box's own fitting to its words (at each new layout) is
  // not done: its layout is, within the size it keeps.
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched != &box_ || !ended_ || event->type() != QEvent::LayoutRequest) return false;
    box_.setFixedSize(pinned_);
    if (box_.layout() != nullptr) box_.layout()->activate();
    return true;
  }

 private:
  QMessageBox &box_;
  QPushButton *yes_;
  QPushButton *no_;
  bool ended_ = false;
  QSize pinned_;
  QLabel *step_;
  QProgressBar *bar_;
};

// Escape and the box's own close button mean "not now": the box ends with
// no answer, as a question that the session's end closed does, so that
// nothing it asks about is done, whichever answer is its default.
class NotNow : public QObject {
 public:
  explicit NotNow(QMessageBox &box) : QObject(&box), box_(box) { box.installEventFilter(this); }

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched != &box_) return false;
    const bool escape = event->type() == QEvent::KeyPress &&
                        static_cast<QKeyEvent *>(event)->matches(QKeySequence::Cancel);
    if (!escape && event->type() != QEvent::Close) return false;
    box_.done(QMessageBox::RejectRole);
    event->accept();
    return true;
  }

 private:
  QMessageBox &box_;
};

// The least room between the answer that drops the work and the others.
constexpr int kApart = 40;

// The answer that drops the user's work on the far side of the buttons,
// apart from the default and the way back, whatever order the style gives
// the box's buttons.
void setApart(QMessageBox &box, QPushButton *drop) {
  auto *grid = qobject_cast<QGridLayout *>(box.layout());
  auto *buttons = box.findChild<QDialogButtonBox *>();
  if (grid == nullptr || buttons == nullptr) return;
  const int at = grid->indexOf(buttons);
  int row = 0, column = 0, rows = 0, columns = 0;
  grid->getItemPosition(at, &row, &column, &rows, &columns);
  grid->removeWidget(buttons);
  auto *line = new QHBoxLayout;
  line->setContentsMargins(0, 0, 0, 0);
  buttons->removeButton(drop);
  drop->setParent(&box);
  line->addWidget(drop);
  line->addSpacing(kApart);
  line->addStretch(1);
  line->addWidget(buttons);
  grid->addLayout(line, row, column, rows, columns);
  // Out of the button box, its click is the box's end with its answer.
  QObject::connect(drop, &QPushButton::clicked, &box, [&box] {
    box.setProperty("dropped", true);
    box.done(QMessageBox::DestructiveRole);
  });
}

}  // namespace

Answer ask(QWidget *parent, const Question &question) {
  if (answererSlot()) return answererSlot()(question);
  QMessageBox box(parent);
  box.setIcon(question.warning ? QMessageBox::Warning : QMessageBox::Question);
  box.setWindowTitle(QStringLiteral("Korvel Invert"));
  box.setText(question.text);
  box.setInformativeText(question.information);
  const bool three = !question.drop.isEmpty();
  QPushButton *drop = three ? box.addButton(question.drop, QMessageBox::DestructiveRole) : nullptr;
  QPushButton *yes = box.addButton(
      question.yes, question.warning && !question.yesIsSafe && !three ? QMessageBox::DestructiveRole : QMessageBox::AcceptRole);
  QPushButton *no = box.addButton(question.no, QMessageBox::RejectRole);
  QPushButton *safe = question.yesIsSafe ? yes : no;
  box.setDefaultButton(safe);
  new NotNow(box);
  // The default is marked as the window's main button is; an answer that
  // drops the user's work is marked as such.
  QPushButton *dropping = three ? drop : question.warning && !question.yesIsSafe ? yes : nullptr;
  for (QPushButton *button : {drop, yes, no})
    if (button != nullptr)
      setLook(button, button == safe ? Look::Primary : button == dropping ? Look::Destructive : Look::Secondary);
  if (question.view) showIn(box, question.view());
  if (drop != nullptr) setApart(box, drop);
  LiveBox *live = question.follow ? new LiveBox(box, yes, no) : nullptr;
  if (live != nullptr) question.follow(*live);
  {
    const ReturnedFocus focus(parent);
    box.exec();
  }
  // Escape, the box's own close button and a loop ended from outside
  // (QCoreApplication::exit at a signal) click nothing.
  if (box.property("dropped").toBool()) return Answer::Drop;
  if (box.clickedButton() == nullptr) return Answer::None;
  if (box.clickedButton() == yes) return Answer::Yes;
  if (box.clickedButton() == no) return Answer::No;
  if (box.clickedButton() == drop) return Answer::Drop;
  return Answer::None;
}

void setAnswerer(Answerer answerer) { answererSlot() = std::move(answerer); }

}  // namespace korvel::ui
