// The roll model: opening, steps, framing, boxes, selection and export.
#include <gtest/gtest.h>

#include "roll_fixture.h"

using namespace korvel;
using namespace korvel::testing;

namespace {

using RollOpen = RollFixture;

// One open checked from end to end: the texts shown while it is busy, the model it leaves, and the
// names handed to telemetry for scrubbing.
TEST_F(RollOpen, FillsTheRollAndShowsTheFramesStep) {
  QStringList titles, steps;
  // The changed signal also comes when nothing is running, so busy() is tested before it is read.
  // Title and step are collected in pairs because the title stays that of the open while the step
  // text follows the progress.
  QObject::connect(&roll, &Roll::changed, [&] {
    if (roll.busy()) titles << roll.busy()->title, steps << roll.busy()->step;
  });
  FakeReply r = replyOf(scansReply({"r1_001.dng", "r1_002.dng", "r1_003.dng"}));
  // The text of a progress message becomes the busy step as it is, so the name scripted here must
  // turn up among the collected steps.
  r.progress = {{"Reading r1_002.dng", 0.5}};
  fake().script("pf_open", r);
  await(roll.open(folder));

  EXPECT_EQ(titles.front(), "Opening roll7");
  EXPECT_EQ(steps.front(), "Reading the raws");
  EXPECT_TRUE(steps.contains("Reading r1_002.dng"));
  EXPECT_EQ(roll.step(), Step::Frames);
  EXPECT_EQ(roll.folder(), folder);
  ASSERT_EQ(roll.scans().size(), 3u);
  EXPECT_EQ(roll.scans()[1].name, "r1_002.dng");
  EXPECT_EQ(roll.scans()[1].w, 6000);
  EXPECT_EQ(roll.boxes()[2], Box::fromJson(foundBox(2)));
  // Checked and picked are two separate sets. Checked frames are the ones an export sends, and all
  // start checked; picked frames are the ones an edit applies to, and only the first starts
  // picked.
  EXPECT_EQ(roll.checked(), (std::set<int>{0, 1, 2}));
  EXPECT_EQ(roll.picked(), std::vector<int>{0});
  EXPECT_FALSE(roll.busy().has_value());
  EXPECT_TRUE(roll.edits().empty());
  // Boxes just found have not been cut yet, so they count as changed. That is what makes the first
  // move to the Adjust step run a cut.
  EXPECT_TRUE(roll.boxesChanged());
  // Everything that names the user's files is kept from the reports.
  for (const char *name : {"r1_001.dng", "r1_001", "r1_003"})
    EXPECT_TRUE(telemetry().scrubNames().contains(name)) << name;
  EXPECT_TRUE(telemetry().scrubNames().contains(folder));
}

// The types come from the file endings, put in upper case, each told once and sorted: .dng and
// .DNG give one DNG, and ARW goes before it although its file was listed last.
TEST_F(RollOpen, ReportsTheDistinctRawTypes) {
  open({"x.dng", "y.DNG", "z.arw"});
  auto done = reportsNamed("open_done");
  ASSERT_EQ(done.size(), 1u);
  Json props = properties(done[0]);
  EXPECT_EQ(props["raw"], "ARW,DNG");
  EXPECT_EQ(props["frames"], 3);
  EXPECT_TRUE(props["seconds"].is_number_integer());
}

TEST_F(RollOpen, AFailedOpenWithNoRollOpenShowsTheOpenStep) {
  QString other = dir.path() + "/Holiday 2024";
  fake().script("pf_open", failure("no raw files (DNG, NEF, ARW, CR2, ...) in " + other.toStdString()));
  await(roll.open(other));
  // The user sees the message with the real path, while the report of the same failure below
  // carries <folder> in its place.
  EXPECT_EQ(roll.error(), "no raw files (DNG, NEF, ARW, CR2, ...) in " + other);
  EXPECT_EQ(roll.step(), Step::Open);
  EXPECT_FALSE(roll.isOpen());
  EXPECT_FALSE(roll.folder().has_value());
  EXPECT_FALSE(roll.busy().has_value());
  auto failed = reportsNamed("OpenFailed");
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(properties(failed[0])["message"], "no raw files (DNG, NEF, ARW, CR2, ...) in <folder>");
  // The files the refusal names are kept from the report too.
  QDir().mkpath(other);
  // The raw-looking check does not matter here: a .jpg's name is masked as well. The whole name
  // with its ending becomes <raw>, apostrophe and space included.
  writeFile(other + "/Anna's wedding.jpg", "not a raw");
  fake().script("pf_open", failure("no raw files (DNG, NEF, ARW, CR2, ...) in " + other.toStdString() +
                                   ": it holds 1 file of another name (Anna's wedding.jpg)"));
  await(roll.open(other));
  failed = reportsNamed("OpenFailed");
  ASSERT_EQ(failed.size(), 2u);
  EXPECT_EQ(properties(failed[1])["message"],
            "no raw files (DNG, NEF, ARW, CR2, ...) in <folder>: it holds 1 file of another name (<raw>)");
  // Later steps are refused instead of failing with "no roll open".
  await(roll.go(Step::Adjust));
  EXPECT_EQ(fake().count("pf_frame"), 0);
}

// An open that fails leaves the roll that was open as it was, on its step
// with its edits: where the library kept it (a folder of no raw is refused
// before it reads one), nothing more is asked of it; where it dropped it (a
// raw that cannot be read), it opens it again where it is and cuts it with
// the boxes it was cut with, its colour lock on again.
TEST_F(RollOpen, AFailedOpenLeavesTheOpenRollAndItsStepAsTheyWere) {
  // Both passes run on the same roll and the same fake library, so the call counts add up. The
  // checks below therefore compare with counts taken within the pass.
  for (const bool dropped : {false, true}) {
    SCOPED_TRACE(dropped ? "the library dropped it" : "the library kept it");
    open({"a.dng", "b.dng"});
    cut({0, 90});
    // The boxes are kept as they were sent for the cut, since the box of frame 1 is moved next. A
    // cut made again must use these and not the moved ones.
    const std::string cutBoxes = fake().calls("pf_frame").back().args[0];
    roll.stepSlider("cr", 3);
    fake().script("pf_set_colour_lock", replyOf(Json{{"ok", true}, {"on", true}, {"colour", nullptr}}));
    await(roll.setColourLock(true));
    // The angle differs between the passes so that the second pass sets a box unlike the one left
    // by the first.
    roll.setBox(1, Box({0.2, 0.2, 0.8, 0.8}, dropped ? 1.0 : 0.0));  // moved since the cut
    const std::vector<Box> boxes = roll.boxes();
    const std::vector<Edit> edits = roll.edits();
    // The counts are taken once the native calls have settled; a call that came in late would
    // shift the differences checked after the open.
    settleNativeCalls();
    const int opens = fake().count("pf_open"), cuts = fake().count("pf_frame");
    const QString other = dir.path() + "/jpegs";
    QDir().mkpath(other);
    if (dropped) {
      fake().script("pf_follow", failure("no roll open"));
      // Replies scripted for one function are used in the order they were scripted: the first
      // open, of the other folder, fails, and the second, of the roll's own folder, succeeds.
      fake().script("pf_open", failure(other.toStdString() + "/x.dng: not a raw"));
      fake().script("pf_open", replyOf(scansReply({"a.dng", "b.dng"})));
      fake().script("pf_frame", replyOf(frameReply({0, 90})));
      fake().script("pf_set_colour_lock", replyOf(Json{{"ok", true}, {"on", true}, {"colour", nullptr}}));
    } else {
      fake().script("pf_open", failure("no raw files (DNG, NEF, ARW, CR2, ...) in " + other.toStdString()));
    }
    await(roll.open(other));
    // The error told is that of the folder asked for, even when opening the old roll again went
    // well afterwards.
    EXPECT_EQ(roll.error(), dropped ? other + "/x.dng: not a raw"
                                    : "no raw files (DNG, NEF, ARW, CR2, ...) in " + other);
    EXPECT_EQ(roll.folder(), folder);
    EXPECT_EQ(roll.step(), Step::Adjust);
    EXPECT_EQ(roll.scans().size(), 2u);
    EXPECT_EQ(roll.boxes(), boxes);
    EXPECT_EQ(roll.edits(), edits);
    EXPECT_TRUE(roll.colourLock());
    EXPECT_TRUE(roll.boxesChanged());  // the box moved since the cut is still to be cut
    EXPECT_FALSE(roll.busy().has_value());
    // Where the roll was dropped there are two more opens, the failed one and the one that brings
    // the old roll back, so the last call names the old folder. Where it was kept, only the failed
    // open is added.
    ASSERT_EQ(fake().count("pf_open"), opens + (dropped ? 2 : 1));
    EXPECT_EQ(fake().calls("pf_open").back().args[2], (dropped ? folder : other).toStdString());
    ASSERT_EQ(fake().count("pf_frame"), cuts + (dropped ? 1 : 0));
    if (dropped) {
      // The cut made again restores what the library had, not what the user has changed since. The
      // moved box stays in the model alone, which is why boxesChanged() is still true above.
      EXPECT_EQ(fake().calls("pf_frame").back().args[0], cutBoxes);
      EXPECT_EQ(fake().calls("pf_set_colour_lock").back().args[0], "true");
    }
  }
}

// A path that ends in "/" (as a shell completes it) names the folder: the
// roll is called by its folder's name, and its export folder has no "//".
TEST_F(RollOpen, APathEndingInASlashNamesTheFolderItself) {
  fake().script("pf_open", replyOf(scansReply({"a.dng"})));
  await(roll.open(folder + "/"));
  EXPECT_EQ(roll.folder(), folder);
  // The slash is dropped before the path reaches the library, so the library and the model hold
  // the same spelling of the folder.
  EXPECT_EQ(fake().calls("pf_open").back().args[2], folder.toStdString());
  EXPECT_EQ(roll.quotedName(), "\u201Croll7\u201D");
  EXPECT_EQ(roll.exportTo(), folder + "/positives");
  EXPECT_EQ(Roll::shortName("/rolls/roll7/"), "roll7");
}

TEST_F(RollOpen, AMalformedReplyClearsBusyAndFailsTheFuture) {
  // The variants are copied while the first is still whole, then each is spoiled in one place: a
  // list that is a plain text, a list holding a number, a key missing. Changing one before the
  // copies would put its fault into the others too.
  Json leftOutNoList = scansReply({"a.dng"}), leftOutNotTexts = leftOutNoList, noLeftOut = leftOutNoList,
       unreadNoList = leftOutNoList;
  leftOutNoList["left_out"] = "notes.txt";
  leftOutNotTexts["left_out"] = Json::array({"notes.txt", 7});
  noLeftOut.erase("left_out");
  unreadNoList["no_reader"] = "a.x3f";
  for (const Json &reply :
       {Json{{"ok", true}, {"scans", "many"}}, leftOutNoList, leftOutNotTexts, noLeftOut, unreadNoList}) {
    SCOPED_TRACE(reply.dump());
    // Reports gather over the loop; without this the count of one UncaughtError below would hold
    // in the first pass only.
    reports.clear();
    fake().script("pf_open", replyOf(reply));
    // The open is started outside EXPECT_THROW, so the FormatError has to come out through the
    // future. It is not put into error(), which is kept for failures the library itself reports.
    auto future = roll.open(folder);
    EXPECT_THROW(await(future), FormatError);
    EXPECT_FALSE(roll.busy().has_value());
    EXPECT_FALSE(roll.error().has_value());
    EXPECT_EQ(reportsNamed("UncaughtError").size(), 1u);
  }
}

// The files the open left out are told once, at the open, but a raw's
// previews and sidecars: those not raws by their names, and the raws the
// decoder cannot read, as such.
TEST_F(RollOpen, TellsTheFilesLeftOutForTheirNamesOnce) {
  Json reply = scansReply({"IMG_1.CR2", "IMG_2.CR2"});
  // Of these three only notes.txt is told: IMG_1.JPG shares its name with the raw IMG_1.CR2, and
  // IMG_2.CR2.xmp is that raw's name with an ending added. The unreadable raw comes from its own
  // list and is told first, with its own count.
  reply["left_out"] = Json::array({"IMG_1.JPG", "IMG_2.CR2.xmp", "notes.txt"});
  reply["no_reader"] = Json::array({"IMG_3.X3F"});
  fake().script("pf_open", replyOf(reply));
  await(roll.open(folder));
  ASSERT_TRUE(roll.isOpen());
  EXPECT_EQ(roll.notice(), "1 raw was left out of the roll, of a kind this program cannot read: IMG_3.X3F; 1 file "
                           "was left out of the roll, not being a raw: notes.txt");
  cut({0, 0});
  // The notice lasts until the next step: the cut clears it.
  EXPECT_EQ(roll.notice(), std::nullopt);

  // A roll of only raws and their companions tells nothing.
  reply["left_out"] = Json::array({"IMG_1.JPG"});
  reply["no_reader"] = Json::array();
  fake().script("pf_open", replyOf(reply));
  await(roll.open(folder));
  EXPECT_EQ(roll.notice(), std::nullopt);
}

using RollFraming = RollFixture;

// A move to Adjust or Export cuts only when the boxes differ from those last cut, so going back
// and forth costs no new reading of the raws.
TEST_F(RollFraming, TheFirstAdjustCutsAndAnUnchangedRollDoesNotCutAgain) {
  open({"a.dng", "b.dng"});
  cut({0, 90});
  ASSERT_EQ(fake().count("pf_frame"), 1);
  auto call = fake().calls("pf_frame")[0];
  // Each box is sent as its four edges, in fractions of the frame, followed by its angle. The text
  // is compared whole, so the way numbers are written, such as 0.0, counts too.
  EXPECT_EQ(call.args[0], "[[0.05,0.1,0.95,0.9,0.0],[0.06,0.1,0.95,0.9,0.0]]");
  EXPECT_EQ(call.args[1], "quorix3");
  EXPECT_EQ(roll.upright(), (std::vector<int>{0, 90}));
  // The library's upright angle becomes the frame's starting edit, without the user having turned
  // anything.
  EXPECT_EQ(roll.edits()[1], Edit::upright(90));
  EXPECT_EQ(roll.engines().size(), 2u);
  EXPECT_EQ(roll.engines()[1].name, "Quorix 2.4");
  EXPECT_FALSE(roll.boxesChanged());

  await(roll.go(Step::Export));
  EXPECT_EQ(roll.step(), Step::Export);
  EXPECT_EQ(fake().count("pf_frame"), 1);

  // One changed box is enough for a new cut, also when the step asked for is Export and not
  // Adjust.
  roll.setBox(1, Box({0.2, 0.2, 0.8, 0.8}, 1.5));
  cut({0, 90}, Step::Export);
  EXPECT_EQ(fake().count("pf_frame"), 2);
  auto cutDone = reportsNamed("cut_done");
  ASSERT_EQ(cutDone.size(), 2u);
  EXPECT_EQ(properties(cutDone[1])["turned"], 1);
}

// The upright angle and the user's own turn add up in one rotate value. The user turned by 180 on
// an upright of 0; when the new cut says 90, the old upright is taken out and the new one put in:
// 180 - 0 + 90 = 270. Setting the edit afresh would give 90 and lose the flip.
TEST_F(RollFraming, ANewUprightAngleKeepsTheUsersOwnTurns) {
  open({"a.dng"});
  cut({0});
  roll.editPicked([](const Edit &e) { return e.turned(180).flipped({.h = true}); });
  // Without a changed box the next cut would be skipped and the new angle never arrive.
  roll.setBox(0, Box({0.1, 0.1, 0.9, 0.9}, 0));
  cut({90});
  EXPECT_EQ(roll.edits()[0].rotate(), 270);
  EXPECT_TRUE(roll.edits()[0].flipH());
  EXPECT_EQ(roll.upright(), std::vector<int>{90});
}

TEST_F(RollFraming, ABoxChangedWhileTheCutRunsStaysToBeCut) {
  open({"a.dng", "b.dng"});
  FakeReply held = replyOf(frameReply({0, 0}));
  held.hold = true;
  fake().script("pf_frame", held);
  auto going = roll.go(Step::Adjust);
  // The box may only be moved once the call is inside the library, with its boxes already sent.
  // Moved earlier, it would be part of this cut and the test would prove nothing.
  ASSERT_TRUE(waitUntil([] { return fake().held("pf_frame") == 1; }));
  Box moved({0.3, 0.3, 0.7, 0.7}, 2.0);
  roll.setBox(0, moved);
  fake().release("pf_frame");
  await(going);
  EXPECT_EQ(roll.step(), Step::Adjust);
  EXPECT_EQ(roll.boxes()[0], moved);   // the user's change is not dropped
  EXPECT_TRUE(roll.boxesChanged());    // and it is not recorded as cut
  cut({0, 0}, Step::Export);
  // The second cut sends the moved box, which shows that the first one's end did not mark it as
  // done.
  EXPECT_EQ(fake().calls("pf_frame")[1].args[0], "[[0.3,0.3,0.7,0.7,2.0],[0.06,0.1,0.95,0.9,0.0]]");
}

TEST_F(RollFraming, AFailedCutKeepsTheStepAndTheEdits) {
  open({"a.dng"});
  cut({0});
  roll.stepSlider("cr", 3);
  roll.setBox(0, Box({0.1, 0.1, 0.9, 0.9}, 0));
  // Going back to Frames first makes the failure tell something: the roll has to stay on this
  // step, not go on to Export or back to Adjust.
  await(roll.go(Step::Frames));
  fake().script("pf_frame", failure("cutting frames is not built into this library yet"));
  await(roll.go(Step::Export));
  EXPECT_EQ(roll.step(), Step::Frames);
  EXPECT_EQ(roll.error(), "cutting frames is not built into this library yet");
  EXPECT_EQ(roll.edits()[0]["cr"], 3);
  EXPECT_FALSE(roll.busy().has_value());
  EXPECT_EQ(reportsNamed("CutFailed").size(), 1u);
}

// A roll folder renamed or moved while open is cut where it is now: the
// library is told before the cut reads the raws, and an export folder
// inside the roll goes with it. A folder gone is told in the window's own
// words, and nothing is asked of the library.
TEST_F(RollFraming, TheCutReadsTheRawsWhereTheRollFolderIsNow) {
  open({"a.dng"});
  roll.setExportDir(folder + "/prints");
  const QString to = dir.path() + "/roll8";
  ASSERT_TRUE(QDir().rename(folder, to));
  fake().script("pf_frame", replyOf(frameReply({0})));
  await(roll.go(Step::Adjust));
  EXPECT_EQ(roll.step(), Step::Adjust);
  EXPECT_EQ(roll.folder(), to);
  EXPECT_EQ(roll.exportTo(), to + "/prints");
  std::vector<std::string> order;
  // Other calls are left out, as only the order of these two matters: a cut before the follow
  // would read the raws at the old path.
  for (const FakeCall &call : fake().calls())
    if (call.function == "pf_follow" || call.function == "pf_frame") order.push_back(call.function);
  EXPECT_EQ(order, (std::vector<std::string>{"pf_follow", "pf_frame"}));
  EXPECT_EQ(fake().calls("pf_follow").front().args[0], to.toStdString());

  await(roll.go(Step::Frames));
  // A changed box makes the next step need a cut; otherwise the missing folder would not come into
  // play.
  roll.setBox(0, Box({0.2, 0.2, 0.8, 0.8}, 0));
  ASSERT_TRUE(QDir(to).removeRecursively());
  await(roll.go(Step::Adjust));
  EXPECT_EQ(roll.step(), Step::Frames);
  // The count is still that of the first cut: the missing folder is noticed before the library is
  // called.
  EXPECT_EQ(fake().count("pf_frame"), 1);
  const QString gone = "The roll's folder is gone from " + to +
                       ": removed, moved where this window cannot follow it, or its disk taken away";
  EXPECT_EQ(roll.error(), gone);
  ASSERT_TRUE(roll.toldFailure().has_value());
  EXPECT_EQ(roll.toldFailure()->title, "Cannot cut the frames: the roll's folder is gone");
  // told() joins the message and the advice on what to do into one text, with a full stop between
  // them; error() holds the message alone.
  EXPECT_EQ(roll.toldFailure()->told(), gone + ". Put the folder back where it was, or open the roll again where it is now");
}

// A roll folder moved while the cut reads its raws: the cut that failed
// for it is made again where the folder is now.
TEST_F(RollFraming, ACutThatFailsForTheFolderMovedUnderItIsMadeAgainThere) {
  open({"a.dng"});
  const QString to = dir.path() + "/roll8";
  // The failure names the old path, as the library would when the folder goes away under it. It is
  // held so that the rename below happens in the middle of the call, and the next scripted reply
  // answers the second try.
  FakeReply held = failure((folder + "/a.dng: No such file or directory").toStdString());
  held.hold = true;
  fake().script("pf_frame", held);
  fake().script("pf_frame", replyOf(frameReply({0})));
  QFuture<void> going = roll.go(Step::Adjust);
  ASSERT_TRUE(waitUntil([] { return fake().held("pf_frame") == 1; }));
  ASSERT_TRUE(QDir().rename(folder, to));
  fake().release("pf_frame");
  await(going);
  EXPECT_EQ(roll.step(), Step::Adjust);
  // The text after << is evaluated only when the check fails, which is when error() has a value,
  // so reading it here is fine.
  EXPECT_FALSE(roll.error().has_value()) << roll.error()->toStdString();
  EXPECT_EQ(roll.folder(), to);
  EXPECT_EQ(fake().count("pf_frame"), 2);
  EXPECT_EQ(fake().calls("pf_follow").back().args[0], to.toStdString());
  EXPECT_EQ(roll.notice(), "\u201Croll7\u201D was moved to " + to + " while it was open: its edits are saved there");
  // The first failure was made good by the second cut, so it is neither shown nor reported.
  EXPECT_TRUE(reportsNamed("CutFailed").empty());
}

TEST_F(RollFraming, StepsNeedAnOpenRoll) {
  await(roll.go(Step::Frames));
  EXPECT_EQ(roll.step(), Step::Open);
  await(roll.go(Step::Open));
  EXPECT_EQ(roll.step(), Step::Open);
}

using RollBoxes = RollFixture;

TEST_F(RollBoxes, AngleIsClampedAndRoundedToTwoDecimals) {
  open({"a.dng"});
  // Angles are held to -45 to 45 and then kept to two decimals. 1.125 can be held exactly in
  // binary, so it is a true half and shows that a half goes up, to 1.13.
  struct Case {
    double in, out;
  } cases[] = {{50, 45}, {-1.234, -1.23}, {-90, -45}, {1.125, 1.13}, {0.004, 0}};
  for (const Case &c : cases) {
    roll.setAngle(c.in);
    EXPECT_EQ(roll.boxes()[0].angle(), c.out) << c.in;
  }
}

TEST_F(RollBoxes, NudgeMovesAndSizesByKeyboardSteps) {
  open({"a.dng"}, 6000, 4000);
  roll.setBox(0, Box({0.2, 0.2, 0.6, 0.6}, 1));
  roll.nudgeBox({.dw = 1});
  const BoxRect &r = roll.boxes()[0].rect();
  // One step is 12 pixels of the scan, not a share of the box: the width goes from 2400 to 2412
  // pixels. Sizing keeps the middle where it was, so each side moves by 6.
  EXPECT_NEAR((r.right - r.left) * 6000, 0.4 * 6000 + 12, 1e-9);  // 12 pixels wider
  EXPECT_NEAR((r.left + r.right) / 2, 0.4, 1e-12);
  EXPECT_EQ(roll.boxes()[0].angle(), 1);

  roll.nudgeBox({.dy = -10});
  const BoxRect &s = roll.boxes()[0].rect();
  // Ten steps are 120 pixels, and 120 / 4000 of the height is 0.03, so the middle goes up from 0.4
  // to 0.37.
  EXPECT_NEAR((s.top + s.bottom) / 2, 0.4 - 10 * 12.0 / 4000, 1e-12);

  // Sizes stop at limits instead of turning inside out or leaving the frame: a side gets no
  // smaller than 0.02 of the scan and no larger than all of it.
  roll.nudgeBox({.dw = -1000, .dh = 1000});
  const BoxRect &t = roll.boxes()[0].rect();
  EXPECT_NEAR(t.right - t.left, 0.02, 1e-12);
  EXPECT_NEAR(t.bottom - t.top, 1.0, 1e-12);
}

TEST_F(RollBoxes, CopyPasteAutoAndAll) {
  open({"a.dng", "b.dng", "c.dng"});
  Box mine({0.2, 0.3, 0.7, 0.8}, 2.5);
  roll.select(1);
  roll.setBox(1, mine);
  roll.copyBox();
  EXPECT_EQ(roll.notice(), "Box of frame 2 copied");
  roll.select(2);
  roll.pasteBox();
  EXPECT_EQ(roll.boxes()[2], mine);
  roll.autoBox();
  // The automatic box is the one the open found for this frame, still kept in scans() after the
  // user's changes.
  EXPECT_EQ(roll.boxes()[2], roll.scans()[2].box);
  roll.boxToAll();
  // The found boxes differ from frame to frame, so frame 0 holding the box of frame 2 shows that
  // it was copied and not merely reset. autoAll() then gives each frame its own again.
  EXPECT_EQ(roll.boxes()[0], roll.scans()[2].box);
  roll.autoAll();
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(roll.boxes()[i], roll.scans()[i].box);
}

TEST_F(RollBoxes, PasteWithoutACopyChangesNothing) {
  open({"a.dng"});
  // The spy is set up after the open, whose own signals would otherwise be counted.
  QSignalSpy changes(&roll, &Roll::changed);
  roll.pasteBox();
  EXPECT_EQ(changes.count(), 0);
}

using RollSelection = RollFixture;

TEST_F(RollSelection, PickToggleShiftAndSelect) {
  open({"0", "1", "2", "3", "4", "5", "6", "7"});
  roll.select(5);
  // The second argument of pick() extends a range, the third toggles one frame. Toggling the only
  // picked frame leaves it picked, so the selection does not become empty.
  roll.pick(5, false, true);
  EXPECT_EQ(roll.picked(), std::vector<int>{5});
  EXPECT_EQ(roll.current(), 5);

  roll.pick(3, false, true);
  EXPECT_EQ(roll.picked(), (std::vector<int>{5, 3}));
  // Toggling off the current frame hands the role to a frame still picked, here 3. Toggled frames
  // keep the order in which they were picked, as {5, 3} above shows.
  roll.pick(5, false, true);
  EXPECT_EQ(roll.picked(), std::vector<int>{3});
  EXPECT_EQ(roll.current(), 3);

  roll.select(6);
  // The range runs from the current frame, 6, to the one given, 2. It is listed in rising order
  // whichever way it was drawn, and the frame given becomes the current one.
  roll.pick(2, true);
  EXPECT_EQ(roll.picked(), (std::vector<int>{2, 3, 4, 5, 6}));
  EXPECT_EQ(roll.current(), 2);

  roll.select(2);  // the current frame while five are picked: picked alone
  EXPECT_EQ(roll.picked(), std::vector<int>{2});
  roll.pickAll();
  EXPECT_EQ(roll.picked().size(), 8u);
  EXPECT_EQ(roll.current(), 2);
  // With eight frames the valid numbers are 0 to 7, so 8 and -1 lie just outside on either side
  // and are ignored.
  roll.pick(8, false);
  roll.select(-1);
  EXPECT_EQ(roll.current(), 2);
}

using RollExport = RollFixture;

// The count is given apart from the empty file list, since the model takes its count from this
// field.
Json exportReply(const QString &folder, int count) {
  return Json{{"ok", true}, {"folder", folder.toStdString()}, {"count", count}, {"files", Json::array()}};
}

TEST_F(RollExport, SendsTheRequestInItsKeyOrder) {
  open({"a.dng", "b.dng", "c.dng"});
  cut({0, 0, 90});
  roll.select(1);
  roll.stepSlider("cr", 2);
  roll.toggleChecked(1);
  EXPECT_EQ(roll.exportTo(), folder + "/positives");
  fake().script("pf_export", replyOf(exportReply(folder + "/positives", 2)));
  await(roll.exportFrames());
  // Last, the record in which the export notes its frames: a file of the
  // state folder's, named anew for each export.
  const std::string sent = fake().calls("pf_export")[0].args[0];
  const std::string record = Json::parse(sent).value("record", "");
  EXPECT_TRUE(QString::fromStdString(record).startsWith(ExportRecord::folder() + "/")) << record;
  // The request is compared as text, because parsed JSON would not show the order of the keys.
  // Frames lists only the checked ones, but edits has an entry for each frame of the roll: the
  // unchecked frame 1 still sends its slider, and frame 2 sends the 90 it got from the cut.
  std::string expected = R"({"out":")" + (folder + "/positives").toStdString() +
                         R"(","frames":[0,2],"edits":[{},{"red":50},{"rotate":90}],"sharpen":"off","formats":["tiff"],)"
                         R"("record":")" + record + R"("})";
  EXPECT_EQ(sent, expected);
  ASSERT_TRUE(roll.lastExport().has_value());
  EXPECT_EQ(roll.lastExport()->count, 2);
  Json props = properties(reportsNamed("export_done").at(0));
  EXPECT_EQ(props["frames"], 2);
  EXPECT_EQ(props["of"], 3);
  EXPECT_EQ(props["adjusted"], 1);
  EXPECT_EQ(props["engine"], "quorix3");
}

TEST_F(RollExport, FormatsKeepTheirOrderAndReportsSortThem) {
  open({"a.dng"});
  cut({0});
  // The formats start as tiff alone. Toggling it off empties the list, jpeg then comes first and
  // tiff is added after it. A format toggled on goes to the end, which is how the later pair of
  // toggles turns the order round.
  roll.toggleFormat("tiff");
  roll.toggleFormat("jpeg");
  roll.toggleFormat("tiff");
  fake().setDefault("pf_export", replyOf(exportReply(folder, 1)));
  await(roll.exportFrames());
  EXPECT_NE(fake().calls("pf_export")[0].args[0].find(R"("formats":["jpeg","tiff"])"), std::string::npos);
  EXPECT_EQ(properties(reportsNamed("export_done").at(0))["formats"], "jpeg,tiff");
  roll.toggleFormat("jpeg");
  roll.toggleFormat("jpeg");
  await(roll.exportFrames());
  EXPECT_NE(fake().calls("pf_export")[1].args[0].find(R"("formats":["tiff","jpeg"])"), std::string::npos);
}

TEST_F(RollExport, AnEngineWithoutSlidersSendsNoSliderKeysAndNoSharpening) {
  open({"a.dng"});
  cut({0});
  // The slider and the sharpening are set while the engine still takes them. The reply to the
  // change of engine says adjustable is false, and from then on the request leaves both out, with
  // an empty edit and sharpening off.
  roll.stepSlider("dn", 2);
  roll.setSharpen("high");
  fake().script("pf_set_engine", replyOf(Json{{"ok", true}, {"engine", "quorix24"}, {"adjustable", false}}));
  await(roll.setEngine("quorix24"));
  roll.setExportDir(dir.path() + "/out");
  fake().script("pf_export", replyOf(exportReply(dir.path() + "/out", 1)));
  await(roll.exportFrames());
  std::string request = fake().calls("pf_export")[0].args[0];
  EXPECT_NE(request.find(R"("edits":[{}],"sharpen":"off")"), std::string::npos) << request;
  EXPECT_NE(request.find(R"("out":")" + (dir.path() + "/out").toStdString()), std::string::npos);
}

// A roll folder renamed while its export runs: the library writes the
// pictures where it is now and says so, and the window follows it there.
TEST_F(RollExport, AnExportFollowsTheRollFolderMovedWhileItRuns) {
  open({"a.dng", "b.dng"});
  cut({0, 0}, Step::Export);
  const QString moved = dir.path() + "/roll8";
  FakeReply held = replyOf(exportReply(moved + "/positives", 2));
  held.hold = true;
  fake().script("pf_export", held);
  QFuture<void> exporting = roll.exportFrames();
  ASSERT_TRUE(waitUntil([] { return fake().held("pf_export") == 1; }));
  ASSERT_TRUE(QDir().rename(folder, moved));
  fake().release("pf_export");
  await(exporting);
  // The request was sent before the move, so it names the old path. The new one is known from the
  // reply's folder and from where the roll is found afterwards.
  EXPECT_EQ(Json::parse(fake().calls("pf_export")[0].args[0])["out"], (folder + "/positives").toStdString());
  ASSERT_TRUE(roll.lastExport().has_value()) << roll.error().value_or("").toStdString();
  EXPECT_EQ(roll.lastExport()->folder, moved + "/positives");
  EXPECT_EQ(roll.folder(), moved);
  EXPECT_EQ(roll.exportTo(), moved + "/positives");
  EXPECT_EQ(fake().calls("pf_follow").back().args[0], moved.toStdString());
  EXPECT_EQ(roll.notice(), "\u201Croll7\u201D was moved to " + moved + " while it was open: its edits are saved there");
  EXPECT_FALSE(roll.error().has_value());
}

// An export whose folder goes while it runs (the roll folder it writes
// into, or an export folder elsewhere) stops, and the frames it did not
// write are told.
TEST_F(RollExport, AnExportWhoseFolderGoesStopsAndTellsTheFramesNotWritten) {
  struct Case {
    const char *what;
    bool intoRoll;
    std::vector<int> written;
    // Frames are counted from 0 in the notes and from 1 in the text: of three frames, {0} written
    // leaves "frames 2 and 3", and {0, 1} leaves "frame 3".
    QString told;  // after the folder
  };
  const QString out = dir.path() + "/prints";
  const std::vector<Case> cases{
      {"the roll folder", true, {0},
       ": removed, moved where this window cannot follow it, or its disk taken away; frames 2 and 3 were not "
       "exported"},
      {"an export folder elsewhere", false, {0, 1}, "/TIFF: the folder is gone (removed, or its disk taken away); frame 3 was not exported"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // The first pass removes the roll folder, so it is made again before the next open.
    QDir().mkpath(folder);
    open({"a.dng", "b.dng", "c.dng"});
    cut({0, 0, 0}, Step::Export);
    if (!c.intoRoll) {
      QDir().mkpath(out + "/TIFF");
      roll.setExportDir(out);
    }
    const QString gone = c.intoRoll ? folder : out;
    FakeReply held = failure(c.intoRoll ? (folder + "/positives/TIFF/b.tif: No such file or directory").toStdString()
                                        : (out + "/TIFF: the folder is gone (removed, or its disk taken away)").toStdString());
    // The notes stand for the frames finished before the export stopped. The failure's own message
    // does not say which they are, so the frames told as missing are worked out from these notes.
    held.before = notesWritten(c.written);
    held.hold = true;
    fake().script("pf_export", held);
    QFuture<void> exporting = roll.exportFrames();
    ASSERT_TRUE(waitUntil([] { return fake().held("pf_export") == 1; }));
    ASSERT_TRUE(QDir(gone).removeRecursively());
    fake().release("pf_export");
    await(exporting);
    ASSERT_TRUE(roll.exportFailure().has_value());
    // For the roll's own folder the window puts its own words in place of the library's message
    // about one file. For a folder elsewhere the library's message is kept, and in both cases the
    // missing frames are added at the end.
    const QString told = (c.intoRoll ? "The roll's folder is gone from " : "") + gone + c.told;
    EXPECT_EQ(roll.exportFailure()->message, told);
    EXPECT_EQ(roll.error(), told);
    EXPECT_EQ(roll.exportFailure()->title, "Export stopped: its folder is gone");
    EXPECT_FALSE(roll.lastExport().has_value());
  }
}

TEST_F(RollExport, BusyTitleCountsFramesAndFailuresShowTheMessage) {
  open({"a.dng", "b.dng"});
  cut({0, 0});
  QStringList titles;
  QObject::connect(&roll, &Roll::changed, [&] {
    if (roll.busy()) titles << roll.busy()->title;
  });
  roll.checkAll(false);
  roll.toggleChecked(1);
  EXPECT_EQ(roll.checked(), std::set<int>{1});
  fake().script("pf_export", replyOf(exportReply(folder, 1)));
  await(roll.exportFrames());
  // An export of no frames is not stopped by the model: it goes to the library, whose refusal is
  // shown like any other failure.
  roll.checkAll(false);
  fake().script("pf_export", failure("no frames to export"));
  await(roll.exportFrames());
  EXPECT_TRUE(titles.contains("Exporting 1 frame"));
  EXPECT_TRUE(titles.contains("Exporting 0 frames"));
  EXPECT_EQ(roll.error(), "no frames to export");
  // The first export succeeded, so this shows that a failed one clears the earlier result.
  EXPECT_FALSE(roll.lastExport().has_value());
  EXPECT_FALSE(roll.busy().has_value());
  EXPECT_EQ(reportsNamed("ExportFailed").size(), 1u);
}

TEST_F(RollExport, CrashReportsCarryNoFolderOrRawNames) {
  open({"IMG_0001.ARW"});
  cut({0});
  roll.setExportDir(dir.path() + "/Clients/Smith");
  // The picture is named after its raw but with another ending, so the raw's name without its
  // ending must be masked as well. That is why .tif is left standing after <raw>.
  fake().script("pf_export", failure((dir.path() + "/Clients/Smith/IMG_0001.tif: No space left on device").toStdString()));
  await(roll.exportFrames());
  auto failed = reportsNamed("ExportFailed");
  ASSERT_EQ(failed.size(), 1u);
  std::string message = properties(failed[0])["message"];
  EXPECT_EQ(message, "<folder>/<raw>.tif: No space left on device");
}

TEST_F(RollExport, DisposeSavesAndClosesTheNativeRoll) {
  open({"a.dng"});
  roll.setBox(0, Box({0.1, 0.1, 0.5, 0.5}, 0));
  roll.dispose();
  EXPECT_TRUE(QFile::exists(roll.sessionFile()));
  EXPECT_EQ(fake().count("pf_close"), 1);
  QSignalSpy changes(&roll, &Roll::changed);
  // A second dispose() must be harmless: the native roll is closed once, and the count stays at 1.
  roll.dispose();
  EXPECT_EQ(fake().count("pf_close"), 1);
}

}  // namespace
