// What tells one raw file from another of the same name without reading it
// whole: its size and a hash of three small pieces of it, its start (where
// the camera writes the time and the shot's number), its middle and its
// end (the picture's own data). A roll folder renamed, moved or copied keeps
// its raws' prints; another film's raws under the same names have others.
#pragma once

#include <QString>

namespace korvel {

// The print of the file at `path`; empty when it cannot be read.
QString rawPrint(const QString &path);

}  // namespace korvel
