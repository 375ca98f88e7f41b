// Turns an object's tagged fields into one contiguous little-endian block,
// and a block back into the sequence of fields that the object's reader
// walks.
//
// Packing runs the object's writer twice: with no block attached every put
// only records its header (kind, tag, element kind, count), then `pack`
// sizes and allocates the block, and the second run writes each recorded
// header with the data that the put presents now. The two runs must agree;
// a second run whose puts differ from the first fails the pack instead of
// producing a block whose headers and data disagree.
//
// Unpacking parses headers only (entries point into the caller's block) and
// never reads past the block's own total, the length the caller gives, or a
// group's count; a field that would reach past the group around it is
// refused.
#pragma once

#include <cstdint>
#include <memory>

#include "TagList.h"
#include "TagListCursor.h"

class TagStoreAble;

// The size of a field's header; every put adds it to its result.
extern const std::int32_t kTagHeaderSize;

class TagPacker : public TagList {
 public:
  TagPacker();
  ~TagPacker();

  // Sizes and allocates the block from the recorded entries and runs the
  // object's writer again to fill it. 0, or -1 with no block and size 0.
  // The block is the caller's (delete[]).
  virtual std::int32_t pack(std::int32_t &size, unsigned char *&block, TagStoreAble &object);
  // Reads the headers of a block that carries its length only in its first
  // header. 0 or -1.
  virtual std::int32_t parse(const void *block);
  // The same within `length` bytes of the caller's buffer.
  std::int32_t parse(const void *block, std::int32_t length);

  // The cursor to the first entry: 0, or -1 on an empty list.
  std::int32_t rewind();
  // The cursor to the following entry: 0 when it moved and also when none
  // follows (current() is then null); -1 when it reached a node without
  // an entry.
  std::int32_t next();
  TagEntry *current() const { return cursor->current(); }

  // ---- for the puts of TagStoreAble ----

  // True while the writer's second run fills the block.
  bool isWriting() const { return block != nullptr; }
  // First run: appends the entry and stands on it. 16 + count, or 0.
  std::int32_t record(TagEntry &entry);
  // Second run: writes the entry under the cursor, which must be the same
  // field (kind, tag, element kind, and for data the same count), with
  // `count` bytes at `data` behind it, and steps on. 16 + count, or 0.
  std::int32_t writeCurrent(const TagEntry &presented, const void *data, std::int32_t count);

 private:
  std::int32_t computeSize(std::int32_t &size);
  bool allocate(std::int32_t size);
  void writeHeader(const TagEntry &entry);
  bool writeData(const void *data, std::int32_t count);
  std::int32_t readHeader(TagEntry &entry, std::int32_t limit) const;

  std::unique_ptr<TagListCursor> cursor;
  unsigned char *block = nullptr;  // while writing
  const unsigned char *source = nullptr;  // while parsing
  std::int32_t position = 0;
  std::int32_t blockSize = 0;
};
