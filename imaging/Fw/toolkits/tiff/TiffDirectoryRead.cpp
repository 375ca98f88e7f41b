// Reading a directory's entries and values from the file.
#include <cstring>
#include <new>

#include "TiffDirectory.h"
#include "TiffError.h"
#include "TiffIO.h"
#include "TiffTags.h"

using namespace tiff_tags;

namespace tiff_directory_read {

bool isWidened(std::uint32_t tag) {
  switch (tag) {
    case kImageWidth: case kImageLength: case kStripOffsets: case kRowsPerStrip: case kStripByteCounts:
    case kTileWidth: case kTileLength: case kTileByteCounts: return true;
    default: return false;
  }
}

bool isOffsetTag(std::uint32_t tag) {
  return tag == kStripOffsets || tag == kStripByteCounts || tag == kTileOffsets || tag == kTileByteCounts;
}

// The count x size bytes of an entry's values, in file order: from the value
// field when they fit there (and the type may be inline), else from the file.
std::vector<unsigned char> valueBytes(TiffIO &io, const TiffDirectory::RawEntry &raw, bool mayBeInline) {
  const std::uint64_t total = std::uint64_t{raw.count} * fieldSize(raw.type);
  if (mayBeInline && total <= 4) return std::vector<unsigned char>(raw.valueBytes, raw.valueBytes + total);
  if (std::uint64_t{raw.value} + total > io.readLimit())
    TIFF_THROW(3002, "Values of tag %u lie beyond the end of the file.", static_cast<unsigned>(raw.tag));
  std::vector<unsigned char> bytes(static_cast<std::size_t>(total));
  if (!io.seekTo(raw.value) || io.read(bytes.data(), static_cast<std::uint32_t>(total)) != total)
    TIFF_THROW(3002, "Read of values of tag %u from file failed.", static_cast<unsigned>(raw.tag));
  return bytes;
}

template <class T>
std::vector<T> values(TiffIO &io, const TiffDirectory::RawEntry &raw, bool mayBeInline) {
  const std::vector<unsigned char> bytes = valueBytes(io, raw, mayBeInline);
  std::vector<T> out(raw.count);
  if (!bytes.empty()) std::memcpy(out.data(), bytes.data(), bytes.size());
  return out;
}

template <class T>
TiffTagEntry *entryOf(const TiffDirectory::RawEntry &raw, std::uint16_t type, std::vector<T> v, bool forceVector) {
  if (v.size() == 1 && !forceVector) return new TiffTagEntryT<T>(raw.tag, type, raw.count, v[0]);
  return new TiffTagEntryT<std::vector<T>>(raw.tag, type, raw.count, std::move(v));
}

template <class T>
std::vector<T> swapped16(TiffIO &io, std::vector<T> v) {
  io.swabArray(reinterpret_cast<std::uint16_t *>(v.data()), static_cast<std::uint32_t>(v.size()));
  return v;
}

template <class T>
std::vector<T> swapped32(TiffIO &io, std::vector<T> v) {
  io.swabArray(reinterpret_cast<std::uint32_t *>(v.data()), static_cast<std::uint32_t>(v.size()));
  return v;
}

std::vector<float> rationals(TiffIO &io, const TiffDirectory::RawEntry &raw, bool isSigned) {
  std::vector<std::uint32_t> pairs = values<std::uint32_t>(io, TiffDirectory::RawEntry{raw.tag, kLong,
      raw.count * 2, raw.value, {raw.valueBytes[0], raw.valueBytes[1], raw.valueBytes[2], raw.valueBytes[3]}}, false);
  io.swabArray(pairs.data(), static_cast<std::uint32_t>(pairs.size()));
  std::vector<float> out(raw.count);
  for (std::uint32_t i = 0; i < raw.count; ++i) {
    const std::uint32_t num = pairs[2 * i];
    const std::uint32_t den = pairs[2 * i + 1];
    if (num == 0 || den == 0) continue;
    out[i] = isSigned ? static_cast<float>(static_cast<double>(static_cast<std::int32_t>(num)) /
                                           static_cast<std::int32_t>(den))
                      : static_cast<float>(static_cast<double>(num) / den);
  }
  return out;
}

}  // namespace tiff_directory_read

TiffTagEntry *TiffDirectory::createTagEntry(const RawEntry &raw) {
  TiffIO &io = *io_;
  if (raw.count > 0x7FFFFFFFu / 8 && fieldSize(raw.type) != 0)
    TIFF_THROW(3002, "Count %u of tag %u is larger than the file.", static_cast<unsigned>(raw.count),
               static_cast<unsigned>(raw.tag));
  switch (raw.type) {
    case kByte:
      return tiff_directory_read::entryOf(raw, kByte, tiff_directory_read::values<unsigned char>(io, raw, true), false);
    case kAscii: {
      const std::vector<char> chars = tiff_directory_read::values<char>(io, raw, true);
      return new TiffTagEntryT<std::string>(raw.tag, kAscii, raw.count, std::string(chars.begin(), chars.end()));
    }
    case kSByte:
    case kUndefined:
      return tiff_directory_read::entryOf(raw, raw.type, tiff_directory_read::values<char>(io, raw, true), false);
    case kShort: {
      std::vector<unsigned short> v =
          tiff_directory_read::swapped16(io, tiff_directory_read::values<unsigned short>(io, raw, true));
      if (!tiff_directory_read::isWidened(raw.tag))
        return tiff_directory_read::entryOf(raw, kShort, std::move(v), false);
      return tiff_directory_read::entryOf(raw, kLong, std::vector<unsigned int>(v.begin(), v.end()),
                                          tiff_directory_read::isOffsetTag(raw.tag));
    }
    case kSShort:
      return tiff_directory_read::entryOf(
          raw, kSShort, tiff_directory_read::swapped16(io, tiff_directory_read::values<short>(io, raw, true)), false);
    case kLong:
      return tiff_directory_read::entryOf(
          raw, kLong, tiff_directory_read::swapped32(io, tiff_directory_read::values<unsigned int>(io, raw, true)),
          tiff_directory_read::isOffsetTag(raw.tag));
    case kSLong:
      return tiff_directory_read::entryOf(
          raw, kSLong, tiff_directory_read::swapped32(io, tiff_directory_read::values<int>(io, raw, true)), false);
    case kFloat:
      return tiff_directory_read::entryOf(
          raw, kFloat, tiff_directory_read::swapped32(io, tiff_directory_read::values<float>(io, raw, true)), false);
    case kRational:
    case kSRational:
      return tiff_directory_read::entryOf(raw, raw.type,
                                          tiff_directory_read::rationals(io, raw, raw.type == kSRational), false);
    case kDouble: {
      std::vector<double> v = tiff_directory_read::values<double>(io, raw, false);
      io.swabArray(v.data(), static_cast<std::uint32_t>(v.size()));
      return tiff_directory_read::entryOf(raw, kDouble, std::move(v), false);
    }
    default: return nullptr;
  }
}

std::uint32_t TiffDirectory::readEntries(std::uint32_t offset, std::vector<RawEntry> &out) {
  out.clear();
  std::uint16_t count = 0;
  if (std::uint64_t{offset} + 2 > io_->readLimit() || !io_->seekTo(offset) || io_->read(&count, 2) != 2)
    TIFF_THROW(3002, "Read of directory entries from file failed.");
  io_->swab(count);
  const std::uint32_t bytes = std::uint32_t{count} * 12;
  if (std::uint64_t{offset} + 2 + bytes + 4 > io_->readLimit())
    TIFF_THROW(3002, "Read of directory entries from file failed.");
  std::vector<unsigned char> block;
  try {
    block.resize(bytes);
  } catch (const std::bad_alloc &) {
    TIFF_THROW(3002, "Failed to allocate memory for directory entries.");
  }
  if (io_->read(block.data(), bytes) != bytes) TIFF_THROW(3002, "Read of directory entries from file failed.");
  out.resize(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    const unsigned char *field = block.data() + 12 * i;
    RawEntry &raw = out[i];
    std::memcpy(&raw.tag, field, 2);
    std::memcpy(&raw.type, field + 2, 2);
    std::memcpy(&raw.count, field + 4, 4);
    std::memcpy(&raw.value, field + 8, 4);
    std::memcpy(raw.valueBytes, field + 8, 4);
    io_->swab(raw.tag);
    io_->swab(raw.type);
    io_->swab(raw.count);
    io_->swab(raw.value);
  }
  std::uint32_t next = 0;
  if (io_->read(&next, 4) != 4) TIFF_THROW(3002, "Read of directory entries from file failed.");
  io_->swab(next);
  nextOffset_ = next;
  return count;
}

void TiffDirectory::readDirectory() {
  io_->clear(TiffIO::kWriting);
  if (offset_ == 0) return;
  // A directory reached twice (a chain or a pointer back to one already
  // read) would be read for ever.
  if (!io_->directoriesRead().insert(offset_).second)
    TIFF_THROW(3002, "Directory at offset %u is reached twice.", static_cast<unsigned>(offset_));
  std::vector<RawEntry> raw;
  readEntries(offset_, raw);
  for (const RawEntry &entry : raw) {
    std::unique_ptr<TiffTagEntry> typed(createTagEntry(entry));
    if (typed != nullptr) setTag(*typed);
  }
  const bool hasOffsets = getTag(kStripOffsets) != nullptr || getTag(kTileOffsets) != nullptr;
  if (io_->has(TiffIO::kChop) && getTag(kImageWidth) != nullptr && getTag(kImageLength) != nullptr && hasOffsets) {
    const TiffTagEntry *offsets = getTag(io_->has(TiffIO::kTiled) ? kTileOffsets : kStripOffsets);
    if (offsets != nullptr && offsets->count() == 1 && compression() == kCompressionNone) chopSingleStrip();
  }
  for (auto &list : subDirectories_)
    for (auto &directory : list.second) directory->readDirectory();
}
