// Telemetry: consent, the settings file, the report bodies and their delivery
// to a local HTTPS server with a certificate made for the test.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>

#include "telemetry/telemetry.h"
#include "test_env.h"

using namespace korvel;
using namespace korvel::testing;

namespace {

// One HTTP request split at its blank line: `head` holds the request line and the headers without
// the final CRLF CRLF, `body` the bytes after it.
struct Request {
  QByteArray head;
  QByteArray body;
  // The request line reads "POST /api/track HTTP/1.1", so the second piece between spaces is the
  // path; value(1) gives an empty array when there is none.
  QByteArray path() const { return head.split(' ').value(1); }
  // Names match in any case, since both sides are lowered, but the value keeps its own. Splitting
  // at \n leaves a \r at the end of each line, which trimmed() removes along with the space after
  // the colon. A missing header gives an empty array.
  QByteArray header(const QByteArray &name) const {
    for (const QByteArray &line : head.split('\n'))
      if (line.toLower().startsWith(name.toLower() + ':')) return line.mid(name.size() + 1).trimmed();
    return {};
  }
};

// A loopback HTTPS server that records every request and answers 200, or
// never answers at all.
class HttpsServer {
 public:
  explicit HttpsServer(bool answers) : answers_(answers) {
    QString dir = folder_.path();
    QProcess openssl;
    openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", dir + "/key.pem", "-out",
                              dir + "/cert.pem", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                              "subjectAltName=IP:127.0.0.1"});
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
      throw std::runtime_error("openssl could not make the test certificate");
    certificate = QSslCertificate::fromPath(dir + "/cert.pem").value(0);
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setLocalCertificate(certificate);
    ssl.setPrivateKey(QSslKey(readFile(dir + "/key.pem"), QSsl::Rsa));
    ssl.setPeerVerifyMode(QSslSocket::VerifyNone);  // clients send no certificate
    server_.setSslConfiguration(ssl);
    // This signal comes once the TLS handshake is done, so the sockets that accept() takes are
    // already encrypted.
    QObject::connect(&server_, &QTcpServer::pendingConnectionAvailable, [this] { accept(); });
    // Port 0 lets the system pick a free port; url() asks the server for the one it got.
    if (!server_.listen(QHostAddress::LocalHost, 0)) throw std::runtime_error("cannot listen");
  }

  QString url() const { return QStringLiteral("https://127.0.0.1:%1/").arg(server_.serverPort()); }

  std::vector<Request> requests;
  QSslCertificate certificate;

 private:
  // One signal may stand for several waiting connections, so the loop runs until none is left.
  void accept() {
    while (QTcpSocket *socket = server_.nextPendingConnection()) {
      // One buffer for each connection, owned by the handler that captures it, because a request
      // may arrive over several readyRead signals.
      auto buffer = std::make_shared<QByteArray>();
      QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
        *buffer += socket->readAll();
        int end = buffer->indexOf("\r\n\r\n");
        if (end < 0) return;
        Request request{buffer->left(end), buffer->mid(end + 4)};
        // The head is complete but the body may not be: with a content-length of 500 and 200 bytes
        // here, nothing is recorded until a later read brings the rest. Without the header toInt()
        // gives 0, and the head alone completes the request.
        if (request.body.size() < request.header("content-length").toInt()) return;
        requests.push_back(request);
        // Emptied so that a further read on this connection does not record the same request
        // again.
        buffer->clear();
        if (answers_) {
          socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
          // Closes only after the pending bytes are written, so the answer is not lost.
          socket->disconnectFromHost();
        }
      });
    }
  }

  QTemporaryDir folder_;
  QSslServer server_;
  bool answers_;
};

// Replaces the whole file. Tests call it before they construct the Telemetry that is to find these
// settings.
void writeSettings(const Json &settings) {
  writeFile(Telemetry::settingsFile(), QByteArray::fromStdString(settings.dump(2)));
}

Json readSettings() { return Json::parse(readFile(Telemetry::settingsFile()).toStdString()); }

Json analytics(const QString &endpoint) {
  return Json{{"endpoint", endpoint.toStdString()}, {"hostname", "korvel.test"}, {"site_id", "0123456789ab"}};
}

// Each test starts without a settings file and with the switch unset, that is, with no consent
// answer and telemetry available.
class TelemetryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QFile::remove(Telemetry::settingsFile());
    qunsetenv("KORVEL_TELEMETRY");
  }
  // The environment belongs to the whole process, so a value set here would reach tests outside
  // this fixture too.
  void TearDown() override { qunsetenv("KORVEL_TELEMETRY"); }

  // The bodies a telemetry instance builds, parsed.
  static std::shared_ptr<std::vector<Json>> bodies(Telemetry &t) {
    // Shared by the caller and the connected handler, so the list stays valid whichever goes
    // first. Tests read it right after a call without running an event loop, so they also require
    // `sending` to be emitted within that call.
    auto seen = std::make_shared<std::vector<Json>>();
    QObject::connect(&t, &Telemetry::sending, [seen](const QByteArray &body) {
      seen->push_back(Json::parse(body.toStdString()));
    });
    return seen;
  }
  // The properties travel as a JSON text inside the JSON body, hence a second parse. It throws on
  // a text that was cut short.
  static Json properties(const Json &body) { return Json::parse(body["properties"].get<std::string>()); }
};

TEST_F(TelemetryTest, AvailableOnlyWhenTheSwitchIsUnsetOrOne) {
  // A null value stands for an unset variable, which differs from one set to an empty text. The
  // comparison is exact: "1 " with its trailing space does not count as "1".
  struct Case {
    const char *value;
    bool available;
  } cases[] = {{nullptr, true}, {"1", true}, {"0", false}, {"", false}, {"yes", false}, {"1 ", false}};
  for (const Case &c : cases) {
    if (c.value) qputenv("KORVEL_TELEMETRY", c.value);
    else qunsetenv("KORVEL_TELEMETRY");
    EXPECT_EQ(Telemetry::available(), c.available) << (c.value ? c.value : "unset");
  }
}

TEST_F(TelemetryTest, ConsentIsStoredBesideTheOtherSettings) {
  // A null "telemetry" entry counts as not asked; the other two keys must survive the rewrite
  // unchanged.
  writeSettings(Json{{"theme", "dark"}, {"telemetry", nullptr}, {"z", Json::array({1, 2})}});
  Telemetry t;
  EXPECT_FALSE(t.asked());
  QSignalSpy changed(&t, &Telemetry::changed);
  t.setConsent(true, false);
  EXPECT_EQ(changed.count(), 1);
  EXPECT_TRUE(t.asked());
  EXPECT_TRUE(t.crashes());
  EXPECT_FALSE(t.usage());
  Json file = readSettings();
  EXPECT_EQ(file["theme"], "dark");
  EXPECT_EQ(file["z"], Json::array({1, 2}));
  std::string id = file["telemetry"]["install_id"];
  EXPECT_EQ(id.size(), 16u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);

  t.setConsent(true, true);  // the id stays
  EXPECT_EQ(readSettings()["telemetry"]["install_id"], id);
  t.setConsent(false, false);  // "No thanks" forgets it
  Json off = readSettings()["telemetry"];
  // Comparing the whole object also proves that no install_id is left in it.
  EXPECT_EQ(off, (Json{{"usage", false}, {"crashes", false}}));
  t.setConsent(false, true);
  EXPECT_NE(readSettings()["telemetry"]["install_id"], id);

  Telemetry reread;  // the answer is remembered
  EXPECT_TRUE(reread.asked());
  EXPECT_TRUE(reread.usage());
}

TEST_F(TelemetryTest, AnUnreadableSettingsFileCountsAsNoAnswer) {
  writeFile(Telemetry::settingsFile(), "{broken");
  Telemetry t;
  EXPECT_FALSE(t.asked());
  t.setConsent(true, true);
  // readSettings() would throw if the broken text were still there, so this also shows that the
  // file was replaced by valid JSON.
  EXPECT_TRUE(readSettings()["telemetry"]["usage"]);
}

TEST_F(TelemetryTest, NothingIsReportedBeforeTheAnswerOrWhenSwitchedOff) {
  Telemetry t;
  auto seen = bodies(t);
  t.start();
  t.event("open_done");
  t.error("OpenFailed", "x");
  EXPECT_TRUE(seen->empty());

  // Full consent is stored here, so only the switch can account for the silence below.
  writeSettings(Json{{"telemetry", Json{{"usage", true}, {"crashes", true}, {"install_id", "00112233aabbccdd"}}}});
  qputenv("KORVEL_TELEMETRY", "0");
  Telemetry off;
  auto offSeen = bodies(off);
  off.event("open_done");
  off.error("OpenFailed", "x");
  off.pageview("frames");
  EXPECT_TRUE(offSeen->empty());
}

TEST_F(TelemetryTest, UsageOnSendsConsentThenThePageAndUsageOffSendsNeither) {
  Telemetry t;
  auto seen = bodies(t);
  // Not sent, as there is no consent yet, but the page is remembered: it is the one reported when
  // usage is turned on below.
  t.pageview("adjust");
  t.setConsent(true, false);
  EXPECT_TRUE(seen->empty());
  t.setConsent(true, true);
  ASSERT_EQ(seen->size(), 2u);
  EXPECT_EQ((*seen)[0]["event_name"], "consent");
  EXPECT_EQ(properties((*seen)[0]), (Json{{"usage", true}, {"crashes", true}, {"version", "0.1.0"}}));
  EXPECT_EQ((*seen)[1]["type"], "pageview");
  EXPECT_EQ((*seen)[1]["pathname"], "/adjust");
  EXPECT_EQ((*seen)[1]["page_title"], "Adjust");
}

TEST_F(TelemetryTest, ReportsReachTheServerWithTheirKeysInOrder) {
  HttpsServer server(true);
  // The url already ends in a slash, so the endpoint ends in three; the request path must still be
  // exactly /api/track.
  writeSettings(Json{{"analytics", analytics(server.url() + "//")}});
  Telemetry t;
  // The certificate is self-signed, so the connection would be refused without this. It has to
  // come before setConsent(), which starts the sending.
  t.addTrustedCertificates({server.certificate});
  std::vector<QString> failures;
  QObject::connect(&t, &Telemetry::reportFinished, [&](const QString &, const QString &f) { failures.push_back(f); });
  t.setConsent(true, true);
  // Two reports are due, the consent event and the page view; an empty failure text means
  // delivered.
  ASSERT_TRUE(waitUntil([&] { return failures.size() == 2; }));
  EXPECT_EQ(failures, (std::vector<QString>{"", ""}));
  ASSERT_EQ(server.requests.size(), 2u);

  const Request *consent = nullptr;
  // The consent event is found by its content, so the test does not depend on which report arrives
  // first.
  for (const Request &r : server.requests)
    if (r.body.contains("custom_event")) consent = &r;
  ASSERT_NE(consent, nullptr);
  EXPECT_TRUE(consent->head.startsWith("POST /api/track HTTP/1.1"));
  EXPECT_EQ(consent->header("content-type"), "application/json; charset=utf-8");
  EXPECT_TRUE(consent->header("user-agent").startsWith("Mozilla/5.0 (X11; Linux "));
  EXPECT_TRUE(consent->header("user-agent").endsWith("KorvelInvert/0.1.0"));
  Json body = Json::parse(consent->body.toStdString());
  std::vector<std::string> keys;
  // This relies on Json keeping the order of the text: sorted by name, event_name would come first
  // instead of site_id.
  for (auto &[key, value] : body.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"site_id", "hostname", "pathname", "user_id", "user_agent", "language",
                                            "type", "event_name", "properties"}));
  EXPECT_EQ(body["site_id"], "0123456789ab");
  EXPECT_EQ(body["hostname"], "korvel.test");
  EXPECT_EQ(body["user_id"], t.installId().toStdString());
  EXPECT_EQ(body["language"], "en");
  EXPECT_EQ(body["pathname"], "/open");
}

TEST_F(TelemetryTest, AServerThatNeverAnswersTimesOutWithoutBlocking) {
  HttpsServer server(false);
  writeSettings(Json{{"analytics", analytics(server.url())},
                     {"telemetry", Json{{"usage", true}, {"crashes", false}, {"install_id", "00112233aabbccdd"}}}});
  Telemetry t;
  t.addTrustedCertificates({server.certificate});
  t.setTimeout(300);
  QString failure;
  bool finished = false;
  QObject::connect(&t, &Telemetry::reportFinished, [&](const QString &, const QString &f) {
    failure = f;
    finished = true;
  });
  t.event("app_open");
  EXPECT_FALSE(finished);  // the call returned before anything was sent
  ASSERT_TRUE(waitUntil([&] { return finished; }));
  EXPECT_EQ(server.requests.size(), 1u);  // it arrived, but no answer came
  EXPECT_FALSE(failure.isEmpty());
}

TEST_F(TelemetryTest, OnlyHttpsEndpointsAreUsed) {
  writeSettings(Json{{"analytics", analytics("http://127.0.0.1:9/")},
                     {"telemetry", Json{{"usage", true}, {"crashes", true}, {"install_id", "00112233aabbccdd"}}}});
  Telemetry t;
  QString failure;
  QObject::connect(&t, &Telemetry::reportFinished, [&](const QString &, const QString &f) { failure = f; });
  t.event("app_open");
  // Checked without waiting: the refusal is reported before event() returns.
  EXPECT_EQ(failure, "the analytics endpoint is not an https address");
}

TEST_F(TelemetryTest, CrashReportsAreScrubbedAndCut) {
  writeSettings(Json{{"telemetry", Json{{"usage", false}, {"crashes", true}, {"install_id", "00112233aabbccdd"}}}});
  Telemetry t;
  auto seen = bodies(t);
  // The names overlap: replacing r1_001 first would turn r1_001.dng into <raw>.dng, while the
  // message must end in <raw> alone. In the stack only the bare name matches, so .tif stays.
  t.setScrubNames({"/Users/me/Film/r1", "r1_001.dng", "r1_001"});
  t.error(QString(300, 'N'), "cannot read /Users/me/Film/r1/r1_001.dng", "at r1_001.tif");
  ASSERT_EQ(seen->size(), 1u);
  EXPECT_EQ((*seen)[0]["event_name"].get<std::string>().size(), 256u);
  Json props = properties((*seen)[0]);
  EXPECT_EQ(props["message"], "cannot read <folder>/<raw>");
  EXPECT_EQ(props["stack"], "at <raw>.tif");
  t.event("open_done");  // usage is off
  EXPECT_EQ(seen->size(), 1u);
}

TEST_F(TelemetryTest, EventPropertiesAreCutEvenIntoInvalidJson) {
  writeSettings(Json{{"telemetry", Json{{"usage", true}, {"crashes", false}, {"install_id", "00112233aabbccdd"}}}});
  Telemetry t;
  auto seen = bodies(t);
  // As compact JSON this is 3011 characters, 3000 and 11 around them. Cut to 2048 it loses its
  // closing quote and brace, while the body around it stays valid, since bodies() parses it.
  t.event("big", Json{{"text", std::string(3000, 'x')}});
  ASSERT_EQ(seen->size(), 1u);
  std::string text = (*seen)[0]["properties"];
  EXPECT_EQ(text.size(), 2048u);
  // With exceptions turned off, parse() returns a discarded value for invalid text instead of
  // throwing.
  EXPECT_TRUE(Json::parse(text, nullptr, false).is_discarded());
}

TEST_F(TelemetryTest, PageViewsOnlyForTheFourSteps) {
  writeSettings(Json{{"telemetry", Json{{"usage", true}, {"crashes", false}, {"install_id", "00112233aabbccdd"}}}});
  Telemetry t;
  auto seen = bodies(t);
  t.pageview("settings");
  EXPECT_TRUE(seen->empty());
  // The page is still remembered, though no view of it is reported.
  EXPECT_EQ(t.page(), "settings");
  t.pageview("export");
  ASSERT_EQ(seen->size(), 1u);
  EXPECT_EQ((*seen)[0]["page_title"], "Export");
}

TEST_F(TelemetryTest, TheToolkitsErrorsAreReportedOnceHooked) {
  writeSettings(Json{{"telemetry", Json{{"usage", true}, {"crashes", true}, {"install_id", "00112233aabbccdd"}}}});
  Telemetry t;
  auto seen = bodies(t);
  t.start();
  ASSERT_EQ(seen->size(), 1u);
  EXPECT_EQ((*seen)[0]["event_name"], "app_open");
  qCritical("a widget failed in %s", "/Users/me/x");
  ASSERT_EQ(seen->size(), 2u);
  EXPECT_EQ((*seen)[1]["event_name"], Telemetry::kToolkitError);
  // The path stays in the message because this test sets no names to scrub.
  EXPECT_EQ(properties((*seen)[1])["message"], "a widget failed in /Users/me/x");
  // Hands over an exception without throwing it, as a handler would pass on one it had caught.
  t.uncaught(std::make_exception_ptr(std::runtime_error("bad reply")));
  ASSERT_EQ(seen->size(), 3u);
  EXPECT_EQ((*seen)[2]["event_name"], Telemetry::kUncaughtError);
}

}  // namespace
