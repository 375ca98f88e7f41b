// The scene balance's setup file (the TCDFS setup) and its pcode as damaged
// or hostile input: seeded mutants of the installation's files are read and
// decoded as the stages read them. A mutant must be taken or refused with
// the routine's code, within the guard's bounds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "SbaEntries.h"
#include "SbaPcode.h"
#include "mutation_fields.h"
#include "temp_dir.h"

namespace sba_setup_pcode_mutation_test {

namespace fs = std::filesystem;
using namespace korvel::testing;

TEST(SbaSetupPcodeMutation, SetupFileMutantsAreReadOrRefusedWithinBounds) {
  const std::string seed = seedFromFile(fs::path(KORVEL_OEM_DATA) / "quorix24" / "TCDFS" / "tcdfs.su");
  ASSERT_FALSE(seed.empty());
  TempDir dir;
  const std::string path = (dir / "tcdfs.su").string();
  MutationGuard guard;
  // The setup file's own folder.
  guard.confineTo({dir.path()});
  MutationTally tally{"TCDFS setup file"};
  tally.seeds = 1;
  constexpr std::size_t kMutants = 300;
  readTwoGenerations(guard, tally, "tcdfs.su", seed, textNumberFields(seed), kMutants, [&](const Mutant &mutant) {
    writeMutantFile(path, mutant.bytes);
    SbaFOSParams order{};
    SbaPrefsRecord prefs{};
    std::int16_t target[3] = {};
    SbaAdjust adjust{7, target, 8, target};
    std::uint8_t *table = nullptr;
    const std::int32_t code = SbuReadSetupFile(path.c_str(), &order, &prefs, &adjust, &table);
    if (code == 0) {
      EXPECT_NE(table, nullptr) << mutant.name;
    }
    std::free(table);
    return code == 0;
  });
  tally.finish(kMutants + secondGenerationCount(kMutants));
}

TEST(SbaSetupPcodeMutation, PcodeMutantsDecodeOrAreRefusedWithinBounds) {
  const std::string seed = seedFromFile(fs::path(KORVEL_OEM_DATA) / "orvane" / "sba" / "Pcode" / "pcode-dls_1.7");
  ASSERT_FALSE(seed.empty());
  // The block is 16-bit words: every word of its head is a field.
  std::vector<MutationField> fields;
  for (std::size_t at = 0; at + 2 <= std::min<std::size_t>(seed.size(), 512); at += 2)
    fields.push_back({at, 2, false, false, "word at " + std::to_string(at)});
  MutationGuard guard;
  // Decoded from memory: no file at all.
  guard.confineTo({});
  MutationTally tally{"pcode"};
  tally.seeds = 1;
  constexpr std::size_t kMutants = 300;
  readTwoGenerations(guard, tally, "pcode", seed, fields, kMutants, [](const Mutant &mutant) {
    // As the stages hand it over: the file's bytes and two zero bytes.
    std::vector<char> block(mutant.bytes.begin(), mutant.bytes.end());
    block.resize(block.size() + 2, 0);
    SbaPcode *pcode = nullptr;
    const std::int32_t code = SbaDecodePcode(block.data(), static_cast<std::int32_t>(mutant.bytes.size()), &pcode);
    if (code == 0) {
      EXPECT_NE(pcode, nullptr) << mutant.name;
    }
    if (pcode != nullptr) SbaFreePcode(pcode);
    return code == 0;
  });
  tally.finish(kMutants + secondGenerationCount(kMutants));
}

}  // namespace sba_setup_pcode_mutation_test
