#include "ui/common/unsaved_question.h"

#include <QMessageBox>
#include <QPushButton>

namespace korvel::ui {
namespace {

UnsavedQuestion &questionSlot() {
  static UnsavedQuestion question;
  return question;
}

// A modal box, as desktop editors ask before unsaved work is dropped; going
// back is the default and what Escape does, so a hurried key loses nothing.
bool askInABox(QWidget *parent, Leaving leaving, const QString &why) {
  QMessageBox box(parent);
  box.setIcon(QMessageBox::Warning);
  box.setWindowTitle(QStringLiteral("Korvel Invert"));
  box.setText(QStringLiteral("The latest edits of this roll are not saved"));
  box.setInformativeText(why + QStringLiteral("\n\nGo back to free some space or fix the folder: the edits are saved "
                                              "with your next change. Leaving now loses them."));
  QPushButton *back = box.addButton(QStringLiteral("Go back"), QMessageBox::RejectRole);
  QPushButton *leave = box.addButton(
      leaving == Leaving::Quit ? QStringLiteral("Quit without saving") : QStringLiteral("Open without saving"),
      QMessageBox::DestructiveRole);
  box.setDefaultButton(back);
  box.setEscapeButton(back);
  box.exec();
  return box.clickedButton() == leave;
}

}  // namespace

bool leaveWithoutEdits(QWidget *parent, Leaving leaving, const QString &why) {
  if (questionSlot()) return questionSlot()(parent, leaving, why);
  return askInABox(parent, leaving, why);
}

void setUnsavedQuestion(UnsavedQuestion question) { questionSlot() = std::move(question); }

}  // namespace korvel::ui
