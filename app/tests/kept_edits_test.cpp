// Edits that windows could not save in the roll, kept in the state folder:
// every keep stays until the user restores or discards it; each holds what
// its window changed since it last read or saved roll.json, frames and
// roll-wide choices alike; a restore puts back only what the roll has not
// changed since, and what it has only when the user says so; the kept
// edits find their roll by its raws wherever it is, and never another
// film's; a kept file that cannot be read is told, with where it is, and
// left.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <functional>

#include "common/file_calls.h"

#include "roll/raw_print.h"
#include "roll_fixture.h"
#include "tiff_raw.h"

using namespace korvel;
using namespace korvel::testing;

namespace {

class Kept : public RollFixture {
 protected:
  const std::vector<std::string> raws{"a.dng", "b.dng", "c.dng"};

  void SetUp() override {
    RollFixture::SetUp();
    writeRaws("film one");
  }
  // Raw files with their own bytes, to their ends, where a raw's picture
  // data lie: what their prints are taken from.
  void writeRaws(const QByteArray &film) {
    for (const std::string &raw : raws) {
      const QByteArray own = film + ' ' + QByteArray::fromStdString(raw);
      writeFile(folder + '/' + QString::fromStdString(raw), own + QByteArray(20000, 'x') + own);
    }
  }
  void openIn(Roll &window) {
    settleNativeCalls();
    fake().script("pf_open", replyOf(scansReply(raws)));
    await(window.open(folder));
    ASSERT_TRUE(window.isOpen());
  }
  // A window of its own on the roll `roll` holds: it cannot save there,
  // and keeps its edits at its end.
  void endWindowWith(const std::function<void(Roll &)> &edit) {
    Roll window;
    openIn(window);
    ASSERT_TRUE(window.readOnly());
    edit(window);
    window.saveBeforeEnd();
    window.dispose();
  }
  // Sets frame i's angle and saves.
  static void turn(Roll &window, int frame, double angle) {
    window.select(frame);
    window.setAngle(angle);
  }
  // The name an earlier version gave the one file it kept for a folder.
  QString earlierFile() const {
    QByteArray path = QFileInfo(folder).canonicalFilePath().toUtf8();
    return QCryptographicHash::hash(path, QCryptographicHash::Sha256).toHex().left(32) + ".json";
  }
  // Copies the roll's raws to a new folder `to`.
  void copyRoll(const QString &from, const QString &to) const {
    ASSERT_TRUE(QDir().mkpath(to));
    for (const std::string &raw : raws) {
      const QString name = '/' + QString::fromStdString(raw);
      ASSERT_TRUE(QFile::copy(from + name, to + name));
    }
  }
  Json saved() const { return Json::parse(readFile(folder + "/inversion/roll.json").toStdString()); }
  double savedAngle(int frame) const { return saved()["frames"][frame]["box"][4]; }
};

// A roll opened through a symbolic link (a "current roll" link) is the
// folder the link led to at its open: pointed at a copy later, the link
// takes nothing of it. Its saves go to the folder it opened, the edits it
// cannot save are kept as made there, and are offered there as its own and
// to the copy as a copy's.
TEST_F(Kept, ARollOpenedThroughALinkIsTheFolderItLedToWhateverTheLinkLeadsToLater) {
  const QString original = QFileInfo(folder).canonicalFilePath();
  const QString copy = dir.path() + "/copy", away = dir.path() + "/away", link = dir.path() + "/current";
  copyRoll(original, copy);
  ASSERT_TRUE(QFile::link(original, link));
  folder = link;
  openIn(roll);
  EXPECT_EQ(roll.folder(), original);
  EXPECT_EQ(fake().calls("pf_open").back().args[2], original.toStdString());
  ASSERT_TRUE(QFile::remove(link));
  ASSERT_TRUE(QFile::link(copy, link));
  turn(roll, 0, 3);
  roll.saveSession();
  EXPECT_FALSE(roll.unsaved()) << roll.saveError().toStdString();
  folder = original;
  EXPECT_EQ(savedAngle(0), 3);
  EXPECT_FALSE(QFileInfo::exists(copy + "/inversion"));
  // The folder taken away whole (copied elsewhere, then removed): the edit
  // that cannot be saved is kept as made in the folder the roll opened.
  copyRoll(original, away);
  ASSERT_TRUE(QDir().mkpath(away + "/inversion"));
  ASSERT_TRUE(QFile::copy(original + "/inversion/roll.json", away + "/inversion/roll.json"));
  ASSERT_TRUE(QDir(original).removeRecursively());
  turn(roll, 1, 4);
  roll.saveBeforeEnd();
  ASSERT_TRUE(roll.unsaved());
  roll.dispose();
  ASSERT_EQ(keptEditFiles().size(), 1);
  const Json kept = Json::parse(readFile(KeptEdits::place() + '/' + keptEditFiles().front()).toStdString());
  EXPECT_EQ(kept["folder"], original.toStdString());

  // Through the link, the copy is offered them as a copy's.
  folder = link;
  {
    Roll viaLink;
    openIn(viaLink);
    ASSERT_TRUE(viaLink.keptOffer());
    EXPECT_EQ(viaLink.keptOffer()->madeIn, original);
    viaLink.dispose();
  }
  // Put back where it was, the folder they were made in has them as its own.
  ASSERT_TRUE(QDir().rename(away, original));
  folder = original;
  Roll back;
  openIn(back);
  ASSERT_TRUE(back.keptOffer());
  EXPECT_EQ(back.keptOffer()->madeIn, QString());
  await(back.restoreKept());
  EXPECT_EQ(savedAngle(1), 4);
  back.dispose();
}

// Two windows that end with edits they could not save, and a third that
// takes the roll over after them: three keeps, none replacing another,
// each offered in turn and put back.
TEST_F(Kept, EveryKeepStaysAndIsOfferedInTurn) {
  open(raws);
  turn(roll, 0, 1);
  roll.saveSession();
  endWindowWith([](Roll &w) { turn(w, 1, 5); });
  endWindowWith([](Roll &w) { turn(w, 2, 6); });
  EXPECT_EQ(keptEditFiles().size(), 2);

  Roll taker;
  openIn(taker);
  // Read only, it says what is kept and leaves the offer to a window that
  // can save it.
  EXPECT_FALSE(taker.keptOffer());
  EXPECT_TRUE(
      taker.notice()->endsWith(" could not be saved in the roll; they are offered once a window can save the roll"))
      << taker.notice()->toStdString();
  turn(taker, 0, 7);
  taker.saveSession();
  roll.dispose();
  taker.lookAtHold();
  ASSERT_TRUE(taker.mayTakeOver());
  settleNativeCalls();
  fake().script("pf_open", replyOf(scansReply(raws)));
  await(taker.takeOver());
  EXPECT_EQ(keptEditFiles().size(), 3);
  EXPECT_TRUE(taker.notice()->contains("Edits of this roll from 3 sessions, made ")) << taker.notice()->toStdString();
  EXPECT_TRUE(taker.notice()->endsWith(", could not be saved in the roll; each is offered in turn"))
      << taker.notice()->toStdString();

  std::vector<std::vector<int>> offered;
  std::vector<KeptEdits::Why> why;
  while (const KeptOffer *offer = taker.keptOffer()) {
    offered.push_back(offer->putBack);
    why.push_back(offer->kept.why);
    ASSERT_LT(offered.size(), 4u);
    taker.restoreKept();
  }
  EXPECT_EQ(offered, (std::vector<std::vector<int>>{{1}, {2}, {0}}));
  EXPECT_EQ(why,
            (std::vector<KeptEdits::Why>{KeptEdits::Why::Ended, KeptEdits::Why::Ended, KeptEdits::Why::TakenOver}));
  EXPECT_EQ(savedAngle(0), 7);
  EXPECT_EQ(savedAngle(1), 5);
  EXPECT_EQ(savedAngle(2), 6);
  EXPECT_EQ(keptEditFiles(), QStringList());
}

// A restore changes only what the ending window changed: a frame it never
// touched keeps what another window saved since; a frame it changed that
// the roll has not changed since is put back; one both changed is the
// user's choice.
TEST_F(Kept, ARestorePutsBackOnlyWhatTheWindowChangedAndAsksForWhatTheRollChangedSince) {
  for (bool over : {false, true}) {
    SCOPED_TRACE(over);
    QDir(folder + "/inversion").removeRecursively();
    Roll holder;
    openIn(holder);
    turn(holder, 0, 1);
    holder.saveSession();
    Roll ending;
    openIn(ending);
    turn(ending, 0, 4);
    turn(ending, 1, 5);
    // The holder saves its own moves of frames 2 and 3 since.
    turn(holder, 1, 8);
    turn(holder, 2, 9);
    holder.saveSession();
    ending.saveBeforeEnd();
    ending.dispose();
    holder.dispose();

    Roll next;
    openIn(next);
    const KeptOffer *offer = next.keptOffer();
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->putBack, std::vector<int>{0});
    EXPECT_EQ(offer->changedSince, std::vector<int>{1});
    EXPECT_EQ(offer->what(), "Edits of 2 frames made on " + offer->when() + " could not be saved in the roll");
    EXPECT_EQ(offer->putBackText(), "frame 1");
    EXPECT_EQ(offer->changedSinceText(), "frame 2");
    QString when = offer->when();
    next.restoreKept(over);
    EXPECT_EQ(savedAngle(0), 4);
    EXPECT_EQ(savedAngle(1), over ? 5 : 8);
    EXPECT_EQ(savedAngle(2), 9);
    EXPECT_EQ(next.notice(), over ? "Restored the edits of frames 1 and 2 made on " + when +
                                        ", over the roll's changes since; they are saved in the roll now"
                                  : "Restored the edits of frame 1 made on " + when +
                                        "; the roll's own edits of frame 2, changed since, stay; they are saved in "
                                        "the roll now");
    EXPECT_EQ(keptEditFiles(), QStringList());
    next.dispose();
  }
}

// Kept edits whose every frame the roll changed since, the roll's own
// chosen: nothing is put back, and they go as the user chose.
TEST_F(Kept, KeepingTheRollsOwnEditsForEveryFrameDropsTheKeptOnes) {
  open(raws);
  Roll ending;
  openIn(ending);
  turn(ending, 1, 5);
  turn(roll, 1, 8);
  roll.saveSession();
  ending.saveBeforeEnd();
  ending.dispose();
  roll.dispose();

  Roll next;
  openIn(next);
  ASSERT_TRUE(next.keptOffer());
  EXPECT_EQ(next.keptOffer()->putBack, std::vector<int>{});
  EXPECT_EQ(next.keptOffer()->changedSince, std::vector<int>{1});
  QString when = next.keptOffer()->when();
  next.restoreKept(false);
  EXPECT_EQ(next.notice(), "The roll's own edits of frame 2, changed since the edits made on " + when +
                               ", stay; those edits were discarded");
  EXPECT_EQ(savedAngle(1), 8);
  EXPECT_EQ(keptEditFiles(), QStringList());
}

// A window that cut the roll and then changed one frame keeps that frame
// alone: the cut's own turn of each frame is what the next cut gives again.
TEST_F(Kept, ACutAloneIsNoEditToKeep) {
  open(raws);
  endWindowWith([](Roll &w) {
    settleNativeCalls();
    fake().script("pf_frame", replyOf(frameReply({0, 90, 180})));
    await(w.go(Step::Adjust));
    ASSERT_EQ(w.step(), Step::Adjust);
    turn(w, 1, 5);
  });
  roll.dispose();
  ASSERT_EQ(keptEditFiles().size(), 1);
  Json kept = Json::parse(readFile(KeptEdits::place() + '/' + keptEditFiles()[0]).toStdString());
  ASSERT_EQ(kept["frames"].size(), 1u);
  EXPECT_EQ(kept["frames"][0]["raw"], "b.dng");
  Roll next;
  openIn(next);
  ASSERT_TRUE(next.keptOffer());
  EXPECT_EQ(next.keptOffer()->putBack, std::vector<int>{1});
  EXPECT_EQ(next.keptOffer()->changedSince, std::vector<int>{});
  next.restoreKept();
  EXPECT_EQ(savedAngle(1), 5);
  EXPECT_EQ(saved()["frames"][1]["upright"], 90);
}

// Edits an earlier version kept (its whole session, under the folder's
// name) are offered too; with no word of what the roll held then, each
// frame they change is the user's to choose for.
TEST_F(Kept, EditsAnEarlierVersionKeptAreOfferedForTheUserToChoose) {
  writeFile(KeptEdits::place() + '/' + earlierFile(),
            QByteArray(R"({"folder":")") + folder.toUtf8() + R"(","kept_at":"2026-12-01T10:00:00","session":")" +
                R"({\"formats\":[\"tiff\"],\"frames\":[{\"raw\":\"b.dng\",\"box\":[0.1,0.1,0.9,0.9,6]}]}"})");
  open(raws);
  ASSERT_TRUE(roll.keptOffer());
  EXPECT_EQ(roll.keptOffer()->putBack, std::vector<int>{});
  EXPECT_EQ(roll.keptOffer()->changedSince, std::vector<int>{1});
  EXPECT_EQ(roll.keptOffer()->what(), "Edits of 1 frame made on 2026-12-01 10:00 could not be saved in the roll");
  roll.restoreKept(true);
  EXPECT_EQ(savedAngle(1), 6);
  EXPECT_EQ(keptEditFiles(), QStringList());
}

// The roll-wide choices a window changed are kept and put back with its
// frames: JPEG unticked stays unticked, and so do "One colour" and
// "Sharpen".
TEST_F(Kept, RollWideChoicesAreKeptAndRestored) {
  open(raws);
  turn(roll, 0, 1);
  roll.toggleFormat("jpeg");
  roll.saveSession();
  ASSERT_EQ(saved()["formats"], Json::array({"jpeg", "tiff"}));
  endWindowWith([](Roll &w) {
    w.toggleFormat("jpeg");
    w.setSharpen("low");
    fake().script("pf_set_colour_lock", replyOf(Json{{"ok", true}, {"colour", nullptr}}));
    await(w.setColourLock(true));
    ASSERT_TRUE(w.colourLock());
  });
  roll.dispose();

  Roll next;
  openIn(next);
  ASSERT_TRUE(next.keptOffer());
  EXPECT_EQ(next.formats(), QStringList({"jpeg", "tiff"}));
  EXPECT_EQ(next.keptOffer()->choicesPutBack, (std::vector<std::string>{"colour_lock", "formats", "sharpen"}));
  EXPECT_EQ(next.keptOffer()->what(),
            "Edits of \u201COne colour\u201D, the export formats and \u201CSharpen\u201D made on " +
                next.keptOffer()->when() + " could not be saved in the roll");
  fake().script("pf_set_colour_lock", replyOf(Json{{"ok", true}, {"colour", nullptr}}));
  await(next.restoreKept());
  EXPECT_EQ(next.formats(), QStringList{"tiff"});
  EXPECT_EQ(next.sharpen(), "low");
  EXPECT_TRUE(next.colourLock());
  EXPECT_EQ(saved()["formats"], Json::array({"tiff"}));
  EXPECT_EQ(saved()["sharpen"], "low");
  EXPECT_EQ(saved()["colour_lock"], true);
  EXPECT_EQ(keptEditFiles(), QStringList());
}

// A choice the library refuses at the restore is said, and stays kept: the
// next open offers it alone.
TEST_F(Kept, AChoiceTheLibraryRefusesAtTheRestoreStaysKept) {
  open(raws);
  endWindowWith([](Roll &w) {
    turn(w, 1, 5);
    fake().script("pf_set_colour_lock", replyOf(Json{{"ok", true}, {"colour", nullptr}}));
    await(w.setColourLock(true));
  });
  roll.dispose();
  {
    Roll next;
    openIn(next);
    ASSERT_TRUE(next.keptOffer());
    QString when = next.keptOffer()->when();
    fake().script("pf_set_colour_lock", failure("the lock is refused"));
    await(next.restoreKept());
    EXPECT_FALSE(next.colourLock());
    EXPECT_EQ(next.notice(),
              "Restored the edits of frame 2 and \u201COne colour\u201D made on " + when +
                  "; \u201COne colour\u201D could not be set: kept for the next open; they are saved in the roll "
                  "now");
    EXPECT_EQ(savedAngle(1), 5);
    next.dispose();
  }
  ASSERT_EQ(keptEditFiles().size(), 1);
  Roll again;
  openIn(again);
  ASSERT_TRUE(again.keptOffer());
  EXPECT_EQ(again.keptOffer()->frames(), 0);
  EXPECT_EQ(again.keptOffer()->choicesPutBack, std::vector<std::string>{"colour_lock"});
}

// A kept file that cannot be read, or that holds a value no edit can have,
// is found at every open of its roll, with where it is and why, and never
// restored or deleted unasked: it is left as it is until the user drops it.
TEST_F(Kept, AKeptFileThatCannotBeUsedIsFoundAtEachOpenAndLeftUntilDropped) {
  const QString earlierName = earlierFile();
  auto keptBox = [](Json box) {
    return [box](const QByteArray &whole) {
      Json json = Json::parse(whole.toStdString());
      json["frames"][0]["kept"]["box"] = box;
      return QByteArray::fromStdString(json.dump());
    };
  };
  struct Case {
    const char *what;
    std::function<QByteArray(const QByteArray &)> damage;
    const char *why;
    bool earlier;
    const char *entry = "file";  // or what is made in the kept file's place
  } cases[] = {
      {"a folder in its place", {}, "a folder, not a file", false, "folder"},
      {"a FIFO in its place", {}, "not a regular file", false, "fifo"},
      {"cut at half", [](const QByteArray &whole) { return whole.left(whole.size() / 2); }, "not JSON", false},
      {"nested thousands deep", [](const QByteArray &) { return QByteArray(5000, '['); },
       "nested more than 128 levels deep", false},
      {"a damaged frame", keptBox("wide"), "a \"box\" is not a list", false},
      // Clamped, it would be a box of five pictures' width, not the one kept.
      {"a box edge out of all range", keptBox(Json::array({0.1, 0.1, 1e308, 0.9, 0})),
       "a \"box\" has an edge at 1e+308, further beyond its picture than any box reaches", false},
      {"a box edge beyond any box's reach", keptBox(Json::array({-1.5, 0.1, 0.9, 0.9})),
       "a \"box\" has an edge at -1.5, further beyond its picture than any box reaches", false},
      {"a slider beyond its limit",
       [](const QByteArray &whole) {
         Json json = Json::parse(whole.toStdString());
         json["frames"][0]["kept"]["edit"] = Json{{"clicks", {{"cr", -1000}}}};
         return QByteArray::fromStdString(json.dump());
       },
       "\u201CC \u00B7 R\u201D is -1000 clicks from its middle, beyond its limit of 20", false},
      {"damaged session text of an earlier version",
       [this](const QByteArray &) {
         return QByteArray(R"({"folder":")") + folder.toUtf8() +
                R"(","kept_at":"2026-12-01T10:00:00","session":"{\"frames\":[{\"raw\":"})";
       },
       "its session is not a JSON object", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    QDir(KeptEdits::place()).removeRecursively();
    QDir(folder + "/inversion").removeRecursively();
    {
      Roll holder;
      openIn(holder);
      endWindowWith([](Roll &w) { turn(w, 1, 5); });
      holder.dispose();
    }
    ASSERT_EQ(keptEditFiles().size(), 1);
    QString file = KeptEdits::place() + '/' + keptEditFiles()[0];
    const std::string entry = c.entry;
    QByteArray damaged = entry == "file" ? c.damage(readFile(file)) : QByteArray();
    if (c.earlier || entry != "file") QFile::remove(file);
    if (c.earlier) file = KeptEdits::place() + '/' + earlierName;
    if (entry == "folder") {
      ASSERT_TRUE(QDir().mkpath(file + "/inside"));
      writeFile(file + "/inside/a file", "the user's");
    } else if (entry == "fifo") {
      ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    } else {
      writeFile(file, damaged);
    }
    for (bool drop : {false, false, true}) {
      Roll next;
      openIn(next);
      EXPECT_FALSE(next.keptOffer());
      ASSERT_EQ(next.keptProblems().size(), 1u);
      EXPECT_EQ(next.keptProblems()[0].file, file);
      EXPECT_EQ(next.keptProblems()[0].why, c.why);
      // Nothing of it is restored, nor told in the open's notice.
      EXPECT_EQ(next.boxes()[1].angle(), 0);
      EXPECT_FALSE(next.notice().value_or("").contains("kept", Qt::CaseInsensitive)) << next.notice()->toStdString();
      if (drop) next.dropKeptProblems();
      else next.leaveKeptProblems();
      EXPECT_TRUE(next.keptProblems().empty());
      EXPECT_EQ(QFileInfo::exists(file), !drop);
      if (!drop && entry == "file") {
        EXPECT_EQ(readFile(file), damaged);
      }
      next.dispose();
    }
    Roll after;
    openIn(after);
    EXPECT_TRUE(after.keptProblems().empty());
  }
}

// A metadata tool that rewrites a roll's raws in place (keywords written
// into each DNG: their size, their first bytes and where their picture data
// lie all change) leaves them the raws the kept edits belong to; another
// film's raws of the same names are not. Kept files that name the raws by
// the prints earlier versions took are read too.
TEST_F(Kept, KeptEditsFindRawsRewrittenByAMetadataToolButNotAnotherFilm) {
  auto writeTiffRaws = [this](char film, const std::string &keywords) {
    for (const std::string &raw : raws)
      writeFile(folder + '/' + QString::fromStdString(raw), tiffRaw(pictureData(film) + raw.c_str(), keywords));
  };
  struct Case {
    const char *what;
    char film;
    const char *keywords;
    bool earlierPrints;
    bool offered;
  } cases[] = {
      {"keywords written", 'a', "holiday", false, true},
      {"the same raws", 'a', "", false, true},
      {"another film", 'b', "", false, false},
      {"another film with keywords", 'b', "holiday", false, false},
      {"kept by an earlier version, the same raws", 'a', "", true, true},
      {"kept by an earlier version, another film", 'b', "", true, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    QDir(KeptEdits::place()).removeRecursively();
    QDir(folder + "/inversion").removeRecursively();
    writeTiffRaws('a', "");
    {
      Roll holder;
      openIn(holder);
      endWindowWith([](Roll &w) { turn(w, 1, 5); });
      holder.dispose();
    }
    ASSERT_EQ(keptEditFiles().size(), 1);
    const QString file = KeptEdits::place() + '/' + keptEditFiles()[0];
    if (c.earlierPrints) {
      // As an earlier version kept them: each raw named by its whole file's print.
      Json json = Json::parse(readFile(file).toStdString());
      for (const std::string &raw : raws)
        json["raws"][raw] = utf8(RawPrint::of(folder + '/' + QString::fromStdString(raw)).whole);
      writeFile(file, QByteArray::fromStdString(json.dump()));
    }
    writeTiffRaws(c.film, c.keywords);
    Roll next;
    openIn(next);
    EXPECT_EQ(next.keptOffer() != nullptr, c.offered);
    if (c.offered) {
      EXPECT_EQ(next.keptOffer()->putBack, std::vector<int>{1});
    }
    EXPECT_TRUE(next.keptProblems().empty());
    next.dispose();
    // Not offered, they stay for the film they belong to.
    EXPECT_EQ(keptEditFiles().size(), 1u);
  }
}

// Five hundred keeps of one roll make one short note at its open, not one
// sentence each; each is still offered in turn.
TEST_F(Kept, ManyKeepsOfARollMakeOneShortNote) {
  open(raws);
  endWindowWith([](Roll &w) { turn(w, 1, 5); });
  roll.dispose();
  ASSERT_EQ(keptEditFiles().size(), 1);
  const QString file = KeptEdits::place() + '/' + keptEditFiles()[0];
  const Json kept = Json::parse(readFile(file).toStdString());
  QFile::remove(file);
  for (int i = 0; i < 500; ++i) {
    Json json = kept;
    json["kept_at"] = utf8(QDateTime(QDate(2027, 1, 1), QTime(10, 0)).addSecs(60 * i).toString(Qt::ISODate));
    writeFile(file.left(file.size() - 5) + QString::number(i) + ".json", QByteArray::fromStdString(json.dump()));
  }
  ASSERT_EQ(keptEditFiles().size(), 500);
  const QString many = "Edits of this roll from 500 sessions, made from 2027-01-01 10:00 to 2027-01-01 18:19, could not "
                       "be saved in the roll";
  for (bool readOnly : {true, false}) {
    SCOPED_TRACE(readOnly);
    Roll holder, next;
    if (readOnly) openIn(holder);
    openIn(next);
    EXPECT_EQ(next.readOnly(), readOnly);
    const QString notice = next.notice().value_or("");
    EXPECT_TRUE(notice.endsWith(readOnly ? many + "; they are offered once a window can save the roll"
                                         : many + "; each is offered in turn"))
        << notice.toStdString();
    EXPECT_LT(notice.size(), 260);
    EXPECT_EQ(next.keptOffer() != nullptr, !readOnly);
    if (readOnly) continue;
    EXPECT_EQ(next.keptOffer()->when(), "2027-01-01 10:00");
    next.discardKept();
    ASSERT_TRUE(next.keptOffer());
    EXPECT_EQ(next.keptOffer()->when(), "2027-01-01 10:01");
  }
}

// A roll folder renamed since finds its kept edits by its raws; another film
// put in the folder under the same raw names is not offered them, and they
// stay for the film they belong to.
TEST_F(Kept, KeptEditsFindTheirRollByItsRawsWhereverItIs) {
  open(raws);
  endWindowWith([](Roll &w) { turn(w, 1, 5); });
  roll.dispose();
  ASSERT_EQ(keptEditFiles().size(), 1);

  QString first = folder;
  folder = dir.path() + "/roll7 scanned again";
  writeRaws("film two");
  {
    Roll other;
    openIn(other);
    EXPECT_FALSE(other.keptOffer());
    EXPECT_FALSE(other.notice().value_or("").contains("Edits of")) << other.notice()->toStdString();
    other.dispose();
  }
  // The first film moved: the other film's folder is the first one's old place.
  ASSERT_TRUE(QDir().rename(first, dir.path() + "/moved"));
  ASSERT_TRUE(QDir().rename(folder, first));
  {
    folder = first;
    Roll other;
    openIn(other);
    EXPECT_FALSE(other.keptOffer());
    other.dispose();
  }
  EXPECT_EQ(keptEditFiles().size(), 1);

  folder = dir.path() + "/moved";
  Roll moved;
  openIn(moved);
  ASSERT_TRUE(moved.keptOffer());
  EXPECT_EQ(moved.keptOffer()->putBack, std::vector<int>{1});
  // Offered with the folder they were made in.
  EXPECT_EQ(moved.keptOffer()->madeIn, first);
  EXPECT_EQ(moved.keptOffer()->what(), "Edits of 1 frame made on " + moved.keptOffer()->when() +
                                           " to the roll at " + first + " could not be saved there");
  await(moved.restoreKept());
  EXPECT_EQ(savedAngle(1), 5);
  // The folder they were made in holds none of their raws: the roll moved
  // is the roll, and its restore takes them for good.
  EXPECT_EQ(keptEditFiles(), QStringList());
  moved.dispose();
  Roll again;
  openIn(again);
  EXPECT_FALSE(again.keptOffer());
  again.dispose();
}

// Kept edits belong to the folder they were made in while it holds their
// raws: a copy of the roll (a backup) is not offered them while the
// original is there, and the original is; once the original has gone, the
// copy is, with the folder they were made in named.
TEST_F(Kept, ACopyOfTheRollIsNotOfferedTheOriginalsKeptEdits) {
  open(raws);
  endWindowWith([](Roll &w) { turn(w, 1, 5); });
  roll.dispose();
  ASSERT_EQ(keptEditFiles().size(), 1);
  const QString original = folder, copy = dir.path() + "/roll7 backup";
  ASSERT_TRUE(QDir().mkpath(copy));
  for (const std::string &raw : raws) {
    const QString name = '/' + QString::fromStdString(raw);
    ASSERT_TRUE(QFile::copy(original + name, copy + name));
  }
  {
    folder = copy;
    Roll backup;
    openIn(backup);
    EXPECT_FALSE(backup.keptOffer());
    EXPECT_FALSE(backup.notice().value_or("").contains("Edits of")) << backup.notice()->toStdString();
    backup.dispose();
  }
  EXPECT_EQ(keptEditFiles().size(), 1);
  {
    folder = original;
    Roll back;
    openIn(back);
    ASSERT_TRUE(back.keptOffer());
    EXPECT_EQ(back.keptOffer()->madeIn, QString());
    EXPECT_EQ(back.keptOffer()->putBack, std::vector<int>{1});
    back.dispose();
  }
  ASSERT_TRUE(QDir(original).removeRecursively());
  folder = copy;
  Roll backup;
  openIn(backup);
  ASSERT_TRUE(backup.keptOffer());
  EXPECT_EQ(backup.keptOffer()->madeIn, original);
  EXPECT_TRUE(backup.notice()->contains(" to the roll at " + original + " could not be saved there"))
      << backup.notice()->toStdString();
  // The roll went to this disk by a copy and a removal: restored here, the
  // only place its raws are left, they go from the state folder.
  await(backup.restoreKept());
  EXPECT_EQ(savedAngle(1), 5);
  EXPECT_EQ(keptEditFiles(), QStringList());
}

// A folder that holds only part of the roll the edits were made for (some
// raws of it copied elsewhere, the rest not) is offered them with a word
// that it holds only part of it.
TEST_F(Kept, AFolderOfPartOfTheRollSaysSoInTheOffer) {
  open(raws);
  endWindowWith([](Roll &w) { turn(w, 1, 5); });
  roll.dispose();
  const QString original = folder, part = dir.path() + "/two of roll7";
  ASSERT_TRUE(QDir().mkpath(part));
  for (const char *raw : {"/a.dng", "/b.dng"}) ASSERT_TRUE(QFile::copy(original + raw, part + raw));
  ASSERT_TRUE(QDir(original).removeRecursively());
  folder = part;
  Roll two;
  settleNativeCalls();
  fake().script("pf_open", replyOf(scansReply({"a.dng", "b.dng"})));
  await(two.open(folder));
  ASSERT_TRUE(two.keptOffer());
  EXPECT_EQ(two.keptOffer()->putBack, std::vector<int>{1});
  EXPECT_EQ(two.keptOffer()->what(), "Edits of 1 frame made on " + two.keptOffer()->when() + " to the roll at " +
                                         original + " could not be saved there (this folder holds 2 of its 3 raws)");
  two.dispose();
}

// While in place, the roll folder at `path` cannot be written, as a card or
// a read-only share cannot (the tests run as a user who may write every
// folder): every other folder can.
class UnwritableFolder {
 public:
  explicit UnwritableFolder(const QString &path) {
    struct stat status {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    FileCalls calls = systemFileCalls();
    calls.mayWrite = [device = status.st_dev, inode = status.st_ino](int folder, const char *name) {
      struct stat asked {};
      if (::fstat(folder, &asked) == 0 && asked.st_dev == device && asked.st_ino == inode) {
        errno = EROFS;
        return -1;
      }
      return systemFileCalls().mayWrite(folder, name);
    };
    setFileCalls(calls);
  }
  ~UnwritableFolder() { setFileCalls(std::nullopt); }
};

// Edits kept of a roll whose folder cannot be written are only told there
// (restored, they would be in no file either), saying where they can be:
// a copy of the roll, which is offered them, naming the folder they were
// made in. A restore in one copy leaves them for the others and for the
// original, once it can be written, which takes them for good.
TEST_F(Kept, EditsOfARollThatCannotBeWrittenGoToItsCopiesAndNoCopyTakesThemFromAnother) {
  open(raws);
  endWindowWith([](Roll &w) { turn(w, 1, 5); });
  roll.dispose();
  ASSERT_EQ(keptEditFiles().size(), 1);
  const QString original = folder, copy = dir.path() + "/roll7 copy", second = dir.path() + "/roll7 second copy";
  copyRoll(original, copy);
  copyRoll(original, second);
  {
    UnwritableFolder card(original);
    {
      Roll there;
      openIn(there);
      EXPECT_EQ(there.keeping(), Roll::Keeping::NotWritable);
      EXPECT_FALSE(there.keptOffer());
      EXPECT_TRUE(there.notice().value_or("").contains(
          " could not be saved in the roll; the roll's folder cannot be written, so they are offered where the roll "
          "can be saved: copy its folder to a disk that can be written and open the copy"))
          << there.notice().value_or("").toStdString();
      there.dispose();
    }
    folder = copy;
    Roll copied;
    openIn(copied);
    ASSERT_TRUE(copied.keptOffer());
    EXPECT_EQ(copied.keptOffer()->madeIn, original);
    EXPECT_EQ(copied.keptOffer()->putBack, std::vector<int>{1});
    EXPECT_TRUE(copied.notice()->contains(" to the roll at " + original + " could not be saved there"))
        << copied.notice()->toStdString();
    await(copied.restoreKept());
    EXPECT_EQ(savedAngle(1), 5);
    copied.dispose();
    ASSERT_EQ(keptEditFiles().size(), 1);
    // Not offered again where they were restored; offered to the other copy.
    Roll again;
    openIn(again);
    EXPECT_FALSE(again.keptOffer());
    again.dispose();
    folder = second;
    Roll other;
    openIn(other);
    ASSERT_TRUE(other.keptOffer());
    EXPECT_EQ(other.keptOffer()->madeIn, original);
    other.dispose();
  }
  // The card written again: the original is offered them, and takes them.
  folder = original;
  Roll back;
  openIn(back);
  ASSERT_TRUE(back.keptOffer());
  EXPECT_EQ(back.keptOffer()->madeIn, QString());
  await(back.restoreKept());
  EXPECT_EQ(savedAngle(1), 5);
  EXPECT_EQ(keptEditFiles(), QStringList());
}


// A window that cannot save its roll, and whose roll cannot be read again
// after an open of another folder failed (its raws changed meanwhile), keeps
// its edits as an end keeps them: offered later as a session's that ended,
// not as edits the user chose to keep.
TEST_F(Kept, ARollLostAfterAFailedOpenKeepsItsEditsAsAnEndDoes) {
  openIn(roll);
  Roll window;
  openIn(window);
  ASSERT_TRUE(window.readOnly());
  turn(window, 0, 3);
  window.saveSession();
  ASSERT_TRUE(window.unsaved());
  settleNativeCalls();
  const QString other = dir.path() + "/jpegs";
  QDir().mkpath(other);
  fake().script("pf_follow", failure("no roll open"));
  fake().script("pf_open", failure(other.toStdString() + "/x.dng: not a raw"));
  fake().script("pf_open", replyOf(scansReply({"d.dng"})));
  await(window.open(other));
  EXPECT_FALSE(window.isOpen());
  ASSERT_EQ(keptEditFiles().size(), 1);
  const Json kept = Json::parse(readFile(KeptEdits::place() + '/' + keptEditFiles().front()).toStdString());
  EXPECT_EQ(kept["why"], "ended");
  window.dispose();
}

}  // namespace
