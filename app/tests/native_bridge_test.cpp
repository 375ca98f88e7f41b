// The bridge against the fake native library: where calls run, how results,
// progress and failures arrive, and that every text and block is given back.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <thread>

#include "fake_native.h"
#include "native/folders.h"
#include "native/korvel_error.h"
#include "native/native.h"
#include "test_env.h"

using namespace korvel;
using korvel::testing::await;
using korvel::testing::drainEvents;
using korvel::testing::settleNativeCalls;

namespace {

FakeNative &fake() { return *fake_native(); }

FakeReply reply(const std::string &text) {
  FakeReply r;
  r.text = text;
  return r;
}

// Each test starts from an emptied fake, so scripted replies and recorded calls do not carry over
// from one test to the next.
class NativeBridge : public ::testing::Test {
 protected:
  void SetUp() override { fake().reset(); }
  void TearDown() override {
    // The counts below are read only once the calls have settled, since one still running could
    // yet hold a text or block it has to give back.
    settleNativeCalls();
    // Every text and block the library handed out was given back, once.
    EXPECT_EQ(fake().outstanding(), 0);
    EXPECT_EQ(fake().badFrees(), 0);
  }
};

TEST_F(NativeBridge, OpenRunsOnAWorkerAndPassesTheThreeFolders) {
  fake().script("pf_open",
                reply(R"({"ok":true,"left_out":[],"scans":[{"name":"a.dng","w":6,"h":4,"box":[0,0,1,1,0]}]})"));
  // \xC3\xB8 are the two UTF-8 bytes of one letter, so the path holds two letters outside ASCII as
  // well as spaces.
  QString folder = QString::fromUtf8("/tmp/Fïlm rolls/r\xC3\xB8ll 1");
  Json result = await(native::openFolder(folder));
  EXPECT_EQ(result["scans"][0]["name"], "a.dng");

  auto calls = fake().calls("pf_open");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_NE(calls[0].thread, std::this_thread::get_id());
  EXPECT_EQ(calls[0].args[0], native::resourcesDir().toStdString());
  EXPECT_EQ(calls[0].args[1], native::workDir().toStdString());
  EXPECT_EQ(calls[0].args[2], folder.toUtf8().toStdString());  // non-ASCII arrives as UTF-8
  EXPECT_TRUE(QDir(native::workDir()).exists());
}

TEST_F(NativeBridge, ProgressArrivesInOrderOnTheInterfaceThreadBeforeTheResult) {
  FakeReply r = reply(R"({"ok":true,"frames":[]})");
  r.progress = {{"Reading", 0.1}, {"Framing", 0.5}, {"Done", 1.0}};
  r.progressThreads = 1;  // from a thread of the library's own
  fake().script("pf_frame", r);

  QStringList seen;
  QThread *interface = QThread::currentThread();
  bool onInterface = true;
  // The callback changes seen and onInterface without a lock, which is sound only if it runs on
  // the thread that reads them below.
  auto future = native::frame({{0.1, 0.2, 0.9, 0.8, 1.5}}, "quorix3", [&](const QString &step, double fraction) {
    onInterface = onInterface && QThread::currentThread() == interface;
    // QString::number writes 1.0 as "1", hence "Done@1" in the expected text.
    seen << step + '@' + QString::number(fraction);
  });
  // The result goes into the same list as the steps, so one comparison covers both the order of
  // the steps and their place before the result.
  future.then([&](Json) { seen << "result"; });
  await(future);
  // A step delivered too late would be run here and land after "result", failing the comparison.
  drainEvents();
  EXPECT_TRUE(onInterface);
  EXPECT_EQ(seen.join(' '), "Reading@0.1 Framing@0.5 Done@1 result");
  EXPECT_EQ(fake().calls("pf_frame")[0].args[0], "[[0.1,0.2,0.9,0.8,1.5]]");
  EXPECT_EQ(fake().calls("pf_frame")[0].args[1], "quorix3");
}

TEST_F(NativeBridge, ProgressFromSeveralThreadsIsAllDeliveredAndFreed) {
  FakeReply r = reply(R"({"ok":true,"engine":"quorix24","adjustable":false})");
  r.progress = {{"a", 0.25}, {"b", 0.5}, {"c", 0.75}};
  r.progressThreads = 4;
  fake().script("pf_set_engine", r);
  int delivered = 0;
  Json result = await(native::setEngine("quorix24", [&](const QString &, double) { ++delivered; }));
  EXPECT_EQ(result["engine"], "quorix24");
  // Each of the 4 threads reports all 3 steps, so 4 × 3 = 12 deliveries; the steps are not merged
  // or dropped when they come close together.
  EXPECT_EQ(delivered, 12);
}

TEST_F(NativeBridge, ProgressAfterTheCallIsFreedButNotDelivered) {
  FakeReply r = reply(R"({"ok":true})");
  r.progress = {{"one", 0.5}};
  fake().script("pf_export", r);
  int delivered = 0;
  await(native::exportFrames(Json{{"out", "/x"}}, [&](const QString &, double) { ++delivered; }));
  drainEvents();
  ASSERT_EQ(delivered, 1);
  // A library that calls back after returning: the text is still given back.
  ProgressCallback late = fake().lastCallback();
  ASSERT_NE(late, nullptr);
  // The thread is joined before the events are drained, so a delivery queued by the late call
  // would be run and counted by the check below. TearDown sees whether its text came back.
  std::thread([&] { late(fake().newText("late"), 0.9); }).join();
  drainEvents();
  EXPECT_EQ(delivered, 1);
}

// Only the boolean true counts as success: the text "true" is a failure. A failure without an
// error text, be it absent or null, gets the message "failed"; any other error text is passed on
// unchanged.
TEST_F(NativeBridge, FailureRepliesBecomeKorvelErrors) {
  struct Case {
    const char *reply;
    const char *message;
  } cases[] = {{R"({"ok":false})", "failed"},
               {R"({"ok":"true"})", "failed"},
               {R"({"ok":false,"error":null})", "failed"},
               {R"({"ok":false,"error":"no roll open"})", "no roll open"},
               {R"({"error":"the frames are not placed yet","ok":false})", "the frames are not placed yet"}};
  for (const Case &c : cases) {
    fake().script("pf_set_colour_lock", reply(c.reply));
    try {
      await(native::setColourLock(true));
      ADD_FAILURE() << c.reply << " succeeded";
    } catch (const KorvelError &e) {
      EXPECT_EQ(e.message(), c.message) << c.reply;
    }
  }
}

// "[1,2]" is valid JSON but no object, and it faults just as unreadable or empty text does. The
// type is NativeFault and not the KorvelError of a failed call, so the two can be told apart.
TEST_F(NativeBridge, AReplyThatIsNoObjectIsAProgrammingFault) {
  for (const char *text : {"[1,2]", "not json", ""}) {
    fake().script("pf_pick_neutral", reply(text));
    auto future = native::pickNeutral(2, Json::object(), 0.5, 0.25);
    EXPECT_THROW(await(future), NativeFault) << text;
  }
  auto call = fake().calls("pf_pick_neutral").back();
  EXPECT_EQ(call.args[0], "2");
  EXPECT_EQ(call.args[1], "{}");
  EXPECT_EQ(call.args[2], "0.5");
  EXPECT_EQ(call.args[3], "0.25");
}

TEST_F(NativeBridge, PreviewBytesAreCopiedAndGivenBack) {
  FakeReply r;
  // The length is given because the data hold a zero byte: without it the string would end there,
  // after six bytes, and a bridge that cut the block short would go unnoticed.
  r.bytes = std::string("\xFF\xD8jpeg\0data", 10);
  fake().script("pf_preview", r);
  QByteArray bytes = await(native::preview(3, Json{{"red", 50}}, 1600));
  EXPECT_EQ(bytes, QByteArray("\xFF\xD8jpeg\0data", 10));
  auto call = fake().calls("pf_preview")[0];
  EXPECT_EQ(call.args, (std::vector<std::string>{"3", R"({"red":50})", "1600"}));
  EXPECT_NE(call.thread, std::this_thread::get_id());
}

TEST_F(NativeBridge, NullBytesFailWithTheCallingThreadsLastError) {
  FakeReply r;
  r.nullBytes = true;
  r.lastError = "no roll open";
  fake().script("pf_scan_preview", r);
  try {
    await(native::scanPreview(0, 600));
    ADD_FAILURE() << "no failure";
  } catch (const KorvelError &e) {
    EXPECT_EQ(e.message(), "no roll open");
  }
  // No last error is set this time. The message must then be empty, neither the one left by the
  // call before nor the "failed" of the JSON replies.
  FakeReply empty;
  empty.nullBytes = true;
  fake().script("pf_preview", empty);
  try {
    await(native::preview(0, Json::object(), 100));
    ADD_FAILURE() << "no failure";
  } catch (const KorvelError &e) {
    EXPECT_EQ(e.message(), "");
  }
}

TEST_F(NativeBridge, CallsRunAtTheSameTimeWithoutBlockingTheInterface) {
  FakeReply held;
  held.bytes = "x";
  held.hold = true;
  // A default reply serves all four calls, and each stays inside the library until it is released.
  fake().setDefault("pf_preview", held);
  std::vector<QFuture<QByteArray>> futures;
  for (int i = 0; i < 4; ++i) futures.push_back(native::preview(i, Json::object(), 200));
  // All four wait inside the library at once while this thread runs on.
  ASSERT_TRUE(korvel::testing::waitUntil([] { return fake().held("pf_preview") == 4; }));
  // The futures are checked before the release, while none of them can have a result.
  for (auto &f : futures) EXPECT_FALSE(f.isFinished());
  fake().release("pf_preview", 4);
  for (auto &f : futures) EXPECT_EQ(await(f), QByteArray("x"));
}

TEST_F(NativeBridge, MissingResourcesFailBeforeTheLibraryIsCalled) {
  QByteArray saved = qgetenv("KORVEL_RESOURCES");
  QString empty = korvel::testing::testHome() + "/no-resources";
  // The folder exists but is empty, so the failure is about the oem folder it lacks and not about
  // a wrong path.
  QDir().mkpath(empty);
  qputenv("KORVEL_RESOURCES", empty.toUtf8());
  try {
    await(native::openFolder("/tmp/roll"));
    ADD_FAILURE() << "no failure";
  } catch (const KorvelError &e) {
    EXPECT_EQ(e.message(), "The colour engine resources are missing from the app: " + empty +
                               " holds no oem folder. Run make build in the source folder, which copies them beside "
                               "the program.");
  }
  // The environment belongs to the whole process, so later tests would look for their resources in
  // the empty folder if this were not put back.
  qputenv("KORVEL_RESOURCES", saved);
  EXPECT_EQ(fake().count("pf_open"), 0);
}

TEST_F(NativeBridge, CloseRunsOnTheCallingThreadAndTwiceDoesNoHarm) {
  fake().script("pf_set_colour_lock", reply(R"({"ok":true,"colour":null})"));
  await(native::setColourLock(false));  // the library is loaded by its first use
  native::close();
  native::close();
  auto calls = fake().calls("pf_close");
  // Both closes reach the library: the bridge does not hold back the second one.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].thread, std::this_thread::get_id());
}

TEST_F(NativeBridge, ClearWorkDeletesFilesAndKeepsFolders) {
  QString work = native::workDir();
  // The instance's own folder under the user's cache, the same at every call.
  EXPECT_EQ(QFileInfo(work).absolutePath(), korvel::testing::testHome() + "/.cache/korvel-invert/work");
  EXPECT_EQ(native::workDir(), work);
  korvel::testing::writeFile(work + "/a.tmp", "a");
  korvel::testing::writeFile(work + "/.b", "b");
  korvel::testing::writeFile(work + "/sub/c.tmp", "c");
  native::clearWork();
  EXPECT_FALSE(QFile::exists(work + "/a.tmp"));
  EXPECT_FALSE(QFile::exists(work + "/.b"));
  // Only files directly in the work folder go, hidden ones such as .b included; what lies in a
  // subfolder is left alone.
  EXPECT_TRUE(QFile::exists(work + "/sub/c.tmp"));
}

}  // namespace
