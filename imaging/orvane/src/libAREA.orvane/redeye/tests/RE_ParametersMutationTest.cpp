// The red-eye parameter set's files as damaged or hostile input: seeded
// mutants of the installation's parameter file and of each file it names
// (colour tables, cluster models, the LVQ data, the TIFF the templates are
// made from; the template files themselves are written anew from it) are
// read, one file mutated
// at a time in a copy of the folder: the template files by a full
// initialisation, the others by one that borrows the templates and the
// face-verifier data of a good set (loading those takes a while). The
// installation has no trained face-verifier data; the copy gets designed
// data. A mutant must initialise or end with the set's error text, within
// the guard's bounds.
#include <gtest/gtest.h>

#include <filesystem>

#include "FDTrainingFiles.h"
#include "RE_Parameters.h"
#include "mutation_fields.h"
#include "temp_dir.h"

namespace re_parameters_mutation_test {

namespace fs = std::filesystem;
using namespace korvel::testing;

// Every 32-bit word of a binary file up to `most`, as little-endian fields.
std::vector<MutationField> wordFields(const std::string &bytes, std::size_t most) {
  std::vector<MutationField> out;
  for (std::size_t at = 0; at + 4 <= bytes.size() && out.size() < most; at += 4)
    out.push_back({at, 4, false, false, "word at " + std::to_string(at)});
  return out;
}

// A template TIFF whose strip claims 2 GiB had that much allocated and
// cleared before the strip was found not to fit its rows.
TEST(RE_ParametersMutation, NamedRegressionCases) {
  TempDir dir;
  fs::copy(fs::path(KORVEL_ORVANE_PARAMETERS) / "area" / "redeye", dir / "redeye", fs::copy_options::recursive);
  writeTrainingFiles(dir / "redeye", FDTrainingDesign());
  const fs::path tiff = dir / "redeye" / "eyeTemplate.tif";
  std::string bytes = seedFromFile(tiff);
  for (const MutationField &field : tiffFields(bytes))
    if (field.name == "IFD0 tag 279 value") bytes = withField(bytes, field, 0x7FFFFFFF);
  writeMutantFile(tiff, bytes);
  const std::string parameters = (dir / "redeye" / "redeyeParameters.txt").string();
  // Far less than the claim, far more than the set needs.
  MutationGuard guard(std::chrono::seconds(20), std::chrono::seconds(20),
                      MutationGuard::residentBytes() + (std::size_t{512} << 20));
  const char *error = nullptr;
  guard.run("eyeTemplate.tif StripByteCounts 0x7FFFFFFF", bytes.size(), [&] {
    RE_Parameters set;
    error = set.Initialize(parameters.c_str(), 1, dir.path().string().c_str());
  });
  EXPECT_STREQ(error, "Can't read eye template image from TemplateFileName (-13)");
}

TEST(RE_ParametersMutation, SeededMutantsInitialiseOrAreRefusedWithinBounds) {
  TempDir dir;
  const fs::path area = fs::path(KORVEL_ORVANE_PARAMETERS) / "area";
  fs::copy(area / "redeye", dir / "redeye", fs::copy_options::recursive);
  const std::string root = dir.path().string();
  writeTrainingFiles(dir / "redeye", FDTrainingDesign());
  const std::string parameters = (dir / "redeye" / "redeyeParameters.txt").string();
  RE_Parameters shared;
  ASSERT_STREQ(shared.Initialize(parameters.c_str(), 1, root.c_str()), nullptr);
  const struct {
    const char *file;
    bool binary;
    bool templates;
    std::size_t mutants;
  } seeds[] = {
      {"redeyeParameters.txt", false, false, 150}, {"lvq.txt", false, false, 100},
      {"clusters/FaceClusters.txt", false, false, 100}, {"skinColor.txt", false, false, 50},
      {"eyeTemplate.tif", true, true, 30},
  };
  MutationGuard guard;
  for (const auto &seed : seeds) {
    const fs::path path = dir / "redeye" / seed.file;
    const std::string good = seedFromFile(path);
    const std::vector<MutationField> fields = std::string(seed.file).ends_with(".tif") ? tiffFields(good)
                                              : seed.binary                             ? wordFields(good, 64)
                                                                                        : textNumberFields(good);
    MutationTally tally{std::string("red-eye files, ") + seed.file};
    tally.seeds = 1;
    readMutants(guard, tally, mutantsOf(seed.file, good, fields, seed.mutants), [&](const Mutant &mutant) {
      writeMutantFile(path, mutant.bytes);
      RE_Parameters set;
      return (seed.templates ? set.Initialize(parameters.c_str(), 1, root.c_str())
                             : set.InitializeSharing(parameters.c_str(), &shared, root.c_str())) == nullptr;
    });
    writeMutantFile(path, good);
    tally.finish(seed.mutants);
  }
}

}  // namespace re_parameters_mutation_test
