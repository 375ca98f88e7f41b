// A roll.json that another program changes while the window's save is
// written, as an editor may while a slow disk syncs the save's part: never
// replaced, and the window is told that it was changed.
#include <stdio.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/file_calls.h"
#include "roll_fixture.h"

using namespace korvel;
using namespace korvel::testing;

namespace {

constexpr char kEditors[] = "{\"the editor's\": true}";

// Each test puts the editor's text in place from inside the save's own sync, then checks that the
// save gave way and left that text alone.
class SessionChange : public RollFixture {
 protected:
  QString sessionPath() const { return folder + "/inversion/roll.json"; }

  // The next save's sync of its part is slow: `change` runs meanwhile.
  void whileTheSaveSyncs(const std::function<void()> &change) {
    const FileCalls &system = systemFileCalls();
    FileCalls calls = system;
    // The real sync runs first and its result is passed on, so the save sees a sync that worked
    // and has only the changed roll.json to refuse over. The hook stays installed until TearDown,
    // so `change` runs at every sync until then.
    calls.fdatasync = [&system, change](int fd) {
      const int synced = system.fdatasync(fd);
      change();
      return synced;
    };
    setFileCalls(calls);
  }
  void TearDown() override { setFileCalls(std::nullopt); }

  void expectRefusedAndKept() {
    EXPECT_EQ(roll.error(), "Could not save the session: roll.json was changed by another window or program since "
                            "this one read it, and was left as it is; take the roll over to see its edits, with yours "
                            "offered back (" +
                                sessionPath() + ")");
    EXPECT_EQ(roll.saveTrouble(), SaveTrouble::Changed);
    EXPECT_TRUE(roll.unsaved());
    EXPECT_EQ(readFile(sessionPath()), kEditors);
    // Hidden entries are listed too, so a temporary part left behind by the refused save would
    // show up here.
    EXPECT_EQ(QDir(folder + "/inversion").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"roll.json"});
  }
};

TEST_F(SessionChange, AFileWrittenInPlaceDuringTheSaveIsKept) {
  open({"a.dng"});
  roll.setAngle(2);
  roll.saveSession();
  ASSERT_FALSE(roll.error().has_value());
  // Hooked in only after the first save, which must succeed undisturbed so that the window has a
  // roll.json of its own to compare with. Writing truncates that same file, so its identity stays
  // and its content changes.
  whileTheSaveSyncs([this] { writeFile(sessionPath(), kEditors); });
  roll.setAngle(5);
  roll.saveSession();
  expectRefusedAndKept();
}

TEST_F(SessionChange, AFileRenamedOverDuringTheSaveIsKept) {
  open({"a.dng"});
  roll.setAngle(2);
  roll.saveSession();
  ASSERT_FALSE(roll.error().has_value());
  whileTheSaveSyncs([this] {
    // Written beside the session and renamed over it, so the path now leads to a different file,
    // unlike the write in place above.
    writeFile(folder + "/inversion/editor.tmp", kEditors);
    ::rename(QFile::encodeName(folder + "/inversion/editor.tmp").constData(),
             QFile::encodeName(sessionPath()).constData());
  });
  roll.setAngle(5);
  roll.saveSession();
  expectRefusedAndKept();
}

TEST_F(SessionChange, AFileMadeDuringTheFirstSaveIsKept) {
  open({"a.dng"});
  // Opening the roll must not have made a session: here the save starts with no file at the path,
  // and one appears before it ends.
  ASSERT_FALSE(QFile::exists(sessionPath()));
  whileTheSaveSyncs([this] { writeFile(sessionPath(), kEditors); });
  roll.setAngle(5);
  roll.saveSession();
  expectRefusedAndKept();
}

}  // namespace
