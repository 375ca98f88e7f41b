// What tells one raw file from another of the same name without reading it
// whole, also once a metadata tool has rewritten it in place (keywords or a
// rating written into a DNG change its size, its directories and its first
// bytes, and may move its data): a hash of three small pieces of its
// picture data (the start, the middle and the end of them) and their
// length, found by the file's own directories where it is a TIFF inside
// (tiff_picture.h), or pieces counted from the end of the file otherwise,
// where the other raws keep their picture data, after their headers. A
// roll folder renamed, moved or copied keeps its raws' prints; another
// film's raws under the same names have others.
//
// Earlier versions printed the whole file (its size and pieces at its
// start, middle and end); the kept files they wrote name raws so, and that
// print is still taken to read them.
#pragma once

#include <QString>

namespace korvel {

struct RawPrint {
  // "picture-<bytes>-<hash>" or "tail-<hash>".
  QString picture;
  // "<size>-<hash>", as earlier versions printed the file.
  QString whole;

  // The prints of the file at `path`; empty when it cannot be read.
  static RawPrint of(const QString &path);
  bool empty() const { return picture.isEmpty(); }
  // Whether a print a kept file names the raw by, of either kind, is this
  // raw's.
  bool matches(const QString &print) const;
};

}  // namespace korvel
