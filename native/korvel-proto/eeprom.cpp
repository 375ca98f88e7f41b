/*
 * Loads the section files into memory, picks one copy per section and decodes that copy into a
 * record. Once the files are read, the work is done on bytes alone, so an archive built in memory
 * decodes just as one from a folder does. The length and CRC check comes before any field is read,
 * and it is what keeps the fixed offsets of the field readers inside the buffer. Problems end as
 * absent copies, warnings and a cleared usable flag, and the fields of a section without a valid
 * copy stay at zero.
 */
#include "eeprom.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "failure.h"
#include "regular_file.h"

namespace korvel {
namespace {

// No archive file is anywhere near this long; reading stops here so that a
// wrong file of any size costs nothing. A longer file still counts as
// present (and fails its length check).
constexpr std::size_t kReadLimit = 1 << 20;

// Only a regular file is read: a FIFO or a device in a section file's place
// is an absent copy, as a folder or a file that cannot be read is.
SectionFile read_section_file(const std::filesystem::path &path) {
  try {
    return read_regular_file(path, kReadLimit);
  } catch (const Failure &) {
    return std::nullopt;
  }
}

// Least significant byte first, put together byte by byte, so neither the host's byte order nor an
// offset that is no multiple of four matters. The bytes 46 05 00 00 give 0x546, which is 1350.
// Nothing here checks the range: the caller must have checked the section's length.
std::uint32_t u32_at(const std::vector<std::uint8_t> &b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::uint16_t u16_at(const std::vector<std::uint8_t> &b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

// The bits are taken as they stand, so an infinity or a NaN comes through unchanged and is left
// for eeprom_decode_sections to find.
float f32_at(const std::vector<std::uint8_t> &b, std::size_t at) { return std::bit_cast<float>(u32_at(b, at)); }

// Only primary and backup have names; none would come out as "backup", so it must not be passed.
const char *copy_name(EepromCopy copy) { return copy == EepromCopy::primary ? "primary" : "backup"; }

// Chooses the copy of one section and adds the warning that explains the
// choice.
EepromCopy choose_copy(char section, const SectionFile &primary, const SectionFile &backup, std::size_t length,
                       std::optional<bool> &copies_equal, std::vector<std::string> &warnings) {
  copies_equal.reset();
  // Equality is decided by size alone, before validity: a damaged copy of the right length
  // compares as different, while a missing or wrongly sized one leaves the answer open.
  if (primary && backup && primary->size() == length && backup->size() == length)
    copies_equal = *primary == *backup;

  const std::string prefix = std::string("section ") + section + ": ";
  const bool primary_valid = eeprom_copy_valid(primary, length);
  const bool backup_valid = eeprom_copy_valid(backup, length);
  if (primary_valid && backup_valid) {
    // Two valid copies both have the section's length, so the optional is set here and false
    // really means different bytes.
    if (copies_equal == false) warnings.push_back(prefix + "valid copies differ, primary selected");
    return EepromCopy::primary;
  }
  if (primary_valid) {
    warnings.push_back(prefix + "backup invalid, primary selected");
    return EepromCopy::primary;
  }
  if (backup_valid) {
    warnings.push_back(prefix + "primary invalid, backup selected");
    return EepromCopy::backup;
  }
  warnings.push_back(prefix + "neither copy validates");
  return EepromCopy::none;
}

void read_section_a(const std::vector<std::uint8_t> &a, EepromRecord &record) {
  record.a8 = u32_at(a, 8);
  record.scanner_type = u32_at(a, 12);
  record.a16 = u32_at(a, 16);
  // Nine half words fill bytes 20 to 37. The two matrices follow at 38 and 158, 120 bytes each,
  // and end at 278; the rest of the section counts for the CRC but is not decoded.
  for (std::size_t i = 0; i < record.a20_to_a36.size(); ++i) record.a20_to_a36[i] = u16_at(a, 20 + 2 * i);
  for (std::size_t i = 0; i < 30; ++i) {
    record.coefficients1[i] = f32_at(a, 38 + 4 * i);
    record.coefficients2[i] = f32_at(a, 158 + 4 * i);
  }
}

void read_section_b(const std::vector<std::uint8_t> &b, EepromRecord &record) {
  for (std::size_t i = 0; i < record.b8_to_b30.size(); ++i) record.b8_to_b30[i] = u16_at(b, 8 + 2 * i);
  record.b32 = u32_at(b, 32);
}

}  // namespace

std::string eeprom_section_file_name(char section, EepromCopy copy) {
  return std::string("eeprom_0x52_section") + section + "_" + copy_name(copy) + ".bin";
}

EepromArchive read_eeprom_archive(const std::filesystem::path &folder) {
  return EepromArchive{
      read_section_file(folder / eeprom_section_file_name('A', EepromCopy::primary)),
      read_section_file(folder / eeprom_section_file_name('A', EepromCopy::backup)),
      read_section_file(folder / eeprom_section_file_name('B', EepromCopy::primary)),
      read_section_file(folder / eeprom_section_file_name('B', EepromCopy::backup)),
  };
}

std::uint32_t eeprom_crc32(const std::uint8_t *bytes, std::size_t size) {
  // This call yields zlib's starting value, which is also the result for zero bytes, as the loop
  // then never touches the pointer.
  uLong crc = crc32(0L, Z_NULL, 0);
  while (size > 0) {
    // zlib counts in uInt, which can be narrower than size_t. Feeding each result into the next
    // call gives the same CRC as one pass over all the bytes.
    const auto chunk = static_cast<uInt>(std::min<std::size_t>(size, 1u << 30));
    crc = crc32(crc, bytes, chunk);
    bytes += chunk;
    size -= chunk;
  }
  return static_cast<std::uint32_t>(crc);
}

bool eeprom_copy_valid(const SectionFile &copy, std::size_t length) {
  // The last test keeps both header words inside the copy and stops length - 8 from wrapping
  // round.
  if (!copy || copy->size() != length || length < 8) return false;
  return u32_at(*copy, 0) == length && u32_at(*copy, 4) == eeprom_crc32(copy->data() + 8, length - 8);
}

EepromRecord eeprom_decode_sections(const EepromArchive &archive) {
  EepromRecord record;
  record.a_chosen = choose_copy('A', archive.a_primary, archive.a_backup, kSectionALength, record.a_copies_equal,
                                record.warnings);
  record.b_chosen = choose_copy('B', archive.b_primary, archive.b_backup, kSectionBLength, record.b_copies_equal,
                                record.warnings);

  if (record.a_chosen != EepromCopy::none) {
    const auto &a = record.a_chosen == EepromCopy::primary ? *archive.a_primary : *archive.a_backup;
    read_section_a(a, record);
    // Later checks can only take usable away. Without a valid section A this block is skipped, so
    // the default false stands and type 0 draws no warning of its own.
    record.usable = (record.scanner_type == 1350 || record.scanner_type == 1351) &&
                    record.b_chosen != EepromCopy::none;
    if (record.scanner_type != 1350 && record.scanner_type != 1351) {
      record.warnings.push_back("unknown scanner type " + std::to_string(record.scanner_type));
      record.usable = false;
    }
    // Both matrices are checked to the end, but a bad one adds a single warning, and the decoded
    // values stay in the record.
    bool finite = true;
    for (std::size_t i = 0; i < 30; ++i)
      finite = finite && std::isfinite(record.coefficients1[i]) && std::isfinite(record.coefficients2[i]);
    if (!finite) {
      record.warnings.push_back("nonfinite matrix coefficients");
      record.usable = false;
    }
  }
  if (record.b_chosen != EepromCopy::none) {
    const auto &b = record.b_chosen == EepromCopy::primary ? *archive.b_primary : *archive.b_backup;
    read_section_b(b, record);
  }
  return record;
}

}  // namespace korvel
