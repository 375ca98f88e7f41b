// How the library fails.
//
// A `Failure` carries a sentence meant for the user ("no roll open"); the
// export boundary answers it as it stands. Anything else that escapes a call
// (a violated internal check, an out-of-range index, a library exception) is
// an internal failure and is answered as "internal error: <message>".
#pragma once

#include <stdexcept>
#include <string>

namespace korvel {

class Failure : public std::runtime_error {
 public:
  explicit Failure(const std::string &message) : std::runtime_error(message) {}
};

class InternalError : public std::logic_error {
 public:
  explicit InternalError(const std::string &message) : std::logic_error(message) {}
};

}  // namespace korvel

// Internal consistency check: a violation is an internal failure, never a crash.
#define KORVEL_CHECK(cond)                                                                    \
  do {                                                                                        \
    if (!(cond))                                                                              \
      throw ::korvel::InternalError(std::string("check failed: ") + #cond + " (" + __FILE__ + \
                                    ":" + std::to_string(__LINE__) + ")");                    \
  } while (false)
