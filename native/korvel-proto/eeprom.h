// A copy of a film scanner's EEPROM, kept as an archive folder of four
// section files, and its decoding into the unit's calibration record.
//
// Each of the two sections (A: scanner type and colour coefficients, B: a
// few more fields) is stored twice, as a primary and a backup copy. A copy
// counts only when its length and CRC-32 check out; the decoder picks a copy
// per section and says in its warnings why.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace korvel {

inline constexpr std::size_t kSectionALength = 398;
inline constexpr std::size_t kSectionBLength = 36;

using SectionFile = std::optional<std::vector<std::uint8_t>>;  // absent when missing or unreadable

// The four files in the order A primary, A backup, B primary, B backup.
struct EepromArchive {
  SectionFile a_primary, a_backup, b_primary, b_backup;
};

enum class EepromCopy { none, primary, backup };

struct EepromRecord {
  std::vector<std::string> warnings;
  std::array<float, 30> coefficients1{};  // three rows of ten: the unit's colour polynomial
  std::array<float, 30> coefficients2{};
  std::uint32_t scanner_type = 0;
  std::uint32_t a8 = 0;
  std::uint32_t a16 = 0;
  std::array<std::uint16_t, 9> a20_to_a36{};  // the fields at offsets 20, 22, ..., 36
  std::array<std::uint16_t, 12> b8_to_b30{};  // the fields at offsets 8, 10, ..., 30
  std::uint32_t b32 = 0;
  std::optional<bool> a_copies_equal;  // undecided without two copies of the section's length
  std::optional<bool> b_copies_equal;
  EepromCopy a_chosen = EepromCopy::none;
  EepromCopy b_chosen = EepromCopy::none;
  bool usable = false;
};

// The file name of a section copy: "eeprom_0x52_sectionA_primary.bin", ...
std::string eeprom_section_file_name(char section, EepromCopy copy);

// Reads the four files of an archive folder. Never fails: a file that is
// missing or cannot be read is absent.
EepromArchive read_eeprom_archive(const std::filesystem::path &folder);

// The standard CRC-32 (zlib, ISO-HDLC).
std::uint32_t eeprom_crc32(const std::uint8_t *bytes, std::size_t size);

// Whether a copy is present, exactly `length` bytes long, says so in its
// first word and carries the CRC-32 of its bytes from offset 8 in its second.
bool eeprom_copy_valid(const SectionFile &copy, std::size_t length);

// Checks the copies, chooses one per section and decodes the fields. Never
// fails.
EepromRecord eeprom_decode_sections(const EepromArchive &archive);

}  // namespace korvel
