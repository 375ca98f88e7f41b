#include <cmath>
#include <cstring>

#include "ExifTagEntry.h"
#include "exifMemWriters.h"

namespace mem_write_ifd_entry {

// The bytes of the entry's value as written, and whether they fit the
// 4-byte value field.
std::uint64_t writtenValueBytes(unsigned type, std::uint32_t count, bool &inlineValue) {
  std::uint64_t bytes = 0;
  switch (type) {
    case 1: case 2: case 6: case 7: bytes = count; inlineValue = count <= 4; break;
    case 3: case 8: bytes = 2ull * count; inlineValue = count <= 2; break;
    case 4: case 9: case 11: bytes = 4ull * count; inlineValue = count <= 1; break;
    case 5: case 10: bytes = 8ull * count; inlineValue = count == 0; break;
    case 12: bytes = 8ull * count; inlineValue = count == 0; break;
    default: inlineValue = true; break;
  }
  return bytes;
}

// Writes the value little-endian at `out`. An entry without a value buffer
// writes zeros rather than reading nothing.
void writeValue(const ExifTagEntry &entry, unsigned char *out, std::uint64_t bytes) {
  const unsigned char *value = static_cast<const unsigned char *>(entry.value);
  if (value == nullptr) {
    std::memset(out, 0, static_cast<std::size_t>(bytes));
    return;
  }
  switch (entry.type) {
    case 3: case 8:
      for (std::uint32_t i = 0; i < entry.count; ++i) {
        std::uint16_t v;
        std::memcpy(&v, value + 2 * i, 2);
        MemWriteLittleEndianWord(out + 2 * i, v);
      }
      break;
    case 4: case 9: case 11:
      for (std::uint32_t i = 0; i < entry.count; ++i) {
        std::uint32_t v;
        std::memcpy(&v, value + 4 * i, 4);
        MemWriteLittleEndianDWord(out + 4 * i, v);
      }
      break;
    case 5: case 10:
      for (std::uint32_t i = 0; i < entry.count; ++i) {
        float v;
        std::memcpy(&v, value + 4 * i, 4);
        std::uint32_t numerator = 0;
        std::uint32_t denominator = 1;
        ConvertFloatToRational(std::fabs(static_cast<double>(v)), 1e-6, numerator, denominator);
        if (v < 0) numerator = 0u - numerator;
        MemWriteLittleEndianDWord(out + 8 * i, numerator);
        MemWriteLittleEndianDWord(out + 8 * i + 4, denominator);
      }
      break;
    case 12:
      for (std::uint32_t i = 0; i < entry.count; ++i) {
        std::uint64_t v;
        std::memcpy(&v, value + 8 * i, 8);
        MemWriteLittleEndianDWord(out + 8 * i, static_cast<std::uint32_t>(v));
        MemWriteLittleEndianDWord(out + 8 * i + 4, static_cast<std::uint32_t>(v >> 32));
      }
      break;
    default: std::memcpy(out, value, static_cast<std::size_t>(bytes)); break;
  }
}

}  // namespace mem_write_ifd_entry

int MemWriteIFDEntry(const ExifTagEntry &entry, unsigned char *base, std::uint32_t pos, std::uint32_t &dataPos,
                     bool writeValue, std::uint32_t capacity) {
  if (static_cast<std::uint64_t>(pos) + 12 > capacity) return -1;
  bool inlineValue = true;
  const std::uint64_t bytes =
      writeValue ? mem_write_ifd_entry::writtenValueBytes(entry.type, entry.count, inlineValue) : 0;
  const std::uint32_t pad = !inlineValue && (dataPos & 1u) != 0 ? 1 : 0;
  if (!inlineValue && static_cast<std::uint64_t>(dataPos) + pad + bytes > capacity) return -1;

  unsigned char *out = base + pos;
  MemWriteLittleEndianWord(out, entry.tag);
  MemWriteLittleEndianWord(out + 2, entry.type);
  MemWriteLittleEndianDWord(out + 4, entry.count);
  if (!writeValue) return 12;
  std::memset(out + 8, 0, 4);
  if (inlineValue) {
    if (bytes != 0) mem_write_ifd_entry::writeValue(entry, out + 8, bytes);
    return 12;
  }
  if (pad != 0) base[dataPos++] = 0;
  MemWriteLittleEndianDWord(out + 8, dataPos);
  mem_write_ifd_entry::writeValue(entry, base + dataPos, bytes);
  dataPos += static_cast<std::uint32_t>(bytes);
  return static_cast<int>(12 + pad + bytes);
}
