#include "ui/common/question_box.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>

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

}  // namespace

Answer ask(QWidget *parent, const Question &question) {
  if (answererSlot()) return answererSlot()(question);
  QMessageBox box(parent);
  box.setIcon(question.warning ? QMessageBox::Warning : QMessageBox::Question);
  box.setWindowTitle(QStringLiteral("Korvel Invert"));
  box.setText(question.text);
  box.setInformativeText(question.information);
  QPushButton *yes = box.addButton(question.yes, question.warning && !question.yesIsSafe ? QMessageBox::DestructiveRole
                                                                                        : QMessageBox::AcceptRole);
  QPushButton *no = box.addButton(question.no, QMessageBox::RejectRole);
  QPushButton *safe = question.yesIsSafe ? yes : no;
  box.setDefaultButton(safe);
  box.setEscapeButton(safe);
  if (question.view) showIn(box, question.view());
  box.exec();
  // Escape and the box's own close button click the safe answer; a loop
  // ended from outside (QCoreApplication::exit at a signal) clicks nothing.
  if (box.clickedButton() == yes) return Answer::Yes;
  if (box.clickedButton() == no) return Answer::No;
  return Answer::None;
}

void setAnswerer(Answerer answerer) { answererSlot() = std::move(answerer); }

}  // namespace korvel::ui
