// The application's only door to the native library korvel_invert.
//
// Every call but follow() and close() runs on a worker of its own, never on the interface
// thread; its result, progress and failure arrive on the calling (interface)
// thread through queued signals. Failures that the native library reports
// arrive as KorvelError with its message; every text and buffer it returns is
// copied and handed back to it at once.
#pragma once

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <array>
#include <chrono>
#include <vector>

#include "common/json.h"
#include "native/korvel_error.h"
#include "native/progress_relay.h"

namespace korvel::native {

// Opens the roll folder: pf_open(resourcesDir(), workDir(), folder). A missing
// resource folder, or a work folder that cannot be made, fails before the
// native library is called.
QFuture<Json> openFolder(const QString &folder, Progress progress = {});

// Cuts the frames with one [left, top, right, bottom, angle] box per scan.
QFuture<Json> frame(const std::vector<std::array<double, 5>> &boxes, const QString &engine,
                    Progress progress = {});

// Exports with the request object (compact JSON on the wire).
QFuture<Json> exportFrames(const Json &request, Progress progress = {});

QFuture<Json> setEngine(const QString &engine, Progress progress = {});

// JPEG bytes of a frame with an edit, `size` pixels on the long side.
QFuture<QByteArray> preview(qint64 frame, const Json &edit, qint64 size);

// The encoded picture of a whole raw as scanned.
QFuture<QByteArray> scanPreview(qint64 scan, qint64 size);

QFuture<Json> pickNeutral(qint64 frame, const Json &edit, double x, double y);

QFuture<Json> setColourLock(bool on);

// Calls started and not ended yet: a call ends once its outcome has been
// handed over on the calling thread. The program's end cannot wait for
// that (its event loop may run no more, see callsInLibrary); a test waits
// on it before it tears the fake library down, so that no outcome still on
// its way reaches a roll that has gone.
int callsInFlight();

// Calls whose worker is still inside the native library. A call leaves it
// when the library returns, on the worker, before its outcome waits for the
// calling thread: at the end of a session the event loop may run no more.
int callsInLibrary();

// The open roll's folder was renamed or moved to `folder`: the library reads
// its raws there from now on. Directly on the calling thread, as the call
// reads no file and returns at once, so that no call made after it still
// reads the old place. Throws KorvelError ("no roll open"), also when the
// library was never loaded.
void follow(const QString &folder);

// Drops the native library's open roll, directly on the calling thread. Does
// nothing when the library was never loaded; a second call does no harm.
void close();

// How long the end of a session waits for calls still inside the library.
// A preview, a grey pick or one step of an open returns well within it; a
// cut or an export of a whole roll may run for a minute and is not waited
// for. Session managers and terminals allow a program a few seconds after
// a logout or Ctrl+C before they call it hung or kill it, so the end keeps
// well within that.
inline constexpr std::chrono::milliseconds kEndWait{3000};

// The end of the program's use of the library, however the session ends:
// waits up to kEndWait for the calls still inside it, closes it and removes
// this instance's work folder. When calls are still running after the wait
// the library is left open (its workers still use the roll), the folder is
// removed all the same, and the process ends here with _exit(exitCode): an
// ordinary exit would run the static destructors of the library and of its
// thread pools under the workers' feet. The caller has saved what it must.
void finish(int exitCode);

}  // namespace korvel::native
