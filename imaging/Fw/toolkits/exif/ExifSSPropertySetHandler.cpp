#include "ExifSSPropertySetHandler.h"

#include <algorithm>
#include <cstring>

#include "exifMemWriters.h"

namespace exif_ss_property_set_handler {

constexpr unsigned char kOsVersion[4] = {0x00, 0x04, 0x02, 0x00};

// Extension e's property k: e in the high 16 bits, without overflow.
int propertyId(int e, int k) { return static_cast<int>(static_cast<std::uint32_t>(e) << 16 | static_cast<std::uint32_t>(k)); }

}  // namespace exif_ss_property_set_handler

void ExifSSPropertySetHandler::WOpenEntryMap(unsigned char *b, int n, const EXIF_GUID &classId,
                                             const EXIF_GUID &formatId) {
  buf = b;
  buf[0] = 0xFE;
  buf[1] = 0xFF;
  MemWriteLittleEndianWord(buf + 2, 0);
  std::memcpy(buf + 4, exif_ss_property_set_handler::kOsVersion, 4);
  MemWriteLittleEndianCLSID(buf + 8, classId);
  MemWriteLittleEndianDWord(buf + 24, 1);
  MemWriteLittleEndianCLSID(buf + 28, formatId);
  MemWriteLittleEndianDWord(buf + 44, kSectionStart);
  MemWriteLittleEndianDWord(buf + 48, 0);
  MemWriteLittleEndianDWord(buf + 52, static_cast<std::uint32_t>(n));
  count = 0;
  cur = buf + kHeaderSize + 8 * n;
  readCursor = nullptr;
  length = 0;
  limit = 0;
}

void ExifSSPropertySetHandler::writePair(int id) {
  unsigned char *pair = buf + kHeaderSize + 8 * count;
  MemWriteLittleEndianDWord(pair, static_cast<std::uint32_t>(id));
  MemWriteLittleEndianDWord(pair + 4, static_cast<std::uint32_t>(cur - buf - kSectionStart));
  ++count;
}

void ExifSSPropertySetHandler::WPropertyID(int id) { writePair(id); }

unsigned char *ExifSSPropertySetHandler::WBeginPropertyBytes(int id) {
  writePair(id);
  return cur;
}

void ExifSSPropertySetHandler::WEndPropertyBytes(int n) { cur += n; }

void ExifSSPropertySetHandler::WType(int v) { WParam4(v); }

void ExifSSPropertySetHandler::WParam4(int v) {
  MemWriteLittleEndianDWord(cur, static_cast<std::uint32_t>(v));
  cur += 4;
}

void ExifSSPropertySetHandler::pad() {
  if ((cur - buf) % 4 != 0) {
    cur[0] = 0;
    cur[1] = 0;
    cur += 2;
  }
}

void ExifSSPropertySetHandler::WParam2(int v) {
  MemWriteLittleEndianWord(cur, static_cast<unsigned>(v) & 0xFFFFu);
  cur += 2;
  pad();
}

void ExifSSPropertySetHandler::WParamR4(float v) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &v, 4);
  MemWriteLittleEndianDWord(cur, bits);
  cur += 4;
}

void ExifSSPropertySetHandler::WVectParam2(int n, const unsigned short *v) {
  WParam4(n);
  for (int i = 0; i < n; ++i, cur += 2) MemWriteLittleEndianWord(cur, v[i]);
  pad();
}

void ExifSSPropertySetHandler::WParamCLSID(const EXIF_GUID &g) { cur = MemWriteLittleEndianCLSID(cur, g); }

void ExifSSPropertySetHandler::WParamWSTR(const unsigned char *s) {
  const char *text = reinterpret_cast<const char *>(s);
  WParam4(static_cast<int>(std::strlen(text) + 1));
  cur += MemWriteLittleEndianWSTR(cur, text);
  pad();
}

void ExifSSPropertySetHandler::WCloseEntryMap() {
  length = static_cast<std::int32_t>(cur - buf);
  MemWriteLittleEndianDWord(buf + kSectionStart, static_cast<std::uint32_t>(length - kSectionStart));
}

std::uint32_t ExifSSPropertySetHandler::readDWord(const unsigned char *p) const {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void ExifSSPropertySetHandler::ROpenEntryMap(unsigned char *b, int &n) {
  // The stream's own word for its extent: the section ends where it says.
  const std::int64_t declared = static_cast<std::int64_t>(kSectionStart) + 4 +
                                static_cast<std::int64_t>(b[48] | b[49] << 8 | b[50] << 16) +
                                (static_cast<std::int64_t>(b[51]) << 24);
  ROpenEntryMap(b, static_cast<int>(std::min<std::int64_t>(declared, 0x7FFFFFFF)), n);
}

bool ExifSSPropertySetHandler::ROpenEntryMap(unsigned char *b, int size, int &n) {
  buf = b;
  count = 0;
  n = 0;
  length = 0;
  limit = 0;
  cur = b + kHeaderSize;
  readCursor = cur;
  if (size < kHeaderSize) return false;
  const std::int64_t section = kSectionStart + static_cast<std::int64_t>(readDWord(b + kSectionStart));
  limit = std::min<std::int64_t>(size, section);
  const std::uint32_t declaredCount = readDWord(b + 52);
  if (limit < kHeaderSize || declaredCount > static_cast<std::uint64_t>(limit - kHeaderSize) / 8) {
    limit = 0;
    return false;
  }
  count = static_cast<std::int32_t>(declaredCount);
  n = count;
  cur = const_cast<unsigned char *>(tableEnd());
  readCursor = cur;
  return true;
}

const unsigned char *ExifSSPropertySetHandler::at(std::int64_t offset, std::int64_t n) const {
  if (buf == nullptr || offset < 0 || n < 0 || offset > limit || n > limit - offset) return nullptr;
  return buf + offset;
}

int ExifSSPropertySetHandler::RBytesFrom(const unsigned char *p) const {
  if (buf == nullptr || p < buf || p - buf > limit) return 0;
  return static_cast<int>(limit - (p - buf));
}

unsigned char *ExifSSPropertySetHandler::valueOfPair(const unsigned char *pair) const {
  const std::int64_t offset = kSectionStart + static_cast<std::int64_t>(readDWord(pair + 4));
  return const_cast<unsigned char *>(at(offset, 4));
}

int ExifSSPropertySetHandler::RGetValueOffset(int id) {
  unsigned char *value = RGetValueBufPtr(id);
  return value == nullptr ? 0 : static_cast<int>(value - buf - kSectionStart);
}

unsigned char *ExifSSPropertySetHandler::RGetValueBufPtr(int id) {
  for (const unsigned char *pair = buf + kHeaderSize; buf != nullptr && pair < tableEnd(); pair += 8)
    if (readDWord(pair) == static_cast<std::uint32_t>(id)) return valueOfPair(pair);
  return nullptr;
}

int ExifSSPropertySetHandler::RGetNumberOfExtension() {
  const unsigned char *value = RGetValueBufPtr(kExtensionNumbersId);
  if (value == nullptr || at(value - buf + 4, 4) == nullptr) return 0;
  // Never more numbers than the stream can hold.
  const std::int64_t room = (limit - (value - buf) - 8) / 2;
  return static_cast<int>(std::min<std::int64_t>(readDWord(value + 4), room));
}

int ExifSSPropertySetHandler::RGetExtensionNumber(int i) {
  if (i < 1) i = 0;
  if (i >= RGetNumberOfExtension()) return 0;
  const unsigned char *element = RGetValueBufPtr(kExtensionNumbersId) + 8 + 2 * i;
  return element[0] | element[1] << 8;
}

int ExifSSPropertySetHandler::RGetNumOfPropertysFromExtNum(int e) {
  int n = 0;
  for (const unsigned char *pair = buf + kHeaderSize; buf != nullptr && pair < tableEnd(); pair += 8)
    if (static_cast<int>(readDWord(pair) >> 16) == e) ++n;
  return n;
}

int ExifSSPropertySetHandler::RGetPersistence(int e) {
  const unsigned char *value = RGetValueBufPtr(exif_ss_property_set_handler::propertyId(e, 3));
  if (value == nullptr || at(value - buf + 4, 2) == nullptr) return -1;
  return value[4] | value[5] << 8;
}

void ExifSSPropertySetHandler::RBeginGetPropertyBytes(int e) {
  readCursor = const_cast<unsigned char *>(tableEnd());
  for (const unsigned char *pair = buf + kHeaderSize; buf != nullptr && pair < tableEnd(); pair += 8)
    if (static_cast<int>(readDWord(pair) >> 16) == e) {
      readCursor = const_cast<unsigned char *>(pair);
      return;
    }
}

unsigned char *ExifSSPropertySetHandler::RGetPropertyBytes(int, int &id) {
  id = 0;
  if (buf == nullptr || readCursor == nullptr || readCursor >= tableEnd()) return nullptr;
  id = static_cast<int>(readDWord(readCursor));
  unsigned char *value = valueOfPair(readCursor);
  readCursor += 8;
  return value;
}

void ExifSSPropertySetHandler::RGetExtensionName(int e, char *out) {
  out[0] = '\0';
  const unsigned char *value = RGetValueBufPtr(exif_ss_property_set_handler::propertyId(e, 1));
  if (value == nullptr || at(value - buf + 4, 4) == nullptr) return;
  const std::int64_t available = (limit - (value - buf) - 8) / 2;
  const std::int64_t n =
      std::min<std::int64_t>({static_cast<std::int64_t>(readDWord(value + 4)), kMaxExtensionName, available});
  for (std::int64_t i = 0; i < n; ++i) out[i] = static_cast<char>(value[8 + 2 * i]);
  out[n] = '\0';
}
