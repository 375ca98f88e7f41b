// The Shasta tone-scale engine. For one frame it measures where the
// shadows, highlights and white lie (analyze), decides how far each tonal
// region is expanded or compressed towards fixed aims, and turns that into
// the tone and black-noise tables (generateToneLut) and the shadow
// desaturation, slope, saturation and texture tables (generateOtherLuts).
// Callers set `params` and the scene's results, run the steps and read
// `results` back. Every step throws IemError on failure.
#pragma once

#include "DebugHandler.h"
#include "IemTImage.h"
#include "ShastaParams.h"
#include "ShastaResults.h"

class Shasta {
 public:
  Shasta() = default;
  Shasta(const Shasta &) = default;
  Shasta &operator=(const Shasta &) = default;
  virtual ~Shasta();

  // Both images: three planes of 16-bit luminance, green-magenta and
  // illuminant. Fills the results up to the three switches.
  void analyze(const IemTImage<short> &blockAverage, const IemTImage<short> &sampled, std::int32_t neutralBalance,
               std::int32_t black, std::int32_t noisyBlack, std::int32_t white);
  // toneLut and blackNoiseLut, maxValue + 1 entries each.
  void generateToneLut();
  // shadowDesatLut, slopeLut, astLut and ataLut from toneLut.
  void generateOtherLuts();
  // The results applied to a whole image of three 16-bit planes, L, C1 and
  // C2, in place: the tone table on the luminance (on its pedestal, the
  // texture added back, with bFilterOn), the chroma scaled and the shadows
  // lifted with bAstOn, the texture rescaled with bAtaOn. Samples index the
  // tables clamped to them.
  void apply(IemImage &image);
  // The chroma scaled by the shadow-desaturation and saturation tables at
  // the index plane's samples; the index plane lifted by the lift table
  // when shadowDesatLumAdj is above 0.
  void applyShadowDesat(IemTPlane<short> &index, IemTPlane<short> &c1, IemTPlane<short> &c2);
  // The texture scaled by the texture table at the index plane's samples.
  void applyAta(const IemTPlane<short> &index, IemTPlane<short> &texture);

  // Borrowed; none writes no intermediate results.
  DebugHandler *debugHandler = nullptr;
  ShastaParams params;
  ShastaResults results;

 private:
  void computeAims();
  void computePercentilePoints(const IemTImage<short> &blockAverage, const IemTImage<short> &sampled);
  void computeWhite(const IemTImage<short> &blockAverage);
  void computeSlopesAndDeltas();
  void generateSide(bool highlight);
  void generateBlackNoise(std::int32_t shift);
};
