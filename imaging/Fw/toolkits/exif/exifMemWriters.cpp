/*
 * Stores integers, class IDs and text byte by byte through shifts, so the result is the same on
 * any host byte order. Nothing checks for room: the caller must provide it.
 */
#include "exifMemWriters.h"

#include <cstring>

void MemWriteJPEGWord(unsigned char *p, unsigned v) {
  p[0] = static_cast<unsigned char>(v >> 8);
  p[1] = static_cast<unsigned char>(v);
}

void MemWriteJPEGDWord(unsigned char *p, std::uint32_t v) {
  // High half first: 0x12345678 becomes 12 34 56 78, where the little-endian form gives 78 56 34
  // 12.
  MemWriteJPEGWord(p, v >> 16);
  MemWriteJPEGWord(p + 2, v & 0xFFFFu);
}

void MemWriteLittleEndianWord(unsigned char *p, unsigned v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}

void MemWriteLittleEndianDWord(unsigned char *p, std::uint32_t v) {
  MemWriteLittleEndianWord(p, v & 0xFFFFu);
  MemWriteLittleEndianWord(p + 2, v >> 16);
}

void MemWriteByte(unsigned char *p, unsigned v) { p[0] = static_cast<unsigned char>(v); }

unsigned char *MemWriteLittleEndianCLSID(unsigned char *p, const EXIF_GUID &guid) {
  MemWriteLittleEndianDWord(p, guid.data1);
  MemWriteLittleEndianWord(p + 4, guid.data2);
  MemWriteLittleEndianWord(p + 6, guid.data3);
  std::memcpy(p + 8, guid.data4, 8);
  return p + 16;
}

int MemWriteLittleEndianWSTR(unsigned char *p, const char *s) {
  int written = 0;
  // The cast stops sign extension: byte E9 becomes E9 00, not E9 FF.
  for (; *s != '\0'; ++s, written += 2) MemWriteLittleEndianWord(p + written, static_cast<unsigned char>(*s));
  MemWriteLittleEndianWord(p + written, 0);
  return written + 2;
}
