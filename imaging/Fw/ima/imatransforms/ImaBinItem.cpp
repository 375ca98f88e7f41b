/*
 * Reads and writes one header number at a fixed offset, converting between the byte layout of the
 * file and that of the machine. The type code chosen by the constructor settles the size and the
 * converters, and both read and write place the number at the caller's base plus the item's
 * offset.
 */
#include "ImaBinItem.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "imaDecimalText.h"

namespace ima_bin_item {

// The conversion kind of an item type.
std::int32_t kindOf(std::uint32_t type) {
  // Signed and unsigned integers of the same width share a kind, as their bytes are converted
  // alike: types 1 and 4 are both kind 1.
  static const std::int32_t kinds[] = {0, 1, 2, 0, 1, 2, 3, 4};
  return type < 8 ? kinds[type] : 0;
}

}  // namespace ima_bin_item

std::int32_t ImaBinItem::sizeOf(std::uint32_t type) {
  static const std::int32_t sizes[] = {1, 2, 4, 1, 2, 4, 4, 8};
  return type < 8 ? sizes[type] : 0;
}

// Selects one converter for each direction, so source and destination descriptors are swapped
// between the two.
ImaBinItem::ImaBinItem(void *value, std::uint32_t type, std::int32_t offset, const ImaHardwareDesc &file,
                       const ImaHardwareDesc &native)
    : value(value),
      type(type),
      offset(offset),
      readConverter(selectElementConverter(file, native, ima_bin_item::kindOf(type))),
      writeConverter(selectElementConverter(native, file, ima_bin_item::kindOf(type))) {}

ImaBinItem::ImaBinItem(std::uint16_t *value, std::int32_t offset, const ImaHardwareDesc &file,
                       const ImaHardwareDesc &native)
    : ImaBinItem(static_cast<void *>(value), 1, offset, file, native) {}

ImaBinItem::ImaBinItem(std::uint32_t *value, std::int32_t offset, const ImaHardwareDesc &file,
                       const ImaHardwareDesc &native)
    : ImaBinItem(static_cast<void *>(value), 2, offset, file, native) {}

bool ImaBinItem::read(drosk_platform::File &stream, std::int64_t base) {
  const std::size_t size = static_cast<std::size_t>(sizeOf(type));
  // The bytes go straight into the bound variable, so after a short read it may hold part of a new
  // value; callers must not use it when this returns false.
  if (!stream.seek(base + offset, 0) || stream.read(value, size) != size) return false;
  // Types 0 and 3 are single bytes and have no byte order to convert.
  if (type != 0 && type != 3) readConverter(value);
  return true;
}

bool ImaBinItem::write(drosk_platform::File &stream, std::int64_t base) {
  const std::size_t size = static_cast<std::size_t>(sizeOf(type));
  // Converts a copy, so the bound variable keeps its native value after writing. Eight bytes fit
  // the widest type, a double.
  std::uint8_t temporary[8] = {};
  std::memcpy(temporary, value, size);
  if (type != 0 && type != 3) writeConverter(temporary);
  return stream.seek(base + offset, 0) && stream.write(temporary, size) == size;
}

void ImaBinItem::print() const {
  std::string text;
  switch (type) {
    case 0:
      text = std::to_string(*static_cast<const std::uint8_t *>(value));
      break;
    case 1:
      text = std::to_string(*static_cast<const std::uint16_t *>(value));
      break;
    case 2:
      text = std::to_string(*static_cast<const std::uint32_t *>(value));
      break;
    case 3:
      text = std::to_string(*static_cast<const std::int8_t *>(value));
      break;
    case 4:
      text = std::to_string(*static_cast<const std::int16_t *>(value));
      break;
    case 5:
      text = std::to_string(*static_cast<const std::int32_t *>(value));
      break;
    case 6:
      text = imaDecimalText(static_cast<double>(*static_cast<const float *>(value)));
      break;
    case 7:
      text = imaDecimalText(*static_cast<const double *>(value));
      break;
    default:
      return;
  }
  drosk_platform::writeStandardOutputLine(text);
}
