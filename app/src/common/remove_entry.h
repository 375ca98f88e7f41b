// Removes an entry of one of the program's own folders that the user chose
// to delete, whatever it is: a folder in a file's place goes whole; a link
// is removed, never what it leads to; anything else is unlinked.
#pragma once

#include <QString>

namespace korvel {

void removeEntry(const QString &path);

}  // namespace korvel
