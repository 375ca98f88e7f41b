// ICC profiles as damaged or hostile files: seeded mutants of the
// installation's profiles are loaded by name and from memory (as an
// embedded profile is, its declared size checked against the bytes first),
// turned into transforms, and the usable ones run on a few pixels. A mutant
// must end as a profile that does not load, a transform that is not valid,
// or a working transform, within the guard's bounds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ImaICCInitializer.h"
#include "ImaICCProfile.h"
#include "ImaICCXForm.h"
#include "ImaRectBuffer.h"
#include "mutation_fields.h"
#include "temp_dir.h"

namespace ima_icc_profile_mutation_test {

namespace fs = std::filesystem;
using namespace korvel::testing;

constexpr std::size_t kMutantsPerSeed = 100;

// True when the profile loaded and, with `transform`, a transform came out
// of it (and ran on pixels when it takes and gives three channels).
bool usable(const ConstDroskSmartPtr<ImaICCProfile> &profile, bool transform) {
  if (!profile->loaded) return false;
  if (!transform) return true;
  const ConstDroskSmartPtr<ImaICCXForm> xform(new ImaICCXForm(profile, 0, 2));
  if (!xform->isValid()) return false;
  if (xform->numInputChannels() == 3 && xform->numOutputChannels() == 3) {
    std::vector<std::uint16_t> pixels = {0, 0, 0, 4095, 4095, 4095, 1000, 2000, 3000}, result(9);
    DroskSmartPtr<ImaRectBuffer> in(new ImaRectBuffer(3, 1, 3, PixelInterleaved,
                                                      ImaDataType(ImaDataType::UnsignedShort),
                                                      reinterpret_cast<std::uint8_t *>(pixels.data()), false));
    DroskSmartPtr<ImaRectBuffer> out(new ImaRectBuffer(3, 1, 3, PixelInterleaved,
                                                       ImaDataType(ImaDataType::UnsignedShort),
                                                       reinterpret_cast<std::uint8_t *>(result.data()), false));
    xform->apply(*in, *out, 4095, 4095);
  }
  return true;
}

// The size a profile's header declares.
std::size_t declared(const std::string &bytes) {
  if (bytes.size() < 4) return 0;
  return (std::size_t(std::uint8_t(bytes[0])) << 24) | (std::size_t(std::uint8_t(bytes[1])) << 16) |
         (std::size_t(std::uint8_t(bytes[2])) << 8) | std::size_t(std::uint8_t(bytes[3]));
}

TEST(ImaICCProfileMutation, SeededMutantsLoadOrAreRefusedWithinBounds) {
  // One use of the colour-management library for all mutants, as a host
  // holds it: a profile made and dropped with no other use starts the
  // library's thread and ends it again, two fifths of a mutant's time.
  ImaICCInitializer::acquire();
  const fs::path profiles = fs::path(KORVEL_ASSETS_DIR) / "imau" / "Config" / "ColorCorrection";
  const std::vector<fs::path> seeds = {profiles / "sRGB.pf", profiles / "Romm.pf", profiles / "AdobeGamut.pf",
                                       profiles / "ColRevLut1.pf",
                                       fs::path(KORVEL_ASSETS_DIR) / "oem" / "orvane" / "deRender" / "sRGB-to-linear.icc"};
  TempDir dir;
  const std::string path = (dir / "m.icc").string();
  const auto load = [&](const Mutant &mutant) {
    writeMutantFile(path, mutant.bytes);
    // The transform (the slow part) is built from one of the two loads:
    // both read the profile with the same parser.
    const bool inMemory = declared(mutant.bytes) >= 132 && declared(mutant.bytes) <= mutant.bytes.size();
    bool taken = usable(ConstDroskSmartPtr<ImaICCProfile>(new ImaICCProfile(path.c_str())), !inMemory);
    // From memory only what the header's size covers, as the file open
    // hands an embedded profile over.
    if (inMemory) {
      const std::vector<char> copy(mutant.bytes.begin(), mutant.bytes.begin() + declared(mutant.bytes));
      taken = usable(ConstDroskSmartPtr<ImaICCProfile>(new ImaICCProfile(copy.data())), true) || taken;
    }
    return taken;
  };
  MutationGuard guard;
  // The mutant's own folder: a profile names no other file.
  guard.confineTo({dir.path()});
  for (const fs::path &seedPath : seeds) {
    const std::string seed = seedFromFile(seedPath);
    ASSERT_GE(seed.size(), 132u) << seedPath;
    const std::vector<MutationField> fields = iccFields(seed);
    ASSERT_FALSE(fields.empty()) << seedPath;
    MutationTally tally{"ICC profiles, " + seedPath.filename().string()};
    tally.seeds = 1;
    readTwoGenerations(guard, tally, seedPath.filename().string(), seed, fields, kMutantsPerSeed, load);
    tally.finish(kMutantsPerSeed + secondGenerationCount(kMutantsPerSeed));
  }
  ImaICCInitializer::release();
}

}  // namespace ima_icc_profile_mutation_test
