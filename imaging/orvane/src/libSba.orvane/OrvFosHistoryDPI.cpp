/*
 * Keeps the entries of one source type as a cache item and converts them to and from a flat block
 * of bytes. The constructor looks the key up and, on a hit, has the cache fill the object; store
 * hands the object back under the same key. byteSize, copyToBytes and initializeFromBytes share
 * one layout, an 8-byte head and then 60 bytes per entry, and must be changed together.
 */
#include "OrvFosHistoryDPI.h"

#include <cstring>

#include "ImaCoreMisc.h"
#include "OrvCache.h"
#include "orvEngineState.h"
#include "orvNoError.h"

namespace orv_fos_history_dpi {

const char *const kOrvFosHistoryDPIFile = "src\\libSba.orvane\\OrvFosHistoryDPI";

}  // namespace orv_fos_history_dpi

using orv_fos_history_dpi::kOrvFosHistoryDPIFile;

std::string OrvFosHistoryDPI::keyOf(std::int32_t sourceType) {
  return "fos-history-srcType-" + std::to_string(sourceType) + ".dpi";
}

OrvFosHistoryDPI::OrvFosHistoryDPI(std::int32_t sourceType) : sourceType(sourceType) {
  const char *const function = "OrvFosHistoryDPI::OrvFosHistoryDPI";
  if (orvEngineCache == nullptr) {
    setStatus(OrvError::create(8, function, "Orvane cache does not exist.", kOrvFosHistoryDPIFile, __LINE__));
    return;
  }
  const std::string key = keyOf(sourceType);
  OrvCacheToken token = OrvInvalidToken;
  if (OrvErrorPtr error = orvEngineCache->lookup(token, key); error != orvNoError) {
    setStatus(error);
    return;
  }
  // A lookup that succeeds but leaves the token invalid means there is no item yet: the entries
  // stay empty and the status is not touched, so the first order of a source type can start the
  // history.
  if (token != OrvInvalidToken) setStatus(orvEngineCache->getByKey(key, *this));
}

// The status is carried over explicitly, so a clone of a history that failed to load still reports
// that failure.
OrvFosHistoryDPI::OrvFosHistoryDPI(const OrvFosHistoryDPI &other)
    : OrvDPI(other), sourceType(other.sourceType), entries(other.entries) {
  setStatus(other.getError());
}

OrvFosHistoryDPI::~OrvFosHistoryDPI() = default;

// The pointer leads into the entries vector, so it holds until the vector grows or is replaced.
// Changes made through it reach the cache with the next store.
OrvFosHistory *OrvFosHistoryDPI::find(std::int16_t srcInfo1, std::int16_t srcInfo2, std::int16_t srcInfo3) {
  for (OrvFosHistory &entry : entries)
    if (entry.m_srcInfo1 == srcInfo1 && entry.m_srcInfo2 == srcInfo2 && entry.m_srcInfo3 == srcInfo3) return &entry;
  return nullptr;
}

OrvErrorPtr OrvFosHistoryDPI::store() {
  if (orvEngineCache == nullptr)
    return OrvError::create(8, "OrvFosHistoryDPI::store", "Orvane cache does not exist.", kOrvFosHistoryDPIFile,
                            __LINE__);
  OrvCacheToken token = OrvInvalidToken;
  return orvEngineCache->putByKey(token, keyOf(sourceType), *this);
}

std::ostream &OrvFosHistoryDPI::print(std::ostream &stream) {
  stream << "[OrvFosHistoryDPI] ";
  ImaCoreMisc::printAddress(stream, this);
  stream << " for sourceType " << sourceType << " with " << entries.size() << " entries.\n";
  for (const OrvFosHistory &entry : entries) entry.print(stream);
  return stream << "\n";
}

OrvDPI *OrvFosHistoryDPI::clone() { return new OrvFosHistoryDPI(*this); }

// No length is passed: the caller must provide byteSize() bytes. Two entries need 8 + 2 * 60 =
// 128.
OrvErrorPtr OrvFosHistoryDPI::copyToBytes(void *bytes) {
  if (bytes == nullptr)
    return OrvError::create(105, "OrvFosHistoryDPI::copyToBytes", "pBytes parameter is NULL", kOrvFosHistoryDPIFile,
                            __LINE__);
  auto *out = static_cast<std::uint8_t *>(bytes);
  const auto count = static_cast<std::int32_t>(entries.size());
  std::memcpy(out, &sourceType, 4);
  std::memcpy(out + 4, &count, 4);
  out += 8;
  for (const OrvFosHistory &entry : entries) {
    // Bytes 0 to 11 and 18 to 19 of an entry carry no field; clearing the entry first gives them a
    // fixed value instead of whatever the buffer held.
    std::memset(out, 0, kEntrySize);
    std::memcpy(out + 12, &entry.m_srcInfo1, 2);
    std::memcpy(out + 14, &entry.m_srcInfo2, 2);
    std::memcpy(out + 16, &entry.m_srcInfo3, 2);
    std::memcpy(out + 20, &entry.m_count, 4);
    std::memcpy(out + 24, &entry.m_fosResults, sizeof(SbaFOSResults));
    out += kEntrySize;
  }
  return orvNoError;
}

OrvErrorPtr OrvFosHistoryDPI::initializeFromBytes(const void *bytes) {
  const char *const function = "OrvFosHistoryDPI::initializeFromBytes";
  if (bytes == nullptr)
    return OrvError::create(105, function, "pBytes parameter is NULL", kOrvFosHistoryDPIFile, __LINE__);
  const auto *in = static_cast<const std::uint8_t *>(bytes);
  std::int32_t count = 0;
  // The source type in the block replaces the one the object was made with, and later decides the
  // key that store uses.
  std::memcpy(&sourceType, in, 4);
  std::memcpy(&count, in + 4, 4);
  if (count < 0)
    return OrvError::create(105, function, "The entry count is negative.", kOrvFosHistoryDPIFile, __LINE__);
  in += 8;
  for (std::int32_t k = 0; k < count; ++k, in += kEntrySize) {
    OrvFosHistory entry;
    // The offsets mirror copyToBytes. memcpy is used because the block need not be aligned for
    // 16-bit or 32-bit access.
    std::memcpy(&entry.m_srcInfo1, in + 12, 2);
    std::memcpy(&entry.m_srcInfo2, in + 14, 2);
    std::memcpy(&entry.m_srcInfo3, in + 16, 2);
    std::memcpy(&entry.m_count, in + 20, 4);
    std::memcpy(&entry.m_fosResults, in + 24, sizeof(SbaFOSResults));
    entries.push_back(entry);
  }
  return orvNoError;
}

std::uint32_t OrvFosHistoryDPI::byteSize() { return 8 + kEntrySize * static_cast<std::uint32_t>(entries.size()); }
