/*
 * Builds usage and crash reports, checks the user's consent for their kind and posts them as JSON.
 * The choices and the analytics settings are read from the settings file on construction. The
 * reporting calls all end in send(), which drops a report whose kind is not allowed and otherwise
 * announces it, posts it and signals the outcome. start() adds a Qt message handler that turns
 * critical and fatal messages into crash reports, and the destructor takes it out again.
 */
#include "telemetry/telemetry.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSslConfiguration>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>
#include <cstdio>

#include "telemetry/scrub.h"
#include "telemetry/system_info.h"

namespace korvel {
namespace {

constexpr const char *kBundleId = "com.korvel.invert";

QString cut(const QString &text, int length) { return text.size() > length ? text.left(length) : text; }

QString capitalised(const QString &name) { return name.isEmpty() ? name : name.left(1).toUpper() + name.mid(1); }

// The settings file as a JSON object; an empty object when it cannot be read.
Json readSettingsObject(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return Json::object();
  Json value = Json::parse(file.readAll().toStdString(), nullptr, false);
  return value.is_object() ? value : Json::object();
}

// ---- error hooks ----

Telemetry *hookTarget = nullptr;
// The handler that messageHook displaced: it still gets the messages, and the destructor puts it
// back.
QtMessageHandler previousHandler = nullptr;
// Set while this thread reports a message, since a critical message logged on the way would enter
// the hook again and recurse. Being per thread, it does not hold back reports from other threads.
thread_local bool inHook = false;

void messageHook(QtMsgType type, const QMessageLogContext &context, const QString &message) {
  if ((type == QtCriticalMsg || type == QtFatalMsg) && hookTarget != nullptr && !inHook) {
    inHook = true;
    Telemetry *target = hookTarget;
    // Qt fills in the function only when the message context is compiled in, so the stack is often
    // empty and at best one name.
    QString stack = context.function ? QString::fromUtf8(context.function) : QString();
    // error() reads members that belong to the target's thread. From any other thread the call is
    // queued to the target's event loop, with copies of the texts, because the context does not
    // outlive this call.
    if (QThread::currentThread() == target->thread()) {
      target->error(QString::fromLatin1(Telemetry::kToolkitError), message, stack);
    } else {
      QMetaObject::invokeMethod(
          target, [target, message, stack] { target->error(QString::fromLatin1(Telemetry::kToolkitError), message, stack); },
          Qt::QueuedConnection);
    }
    inHook = false;
  }
  if (previousHandler != nullptr) {
    previousHandler(type, context, message);
  } else {
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
  }
}

}  // namespace

Telemetry::Telemetry(QObject *parent) : QObject(parent) { load(); }

Telemetry::~Telemetry() {
  // An instance that never started, or whose place a later start() took, must leave the handler
  // alone.
  if (hookTarget != this) return;
  hookTarget = nullptr;
  qInstallMessageHandler(previousHandler);
  previousHandler = nullptr;
}

Telemetry &telemetry() {
  // Never deleted, so code that runs while statics are destroyed at exit can still use it; its
  // destructor does not run.
  static Telemetry *instance = new Telemetry;
  return *instance;
}

QString Telemetry::settingsFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + '/' +
         QString::fromLatin1(kBundleId) + QStringLiteral("/settings.json");
}

QString Telemetry::home() { return qEnvironmentVariable("HOME"); }

bool Telemetry::available() {
  if (!qEnvironmentVariableIsSet("KORVEL_TELEMETRY")) return true;
  // A variable that is set but empty, "0" or "true" turns reporting off.
  return qEnvironmentVariable("KORVEL_TELEMETRY") == QStringLiteral("1");
}

// The key's presence marks an answer, not its value: a refusal is stored as false and counts as
// asked.
bool Telemetry::asked() const { return settings_.contains("usage"); }
// Only the JSON value true is consent; a stored 1 or "true" is not.
bool Telemetry::usage() const { return member(settings_, "usage") == Json(true); }
bool Telemetry::crashes() const { return member(settings_, "crashes") == Json(true); }

QString Telemetry::installId() const {
  const Json &id = member(settings_, "install_id");
  return id.is_string() ? qtext(id.get<std::string>()) : QString();
}

void Telemetry::load() {
  Json file = readSettingsObject(settingsFile());
  // A part that is not an object becomes an empty one, which gives no consent or no endpoint.
  const Json &stored = member(file, "telemetry");
  settings_ = stored.is_object() ? stored : Json::object();
  const Json &analytics = member(file, "analytics");
  analytics_ = analytics.is_object() ? analytics : Json::object();
}

void Telemetry::save() {
  QString path = settingsFile();
  // The file is read again before writing, so that its other keys, "analytics" among them, are
  // carried over and only "telemetry" is replaced.
  Json file = readSettingsObject(path);
  file["telemetry"] = settings_;
  QDir().mkpath(QFileInfo(path).absolutePath());
  // QSaveFile writes beside the target and replaces it in commit(), so a failed write leaves the
  // former file as it was.
  QSaveFile out(path);
  QByteArray text = QByteArray::fromStdString(file.dump(2)) + '\n';
  if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit())
    qDebug().noquote() << "telemetry choice not saved: " + out.errorString();
}

void Telemetry::start() {
  if (!available()) return;
  hookTarget = this;
  QtMessageHandler previous = qInstallMessageHandler(messageHook);
  // On a second call the handler returned is messageHook itself; kept as the previous one, it
  // would make the hook call itself without end.
  if (previous != messageHook) previousHandler = previous;
  event(QStringLiteral("app_open"), Json{{"macos", utf8(systemVersion())}});
}

void Telemetry::uncaught(std::exception_ptr failure) {
  QString text;
  try {
    // Rethrowing is the way to reach the exception behind the pointer. A null pointer must not be
    // rethrown; it leaves the text empty, and the report is still made.
    if (failure) std::rethrow_exception(failure);
  } catch (const std::exception &e) {
    text = QString::fromUtf8(e.what());
  } catch (...) {
    text = QStringLiteral("unknown exception");
  }
  // The line logged afterwards is a warning, a level that messageHook does not report, so it adds
  // no second crash report.
  error(QString::fromLatin1(kUncaughtError), text);
  // The program's own reporting still takes place.
  qWarning().noquote() << "uncaught error: " + text;
}

bool Telemetry::allowed(const char *kind) const { return available() && member(settings_, kind) == Json(true); }

QString Telemetry::scrub(const QString &text, int limit) const { return scrubText(text, scrubNames_, home(), limit); }

void Telemetry::event(const QString &name, Json properties) {
  // The version is added by key, which needs an object; a "version" from the caller is
  // overwritten. The properties then travel as a string of JSON, not as a nested object.
  if (!properties.is_object()) properties = Json::object();
  properties["version"] = utf8(appVersion());
  send("usage", Json{{"type", "custom_event"},
                     {"event_name", utf8(name)},
                     {"pathname", utf8('/' + page_)},
                     {"properties", utf8(cut(qtext(compact(properties)), 2048))}});
}

void Telemetry::error(const QString &name, const QString &message, const QString &stack) {
  // scrub() keeps the end of a text that is too long, while cut() keeps its start.
  Json properties{{"message", utf8(scrub(message, 500))},
                  {"stack", utf8(scrub(stack, 2000))},
                  {"version", utf8(appVersion())}};
  send("crashes", Json{{"type", "error"},
                       {"event_name", utf8(cut(name, 256))},
                       {"pathname", utf8('/' + page_)},
                       {"properties", utf8(cut(qtext(compact(properties)), 4096))}});
}

void Telemetry::pageview(const QString &name) {
  // Noted for any name, because later events and errors carry it as their path; only the four
  // steps count as page views.
  page_ = name;
  static const QStringList pages{QStringLiteral("open"), QStringLiteral("frames"), QStringLiteral("adjust"),
                                 QStringLiteral("export")};
  if (!pages.contains(name)) return;
  send("usage", Json{{"type", "pageview"}, {"pathname", utf8('/' + name)}, {"page_title", utf8(capitalised(name))}});
}

void Telemetry::setConsent(bool crashes, bool usage) {
  settings_["usage"] = usage;
  settings_["crashes"] = crashes;
  if (usage || crashes) {
    // An existing id is kept while at least one consent remains. Refusing both erases it, so a
    // later consent starts with a new one.
    if (installId().isEmpty()) {
      quint8 bytes[8];
      for (quint8 &byte : bytes) byte = static_cast<quint8>(QRandomGenerator::system()->bounded(256));
      // Eight random bytes give sixteen hexadecimal digits; bytes 10 and 255 become "0aff".
      settings_["install_id"] = QByteArray(reinterpret_cast<const char *>(bytes), 8).toHex().toStdString();
    }
  } else {
    settings_.erase("install_id");
  }
  save();
  emit changed();
  // The new choices already apply here, so this event leaves only if usage was granted. The
  // current page is then reported too, as its first view may have come before the consent.
  event(QStringLiteral("consent"), Json{{"usage", usage}, {"crashes", crashes}});
  if (usage) pageview(page_);
}

void Telemetry::send(const char *kind, Json fields) {
  if (!allowed(kind)) return;
  Json body{{"site_id", member(analytics_, "site_id")},
            {"hostname", member(analytics_, "hostname")},
            {"pathname", "/"},
            {"user_id", installId().isEmpty() ? Json() : Json(utf8(installId()))},
            {"user_agent", utf8(reportUserAgent())},
            {"language", "en"}};
  // The caller's fields win over the defaults above, so "/" stands only for a report without a
  // path of its own.
  for (auto &[key, value] : fields.items()) body[key] = value;
  // Each caller must pass "type" as a string, since get() throws on anything else.
  QString type = qtext(member(fields, "type").get<std::string>());
  QByteArray text = QByteArray::fromStdString(compact(body));
  // Emitted before the endpoint is checked, so a listener also sees a body that is then not
  // posted.
  emit sending(text);

  // Captures by value, because the reply's handler keeps a copy after send() has returned.
  auto notSent = [this, type](const QString &failure) {
    qDebug().noquote() << "telemetry: not sent (" + failure + ")";
    emit reportFinished(type, failure);
  };
  const Json &endpoint = member(analytics_, "endpoint");
  QString base = endpoint.is_string() ? qtext(endpoint.get<std::string>()) : QString();
  while (base.endsWith('/')) base.chop(1);
  QUrl url(base + QStringLiteral("/api/track"));
  if (base.isEmpty()) return notSent(QStringLiteral("no analytics endpoint is set"));
  // Reports travel encrypted to a verified peer, or not at all.
  if (!url.isValid() || url.scheme() != QStringLiteral("https"))
    return notSent(QStringLiteral("the analytics endpoint is not an https address"));

  QNetworkRequest request(url);
  request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json; charset=utf-8"));
  request.setRawHeader("user-agent", reportUserAgent().toUtf8());
  request.setTransferTimeout(timeoutMs_);
  if (!trusted_.isEmpty()) {
    // The extra authorities go into a copy of the default configuration, which leaves other
    // connections unchanged.
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.addCaCertificates(trusted_);
    request.setSslConfiguration(ssl);
  }
  QNetworkReply *reply = client_.post(request, text);
  // With `this` as context the handler is dropped if the object goes first. The reply is still
  // emitting its signal here, hence deleteLater() and not delete.
  connect(reply, &QNetworkReply::finished, this, [this, reply, type, notSent] {
    reply->readAll();  // the answer is read and dropped
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) return notSent(reply->errorString());
    emit reportFinished(type, QString());
  });
}

}  // namespace korvel
