// The runner's window over the fake native library, on the raws of the roll
// folder it is given (*.dng, each a frame; "a.dng" when there are none): it
// opens the folder, writes the open's notice ("notice: <text>", when there
// is one), turns a frame's box by the angle given, writes "edited" to its
// standard output once the edit is in the roll (its save still pending),
// and runs until it is ended. The end-of-session tests end it. Options after
// the angle:
// - "held": it first starts the cut, which the fake library holds for
//   ever, and turns the box while the cut is inside the library: only the
//   end of the session can save that edit, and the roll's own end never
//   comes;
// - "frame=<n>": the frame turned, from 1 (the first by default);
// - "jpeg": JPEG is ticked or unticked in Export with the edit;
// - "restore": every question of the window is answered with its first
//   answer (Restore), and written first ("asked: <text>");
// - "asked": it edits nothing, and writes "asked: <text>" once a question
//   is open (the open's offer of kept edits), which it leaves open;
// - "keep-exporting", "stop-exporting": it cuts, starts an export, which
//   the fake library holds for ever, and then closes its window as a user
//   would; it writes "asked: <text>" once the question is open, clicks
//   "Keep exporting" or "Stop and quit", and writes "still open" when the
//   window stayed;
// - "dismiss": the notices of the roll's stopped exports are dismissed once
//   written;
// - "keep-at-quit": once edited, it closes its window as a user would,
//   writes "asked: <text>" once a question is open and clicks
//   "Keep edits and quit"; "still open" when the window stayed.
// Each stopped export the open finds is written after the open's notice,
// "stopped: <text>".
#include <dlfcn.h>

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "app_delegate.h"
#include "fake_native.h"
#include "main_window.h"
#include "roll/roll.h"
#include "ui/common/question_box.h"
#include "ui/shell/korvel_invert.h"
#include "ui/shell/shell.h"

namespace {

void say(const QString &line) {
  std::printf("%s\n", qPrintable(line));
  std::fflush(stdout);
}

// Writes the text of the first question that opens, and clicks its button
// `click` when one is named.
void watchQuestions(QObject *context, const QString &click) {
  auto *look = new QTimer(context);
  QObject::connect(look, &QTimer::timeout, context, [look, click] {
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    look->stop();
    say("asked: " + box->text());
    for (QAbstractButton *button : box->buttons())
      if (!click.isEmpty() && button->text() == click) button->click();
  });
  look->start(0);
}

// What the open told: its notice, and each export of the roll that
// stopped before its end, dismissed when `dismiss` says so.
void sayOpened(korvel::Roll &roll, bool dismiss) {
  if (roll.notice()) say("notice: " + *roll.notice());
  QStringList raws;
  for (const korvel::Scan &scan : roll.scans()) raws << scan.name;
  const std::vector<korvel::StoppedExport> stopped = roll.stoppedExports();
  for (const korvel::StoppedExport &one : stopped) {
    say("stopped: " + one.told(raws));
    if (dismiss) roll.dismissStoppedExport(one.record);
  }
}

}  // namespace

int main(int argc, char **argv) {
  // The native library the roll calls is the fake one this program scripts.
  Dl_info fake{};
  if (::dladdr(reinterpret_cast<void *>(&fake_native), &fake) == 0 || fake.dli_fname == nullptr) return 3;
  qputenv("KORVEL_NATIVE_LIBRARY", fake.dli_fname);
  QApplication app(argc, argv);
  QStringList options = app.arguments().mid(3);
  bool held = options.removeAll("held") > 0, jpeg = options.removeAll("jpeg") > 0,
       restore = options.removeAll("restore") > 0, asked = options.removeAll("asked") > 0,
       dismiss = options.removeAll("dismiss") > 0, keepAtQuit = options.removeAll("keep-at-quit") > 0;
  QString exporting;
  for (const char *mode : {"keep-exporting", "stop-exporting"})
    if (options.removeAll(mode) > 0) exporting = mode;
  int frame = 0;
  if (!options.isEmpty() && options.front().startsWith("frame=")) frame = options.takeFirst().mid(6).toInt() - 1;
  if (app.arguments().size() < 3 || !options.isEmpty()) {
    std::fprintf(stderr,
                 "usage: edit_then_wait <roll folder> <angle> [held] [frame=<n>] [jpeg] [restore] [asked] "
                 "[keep-exporting|stop-exporting] [dismiss] [keep-at-quit]\n");
    return 2;
  }
  double angle = app.arguments().at(2).toDouble();
  if (restore)
    korvel::ui::setAnswerer([](const korvel::ui::Question &question) {
      say("asked: " + question.text);
      return korvel::ui::Answer::Yes;
    });
  korvel::runner::AppDelegate delegate(app);
  korvel::runner::MainWindow window(app);
  window.show();
  QStringList raws = QDir(app.arguments().at(1)).entryList({"*.dng"}, QDir::Files, QDir::Name);
  if (raws.isEmpty()) raws << "a.dng";
  nlohmann::json list = nlohmann::json::array();
  for (const QString &raw : raws)
    list.push_back({{"name", raw.toStdString()}, {"w", 6000}, {"h", 4000}, {"box", {0.05, 0.1, 0.95, 0.9, 0.0}}});
  FakeReply scans;
  scans.text = nlohmann::json{{"ok", true}, {"left_out", nlohmann::json::array()}, {"scans", list}}.dump();
  fake_native()->script("pf_open", scans);
  korvel::Roll &roll = window.content()->shell()->roll();
  FakeReply cut;
  cut.text = R"({"ok":true,"frames":[{"rotate":0}],"engines":[],"engine":"quorix3","adjustable":true})";
  cut.hold = held;
  fake_native()->script("pf_frame", cut);
  FakeReply exported;
  exported.text = R"({"ok":true,"folder":"","count":1})";
  exported.hold = true;
  fake_native()->script("pf_export", exported);
  if (asked) watchQuestions(&window, {});
  if (!exporting.isEmpty()) watchQuestions(&window, exporting == "keep-exporting" ? "Keep exporting" : "Stop and quit");
  if (keepAtQuit) watchQuestions(&window, "Keep edits and quit");
  QTimer look;
  roll.open(app.arguments().at(1)).then(&window, [&roll, &look, &window, angle, held, frame, jpeg, asked, exporting,
                                                  dismiss, keepAtQuit] {
    if (!roll.isOpen()) {
      std::printf("not opened: %s\n", qPrintable(roll.error().value_or(QString())));
    } else if (held) {
      // Looks at every turn of the loop: once the open's own save has come,
      // the cut starts; once it is held in the library, the box turns.
      QObject::connect(&look, &QTimer::timeout, &roll, [&roll, &look, angle] {
        if (roll.savePending()) return;
        if (!roll.busy()) roll.go(korvel::Step::Adjust);
        if (fake_native()->held("pf_frame") == 0) return;
        look.stop();
        roll.setAngle(angle);
        std::printf(roll.savePending() ? "edited, and a save is pending\n" : "edited\n");
        std::fflush(stdout);
      });
      look.start(0);
    } else if (!exporting.isEmpty()) {
      sayOpened(roll, dismiss);
      roll.go(korvel::Step::Export).then(&window, [&roll, &look, &window] {
        roll.exportFrames();
        QObject::connect(&look, &QTimer::timeout, &roll, [&look, &window] {
          if (fake_native()->held("pf_export") == 0) return;
          look.stop();
          if (!window.close()) say("still open");
        });
        look.start(0);
      });
    } else if (!asked) {
      sayOpened(roll, dismiss);
      roll.select(frame);
      roll.setAngle(angle);
      if (jpeg) roll.toggleFormat("jpeg");
      std::printf(roll.savePending() ? "edited\n" : "edited, but no save is pending\n");
      if (keepAtQuit)
        QTimer::singleShot(0, &window, [&window] {
          if (!window.close()) say("still open");
        });
    }
    std::fflush(stdout);
  });
  return app.exec();
}
