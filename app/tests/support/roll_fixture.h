// A roll model over the fake native library, with helpers that script the
// library's replies for opening and cutting a roll of a few raws.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <functional>
#include <string>
#include <vector>

#include "common/json.h"
#include "fake_native.h"
#include "native/korvel_error.h"
#include "roll/roll.h"
#include "telemetry/telemetry.h"
#include "test_env.h"
#include "written_frames.h"

namespace korvel::testing {

inline FakeNative &fake() { return *fake_native(); }

inline FakeReply replyOf(const Json &json) {
  FakeReply r;
  r.text = json.dump();
  return r;
}

// What an export of the frames `frames` notes in the record its request
// names, as the library notes each frame once its files are in place.
inline std::function<void(const std::vector<std::string> &)> notesWritten(std::vector<int> frames) {
  return [frames](const std::vector<std::string> &args) {
    const Json request = Json::parse(args.at(0));
    if (!request.contains("record")) return;
    QFile record(QString::fromStdString(request["record"].get<std::string>()));
    if (!record.open(QIODevice::Append)) return;
    for (int frame : frames) record.write(QByteArray::fromStdString(written_line(static_cast<std::size_t>(frame))));
  };
}

inline FakeReply failure(const std::string &message) {
  return replyOf(Json{{"ok", false}, {"error", message}});
}

// The box the fake library "finds" on raw i.
inline Json foundBox(int i) { return Json::array({(5 + i) / 100.0, 0.1, 0.95, 0.9, 0.0}); }

inline Json scansReply(const std::vector<std::string> &names, int w = 6000, int h = 4000) {
  Json scans = Json::array();
  for (std::size_t i = 0; i < names.size(); ++i)
    scans.push_back(Json{{"name", names[i]}, {"w", w}, {"h", h}, {"box", foundBox(static_cast<int>(i))}});
  return Json{{"ok", true}, {"left_out", Json::array()}, {"scans", scans}};
}

inline Json engineList() {
  return Json::array({Json{{"id", "quorix3"}, {"name", "Quorix 3"}, {"about", "Balanced"}, {"adjustable", true}},
                      Json{{"id", "quorix24"}, {"name", "Quorix 2.4"}, {"about", "Older"}, {"adjustable", false}}});
}

inline Json frameReply(const std::vector<int> &angles, const std::string &engine = "quorix3", bool adjustable = true) {
  Json frames = Json::array();
  for (int a : angles) frames.push_back(Json{{"rotate", a}});
  return Json{{"ok", true}, {"frames", frames}, {"engines", engineList()}, {"engine", engine}, {"adjustable", adjustable}};
}

class RollFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    fake().reset();
    folder = dir.path() + "/roll7";
    QDir().mkpath(folder);
    // Reports are allowed so tests can see them; no endpoint is set, so
    // nothing leaves the machine.
    telemetry().setConsent(true, true);
    QObject::connect(&telemetry(), &Telemetry::sending, &roll,
                     [this](const QByteArray &body) { reports.push_back(Json::parse(body.toStdString())); });
    reports.clear();
    // Each test starts with nothing kept from another's rolls.
    QDir(KeptEdits::place()).removeRecursively();
    // The library follows a roll folder moved while open, as long as a
    // roll is open there.
    fake().setDefault("pf_follow", replyOf(Json{{"ok", true}}));
  }
  void TearDown() override {
    settleNativeCalls();
    EXPECT_EQ(fake().outstanding(), 0);
    EXPECT_EQ(fake().badFrees(), 0);
  }

  // Both wait first for the calls already started (pictures of the roll on
  // screen), so the order in which workers end cannot change what follows.
  void open(const std::vector<std::string> &names, int w = 6000, int h = 4000) {
    settleNativeCalls();
    fake().script("pf_open", replyOf(scansReply(names, w, h)));
    await(roll.open(folder));
    ASSERT_TRUE(roll.isOpen()) << roll.error().value_or("").toStdString();
  }

  void cut(const std::vector<int> &angles, Step to = Step::Adjust) {
    settleNativeCalls();
    fake().script("pf_frame", replyOf(frameReply(angles)));
    await(roll.go(to));
    ASSERT_EQ(roll.step(), to) << roll.error().value_or("").toStdString();
  }

  // The reports of one event name, in order.
  std::vector<Json> reportsNamed(const std::string &name) const {
    std::vector<Json> found;
    for (const Json &r : reports)
      if (r.value("event_name", "") == name) found.push_back(r);
    return found;
  }
  // The files of kept edits in the state folder.
  static QStringList keptEditFiles() { return QDir(KeptEdits::place()).entryList({"*.json"}, QDir::Files); }
  static Json properties(const Json &report) { return Json::parse(report["properties"].get<std::string>()); }

  QTemporaryDir dir;
  QString folder;
  Roll roll;
  std::vector<Json> reports;
};

}  // namespace korvel::testing
