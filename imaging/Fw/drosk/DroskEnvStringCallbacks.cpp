/*
 * Turns the text of a setting into the cached flag or number that belongs to it. The simple
 * functions compare the text or take its leading number, and an unknown text falls to a default.
 * processorInfo is the exception: it parses two words, updates one flag itself and leaves the
 * other to a store under "Platform".
 */
#include "DroskEnvStringCallbacks.h"

#include <algorithm>
#include <cstdint>

#include "DroskEnv.h"
#include "DroskEnvFlags.h"
#include "DroskMutexLock.h"

namespace drosk_env_apply {

// The match is exact, so "TRUE" or "1" switches the flag off just as "false" does.
void optimization(const std::u16string &value) { DroskEnvFlags::optimization = value == u"true"; }
void integerKernel(const std::u16string &value) { DroskEnvFlags::integerKernel = value == u"true"; }
void intelJpeg(const std::u16string &value) { DroskEnvFlags::intelJpeg = value == u"true"; }
void tiffMemMap(const std::u16string &value) { DroskEnvFlags::tiffMemMap = value == u"true"; }
void disableThumbnail(const std::u16string &value) { DroskEnvFlags::disableThumbnail = value == u"true"; }

void exifValidation(const std::u16string &value) {
  // Any text other than these two, unknown ones included, counts as 1.
  DroskEnvFlags::exifValidation = value == u"ExifIgnoreMetadata" ? 0 : value == u"ExifRejectMetadata" ? 2 : 1;
}

void platform(const std::u16string &value) { DroskEnvFlags::intelMmx = value == u"INTEL_MMX"; }
void os(const std::u16string &value) { DroskEnvFlags::wideFileNames = value == u"Windows NT"; }
void znTiff(const std::u16string &value) { DroskEnvFlags::znTiff = value == u"true"; }

}  // namespace drosk_env_apply

namespace drosk_env_string_callbacks {

// The leading decimal number of the text as "%d" reads it; 0 without one.
std::int32_t leadingNumber(const std::u16string &value) {
  // 64 bits hold each product before it is cut to INT32_MAX, so a long row of digits stops at
  // 2147483647 instead of overflowing. " -12abc" gives -12.
  std::int64_t number = 0;
  std::size_t i = 0;
  while (i < value.size() && (value[i] == u' ' || value[i] == u'\t')) ++i;
  const bool negative = i < value.size() && value[i] == u'-';
  if (i < value.size() && (value[i] == u'-' || value[i] == u'+')) ++i;
  for (; i < value.size() && value[i] >= u'0' && value[i] <= u'9'; ++i)
    number = std::min<std::int64_t>(number * 10 + (value[i] - u'0'), INT32_MAX);
  return static_cast<std::int32_t>(negative ? -number : number);
}

// One number as "%li" reads it (0x for hexadecimal), from `at`; false when
// there is none.
bool readWord(const std::u16string &value, std::size_t &at, std::uint32_t &word) {
  std::size_t i = at;
  unsigned base = 10;
  if (i + 1 < value.size() && value[i] == u'0' && (value[i + 1] == u'x' || value[i + 1] == u'X')) {
    base = 16;
    i += 2;
  }
  std::uint64_t number = 0;
  const std::size_t first = i;
  for (; i < value.size(); ++i) {
    const char16_t c = value[i];
    // 16 is no digit in either base, so a character that passes none of the tests below ends the
    // number.
    unsigned digit = 16;
    if (c >= u'0' && c <= u'9') digit = c - u'0';
    if (base == 16 && c >= u'a' && c <= u'f') digit = c - u'a' + 10;
    if (base == 16 && c >= u'A' && c <= u'F') digit = c - u'A' + 10;
    if (digit >= base) break;
    number = std::min<std::uint64_t>(number * base + digit, UINT32_MAX);
  }
  // "0x" with no digit after it fails here, before at or word has been touched.
  if (i == first) return false;
  word = static_cast<std::uint32_t>(number);
  at = i;
  return true;
}

}  // namespace drosk_env_string_callbacks

namespace drosk_env_apply {

using drosk_env_string_callbacks::leadingNumber;
using drosk_env_string_callbacks::readWord;

void osMajorVersion(const std::u16string &value) { DroskEnvFlags::osMajorVersion = leadingNumber(value); }
void osMinorVersion(const std::u16string &value) { DroskEnvFlags::osMinorVersion = leadingNumber(value); }
void osRevision(const std::u16string &value) { DroskEnvFlags::osRevision = leadingNumber(value); }

void processorInfo(const std::u16string &value) {
  std::size_t at = 0;
  std::uint32_t signature = 0, features = 0;
  // In "0x00000683 0x00808000" the first read leaves at on index 10, the space; exactly one space
  // may stand between the words. No flag is written until both words have been read.
  if (!readWord(value, at, signature) || at >= value.size() || value[at] != u' ') return;
  ++at;
  if (!readWord(value, at, features)) return;
  bool platformChange = false;
  {
    DroskMutexLock lock(&DroskEnv::settingsLock());
    DroskEnvFlags::conditionalMoves = (features & (1u << 15)) != 0;
    // The MMX flag is compared here but not written; the store after the block brings it into
    // line.
    platformChange = ((features & (1u << 23)) != 0) != DroskEnvFlags::intelMmx.load();
  }
  if (platformChange) DroskEnv::set(u"Platform", (features & (1u << 23)) != 0 ? u"INTEL_MMX" : u"INTEL_PC");
}

}  // namespace drosk_env_apply
