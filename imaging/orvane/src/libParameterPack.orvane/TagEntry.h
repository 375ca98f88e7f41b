// One field of a tagged block as the packer holds it: its header words and,
// when it has any, the address of its data bytes (in the caller's block
// while unpacking, in the writer's object while packing).
#pragma once

#include <cstdint>

class TagEntry {
 public:
  // A blank entry: kind 12, element kind 12, tag 0, count 0, no data.
  TagEntry() = default;

  std::int32_t getKind() const { return kind; }
  void setKind(std::int32_t value) { kind = value; }
  std::int32_t getElementKind() const { return elementKind; }
  void setElementKind(std::int32_t value) { elementKind = value; }
  std::int32_t getTag() const { return tag; }
  void setTag(std::int32_t value) { tag = value; }
  // The count word as it stands (a group's count has no data of its own).
  std::int32_t getByteCount() const { return byteCount; }
  void setByteCount(std::int32_t value) { byteCount = value; }

  bool isGroup() const { return elementKind == kGroupKind; }
  // A null address or a negative count leaves the entry without data and
  // with count 0.
  void setData(const void *address, std::int32_t count);
  const void *getData() const { return data; }
  // The number of data bytes: 0 for an entry without data.
  std::int32_t getDataCount() const { return data == nullptr ? 0 : byteCount; }

  static constexpr std::int32_t kGroupKind = 13;
  static constexpr std::int32_t kArrayKind = 12;

 private:
  std::int32_t kind = kArrayKind;
  std::int32_t elementKind = kArrayKind;
  std::int32_t tag = 0;
  std::int32_t byteCount = 0;
  const void *data = nullptr;
};
