#include "PmtNifExifFile.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "ExifTagEntry.h"
#include "NIFExif.h"

namespace pmt_nif_exif_file {

// The library's value buffer, released however the call ends.
struct HeldValue {
  void *value = nullptr;
  ~HeldValue() { ExifTagEntry::releaseValue(value); }
};

// The values of a tag in the machine form the library keeps them in: one
// byte for types 1, 2, 6 and 7, two for 3 and 8, eight for 12 and four for
// the rest (rationals as floats).
PmtStoredValues valuesOf(std::uint16_t type, const void *value, std::uint32_t count) {
  if (value == nullptr) count = 0;
  switch (type) {
    case 1: case 2: case 7: return PmtStoredValues::ofNumbers(static_cast<const unsigned char *>(value), count);
    case 6: return PmtStoredValues::ofNumbers(static_cast<const signed char *>(value), count);
    case 3: return PmtStoredValues::ofNumbers(static_cast<const std::uint16_t *>(value), count);
    case 8: return PmtStoredValues::ofNumbers(static_cast<const std::int16_t *>(value), count);
    case 4: return PmtStoredValues::ofNumbers(static_cast<const std::uint32_t *>(value), count);
    case 9: return PmtStoredValues::ofNumbers(static_cast<const std::int32_t *>(value), count);
    case 12: return PmtStoredValues::ofNumbers(static_cast<const double *>(value), count);
    default: return PmtStoredValues::ofNumbers(static_cast<const float *>(value), count);
  }
}

template <class E>
void fill(unsigned char *buffer, const PmtStoredValues &values, std::uint32_t count) {
  const std::vector<E> elements = values.as<E>();
  const std::size_t n = std::min<std::size_t>(elements.size(), count);
  if (n != 0) std::memcpy(buffer, elements.data(), n * sizeof(E));
}

// A buffer of `count` values of the entry's type; what the values do not
// cover stays zero, so a short text still ends in NUL.
bool bufferOf(const PmtExifTagEntry &entry, unsigned char *&buffer) {
  std::size_t bytes = 0;
  if (!ExifTagEntry::valueBufferSize(entry.type, entry.count, bytes)) return false;
  buffer = ExifTagEntry::allocateValue(bytes);
  if (buffer == nullptr) return false;
  if (bytes != 0) std::memset(buffer, 0, bytes);
  if (entry.values.isText()) {
    std::memcpy(buffer, entry.values.text().data(), std::min(bytes, entry.values.text().size()));
    return true;
  }
  switch (entry.type) {
    case 1: case 2: case 7: fill<unsigned char>(buffer, entry.values, entry.count); break;
    case 6: fill<signed char>(buffer, entry.values, entry.count); break;
    case 3: fill<std::uint16_t>(buffer, entry.values, entry.count); break;
    case 8: fill<std::int16_t>(buffer, entry.values, entry.count); break;
    case 4: fill<std::uint32_t>(buffer, entry.values, entry.count); break;
    case 9: fill<std::int32_t>(buffer, entry.values, entry.count); break;
    case 12: fill<double>(buffer, entry.values, entry.count); break;
    default: fill<float>(buffer, entry.values, entry.count); break;
  }
  return true;
}

}  // namespace pmt_nif_exif_file

std::int32_t PmtNifExifFile::getTag(std::int32_t location, std::uint32_t tag, PmtExifTagEntry &entry) {
  // Tag numbers are 16 bits in the file: a wider one names no tag.
  if (tag > 0xFFFF) return kNifNotAvailable;
  ExifTagEntry found;
  const int status = NIFEXIF_GetTag(mHandle, location, static_cast<int>(tag), &found);
  pmt_nif_exif_file::HeldValue held{status == kNifOk ? found.value : nullptr};
  if (status != kNifOk) return status;
  entry.tag = found.tag;
  entry.type = found.type;
  entry.count = found.count;
  entry.location = location;
  entry.values = pmt_nif_exif_file::valuesOf(found.type, found.value, found.count);
  return kNifOk;
}

std::int32_t PmtNifExifFile::setTag(const PmtExifTagEntry &entry) {
  unsigned char *buffer = nullptr;
  if (!pmt_nif_exif_file::bufferOf(entry, buffer)) return kNifFailed;
  pmt_nif_exif_file::HeldValue held{buffer};
  ExifTagEntry written;
  written.tag = entry.tag;
  written.type = entry.type;
  written.count = entry.count;
  written.location = static_cast<ExifTagLocation>(entry.location);
  written.operation = entry.writeMode;
  written.value = buffer;
  // The library's one-tag setter; it copies the values.
  return NIFEXIF_ReadTagList(mHandle, &written);
}

std::int32_t PmtNifExifFile::hasAudio(bool &present) { return NIFEXIF_HasAudio(mHandle, &present); }

std::int32_t PmtNifExifFile::getAudioSize(std::int32_t &size) {
  int got = 0;
  const int status = NIFEXIF_GetAudioSize(mHandle, &got);
  size = got;
  return status;
}

std::int32_t PmtNifExifFile::readAudio(unsigned char *buffer, std::int32_t length, std::int32_t &done) {
  int got = 0;
  const int status = NIFEXIF_ReadAudio(mHandle, buffer, length, &got);
  done = got;
  return status;
}

std::int32_t PmtNifExifFile::writeAudio(const unsigned char *data, std::int32_t length, std::int32_t &done) {
  int got = 0;
  // The library's signature is not const-qualified; it only reads the bytes.
  const int status = NIFEXIF_WriteAudio(mHandle, const_cast<unsigned char *>(data), length, &got);
  done = got;
  return status;
}

std::int32_t PmtNifExifFile::getQuantTables(std::array<std::vector<std::uint16_t>, 4> &tables) {
  std::uint16_t *made[4] = {};
  const int status = NIFEXIF_GetQuantTables(mHandle, &made[0], &made[1], &made[2], &made[3]);
  for (std::size_t i = 0; i < 4; ++i) {
    const std::unique_ptr<std::uint16_t[]> owned(made[i]);
    tables[i] = owned == nullptr || status != kNifOk ? std::vector<std::uint16_t>()
                                                     : std::vector<std::uint16_t>(owned.get(), owned.get() + 65);
  }
  return status;
}
