// Anonymous usage and crash reports, sent only with the user's consent.
//
// The user's choices live under the key "telemetry" of the application's
// settings file; where reports go (the analytics endpoint's base URL, the
// host name and site identifier the service knows the application by) is the
// settings file's "analytics" object, never a constant of the code. Each
// report is one JSON object posted over HTTPS without waiting and without
// retrying; a failure is only written to the debug log.
#pragma once

#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <exception>

#include "common/json.h"

namespace korvel {

class Telemetry : public QObject {
  Q_OBJECT

 public:
  explicit Telemetry(QObject *parent = nullptr);
  ~Telemetry() override;

  // Installs the error hooks and reports "app_open".
  void start();

  // A usage report.
  void event(const QString &name, Json properties = Json::object());
  // A crash report; message and stack are scrubbed first.
  void error(const QString &name, const QString &message, const QString &stack = {});
  // Notes the page shown and reports it.
  void pageview(const QString &name);
  // Stores the user's answer.
  void setConsent(bool crashes, bool usage);

  // The error hook for failures that nothing handled: reports them as
  // "UncaughtError" and writes them to the log.
  void uncaught(std::exception_ptr failure);

  // Reports are possible at all: KORVEL_TELEMETRY is unset or exactly "1".
  static bool available();
  // The user has answered.
  bool asked() const;
  bool usage() const;
  bool crashes() const;
  QString installId() const;
  QString page() const { return page_; }

  // Texts that never leave the machine: the roll folder, its raws, their
  // stems and the export folder (set by the roll).
  const QStringList &scrubNames() const { return scrubNames_; }
  void setScrubNames(QStringList names) { scrubNames_ = std::move(names); }
  QString scrub(const QString &text, int limit) const;

  // <user configuration folder>/com.korvel.invert/settings.json
  static QString settingsFile();

  // The time-out of a report's transfer (8 seconds).
  void setTimeout(int milliseconds) { timeoutMs_ = milliseconds; }
  // Certificate authorities trusted besides the system's (a private analytics
  // server); peers are always verified.
  void addTrustedCertificates(const QList<QSslCertificate> &certificates) { trusted_ += certificates; }

  // The fixed names of the two error hooks' reports.
  static constexpr const char *kToolkitError = "QtError";
  static constexpr const char *kUncaughtError = "UncaughtError";

 signals:
  // The choices changed.
  void changed();
  // A report that the consent allows is about to leave, with its body.
  void sending(const QByteArray &body);
  // A report left or failed to leave: `failure` is empty when it was sent.
  void reportFinished(const QString &type, const QString &failure);

 private:
  bool allowed(const char *kind) const;
  void send(const char *kind, Json fields);
  void load();
  void save();
  static QString home();

  Json settings_ = Json::object();
  Json analytics_ = Json::object();
  QString page_ = QStringLiteral("open");
  QStringList scrubNames_;
  QNetworkAccessManager client_;
  QList<QSslCertificate> trusted_;
  int timeoutMs_ = 8000;
};

// The program's one instance, made on first use.
Telemetry &telemetry();

}  // namespace korvel
