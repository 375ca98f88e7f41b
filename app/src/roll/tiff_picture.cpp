/*
 * Walks a TIFF's directories from the offset in the header, gathering each one's piece offsets and
 * byte counts, and keeps the set with the most bytes. Offsets still to visit wait on a stack, fed
 * by both sub-directories and next-directory links, while a set of visited offsets stops loops and
 * bounds the work. A directory that can't be read or used is passed over and the walk goes on, so
 * damage in one need not lose the others.
 */
#include "roll/tiff_picture.h"

#include <QIODevice>
#include <QtEndian>
#include <optional>
#include <set>

namespace korvel {
namespace {

// A raw has a few directories of a few dozen entries; a file that names
// many more is no raw this print needs to read.
constexpr int kMostDirectories = 64;
constexpr int kMostEntries = 4096;
constexpr quint32 kMostPieces = 1u << 20;

constexpr quint16 kStripOffsets = 273, kStripByteCounts = 279, kTileOffsets = 324, kTileByteCounts = 325,
                  kSubDirectories = 330;

class Reader {
 public:
  Reader(QIODevice &file, bool bigEndian) : file_(file), bigEndian_(bigEndian) {}

  std::optional<QByteArray> bytes(qint64 at, qint64 count) const {
    // Offsets and counts come from the file itself, so the range is checked against its size
    // before anything is read. A short read also gives nothing, so callers can index the full
    // count.
    if (at < 0 || count < 0 || at + count > file_.size() || !file_.seek(at)) return std::nullopt;
    QByteArray read = file_.read(count);
    if (read.size() != count) return std::nullopt;
    return read;
  }
  quint32 number(const char *at, int size) const {
    if (size == 2) return bigEndian_ ? qFromBigEndian<quint16>(at) : qFromLittleEndian<quint16>(at);
    return bigEndian_ ? qFromBigEndian<quint32>(at) : qFromLittleEndian<quint32>(at);
  }

  // The values of one entry (SHORTs or LONGs, which every tag read here
  // is), from the entry itself or from where it points.
  std::optional<std::vector<quint32>> values(const char *entry) const {
    quint16 type = static_cast<quint16>(number(entry + 2, 2));
    quint32 count = number(entry + 4, 4);
    // Type 3 takes two bytes a value, types 4 and 13 take four; a size of 0 marks a type that is
    // refused below.
    int size = type == 3 ? 2 : type == 4 || type == 13 ? 4 : 0;
    if (size == 0 || count == 0 || count > kMostPieces) return std::nullopt;
    qint64 length = qint64(count) * size;
    QByteArray outside;
    const char *data = entry + 8;
    // Values that fit in the entry's last four bytes stand there; longer ones are at the offset
    // those bytes hold. Two SHORTs (4 bytes) are read in place, three (6 bytes) from elsewhere.
    if (length > 4) {
      std::optional<QByteArray> read = bytes(number(entry + 8, 4), length);
      if (!read) return std::nullopt;
      outside = *read;
      data = outside.constData();
    }
    std::vector<quint32> found;
    found.reserve(count);
    for (quint32 i = 0; i < count; ++i) found.push_back(number(data + qint64(i) * size, size));
    return found;
  }

 private:
  QIODevice &file_;
  bool bigEndian_;
};

}  // namespace

std::vector<FilePiece> tiffPicture(QIODevice &file) {
  if (!file.seek(0)) return {};
  QByteArray header = file.read(8);
  if (header.size() != 8 || (!header.startsWith("II") && !header.startsWith("MM"))) return {};
  bool bigEndian = header.startsWith("MM");
  Reader reader(file, bigEndian);
  // 42 for TIFF; the makers' own marks of raws that are TIFFs inside
  // (Olympus, Panasonic).
  quint16 mark = static_cast<quint16>(reader.number(header.constData() + 2, 2));
  if (mark != 42 && mark != 0x4f52 && mark != 0x5352 && mark != 0x55) return {};

  std::vector<FilePiece> largest;
  qint64 largestBytes = 0;
  std::vector<quint32> waiting{reader.number(header.constData() + 4, 4)};
  std::set<quint32> seen;
  while (!waiting.empty() && static_cast<int>(seen.size()) < kMostDirectories) {
    quint32 at = waiting.back();
    waiting.pop_back();
    // An offset of 0 ends a chain. One already seen is skipped, so directories that point at each
    // other can't keep the walk going.
    if (at == 0 || !seen.insert(at).second) continue;
    std::optional<QByteArray> counted = reader.bytes(at, 2);
    if (!counted) continue;
    int entries = static_cast<int>(reader.number(counted->constData(), 2));
    if (entries > kMostEntries) continue;
    // Twelve bytes an entry, then four for the next directory's offset. With 10 entries at offset
    // 8, this reads 124 bytes from 10, and the next offset starts at byte 120 of them.
    std::optional<QByteArray> directory = reader.bytes(qint64(at) + 2, qint64(entries) * 12 + 4);
    if (!directory) continue;
    std::optional<std::vector<quint32>> offsets, counts;
    for (int i = 0; i < entries; ++i) {
      const char *entry = directory->constData() + qint64(i) * 12;
      quint16 tag = static_cast<quint16>(reader.number(entry, 2));
      if (tag == kStripOffsets || tag == kTileOffsets) offsets = reader.values(entry);
      if (tag == kStripByteCounts || tag == kTileByteCounts) counts = reader.values(entry);
      if (tag == kSubDirectories)
        if (std::optional<std::vector<quint32>> below = reader.values(entry))
          waiting.insert(waiting.end(), below->begin(), below->end());
    }
    // Pushed last, so the next directory in the chain is taken before the sub-directories found
    // here. It is pushed before the checks below, since a directory without usable pieces must
    // still lead on.
    waiting.push_back(reader.number(directory->constData() + qint64(entries) * 12, 4));
    if (!offsets || !counts || offsets->size() != counts->size()) continue;
    std::vector<FilePiece> pieces;
    qint64 bytes = 0;
    for (std::size_t i = 0; i < offsets->size(); ++i) {
      FilePiece piece{(*offsets)[i], (*counts)[i]};
      // One piece reaching past the end rules out the whole image: zero bytes can never beat the
      // largest. The sum is 64-bit, so two 32-bit values from the file can't wrap it.
      if (piece.at + piece.size > file.size()) {
        bytes = 0;
        break;
      }
      pieces.push_back(piece);
      bytes += piece.size;
    }
    // On a tie the image found first stays.
    if (bytes > largestBytes) {
      largest = std::move(pieces);
      largestBytes = bytes;
    }
  }
  return largest;
}

}  // namespace korvel
