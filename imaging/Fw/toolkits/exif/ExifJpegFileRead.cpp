// What an Exif JPEG file holds besides its tags: thumbnail, ICC profile,
// quantisation tables and the APP4 delta data.
#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "ExifCrc32.h"
#include "ExifJpegFile.h"

namespace exif_jpeg_file_read {

constexpr unsigned char kZigzag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                       12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                       35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                       58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// Where one chunk's profile bytes lie in the file, with the identifier and counters already left
// out, so the copying pass can read them directly.
struct IccChunk {
  int position;
  int length;
};

}  // namespace exif_jpeg_file_read

// Offsets count from the TIFF header. On success the caller owns the new buffer; on failure it
// gets null.
int ExifJpegFile::readThumbnailBytes(std::uint32_t offset, std::uint32_t length, unsigned char *&bytes) {
  bytes = new (std::nothrow) unsigned char[length];
  if (bytes == nullptr) return kNifNoMemory;
  // Adding in 64 bits lets an offset too large for an int position be refused instead of wrapping
  // round.
  const std::int64_t at = static_cast<std::int64_t>(tiffHeaderOffset) + offset;
  if (at > 0x7FFFFFFF || ParseSeek(static_cast<int>(at)) != kExifOk || ParseRead(bytes, static_cast<int>(length)) < 0) {
    delete[] bytes;
    bytes = nullptr;
    return kNifFailed;
  }
  return kNifOk;
}

// Finds the thumbnail through IFD1 and remembers its size and place for ReadThumbnail. Compression
// 6 means a JPEG, whose bytes are loaded at once; any other value is handled as uncompressed
// three-byte pixels, which stay in the file.
int ExifJpegFile::GetThumbnailInfo(NIFThumbnailSize &info, bool &present, bool &isJPEG, int &jpegSize) {
  // Set before anything can fail, so ReadThumbnail does not repeat a query that found nothing.
  thumbQueried = 1;
  present = false;
  isJPEG = false;
  jpegSize = 0;
  if (ifd1Offset == 0) return kNifNoThumbnail;
  int count = 0;
  int compression = 0;
  int status = FreadTag(ifd1Offset, 259, &count, &compression, 0);
  if (status < 0) return status;
  if (status == kExifTagNotFound) return kNifNoThumbnail;
  if (compression == 6) {
    int offset = 0;
    int length = 0;
    if ((status = FreadTag(ifd1Offset, 513, &count, &offset, 0)) != kExifOk)
      return status < 0 ? status : kExifMissingThumbnailTag;
    status = FreadTag(ifd1Offset, 514, &count, &length, 0);
    if (status < 0) return status;
    // A thumbnail lies inside APP1, so a length of that segment's size or more cannot be right.
    if (status != kExifOk || length <= 0 || length >= app1Size) return kNifNoThumbnail;
    unsigned char *bytes = nullptr;
    if ((status = readThumbnailBytes(static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(length), bytes)) !=
        kNifOk)
      return status;
    JpegDecompress header(static_cast<JpegImpl>(useIJL));
    std::uint32_t w = 0;
    std::uint32_t h = 0;
    std::uint16_t c = 0;
    // The width and height come from the JPEG's own header, not from tags; bytes whose header does
    // not decode count as no thumbnail.
    const bool read =
        header.setBufferInput(bytes, static_cast<std::size_t>(length)) == JpegOk && header.getImageInfo(&w, &h, &c, false) == JpegOk;
    if (!read) {
      delete[] bytes;
      return kNifNoThumbnail;
    }
    // The earlier bytes are freed only once the new ones have passed, so a failed repeat query
    // leaves the kept thumbnail intact.
    delete[] thumbData;
    thumbData = bytes;
    thumbSize = static_cast<std::uint32_t>(length);
    thumbOffset = static_cast<std::uint32_t>(tiffHeaderOffset + offset);
    thumbWidth = static_cast<std::uint16_t>(w);
    thumbHeight = static_cast<std::uint16_t>(h);
    thumbComponents = 3;
    thumbIsJPEG = 1;
    info = {w, h, 3};
    present = true;
    isJPEG = true;
    jpegSize = length;
    hasThumbnail = 1;
    return kNifOk;
  }
  int bits = 0;
  if ((status = FreadTag(ifd1Offset, 258, &count, &bits, 0)) != kExifOk)
    return status < 0 ? status : kExifMissingThumbnailTag;
  if (bits != 8) return kNifEncodeError;
  int w = 0;
  int h = 0;
  int strip = 0;
  if ((status = FreadTag(ifd1Offset, 256, &count, &w, 0)) != kExifOk) return status < 0 ? status : kExifMissingThumbnailTag;
  if ((status = FreadTag(ifd1Offset, 257, &count, &h, 0)) != kExifOk) return status < 0 ? status : kExifMissingThumbnailTag;
  if ((status = FreadTag(ifd1Offset, 273, &count, &strip, 0)) != kExifOk)
    return status < 0 ? status : kExifMissingThumbnailTag;
  // An uncompressed thumbnail cannot be larger than the segment it lies in.
  if (w <= 0 || h <= 0 || static_cast<std::int64_t>(w) * h * 3 > app1Size) return kNifNoThumbnail;
  // Only place and size are kept, since ReadThumbnail fetches the rows itself; 160 by 120 pixels
  // take 57600 bytes. jpegSize stays 0 for this kind.
  thumbOffset = static_cast<std::uint32_t>(tiffHeaderOffset + strip);
  thumbWidth = static_cast<std::uint16_t>(w);
  thumbHeight = static_cast<std::uint16_t>(h);
  thumbComponents = 3;
  thumbIsJPEG = 0;
  info = {static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), 3};
  present = true;
  hasThumbnail = 1;
  return kNifOk;
}

// Delivers the thumbnail into the first band, which must have room for all its rows. Makes the
// query itself if nobody has, then decodes the kept JPEG or copies rows from the file.
int ExifJpegFile::ReadThumbnail(const NIFImageDesc &desc) {
  if (!thumbQueried) {
    NIFThumbnailSize info;
    bool present = false;
    bool isJPEG = false;
    int size = 0;
    const int status = GetThumbnailInfo(info, present, isJPEG, size);
    if (status != kNifOk && status != kNifNoThumbnail) return status;
  }
  if (!hasThumbnail || thumbWidth == 0) return kNifNoThumbnail;
  if (desc.bands[0].data == nullptr) return kNifFailed;
  if (thumbIsJPEG) {
    if (thumbData == nullptr) return kNifNoThumbnail;
    JpegDecompress coder(static_cast<JpegImpl>(useIJL));
    std::uint32_t w = 0;
    std::uint32_t h = 0;
    std::uint16_t c = 0;
    coder.setJpegDCTMethod(static_cast<JpegDCTMethod>(dctMethod));
    if (disableMMX) coder.disableMMX();
    // Scale and output colour are set after the header is read and before decompression starts.
    // Row counts then come from outputHeight, which need not equal thumbHeight once a scale
    // applies.
    if (coder.setBufferInput(thumbData, thumbSize) != JpegOk || coder.getImageInfo(&w, &h, &c, false) != JpegOk ||
        coder.setScaling(scaleFactorOf(thumbScale)) != JpegOk ||
        coder.setOutputColorSpace(decoderColorSpace(desc.bands[0].code)) != JpegOk || coder.startDecompress() != JpegOk)
      return kNifFailed;
    std::uint32_t next = 0;
    while (next < coder.outputHeight()) {
      std::uint32_t read = 0;
      unsigned char *row = desc.bands[0].data + static_cast<std::ptrdiff_t>(next) * desc.bands[0].lineStride;
      // readScanLines moves next forward; a call that delivers no rows ends the loop, which
      // otherwise would never finish on cut-off data.
      if (coder.readScanLines(row, coder.outputHeight() - next, desc.bands[0].lineStride, &read, &next) != JpegOk ||
          read == 0)
        return kNifFailed;
    }
    coder.stopDecompress();
    return kNifOk;
  }
  // Rows lie packed in the file, so a width of 160 means 480 bytes, while the destination advances
  // by its own stride.
  const int rowBytes = thumbWidth * 3;
  std::vector<unsigned char> row(static_cast<std::size_t>(rowBytes));
  if (ParseSeek(static_cast<int>(thumbOffset)) != kExifOk) return kNifFailed;
  for (int y = 0; y < thumbHeight; ++y) {
    if (ParseRead(row.data(), rowBytes) < 0) return kNifFailed;
    unsigned char *out = desc.bands[0].data + static_cast<std::ptrdiff_t>(y) * desc.bands[0].lineStride;
    // Code 5 takes the three samples in reverse order: 10, 20, 30 in the file becomes 30, 20, 10.
    if (desc.bands[0].code == 5) {
      for (int x = 0; x < thumbWidth; ++x) {
        out[3 * x] = row[3 * x + 2];
        out[3 * x + 1] = row[3 * x + 1];
        out[3 * x + 2] = row[3 * x];
      }
    } else {
      std::memcpy(out, row.data(), row.size());
    }
  }
  return kNifOk;
}

// Walks the markers up to the scan, noting each "ICC_PROFILE" chunk.
int ExifJpegFile::assembleIcc(unsigned char *&data, std::uint32_t &size) {
  // The first pass only notes positions and adds up lengths, so the second can fill one buffer of
  // the exact size. The outputs are set only when everything has been read.
  std::vector<exif_jpeg_file_read::IccChunk> chunks;
  int expected = 0;
  bool complete = false;
  // The first two bytes are the start-of-image marker.
  int pos = 2;
  std::uint64_t total = 0;
  while (!complete) {
    unsigned char marker[4];
    if (ParseSeek(pos) != kExifOk || ParseRead(marker, 2) < 0) break;
    if (marker[0] != 0xFF) break;
    // Markers may be preceded by 0xFF fill bytes; moving one byte on makes FF FF E2 read as marker
    // E2.
    if (marker[1] == 0xFF) {
      ++pos;
      continue;
    }
    if (marker[1] == 0xDA || marker[1] == 0xD9) break;
    // These markers stand alone without a length word, so only their two bytes are skipped.
    if (marker[1] == 0x01 || (marker[1] >= 0xD0 && marker[1] <= 0xD8)) {
      pos += 2;
      continue;
    }
    if (ParseRead(marker + 2, 2) < 0) break;
    const int length = marker[2] << 8 | marker[3];
    if (length < 2) break;
    unsigned char head[14];
    // The 16 bytes are the length word, the 12-byte identifier with its closing zero, and the
    // chunk number and count.
    if (marker[1] == 0xE2 && length >= 16 && ParseRead(head, 14) > 0 && std::memcmp(head, "ICC_PROFILE", 12) == 0) {
      const int sequence = head[12];
      const int count = head[13];
      // Chunks that disagree about their number describe no one profile.
      if (count == 0 || (expected != 0 && count != expected)) return kNifFailed;
      expected = count;
      // Marker, length and the 14 head bytes make 18: a segment at 100 with length 3016 has 3000
      // profile bytes from 118.
      chunks.push_back({pos + 18, length - 16});
      total += static_cast<std::uint32_t>(length - 16);
      // The walk ends at the chunk whose number equals the count, such as number 3 of 3. Chunks
      // are joined in the order they stand in the file.
      complete = sequence == count;
    }
    // The length covers itself but not the marker, hence the extra two.
    pos += 2 + length;
  }
  // A profile whose last chunk is missing cannot be handed out whole.
  if (chunks.empty() || !complete) return kNifFailed;
  // At least one byte is allocated, so an empty profile still gives a non-null pointer to delete.
  unsigned char *buffer = new (std::nothrow) unsigned char[total == 0 ? 1 : total];
  if (buffer == nullptr) return kNifNoMemory;
  std::uint64_t at = 0;
  for (const auto &chunk : chunks) {
    if (ParseSeek(chunk.position) != kExifOk || ParseRead(buffer + at, chunk.length) < 0) {
      delete[] buffer;
      return kNifFailed;
    }
    at += static_cast<std::uint32_t>(chunk.length);
  }
  data = buffer;
  size = static_cast<std::uint32_t>(total);
  return kNifOk;
}

int ExifJpegFile::GetICCProfile(unsigned char *&data, std::uint32_t &size) {
  data = nullptr;
  size = 0;
  // A profile set on this object takes precedence over the one in the file, even when it is empty.
  // Without one, a file being created has nothing to fall back on.
  if (iccSet) {
    data = new (std::nothrow) unsigned char[iccSize == 0 ? 1 : iccSize];
    if (data == nullptr) return kNifNoMemory;
    if (iccSize != 0) std::memcpy(data, iccData, iccSize);
    size = iccSize;
    return kNifOk;
  }
  if (NIFJpegFile::mode == 0) return kNifFailed;
  return assembleIcc(data, size);
}

// Gives each of the first three components its own copy of the table its frame header entry
// selects. The caller must test each pointer, because a component whose table is absent leaves
// null although the status is good.
int ExifJpegFile::GetQuantTables(std::uint16_t *&t0, std::uint16_t *&t1, std::uint16_t *&t2, std::uint16_t *&t3) {
  std::uint16_t tables[4][65] = {};
  bool present[4] = {};
  // A record is one selector byte and 64 one-byte values, so 130 bytes hold two tables; an
  // incomplete record at the end is ignored.
  for (int at = 0; at + 65 <= quantTablesLength; at += 65) {
    const int index = quantTables[at] & 0x0F;
    if (index > 3) continue;
    present[index] = true;
    // Values arrive in zigzag order and leave in natural order, starting at word 1 while word 0
    // stays zero. The value with i = 2 goes to word 9.
    for (int i = 0; i < 64; ++i) tables[index][1 + exif_jpeg_file_read::kZigzag[i]] = quantTables[at + 1 + i];
  }
  std::uint16_t **out[3] = {&t0, &t1, &t2};
  t0 = t1 = t2 = t3 = nullptr;
  for (int c = 0; c < 3; ++c) {
    // Six bytes of precision, height, width and component count come first, then three per
    // component with the selector last, which gives 8, 11 and 14.
    const int selectorAt = 8 + 3 * c;
    if (static_cast<std::uint32_t>(c) >= componentCount || selectorAt >= frameHeaderLength) continue;
    const int selector = frameHeader[selectorAt] & 0x0F;
    if (selector > 3 || !present[selector]) continue;
    *out[c] = new (std::nothrow) std::uint16_t[65];
    if (*out[c] == nullptr) {
      // Tables already made are freed and nulled, so the caller never has a partial set to clean
      // up.
      for (std::uint16_t **made : out) {
        delete[] *made;
        *made = nullptr;
      }
      return kNifNoMemory;
    }
    std::memcpy(*out[c], tables[selector], sizeof tables[selector]);
  }
  return kNifOk;
}

int ExifJpegFile::GetAudioSize(int &size) const {
  size = 0;
  // The stream begins with a 28-byte header that is not sound data: a stream of 1028 bytes holds
  // 1000 bytes of audio.
  if (!hasAudio || audioStreamSize < 28) return kNifFailed;
  size = audioStreamSize - 28;
  return kNifOk;
}

// Collects the tag 19 chunks of every APP4 "Delta" segment and checks them
// against the checksum of the APP3 segment.
int ExifJpegFile::readDeltaData(bool &checksumMatches) {
  // A good status says only that the data was assembled; whether it agrees with the stored
  // checksum is told by this flag alone.
  checksumMatches = false;
  if (app4Offset == 0 || NIFJpegFile::mode == 0) return kNifNotAvailable;
  // The assembled bytes are kept for the object's life, so later calls repeat only the checksum
  // test.
  if (deltaData_ == nullptr) {
    std::vector<unsigned char> assembled;
    int pos = app4Offset;
    for (int segment = 0; segment < app4Count; ++segment) {
      unsigned char head[10];
      // The next Delta segment: the markers between them are skipped.
      for (;;) {
        if (ParseSeek(pos) != kExifOk || ParseRead(head, 10) < 0) return kNifFailed;
        if (head[0] != 0xFF) return kNifFailed;
        if (head[1] == 0xE4 && std::memcmp(head + 4, "Delt", 4) == 0) break;
        // Steps over a marker that is not a Delta segment. If fewer such segments exist than
        // app4Count, a later read or marker test fails and so does the call.
        pos += 2 + (head[2] << 8 | head[3]);
      }
      // Two marker bytes, two length bytes and a six-byte identifier come before the segment's own
      // TIFF header, from which its offsets count.
      const int base = pos + 10;
      unsigned char header[8];
      if (ParseSeek(base) != kExifOk || ParseRead(header, 8) < 0) return kNifFailed;
      // Each segment states its own byte order, and the marshaled reads follow fileByteOrder. The
      // saved order is put back before any failure is returned, as later reads of the main tags
      // depend on it.
      const std::int16_t saved = fileByteOrder;
      fileByteOrder = header[0] == 'M' ? 0 : 1;
      ExifTagList ifd0(EXIF_APP4_IFD0, 4, 0, -1);
      ExifTagList sub(EXIF_APP4_ERIMM, 4, 0, 50221);
      // Offsets are the file's unsigned words, taken from base without
      // overflow; one that leads past any position a file can have fails.
      const auto readAt = [&](std::int64_t at, ExifTagList &list) {
        return at < 0 || at > std::numeric_limits<int>::max() ? kNifFailed : ReadIFD(static_cast<int>(at), base, list);
      };
      int result = readAt(static_cast<std::int64_t>(base) + static_cast<std::uint32_t>(MemReadMarshaledLong(header + 4)),
                          ifd0);
      // Order and dropped-entry flags do not rule a directory out; only a negative status or
      // kNifFailed does.
      const ExifTagEntry *pointer = result >= 0 && result != kNifFailed ? ifd0.findTagEntry(50221, EXIF_APP4_IFD0) : nullptr;
      if (pointer != nullptr && pointer->value != nullptr && pointer->type == 4) {
        std::uint32_t offset = 0;
        std::memcpy(&offset, pointer->value, 4);
        result = readAt(static_cast<std::int64_t>(base) + offset, sub);
      }
      fileByteOrder = saved;
      if (result < 0 || result == kNifFailed) return kNifFailed;
      const ExifTagEntry *chunk = sub.findTagEntry(19, EXIF_APP4_ERIMM);
      // A segment without tag 19 adds nothing and is not an error. The bytes are copied because
      // the lists last only for this round of the loop.
      if (chunk != nullptr && chunk->value != nullptr) {
        const auto *bytes = static_cast<const unsigned char *>(chunk->value);
        assembled.insert(assembled.end(), bytes, bytes + chunk->count);
      }
      pos += 2 + (head[2] << 8 | head[3]);
    }
    deltaData_ = new (std::nothrow) unsigned char[assembled.empty() ? 1 : assembled.size()];
    if (deltaData_ == nullptr) return kNifNoMemory;
    if (!assembled.empty()) std::memcpy(deltaData_, assembled.data(), assembled.size());
    deltaSize_ = static_cast<std::uint32_t>(assembled.size());
  }
  ExifTagEntry expected;
  const int status = GetTag(EXIF_APP3_ERIMM, 20, expected);
  // With no stored checksum the data remains available, but it is reported as not matching.
  if (status != kNifOk) return kNifOk;
  std::uint32_t stored = 0;
  if (expected.count >= 4) std::memcpy(&stored, expected.value, 4);
  ExifTagEntry::releaseValue(expected.value);
  // The checksum leaves out the first two bytes, so 1000 bytes of data give a sum over 998. Data
  // shorter than two bytes counts as 0.
  const std::uint32_t crc = deltaSize_ >= 2 ? ExifCrc32().compute(deltaData_ + 2, static_cast<int>(deltaSize_ - 2)) : 0;
  checksumMatches = crc == stored;
  return kNifOk;
}

// Asks listFor for each location so that the lists get loaded. A location the file does not have
// is passed over; another failure ends the loop with its status.
int ExifJpegFile::readAllFileIfds() {
  static const int kLocations[] = {0, 1, 3, 4, 5};
  for (int location : kLocations) {
    int status = kNifOk;
    if (listFor(location, false, status) == nullptr && status != kNifNotAvailable) return status;
  }
  return kNifOk;
}

int ExifJpegFile::ReadAudio(unsigned char *buffer, int length, int &status) {
  // A negative length is refused before the cast, which would turn it into a huge unsigned count.
  status = length < 0 ? kNifFailed : app2Manager.ReadAudioStream(buffer, static_cast<unsigned>(length));
  return status == kNifOk ? length : 0;
}

int ExifJpegFile::WriteAudio(unsigned char *data, int length, int &status) {
  // Read-only files and negative lengths are turned away before any change is flagged.
  if (NIFJpegFile::mode == 1 || length < 0) {
    status = NIFJpegFile::mode == 1 ? kNifReadOnly : kNifFailed;
    return 0;
  }
  app2Changed = 1;
  if (NIFJpegFile::mode == 2) updateChanged = 1;
  status = app2Manager.WriteAudioStream(data, static_cast<unsigned>(length));
  return status == kNifOk ? length : 0;
}

int ExifJpegFile::extendedImageBytes(std::vector<unsigned char> &bytes) {
  if (!hasExtendedImage || extendedImageSize <= 0) return kNifFailed;
  // The vector reports lack of memory by throwing, which is turned into a status here because
  // callers expect no exceptions.
  try {
    bytes.assign(static_cast<std::size_t>(extendedImageSize), 0);
  } catch (const std::bad_alloc &) {
    return kNifNoMemory;
  }
  return app2Manager.ReadExtendedImageData(bytes.data()) == kNifOk ? kNifOk : kNifFailed;
}

// No extended image is a success with valid false and a zero size. Otherwise the size comes from
// the APP2 properties, and valid becomes true only if the image bytes also load and their JPEG
// header decodes.
int ExifJpegFile::GetExtendedImageInfo(std::uint32_t size[2], bool &valid) {
  valid = false;
  size[0] = size[1] = 0;
  if (!hasExtendedImage) return kNifOk;
  unsigned w = 0;
  unsigned h = 0;
  if (app2Manager.GetExtendedImageDataInfo(&w, &h) != kNifOk) return kNifFailed;
  size[0] = w;
  size[1] = h;
  std::vector<unsigned char> bytes;
  if (extendedImageBytes(bytes) != kNifOk) return kNifFailed;
  JpegDecompress header(JpegImplStandard);
  std::uint32_t hw = 0;
  std::uint32_t hh = 0;
  std::uint16_t c = 0;
  if (header.setBufferInput(bytes.data(), bytes.size()) != JpegOk || header.getImageInfo(&hw, &hh, &c, false) != JpegOk)
    return kNifFailed;
  valid = true;
  return kNifOk;
}

// Loads the whole compressed image into memory, then decodes it into the first band with the
// object's decoder settings.
int ExifJpegFile::ReadExtendedImage(const NIFImageDesc &desc) {
  if (!hasExtendedImage || desc.bands[0].data == nullptr) return kNifFailed;
  std::vector<unsigned char> bytes;
  int status = extendedImageBytes(bytes);
  if (status != kNifOk) return status;
  JpegDecompress coder(static_cast<JpegImpl>(useIJL));
  std::uint32_t w = 0;
  std::uint32_t h = 0;
  std::uint16_t c = 0;
  coder.setJpegDCTMethod(static_cast<JpegDCTMethod>(dctMethod));
  if (disableMMX) coder.disableMMX();
  if (coder.setBufferInput(bytes.data(), bytes.size()) != JpegOk || coder.getImageInfo(&w, &h, &c, false) != JpegOk ||
      coder.setOutputColorSpace(decoderColorSpace(desc.bands[0].code)) != JpegOk || coder.startDecompress() != JpegOk)
    return kNifFailed;
  // The caller's buffer holds the rows it describes, no more.
  const std::uint32_t rows = std::min(coder.outputHeight(), desc.height);
  std::uint32_t next = 0;
  while (next < rows) {
    std::uint32_t read = 0;
    unsigned char *row = desc.bands[0].data + static_cast<std::ptrdiff_t>(next) * desc.bands[0].lineStride;
    // Asking for one row at a time keeps the decoder within the rows counted above, and a call
    // that yields none ends the loop with a failure.
    if (coder.readScanLines(row, 1, desc.bands[0].lineStride, &read, &next) != JpegOk || read == 0) return kNifFailed;
  }
  return kNifOk;
}
