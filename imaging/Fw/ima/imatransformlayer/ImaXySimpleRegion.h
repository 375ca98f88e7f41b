// The rectangular region, the one kind there is, with its tile walk and its
// text form "ImaXySimpleRegion[<space>, <box>]".
#pragma once

#include "ImaXyRegion.h"

class ImaXySimpleRegion : public ImaXyRegion {
 public:
  // Row by row, left to right, over the tiles of a grid that the region's
  // pixel rectangle touches.
  class Iterator : public ImaXyRegion::Iterator {
   public:
    // ImaError 4 for a null region.
    Iterator(const DroskSmartPtr<ImaXyRegion> &region, const ImaDataOrg &org);
    ImaTileId getTileId() const override;
    bool atEnd() const override { return lastRow < row; }
    void next() override;

    DroskSmartPtr<ImaXyRegion> region;
    std::int32_t column = 0;
    std::int32_t row = 0;
    std::int32_t firstColumn = 0;
    std::int32_t lastColumn = 0;
    std::int32_t lastRow = 0;
  };

  // The single pixel (0, 0) of a new 1 by 1 pixel space.
  ImaXySimpleRegion();
  explicit ImaXySimpleRegion(const ConstDroskSmartPtr<ImaXyCoordSpace> &space);
  ImaXySimpleRegion(const ConstDroskSmartPtr<ImaXyCoordSpace> &space, std::int32_t x, std::int32_t y, std::int32_t w,
                    std::int32_t h);
  ImaXySimpleRegion(const ConstDroskSmartPtr<ImaXyCoordSpace> &space, const ImaRect &rect);
  // The box in a new space of width by height pixels.
  ImaXySimpleRegion(const ImaXyBox &box, std::uint32_t width, std::uint32_t height);
  ImaXySimpleRegion(const ImaXySimpleRegion &other) = default;
  ~ImaXySimpleRegion() override;

  DroskSmartPtr<ImaRegion> clone() const override;
  // Replaces the body from the text form.
  void read(std::istream &stream) override;
  void print(std::ostream &stream) const override;
  Iterator *createTileIterator(const ImaDataOrg &org) override;
};
