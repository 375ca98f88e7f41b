/*
 * Fills in the fixed leading bytes of FlashPix APP2 segments and streams, in buffers the caller
 * owns and has sized; the stream-data head is the general head with a stream index and offset
 * added behind it.
 */
#include "ExifFpxrSegment.h"

#include <cstring>

#include "exifMemWriters.h"

namespace exif_fpxr {

void writeHead(unsigned char *segment, int segmentSize, int type) {
  segment[0] = 0xFF;
  segment[1] = 0xE2;
  // The length word counts itself but not the two marker bytes, so a segment of 65280 bytes stores
  // 65278.
  MemWriteJPEGWord(segment + 2, static_cast<unsigned>(segmentSize - 2));
  std::memcpy(segment + 4, "FPXR", 5);
  segment[9] = 0;
  segment[10] = static_cast<unsigned char>(type);
}

void writeStreamDataHead(unsigned char *segment, int segmentSize, int streamIndex, std::uint32_t offset) {
  writeHead(segment, segmentSize, kStreamDataType);
  MemWriteJPEGWord(segment + 11, static_cast<unsigned>(streamIndex));
  MemWriteJPEGDWord(segment + 13, offset);
}

void writeStreamHeader(unsigned char *p, const EXIF_GUID &classId) {
  p[0] = 0xFE;
  p[1] = 0xFF;
  p[2] = 0;
  p[3] = 0;
  const unsigned char osVersion[4] = {0x00, 0x04, 0x02, 0x00};
  std::memcpy(p + 4, osVersion, 4);
  MemWriteLittleEndianCLSID(p + 8, classId);
  MemWriteLittleEndianDWord(p + 24, 1);
}

}  // namespace exif_fpxr
