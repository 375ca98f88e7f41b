// The trained face verifier: 17 attributes, each a table of 8-bit codes per
// pattern of eight ternary wavelet codes and position of the patch, and a
// decoder from code to score contribution. It scores the 56 x 56 patches of
// its owner (padded to 64 x 64) as the sum of its attribute scores.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "IemTPlane.h"
#include "PointPairList.h"

class FDTFVDataBase;

struct FDAttributeEntry {
  std::int32_t index = -1;
  double threshold = 0.0;
};

class FDS2Verifier {
 public:
  static constexpr std::int32_t kAttributes = 17;
  static constexpr std::int32_t kPatterns = 6561;
  static constexpr std::int32_t kDecoderLength = 256;
  static constexpr std::int32_t kGainSteps = 5;
  static constexpr std::int32_t kCodeStride = 2720;
  static constexpr std::int32_t kFeatureCount = 2731;
  // Positions of each attribute's grid.
  static const std::array<std::int32_t, kAttributes> kPositions;

  // Loads the files under "<training folder>/S2/"; ready tells whether
  // every one was read.
  explicit FDS2Verifier(FDTFVDataBase &owner);
  FDS2Verifier(const FDS2Verifier &) = delete;
  FDS2Verifier &operator=(const FDS2Verifier &) = delete;

  bool load(FDTFVDataBase &owner);
  // A null folder is the owner's training folder, a null name the
  // verifier's own. False when the file can't be opened or read, holds
  // more than 17 entries or fewer than it announces.
  bool readAttributeFile(const char *folder, const char *name);
  // The 17 score tables and decoders; null arguments as above. False at
  // the first file that can't be opened, is shorter than its table or holds
  // fewer than 256 numbers; what was read before stays until destruction.
  bool readTables(const char *folder, const char *tableStem, const char *decoderStem);

  // The best score of the owner's patches from k on (one per view, doubled
  // when mirrored); never below the floor of the rejection level.
  double score(std::int32_t k);
  // Each attribute family from the current code planes.
  double scoreBandAttribute(std::int32_t a) const;
  double scoreOrientationPairAttribute(std::int32_t a) const;
  double scoreLevelPairAttribute(std::int32_t a) const;
  double scoreAllBandsAttribute(std::int32_t a) const;

  // The padded patch's Haar coefficients, level by level the horizontal
  // then the vertical difference band; the count is floor(2 h' w' / 3) + 1.
  // Only patches whose padded rows are not above their padded columns.
  void computeFeatures(const IemTPlane<short> &patch, std::vector<float> &vector, std::int32_t &count) const;
  // The inner and outer ternary codes of levels 1 to 4 under each gain step.
  void quantize();

  // One sample of an attribute: its position in the attribute's grid, its
  // half of the face and its pattern value under each gain step.
  struct SamplePatterns {
    std::int32_t position;
    bool left;
    std::array<std::int32_t, kGainSteps> values;
  };
  // The samples of attribute a from the current code planes, in the order
  // the score reads them; what trains the tables counts these.
  void attributePatterns(std::int32_t a, std::vector<SamplePatterns> &samples) const;
  // The feature vector and code planes every score rewrites, allocated once
  // by a successful load.
  void allocateWorkspace();

  // Three pairs, each the eyes of view 1 of the owner's tables; none while
  // the tables hold fewer than two views.
  PointPairList getPointPairs() const;

  // The floor of a score for a rejection level v: -2v, or 4v for negative v.
  static double scoreFloor(double rejectLevel);

  bool ready = false;
  // Set when built; the holder clears it, so every attribute is summed.
  bool cascade = true;
  std::int32_t patchWidth = 0;
  std::int32_t patchHeight = 0;
  std::int32_t featureCount = 0;
  std::vector<float> features;
  std::vector<std::uint8_t> codes;
  std::int32_t codeStride = 0;
  std::string attributeFileName;
  std::string tableStem;
  std::string decoderStem;
  std::vector<FDAttributeEntry> attributeEntries;
  std::int32_t attributeCount = 0;
  std::int32_t entryCount = 0;
  std::array<std::vector<std::uint8_t>, kAttributes> tables;
  std::array<std::vector<float>, kAttributes> decoders;
  std::int32_t decoderLength = 0;
  std::array<std::int32_t, kAttributes> tableSizes{};

 private:
  std::string folderOf(const char *folder) const;

  FDTFVDataBase *owner = nullptr;
};
