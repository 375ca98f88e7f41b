// One running instance of the application's core, driven line by line from
// its standard input, so that a test can run two at once and choose exactly
// when each one acts. It starts as the program does (the start's clearing
// of the work folders) and answers "ready <work folder>", or "failed
// <message>" when it has none; then it answers one line per command:
//   open <roll folder>    -> "opened <scans>"
//   export <out folder>   -> the frames cut at their found boxes and
//                            exported as TIFF and JPEG: "exported <count>"
//   quit                  -> the roll closed, and the end
// A failed command answers "failed <message>".
//
// Two options make the work folder itself in the program's place, for the
// tests of its making and clean-up (no roll is opened then):
//   --no-locks       as on a file system without locks (flock fails ENOLCK)
//   --stop-at <step> answers "at <step>" at that step of the making ("made",
//                    "locked", "named") and waits there to be killed
#include <QCoreApplication>
#include <QStringList>
#include <cerrno>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "native/folders.h"
#include "native/instance_folder.h"
#include "native/korvel_error.h"
#include "native/native.h"
#include "test_env.h"

using namespace korvel;

namespace {

void answer(const QString &line) {
  std::fputs((line + '\n').toUtf8().constData(), stdout);
  std::fflush(stdout);
}

std::vector<std::array<double, 5>> boxesOf(const Json &opened) {
  std::vector<std::array<double, 5>> boxes;
  for (const Json &scan : opened["scans"]) {
    const Json &box = scan["box"];
    boxes.push_back({box[0], box[1], box[2], box[3], box[4]});
  }
  return boxes;
}

// The work folder made as the options ask, or none for the program's own.
std::unique_ptr<native::InstanceFolder> ownFolder(const QStringList &arguments) {
  const bool noLocks = arguments.contains(QStringLiteral("--no-locks"));
  const qsizetype stop = arguments.indexOf(QStringLiteral("--stop-at"));
  if (!noLocks && stop < 0) return nullptr;
  native::InstanceSeams seams;
  if (noLocks)
    seams.lock = [](int, int) {
      errno = ENOLCK;
      return -1;
    };
  if (stop >= 0)
    seams.reached = [step = arguments.value(stop + 1)](const char *now) {
      if (step != QLatin1String(now)) return;
      answer(QStringLiteral("at ") + step);
      std::string line;
      std::getline(std::cin, line);
    };
  return std::make_unique<native::InstanceFolder>(native::workBase(), seams);
}

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  std::unique_ptr<native::InstanceFolder> own;
  try {
    own = ownFolder(app.arguments());
    if (!own) native::clearWork();
    answer(QStringLiteral("ready ") + (own ? own->path() : native::workDir()));
  } catch (const KorvelError &e) {
    answer(QStringLiteral("failed ") + e.message());
  }
  std::vector<std::array<double, 5>> boxes;
  std::string line;
  while (std::getline(std::cin, line)) {
    const QString command = QString::fromStdString(line.substr(0, line.find(' ')));
    const QString argument = QString::fromStdString(line.find(' ') == std::string::npos ? "" : line.substr(line.find(' ') + 1));
    try {
      if (command == "open") {
        boxes = boxesOf(testing::await(native::openFolder(argument)));
        answer(QStringLiteral("opened %1").arg(boxes.size()));
      } else if (command == "export") {
        testing::await(native::frame(boxes, QStringLiteral("quorix3")));
        const Json request = {{"out", argument.toStdString()}, {"formats", Json::array({"tiff", "jpeg"})}};
        const Json exported = testing::await(native::exportFrames(request));
        answer(QStringLiteral("exported %1").arg(exported["count"].get<int>()));
      } else if (command == "quit") {
        break;
      } else {
        answer(QStringLiteral("failed unknown command ") + command);
      }
    } catch (const KorvelError &e) {
      answer(QStringLiteral("failed ") + e.message());
    }
  }
  native::close();
  return 0;
}
