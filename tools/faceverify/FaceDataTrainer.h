// Trains the face verifier's tables: cuts each drawn picture's patch with
// the verifier's own warp, computes its wavelet codes with the verifier's
// own feature code, and counts every attribute's patterns per position for
// faces and non-faces. Each table byte then encodes the smoothed log ratio
// of face to non-face frequency of its pattern at its position, and the
// decoder turns the byte back into that ratio.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "FDEyePairList.h"
#include "FDS2Verifier.h"
#include "FDTFVData.h"
#include "FaceSample.h"

class FaceDataTrainer {
 public:
  // Log ratios beyond this many nats are clipped before quantising.
  static constexpr double kRatioLimit = 6.0;

  FaceDataTrainer();

  void count(const FaceSample &sample, bool face);
  // Quantises the counts into the tables and fills the decoders; scoring
  // works from then on.
  void buildTables();
  // The verifier's score of the sample's patch, and each attribute's share
  // of it.
  double score(const FaceSample &sample, std::array<double, FDS2Verifier::kAttributes> *shares = nullptr);
  // Adds `shift` to every decoder entry: every sample reads one entry per
  // half and gain step and each half keeps one step, so a patch's score
  // moves by `shift` times the number of samples.
  void shiftDecoders(float shift);
  // "<folder>/S2/": the attribute file (each attribute with the lowest
  // running score of the given faces up to it), the tables and decoders.
  void write(const std::string &folder, const std::array<double, FDS2Verifier::kAttributes> &attributeFloors) const;

  // The samples each attribute reads per patch.
  static std::array<std::int32_t, FDS2Verifier::kAttributes> sampleCounts();

 private:
  void cut(const FaceSample &sample);

  FDTFVData data;
  FDS2Verifier &verifier;
  FDEyePairList canonical;
  std::array<std::vector<std::uint32_t>, FDS2Verifier::kAttributes> faceCounts;
  std::array<std::vector<std::uint32_t>, FDS2Verifier::kAttributes> nonFaceCounts;
  std::uint64_t faces = 0;
  std::uint64_t nonFaces = 0;
  std::vector<FDS2Verifier::SamplePatterns> patterns;
};
