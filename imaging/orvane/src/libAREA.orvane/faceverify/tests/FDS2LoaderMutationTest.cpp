// The face verifier's trained data as damaged or hostile input: seeded
// mutants of the attribute file, a decoder and the smallest table of a
// training folder are loaded, one file mutated at a time. A mutant must load
// or leave the data not ready, within the guard's bounds. The attribute
// file is read first and alone by the load, so its mutants go to its reader
// on data loaded once: what follows it would only read the same 6 MB of
// good tables again for every mutant. The others' mutants load that data's
// verifier again, as a new one loads, into the storage of the tables it
// holds: data made anew for each would take and clear 6 MB every time.
#include <gtest/gtest.h>

#include <functional>

#include "FDTFVData.h"
#include "FDTrainingFiles.h"
#include "mutation_fields.h"
#include "temp_dir.h"

namespace fd_s2_loader_mutation_test {

namespace fs = std::filesystem;
using namespace korvel::testing;

TEST(FDS2LoaderMutation, SeededMutantsLoadOrAreRefusedWithinBounds) {
  TempDir dir;
  FDTrainingDesign design;
  design.code = [](std::int32_t a, std::int32_t v, std::int32_t p) {
    return static_cast<std::uint8_t>((a * 5 + v * 3 + p) & 0xff);
  };
  design.decoder = [](std::int32_t a, std::int32_t k) { return static_cast<float>(a) - 0.125f * static_cast<float>(k); };
  design.attributeFile = "4\n0 0.5\n3 -1.25\n9 2e3\n16 7\n";
  writeTrainingFiles(dir.path(), design);
  FDTFVData loaded(dir.path().string(), 3, 1);
  ASSERT_TRUE(loaded.isReady());
  FDS2Verifier *const verifier = loaded.getVerifier().s2();
  ASSERT_NE(verifier, nullptr);
  // The smallest table keeps the suite's reading short.
  std::int32_t smallest = 0;
  for (std::int32_t a = 1; a < FDS2Verifier::kAttributes; ++a)
    if (FDS2Verifier::kPositions[static_cast<std::size_t>(a)] <
        FDS2Verifier::kPositions[static_cast<std::size_t>(smallest)])
      smallest = a;
  struct Seed {
    fs::path file;
    bool text;
    std::function<bool()> load;
  };
  const auto wholeLoad = [&] { return verifier->load(loaded); };
  const auto attributesOnly = [&] { return verifier->readAttributeFile(nullptr, nullptr); };
  const Seed seeds[] = {{dir / "S2" / "attributeFileL", true, attributesOnly},
                        {fdDecoderFile(dir.path(), 2), true, wholeLoad},
                        {fdTableFile(dir.path(), smallest), false, wholeLoad}};
  MutationGuard guard;
  // The training folder the data was loaded from.
  guard.confineTo({dir.path()});
  for (const auto &seed : seeds) {
    const std::string good = seedFromFile(seed.file);
    std::vector<MutationField> fields = textNumberFields(good, 120);
    if (!seed.text) fields = {{0, 4, false, false, "first word"}, {good.size() / 2, 4, false, false, "middle word"}};
    MutationTally tally{"face verifier data, " + seed.file.filename().string()};
    tally.seeds = 1;
    constexpr std::size_t kMutants = 50;
    readTwoGenerations(guard, tally, seed.file.filename().string(), good, fields, kMutants,
                       [&](const Mutant &mutant) {
                         writeMutantFile(seed.file, mutant.bytes);
                         return seed.load();
                       });
    writeMutantFile(seed.file, good);
    tally.finish(kMutants + secondGenerationCount(kMutants));
  }
}

}  // namespace fd_s2_loader_mutation_test
