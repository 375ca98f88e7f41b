// The session file: when it is written, its exact form, and how it is read
// back, including files that are partly or wholly unreadable.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <functional>

#include "common/replace_file.h"
#include "failing_file_calls.h"
#include "roll_fixture.h"

using namespace korvel;
using namespace korvel::testing;

namespace {

class Session : public RollFixture {
 protected:
  QString sessionPath() const { return folder + "/inversion/roll.json"; }
  void writeSession(const QByteArray &text) { writeFile(sessionPath(), text); }
  QStringList keptFiles() const {
    return QDir(folder + "/inversion").entryList({"roll-kept-*.json"}, QDir::Files);
  }
  // Everything in the session folder, hidden files too, sorted by name.
  QStringList inversionEntries() const {
    return QDir(folder + "/inversion")
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  }
  double savedAngle() const { return Json::parse(readFile(sessionPath()).toStdString())["frames"][0]["box"][4]; }
};

TEST_F(Session, LookingWithoutChangingWritesNothing) {
  open({"a.dng", "b.dng"});
  cut({0, 90});  // the native library's own upright angles change nothing
  roll.select(1);
  roll.saveSession();
  EXPECT_FALSE(QFile::exists(sessionPath()));
}

// A roll-wide choice is the user's work as much as a frame's edit: made
// alone on a roll with no session yet, it is saved.
TEST_F(Session, ARollWideChoiceAloneIsSaved) {
  open({"a.dng"});
  roll.toggleFormat("jpeg");
  roll.saveSession();
  ASSERT_TRUE(QFile::exists(sessionPath()));
  EXPECT_EQ(Json::parse(readFile(sessionPath()).toStdString())["formats"], Json::array({"jpeg", "tiff"}));
}

TEST_F(Session, AChangeIsSavedAfterTheDelayOnce) {
  open({"a.dng", "b.dng"});
  for (int i = 0; i < 5; ++i) roll.setAngle(i + 1);
  EXPECT_TRUE(roll.savePending());
  EXPECT_FALSE(QFile::exists(sessionPath()));
  ASSERT_TRUE(waitUntil([&] { return QFile::exists(sessionPath()); }));
  EXPECT_FALSE(roll.savePending());
  EXPECT_EQ(inversionEntries(), QStringList{"roll.json"});  // no temporary file is left
  Json saved = Json::parse(readFile(sessionPath()).toStdString());
  EXPECT_EQ(saved["frames"][0]["box"][4], 5.0);
}

TEST_F(Session, AChangeUndoneBeforeTheSaveWritesNothing) {
  open({"a.dng"});
  Box found = roll.boxes()[0];
  roll.setBox(0, found.withAngle(3));
  roll.setBox(0, found);
  roll.saveSession();
  EXPECT_FALSE(QFile::exists(sessionPath()));
}

TEST_F(Session, FileHasItsExactForm) {
  open({"a.dng", "b.dng"});
  cut({0, 90});
  roll.setBox(0, Box({0.1, 0.2, 0.9, 1.0}, -1.5));
  roll.select(1);
  roll.stepSlider("cr", 2);
  roll.toggleChecked(1);
  roll.toggleFormat("jpeg");
  roll.saveSession();
  QByteArray expected = R"({
  "version": 1,
  "engine": "quorix3",
  "colour_lock": false,
  "sharpen": "off",
  "formats": [
    "jpeg",
    "tiff"
  ],
  "frames": [
    {
      "raw": "a.dng",
      "box": [
        0.1,
        0.2,
        0.9,
        1.0,
        -1.5
      ],
      "edit": {
        "rotate": 0
      },
      "upright": 0
    },
    {
      "raw": "b.dng",
      "box": [
        0.06,
        0.1,
        0.95,
        0.9,
        0.0
      ],
      "edit": {
        "clicks": {
          "cr": 2
        },
        "rotate": 90
      },
      "upright": 90,
      "skip": true
    }
  ]
})";
  EXPECT_EQ(readFile(sessionPath()), expected);
}

TEST_F(Session, ReopeningRestoresTheWork) {
  open({"a.dng", "b.dng", "c.dng"});
  cut({0, 90, 180});
  roll.select(2);
  roll.stepSlider("sat", -2);
  roll.setBox(0, Box({0.2, 0.2, 0.8, 0.8}, 3.25));
  roll.toggleChecked(1);
  roll.setSharpen("low");
  roll.setExportDir(folder + "/prints");
  roll.saveSession();
  QByteArray text = readFile(sessionPath());
  roll.dispose();  // the window that made the edits has ended, and let the roll go

  Roll again;
  fake().script("pf_open", replyOf(scansReply({"a.dng", "b.dng", "c.dng"})));
  await(again.open(folder));
  EXPECT_EQ(again.notice(), "Restored the saved edits of frames 1, 2 and 3");
  EXPECT_FALSE(again.heldElsewhere());
  EXPECT_EQ(again.boxes()[0], Box({0.2, 0.2, 0.8, 0.8}, 3.25));
  EXPECT_EQ(again.checked(), (std::set<int>{0, 2}));
  EXPECT_EQ(again.upright(), (std::vector<int>{0, 90, 180}));
  EXPECT_EQ(again.edits()[2]["sat"], -2);
  EXPECT_EQ(again.sharpen(), "low");
  EXPECT_EQ(again.exportDir(), folder + "/prints");
  // Restoring writes nothing by itself.
  again.saveSession();
  EXPECT_EQ(readFile(sessionPath()), text);
}

TEST_F(Session, OnlyMatchingFramesAreRestored) {
  writeSession(R"({"version":1,"engine":"quorix24","formats":["jpeg"],"frames":[
    {"raw":"gone.dng","box":[0,0,1,1,0]},
    {"raw":"b.dng","box":[0.3,0.3,0.6,0.6,1.0],"upright":90.7}]})");
  open({"a.dng", "b.dng"});
  EXPECT_EQ(roll.notice(), "Restored the saved edits of frame 2");
  EXPECT_EQ(roll.boxes()[0], roll.scans()[0].box);
  EXPECT_EQ(roll.boxes()[1], Box({0.3, 0.3, 0.6, 0.6}, 1.0));
  EXPECT_EQ(roll.upright(), (std::vector<int>{0, 90}));
  EXPECT_EQ(roll.edits()[1], Edit::upright(90));
  EXPECT_EQ(roll.engine(), "quorix24");
  EXPECT_EQ(roll.formats(), QStringList{"jpeg"});
}

// The files left out of the roll are told after what the restore says,
// whatever it says: none of its notices replaces the note.
TEST_F(Session, TheFilesLeftOutAreToldAfterTheRestore) {
  const QString leftOut = "1 file was left out of the roll, not being a raw: notes.txt";
  struct Case {
    QByteArray session;
    QString told;
  } cases[] = {{R"({"frames":[{"raw":"a.dng","box":[0.2,0.2,0.8,0.8,0]}]})", "Restored the saved edits of frame 1. "},
               {"{", "The saved session could not be read (not JSON): starting fresh; it was kept as inversion/"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.session.constData());
    QDir(folder + "/inversion").removeRecursively();
    writeSession(c.session);
    Json reply = scansReply({"a.dng"});
    reply["left_out"] = Json::array({"a.jpg", "notes.txt"});
    Roll fresh;
    fake().script("pf_open", replyOf(reply));
    await(fresh.open(folder));
    const QString notice = fresh.notice().value_or("");
    EXPECT_TRUE(notice.startsWith(c.told)) << notice.toStdString();
    EXPECT_TRUE(notice.endsWith(". " + leftOut)) << notice.toStdString();
    fresh.dispose();
  }
}

TEST_F(Session, AFileWithoutFormatsRestoresTiff) {
  roll.toggleFormat("jpeg");
  roll.toggleFormat("tiff");
  writeSession(R"({"frames":[{"raw":"a.dng","box":[0.1,0.1,0.9,0.9]}]})");
  open({"a.dng"});
  EXPECT_EQ(roll.formats(), QStringList{"tiff"});
  EXPECT_TRUE(roll.upright().empty());  // saved before the first cut
}

TEST_F(Session, AFileOfOtherRawsIsKeptAsideAndNothingIsTakenOver) {
  QByteArray foreign = R"({"engine":"quorix24","sharpen":"high","frames":[{"raw":"x.dng","box":[0,0,1,1,0]}]})";
  writeSession(foreign);
  open({"a.dng"});
  EXPECT_EQ(roll.engine(), "quorix3");
  EXPECT_EQ(roll.sharpen(), "off");
  QStringList kept = keptFiles();
  ASSERT_EQ(kept.size(), 1);
  EXPECT_EQ(readFile(folder + "/inversion/" + kept[0]), foreign);
  EXPECT_EQ(roll.notice(), "The saved session names none of these raws; it was kept as inversion/" + kept[0]);
  roll.setAngle(2);
  roll.saveSession();
  EXPECT_EQ(readFile(folder + "/inversion/" + kept[0]), foreign);
}

// A frame whose "box" holds `lists` lists one in another, and a member after
// it: the file nests lists + 3 deep.
QByteArray nestedBox(int lists) {
  return R"({"version":1,"frames":[{"raw":"a.dng","box":)" + QByteArray(lists, '[') + QByteArray(lists, ']') +
         R"(,"edit":{}}]})";
}

QByteArray withBox(const char *box) {
  return QByteArray(R"({"frames":[{"raw":"a.dng","box":)") + box + "}]}";
}

TEST_F(Session, AnUnreadableFileIsKeptAsideWithANotice) {
  struct Case {
    QByteArray text;
    QString description;
  } cases[] = {{"{not json", "not JSON"},
               {"[1,2]", "not a JSON object"},
               {R"({"frames":{}})", "\"frames\" is not a list"},
               {R"({"frames":[{"raw":"a.dng","box":[0,0,1,1,0],"edit":{"clicks":[]}}]})", "\"clicks\" is not an object"},
               {nestedBox(125), "a \"box\" has 1 value, not 4 or 5"},
               {nestedBox(126), "nested more than 128 levels deep"},
               {nestedBox(20000), "nested more than 128 levels deep"},
               {withBox("[0.3, 0.4]"), "a \"box\" has 2 values, not 4 or 5"},
               {withBox("[0, 0, 1, 1, 2, 99]"), "a \"box\" has 6 values, not 4 or 5"},
               {withBox("[0, 0, \"1\", 1, 0]"), "a box value is not a number"},
               // A number that no double holds is not JSON to the reader.
               {withBox("[0, 0, 1e400, 1, 0]"), "not JSON"}};
  for (const Case &c : cases) {
    QDir(folder + "/inversion").removeRecursively();
    writeSession(c.text);
    Roll fresh;
    fake().script("pf_open", replyOf(scansReply({"a.dng"})));
    await(fresh.open(folder));
    QStringList kept = keptFiles();
    ASSERT_EQ(kept.size(), 1) << c.text.constData();
    EXPECT_EQ(readFile(folder + "/inversion/" + kept[0]), c.text);
    EXPECT_EQ(fresh.notice(), "The saved session could not be read (" + c.description +
                                 "): starting fresh; it was kept as inversion/" + kept[0])
        << fresh.notice().value_or("").toStdString();
  }
}

// The open names the frames that the session holds edits of, as the
// screens number them: a frame saved as the library found it is none.
TEST_F(Session, TheOpenNamesTheFramesWithSavedEdits) {
  struct Case {
    const char *frames;
    const char *told;
  } cases[] = {
      {R"({"raw":"a.dng","box":[0.05,0.1,0.95,0.9,0]},{"raw":"b.dng","box":[0.06,0.1,0.95,0.9,0]})",
       "Restored the saved session: no frame is edited in it"},
      {R"({"raw":"a.dng","box":[0.05,0.1,0.95,0.9,0]},{"raw":"b.dng","box":[0.06,0.1,0.95,0.9,0],"skip":true})",
       "Restored the saved edits of frame 2"},
      {R"({"raw":"a.dng","box":[0.05,0.1,0.95,0.9,0],"edit":{"clicks":{"cr":2},"rotate":0},"upright":0},
          {"raw":"b.dng","box":[0.06,0.1,0.95,0.9,0],"edit":{"rotate":90},"upright":90})",
       "Restored the saved edits of frame 1"},
  };
  for (const Case &c : cases) {
    writeSession(QByteArray(R"({"frames":[)") + c.frames + "]}");
    open({"a.dng", "b.dng"});
    EXPECT_EQ(roll.notice().value_or(""), c.told) << c.frames;
  }
  // A long list is cut short.
  std::vector<std::string> names;
  QByteArray frames;
  for (int i = 0; i < 9; ++i) {
    names.push_back("f" + std::to_string(i) + ".dng");
    frames += QByteArray(i ? "," : "") + R"({"raw":"f)" + QByteArray::number(i) + R"(.dng","box":[0,0,1,1,0]})";
  }
  writeSession("{\"frames\":[" + frames + "]}");
  open(names);
  EXPECT_EQ(roll.notice().value_or(""), "Restored the saved edits of frames 1, 2, 3, 4, 5 and 4 more");
}

TEST_F(Session, BoxesTheEditorMakesAreRestored) {
  struct Case {
    const char *box;
    Box restored;
  } cases[] = {{"[-1, -0.2, 2, 1.1, -45]", Box({-1, -0.2, 2, 1.1}, -45)},  // beyond the picture, turned all the way
               {"[0.9, 0.8, 0.1, 0.2, 45]", Box({0.9, 0.8, 0.1, 0.2}, 45)},
               {"[0.1, 0.2, 0.9, 0.8]", Box({0.1, 0.2, 0.9, 0.8}, 0)},
               // Edges that the editor of earlier versions let the pointer
               // drag further come to a picture's size beyond it.
               {"[-3.25, 0.1, 0.9, 0.9, 2]", Box({-1, 0.1, 0.9, 0.9}, 2)},
               {"[0.2, -1.01, 0.8, 5, 0]", Box({0.2, -1, 0.8, 2}, 0)},
               {"[0, 0, 1e308, 1, 0]", Box({0, 0, 2, 1}, 0)}};
  for (const Case &c : cases) {
    writeSession(withBox(c.box));
    open({"a.dng"});
    EXPECT_EQ(roll.boxes()[0], c.restored) << c.box;
    EXPECT_EQ(roll.notice(), "Restored the saved edits of frame 1") << c.box;
  }
}

// A session of the last release whose second frame's edge was dragged far
// beyond the picture: every frame keeps its box and its edits, the far edge
// comes within the reach the cut takes, and the file stays where it is.
TEST_F(Session, ABoxReachingTooFarKeepsTheWholeSession) {
  writeSession(R"({"frames":[
    {"raw":"a.dng","box":[0.2,0.2,0.7,0.7,1.5],"edit":{"clicks":{"cr":2},"rotate":0},"upright":0},
    {"raw":"b.dng","box":[0.4,0.1,6.2,0.9,-3],"edit":{"clicks":{"sat":-1},"rotate":90},"upright":90,"skip":true},
    {"raw":"c.dng","box":[0.1,0.1,0.9,0.9,0],"edit":{"clicks":{"dn":3},"rotate":0},"upright":0}]})");
  open({"a.dng", "b.dng", "c.dng"});
  EXPECT_EQ(roll.notice(), "Restored the saved edits of frames 1, 2 and 3");
  EXPECT_TRUE(keptFiles().isEmpty());
  EXPECT_EQ(roll.boxes()[0], Box({0.2, 0.2, 0.7, 0.7}, 1.5));
  EXPECT_EQ(roll.boxes()[1], Box({0.4, 0.1, 2, 0.9}, -3));
  EXPECT_EQ(roll.boxes()[2], Box({0.1, 0.1, 0.9, 0.9}, 0));
  EXPECT_EQ(roll.edits()[0]["cr"], 2);
  EXPECT_EQ(roll.edits()[1]["sat"], -1);
  EXPECT_EQ(roll.edits()[2]["dn"], 3);
  EXPECT_EQ(roll.upright(), (std::vector<int>{0, 90, 0}));
  EXPECT_EQ(roll.checked(), (std::set<int>{0, 2}));
}

// Four edges and an angle that the cut cannot take reset that frame's box
// alone, with a notice naming the frame; its edits and the other frames'
// boxes and edits are restored.
TEST_F(Session, ABoxTheCutCannotTakeIsResetAlone) {
  struct Case {
    const char *box;
    QString why;
  } cases[] = {{"[0, 0, 1, 1, 1e308]", "is turned by more than 45 degrees"},
               {"[0, 0, 1, 1, -45.01]", "is turned by more than 45 degrees"},
               {"[0.5, 0, 0.5, 1, 0]", "covers none of the picture"},
               {"[1.2, 0.1, 1.9, 0.9, 3]", "covers none of the picture"},  // wholly beside it
               {"[0.1, -4, 0.9, -1.5, 0]", "covers none of the picture"}};
  for (const Case &c : cases) {
    QDir(folder + "/inversion").removeRecursively();
    writeSession(QByteArray(R"({"frames":[
      {"raw":"a.dng","box":[0.2,0.2,0.7,0.7,1.5],"edit":{"clicks":{"cr":2},"rotate":0},"upright":0},
      {"raw":"b.dng","box":)") + c.box + R"(,"edit":{"clicks":{"sat":-1},"rotate":90},"upright":90}]})");
    Roll fresh;
    fake().script("pf_open", replyOf(scansReply({"a.dng", "b.dng"})));
    await(fresh.open(folder));
    EXPECT_EQ(fresh.notice(), "Restored the saved edits of frames 1 and 2; the box of frame 2 " + c.why +
                                  ", so it was reset")
        << c.box;
    EXPECT_TRUE(keptFiles().isEmpty()) << c.box;
    EXPECT_EQ(fresh.boxes()[0], Box({0.2, 0.2, 0.7, 0.7}, 1.5)) << c.box;
    EXPECT_EQ(fresh.boxes()[1], fresh.scans()[1].box) << c.box;
    EXPECT_EQ(fresh.edits()[0]["cr"], 2) << c.box;
    EXPECT_EQ(fresh.edits()[1]["sat"], -1) << c.box;
    EXPECT_EQ(fresh.upright(), (std::vector<int>{0, 90})) << c.box;
  }
}

TEST_F(Session, SomethingOtherThanAFileIsKeptAsideAndTheOpenGoesOn) {
  struct Case {
    const char *what;
    std::function<bool(const QString &)> make;
  } cases[] = {{"a FIFO", [](const QString &path) { return mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }},
               {"a folder", [](const QString &path) { return QDir().mkpath(path); }}};
  // Also where renameat2 is refused (a kernel or sandbox without it, a
  // seccomp filter).
  for (const int refusal : {0, ENOSYS, EPERM})
    for (const Case &c : cases) {
      QDir(folder + "/inversion").removeRecursively();
      QDir().mkpath(folder + "/inversion");
      ASSERT_TRUE(c.make(sessionPath())) << c.what;
      FailingFileCalls refused(refusal ? "flagged renameat" : "", refusal);
      open({"a.dng"});
      QStringList kept = QDir(folder + "/inversion").entryList({"roll-kept-*.json"}, QDir::AllEntries | QDir::System);
      ASSERT_EQ(kept.size(), 1) << c.what << " " << refusal;
      EXPECT_EQ(roll.notice(), "The saved session could not be read (not a regular file): starting fresh; it was kept as inversion/" +
                                   kept[0]) << c.what << " " << refusal;
      EXPECT_EQ(roll.boxes()[0], roll.scans()[0].box);
    }
}

TEST_F(Session, AFileTooLongToReadIsKeptAside) {
  QDir().mkpath(folder + "/inversion");
  QFile file(sessionPath());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_TRUE(file.resize((qint64(64) << 20) + 1));  // a hole: no disk space taken
  file.close();
  open({"a.dng"});
  ASSERT_TRUE(roll.notice().has_value());
  EXPECT_TRUE(roll.notice()->startsWith("The saved session could not be read (larger than 64 MiB): starting fresh; it was kept as"))
      << roll.notice()->toStdString();
}

// What lies under the temporary name of older versions, "roll.json.tmp", may
// be anyone's: a FIFO or a link there is neither opened nor removed, and the
// save goes through.
TEST_F(Session, FilesUnderTheOldTemporaryNameAreLeftAlone) {
  QString theirs = dir.path() + "/theirs.txt";
  writeFile(theirs, "keep");
  struct Case {
    const char *what;
    std::function<bool()> make;
  } cases[] = {{"a FIFO", [&] { return mkfifo(QFile::encodeName(sessionPath() + ".tmp").constData(), 0600) == 0; }},
               {"a link", [&] { return QFile::link(theirs, sessionPath() + ".tmp"); }},
               {"a file", [&] { return writeFile(sessionPath() + ".tmp", "someone's"), true; }}};
  int angle = 1;
  for (const Case &c : cases) {
    QDir(folder + "/inversion").removeRecursively();
    open({"a.dng"});
    QDir().mkpath(folder + "/inversion");
    ASSERT_TRUE(c.make()) << c.what;
    roll.setAngle(++angle);
    roll.saveSession();
    EXPECT_FALSE(roll.error().has_value()) << c.what;
    EXPECT_EQ(savedAngle(), angle) << c.what;
    EXPECT_EQ(inversionEntries(), (QStringList{"roll.json", "roll.json.tmp"})) << c.what;
  }
  EXPECT_EQ(readFile(sessionPath() + ".tmp"), "someone's");
  EXPECT_EQ(readFile(theirs), "keep");
}

TEST_F(Session, ABadSecondFrameKeepsTheFirstAndSavesTheRollState) {
  writeSession(R"({"frames":[{"raw":"a.dng","box":[0.2,0.2,0.7,0.7,0]},{"raw":"b.dng","box":"wide"}]})");
  open({"a.dng", "b.dng", "c.dng"});
  EXPECT_EQ(roll.boxes()[0], Box({0.2, 0.2, 0.7, 0.7}, 0));
  EXPECT_EQ(roll.boxes()[1], roll.scans()[1].box);
  EXPECT_EQ(roll.boxes()[2], roll.scans()[2].box);
  ASSERT_TRUE(roll.notice().has_value());
  EXPECT_TRUE(roll.notice()->startsWith("The saved session could not be read (a \"box\" is not a list): starting fresh"));
  ASSERT_TRUE(waitUntil([&] { return QFile::exists(sessionPath()); }));
  Json saved = Json::parse(readFile(sessionPath()).toStdString());
  EXPECT_EQ(saved["frames"].size(), 3u);
  EXPECT_EQ(saved["frames"][0]["box"][2], 0.7);
}

TEST_F(Session, ASavedColourLockIsSetAgain) {
  writeSession(R"({"colour_lock":true,"frames":[{"raw":"a.dng","box":[0,0,1,1,0]}]})");
  fake().script("pf_set_colour_lock", replyOf(Json{{"ok", true}, {"colour", nullptr}}));
  open({"a.dng"});
  EXPECT_TRUE(roll.colourLock());
  EXPECT_EQ(fake().calls("pf_set_colour_lock").at(0).args[0], "true");
  EXPECT_EQ(roll.notice(), "Restored the saved edits of frame 1");
}

TEST_F(Session, AnExportFolderOutsideTheRollFolderIsNotTakenOver) {
  QString elsewhere = dir.path() + "/elsewhere";
  QDir().mkpath(elsewhere + "/deep");
  QDir().mkpath(folder + "/prints");
  // Links the roll folder holds, and the roll folder reached through a link.
  QFile::link(elsewhere, folder + "/out");
  QFile::link(elsewhere + "/deep", folder + "/deep");
  QFile::link(folder + "/prints", folder + "/prints-link");
  QFile::link(folder, dir.path() + "/film");
  struct Case {
    QString chosen;
    bool taken;
  } cases[] = {{folder + "/prints", true},
               {folder + "/new/positives", true},  // made by the export
               {folder + "/prints-link", true},
               {dir.path() + "/film/prints", true},
               {folder, true},
               {elsewhere, false},
               {folder + "/../elsewhere", false},
               {folder + "/out", false},
               {folder + "/out/new", false},
               {folder + "/deep/..", false},  // the parent of the link's target, not the roll folder
               {folder + "/deep/../roll7", false},
               {folder + "0", false}};
  for (const Case &c : cases) {
    writeSession(QByteArray(R"({"export_dir":")") + c.chosen.toUtf8() +
                 R"(","frames":[{"raw":"a.dng","box":[0,0,1,1,0]}]})");
    open({"a.dng"});
    EXPECT_EQ(roll.exportDir(), c.taken ? std::optional<QString>(c.chosen) : std::nullopt) << c.chosen.toStdString();
  }
}

// A roll folder from someone else may hold a link in the place of its
// session folder: nothing is read, written or renamed through it, whether it
// leads to a session, to an empty folder or nowhere.
TEST_F(Session, ALinkInThePlaceOfTheSessionFolderIsNeitherReadNorWritten) {
  QString elsewhere = dir.path() + "/elsewhere";
  QByteArray theirs = R"({"frames":[{"raw":"a.dng","box":[0.2,0.2,0.7,0.7,0]}]})";
  struct Case {
    const char *what;
    bool session;  // the link's target holds a session file
    bool target;   // the link's target exists
  } cases[] = {{"a session elsewhere", true, true}, {"an empty folder", false, true}, {"nowhere", false, false}};
  for (const Case &c : cases) {
    QDir(elsewhere).removeRecursively();
    QFile::remove(folder + "/inversion");
    if (c.target) QDir().mkpath(elsewhere);
    if (c.session) writeFile(elsewhere + "/roll.json", theirs);
    ASSERT_TRUE(QFile::link(elsewhere, folder + "/inversion")) << c.what;
    open({"a.dng"});  // the roll of the case before tries to save its change once more
    reports.clear();
    EXPECT_EQ(roll.notice(), "The saved session could not be read (inversion is a symbolic link): starting fresh") << c.what;
    EXPECT_EQ(roll.boxes()[0], roll.scans()[0].box) << c.what;
    roll.setAngle(4);
    roll.saveSession();
    EXPECT_EQ(roll.error(), "Could not save the session: Cannot write through a symbolic link (" + folder + "/inversion)")
        << c.what;
    auto reportsOf = reportsNamed("SessionNotSaved");
    ASSERT_EQ(reportsOf.size(), 1u) << c.what;
    EXPECT_EQ(properties(reportsOf[0])["message"], "Cannot write through a symbolic link (<folder>/inversion)") << c.what;
    EXPECT_EQ(QDir(elsewhere).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
              c.session ? QStringList{"roll.json"} : QStringList{})
        << c.what;
    if (c.session) {
      EXPECT_EQ(readFile(elsewhere + "/roll.json"), theirs) << c.what;
    }
    EXPECT_EQ(QFileInfo::exists(elsewhere), c.target) << c.what;
  }
  // Once the link is gone, the session folder is made and the session saved.
  QFile::remove(folder + "/inversion");
  roll.setAngle(5);
  roll.saveSession();
  EXPECT_FALSE(QFileInfo(folder + "/inversion").isSymLink());
  EXPECT_EQ(Json::parse(readFile(sessionPath()).toStdString())["frames"][0]["box"][4], 5.0);
}

// A link in the place of the session file is kept aside as it is, and the
// file it points to is never written.
TEST_F(Session, ALinkInThePlaceOfTheSessionFileIsKeptAsideAndNotWrittenThrough) {
  QString theirs = dir.path() + "/theirs.json";
  QByteArray text = R"({"frames":[{"raw":"a.dng","box":[0.2,0.2,0.7,0.7,0]}]})";
  writeFile(theirs, text);
  QDir().mkpath(folder + "/inversion");
  ASSERT_TRUE(QFile::link(theirs, sessionPath()));
  open({"a.dng"});
  QStringList kept = QDir(folder + "/inversion").entryList({"roll-kept-*.json"}, QDir::AllEntries | QDir::System);
  ASSERT_EQ(kept.size(), 1);
  EXPECT_EQ(roll.notice(), "The saved session could not be read (a symbolic link): starting fresh; it was kept as inversion/" + kept[0]);
  EXPECT_EQ(QFileInfo(folder + "/inversion/" + kept[0]).symLinkTarget(), theirs);
  EXPECT_EQ(roll.boxes()[0], roll.scans()[0].box);
  roll.setAngle(4);
  roll.saveSession();
  EXPECT_FALSE(roll.error().has_value());
  EXPECT_FALSE(QFileInfo(sessionPath()).isSymLink());
  EXPECT_EQ(readFile(theirs), text);
}

TEST_F(Session, AWriteFailureShowsTheErrorAndKeepsTheOldFile) {
  QByteArray old = R"({"frames":[{"raw":"a.dng","box":[0.1,0.1,0.9,0.9,0]}]})";
  writeSession(old);
  open({"a.dng"});
  {
    FailingFileCalls full("write", ENOSPC);
    roll.setAngle(4);
    roll.saveSession();
  }
  EXPECT_EQ(roll.error(), "Could not save the session: Cannot write the file: No space left on device (" + sessionPath() + ")");
  EXPECT_EQ(readFile(sessionPath()), old);
  EXPECT_EQ(inversionEntries(), QStringList{"roll.json"});
  EXPECT_TRUE(roll.unsaved());
  EXPECT_FALSE(roll.savePending());  // no retry loop: the next change tries again
  auto reportsOf = reportsNamed("SessionNotSaved");
  ASSERT_EQ(reportsOf.size(), 1u);
  EXPECT_EQ(properties(reportsOf[0])["message"], "Cannot write the file (<folder>/inversion/roll.json) No space left on device");
  roll.setAngle(5);
  roll.saveSession();
  EXPECT_EQ(savedAngle(), 5.0);
  EXPECT_FALSE(roll.unsaved());
}

// The text goes to a new file of ours, which is on the disk before it is
// renamed over the session file; the folder is synced after the rename.
TEST_F(Session, TheFileIsSyncedBeforeItIsRenamedAndTheFolderAfter) {
  open({"a.dng"});
  FailingFileCalls calls;
  roll.setAngle(4);
  roll.saveSession();
  EXPECT_FALSE(roll.error().has_value());
  EXPECT_TRUE(isTemporaryNameOf(QByteArray::fromStdString(calls.temporary()), "roll.json")) << calls.temporary();
  EXPECT_EQ(calls.log(), (std::vector<std::string>{"openat", "link", "write file", "fdatasync file", "close file",
                                                   "rename temporary to roll.json", "fsync folder"}));
  EXPECT_EQ(savedAngle(), 4.0);
  EXPECT_EQ(inversionEntries(), QStringList{"roll.json"});
}

// Whichever call fails, the user is told the system's reason and the session
// file's path; the old file stays whole, no temporary file is left, and every
// failure counts.
TEST_F(Session, EveryFailedSaveIsToldWithItsReason) {
  QByteArray old = R"({"frames":[{"raw":"a.dng","box":[0.1,0.1,0.9,0.9,0]}]})";
  struct Case {
    const char *call;
    int error;
    const char *message;
    bool written;  // the new text is under the session file's name all the same
    SaveTrouble trouble;
  } cases[] = {{"openat", ENOSPC, "Cannot write the file", false, SaveTrouble::NoSpace},
               {"write", EDQUOT, "Cannot write the file", false, SaveTrouble::NoSpace},
               {"openat", EROFS, "Cannot write the file", false, SaveTrouble::NotWritable},
               {"openat and mayWrite", EACCES, "Cannot write the file", false, SaveTrouble::NotWritable},
               {"renameat and mayWrite", EPERM, "Cannot rename the file", false, SaveTrouble::NotWritable},
               // Refused in a folder that can be written (a sandbox, a share):
               // not told as a folder that cannot be.
               {"openat", EACCES, "Cannot write the file", false, SaveTrouble::Other},
               {"renameat", EPERM, "Cannot rename the file", false, SaveTrouble::Other},
               {"fdatasync", EIO, "Cannot write the file", false, SaveTrouble::Other},
               {"close", EIO, "Cannot write the file", false, SaveTrouble::Other},
               {"renameat", EXDEV, "Cannot rename the file", false, SaveTrouble::Other},
               {"fsync", EIO, "Cannot sync the folder", true, SaveTrouble::NotSynced}};
  writeSession(old);
  int failures = roll.saveFailures();
  double angle = 1;
  for (const Case &c : cases) {
    open({"a.dng"});  // which first saves what the case before could not
    QByteArray before = readFile(sessionPath());
    roll.setAngle(++angle);
    {
      FailingFileCalls failing(c.call, c.error);
      roll.saveSession();
    }
    // A sync of the folder fails after the rename: the folder is named.
    QString path = c.trouble == SaveTrouble::NotSynced ? folder + "/inversion" : sessionPath();
    EXPECT_EQ(roll.error(), QStringLiteral("Could not save the session: %1: %2 (%3)")
                                .arg(c.message, QString::fromLocal8Bit(std::strerror(c.error)), path))
        << c.call;
    EXPECT_EQ(roll.saveError(), roll.error()) << c.call;
    EXPECT_EQ(roll.saveFailures(), ++failures) << c.call;
    EXPECT_TRUE(roll.unsaved()) << c.call;
    EXPECT_EQ(roll.saveTrouble(), c.trouble) << c.call;
    if (c.written) {
      EXPECT_EQ(savedAngle(), angle) << c.call;
    } else {
      EXPECT_EQ(readFile(sessionPath()), before) << c.call;
    }
    EXPECT_EQ(inversionEntries(), QStringList{"roll.json"}) << c.call;
  }
}

// Where renameat2's flags are refused and hard links too, whatever the
// link answers (a share's EACCES, EXDEV, a sandbox's EPERM), the session is
// made and then replaced by plain renames after the change check, and an
// edit that cannot be saved in the roll is kept in the state folder.
TEST_F(Session, FlagsAndLinksRefusedStillSaveAndKeep) {
  for (const int refusal : {EACCES, EXDEV, EPERM, EIO}) {
    const std::string what = std::strerror(refusal);
    QDir(folder + "/inversion").removeRecursively();
    open({"a.dng"});
    FailingFileCalls refused("flagged renameat", ENOSYS);
    refused.refuseLinks(refusal);
    for (const double angle : {3.0, 4.0}) {  // made, then replaced
      roll.setAngle(angle);
      roll.saveSession();
      EXPECT_FALSE(roll.unsaved()) << what << ' ' << roll.saveError().toStdString();
      EXPECT_EQ(savedAngle(), angle) << what;
    }
    EXPECT_EQ(inversionEntries(), QStringList{"roll.json"}) << what;
    // Written by another meanwhile: the check before the plain rename holds.
    writeSession(R"({"frames":[{"raw":"a.dng","box":[0.1,0.1,0.9,0.9,1]}]})");
    roll.setAngle(6);
    roll.saveSession();
    EXPECT_EQ(roll.saveTrouble(), SaveTrouble::Changed) << what;
    EXPECT_EQ(savedAngle(), 1.0) << what;
    const qsizetype before = keptEditFiles().size();
    EXPECT_TRUE(roll.keepUnsaved()) << what;
    EXPECT_EQ(keptEditFiles().size(), before + 1) << what;
  }
}

// A roll folder renamed or moved (into a trash folder, say) while it is
// open is followed: the next save lands in it where it is now, the roll
// names it there, the user is told, and nothing is made under its old name.
TEST_F(Session, ARollFolderRenamedOrMovedWhileOpenIsSavedWhereItIsNow) {
  struct Case {
    const char *what;
    const char *to;  // under the test's folder
  } cases[] = {{"renamed", "roll7 renamed"}, {"moved into a trash folder", "Trash/files/roll7"}};
  for (const Case &c : cases) {
    const QString to = dir.path() + '/' + c.to;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(to).path()));
    open({"a.dng"});
    roll.setAngle(2);
    roll.saveSession();
    ASSERT_TRUE(QDir().rename(folder, to)) << c.what;
    roll.setAngle(5);
    roll.saveSession();
    EXPECT_FALSE(roll.unsaved()) << c.what << ' ' << roll.saveError().toStdString();
    EXPECT_EQ(roll.folder(), to) << c.what;
    EXPECT_EQ(roll.sessionFile(), to + "/inversion/roll.json") << c.what;
    EXPECT_EQ(Json::parse(readFile(to + "/inversion/roll.json").toStdString())["frames"][0]["box"][4], 5.0) << c.what;
    EXPECT_FALSE(QFileInfo::exists(folder)) << c.what;
    EXPECT_EQ(roll.notice(), "\u201Croll7\u201D was moved to " + to + " while it was open: its edits are saved there")
        << c.what;
    // Moved again, back to where it was: followed again.
    ASSERT_TRUE(QDir().rename(to, folder)) << c.what;
    roll.setAngle(6);
    roll.saveSession();
    EXPECT_EQ(roll.folder(), folder) << c.what;
    EXPECT_EQ(savedAngle(), 6.0) << c.what;
  }
}

// A roll folder removed while open, or whose path now leads to another
// folder (a bare mount point once its disk is unmounted; a new folder made
// under its name), is not followed: the save that fails says where the
// roll went missing, nothing is written or made under the path, the
// edits are kept at the end, and the next open where the raws are again
// offers them.
TEST_F(Session, ARollFolderGoneWhileOpenIsNotMadeAgainAndItsEditsAreKept) {
  for (const bool otherFolder : {false, true}) {
    const std::string what = otherFolder ? "another folder under the path" : "removed";
    QDir(KeptEdits::place()).removeRecursively();
    QDir().mkpath(folder);
    writeFile(folder + "/a.dng", "the raw");
    open({"a.dng"});
    roll.setAngle(2);
    roll.saveSession();
    ASSERT_EQ(savedAngle(), 2.0);
    const QString away = dir.path() + "/away";
    QDir(away).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(away + "/inversion"));
    // The roll goes whole (a copy of it elsewhere, or on the disk taken away).
    ASSERT_TRUE(QFile::copy(folder + "/a.dng", away + "/a.dng"));
    ASSERT_TRUE(QFile::copy(sessionPath(), away + "/inversion/roll.json"));
    ASSERT_TRUE(QDir(folder).removeRecursively());
    if (otherFolder) {
      ASSERT_TRUE(QDir().mkpath(folder));
    }
    roll.setAngle(5);
    roll.saveSession();
    EXPECT_TRUE(roll.unsaved()) << what;
    EXPECT_EQ(roll.saveTrouble(), SaveTrouble::FolderGone) << what;
    EXPECT_EQ(roll.error(), "Could not save the session: The roll's folder is gone from where it was opened: removed, "
                            "moved where this window cannot follow it, or its disk taken away (" + folder + ")")
        << what;
    EXPECT_EQ(QFileInfo::exists(folder), otherFolder) << what;
    if (otherFolder) {
      EXPECT_EQ(entryNames(folder), "") << what;
    }
    // Told once: a later change that fails the same way is nothing new.
    const int failures = roll.saveFailures();
    roll.setAngle(6);
    roll.saveSession();
    EXPECT_EQ(roll.saveFailures(), failures) << what;
    EXPECT_EQ(reportsNamed("SessionNotSaved").size(), 1u) << what;
    reports.clear();
    roll.saveBeforeEnd();
    EXPECT_EQ(keptEditFiles().size(), 1) << what;
    if (otherFolder) {
      EXPECT_EQ(entryNames(folder), "") << what;
    }
    // The disk back, or the folder put back where it was: the edits are offered.
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().rename(away, folder));
    open({"a.dng"});
    ASSERT_NE(roll.keptOffer(), nullptr) << what;
    EXPECT_EQ(roll.keptOffer()->putBack, std::vector<int>{0}) << what;
    await(roll.restoreKept());
    EXPECT_EQ(savedAngle(), 6.0) << what;
  }
}

// An export into the roll's own folder goes where the folder is now: one
// moved while open is followed, with an export folder chosen inside it and
// the edits saved there first; into one gone, nothing is exported and no
// folder is made under its old path, while a folder outside it still takes
// the export.
TEST_F(Session, AnExportFollowsItsRollFolderAndMakesNothingWhereItIsGone) {
  const Json exported{{"ok", true}, {"folder", "-"}, {"count", 1}, {"files", Json::array()}};
  auto exportedOut = [] { return Json::parse(fake().calls("pf_export").back().args[0])["out"].get<std::string>(); };

  open({"a.dng"});
  cut({0});
  roll.setExportDir(folder + "/prints");
  roll.setAngle(3);
  const QString moved = dir.path() + "/roll7 moved";
  ASSERT_TRUE(QDir().rename(folder, moved));
  fake().script("pf_export", replyOf(exported));
  await(roll.exportFrames());
  ASSERT_EQ(fake().calls("pf_export").size(), 1u);
  EXPECT_EQ(exportedOut(), (moved + "/prints").toStdString());
  EXPECT_EQ(roll.folder(), moved);
  EXPECT_EQ(Json::parse(readFile(moved + "/inversion/roll.json").toStdString())["frames"][0]["box"][4], 3.0);
  EXPECT_FALSE(QFileInfo::exists(folder));
  ASSERT_TRUE(QDir().rename(moved, folder));

  for (const bool chosenOutside : {false, true}) {
    fake().reset();
    open({"a.dng"});
    cut({0});
    if (chosenOutside) roll.setExportDir(dir.path() + "/out");
    const QString away = dir.path() + "/away";
    ASSERT_TRUE(QDir().rename(folder, away));
    ASSERT_TRUE(QDir(away).removeRecursively());
    fake().setDefault("pf_export", replyOf(exported));
    await(roll.exportFrames());
    if (chosenOutside) {
      EXPECT_EQ(fake().calls("pf_export").size(), 1u);
      EXPECT_FALSE(roll.exportFailure().has_value());
    } else {
      EXPECT_TRUE(fake().calls("pf_export").empty());
      ASSERT_TRUE(roll.exportFailure().has_value());
      EXPECT_EQ(roll.exportFailure()->title, "Export failed: the roll's folder is gone");
      EXPECT_EQ(roll.error(), "The roll's folder is gone from " + folder +
                                  ": removed, moved where this window cannot follow it, or its disk taken away");
      EXPECT_FALSE(roll.busy().has_value());
    }
    EXPECT_FALSE(QFileInfo::exists(folder)) << chosenOutside;
    QDir().mkpath(folder);
    writeFile(folder + "/a.dng", "the raw");
  }
}

// A temporary file that a stopped save left goes with the next save, unless
// a save of another window still holds it; a user's files stay, however much
// their names look like ours.
TEST_F(Session, TemporaryFilesOfAStoppedSaveGoWithTheNextOne) {
  open({"a.dng"});
  QString inversion = folder + "/inversion/";
  QDir().mkpath(inversion);
  const QStringList users = {".roll.json.korvel-part", ".roll.json.ABCDEFGHIJKL.korvel-part",
                             "roll.json.abcdefghijkl.korvel-part", ".other.json.abcdefghijkl.korvel-part"};
  for (const QString &name : users) writeFile(inversion + name, "the user's");
  writeFile(inversion + ".roll.json.0123456789ab.korvel-part", "left by a stopped save");
  writeFile(inversion + ".roll.json.abcdefghijkl.korvel-part", "being written");
  int writer = ::open(QFile::encodeName(inversion + ".roll.json.abcdefghijkl.korvel-part").constData(), O_RDONLY);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(::flock(writer, LOCK_EX | LOCK_NB), 0);
  roll.setAngle(4);
  roll.saveSession();
  ::close(writer);
  EXPECT_FALSE(roll.error().has_value());
  QStringList expected = users;
  expected << "roll.json" << ".roll.json.abcdefghijkl.korvel-part";
  expected.sort();
  EXPECT_EQ(inversionEntries(), expected);
  for (const QString &name : users) EXPECT_EQ(readFile(inversion + name), "the user's") << name.toStdString();
}


// A save stopped between the hard link that put roll.json in place (where
// renameat2's flags are refused) and the removal of its part's name leaves
// a second name of roll.json: the next open of the roll removes it, the
// session staying whole; a window that only looks at a roll another holds
// leaves it to that one.
TEST_F(Session, ASecondNameOfRollJsonGoesAtTheNextOpen) {
  open({"a.dng"});
  roll.setAngle(4);
  roll.saveSession();
  const QString inversion = folder + "/inversion/";
  const QString second = inversion + ".roll.json.0123456789ab.korvel-part";
  ASSERT_EQ(::link(QFile::encodeName(sessionPath()).constData(), QFile::encodeName(second).constData()), 0);

  Roll looking;
  fake().script("pf_open", replyOf(scansReply({"a.dng"})));
  await(looking.open(folder));
  ASSERT_TRUE(looking.readOnly());
  EXPECT_TRUE(QFileInfo::exists(second));
  looking.dispose();

  open({"a.dng"});
  EXPECT_EQ(inversionEntries(), QStringList{"roll.json"});
  EXPECT_EQ(savedAngle(), 4);
  EXPECT_EQ(roll.boxes()[0].angle(), 4);
}

}  // namespace
