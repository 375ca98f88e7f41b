// The callback that maps one setting's text onto its cached flag. While one
// of DroskEnv's own setters holds the settings lock on this thread it keeps
// the flag itself, and the callback leaves it alone.
#pragma once

#include <string>

#include "DroskEnv.h"
#include "DroskEnvCallback.h"
#include "DroskMutexLock.h"

// Apply sets the flag from the new value.
template <void (*Apply)(const std::u16string &value)>
class DroskFlagStringCallback : public DroskEnvCallback {
 public:
  void valueChanged(const std::u16string &, const std::u16string &value) override {
    if (DroskEnv::updatingOnThisThread()) return;
    DroskMutexLock lock(&DroskEnv::settingsLock());
    Apply(value);
  }
};
