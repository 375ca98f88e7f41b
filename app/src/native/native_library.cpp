/*
 * Loads the native library on first use and fills one shared table with its function pointers.
 * bindings() runs load() under a lock until it has succeeded once, then sets the loaded flag;
 * after that the table is not written again and is read without the lock. loadedBindings() looks
 * at the flag alone, so it never starts a load.
 */
#include "native/native_library.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>
#include <atomic>
#include <memory>
#include <mutex>

#include "native/korvel_error.h"

namespace korvel::native {
namespace {

std::mutex loadLock;
Bindings table;
std::atomic<bool> loaded{false};
QLibrary *library = nullptr;  // kept for the life of the program; never unloaded

// Where the library may be: the development setting when it is set, else
// beside the program, else in the lib folder of an installed tree.
QStringList candidates() {
  // A set variable is the sole candidate: when its file does not load, no installed copy is tried
  // instead.
  QString chosen = qEnvironmentVariable(kLibraryVariable);
  if (!chosen.isEmpty()) return {chosen};
  QString programDir = QCoreApplication::applicationDirPath();
  return {programDir + QStringLiteral("/libkorvel_invert.so"),
          programDir + QStringLiteral("/../lib/libkorvel_invert.so")};
}

template <class F>
void resolve(QLibrary &library, F &slot, const char *symbol) {
  // A missing symbol leaves null here and loading still succeeds; need() raises the fault once
  // that function is asked for.
  slot = reinterpret_cast<F>(library.resolve(symbol));
}

void load() {
  QStringList paths = candidates();
  // When no candidate exists the first is still tried, so that the error has a path to name.
  QString path = paths.front();
  for (const QString &candidate : paths) {
    if (QFileInfo::exists(candidate)) {
      path = candidate;
      break;
    }
  }
  auto opened = std::make_unique<QLibrary>(QFileInfo(path).absoluteFilePath());
  if (!opened->load()) {
    QString reason = opened->errorString();
    throw KorvelError(QStringLiteral("The native library could not be loaded (%1): %2").arg(path, reason));
  }
  library = opened.release();
  resolve(*library, table.open, "pf_open");
  resolve(*library, table.frame, "pf_frame");
  resolve(*library, table.exportFrames, "pf_export");
  resolve(*library, table.setEngine, "pf_set_engine");
  resolve(*library, table.preview, "pf_preview");
  resolve(*library, table.scanPreview, "pf_scan_preview");
  resolve(*library, table.pickNeutral, "pf_pick_neutral");
  resolve(*library, table.setColourLock, "pf_set_colour_lock");
  resolve(*library, table.lastError, "pf_last_error");
  resolve(*library, table.freeString, "pf_free_string");
  resolve(*library, table.freeBytes, "pf_free_bytes");
  resolve(*library, table.follow, "pf_follow");
  resolve(*library, table.close, "pf_close");
}

}  // namespace

const Bindings &bindings() {
  if (loaded.load(std::memory_order_acquire)) return table;
  std::lock_guard guard(loadLock);
  if (!loaded.load(std::memory_order_relaxed)) {
    // When this throws, the flag stays false and the next call tries again.
    load();
    // Set after the table is filled: a thread whose acquire load sees true also sees the pointers.
    loaded.store(true, std::memory_order_release);
  }
  return table;
}

const Bindings *loadedBindings() { return loaded.load(std::memory_order_acquire) ? &table : nullptr; }

void missingSymbol(const char *symbol) {
  throw NativeFault(std::string("the native library does not export ") + symbol);
}

}  // namespace korvel::native
