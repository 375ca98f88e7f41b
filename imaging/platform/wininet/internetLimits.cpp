#include "internetLimits.h"

#include <cstdlib>
#include <string>

namespace internet_limits {

// The variable's value when it is a decimal number from `least` to `most`.
std::int64_t setting(const char *name, std::int64_t least, std::int64_t most, std::int64_t fallback) {
  const char *text = std::getenv(name);
  if (text == nullptr || *text == 0 || std::string(text).find_first_not_of("0123456789") != std::string::npos ||
      std::string(text).size() > 12)
    return fallback;
  const std::int64_t value = std::strtoll(text, nullptr, 10);
  return value < least || value > most ? fallback : value;
}

}  // namespace internet_limits

InternetLimits internetLimits() {
  using internet_limits::setting;
  InternetLimits limits;
  limits.timeoutSeconds = setting("KORVEL_NETWORK_TIMEOUT", 1, 3600, limits.timeoutSeconds);
  limits.totalSeconds = setting("KORVEL_NETWORK_TOTAL_TIMEOUT", 1, 86400, limits.totalSeconds);
  limits.mostBytes = setting("KORVEL_NETWORK_MAX_BYTES", 1, 0x7FFFFFFF, limits.mostBytes);
  return limits;
}
