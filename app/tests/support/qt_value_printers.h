// How the suites' failures print Qt's texts: as the text they hold, quoted,
// where the test framework would dump a QString's characters as "2-byte
// object" bytes. Included into every unit of the application's suites by
// their build, so that no test can compare texts without it.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }

inline void PrintTo(const QByteArray &bytes, std::ostream *out) { *out << '"' << bytes.toStdString() << '"'; }

inline void PrintTo(const QStringList &texts, std::ostream *out) {
  *out << '{';
  for (qsizetype i = 0; i < texts.size(); ++i) {
    if (i > 0) *out << ", ";
    PrintTo(texts[i], out);
  }
  *out << '}';
}
