// The FlashPix "FPXR" APP2 segments: their 17-byte heads, the 28-byte header
// that begins the audio and extended-image streams, the class IDs the
// library writes and the cutting of a stream into stream-data segments,
// which reads its source one segment at a time so that a stream is never
// held whole.
#pragma once

#include <cstdint>

#include "ExifGuid.h"

namespace exif_fpxr {

constexpr int kHeadSize = 17;
constexpr int kStreamHeaderSize = 28;
// Marker included.
constexpr int kMaxSegmentSize = 65280;
// Room of the work buffer: the largest segment a file can carry, marker included.
constexpr int kSegmentBufferSize = 65537;
constexpr int kContentsListType = 1;
constexpr int kStreamDataType = 2;

constexpr EXIF_GUID kAudioStorageClass = {0x100001FF, 0x6FC0, 0x11D0, {0xBD, 0x01, 0x00, 0x60, 0x97, 0x19, 0xA1, 0x80}};
constexpr EXIF_GUID kAudioStreamClass = {0x10000101, 0x6FC0, 0x11D0, {0xBD, 0x01, 0x00, 0x60, 0x97, 0x19, 0xA1, 0x80}};
constexpr EXIF_GUID kAudioExtensionClass = {0x10000100, 0x6FC0, 0x11D0,
                                            {0xBD, 0x01, 0x00, 0x60, 0x97, 0x19, 0xA1, 0x80}};
constexpr EXIF_GUID kAudioInfoClass = {0x100001FE, 0x6FC0, 0x11D0, {0xBD, 0x01, 0x00, 0x60, 0x97, 0x19, 0xA1, 0x80}};
constexpr EXIF_GUID kExtendedImageStorageClass = {0x10000330, 0x6FC0, 0x11D0,
                                                  {0xBD, 0x01, 0x00, 0x60, 0x97, 0x19, 0xA1, 0x80}};
constexpr EXIF_GUID kExtendedImageStreamClass = {0x10000331, 0x6FC0, 0x11D0,
                                                 {0xBD, 0x01, 0x00, 0x60, 0x97, 0x19, 0xA1, 0x80}};
constexpr EXIF_GUID kExtendedImageExtensionClass = {0x10000332, 0x6FC0, 0x11D0,
                                                    {0xBD, 0x01, 0x00, 0x60, 0x97, 0x19, 0xA1, 0x80}};
constexpr EXIF_GUID kExtendedImageInfoClass = {0x10000333, 0x6FC0, 0x11D0,
                                               {0xBD, 0x01, 0x00, 0x60, 0x97, 0x19, 0xA1, 0x80}};
constexpr EXIF_GUID kExtensionListClass = {0x56616010, 0xC154, 0x11CE,
                                           {0x85, 0x53, 0x00, 0xAA, 0x00, 0xA1, 0xF9, 0x5B}};

// Marker, length (segment size - 2), "FPXR\0", version 0 and `type`.
void writeHead(unsigned char *segment, int segmentSize, int type);
// A stream-data head: writeHead, then the stream index and the piece's offset.
void writeStreamDataHead(unsigned char *segment, int segmentSize, int streamIndex, std::uint32_t offset);
// The 28 bytes that begin a stream: a property-set header with `classId`
// and a section count of 1.
void writeStreamHeader(unsigned char *p, const EXIF_GUID &classId);

// Writes a stream of `size` bytes (its 28-byte header with `*classId` first,
// no header for a null `classId`)
// as stream `streamIndex`, cut into segments of at most kMaxSegmentSize
// bytes built in `segment` (kSegmentBufferSize bytes).
// `read(dst, n)` answers true when it delivered n source bytes and
// `write(src, n)` true when it wrote n bytes. Answers 0, 3 for a failed read
// or 2 for a failed write; `written` = the bytes written.
template <class Read, class Write>
int writeStream(unsigned char *segment, const EXIF_GUID *classId, std::uint32_t size, int streamIndex, Read read,
                Write write, std::uint32_t &written) {
  written = 0;
  std::uint32_t done = 0;
  std::uint32_t streamOffset = 0;
  while (done < size) {
    const bool first = done == 0;
    unsigned char *data = segment + kHeadSize;
    std::uint32_t room = kMaxSegmentSize - kHeadSize;
    if (first && classId != nullptr) {
      writeStreamHeader(data, *classId);
      data += kStreamHeaderSize;
      room -= kStreamHeaderSize;
    }
    const std::uint32_t piece = size - done < room ? size - done : room;
    if (!read(data, piece)) return 3;
    const int segmentSize = static_cast<int>(data + piece - segment);
    writeStreamDataHead(segment, segmentSize, streamIndex, streamOffset);
    if (!write(segment, segmentSize)) return 2;
    written += static_cast<std::uint32_t>(segmentSize);
    done += piece;
    streamOffset += static_cast<std::uint32_t>(segmentSize - kHeadSize);
  }
  return 0;
}

}  // namespace exif_fpxr
