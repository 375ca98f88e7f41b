// The open's note of the roll folder's files left out for their names (the
// native open's "left_out"): a raw of a name the roll does not take would
// otherwise be missing from it without a word.
//
// A raw's companions are not told: a file named as a raw up to its last
// "." ("IMG_1.JPG" or "IMG_1.xmp" beside "IMG_1.CR2") or as the whole raw
// before it ("IMG_1.CR2.xmp"), letters of either case alike. Cameras and
// editors write them beside the raws of most folders, and the user knows
// them for previews and sidecars, not frames.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace korvel {

// "2 files were left out of the roll, not being raws by their names: a.tif
// and notes.txt", the first few named and the rest counted; none when every
// file of `leftOut` is a companion of one of `raws`.
std::optional<QString> leftOutNote(const QStringList &leftOut, const QStringList &raws);

}  // namespace korvel
