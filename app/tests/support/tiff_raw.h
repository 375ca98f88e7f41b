// Raws that are TIFFs inside, as a DNG is, for the prints' tests: one
// strip of picture data after a directory, and what a metadata tool that
// writes keywords into such a raw makes of it (an XMP packet among the
// directory's values, which moves the picture data and changes the file's
// size and first bytes).
#pragma once

#include <QByteArray>
#include <string>

#include "tiff_builder.h"

namespace korvel::testing {

inline QByteArray tiffRaw(const QByteArray &picture, const std::string &keywords = {}) {
  synthetic::TiffBuilder directory;
  directory.add_longs(256, {128});  // width
  directory.add_longs(257, {static_cast<std::uint32_t>(picture.size() / 256)});
  directory.add_shorts(258, {16});
  directory.add_shorts(259, {1});
  directory.add_ascii(271, "Korvel");
  if (!keywords.empty())
    directory.add_ascii(700, "<x:xmpmeta><dc:subject>" + keywords + "</dc:subject></x:xmpmeta>" +
                                 std::string(6000, ' '));
  std::vector<std::uint8_t> head = directory.head(static_cast<std::uint64_t>(picture.size()));
  return QByteArray(reinterpret_cast<const char *>(head.data()), static_cast<qsizetype>(head.size())) + picture;
}

// Picture data of `bytes` bytes that differ along their length, of one film
// or another.
inline QByteArray pictureData(char film, qsizetype bytes = 48 * 1024) {
  QByteArray data(bytes, film);
  for (qsizetype i = 0; i < bytes; i += 97) data[i] = static_cast<char>(i / 97);
  return data;
}

}  // namespace korvel::testing
