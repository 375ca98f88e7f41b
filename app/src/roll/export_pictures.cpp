#include "roll/export_pictures.h"

#include <sys/stat.h>

#include <QFile>
#include <string>
#include <vector>

#include "common/json.h"
#include "export_names.h"

namespace korvel {

QStringList exportPictures(const QString &out, const QStringList &formats, const QStringList &raws) {
  std::vector<std::string> stems;
  for (const QString &raw : raws) stems.push_back(export_stem_of(QFile::encodeName(raw).toStdString(), stems.size()));
  stems = distinct_export_stems(std::move(stems));
  QStringList pictures;
  for (const std::string &stem : stems)
    for (const QString &format : formats) {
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
    struct stat status {};
    if (::lstat(QFile::encodeName(picture).constData(), &status) == 0) there << picture;
  }
  return there;
}

}  // namespace korvel
