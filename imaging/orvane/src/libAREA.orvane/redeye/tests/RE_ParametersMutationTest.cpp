// The red-eye parameter set's files as damaged or hostile input: seeded
// mutants of the installation's parameter file and of each file it names
// (colour tables, cluster models, the LVQ data, the TIFF the templates are
// made from, and the four files of templates made beforehand) are read,
// one file mutated at a time in a copy of the folder. The template files
// are read by a full initialisation with the face detector off (under a
// copy of the parameter file that asks for the made templates, for those),
// the others by one that borrows the templates and the face-verifier data
// of a good set (loading those takes a while). The installation has no trained face-verifier
// data; the copy gets designed data. A mutant must initialise or end with
// the set's error text, within the guard's bounds.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "FDTrainingFiles.h"
#include "RE_Parameters.h"
#include "mutation_fields.h"
#include "temp_dir.h"

namespace re_parameters_mutation_test {

namespace fs = std::filesystem;
using namespace korvel::testing;

// Every word of `size` bytes of a binary file up to `most`, as
// little-endian fields.
std::vector<MutationField> wordFields(const std::string &bytes, std::size_t size, std::size_t most) {
  std::vector<MutationField> out;
  for (std::size_t at = 0; at + size <= bytes.size() && out.size() < most; at += size)
    out.push_back({at, size, false, false, "word at " + std::to_string(at)});
  return out;
}

// The parameter file with `key`'s value replaced.
std::string withValue(std::string text, const std::string &key, const std::string &value) {
  const std::size_t at = text.find("\n" + key + " ");
  if (at == std::string::npos) return text;
  const std::size_t from = at + key.size() + 2;
  return text.replace(from, text.find('\n', from) - from, value);
}

// The parameter file naming none of the colour tables and cluster models
// but `kept` (none for an empty one): each names a file that every
// initialisation parses whole, which a mutant of another file need not pay
// for again.
std::string namingOnly(const std::string &text, const std::string &kept) {
  std::istringstream in(text);
  std::string out;
  for (std::string line; std::getline(in, line);) {
    const std::string key = line.substr(0, line.find(' '));
    const bool named = key.ends_with("ClustersFileName") || key.ends_with("ColorFileName");
    if (!named || key == kept) out += line + "\n";
  }
  return out;
}

// A colour table of one bin each way (and cells to spare), where the
// tables a parameter file names are not what a suite damages.
std::string smallColourTable() {
  std::string table = "0 10 1\n0 10 1\n0 10 1\n";
  for (int cell = 0; cell < 27; ++cell) table += "0 0 0 0.5\n";
  return table;
}

// A template TIFF whose strip claims 2 GiB had that much allocated and
// cleared before the strip was found not to fit its rows. The templates are
// read with the face detector off, which leaves out the face data.
TEST(RE_ParametersMutation, NamedRegressionCases) {
  TempDir dir;
  fs::copy(fs::path(KORVEL_ORVANE_PARAMETERS) / "area" / "redeye", dir / "redeye", fs::copy_options::recursive);
  const fs::path tiff = dir / "redeye" / "eyeTemplate.tif";
  std::string bytes = seedFromFile(tiff);
  for (const MutationField &field : tiffFields(bytes))
    if (field.name == "IFD0 tag 279 value") bytes = withField(bytes, field, 0x7FFFFFFF);
  writeMutantFile(tiff, bytes);
  const std::string parameters = (dir / "redeye" / "redeyeParameters.txt").string();
  // The guard's memory bound is far less than the claim, far more than the
  // set needs; under AddressSanitizer it sees the allocation however
  // briefly it is held.
  MutationGuard guard;
  guard.confineTo({dir.path()});
  const char *error = nullptr;
  EXPECT_TRUE(guard.run("eyeTemplate.tif StripByteCounts 0x7FFFFFFF", bytes.size(), [&] {
    RE_Parameters set;
    set.ApplyFaceDetector = 0;
    error = set.Initialize(parameters.c_str(), 1, dir.path().string().c_str());
  }));
  EXPECT_STREQ(error, "Can't read eye template image from TemplateFileName (-13)");
}

// A second-generation mutant named a folder where a cluster file belongs:
// the folder opened as a file and its first read threw out of the
// initialisation. Every data file named as a folder ends with the set's
// error; a folder does not open now, as the DLL's runtime never opened
// one, so the LVQ data's error is that of its open.
TEST(RE_ParametersMutation, DataFilesNamedAsFoldersAreRefused) {
  TempDir dir;
  fs::copy(fs::path(KORVEL_ORVANE_PARAMETERS) / "area" / "redeye", dir / "redeye", fs::copy_options::recursive);
  writeTrainingFiles(dir / "redeye", FDTrainingDesign());
  const std::string text = seedFromFile(dir / "redeye" / "redeyeParameters.txt");
  const std::pair<const char *, const char *> cases[] = {
      {"FaceClustersFileName", "Can't read FaceClusters (-7)"},
      {"SkinColorFileName", "Can't read SkinColor (-4)"},
      {"LVQDataFileName", "Can't open LVQDataFileName file (-20)"},
      {"TemplateFileName", "Can't read eye template image from TemplateFileName (-13)"},
  };
  for (const auto &[key, says] : cases) {
    const std::string path = dir.write("redeye/folderNamed.txt", withValue(text, key, "redeye\\clusters")).string();
    RE_Parameters set;
    EXPECT_STREQ(set.Initialize(path.c_str(), 1, dir.path().string().c_str()), says) << key;
  }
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
  const std::string text = seedFromFile(parameters);
  const std::string madeText = withValue(text, "MakeTemplates", "0");
  ASSERT_NE(madeText, text);
  // The parameter file's own mutants are read in a copy of the folder
  // whose colour tables are of one bin each way: every initialisation
  // parses the tables it names whole, and they are not what it damages.
  fs::create_directory(dir / "small");
  fs::copy(dir / "redeye", dir / "small" / "redeye", fs::copy_options::recursive);
  for (const char *table : {"redEyeColor.txt", "skinColor.txt"})
    dir.write(std::string("small/redeye/") + table, smallColourTable());
  const std::string smallRoot = (dir / "small").string();
  // How a mutant is read: by a set sharing the good one's templates and
  // face data, or by a full initialisation (which reads the templates); in
  // both under a parameter file naming no other data file than the one
  // mutated, or the parameter file itself for its own mutants. Making the
  // templates or reading made ones takes a while, so the made templates
  // have few mutants: the sizes file decides what is read of the three
  // image files, whose bytes matter mostly by their length.
  const struct {
    const char *file;
    bool full;
    std::size_t mutants;
    std::string parameters;
    std::string root = {};
  } seeds[] = {
      {"redeyeParameters.txt", false, 150, smallRoot + "/redeye/redeyeParameters.txt", smallRoot},
      {"lvq.txt", false, 100, dir.write("redeye/lvq-only.txt", namingOnly(text, "")).string()},
      {"clusters/FaceClusters.txt", false, 100,
       dir.write("redeye/face-only.txt", namingOnly(text, "FaceClustersFileName")).string()},
      {"skinColor.txt", false, 50, dir.write("redeye/skin-only.txt", namingOnly(text, "SkinColorFileName")).string()},
      {"eyeTemplate.tif", true, 30, dir.write("redeye/image.txt", namingOnly(text, "")).string()},
      {"templates/templateSizes.bin", true, 20, dir.write("redeye/made.txt", namingOnly(madeText, "")).string()},
      {"templates/l_imageData.bin", true, 5, dir.write("redeye/made.txt", namingOnly(madeText, "")).string()},
      {"templates/z_imageData.bin", true, 5, dir.write("redeye/made.txt", namingOnly(madeText, "")).string()},
  };
  const auto initialise = [&](const auto &seed) {
    const std::string &folder = seed.root.empty() ? root : seed.root;
    RE_Parameters set;
    if (!seed.full) return set.InitializeSharing(seed.parameters.c_str(), &shared, folder.c_str());
    // The templates are what a full initialisation's mutants damage: with
    // the face detector off it leaves out the face data (6 MB of tables
    // that every full initialisation would read again).
    set.ApplyFaceDetector = 0;
    return set.Initialize(seed.parameters.c_str(), 1, folder.c_str());
  };
  for (const auto &seed : seeds) ASSERT_STREQ(initialise(seed), nullptr) << seed.parameters;
  MutationGuard guard;
  for (const auto &seed : seeds) {
    const fs::path path = fs::path(seed.root.empty() ? root : seed.root) / "redeye" / seed.file;
    // The folder the set is given: what its files name leads nowhere else.
    guard.confineTo({seed.root.empty() ? root : seed.root});
    const std::string good = seedFromFile(path);
    const std::string name = seed.file;
    const std::vector<MutationField> fields = name.ends_with(".tif")         ? tiffFields(good)
                                              : name.ends_with("Sizes.bin") ? wordFields(good, 2, 64)
                                              : name.ends_with(".bin")      ? wordFields(good, 4, 64)
                                                                            : textNumberFields(good);
    MutationTally tally{std::string("red-eye files, ") + seed.file};
    tally.seeds = 1;
    readTwoGenerations(guard, tally, seed.file, good, fields, seed.mutants, [&](const Mutant &mutant) {
      writeMutantFile(path, mutant.bytes);
      return initialise(seed) == nullptr;
    });
    writeMutantFile(path, good);
    tally.finish(seed.mutants + secondGenerationCount(seed.mutants));
  }
}

}  // namespace re_parameters_mutation_test
