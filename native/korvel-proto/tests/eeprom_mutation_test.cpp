// The EEPROM archive as damaged or hostile input: seeded mutants of each
// section of a good archive, in both its copies, left as mutated (so that the length and
// CRC checks meet them) and sealed again (so that the decoding meets them),
// are read from the archive folder and decoded. Decoding never fails: a
// mutant ends in a usable record or one that says why it is not, within the
// guard's bounds.
#include <gtest/gtest.h>
#include <zlib.h>

#include <bit>

#include "eeprom.h"
#include "mutation_fields.h"
#include "temp_dir.h"

namespace korvel {
namespace {

using namespace korvel::testing;

void put(std::string &b, std::size_t at, std::uint32_t v, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}

// Length word and CRC-32 over the bytes from offset 8.
std::string sealed(std::string b) {
  if (b.size() < 8) return b;
  put(b, 0, static_cast<std::uint32_t>(b.size()), 4);
  put(b, 4,
      static_cast<std::uint32_t>(crc32(0L, reinterpret_cast<const Bytef *>(b.data()) + 8,
                                       static_cast<uInt>(b.size() - 8))),
      4);
  return b;
}

std::string sectionA() {
  std::string b(kSectionALength, '\0');
  put(b, 8, 0xA8A8A8A8, 4);
  put(b, 12, 1350, 4);
  put(b, 16, 16, 4);
  for (int i = 0; i < 9; ++i) put(b, 20 + 2 * i, 2000 + i, 2);
  for (int i = 0; i < 30; ++i) {
    put(b, 38 + 4 * i, std::bit_cast<std::uint32_t>(1.0f + i * 0.25f), 4);
    put(b, 158 + 4 * i, std::bit_cast<std::uint32_t>(-1.0f - i), 4);
  }
  return sealed(b);
}

std::string sectionB() {
  std::string b(kSectionBLength, '\0');
  for (int i = 0; i < 12; ++i) put(b, 8 + 2 * i, 800 + i, 2);
  put(b, 32, 0xB32B32, 4);
  return sealed(b);
}

std::vector<MutationField> sectionFields(char section) {
  std::vector<MutationField> out = {{0, 4, false, false, "length"}, {4, 4, false, false, "CRC"}};
  if (section == 'A') {
    for (std::size_t at : {8, 12, 16}) out.push_back({at, 4, false, false, "A" + std::to_string(at)});
    for (std::size_t at = 20; at <= 36; at += 2) out.push_back({at, 2, false, false, "A" + std::to_string(at)});
    for (std::size_t at : {38, 74, 154, 158, 274}) out.push_back({at, 4, false, false, "coefficient at " + std::to_string(at)});
  } else {
    for (std::size_t at = 8; at <= 30; at += 2) out.push_back({at, 2, false, false, "B" + std::to_string(at)});
    out.push_back({32, 4, false, false, "B32"});
  }
  return out;
}

TEST(EepromMutation, SeededMutantsDecodeOrSayWhyNotWithinBounds) {
  TempDir dir;
  const std::string good[4] = {sectionA(), sectionA(), sectionB(), sectionB()};
  const auto bytesOf = [](const std::string &text) { return std::vector<std::uint8_t>(text.begin(), text.end()); };
  // Both copies of a section carry the mutant, so that no good copy hides
  // it; the other section stays good.
  const struct {
    char section;
    int first;
  } sections[] = {{'A', 0}, {'B', 2}};
  const EepromCopy copies[4] = {EepromCopy::primary, EepromCopy::backup, EepromCopy::primary, EepromCopy::backup};
  MutationGuard guard;
  // The archive folder alone.
  guard.confineTo({dir.path()});
  MutationTally tally{"EEPROM archive"};
  tally.seeds = 2;
  constexpr std::size_t kMutants = 200;
  // Each mutant as it came and sealed again.
  const auto withSealed = [](const std::vector<Mutant> &mutants) {
    std::vector<Mutant> both;
    for (const Mutant &mutant : mutants) {
      both.push_back(mutant);
      both.push_back({mutant.name + ", sealed", sealed(mutant.bytes)});
    }
    return both;
  };
  for (const auto &s : sections) {
    const std::vector<MutationField> fields = sectionFields(s.section);
    std::size_t m = 0;
    const auto read = [&](const Mutant &mutant) {
      std::string files[4] = {good[0], good[1], good[2], good[3]};
      files[s.first] = files[s.first + 1] = mutant.bytes;
      EepromRecord record;
      // Through the archive folder for an even spread of the mutants (the
      // files are only read there), in memory for the rest.
      if (m++ % 10 == 0) {
        for (int f = 0; f < 4; ++f)
          writeMutantFile(dir / eeprom_section_file_name(f < 2 ? 'A' : 'B', copies[f]), files[f]);
        record = eeprom_decode_sections(read_eeprom_archive(dir.path()));
      } else {
        record = eeprom_decode_sections({bytesOf(files[0]), bytesOf(files[1]), bytesOf(files[2]), bytesOf(files[3])});
      }
      if (record.usable) {
        EXPECT_NE(record.a_chosen, EepromCopy::none) << mutant.name;
        EXPECT_TRUE(record.scanner_type == 1350 || record.scanner_type == 1351) << mutant.name;
      } else {
        EXPECT_FALSE(record.warnings.empty()) << mutant.name;
      }
      return record.usable;
    };
    const std::vector<Mutant> taken = readMutants(
        guard, tally, withSealed(mutantsOf(std::string("section ") + s.section, good[s.first], fields, kMutants)), read);
    readMutants(guard, tally, withSealed(mutantsOfTaken(taken, good[s.first], fields, secondGenerationCount(kMutants))),
                read);
  }
  tally.finish(2 * (kMutants + secondGenerationCount(kMutants)) * 2);
}

}  // namespace
}  // namespace korvel
