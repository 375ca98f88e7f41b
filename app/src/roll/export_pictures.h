// The pictures an export writes, named as the native library names them
// (export_names.h): <export folder>/<TIFF or JPEG>/<stem>.<tif or jpg> for
// each frame, in frame order, and for each frame in the order of the
// formats. The export replaces a file of the same name; the Export step
// tells how many there are before the export starts.
#pragma once

#include <QString>
#include <QStringList>

namespace korvel {

// The pictures of the frames whose raws are `raws` (in the order the export
// takes them) in the formats "tiff" and "jpeg" of `formats`, exported to `out`.
QStringList exportPictures(const QString &out, const QStringList &formats, const QStringList &raws);

// Those of them that are in the folder already (any entry under the name),
// which the export would replace.
QStringList picturesInPlace(const QString &out, const QStringList &formats, const QStringList &raws);

// Removes from `out`'s TIFF and JPEG folders (reached without following a
// link at their last step, as the export reaches them) what stopped
// exports of the pictures of the raws `raws`, in either format, left, by
// the rules of stopped writes (stale_parts.h): a part that a running export
// holds stays.
void removeStalePictureParts(const QString &out, const QStringList &raws);

}  // namespace korvel
