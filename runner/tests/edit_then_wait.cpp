// The runner's window on a roll of one raw, over the fake native library:
// it opens the roll folder it is given, writes the open's notice ("notice:
// <text>", when there is one), turns the frame's box by the angle given,
// writes "edited" to its standard output once the edit is in the roll (its
// save still pending), and runs until it is ended. The end-of-session tests
// end it. After the angle, a mode may follow:
//   held   it first starts the cut, which the fake library holds for ever,
//          and turns the box while the cut is inside the library: only the
//          end of the session can save that edit, and the roll's own end
//          never comes.
//   asked  it edits nothing, and writes "asked: <text>" once a question is
//          open (the open's offer of kept edits), which it leaves open.
//   keep-exporting, stop-exporting
//          it cuts, starts an export, which the fake library holds for ever,
//          and then closes its window as a user would; it writes "asked:
//          <text>" once the question is open, clicks "Keep exporting" or
//          "Stop and quit", and writes "still open" when the window stayed.
#include <dlfcn.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

#include "app_delegate.h"
#include "fake_native.h"
#include "main_window.h"
#include "roll/roll.h"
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

}  // namespace

int main(int argc, char **argv) {
  // The native library the roll calls is the fake one this program scripts.
  Dl_info fake{};
  if (::dladdr(reinterpret_cast<void *>(&fake_native), &fake) == 0 || fake.dli_fname == nullptr) return 3;
  qputenv("KORVEL_NATIVE_LIBRARY", fake.dli_fname);
  QApplication app(argc, argv);
  const QStringList modes = {"held", "asked", "keep-exporting", "stop-exporting"};
  if (app.arguments().size() != 3 && !(app.arguments().size() == 4 && modes.contains(app.arguments().at(3)))) {
    std::fprintf(stderr, "usage: edit_then_wait <roll folder> <angle> [held|asked|keep-exporting|stop-exporting]\n");
    return 2;
  }
  double angle = app.arguments().at(2).toDouble();
  const QString mode = app.arguments().size() == 4 ? app.arguments().at(3) : QString();
  const bool exporting = mode.endsWith("-exporting");
  korvel::runner::AppDelegate delegate(app);
  korvel::runner::MainWindow window(app);
  window.show();
  FakeReply scans;
  scans.text = R"({"ok":true,"scans":[{"name":"a.dng","w":6000,"h":4000,"box":[0.05,0.1,0.95,0.9,0.0]}]})";
  fake_native()->script("pf_open", scans);
  korvel::Roll &roll = window.content()->shell()->roll();
  FakeReply cut;
  cut.text = R"({"ok":true,"frames":[{"rotate":0}],"engines":[],"engine":"quorix3","adjustable":true})";
  cut.hold = mode == "held";
  fake_native()->script("pf_frame", cut);
  FakeReply exported;
  exported.text = R"({"ok":true,"folder":"","count":1})";
  exported.hold = true;
  fake_native()->script("pf_export", exported);
  if (mode == "asked") watchQuestions(&window, {});
  if (exporting) watchQuestions(&window, mode == "keep-exporting" ? "Keep exporting" : "Stop and quit");
  QTimer look;
  roll.open(app.arguments().at(1)).then(&window, [&roll, &look, &window, angle, mode, exporting] {
    if (!roll.isOpen()) {
      std::printf("not opened: %s\n", qPrintable(roll.error().value_or(QString())));
    } else if (mode == "held") {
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
    } else if (exporting) {
      if (roll.notice()) say("notice: " + *roll.notice());
      roll.go(korvel::Step::Export).then(&window, [&roll, &look, &window] {
        roll.exportFrames();
        QObject::connect(&look, &QTimer::timeout, &roll, [&look, &window] {
          if (fake_native()->held("pf_export") == 0) return;
          look.stop();
          if (!window.close()) say("still open");
        });
        look.start(0);
      });
    } else if (mode.isEmpty()) {
      if (roll.notice()) std::printf("notice: %s\n", qPrintable(*roll.notice()));
      roll.setAngle(angle);
      std::printf(roll.savePending() ? "edited\n" : "edited, but no save is pending\n");
    }
    std::fflush(stdout);
  });
  return app.exec();
}
