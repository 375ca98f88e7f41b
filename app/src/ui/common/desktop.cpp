#include "ui/common/desktop.h"

#include <unistd.h>

#include <QFileDialog>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

#include "ui/common/returned_focus.h"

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

// The launchers that open a URL with the desktop's own choice of program,
// in the order they are looked for: xdg-open (which hands it to the
// desktop's opener where there is one), then GLib's where xdg-utils is not
// installed.
struct Launcher {
  const char *program;
  QStringList arguments;
};

// QDesktopServices::openUrl would start xdg-open detached and report success
// whatever it then does; without a file manager it ends with an error that
// only its error output shows. The launcher runs as a child here instead, so
// that its end is known.
void platformOpener(const QString &folder, FolderAnswer answer) {
  static const Launcher launchers[] = {{"xdg-open", {}}, {"gio", {QStringLiteral("open")}}};
  QString url = QString::fromUtf8(QUrl::fromLocalFile(folder).toEncoded());
  for (const Launcher &launcher : launchers) {
    QString program = QStandardPaths::findExecutable(QString::fromLatin1(launcher.program));
    if (program.isEmpty()) continue;
    // No parent, and deleted only once the launcher has ended: deleting a
    // running process kills it, and a launcher may run the file manager
    // itself until its window closes, which must outlive this window. At the
    // program's end it is left to run on, in a session of its own, so that
    // the terminal's interrupt does not reach it either.
    auto *process = new QProcess;
    process->setProgram(program);
    process->setArguments(launcher.arguments + QStringList{url});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setChildProcessModifier([] { ::setsid(); });
    QObject::connect(process, &QProcess::finished, process, [process, answer](int code, QProcess::ExitStatus status) {
      answer(status == QProcess::NormalExit && code == 0);
      process->deleteLater();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, answer](QProcess::ProcessError error) {
      if (error != QProcess::FailedToStart) return;  // a crash ends in finished() as well
      answer(false);
      process->deleteLater();
    });
    process->start();
    return;
  }
  answer(false);
}

}  // namespace

std::optional<QString> chooseFolder(QWidget *parent, const QString &confirm, const std::optional<QString> &start) {
  if (chooserSlot()) return chooserSlot()(parent, confirm, start);
  const ReturnedFocus focus(parent);
  return platformChooser(parent, confirm, start);
}

void setFolderChooser(FolderChooser chooser) { chooserSlot() = std::move(chooser); }

void openFolder(const QString &folder, QObject *context, FolderAnswer answer) {
  QPointer<QObject> guard(context);
  FolderAnswer guarded = [guard, answer = std::move(answer)](bool opened) {
    if (guard) answer(opened);
  };
  if (openerSlot()) openerSlot()(folder, std::move(guarded));
  else platformOpener(folder, std::move(guarded));
}

void setFolderOpener(FolderOpener opener) { openerSlot() = std::move(opener); }

}  // namespace korvel::ui
