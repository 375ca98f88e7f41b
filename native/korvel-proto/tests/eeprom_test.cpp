/*
 * Builds section images in memory with known values in each field, damages some of them, and
 * checks which copy the decoder picks, what it warns and what it reads. The put functions write a
 * field without touching the checksum, and seal then makes the section valid again, so a test
 * decides whether a change is caught by the copy check or reaches the decoding. One test goes
 * through real files, to cover names, folders and special files.
 */
#include "eeprom.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <bit>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Writes least significant byte first, as the decoder reads. A section changed this way after
// sealing no longer matches its CRC, unless the change is in the header.
void put32(std::vector<std::uint8_t> &b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void put16(std::vector<std::uint8_t> &b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// Length word and CRC-32 (from zlib, independently of the decoder) over bytes 8...
void seal(std::vector<std::uint8_t> &b) {
  // Neither header word is among the bytes the CRC covers, so the two writes can come in either
  // order and a section can be sealed again after any change.
  put32(b, 0, static_cast<std::uint32_t>(b.size()));
  put32(b, 4, static_cast<std::uint32_t>(crc32(0L, b.data() + 8, static_cast<uInt>(b.size() - 8))));
}

// Neighbouring fields hold different values, so a decoder that slips by one field is noticed. With
// base 1 the first matrix runs from 1 to 8.25 and the second from -1 to -30, all exact in a float,
// which lets the tests compare with EXPECT_EQ.
std::vector<std::uint8_t> section_a(std::uint32_t type, float coefficient_base = 1.0f) {
  std::vector<std::uint8_t> b(kSectionALength, 0);
  put32(b, 8, 0xA8A8A8A8);
  put32(b, 12, type);
  put32(b, 16, 16);
  for (int i = 0; i < 9; ++i) put16(b, 20 + 2 * i, static_cast<std::uint16_t>(2000 + i));
  for (int i = 0; i < 30; ++i) {
    put32(b, 38 + 4 * i, std::bit_cast<std::uint32_t>(coefficient_base + i * 0.25f));
    put32(b, 158 + 4 * i, std::bit_cast<std::uint32_t>(-coefficient_base - i));
  }
  // Gives the tail that the decoder does not read values other than zero, though it still counts
  // for the CRC. Byte 278 becomes 22, as the cast keeps the low eight bits.
  for (std::size_t i = 278; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(i);
  seal(b);
  return b;
}

// Another first value makes a section that is just as valid but differs from the default one.
std::vector<std::uint8_t> section_b(std::uint16_t first = 800) {
  std::vector<std::uint8_t> b(kSectionBLength, 0);
  for (int i = 0; i < 12; ++i) put16(b, 8 + 2 * i, static_cast<std::uint16_t>(first + i));
  put32(b, 32, 0xB32B32);
  seal(b);
  return b;
}

EepromArchive good_archive(std::uint32_t type = 1350) {
  return {section_a(type), section_a(type), section_b(), section_b()};
}

TEST(Eeprom, AllCopiesValidAndEqual) {
  for (std::uint32_t type : {1350u, 1351u}) {
    EepromRecord r = eeprom_decode_sections(good_archive(type));
    // Two equal valid copies are the one case of copy choice that adds no warning.
    EXPECT_TRUE(r.warnings.empty());
    EXPECT_TRUE(r.usable);
    EXPECT_EQ(r.a_chosen, EepromCopy::primary);
    EXPECT_EQ(r.b_chosen, EepromCopy::primary);
    EXPECT_EQ(r.a_copies_equal, true);
    EXPECT_EQ(r.b_copies_equal, true);
    EXPECT_EQ(r.scanner_type, type);
    EXPECT_EQ(r.a8, 0xA8A8A8A8u);
    EXPECT_EQ(r.a16, 16u);
    EXPECT_EQ(r.a20_to_a36[0], 2000);
    EXPECT_EQ(r.a20_to_a36[8], 2008);
    EXPECT_EQ(r.coefficients1[0], 1.0f);
    EXPECT_EQ(r.coefficients1[29], 1.0f + 29 * 0.25f);
    EXPECT_EQ(r.coefficients2[29], -30.0f);
    EXPECT_EQ(r.b8_to_b30[0], 800);
    EXPECT_EQ(r.b8_to_b30[11], 811);
    EXPECT_EQ(r.b32, 0xB32B32u);
  }
}

TEST(Eeprom, CopyChoiceAndWarnings) {
  auto flipped = section_a(1350);
  // Byte 100 lies within the first matrix, so the size and the length word still fit and only the
  // CRC gives the change away.
  flipped[100] ^= 0x01;
  auto long_file = section_a(1350);
  long_file.resize(400);  // the first word still says 398
  auto wrong_length_word = section_a(1350);
  // The CRC starts at offset 8 and stays right, so this copy fails on its length word alone.
  put32(wrong_length_word, 0, 399);
  // Valid in itself, with its own type and coefficients, so that the values read tell which copy
  // they came from.
  auto other = section_a(1351, 5.0f);

  // The warnings are compared as a whole list, order included: section A's choice, then section
  // B's, then what the decoding of A found. a_equal is empty where a copy is missing or has the
  // wrong size.
  struct Case {
    const char *name;
    EepromArchive archive;
    std::vector<std::string> warnings;
    EepromCopy a_chosen;
    std::optional<bool> a_equal;
    bool usable;
    std::uint32_t type;
  } cases[] = {
      {"flipped primary", {flipped, section_a(1350), section_b(), section_b()},
       {"section A: primary invalid, backup selected"}, EepromCopy::backup, false, true, 1350},
      {"400-byte primary", {long_file, section_a(1350), section_b(), section_b()},
       {"section A: primary invalid, backup selected"}, EepromCopy::backup, std::nullopt, true, 1350},
      {"length word 399", {wrong_length_word, section_a(1350), section_b(), section_b()},
       {"section A: primary invalid, backup selected"}, EepromCopy::backup, false, true, 1350},
      {"bad backup", {section_a(1350), flipped, section_b(), section_b()},
       {"section A: backup invalid, primary selected"}, EepromCopy::primary, false, true, 1350},
      {"missing backup", {section_a(1350), std::nullopt, section_b(), section_b()},
       {"section A: backup invalid, primary selected"}, EepromCopy::primary, std::nullopt, true, 1350},
      {"valid but different", {other, section_a(1350), section_b(), section_b()},
       {"section A: valid copies differ, primary selected"}, EepromCopy::primary, false, true, 1351},
      {"no section B", {section_a(1350), section_a(1350), std::nullopt, std::nullopt},
       {"section B: neither copy validates"}, EepromCopy::primary, true, false, 1350},
      {"unknown type", good_archive(1352), {"unknown scanner type 1352"}, EepromCopy::primary, true, false, 1352},
      {"nothing", {}, {"section A: neither copy validates", "section B: neither copy validates"},
       EepromCopy::none, std::nullopt, false, 0},
      {"warnings in check order", {section_a(7), flipped, std::nullopt, section_b()},
       {"section A: backup invalid, primary selected", "section B: primary invalid, backup selected",
        "unknown scanner type 7"},
       EepromCopy::primary, false, false, 7},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EepromRecord r = eeprom_decode_sections(c.archive);
    EXPECT_EQ(r.warnings, c.warnings);
    EXPECT_EQ(r.a_chosen, c.a_chosen);
    EXPECT_EQ(r.a_copies_equal, c.a_equal);
    EXPECT_EQ(r.usable, c.usable);
    EXPECT_EQ(r.scanner_type, c.type);
  }
  // The differing copies: the primary's values are the ones read.
  EXPECT_EQ(eeprom_decode_sections({other, section_a(1350), section_b(), section_b()}).coefficients1[0], 5.0f);
}

TEST(Eeprom, SectionWithoutAValidCopyReadsAsZero) {
  // Section B is decoded although the record can't be used, and the lack of section A brings only
  // its own warning, not one about scanner type 0.
  EepromRecord r = eeprom_decode_sections({std::nullopt, std::nullopt, section_b(), section_b(900)});
  EXPECT_FALSE(r.usable);
  EXPECT_EQ(r.b_copies_equal, false);
  EXPECT_EQ(r.warnings, (std::vector<std::string>{"section A: neither copy validates",
                                                  "section B: valid copies differ, primary selected"}));
  EXPECT_EQ(r.scanner_type, 0u);
  EXPECT_EQ(r.coefficients1[3], 0.0f);
  EXPECT_EQ(r.b8_to_b30[0], 800);
}

TEST(Eeprom, NonFiniteCoefficients) {
  // Offset 66 is in the middle of the first matrix and 274 is the very last value of the second,
  // so a check that skips a matrix or stops one short fails here.
  for (std::size_t offset : {38 + 4 * 7, 158 + 4 * 29}) {
    for (float bad : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
      auto a = section_a(1350);
      put32(a, offset, std::bit_cast<std::uint32_t>(bad));
      // Without a new seal the CRC would reject both copies, and the finiteness check would never
      // see the value.
      seal(a);
      EepromRecord r = eeprom_decode_sections({a, a, section_b(), section_b()});
      EXPECT_EQ(r.warnings, std::vector<std::string>{"nonfinite matrix coefficients"}) << offset;
      EXPECT_FALSE(r.usable);
    }
  }
}

TEST(Eeprom, Crc32IsTheStandardOne) {
  const char *text = "123456789";
  // The nine digits are the usual check input for this CRC. Zero bytes must give 0 even from a
  // null pointer.
  EXPECT_EQ(eeprom_crc32(reinterpret_cast<const std::uint8_t *>(text), 9), 0xCBF43926u);
  EXPECT_EQ(eeprom_crc32(nullptr, 0), 0u);
}

TEST(Eeprom, ReadsTheArchiveFolder) {
  TempDir dir;
  auto a = section_a(1351);
  auto b = section_b();
  dir.write("eeprom_0x52_sectionA_primary.bin", std::string(a.begin(), a.end()));
  dir.write("eeprom_0x52_sectionB_backup.bin", std::string(b.begin(), b.end()));
  fs::create_directory(dir / "eeprom_0x52_sectionA_backup.bin");  // unreadable as a file
  // Opening a FIFO for reading normally waits for a writer, so a reader that tried it would hang
  // this test instead of failing it.
  ASSERT_EQ(mkfifo((dir / "eeprom_0x52_sectionB_primary.bin").c_str(), 0600), 0);  // never written to
  EXPECT_EQ(eeprom_section_file_name('B', EepromCopy::backup), "eeprom_0x52_sectionB_backup.bin");

  // Each section has one good file, A in the primary place and B in the backup place, so both
  // choices are made from one folder.
  EepromArchive archive = read_eeprom_archive(dir.path());
  EXPECT_EQ(archive.a_primary, a);
  EXPECT_FALSE(archive.a_backup);
  EXPECT_FALSE(archive.b_primary);
  EXPECT_EQ(archive.b_backup, b);
  EepromRecord r = eeprom_decode_sections(archive);
  EXPECT_TRUE(r.usable);
  EXPECT_EQ(r.b_chosen, EepromCopy::backup);
  EXPECT_EQ(r.warnings, (std::vector<std::string>{"section A: backup invalid, primary selected",
                                                  "section B: primary invalid, backup selected"}));

  // A folder that isn't there reads as four absent copies.
  EepromArchive none = read_eeprom_archive(dir / "missing");
  EXPECT_FALSE(none.a_primary || none.a_backup || none.b_primary || none.b_backup);
}

}  // namespace
}  // namespace korvel
