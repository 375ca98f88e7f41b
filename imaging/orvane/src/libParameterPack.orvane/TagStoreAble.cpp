#include "TagStoreAble.h"

#include <cstring>

namespace tag_store_able {

constexpr std::int32_t kChar = 2;
constexpr std::int32_t kShort = 3;
constexpr std::int32_t kLong = 5;
constexpr std::int32_t kByte = 7;
constexpr std::int32_t kFloat = 8;
constexpr std::int32_t kDouble = 9;
constexpr std::int32_t kString = 10;

std::int32_t put(TagPacker &packer, std::int32_t tag, std::int32_t kind, std::int32_t elementKind, const void *data,
                 std::int32_t count) {
  TagEntry entry;
  entry.setKind(kind);
  entry.setElementKind(elementKind);
  entry.setTag(tag);
  entry.setData(data, count);
  if (packer.isWriting()) return packer.writeCurrent(entry, entry.getData(), entry.getDataCount());
  return packer.record(entry);
}

template <class Value>
std::int32_t getScalar(const TagEntry *entry, Value *value) {
  Value read{};
  if (entry == nullptr || entry->getDataCount() < 1) {
    *value = read;
    return -1;
  }
  const auto count = static_cast<std::size_t>(entry->getDataCount());
  std::memcpy(&read, entry->getData(), count < sizeof read ? count : sizeof read);
  *value = read;
  return 0;
}

}  // namespace tag_store_able

TagStoreAble::~TagStoreAble() = default;

// Failures are results here: memory running out in a writer or a reader
// (a name copied, an entry list grown) is -1 like any other failure.
std::int32_t TagStoreAble::packToBytes(std::int32_t &size, unsigned char *&block) {
  size = 0;
  block = nullptr;
  try {
    TagPacker packer;
    if (writeTags(packer, 0) <= 0) return -1;
    return packer.pack(size, block, *this);
  } catch (...) {
    size = 0;
    block = nullptr;
    return -1;
  }
}

std::int32_t TagStoreAble::unpackFromBytes(const void *block) {
  try {
    TagPacker packer;
    if (packer.parse(block) != 0 || packer.rewind() != 0) return -1;
    return extractTags(packer) == -1 ? -1 : 0;
  } catch (...) {
    return -1;
  }
}

std::int32_t TagStoreAble::unpackFromBytes(const void *block, std::int32_t length) {
  try {
    TagPacker packer;
    if (packer.parse(block, length) != 0 || packer.rewind() != 0) return -1;
    return extractTags(packer) == -1 ? -1 : 0;
  } catch (...) {
    return -1;
  }
}

std::int32_t TagStoreAble::storeEmbeddedObject(TagPacker &packer, std::int32_t tag) {
  const std::int32_t written = writeTags(packer, tag);
  return written <= 0 ? 0 : written + kTagHeaderSize;
}

std::int32_t TagStoreAble::retrieveEmbeddedObject(TagPacker &packer) { return extractTags(packer); }

std::int32_t TagStoreAble::putChar(TagPacker &packer, std::int32_t tag, const unsigned char *value) {
  return tag_store_able::put(packer, tag, tag_store_able::kChar, tag_store_able::kChar, value, 1);
}
std::int32_t TagStoreAble::putShort(TagPacker &packer, std::int32_t tag, const std::int16_t *value) {
  return tag_store_able::put(packer, tag, tag_store_able::kShort, tag_store_able::kShort, value, 2);
}
std::int32_t TagStoreAble::putLong(TagPacker &packer, std::int32_t tag, const std::int32_t *value) {
  return tag_store_able::put(packer, tag, tag_store_able::kLong, tag_store_able::kLong, value, 4);
}
std::int32_t TagStoreAble::putByte(TagPacker &packer, std::int32_t tag, const std::uint8_t *value) {
  return tag_store_able::put(packer, tag, tag_store_able::kByte, tag_store_able::kByte, value, 1);
}
std::int32_t TagStoreAble::putFloat(TagPacker &packer, std::int32_t tag, const float *value) {
  return tag_store_able::put(packer, tag, tag_store_able::kFloat, tag_store_able::kFloat, value, 4);
}
std::int32_t TagStoreAble::putDouble(TagPacker &packer, std::int32_t tag, const double *value) {
  return tag_store_able::put(packer, tag, tag_store_able::kDouble, tag_store_able::kDouble, value, 8);
}

std::int32_t TagStoreAble::putString(TagPacker &packer, std::int32_t tag, const char *text) {
  const auto count = text == nullptr ? 0 : static_cast<std::int32_t>(std::strlen(text) + 1);
  return tag_store_able::put(packer, tag, tag_store_able::kString, tag_store_able::kString, text, count);
}

std::int32_t TagStoreAble::putArray(TagPacker &packer, std::int32_t tag, const void *data, std::int32_t byteCount,
                                    std::int32_t elementKind) {
  if (elementKind < 1 || elementKind > TagEntry::kArrayKind) return -1;
  return tag_store_able::put(packer, tag, TagEntry::kArrayKind, elementKind, data, byteCount);
}

TagEntry *TagStoreAble::beginGroup(TagPacker &packer, std::int32_t tag, std::int32_t groupCode) {
  if (tag_store_able::put(packer, tag, groupCode, TagEntry::kGroupKind, nullptr, 0) == 0) return nullptr;
  if (packer.current() == nullptr && packer.rewind() != 0) return nullptr;
  return packer.current();
}

std::int32_t TagStoreAble::exchangeChar(TagPacker &packer, std::int32_t tag, unsigned char value) {
  return putChar(packer, tag, &value);
}
std::int32_t TagStoreAble::exchangeShort(TagPacker &packer, std::int32_t tag, std::int16_t value) {
  return putShort(packer, tag, &value);
}
std::int32_t TagStoreAble::exchangeLong(TagPacker &packer, std::int32_t tag, std::int32_t value) {
  return putLong(packer, tag, &value);
}
std::int32_t TagStoreAble::exchangeByte(TagPacker &packer, std::int32_t tag, std::uint8_t value) {
  return putByte(packer, tag, &value);
}
std::int32_t TagStoreAble::exchangeFloat(TagPacker &packer, std::int32_t tag, float value) {
  return putFloat(packer, tag, &value);
}
std::int32_t TagStoreAble::exchangeDouble(TagPacker &packer, std::int32_t tag, double value) {
  return putDouble(packer, tag, &value);
}

std::int32_t TagStoreAble::getChar(const TagEntry *entry, unsigned char *value) {
  return tag_store_able::getScalar(entry, value);
}
std::int32_t TagStoreAble::getShort(const TagEntry *entry, std::int16_t *value) {
  return tag_store_able::getScalar(entry, value);
}
std::int32_t TagStoreAble::getLong(const TagEntry *entry, std::int32_t *value) {
  return tag_store_able::getScalar(entry, value);
}
std::int32_t TagStoreAble::getFloat(const TagEntry *entry, float *value) {
  return tag_store_able::getScalar(entry, value);
}
std::int32_t TagStoreAble::getDouble(const TagEntry *entry, double *value) {
  return tag_store_able::getScalar(entry, value);
}

std::int32_t TagStoreAble::getArray(const TagEntry *entry, void *buffer) {
  if (entry == nullptr || entry->getData() == nullptr || entry->getDataCount() == 0) return 0;
  if (entry->getDataCount() > 0 && buffer == nullptr) return -1;
  if (entry->getElementKind() < 1 || entry->getElementKind() > TagEntry::kArrayKind) return -1;
  std::memcpy(buffer, entry->getData(), static_cast<std::size_t>(entry->getDataCount()));
  return 0;
}
