// How the tone stages turn a parameter file's numbers into the fields of a
// record that the library reads in guest memory: each field's key, its
// offset in the record and its kind, and the field's little-endian bytes.
#pragma once

#include <cstdint>
#include <vector>

namespace korvel {

enum class StageFieldKind { int16, int32, real, flag };

struct StageRecordField {
  const char *key;
  std::uint32_t offset;
  StageFieldKind kind;
};

// The record's conversions: truncation toward zero saturating at the 32-bit
// range (not a number gives 0), then clamped to 16 bits; rounding to the
// nearest float.
std::int16_t oem_to_int16(double value);
std::int32_t oem_to_int32(double value);
float oem_to_float(double value);

// The field's bytes for `number`: 2 or 4 bytes of the conversion above, or
// one byte, 1 for a nonzero flag.
std::vector<std::uint8_t> oem_field_bytes(StageFieldKind kind, double number);

}  // namespace korvel
