#include "ui/common/question_box.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "ui/common/buttons.h"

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
  explicit LiveBox(QMessageBox &box) : QObject(&box), box_(box), step_(new QLabel), bar_(new QProgressBar) {
    step_->setObjectName(QStringLiteral("QuestionProgressStep"));
    step_->setProperty("role", QStringLiteral("muted"));
    bar_->setObjectName(QStringLiteral("QuestionProgress"));
    bar_->setTextVisible(false);
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    const int row = grid != nullptr ? grid->rowCount() : 0;
    if (grid != nullptr) {
      grid->addWidget(step_, row, 1, 1, grid->columnCount() - 1);
      grid->addWidget(bar_, row + 1, 1, 1, grid->columnCount() - 1);
    }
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
  void end() override { box_.done(QMessageBox::NoButton); }

 private:
  QMessageBox &box_;
  QLabel *step_;
  QProgressBar *bar_;
};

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
  box.setEscapeButton(three ? no : safe);
  // The default is marked as the window's main button is; an answer that
  // drops the user's work is marked as such.
  QPushButton *dropping = three ? drop : question.warning && !question.yesIsSafe ? yes : nullptr;
  for (QPushButton *button : {drop, yes, no})
    if (button != nullptr)
      setLook(button, button == safe ? Look::Primary : button == dropping ? Look::Destructive : Look::Secondary);
  if (question.view) showIn(box, question.view());
  LiveBox *live = question.follow ? new LiveBox(box) : nullptr;
  if (live != nullptr) question.follow(*live);
  box.exec();
  // Escape and the box's own close button click the escape answer; a loop
  // ended from outside (QCoreApplication::exit at a signal), or the end of
  // what the box followed, clicks nothing.
  if (box.clickedButton() == nullptr) return Answer::None;
  if (box.clickedButton() == yes) return Answer::Yes;
  if (box.clickedButton() == no) return Answer::No;
  if (box.clickedButton() == drop) return Answer::Drop;
  return Answer::None;
}

void setAnswerer(Answerer answerer) { answererSlot() = std::move(answerer); }

}  // namespace korvel::ui
