// Pictures of the four steps, as the user sees them, written under the build
// folder for people to look at; the checks are on the theme's colours.
#include <gtest/gtest.h>

#include <QDir>

#include "ui/common/desktop.h"
#include "ui/common/theme.h"
#include "ui/shell/korvel_invert.h"
#include "ui/shell/shell.h"
#include "ui_fixture.h"

using namespace korvel;
using namespace korvel::testing;
using namespace korvel::ui;

namespace {

using Screens = UiFixture;

// Both sides of a colour check pass through rgb(), which sets alpha to 255: 0x80102030 becomes
// 0xff102030, so a theme colour's alpha cannot make a comparison fail.
QRgb opaque(QRgb argb) { return QColor::fromRgba(argb).rgb(); }

TEST_F(Screens, EveryStepIsDrawnInTheDarkTheme) {
  FakeReply picture;
  picture.bytes = pngBytes(900, 600);
  fake().setDefault("pf_preview", picture);
  fake().setDefault("pf_scan_preview", picture);
  KorvelInvert window;
  window.resize(1440, 900);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  Roll &model = window.shell()->roll();
  QString out = QString::fromUtf8(KORVEL_SCREEN_DIR);
  QDir().mkpath(out);
  // The first drain lets the change just made ask for its pictures; without it both counts could
  // still be zero and the wait would end at once. The second lets the finished pictures be drawn
  // before the grab.
  auto shoot = [&](const char *name) {
    drainEvents();
    waitUntil([&] { return model.picturesRunning() == 0 && model.picturesWaiting() == 0; });
    drainEvents();
    QImage shot = window.grab().toImage();
    // EXPECT, not ASSERT: a fatal check returns void, which a lambda returning the image cannot
    // do.
    EXPECT_TRUE(shot.save(out + "/" + name + ".png"));
    return shot;
  };
  QImage open = shoot("1-open");
  EXPECT_EQ(open.pixelColor(200, 200).rgb(), opaque(theme::kBackground));

  fake().script("pf_open", replyOf(scansReply({"r_001.dng", "r_002.dng", "r_003.dng", "r_004.dng"}, 900, 600)));
  await(model.open(folder));
  QImage frames = shoot("2-frames");
  EXPECT_EQ(frames.pixelColor(30, 100).rgb(), opaque(theme::kStage));
  EXPECT_EQ(frames.pixelColor(1440 - 100, 300).rgb(), opaque(theme::kCard));

  // One angle for each of the four scans opened above.
  fake().script("pf_frame", replyOf(frameReply({0, 0, 0, 0})));
  await(model.go(Step::Adjust));
  model.stepSlider("cr", 3);
  shoot("3-adjust");
  model.setView(AdjustView::Grid);
  shoot("3-adjust-grid");
  model.setView(AdjustView::One);

  await(model.go(Step::Export));
  // Frames start included, so this leaves three of four and the picture shows both states.
  model.toggleChecked(2);
  QImage exporting = shoot("4-export");
  // QImage sizes count device pixels, so this, like the pixel positions above, needs a scale
  // factor of 1.
  EXPECT_EQ(exporting.size(), QSize(1440, 900));
}

}  // namespace
