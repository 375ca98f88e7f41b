/*
 * Converts a parameter file's double into the bytes of a 16-bit, 32-bit, float or one-byte flag
 * field.
 */
#include "stage_record_field.h"

#include <cmath>
#include <limits>

#include "guest_bytes.h"

namespace korvel {

std::int32_t oem_to_int32(double value) {
  if (std::isnan(value)) return 0;
  // The limits are tested before the cast because casting an out-of-range double to an integer is
  // undefined.
  if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

std::int16_t oem_to_int16(double value) {
  const std::int32_t whole = oem_to_int32(value);
  // 40000.7 becomes 40000, then 32767.
  return static_cast<std::int16_t>(whole < -32768 ? -32768 : (whole > 32767 ? 32767 : whole));
}

float oem_to_float(double value) { return static_cast<float>(value); }

std::vector<std::uint8_t> oem_field_bytes(StageFieldKind kind, double number) {
  switch (kind) {
    case StageFieldKind::int16: return guest_bytes_of(oem_to_int16(number));
    case StageFieldKind::int32: return guest_bytes_of(oem_to_int32(number));
    case StageFieldKind::real: return guest_bytes_of(oem_to_float(number));
    case StageFieldKind::flag: break;
  }
  // NaN differs from 0.0, so it gives flag 1.
  return {static_cast<std::uint8_t>(number != 0.0 ? 1 : 0)};
}

}  // namespace korvel
