// The record of a running export: written before the export starts, held
// while it runs, noted by the export as each frame's files are in place,
// gone when it ends; kept in the cache folder where the state folder cannot
// be written, and told. A record left by an export that stopped has its
// parts removed at the next start or export, and is told, with the frames
// it did not note as written, at each open of its roll until it is
// dismissed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <functional>

#include "failing_file_calls.h"
#include "native/folders.h"
#include "roll/export_record.h"
#include "roll_fixture.h"

using namespace korvel;
using namespace korvel::testing;

namespace {

class ExportRecords : public RollFixture {
 protected:
  void SetUp() override {
    RollFixture::SetUp();
    for (const QString &place : ExportRecord::folders()) QDir(place).removeRecursively();
    out = dir.path() + "/out";
  }
  void TearDown() override {
    qputenv("XDG_STATE_HOME", state);
    RollFixture::TearDown();
  }
  static QStringList records(const QString &place = ExportRecord::folder()) {
    return QDir(place).entryList(QDir::Files | QDir::Hidden);
  }
  // A record as an export of the frames `raws` of the roll into `out` wrote
  // it, with the frames it noted as written, left by a program that has
  // ended (nothing holds its lock).
  void leaveRecord(const std::vector<std::string> &raws, const std::vector<int> &written,
                   const QString &name = "abcdefghijkl.json") {
    Json frames = Json::array();
    for (std::size_t i = 0; i < raws.size(); ++i) frames.push_back(Json{{"frame", i}, {"raw", raws[i]}});
    Json record{{"roll", QFileInfo(folder).canonicalFilePath().toStdString()},
                {"out", out.toStdString()},
                {"formats", Json::array({"tiff", "jpeg"})},
                {"frames", frames},
                {"started", 1800000000}};
    QByteArray text = QByteArray::fromStdString(record.dump()) + '\n';
    for (int frame : written) text += QByteArray::fromStdString(written_line(static_cast<std::size_t>(frame)));
    writeFile(ExportRecord::folder() + "/" + name, text);
  }
  // Sets the time the file was last written to `seconds` from now.
  static void age(const QString &path, int seconds) {
    struct timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) + seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0) << path.toStdString();
  }
  // Holds the lock of the file at `path`, as a running write holds its
  // part's, until the descriptor returned is closed.
  static int holdAsARunningWrite(const QString &path) {
    const int holder = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    EXPECT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0) << path.toStdString();
    return holder;
  }
  static std::vector<UnreadableRecord> byPath(std::vector<UnreadableRecord> records) {
    std::sort(records.begin(), records.end(),
              [](const UnreadableRecord &a, const UnreadableRecord &b) { return a.record < b.record; });
    return records;
  }
  // The state folder where no folder can be made: under a file.
  void unwritableState() {
    writeFile(dir.path() + "/not-a-folder", "a file");
    qputenv("XDG_STATE_HOME", (dir.path() + "/not-a-folder/state").toUtf8());
  }
  QString out;
  QByteArray state = qgetenv("XDG_STATE_HOME");
};

TEST_F(ExportRecords, ARunningExportIsRecordedAndHeldUntilItEnds) {
  open({"a.dng", "b.dng", "c.dng"});
  cut({0, 0, 0}, Step::Export);
  roll.toggleChecked(1);
  roll.setExportDir(out);
  FakeReply held = replyOf(Json{{"ok", true}, {"folder", out.toStdString()}, {"count", 2}});
  held.hold = true;
  fake().script("pf_export", held);
  const qint64 before = QDateTime::currentSecsSinceEpoch();
  QFuture<void> exported = roll.exportFrames();
  EXPECT_EQ(roll.exporting(), 2);
  EXPECT_FALSE(roll.exportRecordProblem().has_value());
  ASSERT_EQ(records().size(), 1);
  const QString path = ExportRecord::folder() + "/" + records()[0];
  const QByteArray text = readFile(path);
  ASSERT_TRUE(text.endsWith('\n'));
  EXPECT_EQ(text.count('\n'), 1);  // one line, which the export's notes follow
  Json record = Json::parse(text.toStdString());
  EXPECT_EQ(record["roll"], QFileInfo(folder).canonicalFilePath().toStdString());
  EXPECT_EQ(record["out"], out.toStdString());
  EXPECT_EQ(record["formats"], Json::array({"tiff"}));
  EXPECT_EQ(record["frames"], Json::parse(R"([{"frame":0,"raw":"a.dng"},{"frame":2,"raw":"c.dng"}])"));
  EXPECT_GE(record["started"].get<qint64>(), before);
  // The export is given the record to note its frames in.
  ASSERT_TRUE(waitUntil([&] { return fake().held("pf_export") == 1; }));
  EXPECT_EQ(Json::parse(fake().calls("pf_export")[0].args[0])["record"], path.toStdString());
  // Held: no clean-up takes it for a stopped export's, and no open tells it.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0);
  ::close(fd);
  EXPECT_TRUE(stoppedExportsOf(folder).empty());
  EXPECT_EQ(records().size(), 1);

  fake().release("pf_export");
  await(exported);
  EXPECT_EQ(roll.exporting(), 0);
  EXPECT_TRUE(records().isEmpty());
}

// Which frames a stopped export wrote is what it noted, whatever the times
// of the pictures say: a picture noted whose time is older than the record
// (a FAT disk keeps times to 2 s, a share's clock runs behind) was written;
// one not noted, however new, was not. Its parts go, whatever their
// picture, but a part a running write holds and the user's files stay.
TEST_F(ExportRecords, AStoppedExportsPartsGoAndItsFramesNotNotedAreTold) {
  leaveRecord({"a.dng", "b.dng", "c.dng", "c.nef"}, {0, 3});
  const QString record = ExportRecord::folder() + "/abcdefghijkl.json";
  for (const char *picture : {"TIFF/a.tif", "JPEG/a.jpg", "TIFF/b.tif", "JPEG/b.jpg", "TIFF/c-2.tif", "JPEG/c-2.jpg"})
    writeFile(out + "/" + picture, "picture");
  age(out + "/TIFF/a.tif", -3600);
  age(out + "/JPEG/a.jpg", -3600);
  const QString stopped = out + "/TIFF/.c.tif.abcdefghijkl.korvel-part";
  const QString other = out + "/JPEG/.z.jpg.abcdefghijkl.korvel-part";
  const QString running = out + "/TIFF/.b.tif.abcdefghijkl.korvel-part";
  const QString users = out + "/TIFF/.c.tif.korvel-part";
  for (const QString &path : {stopped, other, running, users}) writeFile(path, "part");
  const int holder = holdAsARunningWrite(running);

  // A start: the parts go, the record stays for the roll's open.
  removeStoppedExportParts();
  EXPECT_FALSE(QFileInfo::exists(stopped));
  EXPECT_FALSE(QFileInfo::exists(other));
  EXPECT_TRUE(QFileInfo::exists(running));
  EXPECT_TRUE(QFileInfo::exists(users));
  EXPECT_TRUE(QFileInfo::exists(record));

  // Another roll's open tells nothing of it.
  QString elsewhere = dir.path() + "/roll8";
  QDir().mkpath(elsewhere);
  EXPECT_TRUE(stoppedExportsOf(elsewhere).empty());

  writeFile(stopped, "part");
  // Records that cannot be read are no stopped exports to tell.
  writeFile(ExportRecord::folder() + "/damaged00001.json", R"({"roll": 3, "frames": [{"raw": 1}]})");
  writeFile(ExportRecord::folder() + "/damaged00002.json", R"({"roll": ")");
  std::vector<StoppedExport> told = stoppedExportsOf(folder + "/");
  ::close(holder);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].record, record);
  EXPECT_EQ(told[0].out, out);
  EXPECT_EQ(told[0].frames, 4);
  EXPECT_EQ(told[0].startedAt, QDateTime::fromSecsSinceEpoch(1800000000));
  EXPECT_EQ(told[0].notWritten, (std::vector<ExportedFrame>{{1, "b.dng"}, {2, "c.dng"}}));
  EXPECT_FALSE(QFileInfo::exists(stopped));
  // Told until it is dismissed: the record stays.
  EXPECT_TRUE(QFileInfo::exists(record));
  EXPECT_EQ(stoppedExportsOf(folder), told);
  dropStoppedExport(record);
  EXPECT_EQ(records(), (QStringList{"damaged00001.json", "damaged00002.json"}));
  EXPECT_TRUE(stoppedExportsOf(folder).empty());
}

// A record an earlier version left (one JSON object over many lines, no
// frame noted, its time the file's) is told with every frame not written:
// nothing it noted says otherwise.
TEST_F(ExportRecords, ARecordOfAnEarlierVersionIsToldWithNoFrameWritten) {
  const Json record{{"roll", QFileInfo(folder).canonicalFilePath().toStdString()},
                    {"out", out.toStdString()},
                    {"formats", Json::array({"tiff"})},
                    {"frames", Json::parse(R"([{"frame":0,"raw":"a.dng"},{"frame":1,"raw":"b.dng"}])")}};
  const QString path = ExportRecord::folder() + "/abcdefghijkl.json";
  writeFile(path, QByteArray::fromStdString(record.dump(2)));
  age(path, -120);
  writeFile(out + "/TIFF/a.tif", "picture");
  const std::vector<StoppedExport> told = stoppedExportsOf(folder);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].notWritten, (std::vector<ExportedFrame>{{0, "a.dng"}, {1, "b.dng"}}));
  EXPECT_EQ(told[0].startedAt.toSecsSinceEpoch(), QFileInfo(path).lastModified().toSecsSinceEpoch());
}

// The notice names the frames as the window numbers them, with their raws,
// however the roll is numbered now.
TEST_F(ExportRecords, TheNoticeNumbersTheFramesAsTheWindowDoes) {
  StoppedExport stopped{"", "/out", QDateTime(QDate(2027, 1, 1), QTime(16, 53)), 8, {{4, "e.dng"}}};
  EXPECT_EQ(stopped.told({"a.dng", "b.dng", "c.dng", "d.dng", "e.dng"}),
            "The export of 8 frames to /out on 2027-01-01 16:53 stopped before its end: frame 5 (e.dng) was not "
            "exported");
  stopped.notWritten = {{1, "b.dng"}, {2, "c.dng"}, {7, "h.dng"}};
  EXPECT_EQ(stopped.told({"x.dng", "b.dng", "c.dng"}),
            "The export of 8 frames to /out on 2027-01-01 16:53 stopped before its end: frames 2 (b.dng), 3 (c.dng) "
            "and h.dng (no longer in the roll) were not exported");
  // Where "and 1 more" would be said, the frame is named in its place.
  stopped.notWritten = {{0, "a.dng"}, {1, "b.dng"}, {2, "c.dng"}, {3, "d.dng"}, {4, "e.dng"}, {5, "f.dng"}};
  EXPECT_TRUE(stopped.told({"a.dng", "b.dng", "c.dng", "d.dng", "e.dng", "f.dng"})
                  .endsWith(": frames 1 (a.dng), 2 (b.dng), 3 (c.dng), 4 (d.dng), 5 (e.dng) and 6 (f.dng) were not "
                            "exported"))
      << stopped.told({}).toStdString();
  stopped.notWritten = {{1, "b.dng"}, {2, "c.dng"}, {7, "h.dng"}};
  for (int i = 3; i < 8; ++i) stopped.notWritten.push_back({i, "z.dng"});
  EXPECT_TRUE(stopped.told({}).endsWith(", z.dng (no longer in the roll) and 3 more were not exported"))
      << stopped.told({}).toStdString();
}

TEST_F(ExportRecords, EachOpenOfTheRollTellsItUntilItIsDismissed) {
  leaveRecord({"a.dng", "b.dng"}, {0});
  const QString record = ExportRecord::folder() + "/abcdefghijkl.json";
  for (int opened = 0; opened < 2; ++opened) {
    open({"a.dng", "b.dng"});
    ASSERT_EQ(roll.stoppedExports().size(), 1u) << opened;
    EXPECT_EQ(roll.stoppedExports()[0].notWritten, (std::vector<ExportedFrame>{{1, "b.dng"}})) << opened;
    EXPECT_FALSE(roll.notice() && roll.notice()->contains("stopped")) << opened;
  }
  roll.saveSession();
  QSignalSpy changed(&roll, &Roll::changed);
  // No edit of the roll's: nothing to save.
  roll.dismissStoppedExport(record);
  EXPECT_TRUE(roll.stoppedExports().empty());
  EXPECT_EQ(changed.count(), 1);
  EXPECT_FALSE(roll.savePending());
  EXPECT_FALSE(QFileInfo::exists(record));
  open({"a.dng", "b.dng"});
  EXPECT_TRUE(roll.stoppedExports().empty());
  // An export whose every frame was noted says nothing, and its record goes.
  leaveRecord({"a.dng"}, {0});
  open({"a.dng", "b.dng"});
  EXPECT_TRUE(roll.stoppedExports().empty());
  EXPECT_TRUE(records().isEmpty());
}

// Where the state folder cannot be written, the record is kept in the
// cache folder and the export says so; stopped there, its parts go at the
// next start and its roll's next open tells it. Where neither can be
// written, the export says that it runs without a record.
TEST_F(ExportRecords, AnExportWhoseRecordTheStateFolderRefusesSaysSoAndLeavesNoPart) {
  open({"a.dng", "b.dng"});
  cut({0, 0}, Step::Export);
  roll.setExportDir(out);
  unwritableState();
  const QString cache = native::programCache() + "/exports";
  FakeReply held = replyOf(Json{{"ok", true}, {"folder", out.toStdString()}, {"count", 2}});
  held.hold = true;
  held.before = notesWritten({0});
  fake().script("pf_export", held);
  QFuture<void> exported = roll.exportFrames();
  ASSERT_EQ(records(cache).size(), 1);
  const QString path = cache + "/" + records(cache)[0];
  ASSERT_TRUE(roll.exportRecordProblem().has_value());
  EXPECT_EQ(*roll.exportRecordProblem(),
            "This export is recorded in the program's cache folder: the state folder cannot be written (" +
                dir.path() + "/not-a-folder/state/korvel-invert/exports: Not a directory)");
  EXPECT_EQ(roll.notice(), roll.exportRecordProblem());
  ASSERT_TRUE(waitUntil([&] { return fake().held("pf_export") == 1; }));
  EXPECT_EQ(Json::parse(fake().calls("pf_export")[0].args[0])["record"], path.toStdString());

  // The export stops here, its writer gone: its record and a part of its
  // second frame's picture stay, as after a logout past the end's wait.
  const QString part = out + "/TIFF/.b.tif.0123456789ab.korvel-part";
  writeFile(part, QByteArray(4096, 'x'));
  QFile::copy(path, dir.path() + "/left.json");
  fake().release("pf_export");
  await(exported);
  QFile::remove(path);
  QFile::rename(dir.path() + "/left.json", path);

  removeStoppedExportParts();  // the next start
  EXPECT_FALSE(QFileInfo::exists(part));
  open({"a.dng", "b.dng"});
  ASSERT_EQ(roll.stoppedExports().size(), 1u);
  EXPECT_EQ(roll.stoppedExports()[0].record, path);
  EXPECT_EQ(roll.stoppedExports()[0].notWritten, (std::vector<ExportedFrame>{{1, "b.dng"}}));

  // Neither folder can be written.
  qputenv("XDG_CACHE_HOME", (dir.path() + "/not-a-folder/cache").toUtf8());
  cut({0, 0}, Step::Export);
  fake().script("pf_export", replyOf(Json{{"ok", true}, {"folder", out.toStdString()}, {"count", 2}}));
  QFuture<void> unrecorded = roll.exportFrames();
  qputenv("XDG_CACHE_HOME", (testHome() + "/.cache").toUtf8());
  ASSERT_TRUE(roll.exportRecordProblem().has_value());
  EXPECT_EQ(*roll.exportRecordProblem(),
            "This export could not be recorded (" + dir.path() +
                "/not-a-folder/state/korvel-invert/exports: Not a directory; " + dir.path() +
                "/not-a-folder/cache/korvel-invert/exports: Not a directory): should it stop before its end, the "
                "next open cannot say which frames it did not write, and what it leaves in the export folder goes "
                "only at the roll's next open");
  await(unrecorded);
  EXPECT_FALSE(Json::parse(fake().calls("pf_export").back().args[0]).contains("record"));
}

// A later export of the roll into the same folder, in every format the
// stopped one was to write, covers the frames it puts in place, by their
// raws: those the stopped one names shrink to the rest, also after a later
// open, and its record and notice go once none is left. An export into
// another folder, or in fewer formats, covers nothing; one that failed
// covers the frames it noted. Two raws of one stem get pictures of one
// name in exports of one of them, and "-2" in exports of both: the frame
// covered is the one of the raw exported, whatever its picture's name.
TEST_F(ExportRecords, ALaterExportOfItsFramesCoversAStoppedOne) {
  const std::vector<std::string> plain = {"a.dng", "b.dng", "c.dng"};
  const std::vector<std::string> oneStem = {"frame_000.dng", "frame_000.DNG", "frame_001.dng"};
  const std::vector<std::string> converted = {"IMG_1.CR2", "IMG_1.dng", "IMG_2.CR2"};  // a raw beside its DNG
  struct Case {
    const char *what;
    std::vector<std::string> raws;
    std::vector<int> noted;  // what the stopped export noted as written
    std::vector<int> checked;
    QStringList formats;
    bool elsewhere;
    bool fails;                       // the export fails, having noted only its first frame
    std::vector<ExportedFrame> left;  // what the notice names then; none: the record is gone
  } cases[] = {
      {"every frame not written", plain, {0}, {1, 2}, {"tiff", "jpeg"}, false, false, {}},
      {"the whole roll, in the other order of formats", plain, {0}, {0, 1, 2}, {"jpeg", "tiff"}, false, false, {}},
      {"one of them", plain, {0}, {1}, {"tiff", "jpeg"}, false, false, {{2, "c.dng"}}},
      {"in one format of the two", plain, {0}, {1, 2}, {"tiff"}, false, false, {{1, "b.dng"}, {2, "c.dng"}}},
      {"into another folder", plain, {0}, {1, 2}, {"tiff", "jpeg"}, true, false, {{1, "b.dng"}, {2, "c.dng"}}},
      {"failed after its first frame", plain, {0}, {1, 2}, {"tiff", "jpeg"}, false, true, {{2, "c.dng"}}},
      {"the second of two raws of one stem, alone", oneStem, {}, {1}, {"tiff", "jpeg"}, false, false,
       {{0, "frame_000.dng"}, {2, "frame_001.dng"}}},
      {"the first of two raws of one stem, alone", oneStem, {}, {0}, {"tiff", "jpeg"}, false, false,
       {{1, "frame_000.DNG"}, {2, "frame_001.dng"}}},
      {"a raw's own DNG conversion, alone", converted, {0}, {1}, {"tiff", "jpeg"}, false, false, {{2, "IMG_2.CR2"}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    for (const QString &place : ExportRecord::folders()) QDir(place).removeRecursively();
    leaveRecord(c.raws, c.noted);
    const QString record = ExportRecord::folder() + "/abcdefghijkl.json";
    open(c.raws);
    ASSERT_EQ(roll.stoppedExports().size(), 1u);
    cut(std::vector<int>(c.raws.size(), 0), Step::Export);
    roll.checkAll(false);
    for (int frame : c.checked) roll.toggleChecked(frame);
    for (const QString &format : {QStringLiteral("tiff"), QStringLiteral("jpeg")})
      if (roll.formats().contains(format) != c.formats.contains(format)) roll.toggleFormat(format);
    roll.setExportDir(c.elsewhere ? dir.path() + "/elsewhere" : out + "/");
    FakeReply reply = c.fails ? failure("No space left on device")
                              : replyOf(Json{{"ok", true}, {"folder", out.toStdString()}, {"count", c.checked.size()}});
    reply.before = notesWritten({c.checked.front()});
    fake().script("pf_export", reply);
    await(roll.exportFrames());
    for (int opened = 0; opened < 2; ++opened) {
      std::vector<StoppedExport> stopped = roll.stoppedExports();
      // The failed export's own record stays too, with what it did not write.
      if (c.fails) {
        auto failed = std::find_if(stopped.begin(), stopped.end(), [](const StoppedExport &one) { return one.failed; });
        ASSERT_NE(failed, stopped.end()) << opened;
        EXPECT_EQ(failed->notWritten, (std::vector<ExportedFrame>{{2, "c.dng"}})) << opened;
        stopped.erase(failed);
      }
      if (c.left.empty()) {
        EXPECT_TRUE(stopped.empty()) << opened;
        EXPECT_FALSE(QFileInfo::exists(record)) << opened;
      } else {
        ASSERT_EQ(stopped.size(), 1u) << opened;
        EXPECT_EQ(stopped[0].notWritten, c.left) << opened;
        EXPECT_EQ(stopped[0].frames, 3) << opened;
        EXPECT_FALSE(stopped[0].failed) << opened;
      }
      open(c.raws);
    }
  }
}

// An export that fails leaves its record, as one that stopped does: its
// frames not noted are told at once and at each open of the roll, as
// those of an export that failed, and the failure names them.
TEST_F(ExportRecords, AFailedExportLeavesItsRecordForTheFramesItDidNotWrite) {
  open({"a.dng", "b.dng", "c.dng"});
  cut({0, 0, 0}, Step::Export);
  roll.setExportDir(out);
  FakeReply reply = failure(out.toStdString() + "/TIFF/c.tif: No space left on device");
  reply.before = notesWritten({0, 1});
  fake().script("pf_export", reply);
  await(roll.exportFrames());
  ASSERT_TRUE(roll.exportFailure().has_value());
  EXPECT_EQ(roll.exportFailure()->notWritten, (std::vector<ExportedFrame>{{2, "c.dng"}}));
  ASSERT_EQ(records().size(), 1);
  for (int opened = 0; opened < 2; ++opened) {
    ASSERT_EQ(roll.stoppedExports().size(), 1u) << opened;
    const StoppedExport &told = roll.stoppedExports()[0];
    EXPECT_TRUE(told.failed) << opened;
    EXPECT_EQ(told.notWritten, (std::vector<ExportedFrame>{{2, "c.dng"}})) << opened;
    EXPECT_TRUE(told.told({"a.dng", "b.dng", "c.dng"}).endsWith(" failed: frame 3 (c.dng) was not exported"))
        << told.told({}).toStdString();
    open({"a.dng", "b.dng", "c.dng"});
  }
  // One that fails before its first frame names them all.
  for (const QString &place : ExportRecord::folders()) QDir(place).removeRecursively();
  cut({0, 0, 0}, Step::Export);
  fake().script("pf_export", failure("unknown format: png"));
  await(roll.exportFrames());
  ASSERT_EQ(roll.stoppedExports().size(), 1u);
  EXPECT_EQ(roll.stoppedExports()[0].notWritten.size(), 3u);
  EXPECT_EQ(roll.exportFailure()->notWritten->size(), 3u);
}

// A later export's frames leave the notice as it notes them, while it
// runs, not only at its end.
TEST_F(ExportRecords, TheNoticeShrinksAsALaterExportNotesItsFrames) {
  leaveRecord({"a.dng", "b.dng", "c.dng"}, {});
  open({"a.dng", "b.dng", "c.dng"});
  cut({0, 0, 0}, Step::Export);
  roll.toggleFormat("jpeg");
  roll.setExportDir(out);
  FakeReply held = replyOf(Json{{"ok", true}, {"folder", out.toStdString()}, {"count", 3}});
  held.hold = true;
  held.before = notesWritten({1});
  fake().script("pf_export", held);
  QFuture<void> exported = roll.exportFrames();
  ASSERT_TRUE(waitUntil([&] { return fake().held("pf_export") == 1; }));
  ASSERT_EQ(roll.stoppedExports().size(), 1u);
  EXPECT_EQ(roll.stoppedExports()[0].notWritten.size(), 3u);
  QSignalSpy changed(&roll, &Roll::changed);
  fake().lastCallback()(fake().newText("Exported frame 1/3"), 0.333);
  ASSERT_TRUE(waitUntil([&] { return changed.count() > 0; }));
  EXPECT_EQ(roll.exporting(), 3);
  ASSERT_EQ(roll.stoppedExports().size(), 1u);
  EXPECT_EQ(roll.stoppedExports()[0].notWritten, (std::vector<ExportedFrame>{{0, "a.dng"}, {2, "c.dng"}}));
  fake().release("pf_export");
  await(exported);
  EXPECT_TRUE(roll.stoppedExports().empty());
}

// A frame not exported is said to have older pictures in the folder only
// where each of its pictures there is the very file that was there when
// the export started: not one this export wrote before it stopped (its
// JPEG, written before its TIFF), nor one of a frame no export had
// written, nor one another export has put in its place since.
TEST_F(ExportRecords, OlderPicturesAreToldOnlyOfTheFilesThatWereThere) {
  const QString tiff = out + "/TIFF/c.tif", jpeg = out + "/JPEG/c.jpg";
  // Put in place as an export does: a new file renamed over the old.
  auto replace = [](const QString &path) {
    writeFile(path + ".new", "a newer picture");
    ASSERT_EQ(::rename(QFile::encodeName(path + ".new").constData(), QFile::encodeName(path).constData()), 0);
  };
  struct Case {
    const char *what;
    QStringList before;                  // pictures of c in place when the export starts
    std::function<void()> after;         // what happens to them since
    bool older;
  } cases[] = {
      {"an earlier export's, untouched", {tiff, jpeg}, [] {}, true},
      {"one of its two, untouched", {jpeg}, [] {}, true},
      {"its own new JPEG, written before the stop", {tiff, jpeg}, [&] { replace(jpeg); }, false},
      {"its own JPEG, of a frame no export had written", {}, [&] { writeFile(jpeg, "its picture"); }, false},
      {"both put in their place by another export", {tiff, jpeg}, [&] { replace(tiff); replace(jpeg); }, false},
      {"gone since", {tiff}, [&] { QFile::remove(tiff); }, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    for (const QString &place : ExportRecord::folders()) QDir(place).removeRecursively();
    QDir(out).removeRecursively();
    for (const QString &picture : c.before) writeFile(picture, "an earlier export's picture");
    {
      ExportRecord record(folder, out, {"tiff", "jpeg"}, {{1, "b.dng"}, {2, "c.dng"}});
      ASSERT_FALSE(record.path().isEmpty());
      c.after();
      record.failed();
    }
    const std::vector<StoppedExport> told = stoppedExportsOf(folder);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].notWritten, (std::vector<ExportedFrame>{{1, "b.dng"}, {2, "c.dng"}}));
    const std::vector<ExportedFrame> older = c.older ? std::vector<ExportedFrame>{{2, "c.dng"}} : std::vector<ExportedFrame>{};
    EXPECT_EQ(told[0].olderPictures, older);
    EXPECT_EQ(told[0].told({"a.dng", "b.dng", "c.dng"}).endsWith(
                  "frames 2 (b.dng) and 3 (c.dng) were not exported; the pictures of frame 3 (c.dng) in that folder "
                  "are older ones, from an earlier export"),
              c.older)
        << told[0].told({}).toStdString();
  }
  // Said of every frame not exported, in one word.
  for (const QString &place : ExportRecord::folders()) QDir(place).removeRecursively();
  QDir(out).removeRecursively();
  for (const char *picture : {"/TIFF/b.tif", "/TIFF/c.tif"}) writeFile(out + picture, "an earlier export's picture");
  ExportRecord(folder, out, {"tiff"}, {{1, "b.dng"}, {2, "c.dng"}}).failed();
  const std::vector<StoppedExport> told = stoppedExportsOf(folder);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_TRUE(told[0].told({"a.dng", "b.dng", "c.dng"})
                  .endsWith("were not exported; the pictures of these frames in that folder are older ones, from an "
                            "earlier export"))
      << told[0].told({}).toStdString();
}

// A record that cannot be read says nothing of its export, and is not
// passed over: it is found with its path and why, told once at an open,
// and goes when the user deletes it. A record an export still holds is
// not looked at.
TEST_F(ExportRecords, ARecordThatCannotBeReadIsToldOnceAndCanBeDeleted) {
  struct Case {
    const char *name;
    QByteArray text;
    qint64 size;  // made that long with holes, when not 0
    const char *why;
  } cases[] = {
      {"empty0000000.json", "", 0, "it is empty"},
      {"cutshort0000.json", R"({"roll":"/r","out":"/o","formats":["tiff"],"fra)", 0, "it is cut short"},
      {"garbage00000.json", "\x7f" "ELF garbage\n", 0, "it is not a record of an export"},
      {"hundredmb000.json", "", 100 << 20, "it is 100 MB long, far more than any record"},
  };
  std::vector<UnreadableRecord> expected;
  for (const Case &c : cases) {
    const QString path = ExportRecord::folder() + "/" + c.name;
    writeFile(path, c.text);
    if (c.size != 0) {
      ASSERT_TRUE(QFile(path).resize(c.size));
    }
    expected.push_back({path, c.why});
  }
  const QString running = ExportRecord::folder() + "/running00000.json";
  writeFile(running, "");
  const int holder = holdAsARunningWrite(running);
  expected = byPath(expected);
  EXPECT_EQ(byPath(unreadableExportRecords()), expected);

  open({"a.dng"});
  EXPECT_EQ(byPath(roll.unreadableRecords()), expected);
  EXPECT_TRUE(roll.stoppedExports().empty());
  roll.leaveUnreadableRecords();
  EXPECT_TRUE(roll.unreadableRecords().empty());
  // Told once: the next open says nothing of them, and they stay.
  open({"a.dng"});
  EXPECT_TRUE(roll.unreadableRecords().empty());
  EXPECT_EQ(unreadableExportRecords().size(), expected.size());
  // Changed since, one is told again; deleted, it goes.
  writeFile(expected[0].record, "still garbage");
  open({"a.dng"});
  ASSERT_EQ(roll.unreadableRecords().size(), 1u);
  EXPECT_EQ(roll.unreadableRecords()[0].record, expected[0].record);
  roll.dropUnreadableRecords();
  EXPECT_FALSE(QFileInfo::exists(expected[0].record));
  EXPECT_TRUE(roll.unreadableRecords().empty());
  ::close(holder);
  EXPECT_TRUE(QFileInfo::exists(running));
}

// A folder, a FIFO or a link in a record's place is told as a record that
// cannot be read (never opened: a FIFO would stall the open), and goes,
// whole, when the user deletes it; what a link leads to stays.
TEST_F(ExportRecords, SomethingElseInARecordsPlaceIsToldAndCanBeDeleted) {
  const QString place = ExportRecord::folder();
  ASSERT_TRUE(QDir().mkpath(place + "/afolder00000.json/inside"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(place + "/afifo0000000.json").constData(), 0600), 0);
  writeFile(dir.path() + "/elsewhere.json", "the user's");
  ASSERT_TRUE(QFile::link(dir.path() + "/elsewhere.json", place + "/alink0000000.json"));
  const std::vector<UnreadableRecord> expected{{place + "/afifo0000000.json", "not a regular file"},
                                               {place + "/afolder00000.json", "a folder, not a file"},
                                               {place + "/alink0000000.json", "not a regular file"}};
  EXPECT_EQ(byPath(unreadableExportRecords()), expected);
  open({"a.dng"});
  EXPECT_EQ(byPath(roll.unreadableRecords()), expected);
  roll.dropUnreadableRecords();
  EXPECT_TRUE(QDir(place).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
  EXPECT_EQ(readFile(dir.path() + "/elsewhere.json"), "the user's");
}

// The record reaches the disk as every file of the program does: its bytes
// before it takes its name, its folder's names after it came (and, for a
// folder of records made now, the names of the folder above), and after it
// went.
TEST_F(ExportRecords, TheRecordIsSyncedWhenItComesAndWhenItGoes) {
  open({"a.dng"});
  cut({0}, Step::Export);
  roll.setExportDir(out);
  FailingFileCalls calls;
  fake().script("pf_export", replyOf(Json{{"ok", true}, {"folder", out.toStdString()}, {"count", 1}}));
  QFuture<void> exported = roll.exportFrames();
  const std::vector<std::string> made = calls.log();
  auto at = [&](const std::string &call) { return std::find(made.begin(), made.end(), call) - made.begin(); };
  ASSERT_LT(at("fsync other"), at("openat"));  // the folder of records was made now
  EXPECT_LT(at("write file"), at("fdatasync file"));
  EXPECT_LT(at("fdatasync file"), at("close file"));
  EXPECT_LT(at("close file"), at("fsync folder"));
  EXPECT_LT(at("fsync folder"), static_cast<std::ptrdiff_t>(made.size()));
  fileCalls().fdatasync(-1);  // a mark in the log, which notes a run of one call once
  await(exported);
  EXPECT_TRUE(records().isEmpty());
  ASSERT_EQ(calls.log().size(), made.size() + 2);
  EXPECT_TRUE(calls.log().back().starts_with("fsync")) << calls.log().back();

  // A folder that refuses its sync refuses the record, as a disk that
  // refuses a write does.
  calls.failWith("fsync", EIO);
  QFuture<void> unrecorded = roll.exportFrames();
  ASSERT_TRUE(roll.exportRecordProblem().has_value());
  EXPECT_TRUE(roll.exportRecordProblem()->contains("Input/output error")) << roll.exportRecordProblem()->toStdString();
  EXPECT_TRUE(records().isEmpty());
  await(unrecorded);
}

// What a stopped export of the roll's pictures left in its export folder
// goes at the roll's next open, with a record or without one; what a
// running export holds, parts of other pictures and the user's files stay.
TEST_F(ExportRecords, TheOpenRemovesWhatAStoppedExportOfItsPicturesLeft) {
  const QString positives = folder + "/positives";
  const QString stale = positives + "/JPEG/.b.jpg.0123456789ab.korvel-part";
  const QString held = positives + "/TIFF/.a.tif.0123456789ab.korvel-part";
  const QString another = positives + "/TIFF/.z.tif.0123456789ab.korvel-part";
  const QString users = positives + "/TIFF/.a.tif.korvel-part";
  for (const QString &path : {stale, held, another, users}) writeFile(path, "part");
  const int holder = holdAsARunningWrite(held);
  open({"a.dng", "b.dng"});
  ::close(holder);
  EXPECT_FALSE(QFileInfo::exists(stale));
  for (const QString &path : {held, another, users}) EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
}

}  // namespace
