// The dye-fade restoration's three-band analysis image of signed 16-bit or
// float samples: built from the analysis image, reduced (border crop,
// centred square, subsampling), measured (means, deviations, histograms,
// medians, tail means), mapped through per-channel tables and written back.
// The colour-fit and tone operations of the later stages extend it.
#pragma once

#include <cstdint>
#include <memory>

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

  std::int32_t median[kBands] = {0, 0, 0};
  float channelMean[kBands] = {0.0f, 0.0f, 0.0f};
  float channelDeviation[kBands] = {0.0f, 0.0f, 0.0f};
  float darkMean[kBands] = {0.0f, 0.0f, 0.0f};
  float brightMean[kBands] = {0.0f, 0.0f, 0.0f};

 private:
  void allocatePlanes();
  std::unique_ptr<VoraImageData<T>> region(std::int32_t top, std::int32_t left, std::int32_t rows,
                                           std::int32_t columns, bool withHistograms) const;
  std::int32_t clampedCode(T value) const;

  T *planes[kBands] = {nullptr, nullptr, nullptr};
  std::int16_t *lut[kBands] = {nullptr, nullptr, nullptr};
  std::int16_t *const *lutSet = nullptr;
};

extern template class VoraImageData<short>;
extern template class VoraImageData<float>;
