// The file exports on damaged and hostile files: seeded mutants of small
// TIFF, BMP (24-bit and paletted), JPEG and Exif JPEG files (an embedded ICC
// profile in an APP2 segment among them) go through the size inquiry and,
// when it answers a size, through the open into planes of that size (for an
// even spread of the mutants, as the open is slow). Every mutant must end in
// success or one of the exports' own error answers, within the guard's time
// and memory bounds; a size answered must be one the file's data can hold.
#include <gtest/gtest.h>

#include "imaDeclaredImageSize.h"
#include "mutation_fields.h"
#include "PmtError.h"
#include "piFileSession.h"
#include "pmtCreateMetadataTree.h"
#include "pmtOpenAccessor.h"
#include "piSideFile.h"

namespace pi_file_mutation_test {

using namespace pi_file_session;
using namespace korvel::testing;
using pi_session_fixture::readFile;

constexpr std::int32_t kWidth = 24, kHeight = 16;
constexpr std::size_t kMutantsPerSeed = 150;
// The open builds a colour chain and writes a side file, a hundred times
// the inquiry's work: it takes an even spread of the mutants.
constexpr std::size_t kOpensPerSeed = 10;
constexpr std::int64_t kMostPixelsOpened = std::int64_t{1} << 22;

// The writer makes 24-bit bitmaps only: an 8-bit one with a colour palette,
// kWidth x kHeight, rows padded to four bytes, made by hand.
inline std::string palettedBmp() {
  const std::uint32_t row = (kWidth + 3) / 4 * 4, offset = 54 + 1024, size = offset + row * kHeight;
  std::string b(size, '\0');
  const auto put = [&](std::size_t at, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
  };
  put(0, 0x4D42, 2);
  put(2, size, 4);
  put(10, offset, 4);
  put(14, 40, 4);
  put(18, kWidth, 4);
  put(22, kHeight, 4);
  put(26, 1, 2);
  put(28, 8, 2);
  for (std::uint32_t i = 0; i < 256; ++i) put(54 + 4 * i, (i * 0x010305u) & 0xFFFFFF, 4);
  for (std::uint32_t y = 0; y < kHeight; ++y)
    for (std::uint32_t x = 0; x < kWidth; ++x) b[offset + y * row + x] = static_cast<char>(x * 7 + y * 3);
  return b;
}

struct Seed {
  std::string name, extension, bytes;
  std::vector<MutationField> fields;
};

class PIFileMutation : public PIFileSession {
 protected:
  std::string saved(const std::string &file, std::int32_t bands, std::int32_t type, const PIImageInfo *info = nullptr) {
    EXPECT_EQ(save(pattern(kWidth, kHeight, bands), kWidth, kHeight, bands, file, type, 90, 300, info), 0) << log();
    return readFile(base / file);
  }

  std::vector<Seed> seeds() {
    std::vector<Seed> out;
    const std::string tiff = saved("seed.tif", 3, 1);
    out.push_back({"tiff", ".tif", tiff, tiffFields(tiff)});
    const std::string bmp = saved("seed.bmp", 3, 2);
    out.push_back({"bmp", ".bmp", bmp, bmpFields()});
    const std::string paletted = palettedBmp();
    out.push_back({"8-bit paletted bmp", ".bmp", paletted, bmpFields()});
    const std::string jpeg = saved("seed.jpg", 3, 0);
    out.push_back({"jpeg", ".jpg", jpeg, jpegFields(jpeg)});
    PIImageInfo info{1, 0, 7, u"V1", u"Model", nullptr, 0};
    const std::string exif = saved("exif.jpg", 3, 4, &info);
    out.push_back({"exif jpeg", ".jpg", exif, jpegFields(exif)});
    // The sRGB profile embedded after the start of image, as one chunk.
    const std::string profile = readFile(base / "Config" / "ColorCorrection" / "sRGB.pf");
    const std::size_t length = 2 + 14 + profile.size();
    std::string app2 = std::string("\xFF\xE2", 2) + static_cast<char>(length >> 8) + static_cast<char>(length & 0xFF) +
                       std::string("ICC_PROFILE\0\x01\x01", 14) + profile;
    const std::string embedded = exif.substr(0, 2) + app2 + exif.substr(2);
    out.push_back({"exif jpeg with profile", ".jpg", embedded, jpegFields(embedded)});
    return out;
  }

  // Runs one file through the inquiry and, when that answers a size and
  // `open` is set, the open; true when they took it. Answers other than
  // success or the refusal of a file (98), and sizes the data cannot hold,
  // fail the test.
  bool readOne(const Mutant &mutant, const std::string &extension, bool open) {
    const std::string file = "m" + extension;
    writeMutantFile(base / file, mutant.bytes);
    std::int32_t width = -1, height = -1, bands = -1, opened = 0;
    const std::int32_t specs = PIFileSpecsPlanar_8(&width, &height, &bands, name(file).c_str());
    if (specs == 0) {
      EXPECT_EQ(bands, 3) << mutant.name;
      // Bitmaps and TIFFs are held to their data, JPEGs to the cap.
      const std::int64_t data = static_cast<std::int64_t>(mutant.bytes.size());
      EXPECT_EQ(imaDeclaredImageSizeProblem(width, height, extension == ".jpg" ? 0 : 8, data, 64), "") << mutant.name;
      // Planes for the size answered, as a host allocates them, up to what
      // a test may take.
      if (open && std::int64_t{width} * height <= kMostPixelsOpened) {
        std::vector<std::int16_t> planes(static_cast<std::size_t>(width) * height * 3, -1);
        PIImageInfo info{0, 0, 0, nullptr, nullptr, u"side", 0};
        opened = PIFileOpenPlanar(planes.data(), name(file).c_str(), &info);
        EXPECT_TRUE(opened == 0 || opened == 98) << mutant.name << " opened with " << opened << "\n" << log();
      }
    } else {
      EXPECT_EQ(specs, 98) << mutant.name << "\n" << log();
    }
    // Each mutant starts a fresh log, so that a failure shows its own text.
    std::filesystem::remove(base / "Logs" / "KorvelErrorLogPI.txt");
    return specs == 0 && opened == 0;
  }
};

// Inputs that once hung a reader or were answered sizes the data could not
// hold, kept by name.
TEST_F(PIFileMutation, NamedRegressionCases) {
  const std::vector<Seed> all = seeds();
  const auto field = [](const Seed &seed, const std::string &name) {
    for (const MutationField &f : seed.fields)
      if (f.name == name) return f;
    ADD_FAILURE() << "no field " << name << " in " << seed.name;
    return MutationField{};
  };
  const Seed &tiff = all[0], &bmp = all[1];
  const std::vector<std::pair<Mutant, std::string>> cases = {
      {{"tiff SamplesPerPixel 65535", withField(tiff.bytes, field(tiff, "IFD0 tag 277 value"), 0xFFFF)}, ".tif"},
      {{"tiff 64 x 2147418152",
        withField(withField(tiff.bytes, field(tiff, "IFD0 tag 256 value"), 64), field(tiff, "IFD0 tag 257 value"),
                  2147418152)},
       ".tif"},
      {{"bmp 26755 x 26755",
        withField(withField(bmp.bytes, field(bmp, "biWidth"), 26755), field(bmp, "biHeight"), 26755)},
       ".bmp"},
  };
  // The session's folder (the files, its installation's profiles and its
  // logs): what a file names leads nowhere else.
  MutationGuard guard;
  guard.confineTo({base.path()});
  MutationTally tally{"file exports, regression cases"};
  for (const auto &[mutant, extension] : cases)
    readMutants(guard, tally, {mutant}, [&](const Mutant &m) { return readOne(m, extension, true); });
  EXPECT_EQ(tally.cleanErrors, cases.size());
}

TEST_F(PIFileMutation, SeededMutantsEndCleanlyWithinBounds) {
  MutationGuard guard;
  guard.confineTo({base.path()});
  for (const Seed &seed : seeds()) {
    ASSERT_FALSE(seed.fields.empty()) << seed.name;
    MutationTally tally{"file exports, " + seed.name};
    tally.seeds = 1;
    std::size_t i = 0;
    readTwoGenerations(guard, tally, seed.name, seed.bytes, seed.fields, kMutantsPerSeed,
                       [&](const Mutant &mutant) {
                         return readOne(mutant, seed.extension, i++ % (kMutantsPerSeed / kOpensPerSeed) == 0);
                       });
    tally.finish(kMutantsPerSeed + secondGenerationCount(kMutantsPerSeed));
  }
}

// The metadata readers on their own, as the open and the inquiry use them:
// the accessor that accepts each mutant of the TIFF and the Exif JPEGs (the
// Exif APP1 and the APP2 profile segments among the fields) reads its whole
// tree. A mutant must be read, find no accessor, or raise PmtError, within
// the guard's bounds.
TEST_F(PIFileMutation, MetadataMutantsAreReadOrRefusedWithinBounds) {
  MutationGuard guard;
  guard.confineTo({base.path()});
  for (const Seed &seed : seeds()) {
    if (seed.name != "tiff" && seed.name != "exif jpeg" && seed.name != "exif jpeg with profile") continue;
    MutationTally tally{"Exif and TIFF metadata, " + seed.name};
    tally.seeds = 1;
    const std::string path = (base / ("meta" + seed.extension)).string();
    readTwoGenerations(guard, tally, seed.name, seed.bytes, seed.fields, kMutantsPerSeed,
                       [&](const Mutant &mutant) {
                         writeMutantFile(path, mutant.bytes);
                         try {
                           ZnSmartPtr<PmtAccessor> accessor = pmtFindMetadata(path.c_str(), 1);
                           if (accessor.isNull()) return false;
                           const bool read = !accessor->readMetadata("").isNull();
                           accessor->close();
                           return read;
                         } catch (const PmtError &) {
                           return false;  // the toolkit's own refusal
                         }
                       });
    tally.finish(kMutantsPerSeed + secondGenerationCount(kMutantsPerSeed));
  }
}

// The metadata side file that an open writes and an Exif JPEG save reads
// back, as damaged or hostile input: mutants of the side file of an opened
// Exif JPEG (its numbers as fields) are read back as a save reads them, and
// an even spread of them by saves under that name (a save costs ten reads:
// most of it is the thumbnail and the Exif writing, the same for every
// mutant). A read must take the file or refuse it with the toolkit's error
// or the side file's own; a save must succeed, answer 98, or answer 99 with
// the unknown-exception block that a side file the toolkit cannot read
// gives; all within the guard's bounds.
TEST_F(PIFileMutation, SideFileMutantsAreReadOrRefusedWithinBounds) {
  PIImageInfo info{1, 0, 7, u"V1", u"Model", nullptr, 0};
  saved("exif.jpg", 3, 4, &info);
  std::vector<std::int16_t> planes;
  PIImageInfo side{0, 0, 0, nullptr, nullptr, u"side", 0};
  ASSERT_EQ(open("exif.jpg", planes, &side, kWidth, kHeight), 0) << log();
  const fs::path sidePath = base / "exif" / "side.xml";
  const std::string seed = readFile(sidePath);
  ASSERT_FALSE(seed.empty());
  const std::vector<std::uint8_t> picture = pattern(kWidth, kHeight, 3);
  PIImageInfo saveInfo{0, 0, 0, u"V1", u"Model", u"side", 0};
  const std::u16string sideName = piSideFilePath(u"side");
  // A save writes its Exif JPEG through a temporary folder: the session's
  // own, not the system's, so that the run stays within its folder.
  fs::create_directory(base / "tmp");
  const ScopedEnv temporary("TMP", (base / "tmp").c_str());
  MutationGuard guard;
  guard.confineTo({base.path()});
  MutationTally tally{"metadata side files"};
  tally.seeds = 1;
  constexpr std::size_t kSideMutants = 100, kSavesEvery = 5;
  std::size_t m = 0;
  readTwoGenerations(guard, tally, "side file", seed, textNumberFields(seed), kSideMutants, [&](const Mutant &mutant) {
    writeMutantFile(sidePath, mutant.bytes);
    if (m++ % kSavesEvery != 0) {
      ZnSmartPtr<PmtMetadata> tree = pmtCreateMetadataTree(ptstring<char>());
      try {
        return piReadSideFile(sideName, tree);
      } catch (const PmtError &) {
        return false;  // not well-formed
      } catch (const std::runtime_error &) {
        return false;  // no instance of the definitions
      }
    }
    const std::int32_t saved = save(picture, kWidth, kHeight, 3, "out.jpg", 4, 90, 300, &saveInfo);
    if (saved == 99)
      EXPECT_NE(log().find("SaveFile Error\nAn unknown exception was caught."), std::string::npos) << log();
    else
      EXPECT_TRUE(saved == 0 || saved == 98) << mutant.name << " saved with " << saved << "\n" << log();
    std::filesystem::remove(base / "Logs" / "KorvelErrorLogPI.txt");
    return saved == 0;
  });
  tally.finish(kSideMutants + secondGenerationCount(kSideMutants));
}

}  // namespace pi_file_mutation_test
