// One image file directory: its tag entries in tag order and the
// sub-directories that its pointer tags lead to.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "TiffTagEntryT.h"

class TiffIO;
class TiffImage;

// Owns its entries, its sub-directories and its image, and borrows the TiffIO, which must outlive
// it. Pointers and references from the getters are views into this object and end with the entry
// or directory behind them.
class TiffDirectory {
 public:
  // One 12-byte entry as read, in host order; the value field also as the
  // four bytes of the file.
  struct RawEntry {
    std::uint16_t tag;
    std::uint16_t type;
    std::uint32_t count;
    // In TIFF this field holds the data itself when it fits four bytes, and otherwise the offset
    // of the data.
    std::uint32_t value;
    unsigned char valueBytes[4];
  };

  // A directory that is in the file.
  TiffDirectory(TiffIO *io, std::uint32_t parentTag, std::uint32_t offset, std::uint32_t index);
  // A new one.
  TiffDirectory(TiffIO *io, std::uint32_t parentTag, std::uint32_t index);
  // Not copied: the maps hold sole ownership, and outside pointers refer to this object.
  TiffDirectory(const TiffDirectory &) = delete;
  TiffDirectory &operator=(const TiffDirectory &) = delete;
  ~TiffDirectory();

  TiffTagEntry *getTag(std::uint32_t tag) const;
  const TiffTagEntry *getTagOrDefault(std::uint32_t tag) const;
  void setTag(const TiffTagEntry &entry);
  bool removeTag(std::uint32_t tag);
  const std::map<std::uint32_t, std::unique_ptr<TiffTagEntry>> &tags() const { return tags_; }

  // False when no list exists for the tag, whether or not the tag is a pointer tag.
  bool getSubDirectories(std::uint32_t tag, std::vector<TiffDirectory *> &out) const;
  TiffDirectory *getSubDirectory(std::uint32_t tag, std::uint32_t index) const;
  // Throws for a tag that is not a pointer tag; the result belongs to this directory.
  TiffDirectory *createSubDirectory(std::uint32_t tag);
  static bool isSubDirectoryTag(std::uint32_t tag);

  TiffImage *getImage();
  void deleteImage();

  std::uint32_t getAudioSize() const;
  std::uint32_t readAudio(void *buffer, std::uint32_t size);
  // Returns `size`, or 0 when nothing was recorded; throws outside a sound directory.
  std::uint32_t writeAudio(const void *data, std::uint32_t size);

  std::uint32_t imageWidth() const;
  std::uint32_t imageLength() const;
  std::uint32_t imageDepth() const;
  std::uint32_t tileWidth() const;
  std::uint32_t tileLength() const;
  std::uint32_t tileDepth() const;
  std::uint16_t photometric() const;
  std::uint16_t planarConfig() const;
  std::uint16_t samplesPerPixel() const;
  std::uint16_t fillOrder() const;
  std::uint16_t compression() const;
  // These are const but hand out writable references, so stored values can change through a const
  // directory.
  std::vector<std::uint16_t> &ycbcrSubsampling() const;
  std::vector<std::uint32_t> &stripOffsets() const;
  std::vector<std::uint32_t> &stripByteCounts() const;
  std::vector<std::uint32_t> &tileOffsets() const;
  std::vector<std::uint32_t> &tileByteCounts() const;
  std::vector<std::uint16_t> bitsPerSample() const;
  // Not const, because a derived value is stored as a tag.
  std::uint32_t rowsPerStrip();

  // Layout of the image data.
  std::uint32_t scanlineSize() const;
  std::uint32_t tileRowSize() const;
  std::uint32_t vStripSize(std::uint32_t rows) const;
  std::uint32_t vTileSize(std::uint32_t rows) const;
  std::uint32_t numberOfStrips();
  std::uint32_t numberOfTiles() const;
  void chopSingleStrip();

  // Reading and writing.
  void readDirectory();
  std::uint32_t readEntries(std::uint32_t offset, std::vector<RawEntry> &out);
  TiffTagEntry *createTagEntry(const RawEntry &raw);
  void writeDirectory();
  void writeIFD();
  void writeEntry(TiffTagEntry &entry);
  static void toRational(double x, double tolerance, std::uint32_t &numerator, std::uint32_t &denominator);

  TiffIO *io() const { return io_; }
  std::uint32_t offset() const { return offset_; }
  std::uint32_t nextOffset() const { return nextOffset_; }
  std::uint32_t parentTag() const { return parentTag_; }
  std::uint32_t index() const { return index_; }

 private:
  // The common lookup behind the typed getters; throws rather than returning null.
  template <class T>
  T &valueOf(std::uint32_t tag, bool withDefault) const;
  std::uint32_t layoutSize(std::uint32_t width, std::uint32_t rows) const;

  std::unique_ptr<TiffImage> image_;
  TiffIO *io_;
  std::uint32_t entryPosition_ = 0;
  std::uint32_t dataPosition_ = 0;
  // Zero for a directory that is not in the file yet.
  std::uint32_t offset_;
  std::uint32_t nextOffset_ = 0;
  std::uint32_t parentTag_;
  // Position among the directories under the same parent tag, starting at 0.
  std::uint32_t index_;
  // The ordered map keeps entries in ascending tag order, the order TIFF requires in a file.
  std::map<std::uint32_t, std::unique_ptr<TiffTagEntry>> tags_;
  // The list under a tag follows the offsets in its pointer entry: element 2 belongs to the third
  // offset. Changing one without the other breaks that match.
  std::map<std::uint32_t, std::vector<std::unique_ptr<TiffDirectory>>> subDirectories_;
};
