/*
 * Implements deep copying for a named byte block, so that no two items share one buffer.
 */
#include "OrvContextItem.h"

#include <cstring>

// Size 0 still allocates one byte, so getBytes is not null for an empty item.
OrvContextItem::OrvContextItem(const std::string &name_, std::uint32_t size_, const void *data)
    : name(name_), size(size_), bytes(new unsigned char[size_ == 0 ? 1 : size_]) {
  if (size_ > 0) std::memcpy(bytes.get(), data, size_);
}

OrvContextItem::OrvContextItem(const OrvContextItem &other)
    : OrvContextItem(other.name, other.size, other.bytes.get()) {}

OrvContextItem &OrvContextItem::operator=(const OrvContextItem &other) {
  if (this == &other) return *this;
  // Copying first means a failed allocation leaves this item unchanged; the old bytes go with the
  // temporary.
  OrvContextItem copy(other);
  name.swap(copy.name);
  size = copy.size;
  bytes.swap(copy.bytes);
  return *this;
}

OrvContextItem::~OrvContextItem() = default;
