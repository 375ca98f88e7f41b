/*
 * Opens an Exif JPEG from memory, a name or a stream, or creates one with default tags, and loads
 * its tag directories into lists. The constructor picks the path by mode and attaches the APP2
 * manager once that path has succeeded. When reading, ReadExifIFDs takes the offsets the parser
 * found, ReadIFD turns each directory into a tag list, and readEntryValue converts each value to
 * the host's form. They share one parse position, which ReadIFD and readEntryValue put back when
 * they succeed. Faults in the tags do not fail the open but gather as bits in validationFlags.
 */
#include "ExifJpegFile.h"

#include <cstring>
#include <new>

#include "DroskPlatform.h"

namespace exif_jpeg_file {

constexpr int kMaxIfdEntries = 256;
// No value inside an APP segment can be longer than the segment itself.
constexpr std::uint32_t kMaxValueBytes = 65536;

constexpr unsigned char kZigzag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                       12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                       35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                       58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

}  // namespace exif_jpeg_file

ExifJpegFile::ExifJpegFile(int ijl, const char *fileName, std::FILE *openStream, const unsigned char *data,
                           std::uint32_t dataSize, int openMode, NIFImageInfo &info, int &status, int jfif,
                           int through, int validate) {
  useIJL = ijl;
  NIFJpegFile::mode = openMode;
  writeJFIF = static_cast<std::uint8_t>(jfif != 0);
  passThrough = static_cast<std::uint8_t>(through != 0);
  validation = validate;
  // Failure is the starting status, so the early returns below, and a mode other than 0, 1 or 2,
  // report the object as unusable.
  status = kNifFailed;
  if ((data != nullptr && fileName != nullptr) || (data != nullptr && dataSize == 0)) return;
  if (fileName != nullptr) fileNameCopy = new (std::nothrow) char[std::strlen(fileName) + 1];
  if (fileNameCopy != nullptr) std::memcpy(fileNameCopy, fileName, std::strlen(fileName) + 1);
  if (openMode == 1 || openMode == 2)
    status = openForReading(fileName, openStream, data, dataSize, info);
  else if (openMode == 0)
    status = createFile(fileName, info);
  if (status != kNifOk) return;
  fillScaledSizes();
  // The manager's result replaces the open status, so a failed attach fails the whole open.
  status = app2Manager.Attach(this, openMode == 0   ? NIFExifAPP2Manager::APP2_CREATE
                                    : openMode == 1 ? NIFExifAPP2Manager::APP2_READ
                                                    : NIFExifAPP2Manager::APP2_UPDATE);
}

ExifJpegFile::~ExifJpegFile() {
  delete segments;
  delete[] thumbData;
  delete[] iccData;
  delete[] app13Data;
  delete[] deltaData_;
  delete[] erimmDelta_;
  releaseEncoder();
  if (tempImage != nullptr) {
    tempImage->ExifClose(1);
    delete tempImage;
  }
}

// Memory is tried first, then the name, then the stream. Sets the image size and colour kind from
// what the parser found.
int ExifJpegFile::openForReading(const char *fileName, std::FILE *openStream, const unsigned char *data,
                                 std::uint32_t dataSize, NIFImageInfo &info) {
  int result = kExifOpenFailed;
  if (data != nullptr) {
    NIFJpegFile::memData = data;
    NIFJpegFile::memSize = dataSize;
    isFile = 0;
    result = OpenEXIFByBuffer(reinterpret_cast<const char *>(data), dataSize);
  } else if (fileName != nullptr) {
    isFile = 1;
    result = OpenEXIFByFileName(fileName, NIFJpegFile::mode == 2 ? NIF_OPEN_UPDATE : NIF_OPEN_READ);
  } else if (openStream != nullptr) {
    isFile = 1;
    result = OpenEXIFByFileHandle(openStream);
  } else {
    return kNifFailed;
  }
  bool exifHeader = result == kExifOk;
  // A file with no acceptable Exif part still opens if the parser found both a scan header and a
  // frame header; it is then read as a plain JPEG without tags.
  if (result == kExifBadFormat && scanHeaderSize != 0 && frameHeaderLength != 0) {
    exifHeader = false;
  } else if (result != kExifOk) {
    ExifClose(0);
    return kNifFailed;
  }
  width = imageWidth;
  height = imageHeight;
  components = static_cast<std::uint16_t>(componentCount);
  hasUsableExif = static_cast<std::uint8_t>(exifHeader);
  if (exifHeader) ReadExifIFDs();
  else validationFlags = 1u | 4u;
  // Usable Exif needs an Exif IFD and three components, so a one-component file does not count
  // even when its tags are in order.
  if (exifIFDOffset == 0 || componentCount != 3) hasUsableExif = 0;
  info.width = width;
  info.height = height;
  info.components = components;
  info.colorKind = 1;
  if (exifHeader && exifIFDOffset != 0) {
    int count = 0;
    int colorSpace = 0;
    // Tag 40961 is the colour space, where 0xFFFF stands for uncalibrated. The one-component test
    // comes afterwards, so for such files kind 3 replaces kind 4.
    if (FreadTag(exifIFDOffset, 40961, &count, &colorSpace, 0) == kExifOk && colorSpace == 0xFFFF)
      info.colorKind = 4;
  }
  if (componentCount == 1) info.colorKind = 3;
  hasThumbnail = static_cast<std::uint8_t>(exifHeader && ifd1Offset != 0);
  return kNifOk;
}

// Can be called repeatedly, as an existing temporary image is kept. After a failed open the
// pointer goes back to null, so a later call tries again and the destructor does not delete it
// twice.
int ExifJpegFile::makeTempImage() {
  if (tempImage != nullptr) return kNifOk;
  tempImage = new (std::nothrow) ExifBaseFile;
  if (tempImage == nullptr) return kNifNoMemory;
  if (!tempImage->ExifOpenAsTempFile()) {
    delete tempImage;
    tempImage = nullptr;
    return kNifFailed;
  }
  return kNifOk;
}

int ExifJpegFile::createFile(const char *fileName, const NIFImageInfo &info) {
  isFile = 1;
  width = info.width;
  height = info.height;
  components = info.components;
  if (fileName == nullptr || !ExifCreateByFileName(fileName)) return kNifFailed;
  hasUsableExif = 1;
  // With passThrough set no temporary image is made here, and setEncoderOutput answers JpegBadCall
  // while there is none.
  if (!passThrough) {
    const int status = makeTempImage();
    if (status != kNifOk) return status;
  }
  const int status = makeDefaultTags();
  if (status != kNifOk) return status;
  app1Changed = 1;
  return kNifOk;
}

// Compressed pixels go to the temporary image, not straight into the created file.
JpegStatus ExifJpegFile::setEncoderOutput(JpegCompress &coder) {
  if (tempImage == nullptr || tempImage->getFp() == nullptr) return JpegBadCall;
  return coder.setFileOutput(tempImage->getFp());
}

JpegStatus ExifJpegFile::setDecoderInput(JpegDecompress &coder) {
  if (!isFile) return coder.setBufferInput(const_cast<unsigned char *>(NIFJpegFile::memData), NIFJpegFile::memSize);
  // While creating, the pixels to decode are those already written to the temporary image;
  // otherwise they are in the parser's own file. The file is rewound because tag reading leaves it
  // at some other position.
  std::FILE *file = NIFJpegFile::mode == 0 && tempImage != nullptr ? tempImage->getFp() : ExifParser::fp;
  if (file == nullptr || std::fseek(file, 0, SEEK_SET) != 0) return JpegBadCall;
  return coder.setFileInput(file);
}

// Finds the value's bytes, either inside the 12-byte entry or at an offset from base, and converts
// them to host order. The entry's type and count must be set beforehand; its value is set only on
// success.
int ExifJpegFile::readEntryValue(ExifTagEntry &entry, const unsigned char raw[12], int base) {
  std::size_t bytes = 0;
  if (!ExifTagEntry::valueBufferSize(entry.type, entry.count, bytes)) return kExifReadFailed;
  // A rational takes eight bytes in the file but is kept as a four-byte float, so three rationals
  // need 24 source bytes and 12 value bytes.
  const std::size_t fileBytes = entry.type == 5 || entry.type == 10 ? bytes * 2 : bytes;
  // The limit is tested before the allocation, so a damaged count cannot ask for a huge buffer.
  if (fileBytes > exif_jpeg_file::kMaxValueBytes) return kExifReadFailed;
  unsigned char *source = new (std::nothrow) unsigned char[fileBytes == 0 ? 1 : fileBytes];
  if (source == nullptr) return kExifNoMemory;
  // A value of at most four bytes stands in the entry itself: two shorts, one long or four single
  // bytes. For anything larger the same four bytes hold an offset.
  const bool inlineValue = ((entry.type == 3 || entry.type == 8) && entry.count <= 2) ||
                           ((entry.type == 4 || entry.type == 9) && entry.count == 1) ||
                           ((entry.type == 1 || entry.type == 2 || entry.type == 6 || entry.type == 7) && entry.count <= 4);
  int status = kExifOk;
  if (inlineValue) {
    std::memcpy(source, raw + 8, fileBytes);
  } else {
    // ReadIFD reads its entries one after another, so the position must return to the next entry,
    // even after a failed read. The first error is the one reported.
    const int back = ParseTell();
    // The sum is made in 64 bits so that it cannot wrap: base 12 with offset 0xFFFFFFFF gives
    // 4294967307, which is refused as beyond an int position.
    const std::int64_t at = static_cast<std::int64_t>(base) + static_cast<std::uint32_t>(MemReadMarshaledLong(raw + 8));
    if (at > 0x7FFFFFFF || ParseSeek(static_cast<int>(at)) != kExifOk) status = kExifSeekFailed;
    else if (ParseRead(source, static_cast<int>(fileBytes)) < 0) status = kExifReadFailed;
    if (back < 0 || ParseSeek(back) != kExifOk) status = status != kExifOk ? status : kExifSeekFailed;
  }
  unsigned char *value = status == kExifOk ? ExifTagEntry::allocateValue(bytes) : nullptr;
  if (status == kExifOk && value == nullptr) status = kExifNoMemory;
  if (status == kExifOk) {
    for (std::uint32_t i = 0; i < entry.count; ++i) {
      switch (entry.type) {
        case 3: case 8: {
          const std::uint16_t v = static_cast<std::uint16_t>(MemReadMarshaledWord(source + 2 * i));
          std::memcpy(value + 2 * i, &v, 2);
          break;
        }
        case 4: case 9: {
          const std::uint32_t v = static_cast<std::uint32_t>(MemReadMarshaledLong(source + 4 * i));
          std::memcpy(value + 4 * i, &v, 4);
          break;
        }
        case 5: case 10: {
          const std::uint32_t n = static_cast<std::uint32_t>(MemReadMarshaledLong(source + 8 * i));
          std::uint32_t d = static_cast<std::uint32_t>(MemReadMarshaledLong(source + 8 * i + 4));
          // A zero denominator counts as 1, so 5/0 becomes 5.0 and not infinity.
          if (d == 0) d = 1;
          const double numerator = entry.type == 5 ? static_cast<double>(n) : static_cast<double>(static_cast<std::int32_t>(n));
          const float v = static_cast<float>(numerator / d);
          std::memcpy(value + 4 * i, &v, 4);
          break;
        }
        case 12: {
          // A double is read as two 32-bit words. With byte order 1 the low word comes first,
          // otherwise the high word does.
          const std::uint64_t low = static_cast<std::uint32_t>(MemReadMarshaledLong(source + 8 * i + (fileByteOrder == 1 ? 0 : 4)));
          const std::uint64_t high = static_cast<std::uint32_t>(MemReadMarshaledLong(source + 8 * i + (fileByteOrder == 1 ? 4 : 0)));
          const std::uint64_t v = high << 32 | low;
          std::memcpy(value + 8 * i, &v, 8);
          break;
        }
        default: value[i] = source[i]; break;
      }
    }
  }
  delete[] source;
  if (status != kExifOk) {
    ExifTagEntry::releaseValue(value);
    return status;
  }
  entry.value = value;
  return kExifOk;
}

// Appends the directory's entries to the list and answers the flag bits, or a status when reading
// stops early. Entries inserted before a failure stay in the list.
int ExifJpegFile::ReadIFD(int offset, int base, ExifTagList &list) {
  const int back = ParseTell();
  if (back < 0) return kExifTellFailed;
  if (ParseSeek(offset) != kExifOk) return kExifSeekFailed;
  int entries = 0;
  int status = FreadMarshaledIFDWord(entries);
  if (status != kExifOk) return status;
  // This limit has its own result, which callers can tell from the flag values 0 to 3.
  if (entries > exif_jpeg_file::kMaxIfdEntries) {
    ParseSeek(back);
    return kNifFailed;
  }
  int flags = 0;
  int greatest = -1;
  for (int i = 0; i < entries; ++i) {
    unsigned char raw[12];
    if (ParseRead(raw, 12) < 0) return kExifReadFailed;
    const int tag = MemReadMarshaledWord(raw);
    const int type = MemReadMarshaledWord(raw + 2);
    const std::uint32_t count = static_cast<std::uint32_t>(MemReadMarshaledLong(raw + 4));
    // Tags must strictly ascend, so a repeated tag also sets the order bit: after 271, both 270
    // and a second 271 do.
    if (tag <= greatest) flags |= 1;
    if (tag > greatest) greatest = tag;
    // The entry's 12 bytes are already consumed, so skipping an unsupported type keeps the loop in
    // step with the file.
    if (type < 1 || type > 12 || type == 11) {
      flags |= 2;
      continue;
    }
    ExifTagEntry *entry = list.createTagEntry(static_cast<unsigned short>(tag), static_cast<unsigned short>(type), 0,
                                              list.tagLocation, nullptr);
    if (entry == nullptr) return kExifNoMemory;
    entry->count = count;
    // readEntryValue overwrites the pointer without freeing it, so any value the new entry came
    // with is released first.
    ExifTagEntry::releaseValue(entry->value);
    entry->value = nullptr;
    status = readEntryValue(*entry, raw, base);
    if (status != kExifOk) {
      // The entry is not in the list yet, so nothing else would free it.
      ExifTagList::freeTagEntry(entry);
      return status;
    }
    list.insertTagEntryAfter(entry, list.head);
  }
  if (ParseSeek(back) != kExifOk) return kExifSeekFailed;
  return flags;
}

// Finds the named segment or adds an empty one, making the segment list on first use. The result
// belongs to that list; null means no memory.
ExifAppSegment *ExifJpegFile::ensureSegment(int app, const char *name) {
  if (segments == nullptr) {
    segments = new (std::nothrow) ExifAppSegmentList;
    if (segments == nullptr) return nullptr;
  }
  ExifAppSegment *segment = segments->findSegment(app, name);
  if (segment != nullptr) return segment;
  segment = new (std::nothrow) ExifAppSegment(app);
  if (segment == nullptr) return nullptr;
  // Clearing the name first and copying one byte less than its size keeps it terminated even when
  // the name is too long.
  std::memset(segment->name, 0, sizeof segment->name);
  std::strncpy(segment->name, name, sizeof segment->name - 1);
  segments->insertSegmentAfter(segment, segments->head);
  return segment;
}

// Bit 1 reports trouble in APP1 or IFD0, bit 2 in IFD1, bit 4 in the Exif IFD, and bit 16 a
// disagreement with the image itself. When memory runs out it stops, leaving the bits set so far.
void ExifJpegFile::ReadExifIFDs() {
  validationFlags = 0;
  if (app1Offset == 0 || app1Size - 2 > 65535) validationFlags |= 1;
  ExifAppSegment *segment = ensureSegment(1, "Exif");
  if (segment == nullptr) return;
  segment->ifd0Position = ifd0Offset;
  auto *ifd0 = new (std::nothrow) ExifTagList(EXIF_APP1_IFD0, 1, 0, -1);
  if (ifd0 == nullptr) return;
  segment->insertTagListAfter(ifd0, segment->head);
  if (ReadIFD(ifd0Offset, tiffHeaderOffset, *ifd0) != 0) validationFlags |= 1;
  if (exifIFDOffset != 0) {
    // The parser may know the offset while the list lacks the pointer entry, for instance when
    // reading IFD0 stopped before reaching it.
    ExifTagEntry *pointer = ifd0->findTagEntry(34665, EXIF_APP1_IFD0);
    if (pointer == nullptr) {
      validationFlags |= 4;
    } else {
      auto *exif = new (std::nothrow) ExifTagList(EXIF_APP1_EXIF_IFD, 1, 0, 34665);
      if (exif == nullptr) return;
      // The sub-list is attached before it is read, so entries read ahead of a failure can still
      // be found through the pointer.
      pointer->subList = exif;
      pointer->hasSubList = true;
      if (ReadIFD(exifIFDOffset, tiffHeaderOffset, *exif) != 0) validationFlags |= 4;
      const ExifTagEntry *x = exif->findTagEntry(40962, EXIF_APP1_EXIF_IFD);
      const ExifTagEntry *y = exif->findTagEntry(40963, EXIF_APP1_EXIF_IFD);
      if (x == nullptr || y == nullptr) validationFlags |= 4;
      // Dimensions may be stored as short or long; another type or an empty value yields 0, which
      // then differs from a real image size.
      const auto numeric = [](const ExifTagEntry *e) -> std::uint32_t {
        if (e == nullptr || e->value == nullptr || e->count == 0) return 0;
        if (e->type == 3) {
          std::uint16_t v;
          std::memcpy(&v, e->value, 2);
          return v;
        }
        std::uint32_t v = 0;
        if (e->type == 4) std::memcpy(&v, e->value, 4);
        return v;
      };
      if ((x != nullptr && numeric(x) != imageWidth) || (y != nullptr && numeric(y) != imageHeight))
        validationFlags |= 16;
      if ((chromaSubsampling != 1 && chromaSubsampling != 2) || componentCount != 3) validationFlags |= 16;
    }
  } else {
    validationFlags |= 4;
  }
  if (ifd1Offset != 0) {
    auto *ifd1 = new (std::nothrow) ExifTagList(EXIF_APP1_IFD1, 1, 1, -1);
    if (ifd1 == nullptr) return;
    // IFD1 goes behind the lists already there, so the walk stops at the last one before the tail.
    ExifTagList *after = segment->head;
    while (after->nextList != segment->tail) after = after->nextList;
    segment->insertTagListAfter(ifd1, after);
    if (ReadIFD(ifd1Offset, tiffHeaderOffset, *ifd1) != 0) validationFlags |= 2;
  }
}
