// Writes and reads one serialized FlashPix property set (one section,
// little-endian) in a byte buffer the caller owns. The writer lays down the
// set header, a table of identifier/offset pairs and typed values; the
// reader looks values up by identifier and walks the properties of one
// extension. Every read stays inside the stream: the section size the
// stream declares, or the caller's buffer size when that is smaller.
#pragma once

#include <cstdint>

#include "ExifGuid.h"

class ExifSSPropertySetHandler {
 public:
  // The first 56 bytes: header, one section, its size and property count.
  static constexpr int kHeaderSize = 56;
  // Offsets in the identifier table are counted from this byte.
  static constexpr int kSectionStart = 48;
  // The identifier of the vector of used extension numbers.
  static constexpr int kExtensionNumbersId = 0x10000000;
  // Extension names are read up to this many characters.
  static constexpr int kMaxExtensionName = 128;

  // Writing.
  void WOpenEntryMap(unsigned char *buf, int n, const EXIF_GUID &classId, const EXIF_GUID &formatId);
  void WPropertyID(int id);
  unsigned char *WBeginPropertyBytes(int id);
  void WEndPropertyBytes(int n);
  void WType(int v);
  void WParam4(int v);
  void WParam2(int v);
  void WParamR4(float v);
  void WVectParam2(int n, const unsigned short *v);
  void WParamCLSID(const EXIF_GUID &g);
  void WParamWSTR(const unsigned char *s);
  void WCloseEntryMap();

  // Reading. The one-argument form trusts the section size the stream
  // declares; the bounded form also keeps inside `size` bytes and answers
  // false (leaving the handler empty, n = 0) when even the header or the
  // identifier table does not fit.
  void ROpenEntryMap(unsigned char *buf, int &n);
  bool ROpenEntryMap(unsigned char *buf, int size, int &n);
  // 0 when absent (or pointing outside the stream).
  int RGetValueOffset(int id);
  // The value's type word; null when absent or outside the stream.
  unsigned char *RGetValueBufPtr(int id);
  // Bytes of the stream from `p` to its end; 0 for a pointer outside it.
  int RBytesFrom(const unsigned char *p) const;
  // 0 without the vector.
  int RGetNumberOfExtension();
  // Element `i` (element 0 for i below 1); 0 when absent.
  int RGetExtensionNumber(int i);
  int RGetNumOfPropertysFromExtNum(int e);
  // -1 when the extension has no persistence property.
  int RGetPersistence(int e);
  void RBeginGetPropertyBytes(int e);
  // Positions `readCursor` on the first pair of the table, whatever its id.
  void RRewindProperties() { readCursor = buf == nullptr ? nullptr : buf + kHeaderSize; }
  // Null (and `id` = 0) once past the table or for a value outside the stream.
  unsigned char *RGetPropertyBytes(int unused, int &id);
  // `out` holds at least 129 bytes; an empty name when absent.
  void RGetExtensionName(int e, char *out);

  unsigned char *getBuf() const { return buf; }
  int getLength() const { return length; }
  int getCount() const { return count; }

 private:
  // Writes two zero bytes when `cur` is not 4-aligned from `buf`.
  void pad();
  void writePair(int id);
  std::uint32_t readDWord(const unsigned char *p) const;
  // A pointer to `n` readable bytes at `offset` from `buf`, or null.
  const unsigned char *at(std::int64_t offset, std::int64_t n) const;
  // The pair at `pair`'s value pointer, checked; null outside the stream.
  unsigned char *valueOfPair(const unsigned char *pair) const;
  const unsigned char *tableEnd() const { return buf + kHeaderSize + 8 * static_cast<std::int64_t>(count); }

  unsigned char *buf = nullptr;
  unsigned char *cur = nullptr;
  std::int32_t count = 0;
  unsigned char *readCursor = nullptr;
  std::int32_t length = 0;
  // Readable bytes of the stream from `buf`.
  std::int64_t limit = 0;
};
