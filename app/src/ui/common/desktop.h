// The two services of the desktop the interface uses: the folder chooser and
// opening a folder in the file manager. Tests put their own in place.
#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace korvel::ui {

// Shows the platform's folder chooser with `confirm` on its accept button,
// starting in `start` (none: the chooser's own default). None when the user
// cancels.
using FolderChooser =
    std::function<std::optional<QString>(QWidget *parent, const QString &confirm, const std::optional<QString> &start)>;
std::optional<QString> chooseFolder(QWidget *parent, const QString &confirm, const std::optional<QString> &start);
void setFolderChooser(FolderChooser chooser);

// Opens a folder in the desktop's file manager, as one argument, never
// through a shell. False when no file manager could be started.
using FolderOpener = std::function<bool(const QString &folder)>;
bool openFolder(const QString &folder);
void setFolderOpener(FolderOpener opener);

}  // namespace korvel::ui
