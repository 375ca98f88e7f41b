// The open's note of the roll folder's files left out (the native open's
// "left_out" and "no_reader"): a file that is no raw by its name or, named
// ".raw", by its header, a raw of a name the roll does not take, or
// of a kind the decoder is built without a reader for, would otherwise be
// missing from it without a word.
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

#include "common/json.h"

namespace korvel {

// The files an open left out.
struct LeftOut {
  QStringList others;  // no raws: by their names, or ".raw" files of no camera the decoder knows
  QStringList unread;  // raws of a kind the decoder cannot read
  // As the open's reply names them; FormatError when it names them wrong.
  // A reply without "no_reader" names none.
  static LeftOut of(const Json &reply);
};

// "2 files were left out of the roll, not being raws: a.tif
// and notes.txt", and "1 raw was left out of the roll, of a kind this
// program cannot read: IMG_3.X3F", the first few named and the rest
// counted; none when every file of `leftOut` is a companion of one of
// `raws`.
std::optional<QString> leftOutNote(const LeftOut &leftOut, const QStringList &raws);

}  // namespace korvel
