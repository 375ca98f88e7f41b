// Base of the dye-fade working images: the size and depth of the image they
// were made from, the three-band layout, the maximum code value, optional
// per-band histogram arrays, per-band gains and offsets and three tuning
// constants. It owns the buffers that the derived images attach and frees
// them; the pixel work is the derived images'.
#pragma once

#include <cstdint>
#include <memory>

struct OrvImageData;

class VoraImageBase {
 public:
  static constexpr std::int32_t kBands = 3;

  // Checks the source: throws "Input image not valid." for a width or
  // height of 0 or less, then "Unsupported bit depth." unless the depth is
  // 8 or 16 (12 counts as 16). Sets neither maxCode nor the arrays.
  explicit VoraImageBase(const OrvImageData &source);
  // Unchecked: maxCode 255 for depth 8, 4095 for 16 (0 for anything else,
  // which then allocates one-entry arrays); with withLookups, one array of
  // maxCode + 1 int32 per band.
  VoraImageBase(const OrvImageData &source, bool ignored, bool withLookups);
  // As above for a part of the source of the given size.
  VoraImageBase(const OrvImageData &source, std::int32_t height, std::int32_t width, bool withLookups);
  virtual ~VoraImageBase();

  VoraImageBase(const VoraImageBase &) = delete;
  VoraImageBase &operator=(const VoraImageBase &) = delete;

  // The image operations, supplied by the derived images; here they do
  // nothing.
  virtual std::int16_t *const *getLutSet() const { return nullptr; }
  virtual void applyLutSet(std::int16_t *const *) {}
  virtual void computeMeans() {}
  virtual void applyOwnLuts() {}
  virtual bool readFrom(const OrvImageData &) { return false; }
  virtual bool writeTo(OrvImageData &) const { return false; }
  virtual void computeMeansAndDeviations() {}
  virtual void computeHistograms(std::int32_t) {}
  virtual void computeTailMeans(float) {}

  const OrvImageData *getSource() const { return source; }
  std::int32_t getHeight() const { return height; }
  std::int32_t getWidth() const { return width; }
  std::int16_t getBitDepth() const { return bitDepth; }
  std::int16_t getBands() const { return bands; }
  std::int16_t getMaxCode() const { return maxCode; }
  bool hasLookups() const { return withLookups; }
  std::int32_t *lookup(std::int32_t band) { return lookups[band].get(); }
  const std::int32_t *lookup(std::int32_t band) const { return lookups[band].get(); }
  float getGain(std::int32_t band) const { return gains[band]; }
  float getOffset(std::int32_t band) const { return offsets[band]; }
  float getBorderFraction() const { return constants[0]; }
  float getDeviationFactor() const { return constants[1]; }
  float getTailFraction() const { return constants[2]; }

 protected:
  const OrvImageData *source = nullptr;
  // Filled by the derived images; freed here.
  std::unique_ptr<unsigned char[]> owned[2];
  std::int32_t height = 0;
  std::int32_t width = 0;
  std::int16_t bitDepth = 0;
  std::int16_t layout = 1;
  std::int16_t bands = kBands;
  std::int16_t lookupBands = kBands;
  std::int16_t maxCode = 0;
  bool withLookups = false;
  std::unique_ptr<std::int32_t[]> lookups[kBands];
  std::unique_ptr<unsigned char[]> data;
  float gains[kBands] = {1.0f, 1.0f, 1.0f};
  float offsets[kBands] = {0.0f, 0.0f, 0.0f};
  float constants[3] = {0.025f, 4.0f, 0.005f};

  // The unchecked constructors' share, also for a derived image that has
  // passed the checks.
  void setMaxCodeAndLookups(bool lookupsWanted);

 private:
  void takeSource(const OrvImageData &image, std::int32_t rows, std::int32_t columns);
};
