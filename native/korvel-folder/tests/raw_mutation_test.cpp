// Raws as damaged or hostile input: seeded mutants of small synthetic DNGs
// (a mosaic one and a linear one) are read and unpacked as the open reads
// every file of a folder, and an even spread of them developed too (a
// mosaic takes a fixed fifth of a second to develop, whatever its size). A
// mutant must decode or fail with the path named, within the guard's
// bounds.
#include <gtest/gtest.h>

#include "dng.h"
#include "failure.h"
#include "mutation_fields.h"
#include "raw_decode.h"
#include "temp_dir.h"

namespace korvel {
namespace {

namespace syn = korvel::synthetic;
using namespace korvel::testing;

TEST(RawMutation, SeededMutantsDecodeOrFailWithThePathWithinBounds) {
  TempDir dir;
  const syn::FilmStrip strip = syn::standard_strip(96, 64);
  const auto text = [](const std::vector<std::uint8_t> &bytes) { return std::string(bytes.begin(), bytes.end()); };
  const std::pair<const char *, std::string> seeds[] = {{"mosaic DNG", text(syn::cfa_dng(strip))},
                                                        {"linear DNG", text(syn::linear_dng(strip))}};
  const std::filesystem::path path = dir / "m.dng";
  MutationGuard guard;
  // The raw's own folder: a raw names no other file.
  guard.confineTo({dir.path()});
  for (const auto &[name, seed] : seeds) {
    MutationTally tally{std::string("raws, ") + name};
    tally.seeds = 1;
    constexpr std::size_t kMutants = 200;
    std::size_t m = 0;
    readTwoGenerations(guard, tally, name, seed, tiffFields(seed), kMutants, [&](const Mutant &mutant) {
      writeMutantFile(path, mutant.bytes);
      try {
        UnpackedRaw unpacked = raw_folder_unpack_raw(path);
        if (m++ % 10 == 0) {
          const DecodedRaw raw = raw_folder_develop_raw(std::move(unpacked));
          EXPECT_EQ(raw.image.channels, 3u) << mutant.name;
        }
        return true;
      } catch (const Failure &failure) {
        EXPECT_EQ(std::string(failure.what()).rfind(path.string() + ": ", 0), 0u) << failure.what();
        return false;
      }
    });
    tally.finish(kMutants + secondGenerationCount(kMutants));
  }
}

}  // namespace
}  // namespace korvel
