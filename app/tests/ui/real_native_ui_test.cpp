// The whole interface against the real native library and a small synthetic
// roll: open a folder, move a box with the mouse and with keys, cut, change a
// slider, pick grey, export and quit with the session saved; the checks are
// on the model and on the files written. Bad input through the interface: a
// folder without raws, a folder that vanishes, an export folder that cannot
// be written, a corrupt session file.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <tuple>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>

#include "dng.h"
#include "scene_roll.h"
#include "scene_set.h"
#include "native/native.h"
#include "roll/roll.h"
#include "test_env.h"
#include "ui/box_editor/box_editor.h"
#include "launcher_path.h"
#include "ui/common/desktop.h"
#include "ui/common/toast.h"
#include "ui/shell/shell.h"
#include "ui/adjust_panel/adjust_panel.h"
#include "ui/adjust_panel/slider_row.h"
#include "ui/common/track_slider.h"
#include "ui/preview/frame_preview.h"
#include "ui/steps/adjust_step.h"
#include "ui/steps/export_step.h"
#include "ui/steps/frames_step.h"

using namespace korvel;
using namespace korvel::testing;
using namespace korvel::ui;

namespace {

class RealShell : public ::testing::Test {
 protected:
  void SetUp() override {
    native::close();
    // The application's colour profiles, so that the engines offer sliders.
    QString profiles = resourcesFolder() + "/profiles";
    if (!QFileInfo::exists(profiles)) {
      ASSERT_TRUE(QFile::link(QString::fromUtf8(KORVEL_PROFILES_DIR), profiles));
    }
    setFolderChooser([this](QWidget *, const QString &, const std::optional<QString> &) { return chosen; });
    makeShell();
  }
  void makeShell() {
    shell = std::make_unique<Shell>();
    shell->resize(1440, 900);
    shell->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shell.get()));
    shell->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(shell.get()));
  }
  void TearDown() override {
    shell.reset();
    setFolderChooser({});
    settleNativeCalls();
    native::close();
  }
  Roll &roll() { return shell->roll(); }
  void openFolder(const QString &path) {
    chosen = path;
    QTest::keyClick(shell->screen(), Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return !roll().busy(); }));
    drainEvents();
  }
  // The forward action (⌘↩) and its work, to the end.
  void goOnward() {
    QTest::keyClick(shell->screen(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return !roll().busy(); }));
    drainEvents();
  }
  // On the Frames step: the first box moves right with a key, then is
  // dragged 20 points to the right and down with the mouse.
  void moveTheFirstBox() {
    auto *frames = qobject_cast<FramesStep *>(shell->screen());
    ASSERT_NE(frames, nullptr);
    Box found = roll().boxes()[0];
    QTest::keyClick(frames, Qt::Key_Right, Qt::AltModifier);
    EXPECT_NE(roll().boxes()[0], found);
    BoxEditor *editor = frames->editor();
    QRectF picture = editor->pictureRect();
    Box box = roll().boxes()[0];
    QPoint centre = (picture.topLeft() + QPointF((box.rect().left + box.rect().right) / 2 * picture.width(),
                                                 (box.rect().top + box.rect().bottom) / 2 * picture.height()))
                        .toPoint();
    QTest::mousePress(editor, Qt::LeftButton, Qt::NoModifier, centre);
    for (int i = 1; i <= 20; ++i) QTest::mouseMove(editor, centre + QPoint(i, i));
    QTest::mouseRelease(editor, Qt::LeftButton, Qt::NoModifier, centre + QPoint(20, 20));
    double movedBy = (roll().boxes()[0].rect().left - box.rect().left) * picture.width();
    EXPECT_NEAR(movedBy, 18, 1.0);
  }
  // The point of the preview whose rendered colour is nearest a mid grey,
  // away from the edges, with no dark or light sample around it as far as
  // the grey pick measures (a little more than a hundredth of the picture's
  // size) and no edge there: a spot the grey pick can use, not the rim of a
  // grey patch beside a black or a white one. The pick renders with the
  // frame's edits, the contrast among them, which push a rim's light side
  // past what the shown picture has (a mid grey's rim at 114 beside 240
  // reached 255 in the pick's render).
  static QPoint midGreySpot(const FramePreview &preview) {
    const QImage &image = preview.picture();
    QRectF shown = preview.pictureRect();
    const int reach = std::max(3, static_cast<int>(std::lround(std::max(image.width(), image.height()) * 0.018)));
    auto usable = [&](int cx, int cy) {
      int lowest = 255, highest = 0;
      for (int y = cy - reach; y <= cy + reach; ++y)
        for (int x = cx - reach; x <= cx + reach; ++x) {
          QColor c = image.pixelColor(x, y);
          lowest = std::min({lowest, c.red(), c.green(), c.blue()});
          highest = std::max({highest, c.red(), c.green(), c.blue()});
        }
      return lowest >= 12 && highest <= 243 && highest - lowest <= 60;
    };
    QPoint best;
    int bestDistance = std::numeric_limits<int>::max();
    for (int y = image.height() / 5; y < image.height() * 4 / 5; y += 2)
      for (int x = image.width() / 5; x < image.width() * 4 / 5; x += 2) {
        QColor c = image.pixelColor(x, y);
        int distance = std::abs(c.red() - 128) + std::abs(c.green() - 128) + std::abs(c.blue() - 128);
        if (distance < bestDistance && usable(x, y)) bestDistance = distance, best = QPoint(x, y);
      }
    return (shown.topLeft() + QPointF((best.x() + 0.5) * shown.width() / image.width(),
                                      (best.y() + 0.5) * shown.height() / image.height()))
        .toPoint();
  }
  QString writeRoll(int frames) {
    // Negatives of a normally exposed scene, so that the pictures hold mid
    // greys wide enough for the grey pick's window.
    korvel::synthetic::write_scene_roll(folder.path().toStdString(), frames, 900, 600,
                                        korvel::synthetic::RawKind::camera,
                                        std::vector<double>(static_cast<std::size_t>(frames), 0.0));
    return folder.path();
  }

  // A roll as real ones are: neutral and coloured scenes mixed frame by
  // frame, one of them twice, one a stop under, the frames slightly skewed.
  QString writeMixedRoll() {
    namespace syn = korvel::synthetic;
    syn::SetRoll mixed{"walk", syn::stock_named("stock_a"), syn::RawKind::camera, {}};
    const std::tuple<const char *, int, double> frames[] = {{"neutral_gradient", 0, 0.0},
                                                            {"sunset", 0, 0.5},
                                                            {"sky", -1, -0.4},
                                                            {"foliage", 0, 0.3},
                                                            {"neutral_gradient", 0, -0.2}};
    for (const auto &[scene, stops, angle] : frames) mixed.frames.push_back({syn::scene_named(scene), stops, angle});
    syn::write_set_roll(folder.path().toStdString(), mixed, 900, 600);
    return folder.path();
  }

  QTemporaryDir folder;
  std::optional<QString> chosen;
  std::unique_ptr<Shell> shell;
};

TEST_F(RealShell, AFolderWithoutRawsShowsTheLibrarysMessage) {
  QTemporaryDir empty;
  openFolder(empty.path());
  EXPECT_EQ(shell->effectiveStep(), Step::Open);
  ASSERT_TRUE(shell->toast()->isVisible());
  EXPECT_EQ(shell->toast()->description(), "no raw files (DNG, NEF, ARW, CR2, ...) in " + empty.path());
  // A folder that vanished before it was opened: a message, nothing else.
  openFolder(empty.path() + "/gone");
  EXPECT_EQ(shell->effectiveStep(), Step::Open);
  EXPECT_TRUE(roll().error().has_value());
}

TEST_F(RealShell, TheWholeRoadFromOpenToExportAndQuit) {
  openFolder(writeRoll(3));
  ASSERT_TRUE(roll().isOpen()) << roll().error().value_or("").toStdString();
  moveTheFirstBox();

  // Onward: the cut runs in the library and the Adjust step shows.
  goOnward();
  ASSERT_EQ(shell->effectiveStep(), Step::Adjust) << roll().error().value_or("").toStdString();
  EXPECT_FALSE(roll().error().has_value());
  auto *adjust = qobject_cast<AdjustStep *>(shell->screen());
  ASSERT_NE(adjust, nullptr);

  ASSERT_TRUE(roll().adjustable()) << roll().engine().toStdString();
  // A slider: a click on the contrast track, then a key for the red.
  TrackSlider *contrast = adjust->panel()->sliderRow("ct")->track();
  QTest::mouseClick(contrast, Qt::LeftButton, Qt::NoModifier,
                    QPoint(qRound(contrast->positionOf(4)), contrast->height() / 2));
  EXPECT_EQ(roll().edits()[0]["ct"], 4);
  for (int press = 0; press < 4; ++press) QTest::keyClick(adjust, Qt::Key_R);
  EXPECT_EQ(roll().edits()[0]["cr"], 4);

  // Grey pick: W, then a click on the rendered preview.
  FramePreview *preview = adjust->preview();
  ASSERT_NE(preview, nullptr);
  ASSERT_TRUE(waitUntil([&] { return preview->hasPicture() || preview->errorText().has_value(); }));
  ASSERT_TRUE(preview->hasPicture()) << preview->errorText().value_or("").toStdString();
  QTest::keyClick(adjust, Qt::Key_W);
  ASSERT_TRUE(roll().picking());
  QPoint spot = midGreySpot(*preview);
  QTest::mouseClick(preview, Qt::LeftButton, Qt::NoModifier, spot);
  EXPECT_FALSE(roll().picking());
  ASSERT_TRUE(waitUntil([&] { return !roll().balancing(); }));
  EXPECT_FALSE(roll().error().has_value()) << roll().error().value_or("").toStdString();
  // The pick sets the colour sliders of the frame anew (0 included): the
  // spot is a grey of a balanced picture, so the red pushed by the keys goes
  // back to about nothing; the contrast stays.
  EXPECT_LT(std::abs(roll().edits()[0]["cr"]), 4);
  EXPECT_EQ(roll().edits()[0]["ct"], 4);
  Edit adjusted = roll().edits()[0];

  // Export: both formats, into a folder of our own, every frame.
  goOnward();
  ASSERT_EQ(shell->effectiveStep(), Step::Export);
  auto *exporting = qobject_cast<ExportStep *>(shell->screen());
  ASSERT_NE(exporting, nullptr);
  if (!exporting->jpeg()->isChecked()) QTest::mouseClick(exporting->jpeg(), Qt::LeftButton);
  if (!exporting->tiff()->isChecked()) QTest::mouseClick(exporting->tiff(), Qt::LeftButton);
  EXPECT_TRUE(roll().formats().contains("jpeg"));
  EXPECT_TRUE(roll().formats().contains("tiff"));
  QTemporaryDir out;
  chosen = out.path() + "/positives";
  QTest::mouseClick(exporting->changeButton(), Qt::LeftButton);
  ASSERT_EQ(roll().exportTo(), *chosen);
  ASSERT_EQ(roll().checked().size(), 3u);
  goOnward();
  ASSERT_TRUE(roll().lastExport().has_value()) << roll().error().value_or("").toStdString();
  EXPECT_EQ(roll().lastExport()->count, 3);
  for (const Scan &scan : roll().scans()) {
    QString stem = QFileInfo(scan.name).completeBaseName();
    EXPECT_GT(QFileInfo(*chosen + "/TIFF/" + stem + ".tif").size(), 0) << stem.toStdString();
    EXPECT_GT(QFileInfo(*chosen + "/JPEG/" + stem + ".jpg").size(), 0) << stem.toStdString();
  }
  EXPECT_TRUE(exporting->exportedRow()->isVisibleTo(exporting));

  // Quit: the session holds the corrections and the colour.
  QString session = roll().sessionFile();
  Box moved = roll().boxes()[0];
  EXPECT_EQ(QFileInfo(session).absoluteFilePath(), QFileInfo(folder.path() + "/inversion/roll.json").absoluteFilePath());
  shell->exitRequested();
  ASSERT_TRUE(QFileInfo::exists(session));
  QByteArray saved = readFile(session);
  EXPECT_TRUE(saved.contains(roll().scans()[0].name.toUtf8()));
  EXPECT_TRUE(saved.contains("\"ct\""));

  // Opened again, the roll comes back as it was left.
  shell.reset();
  native::close();
  makeShell();
  openFolder(folder.path());
  ASSERT_TRUE(roll().isOpen()) << roll().error().value_or("").toStdString();
  EXPECT_EQ(roll().edits()[0], adjusted);
  EXPECT_NEAR(roll().boxes()[0].rect().left, moved.rect().left, 1e-6);
}

TEST_F(RealShell, AnExportFolderThatCannotBeWrittenShowsTheLibrarysMessage) {
  openFolder(writeRoll(2));
  ASSERT_TRUE(roll().isOpen()) << roll().error().value_or("").toStdString();
  goOnward();
  ASSERT_EQ(shell->effectiveStep(), Step::Adjust) << roll().error().value_or("").toStdString();
  QTest::keyClick(shell->screen(), Qt::Key_S);
  Edit adjusted = roll().edits()[0];
  goOnward();
  ASSERT_EQ(shell->effectiveStep(), Step::Export);

  // A read-only folder; the format folder's place holds a file, so that the
  // export fails even for a user the permission bits do not stop.
  QTemporaryDir out;
  QString locked = out.path() + "/locked";
  ASSERT_TRUE(QDir().mkpath(locked));
  writeFile(locked + "/TIFF", "not a folder");
  ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
  chosen = locked;
  auto *exporting = qobject_cast<ExportStep *>(shell->screen());
  ASSERT_NE(exporting, nullptr);
  QTest::mouseClick(exporting->changeButton(), Qt::LeftButton);
  ASSERT_EQ(roll().exportTo(), locked);
  goOnward();
  QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

  ASSERT_TRUE(roll().error().has_value());
  EXPECT_TRUE(roll().error()->startsWith(locked + "/TIFF: ")) << roll().error()->toStdString();
  ASSERT_TRUE(shell->toast()->isVisible());
  EXPECT_EQ(shell->toast()->description(), *roll().error());
  EXPECT_FALSE(roll().lastExport().has_value());

  // Nothing is lost and the application keeps working: another folder takes
  // the export.
  EXPECT_EQ(shell->effectiveStep(), Step::Export);
  EXPECT_EQ(roll().edits()[0], adjusted);
  EXPECT_EQ(roll().checked().size(), 2u);
  chosen = out.path() + "/open";
  QTest::mouseClick(exporting->changeButton(), Qt::LeftButton);
  goOnward();
  ASSERT_TRUE(roll().lastExport().has_value()) << roll().error().value_or("").toStdString();
  EXPECT_EQ(roll().lastExport()->count, 2);
  EXPECT_EQ(QDir(out.path() + "/open/TIFF").entryList(QDir::Files).size(), 2);
}

// A picture of every step as the user sees it, for people to look at
// (tools/screenshots.sh): into KORVEL_SCREENSHOT_DIR when set, of the roll in
// KORVEL_SCREENSHOT_ROLL when set (else a mixed roll of the scene set), with
// the build's resources.
TEST_F(RealShell, EveryStepCanBePictured) {
  QTemporaryDir scratch;
  QString out = qEnvironmentVariable("KORVEL_SCREENSHOT_DIR", scratch.path());
  ASSERT_TRUE(QDir().mkpath(out));
  auto shoot = [&](const QString &name) {
    drainEvents();
    EXPECT_TRUE(waitUntil([&] { return roll().picturesRunning() == 0 && roll().picturesWaiting() == 0; }));
    drainEvents();
    QImage shot = shell->grab().toImage();
    EXPECT_EQ(shot.size(), QSize(1440, 900));
    EXPECT_TRUE(shot.save(out + "/" + name + ".png"));
    EXPECT_GT(QFileInfo(out + "/" + name + ".png").size(), 0);
  };
  shoot("1-open");

  // The build's own resource folder, so that the pictures show what the
  // colour engine gives a user, not the fallback of an empty folder.
  const QString resources = QString::fromUtf8(KORVEL_BUILD_RESOURCES);
  ASSERT_TRUE(QFileInfo::exists(resources + "/oem/KorvelIMAu.dll"));
  const QByteArray testResources = qgetenv("KORVEL_RESOURCES");
  qputenv("KORVEL_RESOURCES", resources.toUtf8());
  const auto restore = qScopeGuard([&] { qputenv("KORVEL_RESOURCES", testResources); });

  QString rollFolder = qEnvironmentVariable("KORVEL_SCREENSHOT_ROLL");
  openFolder(rollFolder.isEmpty() ? writeMixedRoll() : rollFolder);
  ASSERT_TRUE(roll().isOpen()) << roll().error().value_or("").toStdString();
  shoot("2-frames");

  goOnward();
  ASSERT_EQ(shell->effectiveStep(), Step::Adjust) << roll().error().value_or("").toStdString();
  auto *adjust = qobject_cast<AdjustStep *>(shell->screen());
  ASSERT_NE(adjust, nullptr);
  ASSERT_TRUE(waitUntil([&] { return adjust->preview() && adjust->preview()->hasPicture(); }));
  QTest::keyClick(adjust, Qt::Key_C);
  shoot("3-adjust");
  roll().setView(AdjustView::Grid);
  shoot("3-adjust-grid");
  roll().setView(AdjustView::One);

  // A grey pick, on the mid grey of the photographs' chart: its answer.
  FramePreview *preview = adjust->preview();
  ASSERT_TRUE(waitUntil([&] { return preview->hasPicture() && !preview->inFlight(); }));
  QTest::keyClick(adjust, Qt::Key_W);
  QRectF shown = preview->pictureRect();
  QTest::mouseClick(preview, Qt::LeftButton, Qt::NoModifier,
                    (shown.topLeft() + QPointF(shown.width() * 0.24, shown.height() * 0.88)).toPoint());
  ASSERT_TRUE(waitUntil([&] { return !roll().balancing(); }));
  shoot("3-adjust-grey-pick");

  // The engine select with the longest name chosen, and its list open below
  // it: the whole screen, since the list is a window of its own.
  if (std::any_of(roll().engines().begin(), roll().engines().end(),
                  [](const Engine &engine) { return engine.id == "quorix3premium"; })) {
    await(roll().setEngine("quorix3premium"));
    drainEvents();
    QComboBox *engines = adjust->panel()->engineSelect();
    engines->showPopup();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(engines->view()->window()));
    drainEvents();
    QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    EXPECT_TRUE(screen.save(out + "/3-adjust-engines.png"));
    engines->hidePopup();
  }

  goOnward();
  ASSERT_EQ(shell->effectiveStep(), Step::Export);
  shoot("4-export");
  QTemporaryDir exported;
  roll().setExportDir(exported.path());
  goOnward();
  ASSERT_TRUE(roll().lastExport().has_value()) << roll().error().value_or("").toStdString();
  shoot("4-export-done");
  // Where no file manager can be started, "Show in folder" says so: the
  // desktop's own opener, with no launcher on the PATH.
  auto *exporting = qobject_cast<ExportStep *>(shell->screen());
  ASSERT_NE(exporting, nullptr);
  {
    LauncherPath nothing({});
    QTest::mouseClick(exporting->showButton(), Qt::LeftButton);
  }
  EXPECT_EQ(shell->toast()->title(), "No file manager could be started");
  shoot("4-export-no-file-manager");
}

TEST_F(RealShell, ACorruptSessionFileIsKeptAsideAndTheRollOpens) {
  QString path = writeRoll(2);
  writeFile(path + "/inversion/roll.json", "{ not json");
  openFolder(path);
  ASSERT_TRUE(roll().isOpen()) << roll().error().value_or("").toStdString();
  EXPECT_EQ(shell->effectiveStep(), Step::Frames);
  // The model tells what happened to the file; the shell shows it.
  EXPECT_TRUE(roll().notice().has_value() || roll().error().has_value());
  EXPECT_TRUE(shell->toast()->isVisible());
}

}  // namespace
