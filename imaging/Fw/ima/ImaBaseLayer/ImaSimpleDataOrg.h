// The concrete data organisation: the byte offset of a sample is always
// x x pixel stride + y x line stride + the band's offset, with no origin
// in the arithmetic. The layout says how the strides and band offsets were
// obtained.
#pragma once

#include <cstdint>
#include <vector>

#include "ImaDataOrg.h"

enum ImaLayout : std::int32_t {
  PixelInterleaved = 0,
  LineInterleaved = 1,
  // One plane per band.
  BandInterleaved = 2,
  Explicit = 3,
};

class ImaSimpleDataOrg : public ImaDataOrg {
 public:
  // Strides and band offsets from the layout (Explicit takes the
  // pixel-interleaved ones). ImaError 9 for an unknown layout, no bands, or
  // a size that does not fit 32-bit byte arithmetic.
  ImaSimpleDataOrg(std::int32_t width, std::int32_t height, const ImaDataType &type, std::int32_t bands,
                   ImaLayout layout);
  // Explicit band offsets and strides.
  ImaSimpleDataOrg(std::int32_t width, std::int32_t height, const ImaDataType &type,
                   const std::vector<std::int32_t> &bandOffsets, std::int32_t pixelStride, std::int32_t lineStride);
  ImaSimpleDataOrg(const ImaSimpleDataOrg &other);
  ~ImaSimpleDataOrg() override;

  ImaDataOrg *clone() const override;
  std::int32_t getByteSize() const override { return byteSize(); }
  ImaDataType getDataType() const override { return elementType(); }
  bool isSameLayout(const ImaDataOrg &other, bool sizeOnly) const override { return equals(other, sizeOnly); }
  bool matchesLayout(std::uint32_t flags) const override { return isSimple(flags); }
  // Same band count and an equal band-0 type, whatever the other's class.
  bool isCompatible(const ImaDataOrg &other) const override;
  bool hasEvenBandSpacing() const override { return hasUniformBandOffsets(); }
  // The byte size and origin stay those of this organisation, so the
  // selection still covers the source's whole buffer.
  ImaDataOrg *selectBands(std::int32_t count, const std::int32_t *bandNumbers) const override;
  std::int32_t getByteOffset(std::int32_t x, std::int32_t y, std::int32_t band) const override {
    return offsetOf(x, y, band);
  }
  std::int32_t getByteOffset(std::int32_t x, std::int32_t y) const override { return offsetOf(x, y); }
  // "SimpleDataOrg[<w>x<h>(<ox>,<oy>)<types>,p=<pixel>,l=<line>,<layout>:<offsets>,]"
  void print(std::ostream &stream) const override;
  ConstDroskSmartPtr<ImaDataOrg> withBands(std::int32_t n) const override { return simpleWithBands(n); }
  ConstDroskSmartPtr<ImaDataOrg> withSize(std::int32_t newWidth, std::int32_t newHeight) const override {
    return simpleWithSize(newWidth, newHeight);
  }
  ConstDroskSmartPtr<ImaDataOrg> withDataType(const ImaDataType &type) const override {
    return simpleWithDataType(type);
  }
  virtual ConstDroskSmartPtr<ImaDataOrg> withLayout(ImaLayout newLayout) const { return simpleWithLayout(newLayout); }

  // This organisation itself (one more reference) when the value is the
  // present one; else a new layout-built organisation with the origin kept.
  virtual ConstDroskSmartPtr<ImaSimpleDataOrg> simpleWithBands(std::int32_t n) const;
  virtual ConstDroskSmartPtr<ImaSimpleDataOrg> simpleWithSize(std::int32_t newWidth, std::int32_t newHeight) const;
  virtual ConstDroskSmartPtr<ImaSimpleDataOrg> simpleWithDataType(const ImaDataType &type) const;
  virtual ConstDroskSmartPtr<ImaSimpleDataOrg> simpleWithLayout(ImaLayout newLayout) const;

  std::int32_t byteSize() const { return sizeInBytes; }
  virtual ImaDataType elementType() const { return bandTypes.front(); }
  ImaDataType dataType() const { return elementType(); }
  // Band-0 types equal (or of equal size, with sizeOnly), same size, band
  // count, strides and band offsets; origin and layout value not compared.
  bool equals(const ImaDataOrg &other, bool sizeOnly) const;
  // Bits waive conditions: 0x01 spare bytes at line ends, 0x02 a band step
  // that is not positive and uniform, 0x08 non-uniform band offsets, 0x20 a
  // layout other than pixel-interleaved, 0x40 one other than band-interleaved.
  bool isSimple(std::uint32_t flags) const;
  bool hasUniformBandOffsets() const;
  std::int32_t offsetOf(std::int32_t x, std::int32_t y, std::int32_t band) const {
    return x * pixelStride + y * lineStride + bandOffsets[static_cast<std::size_t>(band)];
  }
  std::int32_t offsetOf(std::int32_t x, std::int32_t y) const { return x * pixelStride + y * lineStride; }
  // Offset of band j minus offset of band i.
  std::int32_t bandOffsetDifference(std::int32_t i, std::int32_t j) const {
    return bandOffsetDiffs[static_cast<std::size_t>(i * numBands + j)];
  }
  // Bytes from band 0 to band 1 of a sample; 0 for a single band.
  std::int32_t bandStep() const { return numBands > 1 ? bandOffsetDifference(0, 1) : 0; }

  ImaLayout layout;
  std::int32_t pixelStride = 0;
  std::int32_t lineStride = 0;
  std::int32_t sizeInBytes = 0;
  std::vector<std::int32_t> bandOffsets;
  // numBands x numBands entries, row i column j.
  std::vector<std::int32_t> bandOffsetDiffs;

 private:
  struct Selection {};
  ImaSimpleDataOrg(const ImaSimpleDataOrg &source, std::int32_t count, const std::int32_t *bandNumbers, Selection);
  ConstDroskSmartPtr<ImaSimpleDataOrg> derived(std::int32_t newWidth, std::int32_t newHeight,
                                               const ImaDataType &type, std::int32_t bands,
                                               ImaLayout newLayout) const;
  void computeDerivedFields();
  void fillDifferences();
};
