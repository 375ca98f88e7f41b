// Looks at the library's one open roll from a test.
#pragma once

#include <mutex>

#include "open_state.h"

namespace korvel::testing {

inline bool roll_is_open() {
  std::lock_guard guard(roll_lock());
  return open_roll_record().has_value();
}

}  // namespace korvel::testing
