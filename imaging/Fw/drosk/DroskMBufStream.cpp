#include "DroskMBufStream.h"

#include <cstdlib>

#include "DroskStreamSpecifier.h"

namespace drosk_mbuf_stream {

constexpr const char *kMBufStreamUnit = "DroskMBufStream";

// The decimal number at the start of `text`; false when it does not begin
// with a digit. Numbers past the 64-bit range read as the largest value.
bool leadingNumber(const std::u16string &text, std::int64_t &number) {
  if (text.empty() || text[0] < u'0' || text[0] > u'9') return false;
  number = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') break;
    const int digit = c - u'0';
    number = number > (INT64_MAX - digit) / 10 ? INT64_MAX : number * 10 + digit;
  }
  return true;
}

}  // namespace drosk_mbuf_stream

using drosk_mbuf_stream::kMBufStreamUnit;

DroskMBufStream::DroskMBufStream(const std::u16string &specifier, const std::string &mode)
    : DroskMemBasedStream(mode) {
  status_ = -1;
  const std::string text = streamSpecifierText(specifier);
  if (mode != "wb" && mode != "wb+") {
    fail(-1, 26, "DroskMBufStream: access mode must be wb or wb+", kMBufStreamUnit, __LINE__);
    return;
  }
  if (!streamSpecifierHasPrefix(specifier, "mem:")) {
    fail(-1, 6, "Invalid file specifier, " + text, kMBufStreamUnit, __LINE__);
    return;
  }
  std::int64_t capacity = 0;
  if (!drosk_mbuf_stream::leadingNumber(specifier.substr(4), capacity)) {
    fail(-1, 6, "The specifier, " + text + ", is incorrectly formatted", kMBufStreamUnit, __LINE__);
    return;
  }
  written_ = 0;
  char *region = capacity <= kMaxCapacity ? static_cast<char *>(std::malloc(capacity == 0 ? 1 : capacity)) : nullptr;
  if (region == nullptr) {
    fail(-1, 4, "Failed to allocate " + std::to_string(capacity) + " bytes", kMBufStreamUnit, __LINE__);
    return;
  }
  ownsBuffer_ = true;
  setRegion(region, capacity);
  status_ = 0;
}

DroskMBufStream::~DroskMBufStream() {
  if (ownsBuffer_) std::free(start_);
}
