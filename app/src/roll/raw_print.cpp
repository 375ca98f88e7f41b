#include "roll/raw_print.h"

#include <QCryptographicHash>
#include <QFile>
#include <algorithm>
#include <optional>
#include <vector>

#include "roll/tiff_picture.h"

namespace korvel {
namespace {

constexpr qint64 kPiece = 4096;
// The tail's pieces lie this far before the end of the file: the first
// always (the whole file when it is shorter), the others where the file is
// long enough for them.
constexpr qint64 kTailDistances[] = {kPiece, qint64(64) << 10, qint64(1) << 20, qint64(16) << 20};

QString hexOf(QCryptographicHash &hash) { return QString::fromLatin1(hash.result().toHex().left(24)); }

// Adds the `size` bytes (at most) at `at` of the file to the hash.
bool hashed(QFile &file, qint64 at, qint64 size, QCryptographicHash &hash) {
  if (!file.seek(std::max<qint64>(at, 0))) return false;
  QByteArray piece = file.read(size);
  if (file.error() != QFileDevice::NoError) return false;
  hash.addData(piece);
  return true;
}

std::optional<QString> wholePrint(QFile &file) {
  qint64 size = file.size();
  QCryptographicHash hash(QCryptographicHash::Sha256);
  for (qint64 at : {qint64(0), size / 2 - kPiece / 2, size - kPiece})
    if (!hashed(file, at, kPiece, hash)) return std::nullopt;
  return QString::number(size) + QLatin1Char('-') + hexOf(hash);
}

// The picture data as one run of bytes over their pieces: a piece of the
// run starting at `from`, read up to the end of the file piece it starts in.
std::optional<QString> picturePrint(QFile &file, const std::vector<FilePiece> &pieces) {
  qint64 length = 0;
  for (const FilePiece &piece : pieces) length += piece.size;
  QCryptographicHash hash(QCryptographicHash::Sha256);
  for (qint64 from : {qint64(0), length / 2 - kPiece / 2, length - kPiece}) {
    from = std::max<qint64>(from, 0);
    for (const FilePiece &piece : pieces) {
      if (from >= piece.size) {
        from -= piece.size;
        continue;
      }
      if (!hashed(file, piece.at + from, std::min(kPiece, piece.size - from), hash)) return std::nullopt;
      break;
    }
  }
  return QStringLiteral("picture-%1-%2").arg(length).arg(hexOf(hash));
}

std::optional<QString> tailPrint(QFile &file) {
  qint64 size = file.size();
  QCryptographicHash hash(QCryptographicHash::Sha256);
  for (qint64 distance : kTailDistances)
    if ((distance == kPiece || distance <= size) && !hashed(file, size - distance, kPiece, hash)) return std::nullopt;
  return QStringLiteral("tail-") + hexOf(hash);
}

}  // namespace

RawPrint RawPrint::of(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  std::optional<QString> whole = wholePrint(file);
  std::vector<FilePiece> pieces = tiffPicture(file);
  std::optional<QString> picture = pieces.empty() ? tailPrint(file) : picturePrint(file, pieces);
  if (!whole || !picture) return {};
  return {*picture, *whole};
}

bool RawPrint::matches(const QString &print) const {
  if (empty() || print.isEmpty()) return false;
  bool earlier = !print.startsWith(QLatin1String("picture-")) && !print.startsWith(QLatin1String("tail-"));
  return print == (earlier ? whole : picture);
}

}  // namespace korvel
