// A facade's record that its parameter files are installed. The first
// constructors of a class may run on several threads at once: the check,
// the installation and the setting happen under one lock, so the files are
// installed once and no facade sees the flag before they are in the cache.
// Constant-initialised, so it is valid without start-up code.
#pragma once

#include <atomic>

#include "DroskMutex.h"
#include "DroskProcessWide.h"
#include "OrvError.h"

class OrvInitializedFlag {
 public:
  constexpr OrvInitializedFlag() noexcept = default;
  OrvInitializedFlag(const OrvInitializedFlag &) = delete;
  OrvInitializedFlag &operator=(const OrvInitializedFlag &) = delete;

  bool isSet() const noexcept { return set_.load(std::memory_order_acquire); }
  // Runs `initialize` (a static function answering an error) unless the
  // flag is set; a success sets it. Answers the installation's error, or
  // no error when the flag was already set.
  OrvErrorPtr ensure(OrvErrorPtr (*initialize)());
  // Runs `initialize` whatever the flag says (a facade's `initialize` scans
  // again); a success sets the flag.
  OrvErrorPtr run(OrvErrorPtr (*initialize)());
  // Forgets the installation, for a facade whose files went with the
  // engine's cache: the next `ensure` installs again.
  void clear();

 private:
  std::atomic<bool> set_{false};
  DroskProcessWide<DroskMutex> lock_;
};
