// How the samples of a width x height x bands block lie in a byte buffer:
// the abstract organisation. Organisations never change once built; every
// "change" makes a new one, so they are shared freely between buffers,
// tiles and threads through counted references.
//
// The organisation of a tiled image describes one tile: its size is the
// tile size and its origin the origin of the tile grid.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "DroskMutex.h"
#include "DroskRefCount.h"
#include "DroskSmartPtr.h"
#include "ImaDataType.h"
#include "ImaRect.h"

class ImaDataOrg : public DroskRefCount<DroskMutex> {
 public:
  ImaDataOrg(std::int32_t width, std::int32_t height, const ImaDataType &type, std::int32_t numBands);
  ImaDataOrg(const ImaDataOrg &other);
  // The listed bands of the source, in list order; every band number lies
  // in 0 to source.numBands - 1 (the caller sees to it).
  ImaDataOrg(const ImaDataOrg &source, std::int32_t count, const std::int32_t *bandNumbers);
  ImaDataOrg &operator=(const ImaDataOrg &) = delete;
  virtual ~ImaDataOrg();

  // A new organisation equal to this one, not yet referenced.
  virtual ImaDataOrg *clone() const = 0;
  // Bytes that one buffer with this organisation spans.
  virtual std::int32_t getByteSize() const = 0;
  // The common band type, or the mixed type when the bands differ.
  virtual ImaDataType getDataType() const;
  // Same size, band count, strides and band offsets, and an equal element
  // type (equal element size only, with sizeOnly).
  virtual bool isSameLayout(const ImaDataOrg &other, bool sizeOnly) const = 0;
  // The layout has the properties of a packed layout that `flags` do not
  // waive.
  virtual bool matchesLayout(std::uint32_t flags) const = 0;
  virtual bool isCompatible(const ImaDataOrg &other) const;
  virtual bool hasEvenBandSpacing() const = 0;
  // A new organisation of the listed bands in list order, or null.
  virtual ImaDataOrg *selectBands(std::int32_t count, const std::int32_t *bandNumbers) const;
  virtual std::int32_t getByteOffset(std::int32_t x, std::int32_t y, std::int32_t band) const = 0;
  virtual std::int32_t getByteOffset(std::int32_t x, std::int32_t y) const = 0;
  virtual void print(std::ostream &stream) const = 0;
  virtual ConstDroskSmartPtr<ImaDataOrg> withBands(std::int32_t n) const = 0;
  virtual ConstDroskSmartPtr<ImaDataOrg> withSize(std::int32_t newWidth, std::int32_t newHeight) const = 0;
  virtual ConstDroskSmartPtr<ImaDataOrg> withDataType(const ImaDataType &type) const = 0;
  // Always a new organisation, also when the origin stays.
  virtual ConstDroskSmartPtr<ImaDataOrg> withOrigin(std::int32_t x, std::int32_t y) const;

  // Tile-grid arithmetic of a tile organisation; divisions round toward
  // minus infinity, so tiles left of or above the origin get negative
  // numbers.
  std::int32_t tileColumnOf(std::int32_t x) const;
  std::int32_t tileRowOf(std::int32_t y) const;
  // The column and row of r's first pixel; true when r lies in that tile.
  bool tileRange(const ImaRect &r, std::int32_t &firstColumn, std::int32_t &firstRow) const;
  ImaRect tileRect(std::int32_t column, std::int32_t row) const;
  std::int32_t columnOf(std::int32_t x) const { return tileColumnOf(x); }
  std::int32_t rowOf(std::int32_t y) const { return tileRowOf(y); }
  bool isOneTile(const ImaRect &r, std::int32_t &column, std::int32_t &row) const { return tileRange(r, column, row); }

  std::int32_t originX = 0;
  std::int32_t originY = 0;
  std::int32_t width;
  std::int32_t height;
  std::int32_t numBands;
  std::vector<ImaDataType> bandTypes;
  bool uniformType = true;
};

std::ostream &operator<<(std::ostream &stream, const ImaDataOrg &org);
