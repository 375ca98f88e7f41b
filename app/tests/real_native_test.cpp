// The application core against the real native library: its contract texts
// arrive as KorvelError and the roll model shows them without crashing.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "native/korvel_error.h"
#include "native/native.h"
#include "roll/roll.h"
#include "test_env.h"

using namespace korvel;
using namespace korvel::testing;

namespace {

QString failureOf(const std::function<void()> &call) {
  try {
    call();
  } catch (const KorvelError &e) {
    return e.message();
  }
  return QStringLiteral("(no failure)");
}

class RealNative : public ::testing::Test {
 protected:
  void SetUp() override { native::close(); }
  void TearDown() override {
    settleNativeCalls();
    native::close();
  }
};

TEST_F(RealNative, CallsWithoutARollFailWithTheLibrarysMessage) {
  EXPECT_EQ(failureOf([] { await(native::preview(0, Json::object(), 400)); }), "no roll open");
  EXPECT_EQ(failureOf([] { await(native::scanPreview(0, 400)); }), "no roll open");
  EXPECT_EQ(failureOf([] { await(native::setColourLock(true)); }), "no roll open");
  EXPECT_EQ(failureOf([] { await(native::frame({{0, 0, 1, 1, 0}}, "quorix3")); }), "no roll open");
  EXPECT_EQ(failureOf([] { await(native::pickNeutral(0, Json::object(), 0.5, 0.5)); }), "no roll open");
}

TEST_F(RealNative, OpeningAFolderWithoutRawsShowsTheError) {
  QTemporaryDir empty;
  Roll roll;
  await(roll.open(empty.path()));
  EXPECT_EQ(roll.error(), "no raw files (DNG, NEF, ARW, CR2, ...) in " + empty.path());
  EXPECT_EQ(roll.step(), Step::Open);
  EXPECT_FALSE(roll.busy().has_value());
}

TEST_F(RealNative, AFailedOpenLeavesNothingThatLaterCallsStumbleOn) {
  QTemporaryDir folder;
  writeFile(folder.path() + "/frame.dng", "not really a raw");
  Roll roll;
  await(roll.open(folder.path()));
  if (roll.isOpen()) GTEST_SKIP() << "this build reads raws: the synthetic roll suites cover it";
  ASSERT_TRUE(roll.error().has_value());
  EXPECT_FALSE(roll.error()->isEmpty());
  EXPECT_EQ(roll.step(), Step::Open);
  await(roll.go(Step::Adjust));  // refused by the model, no native call to fail
  EXPECT_EQ(roll.step(), Step::Open);
  roll.dispose();
}

}  // namespace

#include "dng.h"

namespace {

// A synthetic roll through the whole model. Steps that the native library
// does not carry out yet must arrive as the roll's error, never as a crash or
// a half-changed model.
TEST_F(RealNative, ASyntheticRollOpensAndEveryStepAnswers) {
  QTemporaryDir folder;
  korvel::synthetic::write_roll(folder.path().toStdString(), 3, 900, 600, korvel::synthetic::RawKind::camera,
                                {0.0, 1.5, -2.0});
  Roll roll;
  await(roll.open(folder.path()));
  ASSERT_TRUE(roll.isOpen()) << roll.error().value_or("").toStdString();
  ASSERT_EQ(roll.scans().size(), 3u);
  EXPECT_EQ(roll.scans()[0].name, "roll_01.dng");
  EXPECT_EQ(roll.scans()[2].w, 900);
  EXPECT_EQ(roll.scans()[2].h, 600);
  for (const Box &box : roll.boxes()) {
    EXPECT_GE(box.rect().left, 0.0);
    EXPECT_LE(box.rect().right, 1.0);
    EXPECT_LT(box.rect().left, box.rect().right);
  }
  EXPECT_EQ(roll.step(), Step::Frames);

  try {
    QByteArray picture = await(roll.scanImage(0, 400));
    EXPECT_TRUE(picture.startsWith("\xFF\xD8"));
  } catch (const KorvelError &e) {
    EXPECT_FALSE(e.message().isEmpty());
  }

  await(roll.go(Step::Adjust));
  EXPECT_FALSE(roll.busy().has_value());
  if (roll.step() != Step::Adjust) {
    // The cut failed: the message is shown and nothing of the roll changed.
    ASSERT_TRUE(roll.error().has_value());
    EXPECT_EQ(roll.step(), Step::Frames);
    EXPECT_TRUE(roll.edits().empty());
    EXPECT_TRUE(roll.boxesChanged());
    roll.dispose();
    return;
  }
  EXPECT_EQ(roll.edits().size(), 3u);
  try {
    QByteArray picture = await(roll.render(0, roll.edits()[0], 400));
    EXPECT_TRUE(picture.startsWith("\xFF\xD8"));
  } catch (const KorvelError &e) {
    EXPECT_FALSE(e.message().isEmpty());
  }
  await(roll.go(Step::Export));
  await(roll.exportFrames());
  EXPECT_FALSE(roll.busy().has_value());
  if (roll.lastExport()) EXPECT_EQ(roll.lastExport()->count, 3);
  else EXPECT_TRUE(roll.error().has_value());
  roll.dispose();
}

// A roll folder renamed while open is cut and exported where it is now, by
// the library as by the window; an open that fails afterwards, whether the
// library refuses it before reading (a folder of no raw) or drops the roll
// once it has begun (a raw it cannot read), leaves the roll as it was, cut
// and on its step, its frames still rendered.
TEST_F(RealNative, AMovedRollIsWorkedWhereItIsAndAFailedOpenKeepsIt) {
  QTemporaryDir place;
  const QString folder = place.path() + "/roll", moved = place.path() + "/roll2";
  korvel::synthetic::write_roll(folder.toStdString(), 3, 900, 600, korvel::synthetic::RawKind::camera, {0.0, 1.5, -2.0});
  Roll roll;
  await(roll.open(folder));
  ASSERT_TRUE(roll.isOpen()) << roll.error().value_or("").toStdString();
  ASSERT_TRUE(QDir().rename(folder, moved));
  await(roll.go(Step::Adjust));
  ASSERT_EQ(roll.step(), Step::Adjust) << roll.error().value_or("").toStdString();
  EXPECT_EQ(roll.folder(), moved);
  await(roll.go(Step::Export));
  await(roll.exportFrames());
  ASSERT_TRUE(roll.lastExport().has_value()) << roll.error().value_or("").toStdString();
  EXPECT_EQ(roll.lastExport()->folder, moved + "/positives");
  for (const char *name : {"roll_01.tif", "roll_02.tif", "roll_03.tif"})
    EXPECT_TRUE(QFileInfo::exists(moved + "/positives/TIFF/" + name)) << name;
  EXPECT_FALSE(QFileInfo::exists(folder));

  QTemporaryDir empty, unreadable;
  writeFile(unreadable.path() + "/frame.dng", "not really a raw");
  for (const QString &other : {empty.path(), unreadable.path()}) {
    SCOPED_TRACE(other.toStdString());
    await(roll.open(other));
    EXPECT_TRUE(roll.error().has_value());
    EXPECT_EQ(roll.folder(), moved);
    EXPECT_EQ(roll.step(), Step::Export);
    EXPECT_FALSE(roll.boxesChanged());
    const QByteArray picture = await(roll.render(0, roll.edits()[0], 400));
    EXPECT_TRUE(picture.startsWith("\xFF\xD8"));
  }
  roll.dispose();
}

}  // namespace
