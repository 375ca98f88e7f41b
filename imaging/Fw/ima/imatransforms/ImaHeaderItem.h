// One field of a binary file header. A header is an ordered list of owned
// items, read, written and printed field by field in list order.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "DroskPlatform.h"

class ImaHeaderItem {
 public:
  virtual ~ImaHeaderItem();
  // Each works at the field's offset from `base`; false when the stream
  // refused the seek or the transfer.
  virtual bool read(drosk_platform::File &stream, std::int64_t base) = 0;
  virtual bool write(drosk_platform::File &stream, std::int64_t base) = 0;
  // The value on standard output, with a line end.
  virtual void print() const = 0;
};

using ImaHeaderItemList = std::vector<std::unique_ptr<ImaHeaderItem>>;

// Every item in order; false from the first that fails.
bool readHeaderItems(const ImaHeaderItemList &items, drosk_platform::File &stream, std::int64_t base);
bool writeHeaderItems(const ImaHeaderItemList &items, drosk_platform::File &stream, std::int64_t base);
