// The roll model: picture requests, sliders, the grey pick and the roll-wide
// settings.
#include <gtest/gtest.h>

#include "roll_fixture.h"

using namespace korvel;
using namespace korvel::testing;

namespace {

// With hold set, a request stays unfinished until release() is called, so a test can look at the
// roll while pictures are still on their way.
FakeReply echoing(bool hold = false) {
  FakeReply r;
  r.echo = true;
  r.hold = hold;
  return r;
}

class RollPictures : public RollFixture {
 protected:
  void SetUp() override {
    RollFixture::SetUp();
    open({"a.dng", "b.dng", "c.dng", "d.dng", "e.dng", "f.dng", "g.dng", "h.dng"});
    // Every frame gets 0 as its upright angle, which is the angle that reset() goes back to in the
    // slider tests.
    cut({0, 0, 0, 0, 0, 0, 0, 0});
  }
};

TEST_F(RollPictures, IdenticalRequestsShareOneNativeCall) {
  // The reply is held so that both requests are made before the first can finish. Otherwise the
  // second could be a cache hit, and a count of 1 would not show that unfinished requests are
  // shared.
  fake().setDefault("pf_preview", echoing(true));
  auto first = roll.render(0, Edit(), 800);
  auto second = roll.render(0, Edit(), 800);
  ASSERT_TRUE(waitUntil([] { return fake().held("pf_preview") == 1; }));
  fake().release("pf_preview");
  EXPECT_EQ(await(first), await(second));
  EXPECT_EQ(fake().count("pf_preview"), 1);
  // Now cached: answered without the library.
  EXPECT_EQ(await(roll.render(0, Edit(), 800)), await(first));
  EXPECT_EQ(fake().count("pf_preview"), 1);
  auto call = fake().calls("pf_preview")[0];
  // The arguments are recorded as text: frame, edit as JSON, size. An edit without changes is an
  // empty object.
  EXPECT_EQ(call.args, (std::vector<std::string>{"0", "{}", "800"}));
}

TEST_F(RollPictures, SharpenedRequestsCarryTheLevelOnlyWhenAdjustable) {
  fake().setDefault("pf_preview", echoing());
  roll.setSharpen("medium");
  await(roll.render(1, Edit::upright(90), 1600, true));
  EXPECT_EQ(fake().calls("pf_preview")[0].args[1], R"({"rotate":90,"sharpen":"medium"})");
  // The roll's level is still "medium" here; only the fourth argument differs. That makes it
  // another request, so it reaches the library instead of getting the sharpened picture from the
  // cache.
  await(roll.render(1, Edit::upright(90), 1600, false));
  EXPECT_EQ(fake().calls("pf_preview")[1].args[1], R"({"rotate":90})");
}

TEST_F(RollPictures, APictureThatArrivesAfterAnEngineSwitchIsNotKept) {
  fake().setDefault("pf_preview", echoing(true));
  auto early = roll.render(2, Edit(), 400);
  ASSERT_TRUE(waitUntil([] { return fake().held("pf_preview") == 1; }));
  fake().script("pf_set_engine", replyOf(Json{{"ok", true}, {"engine", "quorix3premium"}, {"adjustable", true}}));
  await(roll.setEngine("quorix3premium"));
  // Released only after the switch has ended, so the picture was asked for under the old engine
  // and arrives under the new one. Its caller still gets an answer.
  fake().release("pf_preview");
  await(early);
  fake().setDefault("pf_preview", echoing());
  await(roll.render(2, Edit(), 400));
  // The same frame, edit and size needed a second native call, which shows that the late picture
  // was not stored.
  EXPECT_EQ(fake().count("pf_preview"), 2);
}

TEST_F(RollPictures, TheCacheKeepsThe300MostRecentPictures) {
  fake().setDefault("pf_preview", echoing());
  // Awaiting each picture before asking for the next makes the order of use the order of sizes, so
  // size 1 is the oldest entry when the cache is full.
  for (int size = 1; size <= 300; ++size) await(roll.render(0, Edit(), size));
  await(roll.render(0, Edit(), 1));  // read: now the most recent
  await(roll.render(0, Edit(), 301));  // evicts size 2, the least recently used
  // 300 calls filled the cache and size 301 made one more; reading size 1 again made none.
  ASSERT_EQ(fake().count("pf_preview"), 301);
  await(roll.render(0, Edit(), 1));
  EXPECT_EQ(fake().count("pf_preview"), 301);
  await(roll.render(0, Edit(), 2));
  EXPECT_EQ(fake().count("pf_preview"), 302);
}

TEST_F(RollPictures, FourRunAtOnceAndUrgentRequestsGoFirst) {
  fake().setDefault("pf_preview", echoing(true));
  std::vector<QFuture<QByteArray>> all;
  // These four take all the slots and are held there, so frames 4 and 5 have to wait in the queue.
  for (int frame = 0; frame < 4; ++frame) all.push_back(roll.render(frame, Edit(), 300));
  all.push_back(roll.render(4, Edit(), 300));
  all.push_back(roll.render(5, Edit(), 300));
  ASSERT_TRUE(waitUntil([] { return fake().held("pf_preview") == 4; }));
  EXPECT_EQ(roll.picturesRunning(), 4);
  EXPECT_EQ(roll.picturesWaiting(), 2);
  // The last argument marks the request as urgent. It goes ahead of those waiting but interrupts
  // none that is running.
  all.push_back(roll.render(7, Edit(), 1600, true, true));
  // Each ended request hands its slot to the front of the queue.
  fake().release("pf_preview");
  ASSERT_TRUE(waitUntil([] { return fake().count("pf_preview") == 5; }));
  EXPECT_EQ(fake().calls("pf_preview")[4].args[0], "7");  // the urgent one overtook 4 and 5
  fake().release("pf_preview");
  ASSERT_TRUE(waitUntil([] { return fake().count("pf_preview") == 6; }));
  EXPECT_EQ(fake().calls("pf_preview")[5].args[0], "4");
  EXPECT_EQ(roll.picturesRunning(), 4);
  // Seven requests less the two released leave five: four running, and frame 5, which starts only
  // when one of those ends.
  fake().release("pf_preview", 5);
  for (auto &f : all) await(f);
  EXPECT_EQ(fake().calls("pf_preview")[6].args[0], "5");
  EXPECT_EQ(roll.picturesRunning(), 0);
}

TEST_F(RollPictures, AFailedPictureReachesEveryCallerAndIsNotCached) {
  FakeReply failed;
  failed.nullBytes = true;
  failed.lastError = "the frames are not placed yet";
  // Held so that the second caller joins the call that is going to fail, instead of starting one
  // of its own.
  failed.hold = true;
  fake().script("pf_preview", failed);
  auto a = roll.render(0, Edit(), 500);
  auto b = roll.render(0, Edit(), 500);
  ASSERT_TRUE(waitUntil([] { return fake().held("pf_preview") == 1; }));
  fake().release("pf_preview");
  for (auto *f : {&a, &b}) {
    try {
      await(*f);
      ADD_FAILURE() << "no failure";
    } catch (const KorvelError &e) {
      EXPECT_EQ(e.message(), "the frames are not placed yet");
    }
  }
  EXPECT_FALSE(roll.error().has_value());  // pictures leave the roll's error alone
  fake().setDefault("pf_preview", echoing());
  await(roll.render(0, Edit(), 500));
  // One failed call and one new one. Had the failure been cached, the count would have stayed at
  // 1.
  EXPECT_EQ(fake().count("pf_preview"), 2);
}

TEST_F(RollPictures, ScanPicturesAreKeptPerSizeAndLargeOnesAreUrgent) {
  fake().setDefault("pf_preview", echoing(true));
  std::vector<QFuture<QByteArray>> frames;
  for (int frame = 0; frame < 4; ++frame) frames.push_back(roll.render(frame, Edit(), 300));
  ASSERT_TRUE(waitUntil([] { return fake().held("pf_preview") == 4; }));
  FakeReply scan = echoing();
  fake().setDefault("pf_scan_preview", scan);
  // 600 and 601 lie on either side of the limit: the larger scan picture is urgent and overtakes
  // the smaller, though asked for later. All four slots are taken, so both must queue first.
  auto small = roll.scanImage(0, 600);
  auto large = roll.scanImage(1, 601);
  auto again = roll.scanImage(0, 600);  // one request per scan and size
  fake().release("pf_preview");
  await(large);
  EXPECT_EQ(fake().calls("pf_scan_preview")[0].args[0], "1");
  fake().release("pf_preview", 3);
  EXPECT_EQ(await(small), await(again));
  // Three requests, but two different pairs of scan and size: 0 at 600 and 1 at 601.
  EXPECT_EQ(fake().count("pf_scan_preview"), 2);
  for (auto &f : frames) await(f);
}

using RollSliders = RollPictures;

TEST_F(RollSliders, StepsAreClampedAndZeroRemovesTheEntry) {
  roll.stepSlider("sat", 5);
  roll.stepSlider("sat", 1);
  // Each slider has its own range: "sat" stays at 5 when stepped from 5 by 1, while "dn" below
  // goes as far as -20.
  EXPECT_EQ(roll.edits()[0]["sat"], 5);
  roll.stepSlider("cr", 1);
  roll.stepSlider("cr", -1);
  // "cr" went to 1 and back to 0, so its entry is gone and "sat" is the one left.
  EXPECT_EQ(roll.edits()[0].clicks().size(), 1u);
  roll.stepSlider("dn", -40);
  EXPECT_EQ(roll.edits()[0]["dn"], -20);
}

TEST_F(RollSliders, SlidersRestWhenTheEngineIsNotAdjustable) {
  fake().script("pf_set_engine", replyOf(Json{{"ok", true}, {"engine", "quorix24"}, {"adjustable", false}}));
  QStringList titles;
  // The busy title is there only while the switch runs, so it is collected from the change
  // signals; after the await it would be too late.
  QObject::connect(&roll, &Roll::changed, [&] {
    if (roll.busy()) titles << roll.busy()->title;
  });
  await(roll.setEngine("quorix24"));
  EXPECT_EQ(titles.front(), "Switching to Quorix 2.4");
  EXPECT_EQ(roll.engine(), "quorix24");
  EXPECT_FALSE(roll.adjustable());
  roll.stepSlider("cr", 1);
  EXPECT_FALSE(roll.edits()[0].hasColour());
  EXPECT_EQ(properties(reportsNamed("engine").at(0))["engine"], "quorix24");
}

TEST_F(RollSliders, PickedValueIsSharedOrAbsent) {
  roll.pick(1, false, true);
  EXPECT_EQ(roll.pickedValue("dn"), 0);
  roll.select(0);
  roll.stepSlider("dn", 2);
  roll.pick(1, false, true);
  // Frame 0 has 2 and frame 1 has 0, so there is no shared value to show.
  EXPECT_EQ(roll.pickedValue("dn"), std::nullopt);
  roll.stepSlider("dn", 1);
  EXPECT_EQ(roll.pickedValue("dn"), std::nullopt);
  // A step is added to each picked frame's own value: 2 becomes 3 and 0 becomes 1, so the
  // difference between them stays.
  EXPECT_EQ(roll.edits()[1]["dn"], 1);
}

TEST_F(RollSliders, ResetCopyAndPasteColour) {
  roll.stepSlider("ct", 3);
  // Flip and turn are set so that the paste can show it takes the colour alone: frame 2 gets "ct"
  // but keeps its angle of 0.
  roll.editPicked([](const Edit &e) { return e.flipped({.v = true}).turned(90); });
  roll.copyColour();
  EXPECT_EQ(roll.notice(), "Colour of frame 1 copied");
  roll.select(2);
  roll.pasteColour();
  EXPECT_EQ(roll.edits()[2]["ct"], 3);
  EXPECT_EQ(roll.edits()[2].rotate(), 0);
  roll.reset(0);
  EXPECT_EQ(roll.edits()[0], Edit::upright(0));
}

TEST_F(RollSliders, AGreyPickMovesThePickedFramesTogether) {
  roll.select(1);
  roll.stepSlider("cr", 2);
  roll.select(4);
  roll.stepSlider("cr", 19);
  roll.select(1);
  roll.pick(4, false, true);
  roll.pick(1, false, true);
  // Picking a picked frame again drops it, and once more adds it back as the current one.
  roll.pick(1, false, true);  // frame 1 current, 4 picked too
  ASSERT_EQ(roll.current(), 1);
  fake().script("pf_pick_neutral",
                replyOf(Json{{"ok", true}, {"red", 5}, {"green", -1}, {"blue", 0}, {"at_limit", false}}));
  await(roll.pickNeutral(0.25, 0.75));
  EXPECT_EQ(roll.edits()[1]["cr"], 5);
  EXPECT_EQ(roll.edits()[1]["mg"], -1);
  // The reply holds new values for the current frame, and the others move by the same change: red
  // goes from 2 to 5, so frame 4 goes from 19 to 22, cut to the limit of 20.
  EXPECT_EQ(roll.edits()[4]["cr"], 20);
  EXPECT_EQ(roll.edits()[4]["mg"], -1);
  EXPECT_FALSE(roll.balancing());
  // The edit sent is the current frame's, whose "cr" of 2 is written as red 50.
  EXPECT_EQ(fake().calls("pf_pick_neutral")[0].args[1], R"({"red":50})");
}

TEST_F(RollSliders, APickAtTheLimitSaysSoAndAFailedPickKeepsTheEdits) {
  fake().script("pf_pick_neutral",
                replyOf(Json{{"ok", true}, {"red", 20}, {"green", 0}, {"blue", 0}, {"at_limit", true}}));
  await(roll.pickNeutral(0.5, 0.5));
  EXPECT_EQ(roll.notice(), "A colour slider reached its end: the spot is as grey as the sliders go.");
  // Taken after the first pick, so it already holds that pick's red of 20, which the failed pick
  // must not undo.
  Edit before = roll.edits()[0];
  fake().script("pf_pick_neutral", failure("That spot is clipped: pick a mid or light grey, not a highlight or a shadow."));
  await(roll.pickNeutral(0.9, 0.9));
  EXPECT_EQ(roll.edits()[0], before);
  EXPECT_EQ(roll.error(), "That spot is clipped: pick a mid or light grey, not a highlight or a shadow.");
  Json props = properties(reportsNamed("Error").at(0));
  // The report puts the action before the message, while the user sees the library's words alone.
  EXPECT_EQ(props["message"], "white balance pick: That spot is clipped: pick a mid or light grey, not a highlight or a shadow.");
}

TEST_F(RollSliders, ColourLockCallsOnlyOnAChangeAndKeepsTheOldStateOnFailure) {
  await(roll.setColourLock(false));
  EXPECT_EQ(fake().count("pf_set_colour_lock"), 0);
  fake().script("pf_set_colour_lock", failure("no roll open"));
  await(roll.setColourLock(true));
  EXPECT_FALSE(roll.colourLock());
  EXPECT_EQ(roll.error(), "no roll open");
  fake().script("pf_set_colour_lock", replyOf(Json{{"ok", true}, {"colour", nullptr}}));
  await(roll.setColourLock(true));
  EXPECT_TRUE(roll.colourLock());
  EXPECT_FALSE(roll.error().has_value());
  await(roll.setColourLock(true));
  // The failed call and the successful one. Setting the state the roll already has made no call,
  // either at the start or here.
  EXPECT_EQ(fake().count("pf_set_colour_lock"), 2);
}

TEST_F(RollSliders, AFailedEngineSwitchKeepsTheEngine) {
  fake().script("pf_set_engine", failure("switching engines is not built into this library yet"));
  await(roll.setEngine("quorix24"));
  EXPECT_EQ(roll.engine(), "quorix3");
  // A failure must end the busy state too, or the roll would go on showing a switch that is over.
  EXPECT_FALSE(roll.busy().has_value());
  EXPECT_EQ(properties(reportsNamed("Error").at(0))["message"],
            "engine quorix24: switching engines is not built into this library yet");
}

// Built on the plain fixture because the setup of RollPictures already makes a cut.
TEST_F(RollFixture, NoEngineSwitchBeforeTheFirstCut) {
  open({"a.dng"});
  await(roll.setEngine("quorix24"));
  EXPECT_EQ(fake().count("pf_set_engine"), 0);
  EXPECT_EQ(roll.engine(), "quorix3");
}

}  // namespace
