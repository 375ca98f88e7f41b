#include "DroskWinInetStream.h"

#include "DroskStreamSpecifier.h"

namespace drosk_wininet_stream {

constexpr const char *kWinInetStreamUnit = "DroskWinInetStream";
constexpr const char *kNetworkRefused = "(network access is not supported)";

}  // namespace drosk_wininet_stream

using drosk_wininet_stream::kNetworkRefused;
using drosk_wininet_stream::kWinInetStreamUnit;

DroskWinInetStream::DroskWinInetStream(const std::u16string &specifier, const std::string &mode) {
  status_ = -1;
  const std::string text = streamSpecifierText(specifier);
  if (specifier.empty()) {
    fail(-1, 6, "The stream name was an empty string", kWinInetStreamUnit, __LINE__);
  } else if (!streamSpecifierHasPrefix(specifier, "http:")) {
    fail(-1, 6, "Invalid file specifier, " + text, kWinInetStreamUnit, __LINE__);
  } else if (mode != "rb") {
    fail(-1, 26, "Invalid access mode, " + mode + ", for a WinInetStream", kWinInetStreamUnit, __LINE__);
  } else {
    fail(-1, 22, "Unable to open, " + text + " " + kNetworkRefused, kWinInetStreamUnit, __LINE__);
  }
}

DroskWinInetStream::~DroskWinInetStream() = default;

std::int64_t DroskWinInetStream::read(void *, std::int64_t, void **) {
  fail(-1, 23, kNetworkRefused, kWinInetStreamUnit, __LINE__);
  return -1;
}

std::int64_t DroskWinInetStream::write(const void *, std::int64_t) {
  fail(-1, 24, "Write Access to Network Stream is not supported", kWinInetStreamUnit, __LINE__);
  return -1;
}

std::int32_t DroskWinInetStream::tell(std::int64_t *) {
  fail(-1, 20, kNetworkRefused, kWinInetStreamUnit, __LINE__);
  return -1;
}

std::int32_t DroskWinInetStream::setPosition(std::int64_t) { return tell(nullptr); }
std::int32_t DroskWinInetStream::seek(std::int64_t, std::int32_t) { return tell(nullptr); }

std::int64_t DroskWinInetStream::length() {
  fail(-1, 25, kNetworkRefused, kWinInetStreamUnit, __LINE__);
  return -1;
}
