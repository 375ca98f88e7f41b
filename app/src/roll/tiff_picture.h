// Where the picture data of a raw built on TIFF lie (a DNG's, and those of
// the cameras' raws that are TIFFs inside: NEF, CR2, ARW, ORF, PEF, ...):
// the strips or tiles of its largest image, found through its directories
// (the chain from the header and the sub-directories they name). A
// metadata tool that writes keywords or a rating into the file rewrites its
// directories and may move these data, but leaves them as they are.
//
// Read leniently and within bounds: what is wanted is where the data lie,
// not a judgement of the file, which the native library makes at the open.
#pragma once

#include <QtGlobal>
#include <vector>

class QIODevice;

namespace korvel {

struct FilePiece {
  qint64 at = 0;
  qint64 size = 0;
};

// The pieces of the largest image, in their directory's order; none when
// the file is no TIFF or names no image whose pieces all lie in it.
std::vector<FilePiece> tiffPicture(QIODevice &file);

}  // namespace korvel
