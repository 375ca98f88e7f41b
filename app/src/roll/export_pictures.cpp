/*
 * Works out the picture paths of an export without writing anything, then uses them to find files
 * already in place and to clear parts left by stopped exports. Both uses go through
 * exportPictures(), so they agree on names. The raws must be the export's full list in its order,
 * since stems depend on position and on each other.
 */
#include "roll/export_pictures.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <string>
#include <vector>

#include "common/json.h"
#include "descriptor.h"
#include "export_names.h"
#include "stale_parts.h"

namespace korvel {

QStringList exportPictures(const QString &out, const QStringList &formats, const QStringList &raws) {
  std::vector<std::string> stems;
  for (const QString &raw : raws) stems.push_back(export_stem_of(QFile::encodeName(raw).toStdString(), stems.size()));
  stems = distinct_export_stems(std::move(stems));
  QStringList pictures;
  for (const std::string &stem : stems)
    for (const QString &format : formats) {
      // Other formats add no path. Raws a and b with tiff and jpeg give a's TIFF, a's JPEG, b's
      // TIFF, b's JPEG; callers may count on this grouping.
      if (format != QLatin1String("tiff") && format != QLatin1String("jpeg")) continue;
      const std::string format8 = utf8(format);
      pictures << out + '/' + QString::fromStdString(std::string(export_folder_name(format8))) + '/' +
                      QFile::decodeName(QByteArray::fromStdString(stem)) + '.' +
                      QString::fromStdString(std::string(export_extension(format8)));
    }
  return pictures;
}

QStringList picturesInPlace(const QString &out, const QStringList &formats, const QStringList &raws) {
  QStringList there;
  for (const QString &picture : exportPictures(out, formats, raws)) {
    // lstat does not follow links, so a dangling link counts as in place too.
    struct stat status {};
    if (::lstat(QFile::encodeName(picture).constData(), &status) == 0) there << picture;
  }
  return there;
}

void removeStalePictureParts(const QString &out, const QStringList &raws) {
  const Descriptor folder(::open(QFile::encodeName(out).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.fd < 0) return;
  for (const QString &format : {QStringLiteral("tiff"), QStringLiteral("jpeg")}) {
    const std::string name(export_folder_name(utf8(format)));
    const Descriptor pictures(::openat(folder.fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    // One missing format folder does not keep the other from being cleaned.
    if (pictures.fd < 0) continue;
    std::vector<std::string> finals;
    // Bare file names, as the folder is already given by its descriptor.
    for (const QString &picture : exportPictures(out, {format}, raws))
      finals.push_back(QFile::encodeName(QFileInfo(picture).fileName()).toStdString());
    remove_stale_parts(pictures.fd, finals);
  }
}

}  // namespace korvel
