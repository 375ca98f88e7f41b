// The record of a running export: written before the export starts, held
// while it runs, gone when it ends; a record left by an export that stopped
// has its parts removed at the next start or export, and is told, with the
// frames it did not write, at its roll's next open.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "roll/export_record.h"
#include "roll_fixture.h"

using namespace korvel;
using namespace korvel::testing;

namespace {

class ExportRecords : public RollFixture {
 protected:
  void SetUp() override {
    RollFixture::SetUp();
    QDir(ExportRecord::folder()).removeRecursively();
    out = dir.path() + "/out";
  }
  QStringList records() const { return QDir(ExportRecord::folder()).entryList(QDir::Files | QDir::Hidden); }
  // A record as an export of the frames `raws` of the roll into `out` wrote
  // it, left by a program that has ended (nothing holds its lock).
  void leaveRecord(const std::vector<std::string> &raws, const QString &name = "abcdefghijkl.json") {
    Json frames = Json::array();
    for (std::size_t i = 0; i < raws.size(); ++i) frames.push_back(Json{{"frame", i}, {"raw", raws[i]}});
    Json record{{"roll", QFileInfo(folder).canonicalFilePath().toStdString()},
                {"out", out.toStdString()},
                {"formats", Json::array({"tiff", "jpeg"})},
                {"frames", frames}};
    writeFile(ExportRecord::folder() + "/" + name, QByteArray::fromStdString(record.dump()));
  }
  // Sets the time the file was last written to `seconds` from now.
  static void age(const QString &path, int seconds) {
    struct timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) + seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0) << path.toStdString();
  }
  QString out;
};

TEST_F(ExportRecords, ARunningExportIsRecordedAndHeldUntilItEnds) {
  open({"a.dng", "b.dng", "c.dng"});
  cut({0, 0, 0}, Step::Export);
  roll.toggleChecked(1);
  roll.setExportDir(out);
  FakeReply held = replyOf(Json{{"ok", true}, {"folder", out.toStdString()}, {"count", 2}});
  held.hold = true;
  fake().script("pf_export", held);
  QFuture<void> exported = roll.exportFrames();
  EXPECT_EQ(roll.exporting(), 2);
  ASSERT_EQ(records().size(), 1);
  const QString path = ExportRecord::folder() + "/" + records()[0];
  Json record = Json::parse(readFile(path).toStdString());
  EXPECT_EQ(record["roll"], QFileInfo(folder).canonicalFilePath().toStdString());
  EXPECT_EQ(record["out"], out.toStdString());
  EXPECT_EQ(record["formats"], Json::array({"tiff"}));
  EXPECT_EQ(record["frames"], Json::parse(R"([{"frame":0,"raw":"a.dng"},{"frame":2,"raw":"c.dng"}])"));
  // Held: no clean-up takes it for a stopped export's, and no open tells it.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0);
  ::close(fd);
  EXPECT_TRUE(takeStoppedExports(folder).empty());
  EXPECT_EQ(records().size(), 1);

  fake().release("pf_export");
  await(exported);
  EXPECT_EQ(roll.exporting(), 0);
  EXPECT_TRUE(records().isEmpty());
}

// What the stopped export left: a picture written since it started, one
// that an export before it wrote, and none; its parts go, whatever their
// picture, but a part a running write holds and the user's files stay.
TEST_F(ExportRecords, AStoppedExportsPartsGoAndItsFramesNotWrittenAreTold) {
  leaveRecord({"a.dng", "b.dng", "c.dng", "c.nef"});
  const QString record = ExportRecord::folder() + "/abcdefghijkl.json";
  age(record, -60);
  for (const char *picture : {"TIFF/a.tif", "JPEG/a.jpg", "TIFF/b.tif", "JPEG/b.jpg", "TIFF/c-2.tif"})
    writeFile(out + "/" + picture, "picture");
  age(out + "/JPEG/b.jpg", -3600);  // an export's before this one
  const QString stopped = out + "/TIFF/.c.tif.abcdefghijkl.korvel-part";
  const QString other = out + "/JPEG/.z.jpg.abcdefghijkl.korvel-part";
  const QString running = out + "/TIFF/.b.tif.abcdefghijkl.korvel-part";
  const QString users = out + "/TIFF/.c.tif.korvel-part";
  for (const QString &path : {stopped, other, running, users}) writeFile(path, "part");
  const int holder = ::open(QFile::encodeName(running).constData(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);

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
  EXPECT_TRUE(takeStoppedExports(elsewhere).empty());

  writeFile(stopped, "part");
  // Records that cannot be read are no stopped exports to tell.
  writeFile(ExportRecord::folder() + "/damaged00001.json", R"({"roll": 3, "frames": [{"raw": 1}]})");
  writeFile(ExportRecord::folder() + "/damaged00002.json", R"({"roll": ")");
  std::vector<StoppedExport> told = takeStoppedExports(folder + "/");
  ::close(holder);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].out, out);
  EXPECT_EQ(told[0].frames, 4);
  EXPECT_EQ(told[0].notWritten,
            (std::vector<ExportedFrame>{{1, "b.dng"}, {2, "c.dng"}, {3, "c.nef"}}));
  EXPECT_FALSE(QFileInfo::exists(stopped));
  EXPECT_FALSE(QFileInfo::exists(record));
  EXPECT_EQ(records(), (QStringList{"damaged00001.json", "damaged00002.json"}));
  EXPECT_TRUE(takeStoppedExports(folder).empty());
}

TEST_F(ExportRecords, TheRollsNextOpenSaysWhichFramesWereNotExported) {
  leaveRecord({"a.dng", "b.dng"});
  age(ExportRecord::folder() + "/abcdefghijkl.json", -60);
  writeFile(out + "/TIFF/a.tif", "picture");
  writeFile(out + "/JPEG/a.jpg", "picture");
  open({"a.dng", "b.dng"});
  ASSERT_TRUE(roll.notice());
  EXPECT_TRUE(roll.notice()->startsWith("The export of 2 frames to " + out + " on ")) << roll.notice()->toStdString();
  EXPECT_TRUE(roll.notice()->endsWith(" stopped before its end; not exported: b.dng")) << roll.notice()->toStdString();
  EXPECT_TRUE(records().isEmpty());
  // An export whose every frame was written says nothing.
  leaveRecord({"a.dng"});
  age(ExportRecord::folder() + "/abcdefghijkl.json", -60);
  open({"a.dng", "b.dng"});
  EXPECT_FALSE(roll.notice() && roll.notice()->contains("not exported"));
  EXPECT_TRUE(records().isEmpty());
}

}  // namespace
