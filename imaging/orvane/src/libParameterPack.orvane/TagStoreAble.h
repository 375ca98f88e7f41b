// The base of every engine object that travels as bytes. Such an object
// writes itself as a group of numbered fields (writeTags) and reads itself
// back from one (extractTags); packToBytes and unpackFromBytes turn that
// into, and back from, one block.
#pragma once

#include <cstdint>

#include "TagEntry.h"
#include "TagPacker.h"

class TagStoreAble {
 public:
  virtual ~TagStoreAble();

  // 0 with a new block of exactly `size` bytes (the caller's, delete[]), or
  // -1 with no block and size 0.
  virtual std::int32_t packToBytes(std::int32_t &size, unsigned char *&block);
  // Rebuilds the object from a block that carries its length only in its
  // first header: for blocks that this process packed. 0 or -1.
  virtual std::int32_t unpackFromBytes(const void *block);
  // The same for a block from outside, which must lie within `length` bytes.
  std::int32_t unpackFromBytes(const void *block, std::int32_t length);
  // The object's group under `tag`: the bytes of its content (without its
  // own group header), or 0 on failure.
  virtual std::int32_t writeTags(TagPacker &packer, std::int32_t tag) = 0;
  // Reads the group under the packer's cursor: 0, or -1 on failure.
  virtual std::int32_t extractTags(TagPacker &packer) = 0;

  // An object embedded in another: its writeTags plus its group header, or 0.
  std::int32_t storeEmbeddedObject(TagPacker &packer, std::int32_t tag);
  std::int32_t retrieveEmbeddedObject(TagPacker &packer);

 protected:
  // Each put records (first run) or writes (second run) one field and
  // returns 16 + its data bytes, or 0 on failure.
  static std::int32_t putChar(TagPacker &packer, std::int32_t tag, const unsigned char *value);
  static std::int32_t putShort(TagPacker &packer, std::int32_t tag, const std::int16_t *value);
  static std::int32_t putLong(TagPacker &packer, std::int32_t tag, const std::int32_t *value);
  static std::int32_t putByte(TagPacker &packer, std::int32_t tag, const std::uint8_t *value);
  static std::int32_t putFloat(TagPacker &packer, std::int32_t tag, const float *value);
  static std::int32_t putDouble(TagPacker &packer, std::int32_t tag, const double *value);
  // Length + 1 bytes; no data for a null text.
  static std::int32_t putString(TagPacker &packer, std::int32_t tag, const char *text);
  // -1, recording nothing, for an element kind outside 1 to 12.
  static std::int32_t putArray(TagPacker &packer, std::int32_t tag, const void *data, std::int32_t byteCount,
                               std::int32_t elementKind);
  // Opens a group; the writer stores its content size into the entry this
  // returns (null on failure). While writing, the entry returned is the one
  // after the group, whose header is written by the time the writer stores
  // into it, so the store changes nothing in the block.
  static TagEntry *beginGroup(TagPacker &packer, std::int32_t tag, std::int32_t groupCode);

  static std::int32_t exchangeChar(TagPacker &packer, std::int32_t tag, unsigned char value);
  static std::int32_t exchangeShort(TagPacker &packer, std::int32_t tag, std::int16_t value);
  static std::int32_t exchangeLong(TagPacker &packer, std::int32_t tag, std::int32_t value);
  static std::int32_t exchangeByte(TagPacker &packer, std::int32_t tag, std::uint8_t value);
  static std::int32_t exchangeFloat(TagPacker &packer, std::int32_t tag, float value);
  static std::int32_t exchangeDouble(TagPacker &packer, std::int32_t tag, double value);

  // Scalars: 0, or -1 with zero stored when the entry has no data. At most
  // the destination's size is read, into the low-order bytes.
  static std::int32_t getChar(const TagEntry *entry, unsigned char *value);
  static std::int32_t getShort(const TagEntry *entry, std::int16_t *value);
  static std::int32_t getLong(const TagEntry *entry, std::int32_t *value);
  static std::int32_t getFloat(const TagEntry *entry, float *value);
  static std::int32_t getDouble(const TagEntry *entry, double *value);
  // Copies the entry's whole data into a buffer of at least that size: 0
  // (nothing copied for an entry without data), or -1 for a null buffer or
  // an entry that is not data.
  static std::int32_t getArray(const TagEntry *entry, void *buffer);
  static std::int32_t readTagData(const TagEntry *entry, void *buffer) { return getArray(entry, buffer); }

  // The reading walk of a group: from the group entry under the cursor,
  // calls `onField(entry)` for each field inside it (an embedded group is
  // the callee's to consume with retrieveEmbeddedObject) and leaves the
  // cursor on the group's last entry. 0, or -1 when there is no group or a
  // field's reader returns -1.
  template <class OnField>
  static std::int32_t readFields(TagPacker &packer, OnField &&onField) {
    const TagEntry *group = packer.current();
    if (group == nullptr) return -1;
    std::int64_t budget = group->getDataCount();
    packer.next();
    for (const TagEntry *entry = packer.current(); entry != nullptr && budget >= 1; entry = packer.current()) {
      const std::int64_t consumed = static_cast<std::int64_t>(entry->getDataCount()) + kTagHeaderSize;
      if (onField(*entry) == -1) return -1;
      budget -= consumed;
      if (budget <= 0) break;
      packer.next();
    }
    return 0;
  }
};
