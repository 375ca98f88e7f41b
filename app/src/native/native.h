// The application's only door to the native library korvel_invert.
//
// Every call but close() runs on a worker of its own, never on the interface
// thread; its result, progress and failure arrive on the calling (interface)
// thread through queued signals. Failures that the native library reports
// arrive as KorvelError with its message; every text and buffer it returns is
// copied and handed back to it at once.
#pragma once

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <array>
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
// handed over on the calling thread. Lets a caller (a test tearing down, a
// window about to close) wait until no worker still holds the library.
int callsInFlight();

// Drops the native library's open roll, directly on the calling thread. Does
// nothing when the library was never loaded; a second call does no harm.
void close();

}  // namespace korvel::native
