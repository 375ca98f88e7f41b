#include "ExifTagEntry.h"

#include <cstdint>
#include <new>

ExifTagEntry::ExifTagEntry()
    : reserved1(-1), reserved2(-1), reserved3(0), hasSubList(false), subList(nullptr), hasAttachedData(false) {}

std::size_t ExifTagEntry::bytesPerValue(unsigned type) {
  switch (type) {
    case 1: case 2: case 6: case 7: return 1;
    case 3: case 8: return 2;
    case 4: case 9: case 5: case 10: case 11: return 4;
    case 12: return 8;
    default: return 0;
  }
}

bool ExifTagEntry::valueBufferSize(unsigned type, std::uint32_t count, std::size_t &size) {
  const std::uint64_t per = bytesPerValue(type);
  if (per == 0) return false;
  const std::uint64_t total = per * count;
  // A 32-bit build cannot address more; nothing larger is a sane tag value.
  if (total > 0x7FFFFFFFu) return false;
  size = static_cast<std::size_t>(total);
  return true;
}

unsigned char *ExifTagEntry::allocateValue(std::size_t size) {
  return new (std::nothrow) unsigned char[size == 0 ? 1 : size];
}

void ExifTagEntry::releaseValue(void *value) { delete[] static_cast<unsigned char *>(value); }
