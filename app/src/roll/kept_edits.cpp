#include "roll/kept_edits.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/json.h"
#include "common/replace_file.h"
#include "common/state_folder.h"

namespace korvel {
namespace {

QString keptFolder() { return programState() + QStringLiteral("/kept-edits"); }

// One name for a folder however it was reached (a link, a trailing "/").
QByteArray nameOf(const QString &folder) {
  QString resolved = QFileInfo(folder).canonicalFilePath();
  if (resolved.isEmpty()) resolved = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
  return QCryptographicHash::hash(resolved.toUtf8(), QCryptographicHash::Sha256).toHex().left(32) + ".json";
}

}  // namespace

QString KeptEdits::fileOf(const QString &folder) {
  return keptFolder() + '/' + QString::fromLatin1(nameOf(folder));
}

bool KeptEdits::keep(const QString &folder, const QString &session) {
  if (!QDir().mkpath(keptFolder())) return false;
  int fd = ::open(QFile::encodeName(keptFolder()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  Json kept{{"folder", utf8(folder)},
            {"kept_at", utf8(QDateTime::currentDateTime().toString(Qt::ISODate))},
            {"session", utf8(session)}};
  bool written = !replaceFile(fd, nameOf(folder), QByteArray::fromStdString(kept.dump(2)));
  ::close(fd);
  return written;
}

std::optional<KeptEdits> KeptEdits::find(const QString &folder) {
  QFile file(fileOf(folder));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  Json kept = Json::parse(file.readAll().toStdString(), nullptr, false);
  if (!kept.is_object() || !kept["session"].is_string() || !kept["kept_at"].is_string()) return std::nullopt;
  return KeptEdits{folder, qtext(kept["session"].get<std::string>()),
                   QDateTime::fromString(qtext(kept["kept_at"].get<std::string>()), Qt::ISODate)};
}

void KeptEdits::drop(const QString &folder) { QFile::remove(fileOf(folder)); }

}  // namespace korvel
