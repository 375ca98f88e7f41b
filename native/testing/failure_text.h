// The text of the `Failure` an action throws, for comparing with the exact
// message a caller must see.
#pragma once

#include <functional>
#include <string>

#include "failure.h"

namespace korvel::testing {

inline std::string failure_text(const std::function<void()> &action) {
  try {
    action();
  } catch (const Failure &failure) {
    return failure.what();
  }
  return "(no failure)";
}

}  // namespace korvel::testing
