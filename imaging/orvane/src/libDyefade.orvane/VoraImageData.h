// The dye-fade restoration's three-band analysis image of signed 16-bit or
// float samples: built from the analysis image, reduced (border crop,
// centred square, subsampling), measured (means, deviations, histograms,
// medians, tail means), mapped through per-channel tables and written back.
// The colour-fit and tone operations of the later stages extend it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "VoraFilter.h"
#include "VoraImageBase.h"

template <class T>
class VoraImageData : public VoraImageBase {
 public:
  using LutSet = std::int16_t *const *;

  // The whole analysis image, checked (see VoraImageBase), with zeroed
  // planes; the samples are read by readFrom.
  VoraImageData(const OrvImageData &image, bool withHistograms);
  // A part of the image's size, unchecked.
  VoraImageData(const OrvImageData &image, std::int32_t rows, std::int32_t columns, bool withHistograms);

  T *plane(std::int32_t band) { return planes[band]; }
  const T *plane(std::int32_t band) const { return planes[band]; }
  std::int32_t pixelCount() const { return height * width; }

  LutSet getLutSet() const override { return lutSet; }
  // Every sample v of channel k becomes set[k][v] (floats: trunc(v)); a
  // sample outside 0 .. maxCode takes the nearest entry.
  void applyLutSet(LutSet set) override;
  // The image's own tables, zero until written.
  std::int16_t *ownLut(std::int32_t band);
  void applyOwnLuts() override;

  // The three bands of a band-interleaved image of this image's size;
  // false (nothing copied) when the image has no such bands.
  bool readFrom(const OrvImageData &image) override;
  // Floats are stored truncated (held to the 16-bit range).
  bool writeTo(OrvImageData &image) const override;

  void computeMeans() override;
  // Deviation over count - 1; 0 for fewer than two samples.
  void computeMeansAndDeviations() override;
  void computeHistograms(std::int32_t excluded) override;
  // Needs computeHistograms. Fewer pixels than one in the tail still average
  // the single darkest and brightest pixel; an image without pixels gives 0.
  void computeTailMeans(float fraction) override;

  // New images; a crop that leaves nothing throws "Input image not valid.".
  std::unique_ptr<VoraImageData<T>> cropBorder(float fraction) const;
  std::unique_ptr<VoraImageData<T>> cropCentredSquare() const;
  // Steps below 1 count as 1.
  std::unique_ptr<VoraImageData<float>> subsample(std::int32_t step) const;

  // Colour fit of the Mxb stage (VoraImageDataFit.cpp). hueWeights gives
  // each pixel a weight that is larger the rarer its smoothed hue, so that
  // a large area of one colour does not decide the typical colour offset.
  void hueWeights(std::int32_t bins, std::vector<double> &weights) const;
  // The mask of valid pixels whose colour lies near the typical offset;
  // widened up to the share minimumCheck when too few are near.
  void saturationMask(float minimumCheck);
  void accumulateMaskedMoments();
  // Slopes, blended gains and offsets, and the tables.
  void fitChannelLines();
  void blendModels(const double slope[kBands]);
  // Tone measures of the tone-scale stage (VoraImageDataTone.cpp); they
  // expect the current histograms.
  void normaliseLevels(float fraction, float blackOffset, float whiteGain);
  void toneScale(const VoraFilter &filter, float gammaCorrection, float aimMean, float whiteCalibration,
                 float gammaScale, float brightnessScale);
  // values (height x width) filtered in place; the edge band that the
  // filter does not cover is 0 with zeroBorder, else unchanged.
  void convolve(std::vector<float> &values, const VoraFilter &filter, bool zeroBorder) const;

  const std::vector<std::uint8_t> &getMask() const { return mask; }

  std::int32_t median[kBands] = {0, 0, 0};
  float channelMean[kBands] = {0.0f, 0.0f, 0.0f};
  float channelDeviation[kBands] = {0.0f, 0.0f, 0.0f};
  float darkMean[kBands] = {0.0f, 0.0f, 0.0f};
  float brightMean[kBands] = {0.0f, 0.0f, 0.0f};

  // Written by the tone operations.
  float blackLevel = 0.0f;
  float whiteLevel = 0.0f;
  float toneGain = 0.0f;
  float toneGamma = 0.0f;

  // Written by the colour fit: the moments E[..] over the masked pixels
  // (n the pixel's neutral value), the mask threshold in code values, the
  // goodness of fit and its ratio to the unchanged image's, the share of
  // pixels near the typical colour, and the masked share.
  struct Moments {
    double red = 0, green = 0, blue = 0, neutral = 0;
    double redNeutral = 0, greenNeutral = 0, blueNeutral = 0;
    double redRed = 0, greenGreen = 0, blueBlue = 0;
    double greenRed = 0, greenBlue = 0, redBlue = 0;
  } moments;
  float maskThreshold = 0.0f;
  float goodnessOfFit = 0.0f;
  float goodnessRatio = 0.0f;
  float percentCorrection = 0.0f;
  float maskFraction = 0.0f;
  float maskedShare = 0.0f;
  std::int32_t maskCount = 0;

 private:
  void allocatePlanes();
  std::unique_ptr<VoraImageData<T>> region(std::int32_t top, std::int32_t left, std::int32_t rows,
                                           std::int32_t columns, bool withHistograms) const;
  std::int32_t clampedCode(T value) const;

  std::vector<std::uint8_t> mask;
  T *planes[kBands] = {nullptr, nullptr, nullptr};
  std::int16_t *lut[kBands] = {nullptr, nullptr, nullptr};
  std::int16_t *const *lutSet = nullptr;
};

extern template class VoraImageData<short>;
extern template class VoraImageData<float>;
