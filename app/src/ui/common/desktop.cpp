#include "ui/common/desktop.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>

namespace korvel::ui {
namespace {

FolderChooser &chooserSlot() {
  static FolderChooser chooser;
  return chooser;
}

FolderOpener &openerSlot() {
  static FolderOpener opener;
  return opener;
}

std::optional<QString> platformChooser(QWidget *parent, const QString &confirm, const std::optional<QString> &start) {
  QFileDialog dialog(parent);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  dialog.setLabelText(QFileDialog::Accept, confirm);
  if (start) dialog.setDirectory(*start);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  return chosen.front();
}

}  // namespace

std::optional<QString> chooseFolder(QWidget *parent, const QString &confirm, const std::optional<QString> &start) {
  if (chooserSlot()) return chooserSlot()(parent, confirm, start);
  return platformChooser(parent, confirm, start);
}

void setFolderChooser(FolderChooser chooser) { chooserSlot() = std::move(chooser); }

bool openFolder(const QString &folder) {
  if (openerSlot()) return openerSlot()(folder);
  // On Linux the desktop's opener (xdg-open or the desktop's own) is started
  // with the folder's URL as its one argument.
  return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

void setFolderOpener(FolderOpener opener) { openerSlot() = std::move(opener); }

}  // namespace korvel::ui
