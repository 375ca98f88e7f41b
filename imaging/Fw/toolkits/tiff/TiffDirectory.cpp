/*
 * Holds the tag entries of a directory and gives typed access to them, with table defaults for
 * some tags. Setting a pointer tag also builds the list of sub-directories under it, and removing
 * the tag destroys them, so the two maps change together. The image object is built on first
 * request. Sound directories additionally read and write audio chunks through the shared TiffIO,
 * whose position they move.
 */
#include "TiffDirectory.h"

#include <numeric>

#include "TiffError.h"
#include "TiffIO.h"
#include "TiffImage.h"
#include "TiffTagTables.h"
#include "TiffTags.h"

using namespace tiff_tags;

TiffDirectory::TiffDirectory(TiffIO *io, std::uint32_t parentTag, std::uint32_t offset, std::uint32_t index)
    : io_(io), offset_(offset), parentTag_(parentTag), index_(index) {
  tiffTagTables();
}

// A new directory has no place in the file yet, so its offset is 0.
TiffDirectory::TiffDirectory(TiffIO *io, std::uint32_t parentTag, std::uint32_t index)
    : TiffDirectory(io, parentTag, 0, index) {}

// Defined here, where TiffImage is a complete type, because the unique_ptr to it needs that for
// deletion.
TiffDirectory::~TiffDirectory() = default;

bool TiffDirectory::isSubDirectoryTag(std::uint32_t tag) { return tiffTagTables().subDirectoryTags.count(tag) != 0; }

// Null when the tag is absent. The directory keeps ownership, and the pointer dies when the tag is
// set again or removed.
TiffTagEntry *TiffDirectory::getTag(std::uint32_t tag) const {
  const auto found = tags_.find(tag);
  return found == tags_.end() ? nullptr : found->second.get();
}

// Falls back to the shared table of defaults without storing anything in this directory; null when
// neither has the tag.
const TiffTagEntry *TiffDirectory::getTagOrDefault(std::uint32_t tag) const {
  if (const TiffTagEntry *entry = getTag(tag)) return entry;
  const auto &defaults = tiffTagTables().defaults;
  const auto found = defaults.find(tag);
  return found == defaults.end() ? nullptr : found->second.get();
}

void TiffDirectory::setTag(const TiffTagEntry &entry) {
  // Cloned before removeTag, since the caller may pass the very entry stored here, which removeTag
  // destroys.
  std::unique_ptr<TiffTagEntry> copy(entry.clone());
  const std::uint32_t tag = copy->tag();
  // Also drops the sub-directories of an old pointer entry, so pointers to them handed out earlier
  // become invalid.
  removeTag(tag);
  TiffTagEntry *stored = copy.get();
  tags_[tag] = std::move(copy);
  if ((tag == kTileWidth || tag == kTileLength) && io_ != nullptr) io_->set(TiffIO::kTiled);
  if (!isSubDirectoryTag(tag)) return;
  // One directory, not yet read, per offset the entry holds.
  auto &list = subDirectories_[tag];
  // An entry of another value type leaves the list empty, and getSubDirectories then succeeds with
  // no directories.
  if (const auto *single = dynamic_cast<const TiffTagEntryT<unsigned int> *>(stored)) {
    list.emplace_back(new TiffDirectory(io_, tag, single->value(), static_cast<std::uint32_t>(list.size())));
  } else if (const auto *many = dynamic_cast<const TiffTagEntryT<std::vector<unsigned int>> *>(stored)) {
    for (const unsigned int offset : many->value())
      list.emplace_back(new TiffDirectory(io_, tag, offset, static_cast<std::uint32_t>(list.size())));
  }
}

bool TiffDirectory::removeTag(std::uint32_t tag) {
  const auto found = tags_.find(tag);
  if (found == tags_.end()) return false;
  tags_.erase(found);
  subDirectories_.erase(tag);
  return true;
}

// The output is cleared even when the result is false; the pointers in it stay owned by this
// directory.
bool TiffDirectory::getSubDirectories(std::uint32_t tag, std::vector<TiffDirectory *> &out) const {
  out.clear();
  const auto found = subDirectories_.find(tag);
  if (found == subDirectories_.end()) return false;
  for (const auto &directory : found->second) out.push_back(directory.get());
  return true;
}

TiffDirectory *TiffDirectory::getSubDirectory(std::uint32_t tag, std::uint32_t index) const {
  const auto found = subDirectories_.find(tag);
  if (found == subDirectories_.end() || index >= found->second.size()) return nullptr;
  return found->second[index].get();
}

// Adds one more directory under a pointer tag and keeps the offsets already there: a single offset
// of 500 becomes the pair 500, 0. The new directory takes the next free index, here 1 when the
// list held one.
TiffDirectory *TiffDirectory::createSubDirectory(std::uint32_t tag) {
  if (!isSubDirectoryTag(tag)) TIFF_THROW(1, "tag %d is not a sub IFD tag", static_cast<int>(tag));
  // Zero offsets stand for directories that get theirs when written.
  std::unique_ptr<TiffTagEntry> pointer;
  if (const TiffTagEntry *old = getTag(tag)) {
    std::vector<unsigned int> values;
    if (const auto *single = dynamic_cast<const TiffTagEntryT<unsigned int> *>(old)) values.push_back(single->value());
    if (const auto *many = dynamic_cast<const TiffTagEntryT<std::vector<unsigned int>> *>(old)) values = many->value();
    values.push_back(0);
    // Taken before the call below, where the vector is moved from and its size could no longer be
    // relied on.
    const auto count = static_cast<std::uint32_t>(values.size());
    pointer.reset(new TiffTagEntryT<std::vector<unsigned int>>(tag, kLong, count, std::move(values)));
  } else {
    pointer.reset(new TiffTagEntryT<unsigned int>(tag, kLong, 1, 0));
  }
  // Stored directly: the directories already under the tag stay.
  tags_[tag] = std::move(pointer);
  auto &list = subDirectories_[tag];
  list.emplace_back(new TiffDirectory(io_, tag, static_cast<std::uint32_t>(list.size())));
  return list.back().get();
}

TiffImage *TiffDirectory::getImage() {
  // Built once and cached; the pointer returned stays valid until deleteImage or the end of the
  // directory.
  if (image_ == nullptr) image_ = TiffImage::create(this, io_);
  return image_.get();
}

// A later getImage builds a new image object.
void TiffDirectory::deleteImage() { image_.reset(); }

// Finds an entry whose value type is exactly T. An entry of a different type counts as missing and
// throws the same error, so a single LONG is not found when a vector is asked for.
template <class T>
T &TiffDirectory::valueOf(std::uint32_t tag, bool withDefault) const {
  const TiffTagEntry *entry = withDefault ? getTagOrDefault(tag) : getTag(tag);
  const auto *typed = dynamic_cast<const TiffTagEntryT<T> *>(entry);
  if (typed == nullptr) TIFF_THROW(3003, "Tag %d not found.", static_cast<int>(tag));
  // Default entries are read only; stored entries may be changed in place.
  return const_cast<T &>(typed->value());
}

// With false the tag must be stored or the call throws; with true the default table is tried
// first, and only a tag missing there too throws.
std::uint32_t TiffDirectory::imageWidth() const { return valueOf<unsigned int>(kImageWidth, false); }
std::uint32_t TiffDirectory::imageLength() const { return valueOf<unsigned int>(kImageLength, false); }
std::uint32_t TiffDirectory::imageDepth() const { return valueOf<unsigned int>(kImageDepth, true); }
std::uint32_t TiffDirectory::tileWidth() const { return valueOf<unsigned int>(kTileWidth, false); }
std::uint32_t TiffDirectory::tileLength() const { return valueOf<unsigned int>(kTileLength, false); }
std::uint32_t TiffDirectory::tileDepth() const { return valueOf<unsigned int>(kTileDepth, true); }
std::uint16_t TiffDirectory::photometric() const { return valueOf<unsigned short>(kPhotometric, false); }
std::uint16_t TiffDirectory::planarConfig() const { return valueOf<unsigned short>(kPlanarConfig, true); }
std::uint16_t TiffDirectory::samplesPerPixel() const { return valueOf<unsigned short>(kSamplesPerPixel, true); }
std::uint16_t TiffDirectory::fillOrder() const { return valueOf<unsigned short>(kFillOrder, true); }
std::uint16_t TiffDirectory::compression() const { return valueOf<unsigned short>(kCompression, true); }

// The reference reaches the stored entry itself, so writing through it changes the tag. It must
// not be kept across setTag or removeTag of the same tag.
std::vector<std::uint16_t> &TiffDirectory::ycbcrSubsampling() const {
  return valueOf<std::vector<unsigned short>>(kYCbCrSubsampling, false);
}
std::vector<std::uint32_t> &TiffDirectory::stripOffsets() const {
  return valueOf<std::vector<unsigned int>>(kStripOffsets, false);
}
std::vector<std::uint32_t> &TiffDirectory::stripByteCounts() const {
  return valueOf<std::vector<unsigned int>>(kStripByteCounts, false);
}
std::vector<std::uint32_t> &TiffDirectory::tileOffsets() const {
  return valueOf<std::vector<unsigned int>>(kTileOffsets, false);
}
std::vector<std::uint32_t> &TiffDirectory::tileByteCounts() const {
  return valueOf<std::vector<unsigned int>>(kTileByteCounts, false);
}

// Returned by value because a single SHORT has to be wrapped in a vector. The result has at least
// one element, which TiffCodec::postDecode relies on when it reads the first. The default table is
// not consulted.
std::vector<std::uint16_t> TiffDirectory::bitsPerSample() const {
  const TiffTagEntry *entry = getTag(kBitsPerSample);
  const auto *many = dynamic_cast<const TiffTagEntryT<std::vector<unsigned short>> *>(entry);
  if (many != nullptr && !many->value().empty()) return many->value();
  if (const auto *single = dynamic_cast<const TiffTagEntryT<unsigned short> *>(entry))
    return std::vector<std::uint16_t>(1, single->value());
  TIFF_THROW(3003, "Tag %d not found.", static_cast<int>(kBitsPerSample));
}

std::uint32_t TiffDirectory::rowsPerStrip() {
  std::uint32_t rows = valueOf<unsigned int>(kRowsPerStrip, true);
  // The default marker means the real figure must be derived: 1000 rows in 4 strips give 250. The
  // result is stored as a tag, so later calls read it directly.
  if (rows == kDefaultRowsPerStrip) {
    const std::size_t strips = stripOffsets().size();
    if (strips == 0) TIFF_THROW(1, "No strip offsets to derive RowsPerStrip from");
    rows = static_cast<std::uint32_t>(imageLength() / strips);
    setTag(TiffTagEntryT<unsigned int>(kRowsPerStrip, kLong, 1, rows));
  }
  // A derived value is 0 when there are more strips than rows; callers can therefore divide by the
  // result.
  if (rows == 0) TIFF_THROW(1, "RowsPerStrip of 0 in directory %d", static_cast<int>(index_));
  return rows;
}

namespace tiff_directory {

// The sound directory's chunks: counts and offsets; false when missing.
bool audioChunks(const TiffDirectory &directory, std::uint32_t tag, std::vector<std::uint32_t> &out) {
  const TiffTagEntry *entry = directory.getTag(tag);
  if (const auto *single = dynamic_cast<const TiffTagEntryT<unsigned int> *>(entry)) {
    out.assign(1, single->value());
    return true;
  }
  if (const auto *many = dynamic_cast<const TiffTagEntryT<std::vector<unsigned int>> *>(entry)) {
    out = many->value();
    return true;
  }
  return false;
}

void requireSound(const TiffDirectory &directory) {
  if (directory.parentTag() != kSoundDirectory) TIFF_THROW(1, "Current IFD is not a sound IFD");
}

// The 64-bit start value makes the whole sum 64 bits wide, so many large counts do not wrap.
std::uint64_t total(const std::vector<std::uint32_t> &counts) {
  return std::accumulate(counts.begin(), counts.end(), std::uint64_t{0});
}

}  // namespace tiff_directory

std::uint32_t TiffDirectory::getAudioSize() const {
  tiff_directory::requireSound(*this);
  std::vector<std::uint32_t> counts;
  if (!tiff_directory::audioChunks(*this, kAudioByteCounts, counts)) return 0;
  const std::uint64_t sum = tiff_directory::total(counts);
  if (sum > 0xFFFFFFFFu) TIFF_THROW(1, "Audio size does not fit 32 bits");
  return static_cast<std::uint32_t>(sum);
}

// Joins the chunks into one buffer and returns the bytes read. A missing entry or a zero total
// gives 0, while a buffer smaller than the total throws before anything is read.
std::uint32_t TiffDirectory::readAudio(void *buffer, std::uint32_t size) {
  tiff_directory::requireSound(*this);
  std::vector<std::uint32_t> counts;
  std::vector<std::uint32_t> offsets;
  if (!tiff_directory::audioChunks(*this, kAudioByteCounts, counts)) return 0;
  const std::uint64_t sum = tiff_directory::total(counts);
  if (sum == 0 || !tiff_directory::audioChunks(*this, kAudioOffsets, offsets)) return 0;
  if (size < sum)
    TIFF_THROW(1, "Buffer size %d is not enough for audio size %d", static_cast<int>(size), static_cast<int>(sum));
  // Each count needs its own offset; surplus offsets are ignored.
  if (offsets.size() < counts.size()) TIFF_THROW(1, "Sound directory has fewer audio offsets than byte counts");
  // Remembered so that the file position can be put back after the chunks are read.
  const std::int64_t back = io_->seek(0, 1);
  auto *out = static_cast<unsigned char *>(buffer);
  std::uint32_t done = 0;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    // Widened to 64 bits so that offset plus count cannot wrap round to a small number and pass
    // the limit.
    if (std::uint64_t{offsets[i]} + counts[i] > io_->readLimit() || !io_->seekTo(offsets[i]))
      TIFF_THROW(4002, "Audio chunk %d lies beyond the end of the file", static_cast<int>(i));
    const std::uint32_t got = io_->read(out + done, counts[i]);
    done += got;
    // After a short read the next chunk would no longer line up in the buffer, so the loop ends
    // and the bytes so far are reported.
    if (got < counts[i]) break;
  }
  if (back >= 0) io_->seek(back, 0);
  return done;
}

// Writes the data at the current position as one chunk. The tags are set only after a full write,
// so a failed one returns 0 with the old entries still in place.
std::uint32_t TiffDirectory::writeAudio(const void *data, std::uint32_t size) {
  tiff_directory::requireSound(*this);
  if (size == 0) return 0;
  const std::int64_t position = io_->seek(0, 1);
  // The offset tag holds 32 bits, so a position beyond that cannot be recorded.
  if (position < 0 || position > 0xFFFFFFFF) return 0;
  if (io_->write(data, size) < size) return 0;
  setTag(TiffTagEntryT<unsigned int>(kAudioByteCounts, kLong, 1, size));
  setTag(TiffTagEntryT<unsigned int>(kAudioOffsets, kLong, 1, static_cast<unsigned int>(position)));
  return size;
}
