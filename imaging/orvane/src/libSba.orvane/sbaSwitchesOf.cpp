/*
 * Translates coded fields at fixed offsets of an information record into twenty signed switch
 * bytes. Each field has its own small mapping, and a code outside it becomes "not given", which is
 * kept apart from "unknown". A null record takes a fixed set of defaults instead. The last five
 * bytes, the time the frame was taken, depend on a flag byte of their own.
 */
#include "sbaSwitchesOf.h"

#include <cstring>

namespace sba_switches_of {

constexpr std::int8_t kNotGiven = -2;
constexpr std::int8_t kUnknown = -1;

// Copied bytewise because the record is a plain byte block with no promise of alignment; the value
// is read in the machine's byte order. No length is passed, so the record must reach past `at` +
// 4.
std::int32_t word(const std::uint8_t *record, std::uint32_t at) {
  std::int32_t value;
  std::memcpy(&value, record + at, sizeof value);
  return value;
}

std::uint16_t half(const std::uint8_t *record, std::uint32_t at) {
  std::uint16_t value;
  std::memcpy(&value, record + at, sizeof value);
  return value;
}

// 2 → 0, 3 → 1, 4 → unknown.
std::int8_t twoThreeFour(std::int32_t value) {
  switch (value) {
    case 2: return 0;
    case 3: return 1;
    case 4: return kUnknown;
    default: return kNotGiven;
  }
}

// 4 … 7 → 0 … 3, 8 → unknown.
std::int8_t fourToEight(std::int32_t value) {
  if (value >= 4 && value <= 7) return static_cast<std::int8_t>(value - 4);
  return value == 8 ? kUnknown : kNotGiven;
}

std::int8_t same0To3(std::int32_t value) {
  return value >= 0 && value <= 3 ? static_cast<std::int8_t>(value) : kNotGiven;
}

std::int8_t lowByte(std::uint16_t value) { return static_cast<std::int8_t>(value & 0xFF); }

}  // namespace sba_switches_of

SbaSwitches sbaSwitchesOf(const std::uint8_t *r) {
  using namespace sba_switches_of;
  SbaSwitches s;
  std::int8_t *b = s.bytes;
  if (r == nullptr) {
    const std::int8_t defaults[20] = {-2, -2, -2, -1, -1, -2, 0, -2, -2, -2, -2, -2, -2, -2, -2, 95, 8, 29, 12, 30};
    std::memcpy(b, defaults, sizeof defaults);
    return s;
  }
  switch (word(r, 268)) {
    case 1: b[0] = 1; break;
    case 2: b[0] = 0; break;
    case 3: b[0] = 2; break;
    default: b[0] = kNotGiven;
  }
  switch (word(r, 284)) {
    case 5: b[1] = 5; break;
    case 6: b[1] = 7; break;
    case 7: b[1] = 4; break;
    case 4: b[1] = 6; break;
    default: {
      // Consulted only when the word at 284 is none of 4 to 7. With 0 at 284 and 1 at 392 the
      // switch becomes 4.
      const std::int32_t fallback = word(r, 392);
      b[1] = fallback == 1 ? 4 : fallback == 0 ? 6 : kNotGiven;
    }
  }
  b[2] = twoThreeFour(word(r, 468));
  b[4] = twoThreeFour(word(r, 476));
  b[13] = twoThreeFour(word(r, 588));
  const std::int32_t w472 = word(r, 472);
  // Two codes mean unknown here, so they are caught before same0To3 would turn them into "not
  // given".
  b[3] = w472 == 4 || w472 == 5 ? kUnknown : same0To3(w472);
  b[5] = fourToEight(word(r, 396));
  b[12] = fourToEight(word(r, 492));
  b[6] = 0;
  const std::int32_t w480 = word(r, 480);
  // Not twoThreeFour: a 4 here is "not given", not "unknown".
  b[7] = w480 == 2 ? 0 : w480 == 3 ? 1 : kNotGiven;
  const std::int32_t w484 = word(r, 484);
  b[8] = w484 >= 1 && w484 <= 3 ? static_cast<std::int8_t>(w484 - 1) : kNotGiven;
  const std::int32_t w488 = word(r, 488);
  // The reverse of the mapping for 480: here 2 gives 1 and 3 gives 0.
  b[9] = w488 == 2 ? 1 : w488 == 3 ? 0 : kNotGiven;
  b[10] = same0To3(word(r, 276));
  switch (word(r, 272)) {
    case 0:
    case 7: b[11] = kUnknown; break;
    case 4: b[11] = 0; break;
    case 5: b[11] = 1; break;
    case 6: b[11] = 2; break;
    default: b[11] = kNotGiven;
  }
  b[14] = r[288] != 0 ? static_cast<std::int8_t>(r[289]) : kNotGiven;
  // Without the flag the whole time is "not given", and the record's own time fields go unread.
  if (r[356] == 0) {
    std::memset(b + 15, kNotGiven, 5);
    return s;
  }
  const std::uint16_t year = half(r, 358), month = half(r, 360), day = half(r, 362), hour = half(r, 364);
  // Keeps two digits: 1995 gives 95.
  b[15] = year < 99 ? static_cast<std::int8_t>(year) : static_cast<std::int8_t>(year % 100);
  // Month, day and hour are folded back only inside a set band above their normal range: month 24
  // gives 24 & 15 = 8, day 61 gives 61 & 31 = 29, hour 36 gives 12. Other values keep their low
  // byte, in range or not.
  b[16] = month >= 13 && month <= 60 ? static_cast<std::int8_t>(month & 15) : lowByte(month);
  b[17] = day >= 32 && day <= 63 ? static_cast<std::int8_t>(day & 31) : lowByte(day);
  b[18] = hour >= 24 && hour <= 71 ? static_cast<std::int8_t>(hour % 24) : lowByte(hour);
  b[19] = static_cast<std::int8_t>(r[366]);
  return s;
}
