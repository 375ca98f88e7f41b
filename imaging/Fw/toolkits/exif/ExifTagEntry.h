// One entry of an Exif/TIFF IFD held in memory. Values are kept in host
// order; rationals are held as 32-bit floats (numerator / denominator) and
// turned back into fractions when the entry is written.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ExifTagLocation.h"

class ExifTagList;

class ExifTagEntry {
 public:
  ExifTagEntry();
  // Copies every field, pointers included: the copy shares the value,
  // sub-list and attached data of its source and is not their owner.
  ExifTagEntry(const ExifTagEntry &) = default;
  ExifTagEntry &operator=(const ExifTagEntry &) = default;

  // Bytes per value of a TIFF field type, 0 for a type outside 1 to 12.
  static std::size_t bytesPerValue(unsigned type);
  // Bytes of a value buffer of `count` values; false for an unknown type or a
  // size the address space cannot hold.
  static bool valueBufferSize(unsigned type, std::uint32_t count, std::size_t &size);
  // Value buffers are arrays of bytes: whoever holds one releases it here.
  static unsigned char *allocateValue(std::size_t size);
  static void releaseValue(void *value);

  std::uint16_t tag = 0;
  std::uint16_t type = 0;
  std::uint32_t count = 0;
  ExifTagLocation location = EXIF_LOCATION_UNSPECIFIED;
  std::int32_t reserved1;
  std::int32_t reserved2;
  std::int32_t reserved3;
  bool hasSubList;
  // 0 add only if absent, 2 delete, 3 replace, anything else replace.
  std::int32_t operation = 0;
  void *value = nullptr;
  ExifTagList *subList;
  // The segment writer's scratch: where this entry's value field was put.
  std::int32_t valueFieldPos = 0;
  bool hasAttachedData;
  std::uint32_t attachedSize = 0;
  unsigned char *attachedData = nullptr;
  ExifTagEntry *next = nullptr;
};
