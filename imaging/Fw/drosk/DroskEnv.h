// The process-wide named settings of the imaging library: wide names and
// values in one store with change callbacks, cached flags that the pixel
// code reads without a lock, and the machine probe.
//
// The store is made, switches stored and the machine probed on first use of
// any operation here (not by a static constructor), so that routines which
// run without the library's start-up find consistent settings. Lock order:
// the settings lock, then the store lock; callbacks run outside the store
// lock on a snapshot of the entry, so they may read or write settings.
#pragma once

#include <cstdint>
#include <string>

#include "DroskEnvCallback.h"
#include "DroskMutex.h"

class DroskEnv {
 public:
  // Stores a setting; an empty value removes it.
  static void set(const std::u16string &name, const std::u16string &value);
  // The value, or empty text when the setting does not exist.
  static std::u16string get(const std::u16string &name);
  // Adds a callback to an existing setting, which then owns it, and answers
  // false; for a name that does not exist answers true and leaves the
  // callback to the caller.
  static bool registerCallback(const std::u16string &name, DroskEnvCallback *callback);

  // Each updates its flag and stores "true" or "false" under its setting;
  // returns its argument.
  static bool setIntegerKernel(bool on);
  static bool setOptimization(bool on);
  static bool setIntelJpeg(bool on);

  static bool optimization();
  static bool integerKernel();
  static bool isIntelMmx();
  static bool intelJpeg();
  static bool tiffMemMap();
  static bool disableThumbnail();
  static std::int32_t exifValidation();
  static bool wideFileNames();
  // Values kept by their settings' callbacks for callers that ask; the
  // library's own code does not depend on them. "OSRevision" and the
  // version numbers as "%d" reads their texts.
  static bool znTiff();
  static bool hasConditionalMoves();
  static std::int32_t osMajorVersion();
  static std::int32_t osMinorVersion();
  static std::int32_t osRevision();

  // For the flag callbacks: the settings lock, and whether a setter of this
  // class holds it on the calling thread.
  static DroskMutex &settingsLock();
  static bool updatingOnThisThread();
};
