// The end of the program's use of the native library: a call counts as
// inside the library until the library returns, on its worker, even while
// its outcome still waits for the interface thread; the end waits for such
// calls, then closes the library and lets this instance's work folder go.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QElapsedTimer>
#include <QThread>

#include "fake_native.h"
#include "native/folders.h"
#include "native/native.h"
#include "test_env.h"

using namespace korvel;
using korvel::testing::settleNativeCalls;
using korvel::testing::waitUntil;

namespace {

TEST(EndOfCalls, ACallLeavesTheLibraryBeforeItsOutcomeIsHandedOver) {
  fake_native()->reset();
  settleNativeCalls();
  FakeReply held;
  held.text = R"({"ok":true})";
  held.hold = true;
  fake_native()->script("pf_set_colour_lock", held);
  QFuture<Json> call = native::setColourLock(true);
  ASSERT_TRUE(waitUntil([] { return fake_native()->held("pf_set_colour_lock") == 1; }));
  EXPECT_EQ(native::callsInLibrary(), 1);
  EXPECT_EQ(native::callsInFlight(), 1);
  fake_native()->release("pf_set_colour_lock");
  // Looked at without running the event loop, as the end of a session may:
  // the worker's own count goes, the handing over still waits.
  QElapsedTimer clock;
  clock.start();
  while (native::callsInLibrary() != 0 && clock.elapsed() < 60000) QThread::yieldCurrentThread();
  ASSERT_EQ(native::callsInLibrary(), 0);
  EXPECT_EQ(native::callsInFlight(), 1);
  EXPECT_FALSE(call.isFinished());
  settleNativeCalls();
  EXPECT_EQ(native::callsInFlight(), 0);
}

TEST(EndOfCalls, TheEndClosesTheLibraryAndLetsTheWorkFolderGo) {
  fake_native()->reset();
  settleNativeCalls();
  FakeReply closed, unlocked;
  fake_native()->setDefault("pf_close", closed);
  unlocked.text = R"({"ok":true})";
  fake_native()->script("pf_set_colour_lock", unlocked);
  korvel::testing::await(native::setColourLock(false));  // the library is loaded
  settleNativeCalls();
  QString work = native::workDir();
  ASSERT_TRUE(QFileInfo(work).isDir());
  native::finish(0);  // nothing runs: it returns at once
  EXPECT_EQ(fake_native()->count("pf_close"), 1);
  // The next use makes a folder of its own.
  EXPECT_NE(native::workDir(), work);
}

}  // namespace
