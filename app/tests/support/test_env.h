// Shared pieces of the application's test suites.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QFuture>
#include <QString>
#include <QTest>
#include <functional>
#include <stdexcept>
#include <string>

namespace korvel::testing {

// The private folders the suite runs in (made by the test main).
QString testHome();
QString resourcesFolder();

// Spins the event loop until the condition holds; fails the test after a
// minute, which only a hang reaches.
bool waitUntil(const std::function<bool()> &condition);

// Spins the event loop until the future has ended, then returns its result
// (or throws its failure).
template <class T>
T await(QFuture<T> future) {
  if (!waitUntil([&] { return future.isFinished(); })) throw std::runtime_error("future never finished");
  if constexpr (std::is_void_v<T>) {
    future.waitForFinished();
  } else {
    return future.result();
  }
}

// Handles the events queued so far, deferred deletions included.
void drainEvents();

// Waits until no native call is in flight and the events their endings
// queued are handled; a handler that starts another call is waited for too.
// Fails the test when a call never ends (a held reply nobody released).
void settleNativeCalls();

// Writes a file, creating its folders.
void writeFile(const QString &path, const QByteArray &content);
QByteArray readFile(const QString &path);
// The names in a folder, hidden ones too, in order, one string for a
// readable failure.
std::string entryNames(const QString &folder);

}  // namespace korvel::testing
