#include "roll/raw_print.h"

#include <QCryptographicHash>
#include <QFile>
#include <algorithm>

namespace korvel {
namespace {

constexpr qint64 kPiece = 4096;

}  // namespace

QString rawPrint(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  qint64 size = file.size();
  QCryptographicHash hash(QCryptographicHash::Sha256);
  for (qint64 at : {qint64(0), size / 2 - kPiece / 2, size - kPiece}) {
    if (!file.seek(std::max<qint64>(at, 0))) return {};
    QByteArray piece = file.read(kPiece);
    if (file.error() != QFileDevice::NoError) return {};
    hash.addData(piece);
  }
  return QString::number(size) + QLatin1Char('-') + QString::fromLatin1(hash.result().toHex().left(24));
}

}  // namespace korvel
