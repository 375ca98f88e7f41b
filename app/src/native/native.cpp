/*
 * Runs the native library's long calls on pool workers and gives each caller a future that is
 * settled on the thread that made the call. Arguments are copied or serialised first, a worker
 * makes the call and takes over the reply, and a queued signal brings the outcome back to be
 * decoded. Failures on that way end up in the future. Two counts are kept: calls not yet handed
 * back, and workers inside the library now. The second lets the end of the program wait before it
 * closes the library.
 */
#include "native/native.h"

#include <unistd.h>

#include <QPromise>
#include <QThreadPool>
#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "native/folders.h"
#include "native/native_library.h"
#include "native/native_text.h"

namespace korvel::native {
namespace {

// Carries the end of a worker's call to the thread that started it.
class Courier : public QObject {
  Q_OBJECT
 signals:
  // Emitted on the worker, received on the thread that made the courier; that thread must run an
  // event loop, or the outcome is never delivered.
  void arrived();
};

template <class T>
struct Outcome {
  // Once the work has run, either this or the error is set, so a null error means that the value
  // can be read.
  std::optional<T> value;
  std::exception_ptr error;
};

// The native calls' own workers: blocking calls of many seconds must not
// starve the application's global pool. Kept for the life of the program.
QThreadPool &workers() {
  // Never deleted: a QThreadPool's destructor waits for its workers, so a call stuck in the
  // library would hold up the exit.
  static QThreadPool *pool = [] {
    auto *p = new QThreadPool;
    p->setMaxThreadCount(32);
    return p;
  }();
  return *pool;
}

// Also counts calls that still queue for a free worker, which the count of workers inside leaves
// out.
std::atomic<int> inFlight{0};

// The calls whose worker is inside the library, and their end's signal.
std::mutex insideLock;
std::condition_variable leftLibrary;
int inside = 0;

// Counts a worker as inside the library while it lives.
class InsideLibrary {
 public:
  InsideLibrary() {
    std::lock_guard guard(insideLock);
    ++inside;
  }
  ~InsideLibrary() {
    {
      std::lock_guard guard(insideLock);
      --inside;
    }
    // Signalled after the inner block has let the lock go, so a woken waiter can take it at once.
    leftLibrary.notify_all();
  }
  InsideLibrary(const InsideLibrary &) = delete;
  InsideLibrary &operator=(const InsideLibrary &) = delete;
};

// Runs `work` on a worker and hands its outcome to `done` on the calling
// thread, through a queued signal. The call counts as in flight until `done`
// has returned.
template <class T>
void runOff(std::function<T()> work, std::function<void(Outcome<T>)> done) {
  // Made on the calling thread and used as the connection's context, which is what brings the slot
  // back to that thread.
  auto *courier = new Courier;
  auto outcome = std::make_shared<Outcome<T>>();
  QObject::connect(
      courier, &Courier::arrived, courier,
      [courier, outcome, done = std::move(done)] {
        // Deleted later, not here, because this slot is still running on the courier's own signal.
        courier->deleteLater();
        done(std::move(*outcome));
        inFlight.fetch_sub(1);
      },
      Qt::QueuedConnection);
  inFlight.fetch_add(1);
  workers().start([courier, outcome, work = std::move(work)] {
    {
      // The count ends with this block, before the signal. If it lasted until `done`, finish()
      // blocking the interface thread would wait for a slot that only that thread can run.
      InsideLibrary counted;
      try {
        outcome->value = work();
      } catch (...) {
        outcome->error = std::current_exception();
      }
    }
    emit courier->arrived();
  });
}

template <class T>
std::shared_ptr<QPromise<T>> startedPromise() {
  // Shared because QPromise can only be moved, while the std::function that holds it must be
  // copyable.
  auto promise = std::make_shared<QPromise<T>>();
  promise->start();
  return promise;
}

template <class T>
void settle(QPromise<T> &promise, std::optional<T> value, std::exception_ptr error) {
  // Without an error the value must be there, as it is read unchecked.
  if (error) promise.setException(error);
  else promise.addResult(std::move(*value));
  promise.finish();
}

template <class T>
QFuture<T> failed(std::exception_ptr error) {
  auto promise = startedPromise<T>();
  settle<T>(*promise, std::nullopt, error);
  return promise->future();
}

// A reply call on a worker, then its decoding on the interface thread.
QFuture<Json> replyCall(std::function<char *(const Bindings &, Arena &)> call) {
  auto promise = startedPromise<Json>();
  runOff<QString>(
      [call = std::move(call)] {
        // Fetched inside the work, so that anything it throws travels through the outcome like a
        // failed call.
        const Bindings &b = bindings();
        Arena arena;
        return takeText(b, call(b, arena));
      },
      [promise](Outcome<QString> outcome) {
        std::optional<Json> result;
        std::exception_ptr error = outcome.error;
        if (!error) {
          // A decoding failure is caught here: thrown on, it would leave the slot with the promise
          // unsettled.
          try {
            result = decodeReply(*outcome.value);
          } catch (...) {
            error = std::current_exception();
          }
        }
        settle(*promise, std::move(result), error);
      });
  return promise->future();
}

// A call that takes a progress callback. After the reply is decoded the
// bridge waits one turn of the event loop, so progress messages already
// queued reach the progress function first, then closes the relay.
QFuture<Json> progressCall(Progress progress,
                           std::function<char *(const Bindings &, Arena &, ProgressCallback)> call) {
  auto promise = startedPromise<Json>();
  // Must outlive the worker's call, which reports through its callback; it is released only in the
  // timer below.
  auto *relay = new ProgressRelay(std::move(progress));
  ProgressCallback callback = relay->callback();
  runOff<QString>(
      [call = std::move(call), callback] {
        const Bindings &b = bindings();
        Arena arena;
        return takeText(b, call(b, arena, callback));
      },
      [promise, relay](Outcome<QString> outcome) {
        std::optional<Json> result;
        std::exception_ptr error = outcome.error;
        if (!error) {
          try {
            result = decodeReply(*outcome.value);
          } catch (...) {
            error = std::current_exception();
          }
        }
        // `done` returns once this is scheduled, so callsInFlight() can drop a turn before the
        // future finishes.
        QTimer::singleShot(0, relay, [promise, relay, result = std::move(result), error]() mutable {
          // Closed before the promise is settled, so that the relay is already shut when the
          // caller sees the end.
          relay->close();
          relay->deleteLater();
          settle(*promise, std::move(result), error);
        });
      });
  return promise->future();
}

// A byte call on a worker; pf_last_error is read on that same worker.
QFuture<QByteArray> byteCall(std::function<uint8_t *(const Bindings &, Arena &, size_t *)> call) {
  auto promise = startedPromise<QByteArray>();
  runOff<ByteResult>(
      [call = std::move(call)] {
        const Bindings &b = bindings();
        Arena arena;
        size_t length = 0;
        uint8_t *bytes = call(b, arena, &length);
        return takeBytes(b, bytes, length);
      },
      [promise](Outcome<ByteResult> outcome) {
        std::exception_ptr error = outcome.error;
        std::optional<QByteArray> bytes;
        if (!error) {
          // A failure reported by the library arrives as a message inside a successful outcome,
          // and becomes an exception only here.
          if (outcome.value->error) error = std::make_exception_ptr(KorvelError(*outcome.value->error));
          else bytes = std::move(outcome.value->bytes);
        }
        settle(*promise, std::move(bytes), error);
      });
  return promise->future();
}

}  // namespace

QFuture<Json> openFolder(const QString &folder, Progress progress) {
  QString resources, work;
  try {
    // Both folders are settled on the calling thread before any worker starts. The resources come
    // first, so when they are missing no work folder is made for this call. A failure is returned
    // as a finished future, not thrown.
    resources = resourcesDir();
    work = workDir();
  } catch (...) {
    return failed<Json>(std::current_exception());
  }
  return progressCall(std::move(progress), [resources, work, folder](const Bindings &b, Arena &arena,
                                                                      ProgressCallback callback) {
    // Encoded in this order: resource folder, work folder, roll folder.
    const char *r = arena.text(resources);
    const char *w = arena.text(work);
    const char *f = arena.text(folder);
    return need(b.open, "pf_open")(r, w, f, callback);
  });
}

QFuture<Json> frame(const std::vector<std::array<double, 5>> &boxes, const QString &engine, Progress progress) {
  Json list = Json::array();
  // Each box becomes an inner array of its five numbers in order; no boxes give an empty outer
  // array.
  for (const auto &box : boxes) list.push_back(Json::array({box[0], box[1], box[2], box[3], box[4]}));
  std::string boxesJson = compact(list);
  return progressCall(std::move(progress), [boxesJson, engine](const Bindings &b, Arena &arena,
                                                               ProgressCallback callback) {
    const char *boxesText = arena.text(boxesJson);
    const char *engineText = arena.text(engine);
    return need(b.frame, "pf_frame")(boxesText, engineText, callback);
  });
}

QFuture<Json> exportFrames(const Json &request, Progress progress) {
  std::string requestJson = compact(request);
  return progressCall(std::move(progress), [requestJson](const Bindings &b, Arena &arena, ProgressCallback callback) {
    return need(b.exportFrames, "pf_export")(arena.text(requestJson), callback);
  });
}

QFuture<Json> setEngine(const QString &engine, Progress progress) {
  return progressCall(std::move(progress), [engine](const Bindings &b, Arena &arena, ProgressCallback callback) {
    return need(b.setEngine, "pf_set_engine")(arena.text(engine), callback);
  });
}

QFuture<QByteArray> preview(qint64 frame, const Json &edit, qint64 size) {
  // Serialised before the worker starts, so the caller may change or drop `edit` as soon as this
  // returns.
  std::string editJson = compact(edit);
  return byteCall([frame, editJson, size](const Bindings &b, Arena &arena, size_t *length) {
    // The casts check nothing: a frame of -1 would arrive as 18446744073709551615, so both numbers
    // must be zero or more.
    return need(b.preview, "pf_preview")(static_cast<uint64_t>(frame), arena.text(editJson),
                                         static_cast<uint64_t>(size), length);
  });
}

QFuture<QByteArray> scanPreview(qint64 scan, qint64 size) {
  return byteCall([scan, size](const Bindings &b, Arena &, size_t *length) {
    return need(b.scanPreview, "pf_scan_preview")(static_cast<uint64_t>(scan), static_cast<uint64_t>(size), length);
  });
}

QFuture<Json> pickNeutral(qint64 frame, const Json &edit, double x, double y) {
  std::string editJson = compact(edit);
  return replyCall([frame, editJson, x, y](const Bindings &b, Arena &arena) {
    return need(b.pickNeutral, "pf_pick_neutral")(static_cast<uint64_t>(frame), arena.text(editJson), x, y);
  });
}

QFuture<Json> setColourLock(bool on) {
  return replyCall([on](const Bindings &b, Arena &) { return need(b.setColourLock, "pf_set_colour_lock")(on); });
}

int callsInFlight() { return inFlight.load(); }

int callsInLibrary() {
  std::lock_guard guard(insideLock);
  return inside;
}

// Runs on the caller's own thread and throws directly, with no future. It uses the library only
// when it is already loaded, and decodes the reply just for the error that decoding may throw.
void follow(const QString &folder) {
  const Bindings *b = loadedBindings();
  if (b == nullptr) throw KorvelError(QStringLiteral("no roll open"));
  const QByteArray text = folder.toUtf8();
  decodeReply(takeText(*b, need(b->follow, "pf_follow")(text.constData())));
}

void close() {
  const Bindings *b = loadedBindings();
  if (b == nullptr) return;  // never loaded: no roll can be open
  need(b->close, "pf_close")();
}

// Waits at most kEndWait for the workers to leave the library. If they do, it closes the library,
// removes the work folder and returns, leaving `exitCode` unused. If not, closing is skipped
// because a worker is still inside, the folder is removed all the same, and the process ends here.
void finish(int exitCode) {
  bool settled;
  {
    std::unique_lock guard(insideLock);
    settled = leftLibrary.wait_for(guard, kEndWait, [] { return inside == 0; });
  }
  if (settled) close();
  releaseWorkFolder();
  if (settled) return;
  // _exit runs no destructors or exit handlers and flushes no stdio buffers, so pending output is
  // written out first.
  std::fflush(nullptr);
  ::_exit(exitCode);
}

}  // namespace korvel::native

#include "native.moc"
