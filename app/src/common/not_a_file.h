// Why an entry of one of the program's own folders, named as one of its
// files (a kept edit, an export's record), is none: something else put a
// folder, a FIFO, a device or a link in its place. It is told, like a file
// that cannot be read, and never opened (a FIFO would stall the open).
#pragma once

#include <QString>

namespace korvel {

// "a folder, not a file" for a folder, "not a regular file" for anything
// else that is no regular file.
inline QString notAFile(bool folder) {
  return folder ? QStringLiteral("a folder, not a file") : QStringLiteral("not a regular file");
}

}  // namespace korvel
