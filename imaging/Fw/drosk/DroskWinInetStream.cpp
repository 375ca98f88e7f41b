#include "DroskWinInetStream.h"

#include "DroskMutex.h"
#include "DroskMutexLock.h"
#include "DroskPlatform.h"
#include "DroskProcessWide.h"
#include "DroskStreamSpecifier.h"
#include "systemErrorText.h"

namespace drosk_wininet_stream {

constexpr const char *kWinInetStreamUnit = "DroskWinInetStream";

// The process-wide root handle, opened on first use under its lock. A
// root that could not be opened is tried again on the next use.
class InternetRoot {
 public:
  InternetHandle handle() {
    DroskMutexLock guard(&lock_);
    if (handle_ == DroskWinInetStream::kNoHandle)
      handle_ = InternetOpenW(u"DroskStream", kInternetOpenTypeDirect, nullptr, nullptr, 0);
    return handle_;
  }

 private:
  DroskMutex lock_;
  InternetHandle handle_ = DroskWinInetStream::kNoHandle;
};

DroskProcessWide<InternetRoot> root;

}  // namespace drosk_wininet_stream

using drosk_wininet_stream::kWinInetStreamUnit;

// The status is the last system error, read before the detail's text is
// built (which may change it).
void DroskWinInetStream::failWithSystemError(std::uint32_t code, std::int32_t line) {
  const auto error = static_cast<std::int32_t>(drosk_platform::lastErrorCode());
  fail(error, code, systemErrorDetail(), kWinInetStreamUnit, line);
}

DroskWinInetStream::DroskWinInetStream(const std::u16string &specifier, const std::string &mode) {
  status_ = -1;
  const std::string text = streamSpecifierText(specifier);
  if (specifier.empty()) {
    fail(-1, 6, "The stream name was an empty string", kWinInetStreamUnit, __LINE__);
    return;
  }
  if (!streamSpecifierHasPrefix(specifier, "http:")) {
    fail(-1, 6, "Invalid file specifier, " + text, kWinInetStreamUnit, __LINE__);
    return;
  }
  if (mode != "rb") {
    fail(-1, 26, "Invalid access mode, " + mode + ", for a WinInetStream", kWinInetStreamUnit, __LINE__);
    return;
  }
  const InternetHandle root = drosk_wininet_stream::root.get().handle();
  if (root != kNoHandle) handle_ = InternetOpenUrlW(root, specifier.c_str(), nullptr, 0, kInternetFlagRawData, 0);
  std::uint32_t available = 0;
  const bool opened = handle_ != kNoHandle && InternetQueryDataAvailable(handle_, &available, 0, 0) != 0;
  if (!opened || available == 0) {
    // An answer without bytes fails no call: its own code says what is
    // wrong, where the last error would be 0.
    if (opened) drosk_platform::setLastErrorCode(kInternetErrorNoData);
    fail(-1, 22, "Unable to open, " + text + " " + systemErrorDetail(), kWinInetStreamUnit, __LINE__);
    return;
  }
  succeed();
}

DroskWinInetStream::~DroskWinInetStream() {
  if (handle_ != kNoHandle) InternetCloseHandle(handle_);
}

std::int64_t DroskWinInetStream::read(void *destination, std::int64_t count, void **where) {
  // One call reads at most what a 32-bit count says.
  const std::uint32_t wanted = count <= 0 ? 0 : count > 0x7FFFFFFF ? 0x7FFFFFFFu : static_cast<std::uint32_t>(count);
  std::uint32_t got = 0;
  if (InternetReadFile(handle_, destination, wanted, &got) == 0) {
    failWithSystemError(23, __LINE__);
    return -1;
  }
  *where = destination;
  succeed();
  return got;
}

std::int64_t DroskWinInetStream::write(const void *, std::int64_t) {
  fail(-1, 24, "Write Access to Network Stream is not supported", kWinInetStreamUnit, __LINE__);
  return -1;
}

std::int32_t DroskWinInetStream::tell(std::int64_t *position) {
  const std::int64_t at = where();
  if (at < 0) {
    failWithSystemError(20, __LINE__);
    return -1;
  }
  *position = at;
  succeed();
  return 0;
}

// Positions and distances go to the handle as 64-bit numbers, in two
// words: a distance cut to its low word would move to another position
// inside the body instead of failing.
std::int64_t DroskWinInetStream::where() {
  std::int32_t high = 0;
  const std::uint32_t low = InternetSetFilePointer(handle_, 0, &high, kInternetFromCurrent, 0);
  if (low == kInternetInvalidPosition) return -1;
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(static_cast<std::uint32_t>(high)) << 32 | low);
}

std::int32_t DroskWinInetStream::setPosition(std::int64_t position) {
  return move(position, kInternetFromStart, __LINE__);
}

std::int32_t DroskWinInetStream::seek(std::int64_t offset, std::int32_t origin) {
  return move(offset, static_cast<std::uint32_t>(origin), __LINE__);
}

std::int32_t DroskWinInetStream::move(std::int64_t distance, std::uint32_t origin, std::int32_t line) {
  std::int32_t high = static_cast<std::int32_t>(distance >> 32);
  if (InternetSetFilePointer(handle_, static_cast<std::int32_t>(static_cast<std::uint32_t>(distance)), &high, origin,
                             0) == kInternetInvalidPosition) {
    failWithSystemError(20, line);
    return -1;
  }
  succeed();
  return 0;
}

// The bytes available from the resource's start: those still to read and
// those before the position. The bytes still to read alone would shrink
// with every read, and a window, whose length is the stream's less its
// offset, would lose its end as soon as anything had been read.
std::int64_t DroskWinInetStream::length() {
  std::uint32_t available = 0;
  const std::int64_t at = where();
  if (at < 0 || InternetQueryDataAvailable(handle_, &available, 0, 0) == 0) {
    failWithSystemError(25, __LINE__);
    return -1;
  }
  succeed();
  return at + available;
}
