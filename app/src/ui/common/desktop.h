// The two services of the desktop the interface uses: the folder chooser and
// opening a folder in the file manager. Tests put their own in place.
#pragma once

#include <QString>
#include <functional>
#include <optional>

class QObject;
class QWidget;

namespace korvel::ui {

// Shows the platform's folder chooser with `confirm` on its accept button,
// starting in `start` (none: the chooser's own default). None when the user
// cancels.
using FolderChooser =
    std::function<std::optional<QString>(QWidget *parent, const QString &confirm, const std::optional<QString> &start)>;
std::optional<QString> chooseFolder(QWidget *parent, const QString &confirm, const std::optional<QString> &start);
void setFolderChooser(FolderChooser chooser);

// Opens a folder in the desktop's file manager: the desktop's launcher gets
// the folder's URL as one argument, never through a shell. The answer comes
// on the interface thread, unless `context` has gone by then: false when no
// launcher could be found or started or when it ended without success
// (without a file manager it does), true when it ended with success.
using FolderAnswer = std::function<void(bool opened)>;
using FolderOpener = std::function<void(const QString &folder, FolderAnswer answer)>;
void openFolder(const QString &folder, QObject *context, FolderAnswer answer);
void setFolderOpener(FolderOpener opener);

}  // namespace korvel::ui
