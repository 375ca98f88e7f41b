// A scene-balance resource folder (parameter file, pcode, SFS table) and
// analysis frames for the stage's tests and benchmark.
#pragma once

#include <cstdint>
#include <string>

#include "SbaFrameFixture.h"
#include "oem_stages.h"
#include "temp_dir.h"

namespace korvel::testing {

using sba_testing::Words;

inline const std::int16_t kSfsDefinition[24] = {1, 60, 30, 20, 50, 120, 70, 0, 90, 30, 110, 40};
// The command record the stage writes for every frame.
inline const std::uint8_t kSbaCommand[20] = {0xFE, 0xFE, 0xFE, 0xFF, 0xFF, 0xFE, 0x00, 0xFE, 0xFE, 0xFE,
                                   0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0x5F, 0x08, 0x1D, 0x0C, 0x1E};

inline std::string pcodeBytes(const Words &words) {
  std::string bytes;
  for (const std::int16_t w : words) {
    bytes.push_back(static_cast<char>(w & 0xFF));
    bytes.push_back(static_cast<char>((w >> 8) & 0xFF));
  }
  return bytes;
}

inline std::string parameterFile(int mff, int maxFramesToFos) {
  return "key = TEST\npcode = test.pcd\nsfstable = test.sfs\nfpo = 600 700 800\nfpa = 5 -5 0\nneu = 1 2 3\n"
         "neo = 4 5 6\ndmd = 0 0 0\npcwf = 50\nix_pcwf = 60\nnonflashadj = 3\nfog = 900\nfxr = 50\nblk = -900\n"
         "bxr = 50\nfmt = 1\ncmm = 500\nll1 = 10\nll2 = 20\nmindmin = 200 200 200\nneutralunderconstraint = -3000.5\n"
         "neutraloverconstraint = 3000.5\nneutralbutton = 10\nneutralbalancepoint = 7\nmff = " +
         std::to_string(mff) + "\nmaxframestofos = " + std::to_string(maxFramesToFos) + "\n";
}

// A textured frame of 128 × 192 that differs from frame to frame.
inline AnalysisImage testFrame(int seed, std::size_t rows = 128, std::size_t columns = 192) {
  AnalysisImage image(rows, columns, 3);
  for (std::size_t y = 0; y < rows; ++y)
    for (std::size_t x = 0; x < columns; ++x)
      for (std::size_t k = 0; k < 3; ++k)
        image.samples[(y * columns + x) * 3 + k] = static_cast<std::uint16_t>(
            400 + static_cast<std::size_t>(seed) * (90 + 40 * k) + (y * 13 + x * 7 + k * 101) % 1500 + 300 * k);
  return image;
}

// The resource folder of one stage run.
struct SbaFolder {
  TempDir dir;
  explicit SbaFolder(const std::string &dpi, const Words &pcode = sba_testing::balancePcode()) {
    dir.write("SbaDPI/test.dpi", dpi);
    dir.write("Pcode/test.pcd", pcodeBytes(pcode));
    std::string sfs;
    for (int i = 0; i < 24; ++i) sfs += std::to_string(kSfsDefinition[i]) + (i % 4 == 3 ? "\n" : " ");
    dir.write("Sfs/test.sfs", sfs);
  }
};

}  // namespace korvel::testing
