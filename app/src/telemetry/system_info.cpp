/*
 * Gathers the version and platform texts that the reports carry; the system version and the user
 * agent are worked out once and then kept.
 */
#include "telemetry/system_info.h"

#include <QSysInfo>

namespace korvel {

QString appVersion() {
#ifdef KORVEL_APP_VERSION
  // A macro defined as an empty text falls through to "dev".
  QString version = QStringLiteral(KORVEL_APP_VERSION);
  if (!version.isEmpty()) return version;
#endif
  return QStringLiteral("dev");
}

QString systemVersion() {
  static const QString version = [] {
    QString type = QSysInfo::productType();
    QString number = QSysInfo::productVersion();
    // Qt answers "unknown" for a part it cannot determine. Dropping it and trimming leaves the
    // other part alone, or nothing.
    if (type == QStringLiteral("unknown")) type.clear();
    if (number == QStringLiteral("unknown")) number.clear();
    return (type + ' ' + number).trimmed();
  }();
  return version;
}

QString reportUserAgent() {
  static const QString agent = QStringLiteral("Mozilla/5.0 (X11; Linux %1) AppleWebKit/605.1.15 "
                                              "(KHTML, like Gecko) KorvelInvert/%2")
                                   .arg(QSysInfo::currentCpuArchitecture(), appVersion());
  return agent;
}

}  // namespace korvel
