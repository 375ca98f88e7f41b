#include "TagPacker.h"

#include <cstring>
#include <new>
#include <vector>

#include "TagStoreAble.h"

const std::int32_t kTagHeaderSize = 16;

namespace tag_packer {

void storeWord(unsigned char *at, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(bits >> (8 * i));
}

std::int32_t loadWord(const unsigned char *at) {
  std::uint32_t bits = 0;
  for (int i = 3; i >= 0; --i) bits = (bits << 8) | at[i];
  return static_cast<std::int32_t>(bits);
}

bool sameField(const TagEntry &recorded, const TagEntry &presented, std::int32_t count) {
  if (recorded.getKind() != presented.getKind() || recorded.getTag() != presented.getTag() ||
      recorded.getElementKind() != presented.getElementKind())
    return false;
  return recorded.isGroup() || recorded.getByteCount() == count;
}

}  // namespace tag_packer

TagPacker::TagPacker() : cursor(new TagListCursor(head)) {}

TagPacker::~TagPacker() {
  cursor.reset();
  clear();
}

std::int32_t TagPacker::rewind() { return cursor->first() ? 0 : -1; }

std::int32_t TagPacker::next() {
  if (!cursor->next()) return 0;
  return cursor->current() == nullptr ? -1 : 0;
}

std::int32_t TagPacker::record(TagEntry &entry) {
  if (append(entry) == nullptr) return 0;
  cursor->moveTo(tail);
  return kTagHeaderSize + entry.getDataCount();
}

std::int32_t TagPacker::computeSize(std::int32_t &size) {
  size = 0;
  if (count < 1) return -1;
  std::int64_t total = 0;
  for (TagListNode *node = head; node != nullptr; node = node->next) {
    if (!node->entry) {
      size = 0;
      return -1;
    }
    total += kTagHeaderSize + (node->entry->isGroup() ? 0 : node->entry->getDataCount());
    if (total > INT32_MAX) return -1;
  }
  size = static_cast<std::int32_t>(total);
  return 0;
}

bool TagPacker::allocate(std::int32_t size) {
  if (size <= 0) return false;
  block = new (std::nothrow) unsigned char[static_cast<std::size_t>(size)];
  blockSize = block == nullptr ? 0 : size;
  return block != nullptr;
}

std::int32_t TagPacker::pack(std::int32_t &size, unsigned char *&out, TagStoreAble &object) {
  size = 0;
  out = nullptr;
  std::int32_t total = 0;
  if (computeSize(total) != 0 || !allocate(total)) return -1;
  head->entry->setByteCount(total - kTagHeaderSize);
  position = 0;
  rewind();
  const bool written = object.writeTags(*this, 0) > 0 && position == blockSize;
  unsigned char *filled = block;
  block = nullptr;
  if (!written) {
    delete[] filled;
    return -1;
  }
  size = total;
  out = filled;
  return 0;
}

void TagPacker::writeHeader(const TagEntry &entry) {
  tag_packer::storeWord(block + position, entry.getKind());
  tag_packer::storeWord(block + position + 4, entry.getTag());
  tag_packer::storeWord(block + position + 8, entry.getElementKind());
  tag_packer::storeWord(block + position + 12, entry.getByteCount());
  position += kTagHeaderSize;
}

bool TagPacker::writeData(const void *data, std::int32_t count) {
  if (count == 0) return true;
  if (data == nullptr) return false;
  std::memcpy(block + position, data, static_cast<std::size_t>(count));
  position += count;
  return true;
}

std::int32_t TagPacker::writeCurrent(const TagEntry &presented, const void *data, std::int32_t count) {
  const TagEntry *entry = current();
  if (entry == nullptr || !tag_packer::sameField(*entry, presented, count)) return 0;
  const std::int32_t dataCount = entry->isGroup() ? 0 : count;
  if (static_cast<std::int64_t>(position) + kTagHeaderSize + dataCount > blockSize) return 0;
  writeHeader(*entry);
  if (!entry->isGroup() && !writeData(data, count)) return 0;
  next();
  return kTagHeaderSize + dataCount;
}

std::int32_t TagPacker::readHeader(TagEntry &entry, std::int32_t limit) const {
  if (static_cast<std::int64_t>(position) + kTagHeaderSize > limit) return -1;
  const unsigned char *at = source + position;
  entry = TagEntry();
  entry.setKind(tag_packer::loadWord(at));
  entry.setTag(tag_packer::loadWord(at + 4));
  entry.setElementKind(tag_packer::loadWord(at + 8));
  entry.setData(at + kTagHeaderSize, tag_packer::loadWord(at + 12));
  return 0;
}

std::int32_t TagPacker::parse(const void *data) {
  if (data == nullptr) return -1;
  // The block's only length is its first header's.
  const std::int32_t count = tag_packer::loadWord(static_cast<const unsigned char *>(data) + 12);
  const std::int64_t total = static_cast<std::int64_t>(count < 0 ? 0 : count) + kTagHeaderSize;
  if (total > INT32_MAX) return -1;
  return parse(data, static_cast<std::int32_t>(total));
}

std::int32_t TagPacker::parse(const void *data, std::int32_t length) {
  if (data == nullptr) return -1;
  source = static_cast<const unsigned char *>(data);
  position = 0;
  TagEntry entry;
  if (readHeader(entry, length) != 0 || record(entry) == 0) return -1;
  const std::int32_t total = entry.getDataCount() + kTagHeaderSize;
  if (total > length) return -1;
  // The ends of the groups that enclose the position, innermost last.
  std::vector<std::int32_t> groupEnds{total};
  position = kTagHeaderSize;
  while (position < total) {
    while (groupEnds.back() <= position) groupEnds.pop_back();
    const std::int32_t enclosingEnd = groupEnds.back();
    if (readHeader(entry, enclosingEnd) != 0) return -1;
    const std::int64_t end = static_cast<std::int64_t>(position) + kTagHeaderSize + entry.getDataCount();
    if (end > enclosingEnd) return -1;
    if (record(entry) == 0) return -1;
    if (entry.isGroup()) {
      groupEnds.push_back(static_cast<std::int32_t>(end));
      position += kTagHeaderSize;
    } else {
      position = static_cast<std::int32_t>(end);
    }
  }
  source = nullptr;
  return 0;
}
