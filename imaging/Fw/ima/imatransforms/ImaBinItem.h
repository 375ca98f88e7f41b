// A fixed-width binary number of a header, bound to the header's variable
// that holds its value, converted between the file's hardware descriptor
// and the native one as it is read and written.
#pragma once

#include <cstdint>

#include "ImaHardwareDesc.h"
#include "ImaHeaderItem.h"
#include "ImaSampleConversion.h"

class ImaBinItem : public ImaHeaderItem {
 public:
  // Item types: 0 unsigned 8-bit, 1 unsigned 16-bit, 2 unsigned 32-bit, 3
  // signed 8-bit, 4 signed 16-bit, 5 signed 32-bit, 6 float, 7 double.
  static std::int32_t sizeOf(std::uint32_t type);

  ImaBinItem(std::uint16_t *value, std::int32_t offset, const ImaHardwareDesc &file, const ImaHardwareDesc &native);
  ImaBinItem(std::uint32_t *value, std::int32_t offset, const ImaHardwareDesc &file, const ImaHardwareDesc &native);

  bool read(drosk_platform::File &stream, std::int64_t base) override;
  bool write(drosk_platform::File &stream, std::int64_t base) override;
  void print() const override;

 private:
  ImaBinItem(void *value, std::uint32_t type, std::int32_t offset, const ImaHardwareDesc &file,
             const ImaHardwareDesc &native);

  void *value;
  std::uint32_t type;
  std::int32_t offset;
  ImaElementConverter readConverter;
  ImaElementConverter writeConverter;
};
