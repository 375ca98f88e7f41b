// The program's window: its size, least size and centring, the end of the
// application with its last window, and a screenshot of the first screen in
// the dark theme (written under the build folder for people to look at).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app_delegate.h"
#include "main_window.h"
#include "ui/common/theme.h"

using korvel::runner::AppDelegate;
using korvel::runner::MainWindow;

namespace {

QApplication *application = nullptr;

TEST(Runner, TheWindowOpensAt1440By900CentredWithItsLeastSize) {
  MainWindow window(*application);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_EQ(window.size(), QSize(1440, 900));
  EXPECT_EQ(window.minimumSize(), QSize(1100, 720));
  window.resize(800, 500);
  EXPECT_EQ(window.size(), QSize(1100, 720));
  window.resize(1440, 900);
  QRect area = application->primaryScreen()->availableGeometry();
  QPoint offset = window.geometry().center() - area.center();
  EXPECT_LE(offset.manhattanLength(), 2) << "window not centred";
  EXPECT_EQ(window.windowTitle(), "Korvel Invert");
}

TEST(Runner, TheDelegateEndsTheApplicationWithItsLastWindow) {
  EXPECT_TRUE(AppDelegate::shouldTerminateAfterLastWindowClosed());
  EXPECT_TRUE(AppDelegate::supportsSecureRestorableState());
  EXPECT_TRUE(application->quitOnLastWindowClosed());
  // Closing the only window ends the event loop.
  auto *window = new MainWindow(*application);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  bool quit = false;
  QObject::connect(application, &QCoreApplication::aboutToQuit, [&] { quit = true; });
  QTimer::singleShot(0, window, &QWidget::close);
  QTimer::singleShot(30000, application, [] { QCoreApplication::exit(2); });  // only a hang reaches this
  int code = application->exec();
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(quit);
}

TEST(Runner, TheFirstScreenIsDrawnInTheDarkTheme) {
  MainWindow window(*application);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QImage shot = window.grab().toImage();
  QString folder = QString::fromUtf8(KORVEL_SCREEN_DIR);
  QDir().mkpath(folder);
  ASSERT_TRUE(shot.save(folder + "/open-step.png"));
  ASSERT_EQ(shot.size() / shot.devicePixelRatio(), QSize(1440, 900));
  // The window background, the top bar's border line and the step bar.
  EXPECT_EQ(shot.pixelColor(300, 300).rgb(), QColor::fromRgba(korvel::ui::theme::kBackground).rgb());
  EXPECT_EQ(shot.pixelColor(700, 47).rgb(), QColor::fromRgba(korvel::ui::theme::kBorder).rgb());
  // The primary "Open folder" button is light on the dark screen.
  bool light = false;
  for (int x = 600; x < 840 && !light; ++x)
    for (int y = 380; y < 560 && !light; ++y) light = shot.pixelColor(x, y).rgb() == QColor::fromRgba(korvel::ui::theme::kPrimary).rgb();
  EXPECT_TRUE(light) << "no primary-coloured button in the middle of the Open step";
}

}  // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir home;
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
  qputenv("XDG_CACHE_HOME", (home.path() + "/.cache").toUtf8());
  qputenv("KORVEL_TELEMETRY", "0");  // no consent card over the screenshot
  QDir().mkpath(home.path() + "/resources/oem");
  qputenv("KORVEL_RESOURCES", (home.path() + "/resources").toUtf8());
  QApplication app(argc, argv);
  application = &app;
  AppDelegate delegate(app);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
