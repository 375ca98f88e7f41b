// What the reports say about the program and the system it runs on.
#pragma once

#include <QString>

namespace korvel {

// The application's version, a constant of the build ("dev" when it has none).
QString appVersion();
// The system's name and version, "debian 12"; empty when unknown.
QString systemVersion();
// The user agent of every report.
QString reportUserAgent();

}  // namespace korvel
