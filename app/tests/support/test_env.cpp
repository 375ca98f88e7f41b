/*
 * Event loop and file helpers for the suites. Waiting is done by handling events in short turns on
 * the calling thread, so work that reports back through the loop can finish meanwhile.
 */
#include "test_env.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "native/native.h"

namespace korvel::testing {

bool waitUntil(const std::function<bool()> &condition) {
  QElapsedTimer clock;
  clock.start();
  while (!condition()) {
    if (clock.elapsed() > 60000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // processEvents leaves deferred deletions alone when no event loop is running, so they are
    // sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  return true;
}

void drainEvents() {
  // A handler may queue further events; three rounds follow such a chain a few steps, not to any
  // depth.
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

void settleNativeCalls() {
  do {
    if (!waitUntil([] { return native::callsInFlight() == 0; })) {
      ADD_FAILURE() << native::callsInFlight() << " native calls never ended";
      return;
    }
    // Handling the endings may start a new call, hence the second look at the count after
    // draining.
    drainEvents();
  } while (native::callsInFlight() != 0);
}

void writeFile(const QString &path, const QByteArray &content) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("cannot write " + path.toStdString());
  file.write(content);
}

QByteArray readFile(const QString &path) {
  QFile file(path);
  // A file that can't be opened reads the same as an empty one.
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

std::string entryNames(const QString &folder) {
  return QDir(folder)
      .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)
      .join(' ')
      .toStdString();
}

}  // namespace korvel::testing
