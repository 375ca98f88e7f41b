// The colour engine's parameter files as damaged or hostile input: seeded
// mutants of the installation's own files of every kind (the DPI family,
// mapping files, the SBA, SFS, pcode source-type and SCP files, noise
// tables, flesh files, the common tables, the FUGC tables and mapping, the
// defect files of every kind, the tone
// helper's and Dei's files with their decision trees, the DRA curves) are
// read by their classes, and the rendering folders' files: the point
// adjustments (black printing, gain and offset, neutral gamma), the noise
// filtering, the film tables, and the de-render and re-render files with
// the profiles they name. Every number in a text file is a field, a
// profile's header and tag table are its fields. A mutant must
// read or end in the reader's error, within the guard's bounds; the
// installation is the reader's install folder, so that files a parameter
// file names are found, and kept inside it. A file that another one names
// is read through the file that names it, mutated beside the good ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <utility>

#include <lcms2.h>

#include "OrvAdaptSharpDPI.h"
#include "OrvAneDpi.h"
#include "OrvAstDPI.h"
#include "OrvBlackPrintingDPI.h"
#include "OrvBlemishDPI.h"
#include "OrvCalcExposureDPI.h"
#include "OrvCitrasDPI.h"
#include "OrvCnaDPI.h"
#include "OrvColorAdjustDPI.h"
#include "OrvCommon3BandLutDPI.h"
#include "OrvCommonSraDataDPI.h"
#include "OrvCommonSraLutDPI.h"
#include "OrvCondProbTableDPI.h"
#include "OrvContrastAdjustDPI.h"
#include "OrvDSbaDPI.h"
#include "OrvDateDPI.h"
#include "OrvDeRenderDpi.h"
#include "OrvDeiDPI.h"
#include "OrvDraDPI.h"
#include "OrvDustDPI.h"
#include "OrvDttDPI.h"
#include "OrvDyefadeDpi.h"
#include "OrvFalloffDPI.h"
#include "OrvFlareDpi.h"
#include "OrvFleshDPI.h"
#include "OrvFleshRegistry.h"
#include "BnTree.h"
#include "Iem3DLutIO.h"
#include "IemError.h"
#include "ImaICCInitializer.h"
#include "OrvFugcLutDpi.h"
#include "OrvFugcMappingDpi.h"
#include "OrvFugcParamsDpi.h"
#include "OrvGainOffsetDPI.h"
#include "OrvJpegDeblockDPI.h"
#include "OrvLightingAdjustDPI.h"
#include "OrvMappingDpi.h"
#include "OrvNeutralGammaAdjustDPI.h"
#include "OrvNoiseFilteringDPI.h"
#include "OrvNoiseTableDpi.h"
#include "OrvNoiseTableMappingDpi.h"
#include "OrvNraDPI.h"
#include "OrvOrderOrientationDPI.h"
#include "OrvPanDetectDPI.h"
#include "OrvPcodeSrcTypeDPI.h"
#include "OrvPfdDpi.h"
#include "OrvPnrDPI.h"
#include "OrvRedEyeDPI.h"
#include "OrvReRenderDpi.h"
#include "OrvSCPLutDPI.h"
#include "OrvSbaDPI.h"
#include "OrvScratchDPI.h"
#include "OrvSfsTableDPI.h"
#include "OrvSharpenAdjustDPI.h"
#include "OrvSharpenRecommendDpi.h"
#include "OrvShastaDpi.h"
#include "OrvSraDPI.h"
#include "OrvToneHelperDpi.h"
#include "mutation_fields.h"
#include "orvEngineState.h"
#include "orvNoError.h"
#include "temp_dir.h"

namespace orv_parameter_file_mutation_test {

namespace fs = std::filesystem;
using namespace korvel::testing;

constexpr std::size_t kMutantsPerSeed = 100;
constexpr std::size_t kProfileMutants = 40;
// Tables of thousands of rows are cut to their first rows: every mutant
// reads its table whole, one row is damaged as any other, and what a
// reader checks of the rows' number (the count against the rows, the end
// of the file) a short table reaches as well. (The bound on a table that
// has more rows than its fixed length has a test of its own.)
constexpr std::size_t kTableRows = 64;

// Empty when the reader took the file, else its error's message.
using Reader = std::function<std::string(const std::string &path)>;

template <class Dpi>
Reader dpi() {
  return [](const std::string &path) {
    const Dpi read(path);
    return read.getError() == orvNoError ? std::string() : std::string(read.getError()->getMessage());
  };
}

// A file that `named` names, read through `named` in the same folder.
Reader through(Reader read, std::string named) {
  return [read, named](const std::string &path) { return read(path.substr(0, path.rfind('\\') + 1) + named); };
}

template <class Dpi>
Reader through(std::string named) {
  return through(dpi<Dpi>(), std::move(named));
}

// A de-render or re-render file: reading one makes the side's process-wide
// transform from its profile only when there is none yet, so the one a
// former mutant made goes first and every mutant's profile is loaded.
template <class Dpi, class Transform>
Reader renderDpi() {
  return [](const std::string &path) {
    Transform::releaseInstance();
    return dpi<Dpi>()(path);
  };
}

// The flesh file's network, read as the flesh file has it read.
std::string network(const std::string &path) {
  BnTree tree;
  const std::int32_t result = tree.read(path);
  return result == 0 ? std::string() : "BnTree::read gave " + std::to_string(result);
}

// A 3-D table as the flesh file has it read.
std::string table3D(const std::string &path) {
  try {
    iemRead3DLut(path);
    return std::string();
  } catch (const IemError &error) {
    return error.getMessage();
  }
}

// A 3 x 3 x 3 table of three outputs, as the flesh file may name one (the
// installation has none).
std::string table3DText() {
  std::string text = "3 3 3 3\n0 128 255\n0 128 255\n0 128 255\n";
  for (int k = 0; k < 27; ++k) text += std::to_string(k) + " " + std::to_string(100 + k) + ", " + std::to_string(k * 9) + "\n";
  return text;
}

// Where a table's rows start and the count of them, for cutting a table.
struct Table {
  const char *firstRow = nullptr;  // how the line of the first row begins
  const char *countKey = nullptr;  // the line that gives the number of rows, if any
};

// `text` cut after the first `rows` rows of its table, the count set to
// match.
std::string tableHead(const std::string &text, const Table &table, std::size_t rows) {
  std::istringstream in(text);
  std::string out;
  std::size_t kept = 0;
  for (std::string line; kept < rows && std::getline(in, line);) {
    if (kept > 0 || line.rfind(table.firstRow, 0) == 0) ++kept;
    if (table.countKey != nullptr && line.rfind(table.countKey, 0) == 0)
      line = std::string(table.countKey) + " = " + std::to_string(rows);
    out += line + "\n";
  }
  return out;
}

struct Kind {
  const char *name;
  const char *seed;  // under the installation's parameter folder, or the seed's own name
  Reader read;
  // Lenient readers take what they can and keep defaults for the rest, so
  // that no mutant need be refused.
  bool lenient = false;
  // The seed's text when the installation has no such file.
  std::string text = {};
  // Files of the seed's folder that it names or that name it, copied
  // beside each mutant (all but the seed's own).
  std::vector<std::string> companions = {};
  // Files written beside each mutant in place of the installation's, by
  // name: bytes.
  std::vector<std::pair<std::string, std::string>> standIns = {};
  std::size_t mutants = kMutantsPerSeed;
  // The numbers taken as fields, from the start.
  std::size_t fields = 200;
  // A table cut to its first kTableRows rows for a seed.
  std::optional<Table> table = {};
};

// The engine's form of a path (backslashes), in which readers find the
// files a parameter file names beside it.
std::string enginePath(const fs::path &path) {
  std::string text = path.string();
  std::replace(text.begin(), text.end(), '/', '\\');
  return text;
}

// The DRA file and its six curves.
std::vector<std::string> draFiles() {
  std::vector<std::string> names = {"orvane-dra-default-default.dpi"};
  for (const char *level : {"low", "high"})
    for (const char *light : {"Normal", "Backlit", "Frontlit"}) names.push_back(std::string("dra-") + level + light + ".ttc");
  return names;
}

// A device link of identity curves. Making the transform of the
// installation's profiles costs most of what a render file's mutant takes
// (the colour-management library inverts their curves); the render files'
// own mutants read beside this one instead.
std::string identityLink() {
  cmsToneCurve *identity = cmsBuildGamma(nullptr, 1.0);
  cmsToneCurve *curves[3] = {identity, identity, identity};
  cmsHPROFILE link = cmsCreateLinearizationDeviceLink(cmsSigRgbData, curves);
  cmsFreeToneCurve(identity);
  cmsUInt32Number size = 0;
  std::string bytes;
  if (cmsSaveProfileToMem(link, nullptr, &size)) {
    bytes.resize(size);
    if (!cmsSaveProfileToMem(link, bytes.data(), &size)) bytes.clear();
  }
  cmsCloseProfile(link);
  return bytes;
}

void PrintTo(const Kind &kind, std::ostream *out) { *out << kind.name; }

const std::vector<Kind> &kinds() {
  const std::vector<std::string> toneHelperFiles = {"tonehelper-default.dpi", "tonehelper-default.tree",
                                                    "tonehelper-dei.tree"};
  const std::vector<std::string> deiFiles = {"dei-default.dpi", "dei-default.tree"};
  static const std::vector<Kind> all = {
      {"SBA", "sba/SbaDPI/sba-CN-default.dpi", dpi<OrvSbaDPI>()},
      {"SBA mapping", "sba/SbaDPI/sba.map", dpi<OrvMappingDpi>()},
      {"SFS table", "sba/Sfs/sfsTable-CN-default.sfs", dpi<OrvSfsTableDPI>()},
      {"pcode source types", "sba/Pcode/CN-default.pcs", dpi<OrvPcodeSrcTypeDPI>(), true},
      {"SCP table", "SCPLut/SCPLut-scanner-prod-gen-default-default-default.dpi", dpi<OrvSCPLutDPI>()},
      {"noise table", "noiseTable/noiseTable-negative35-0400.tbl", dpi<OrvNoiseTableDpi>()},
      {"noise table mapping", "noiseTable/noiseTable.map", dpi<OrvNoiseTableMappingDpi>()},
      {"flesh", "flesh/FleshDPI/flesh-srcType-metric-default-default.dpi", dpi<OrvFleshDPI>()},
      {"flesh conditional probabilities", "flesh/CondProbTables/condProbTblT.txt", dpi<OrvCondProbTableDPI>()},
      {"common SRA data", "common/common-sraData-metric-rom12.dpi", dpi<OrvCommonSraDataDPI>()},
      {"common SRA forward table", "common/common-sraFwdLut-metric-rom12.lut", dpi<OrvCommonSraFwdLutDPI>(), false,
       "", {}, {}, kMutantsPerSeed, 200, Table{"SRA_FORWARDLUT", "SRA_NUM_FORWARDLUT"}},
      {"common SRA backward table", "common/common-sraBkLut-metric-rom12.lut", dpi<OrvCommonSraBkLutDPI>(), false,
       "", {}, {}, kMutantsPerSeed, 200, Table{"SRA_BACKLUT", "SRA_NUM_BACKWARDLUT"}},
      {"common 3-band tables", "common/common-3BandLuts.dpi", dpi<OrvCommon3BandLutDPI>()},
      {"CNA", "cna/orvane-cna-default-default.dpi", dpi<OrvCnaDPI>()},
      {"DRA", "dra/orvane-dra-default-default.dpi", dpi<OrvDraDPI>(), true, "", draFiles()},
      {"DRA curve", "dra/dra-lowNormal.ttc", through<OrvDraDPI>("orvane-dra-default-default.dpi"), true, "",
       draFiles()},
      {"AST", "ast/orvane-ast-default-default.dpi", dpi<OrvAstDPI>(), true},
      {"Citras", "citras/orvane-citras-default-default.dpi", dpi<OrvCitrasDPI>()},
      {"dye fade", "dyefade/orvane-dyefade-default.dpi", dpi<OrvDyefadeDpi>()},
      {"exposure", "exposure/orvane-exposure-colorNegative.dpi", dpi<OrvCalcExposureDPI>()},
      {"falloff", "falloff/falloff-srcType-SUC-default-YES.dpi", dpi<OrvFalloffDPI>()},
      {"PFD", "pfd/pfd-default.dpi", dpi<OrvPfdDpi>()},
      {"flare", "flare/flare-default.dpi", dpi<OrvFlareDpi>()},
      {"FUGC", "fugc/fugc-default-default.dpi", dpi<OrvFugcParamsDpi>()},
      {"FUGC table", "fugc/fugc-contrast-1.5.lut", dpi<OrvFugcLutDpi>(), false, "", {}, {}, kMutantsPerSeed, 200,
       Table{"0 "}},
      {"FUGC mapping", "fugc/fugc-lutMap.map", dpi<OrvFugcMappingDpi>()},
      {"JPEG deblock", "jpegDeblock/orvane-jpegDeblock-default.dpi", dpi<OrvJpegDeblockDPI>(), true},
      {"lighting", "lighting/lighting-default.dpi", dpi<OrvLightingAdjustDPI>()},
      {"NRA", "nra/nra-srcType-speed-negative35-default.dpi", dpi<OrvNraDPI>()},
      {"order orientation", "orderOrientation/orderOrientation-srcType-NEGATIVE_35.dpi",
       dpi<OrvOrderOrientationDPI>()},
      {"pan", "pan/orvane-pan-rom12.dpi", dpi<OrvPanDetectDPI>()},
      {"PNR", "pnr/pnr-default.dpi", dpi<OrvPnrDPI>()},
      {"sharpen adjust", "sharpenAdjust/orvane-sharpenAdjust-colorNegative35.dpi", dpi<OrvSharpenAdjustDPI>()},
      {"sharpen recommend", "sharpenRecommend/sharpenRecommend-default.dpi", dpi<OrvSharpenRecommendDpi>()},
      {"Shasta", "shasta/shasta-default.dpi", dpi<OrvShastaDpi>()},
      {"SRA", "sra/sra-params-metric-rom12.dpi", dpi<OrvSraDPI>(), true},
      {"DTT", "dtt/dtt-srcType-colorNegative.dpi", dpi<OrvDttDPI>()},
      {"DSBA", "dsba/dsba-default.dpi", dpi<OrvDSbaDPI>()},
      {"ANE", "ane/ane-default.dpi", dpi<OrvAneDpi>()},
      {"adaptive sharpening", "adaptSharp/adaptSharp-default.dpi", dpi<OrvAdaptSharpDPI>()},
      {"colour adjust", "color/color-default.dpi", dpi<OrvColorAdjustDPI>()},
      {"contrast adjust", "contrast/contrast-CNEnhanced.dpi", dpi<OrvContrastAdjustDPI>()},
      {"blemish defects", "dr/blemish/blemish-colorNegative.su", dpi<OrvBlemishDPI>(), true},
      {"date defects", "dr/date/date-colorNegative.su", dpi<OrvDateDPI>(), true},
      {"dust defects", "dr/dust/dust-colorNegative.su", dpi<OrvDustDPI>(), true},
      {"scratch defects", "dr/scratch/scratch-colorNegative.su", dpi<OrvScratchDPI>(), true},
      {"red-eye defects", "dr/redeye/redeye-colorNegative.su", dpi<OrvRedEyeDPI>(), true},
      {"flesh network", "flesh/FleshDPI/flesh-skinRegion.bn", network},
      {"3-D table", "flesh.3dlut", table3D, false, table3DText()},
      {"tone helper", "tonehelper/tonehelper-default.dpi", dpi<OrvToneHelperDpi>(), false, "", toneHelperFiles},
      {"tone helper tree", "tonehelper/tonehelper-default.tree", through<OrvToneHelperDpi>("tonehelper-default.dpi"),
       false, "", toneHelperFiles},
      {"tone helper Dei tree", "tonehelper/tonehelper-dei.tree", through<OrvToneHelperDpi>("tonehelper-default.dpi"),
       false, "", toneHelperFiles},
      {"tone helper mapping", "tonehelper/tonehelper.map", dpi<OrvMappingDpi>()},
      {"Dei", "dei/dei-default.dpi", dpi<OrvDeiDPI>(), false, "", deiFiles},
      {"Dei tree", "dei/dei-default.tree", through<OrvDeiDPI>("dei-default.dpi"), false, "", deiFiles},
      {"black printing", "blackPrinting/blackPrinting.dpi", dpi<OrvBlackPrintingDPI>()},
      {"gain and offset", "gainOffset/gainOffset.dpi", dpi<OrvGainOffsetDPI>()},
      {"neutral gamma", "neutralGammaAdjust/neutralGammaAdjust.dpi", dpi<OrvNeutralGammaAdjustDPI>()},
      {"noise filtering", "noiseFiltering/noiseFiltering.dpi", dpi<OrvNoiseFilteringDPI>()},
      {"film table", "filmLut/filmLut-scanner-prod-gen-default-default-default.lut", dpi<OrvCommon3BandLutDPI>(),
       false, "", {}, {}, kMutantsPerSeed, 200, Table{"LUT_DATA", "NUM_LUT"}},
      // The profiles' mutants are few: the profile readers have their own
      // suite of hundreds; these check what reaches the render files.
      {"de-render", "deRender/deRender-default.dpi", renderDpi<OrvDeRenderDpi, OrvDeRender>(), false, "", {},
       {{"sRGB-to-ERIMM.icc", identityLink()}}},
      {"de-render profile", "deRender/sRGB-to-ERIMM.icc",
       through(renderDpi<OrvDeRenderDpi, OrvDeRender>(), "deRender-default.dpi"), false, "",
       {"deRender-default.dpi"}, {}, kProfileMutants},
      {"re-render", "reRender/reRender-default.dpi", renderDpi<OrvReRenderDpi, OrvReRender>(), false, "", {},
       {{"ERIMM-to-sRGB.icc", identityLink()}}},
      {"re-render profile", "reRender/ERIMM-to-sRGB.icc",
       through(renderDpi<OrvReRenderDpi, OrvReRender>(), "reRender-default.dpi"), false, "",
       {"reRender-default.dpi"}, {}, kProfileMutants},
  };
  return all;
}

class OrvParameterFileMutation : public ::testing::TestWithParam<Kind> {
 protected:
  // One use of the colour-management library for the suite: a render
  // file's transform, made for every mutant, would start the library and
  // end it again each time.
  static void SetUpTestSuite() { ImaICCInitializer::acquire(); }
  static void TearDownTestSuite() { ImaICCInitializer::release(); }
  void SetUp() override {
    savedInstall = orvInstallFolder();
    fs::create_directory(dir / "install");
    fs::create_directory_symlink(fs::path(KORVEL_ORVANE_PARAMETERS), dir / "install" / "dataPathItems");
    orvInstallFolder() = (dir / "install").string();
  }
  void TearDown() override {
    OrvFleshRegistry::instance().clear();
    // The transforms a render file made hold profiles of this folder.
    OrvDeRender::releaseInstance();
    OrvReRender::releaseInstance();
    orvInstallFolder() = savedInstall;
  }
  TempDir dir;
  std::string savedInstall;
};

TEST_P(OrvParameterFileMutation, SeededMutantsReadOrAreRefusedWithinBounds) {
  const Kind &kind = GetParam();
  const fs::path installed = fs::path(KORVEL_ORVANE_PARAMETERS) / kind.seed;
  const fs::path seedPath = kind.table ? dir.write(kind.seed, tableHead(seedFromFile(installed), *kind.table, kTableRows))
                            : kind.text.empty() ? installed
                                                : dir.write(kind.seed, kind.text);
  const std::string seed = seedFromFile(seedPath);
  ASSERT_FALSE(seed.empty()) << seedPath;
  ASSERT_EQ(kind.read(enginePath(seedPath)), "") << kind.name << ": the seed itself does not read";
  // Mutants sit beside the seed's name in a folder of their own, so that
  // names the readers derive from the file name still fit.
  const fs::path mutantPath = dir.write("m/" + seedPath.filename().string(), "");
  for (const std::string &companion : kind.companions)
    if (companion != seedPath.filename()) fs::copy_file(seedPath.parent_path() / companion, dir / "m" / companion);
  for (const auto &[name, bytes] : kind.standIns) dir.write("m/" + name, bytes);
  const std::string path = enginePath(mutantPath);
  MutationGuard guard;
  // The mutant's folder and the installation (its parameter folder through
  // the link): what a mutant names leads nowhere else.
  guard.confineTo({dir / "m", dir / "install", KORVEL_ORVANE_PARAMETERS});
  MutationTally tally{std::string("parameter files, ") + kind.name};
  tally.seeds = 1;
  const bool profile = seedPath.extension() == ".icc";
  readTwoGenerations(guard, tally, kind.name, seed, profile ? iccFields(seed) : textNumberFields(seed, kind.fields),
                     kind.mutants,
                     [&](const Mutant &mutant) {
                       writeMutantFile(mutantPath, mutant.bytes);
                       OrvFleshRegistry::instance().clear();
                       return kind.read(path).empty();
                     });
  tally.finish(kind.mutants + secondGenerationCount(kind.mutants), kind.lenient);
}

// A render file whose profile names its own folder, a folder below it, an
// empty file or one cut short ends in the side's error, and leaves no
// transform behind.
TEST(OrvRenderFileMutation, ProfilesThatAreNoFilesAreRefused) {
  ImaICCInitializer::acquire();
  TempDir dir;
  const std::string link = identityLink();
  dir.write("sub/keep", "");
  dir.write("empty.icc", "");
  dir.write("cut.icc", link.substr(0, link.size() / 2));
  dir.write("link.icc", link);
  const Reader read = renderDpi<OrvDeRenderDpi, OrvDeRender>();
  for (const char *profile : {".", "sub", "sub/", "empty.icc", "cut.icc"}) {
    const std::string path =
        enginePath(dir.write(std::string("deRender-") + (profile[0] == '.' ? "dot" : "named") + ".dpi",
                             std::string("key = k\nversion = 1\nprofile = ") + profile + "\n"));
    EXPECT_NE(read(path), "") << profile;
    DroskSmartPtr<OrvDeRender> none;
    EXPECT_NE(OrvDeRender::instance(none, (dir / "missing.icc").string()), orvNoError) << profile;
  }
  const std::string good = enginePath(dir.write("deRender-good.dpi", "key = k\nversion = 1\nprofile = link.icc\n"));
  EXPECT_EQ(read(good), "");
  OrvDeRender::releaseInstance();
  ImaICCInitializer::release();
}

INSTANTIATE_TEST_SUITE_P(Kinds, OrvParameterFileMutation, ::testing::ValuesIn(kinds()),
                         [](const ::testing::TestParamInfo<Kind> &info) {
                           std::string name;
                           for (const char c : std::string(info.param.name))
                             if (std::isalnum(static_cast<unsigned char>(c)) != 0) name += c;
                           return name;
                         });

}  // namespace orv_parameter_file_mutation_test
