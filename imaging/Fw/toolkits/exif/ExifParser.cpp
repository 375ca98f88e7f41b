/*
 * Opens an Exif JPEG and fills in the parser's results. The three open calls differ only in the
 * source they install; each then runs commonOpenInit, which clears old results, scans the markers,
 * loads the FlashPix lists and finally locates the IFDs. The later steps depend on segment offsets
 * that the scan recorded. The scan sees file and memory input through the same window, parseBuffer
 * with bufPos and bufRemaining, while scanPos holds the absolute position of the next byte. Copies
 * share no list memory, since copyResultsFrom duplicates both lists.
 */
#include "ExifParser.h"

#include <cstring>
#include <new>

namespace exif_parser {

constexpr int kScanBlockSize = 32768;
constexpr int kExifIfdPointerTag = 34665;

// The casts keep a char of 0x80 or more from sign-extending into the high bits. Two letters become
// the value a big-endian read gives: 'E', 'x' is 0x4578.
constexpr int word(char high, char low) {
  return (static_cast<unsigned char>(high) << 8) | static_cast<unsigned char>(low);
}

// Each byte is widened to unsigned before the shift, as shifting a promoted int by 24 could run
// into the sign bit.
std::uint32_t bigEndianDWord(const unsigned char *p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// Null means either that there was nothing to copy or that memory ran out; callers see no
// difference. The caller owns the copy and frees it with delete[].
unsigned char *duplicate(const unsigned char *source, std::int32_t size) {
  if (source == nullptr || size <= 0) return nullptr;
  unsigned char *copy = new (std::nothrow) unsigned char[static_cast<std::size_t>(size)];
  if (copy != nullptr) std::memcpy(copy, source, static_cast<std::size_t>(size));
  return copy;
}

}  // namespace exif_parser

ExifParser::ExifParser() = default;

ExifParser::ExifParser(const ExifParser &other) : ExifBaseFile(other) { copyResultsFrom(other); }

ExifParser &ExifParser::operator=(const ExifParser &other) {
  // Without this test a self-assignment would free the lists and then copy from the freed memory.
  if (this == &other) return *this;
  ExifBaseFile::operator=(other);
  delete[] contentsList;
  delete[] extensionList;
  copyResultsFrom(other);
  return *this;
}

// Overwrites the two list pointers without freeing them, so the caller must have released the old
// lists or be a new object. A field added to the results has to be added here too, or both copying
// and ClearParseBuffer will miss it.
void ExifParser::copyResultsFrom(const ExifParser &other) {
  // Every result is a plain value except the two owned lists.
  unsigned char *const contents = exif_parser::duplicate(other.contentsList, other.contentsListSize);
  unsigned char *const extension = exif_parser::duplicate(other.extensionList, other.extensionListSize);
  hostByteOrder = other.hostByteOrder;
  fileByteOrder = other.fileByteOrder;
  std::memcpy(quantTables, other.quantTables, sizeof quantTables);
  quantTablesLength = other.quantTablesLength;
  std::memcpy(frameHeader, other.frameHeader, sizeof frameHeader);
  frameHeaderLength = other.frameHeaderLength;
  scanHeaderSize = other.scanHeaderSize;
  chromaSubsampling = other.chromaSubsampling;
  imageWidth = other.imageWidth;
  imageHeight = other.imageHeight;
  componentCount = other.componentCount;
  tiffHeaderOffset = other.tiffHeaderOffset;
  exifIFDOffset = other.exifIFDOffset;
  ifd0Offset = other.ifd0Offset;
  ifd1Offset = other.ifd1Offset;
  jfifOffset = other.jfifOffset;
  app1Offset = other.app1Offset;
  fpxrOffset = other.fpxrOffset;
  app3Offset = other.app3Offset;
  app4Offset = other.app4Offset;
  tpro1Offset = other.tpro1Offset;
  tpro2Offset = other.tpro2Offset;
  app13Offset = other.app13Offset;
  jfifSize = other.jfifSize;
  jfxxCode = other.jfxxCode;
  jfxxOffset = other.jfxxOffset;
  jfxxSize = other.jfxxSize;
  jfxxDataOffset = other.jfxxDataOffset;
  app1Size = other.app1Size;
  fpxrTotalSize = other.fpxrTotalSize;
  app3Size = other.app3Size;
  app4TotalSize = other.app4TotalSize;
  tproTotalSize = other.tproTotalSize;
  app13Length = other.app13Length;
  app3DataOffset = other.app3DataOffset;
  fpxrCount = other.fpxrCount;
  app4Count = other.app4Count;
  tproCount = other.tproCount;
  contentsList = contents;
  // The size follows the copy that was actually obtained, so a failed allocation leaves an empty
  // list and not a size without bytes.
  contentsListSize = contents != nullptr ? other.contentsListSize : 0;
  contentsEntryCount = other.contentsEntryCount;
  extensionList = extension;
  extensionListSize = extension != nullptr ? other.extensionListSize : 0;
  extensionListIndex = other.extensionListIndex;
  hasAudio = other.hasAudio;
  audioStreamIndex = other.audioStreamIndex;
  audioStreamSize = other.audioStreamSize;
  hasScreenNail = other.hasScreenNail;
  screenNailIndex = other.screenNailIndex;
  screenNailSize = other.screenNailSize;
  hasExtendedImage = other.hasExtendedImage;
  extendedImageIndex = other.extendedImageIndex;
  extendedImageSize = other.extendedImageSize;
  extendedImageInfoIndex = other.extendedImageInfoIndex;
  dataSize_ = other.dataSize_;
  extensionListFound_ = other.extensionListFound_;
  extensionListDefault_ = other.extensionListDefault_;
}

ExifParser::~ExifParser() {
  dropStream(1);
  delete[] contentsList;
  delete[] extensionList;
}

int ExifParser::OpenEXIFByFileName(const char *name, NIFOpenMode mode) {
  // ExifOpenByFileName answers 0 for failure, the reverse of the status codes used here.
  if (ExifOpenByFileName(name, mode) == 0) return kExifOpenFailed;
  fileMode = 1;
  return commonOpenInit();
}

int ExifParser::OpenEXIFByFileHandle(std::FILE *stream) {
  if (stream == nullptr) return kExifOpenFailed;
  adoptStream(stream);
  isTempFile = 0;
  fileMode = 1;
  return commonOpenInit();
}

int ExifParser::OpenEXIFByBuffer(const char *data, unsigned size) {
  // Positions are signed 32-bit values.
  if (data == nullptr || size > 0x7FFFFFFFu) return kExifOpenFailed;
  // The earlier stream and parse buffer are let go before the memory source is installed, because
  // ParseJPEGMakerMem points parseBuffer straight at the caller's bytes.
  dropStream(1);
  releaseParseBuffer();
  memData = reinterpret_cast<const unsigned char *>(data);
  memSize = size;
  fileMode = 0;
  return commonOpenInit();
}

// Resets by copying from a freshly constructed parser, so the member initialisers in the class
// remain the one place that defines the empty state. The source itself (fp, memData, fileMode) is
// not touched, which lets the open calls set it first.
int ExifParser::ClearParseBuffer() {
  delete[] contentsList;
  delete[] extensionList;
  const ExifParser cleared;
  copyResultsFrom(cleared);
  scanPos = 0;
  bufPos = 0;
  bufRemaining = 0;
  return kExifOk;
}

int ExifParser::commonOpenInit() {
  // Must come before the scan: scanSegment adds to counts and totals, and it takes a nonzero
  // frameHeaderLength for a second frame header.
  ClearParseBuffer();
  int status = ParseJPEGMakerMem();
  if (status != kExifOk) return status;
  status = ReadinEXIFContentsAndFPXExtensionList();
  if (status != kExifOk) return status;

  // Without an Exif segment the start of the file is read as the TIFF
  // header: it is never one.
  if ((status = ParseSeek(tiffHeaderOffset)) != kExifOk) return status;
  int value = 0;
  if ((status = FreadJPEGWord(value)) != kExifOk) return status;
  // The byte order has to be set before the first marshaled read below. Whatever is not "MM"
  // counts as order 1, and the check for 42 then rejects most data that is no TIFF header.
  fileByteOrder = value == exif_parser::word('M', 'M') ? 0 : 1;
  if ((status = FreadMarshaledIFDWord(value)) != kExifOk) return status;
  if (value != 42 || app1Offset == 0) return kExifBadFormat;
  if ((status = FreadMarshaledIFDLong(value)) != kExifOk) return status;
  // The offset is taken as unsigned and added in 64 bits, so a huge value fails the bound check
  // instead of wrapping to a negative position. The 2 makes room for the IFD's entry count. With
  // the TIFF header at 12 and an offset of 8, IFD0 lies at 20.
  const std::int64_t ifd0 = static_cast<std::int64_t>(tiffHeaderOffset) + static_cast<std::uint32_t>(value);
  if (ifd0 + 2 > dataSize_) return kExifBadFormat;
  ifd0Offset = static_cast<std::int32_t>(ifd0);

  int count = 0;
  status = FreadTag(ifd0Offset, exif_parser::kExifIfdPointerTag, &count, &value, 0);
  // Only negative values are failures; an absent tag answers 1 and leaves exifIFDOffset at 0.
  if (status < 0) return status;
  exifIFDOffset = 0;
  if (status == kExifOk) {
    const std::int64_t exif = static_cast<std::int64_t>(tiffHeaderOffset) + static_cast<std::uint32_t>(value);
    // A pointer outside the data leads nowhere: the file has no usable
    // Exif IFD.
    if (exif + 2 <= dataSize_) exifIFDOffset = static_cast<std::int32_t>(exif);
  }
  int link = 0;
  if ((status = GetNextIFDOffset(ifd0Offset, link)) != kExifOk) return status;
  // The link is relative to the TIFF header. One that is zero, negative or larger than the APP1
  // segment means there is no IFD1, which does not fail the open.
  ifd1Offset = link > 0 && link <= app1Size ? tiffHeaderOffset + link : 0;
  return kExifOk;
}

// ---- the marker scan ----

int ExifParser::loadNextBlock() {
  // In memory mode the first window already holds all the data, so running dry there is the end.
  // This also keeps fread from ever writing into the caller's bytes.
  if (fileMode == 0 || scanPos >= dataSize_) return kExifBadFormat;
  const std::int64_t left = dataSize_ - scanPos;
  const std::size_t wanted = static_cast<std::size_t>(left < exif_parser::kScanBlockSize ? left : exif_parser::kScanBlockSize);
  const std::size_t got = std::fread(parseBuffer, 1, wanted, fp);
  // A short read is accepted and the next call fetches more; only a read of nothing is a failure.
  if (got == 0) return std::ferror(fp) != 0 ? kExifReadFailed : kExifBadFormat;
  bufPos = 0;
  bufRemaining = static_cast<std::int32_t>(got);
  return kExifOk;
}

int ExifParser::MemreadJPEGByte(int &value) {
  if (bufRemaining == 0) {
    const int status = loadNextBlock();
    if (status != kExifOk) return status;
  }
  value = parseBuffer[bufPos++];
  --bufRemaining;
  ++scanPos;
  return kExifOk;
}

// Bytes are fetched one at a time because a word may straddle two blocks. On failure `value` is
// left unchanged.
int ExifParser::MemreadJPEGWord(int &value) {
  int high = 0;
  int low = 0;
  int status = MemreadJPEGByte(high);
  if (status == kExifOk) status = MemreadJPEGByte(low);
  if (status == kExifOk) value = (high << 8) | low;
  return status;
}

// Skips by consuming blocks, not by seeking, so the stream position, the window and scanPos stay
// in step. Skipping 5000 bytes with 1200 left uses up those 1200, loads a block and takes 3800
// from it.
int ExifParser::MemskipJPEGBytes(int n) {
  while (n > 0) {
    if (bufRemaining == 0) {
      const int status = loadNextBlock();
      if (status != kExifOk) return status;
    }
    const int step = n < bufRemaining ? n : bufRemaining;
    bufPos += step;
    bufRemaining -= step;
    scanPos += step;
    n -= step;
  }
  return kExifOk;
}

// Sets up the window for the current source and walks the segments until the image data or the end
// marker. Reaching the end of the data without either is a bad format.
int ExifParser::ParseJPEGMakerMem() {
  if (fileMode == 0) {
    dataSize_ = memSize;
    // The const is cast away only so that both modes can share one pointer; the scan just reads
    // through it.
    parseBuffer = const_cast<unsigned char *>(memData);
    bufPos = 0;
    bufRemaining = static_cast<std::int32_t>(memSize);
  } else {
    if (fp == nullptr) return kExifSeekFailed;
    if (std::fseek(fp, 0, SEEK_END) != 0) return kExifSeekFailed;
    const long size = std::ftell(fp);
    if (size < 0) return kExifTellFailed;
    if (std::fseek(fp, 0, SEEK_SET) != 0) return kExifSeekFailed;
    // Positions are signed 32-bit values: a larger file is no Exif JPEG.
    if (size > 0x7FFFFFFFL) return kExifBadFormat;
    dataSize_ = size;
    if (!ensureOwnedParseBuffer(exif_parser::kScanBlockSize)) return kExifNoMemory;
    bufPos = 0;
    bufRemaining = 0;
  }
  scanPos = 0;
  while (scanPos < dataSize_) {
    int byte = 0;
    int status = MemreadJPEGByte(byte);
    if (status != kExifOk) return status;
    // Bytes that do not start a marker are passed over, which is also how the scan finds its way
    // again after a kExifTagNotFound.
    if (byte != 0xFF) continue;
    const std::int32_t markerPos = scanPos - 1;
    int code = 0;
    if ((status = MemreadJPEGByte(code)) != kExifOk) return status;
    // These codes stand alone with no length word, so reading one would swallow the bytes of the
    // next marker.
    if (code == 0x00 || code == 0x01 || (code >= 0xD0 && code <= 0xD8)) continue;
    if (code == 0xD9) return kExifOk;
    int length = 0;
    if ((status = MemreadJPEGWord(length)) != kExifOk) return status;
    if (length < 2) return kExifBadFormat;
    // Compressed image data follows the scan header, so the segment walk ends here. The size kept
    // includes the two marker bytes, which the length word does not count.
    if (code == 0xDA) {
      scanHeaderSize = length + 2;
      return kExifOk;
    }
    status = scanSegment(code, markerPos, length);
    if (status == kExifTagNotFound) continue;  // hunt on from inside the segment
    if (status != kExifOk) return status;
    // Every read above stayed inside the segment, so this never goes back.
    const std::int64_t end = static_cast<std::int64_t>(markerPos) + 2 + length;
    if (end > dataSize_) return kExifBadFormat;
    if ((status = MemskipJPEGBytes(static_cast<int>(end - scanPos))) != kExifOk) return status;
  }
  return kExifBadFormat;
}

// Reads what a segment tells and answers 0 to skip it, kExifTagNotFound to
// hunt for the next marker from inside it, or a failure. Only the bytes the
// segment's length covers are read.
int ExifParser::scanSegment(int code, std::int32_t markerPos, int length) {
  int left = length - 2;
  int status = kExifOk;
  // False has two causes: too few bytes left in the segment, with status still kExifOk, or a
  // failed read, with status set. Returning status therefore skips a segment that is merely too
  // short but passes on a real read error.
  const auto readWord = [&](int &value) {
    if (left < 2) return false;
    left -= 2;
    return (status = MemreadJPEGWord(value)) == kExifOk;
  };
  const auto readByte = [&](int &value) {
    if (left < 1) return false;
    left -= 1;
    return (status = MemreadJPEGByte(value)) == kExifOk;
  };
  int w1 = 0;
  int w2 = 0;
  int w3 = 0;
  switch (code) {
    case 0xC0: case 0xC1: case 0xC2: {
      // One frame header per image: a second one is a broken file.
      if (length > 17 || frameHeaderLength != 0) return kExifBadFormat;
      for (int i = 0; i < length - 2; ++i) {
        int byte = 0;
        if (!readByte(byte)) return status;
        frameHeader[i] = static_cast<unsigned char>(byte);
      }
      frameHeaderLength = length - 2;
      imageHeight = static_cast<std::uint32_t>(frameHeader[1] << 8 | frameHeader[2]);
      imageWidth = static_cast<std::uint32_t>(frameHeader[3] << 8 | frameHeader[4]);
      componentCount = frameHeader[5];
      // A component takes three bytes from index 6, with its sampling factors in the second. Both
      // chroma components must be 1x1; luma 2x1 then gives 1 and 2x2 gives 2, anything else 0.
      // Entries that a shorter header lacks are still zero and so also give 0.
      const bool chromaPlain = frameHeader[10] == 0x11 && frameHeader[13] == 0x11;
      chromaSubsampling = !chromaPlain ? 0 : frameHeader[7] == 0x21 ? 1 : frameHeader[7] == 0x22 ? 2 : 0;
      return kExifOk;
    }
    case 0xDB: {
      // 262 is the 260-byte buffer plus the two length bytes that are not stored. Two segments of
      // length 132, each with two 8-bit tables, just fit: 130 + 132 = 262.
      if (quantTablesLength + length > 262) return kExifBadFormat;
      unsigned char *const start = quantTables + quantTablesLength;
      for (int i = 0; i < length - 2; ++i) {
        int byte = 0;
        if (!readByte(byte)) return status;
        start[i] = static_cast<unsigned char>(byte);
      }
      // Whole tables whose index selects one of the four table slots.
      for (int at = 0; at < length - 2;) {
        const int precision = start[at] >> 4;
        if ((start[at] & 0x0F) > 3 || precision > 1) return kExifBadFormat;
        // One index byte and 64 values of one or two bytes: 65 for an 8-bit table, 129 for a
        // 16-bit one.
        at += 1 + 64 * (precision + 1);
        if (at > length - 2) return kExifBadFormat;
      }
      quantTablesLength += length - 2;
      return kExifOk;
    }
    case 0xE0:
      if (!readWord(w1)) return status != kExifOk ? status : kExifOk;
      if (w1 != exif_parser::word('J', 'F')) return kExifTagNotFound;
      if (!readWord(w2)) return status != kExifOk ? status : kExifOk;
      if (w2 == exif_parser::word('I', 'F')) {
        jfifOffset = markerPos;
        jfifSize = length + 2;
        return kExifOk;
      }
      if (w2 != exif_parser::word('X', 'X')) return kExifTagNotFound;
      if (!readByte(w3) || !readByte(w3)) return status != kExifOk ? status : kExifOk;
      jfxxCode = w3;
      if (w3 != 0x10 && w3 != 0x11 && w3 != 0x13) return kExifTagNotFound;
      jfxxOffset = markerPos;
      jfxxSize = length + 2;
      jfxxDataOffset = scanPos;
      return kExifOk;
    case 0xE1:
      // The first Exif segment wins; later ones, and APP1 segments with other identifiers, are
      // skipped. After a marker at 2 the TIFF header starts at 12, past the marker, the length and
      // six identifier bytes.
      if (readWord(w1) && readWord(w2) && readWord(w3) && w1 == exif_parser::word('E', 'x') &&
          w2 == exif_parser::word('i', 'f') && (w3 == 0 || w3 == 0x00FF) && app1Offset == 0) {
        tiffHeaderOffset = scanPos;
        app1Offset = markerPos;
        app1Size = length + 2;
      }
      return status;
    case 0xE2:
      if (readWord(w1) && readWord(w2) && w1 == exif_parser::word('F', 'P') && w2 == exif_parser::word('X', 'R')) {
        ++fpxrCount;
        fpxrTotalSize += length + 2;
        // Only the first segment's position is kept, as ReadinEXIFContentsAndFPXExtensionList
        // finds the others by walking on from it.
        if (fpxrOffset == 0) fpxrOffset = markerPos;
      }
      return status;
    case 0xE3:
      // Recorded before the identifier is checked, so app3Offset and not this size tells whether a
      // known APP3 was found.
      app3Size = length + 2;
      if (!readWord(w1)) return status;
      if (w1 != exif_parser::word('E', 'x') && w1 != exif_parser::word('M', 'e') && w1 != exif_parser::word('M', 'E'))
        return kExifOk;
      // Once the first two letters match, a wrong or cut-off identifier fails the whole open,
      // unlike in the other application segments.
      if (!readWord(w2) || !readWord(w3)) return status != kExifOk ? status : kExifBadFormat;
      if ((w2 != exif_parser::word('i', 'f') && w2 != exif_parser::word('t', 'a') && w2 != exif_parser::word('T', 'A')) ||
          w3 != 0)
        return kExifBadFormat;
      app3DataOffset = scanPos;
      app3Offset = markerPos;
      return kExifOk;
    case 0xE4:
      if (readWord(w1) && readWord(w2) && w1 == exif_parser::word('D', 'e') && w2 == exif_parser::word('l', 't')) {
        ++app4Count;
        app4TotalSize += length + 2;
        if (app4Offset == 0) app4Offset = markerPos;
      }
      return status;
    case 0xE5:
      if (readWord(w1) && readWord(w2) && w1 == exif_parser::word('T', 'P') && w2 == exif_parser::word('R', 'O')) {
        tproTotalSize += length + 2;
        ++tproCount;
        if (readWord(w3)) {
          if (w3 == exif_parser::word('1', '\0')) tpro1Offset = markerPos;
          if (w3 == exif_parser::word('2', '\0')) tpro2Offset = markerPos;
        }
      }
      return status;
    case 0xED:
      app13Offset = markerPos;
      // Leaves out the two marker bytes that the sizes of the other segments include.
      app13Length = length;
      return kExifOk;
    default: return kExifOk;
  }
}

// ---- the FlashPix contents list and extension list ----

int ExifParser::ReadinEXIFContentsAndFPXExtensionList() {
  if (fpxrCount <= 0) return kExifOk;
  int status = ParseSeek(fpxrOffset);
  int marker = 0;
  int length = 0;
  if (status == kExifOk) status = FreadJPEGWord(marker);
  if (status != kExifOk) return status;
  if (marker != 0xFFE2) return kExifBadFormat;
  if ((status = FreadJPEGWord(length)) != kExifOk) return status;
  if ((status = ParseSeek(fpxrOffset)) != kExifOk) return status;
  contentsList = new (std::nothrow) unsigned char[static_cast<std::size_t>(length) + 2];
  if (contentsList == nullptr) return kExifNoMemory;
  if ((status = ParseRead(contentsList, length + 2)) < 0) return status;
  // Set only after the whole read succeeded; until then the size is 0 and a copy of the parser
  // will not duplicate unread bytes.
  contentsListSize = length + 2;
  if (contentsListSize < 13 || std::memcmp(contentsList + 4, "FPXR", 5) != 0 || contentsList[10] != 1)
    return kExifBadFormat;
  contentsEntryCount = contentsList[11] << 8 | contentsList[12];
  if ((status = readContentsEntries()) != kExifOk) return status;

  if (extensionListFound_ && extensionListSize > 0) {
    extensionList = new (std::nothrow) unsigned char[static_cast<std::size_t>(extensionListSize)];
    if (extensionList == nullptr) return kExifNoMemory;
    // Filled before the pieces are copied in, since nothing requires them to cover the whole list.
    std::memset(extensionList, extensionListDefault_, static_cast<std::size_t>(extensionListSize));
  }
  // The stream-data segments follow the contents list directly.
  std::int64_t position = static_cast<std::int64_t>(fpxrOffset) + contentsListSize;
  for (int segment = 1; segment < fpxrCount; ++segment) {
    if ((status = ParseSeek(static_cast<int>(position))) != kExifOk) return status;
    // Marker, length, "FPXR", a zero word, the type, the stream index and
    // the offset inside the stream.
    unsigned char head[17];
    if ((status = ParseRead(head, 17)) < 0) return status;
    const int segmentLength = head[2] << 8 | head[3];
    // The 17 head bytes less the two of the marker give the smallest length, 15. A segment of
    // another kind in between fails the open, so the fpxrCount segments must be adjacent.
    if (head[0] != 0xFF || head[1] != 0xE2 || segmentLength < 15 || std::memcmp(head + 4, "FPXR", 5) != 0 ||
        head[9] != 0 || head[10] != 2)
      return kExifBadFormat;
    const int index = head[11] << 8 | head[12];
    const int dataBytes = segmentLength - 15;
    const std::uint32_t offset = exif_parser::bigEndianDWord(head + 13);
    if (extensionListFound_ && index == extensionListIndex) {
      // Summed in 64 bits so that an offset near the 32-bit limit cannot wrap past the check.
      // Offset 10 with 5 bytes is refused for a list of 12.
      if (static_cast<std::uint64_t>(offset) + dataBytes > static_cast<std::uint64_t>(extensionListSize))
        return kExifBadFormat;
      if (dataBytes > 0 && (status = ParseRead(extensionList + offset, dataBytes)) < 0) return status;
    }
    // Moves by the segment's stated length whether or not its data was read, so segments of other
    // streams are stepped over. A length of 20 carries 5 data bytes and moves on by 22.
    position += segmentLength + 2;
  }
  return kExifOk;
}
