// The program's window over the real native library, brought to one moment
// of a session with an edit that is not saved yet, for the tests and the
// soak run that end it there. It writes a synthetic roll of `frames` raws
// into the roll folder when the folder holds none, opens it, and then:
//   open    turns the box and opens the roll again (whose open saves first)
//   cut     cuts the frames (Frames to Adjust), turning the box meanwhile
//   balance the same, there once the cut says that its scene balance (the
//           emulated OEM stage, run on many threads) is running
//   export  cuts, then exports, turning the box meanwhile
//   written the same, there once the export says that it has written a
//           frame (with KORVEL_EXPORT_THREADS=1 the next is being written)
//   save    turns the box; its save is due 0.8 s later
// It writes "work <folder>" (its work folder) at the start, "notice: <text>"
// when the open has one to tell, "stopped: <text>" for each export of the
// roll that stopped before its end, and "in <moment>" once the edit is made
// and, but for "save", the moment's call is running inside the library;
// then it runs until it is ended. An edit made while a
// call runs is not saved by a timer (the roll saves when the call ends), so
// only the end of the session can save it.
#include <QApplication>
#include <QDir>
#include <QTimer>
#include <cstdio>
#include <functional>

#include "app_delegate.h"
#include "main_window.h"
#include "native/folders.h"
#include "native/native.h"
#include "roll/roll.h"
#include "scene_roll.h"
#include "ui/shell/korvel_invert.h"
#include "ui/shell/shell.h"

namespace {

void say(const QString &line) {
  std::printf("%s\n", qPrintable(line));
  std::fflush(stdout);
}

// Runs `then` once a call of the roll's is inside the library, and its
// progress has reached the step that starts with `step`, looking at every
// turn of the event loop.
void whenInside(QObject *context, const korvel::Roll &roll, std::function<void()> then, const QString &step = {}) {
  auto *look = new QTimer(context);
  QObject::connect(look, &QTimer::timeout, context, [look, &roll, then, step] {
    if (!roll.busy() || korvel::native::callsInLibrary() == 0 || !roll.busy()->step.startsWith(step)) return;
    look->deleteLater();
    look->stop();
    then();
  });
  look->start(0);
}

}  // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  if (app.arguments().size() != 5) {
    std::fprintf(stderr, "usage: end_at_moment <roll folder> <open|cut|balance|export|written|save> <angle> <frames>\n");
    return 2;
  }
  const QString folder = app.arguments().at(1), moment = app.arguments().at(2);
  const double angle = app.arguments().at(3).toDouble();
  if (QDir(folder).entryList({"*.dng"}, QDir::Files).isEmpty())
    korvel::synthetic::write_scene_roll(folder.toStdString(), app.arguments().at(4).toUInt(), 1800, 1200,
                                        korvel::synthetic::RawKind::camera, {0.0, 1.5});
  korvel::runner::AppDelegate delegate(app);
  korvel::runner::MainWindow window(app);
  window.show();
  say("work " + korvel::native::workDir());
  korvel::Roll &roll = window.content()->shell()->roll();
  auto inMoment = [&] { say("in " + moment); };
  roll.open(folder).then(&window, [&] {
    if (!roll.isOpen()) {
      say("not opened: " + roll.error().value_or(QString()));
      return;
    }
    if (roll.notice()) say("notice: " + *roll.notice());
    QStringList raws;
    for (const korvel::Scan &scan : roll.scans()) raws << scan.name;
    for (const korvel::StoppedExport &stopped : roll.stoppedExports()) say("stopped: " + stopped.told(raws));
    if (moment == "open") {
      roll.setAngle(angle);
      roll.open(folder);
      whenInside(&window, roll, inMoment);
    } else if (moment == "cut" || moment == "balance") {
      roll.go(korvel::Step::Adjust);
      whenInside(
          &window, roll,
          [&] {
            roll.setAngle(angle);
            inMoment();
          },
          moment == "balance" ? QStringLiteral("Balancing the roll's colours") : QString());
    } else if (moment == "export" || moment == "written") {
      roll.go(korvel::Step::Adjust).then(&window, [&] {
        roll.exportFrames();
        whenInside(
            &window, roll,
            [&] {
              roll.setAngle(angle);
              inMoment();
            },
            moment == "written" ? QStringLiteral("Exported frame") : QString());
      });
    } else {
      roll.setAngle(angle);
      inMoment();
    }
  });
  return app.exec();
}
