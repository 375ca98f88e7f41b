#include "ui/common/question_box.h"

#include <QMessageBox>
#include <QPushButton>

namespace korvel::ui {
namespace {

Answerer &answererSlot() {
  static Answerer answerer;
  return answerer;
}

}  // namespace

bool ask(QWidget *parent, const Question &question) {
  if (answererSlot()) return answererSlot()(question);
  QMessageBox box(parent);
  box.setIcon(QMessageBox::Question);
  box.setWindowTitle(QStringLiteral("Korvel Invert"));
  box.setText(question.text);
  box.setInformativeText(question.information);
  QPushButton *yes = box.addButton(question.yes, QMessageBox::AcceptRole);
  QPushButton *no = box.addButton(question.no, QMessageBox::RejectRole);
  QPushButton *safe = question.yesIsSafe ? yes : no;
  box.setDefaultButton(safe);
  box.setEscapeButton(safe);
  box.exec();
  return box.clickedButton() == yes;
}

void setAnswerer(Answerer answerer) { answererSlot() = std::move(answerer); }

}  // namespace korvel::ui
