// A box in a two-dimensional coordinate space. Copies share one body and
// copy it before they change; the sides convert into any unit through the
// space, are clipped to its extent, and name the tiles they touch.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "ImaDataOrg.h"
#include "ImaRect.h"
#include "ImaRegion.h"
#include "ImaTileId.h"
#include "ImaValueRange.h"
#include "ImaXyOutline.h"
#include "ImaXyRegionBody.h"

class ImaXyRegion : public ImaRegion {
 public:
  // Walks the tiles of a grid that a region touches, row by row.
  class Iterator {
   public:
    Iterator() = default;
    Iterator(const Iterator &) = delete;
    Iterator &operator=(const Iterator &) = delete;
    virtual ~Iterator() = default;
    virtual ImaTileId getTileId() const { return inner->getTileId(); }
    virtual bool atEnd() const { return inner->atEnd(); }
    virtual void next() { inner->next(); }

    std::unique_ptr<Iterator> inner;
  };

  // The whole space. ImaError 4 for a null space; the region keeps a clone.
  explicit ImaXyRegion(const ConstDroskSmartPtr<ImaXyCoordSpace> &space);
  // A pixel rectangle, clipped to the space.
  ImaXyRegion(const ConstDroskSmartPtr<ImaXyCoordSpace> &space, std::int32_t x, std::int32_t y, std::int32_t w,
              std::int32_t h);
  ImaXyRegion(const ConstDroskSmartPtr<ImaXyCoordSpace> &space, const ImaRect &rect);
  // The box in any unit the space converts, clipped to the space.
  ImaXyRegion(const ConstDroskSmartPtr<ImaXyCoordSpace> &space, const ImaXyBox &box);
  // Shares the body; the caches start empty.
  ImaXyRegion(const ImaXyRegion &other);
  ~ImaXyRegion() override;

  ConstDroskSmartPtr<ImaCoordSpace> getCoordSpace() const override;
  // ImaError 4 for null, 2 for a space that is not two-dimensional.
  void setCoordSpace(const ConstDroskSmartPtr<ImaCoordSpace> &space) override;
  virtual const char *getClassName() const;
  virtual DroskSmartPtr<ImaXyOutline> getOutline(double width, double height);
  virtual ImaRect getPixelRect();
  virtual ConstDroskSmartPtr<ImaXyBox> getBoundingBox(std::int32_t unit);
  virtual void setPixelRect(const ImaRect &rect);
  virtual void read(std::istream &stream) = 0;
  virtual void print(std::ostream &stream) const = 0;
  virtual Iterator *createTileIterator(const ImaDataOrg &org) = 0;

  // A copy that changes on its own.
  DroskSmartPtr<ImaXyRegion> cloneXy() const {
    const DroskSmartPtr<ImaRegion> copy = clone();
    return DroskSmartPtr<ImaXyRegion>(static_cast<ImaXyRegion *>(copy.get()));
  }
  ConstDroskSmartPtr<ImaXyCoordSpace> getXyCoordSpace() const { return body->space; }
  ConstDroskSmartPtr<ImaXyBox> getBox() const { return body->box; }
  // Re-expresses the region in the new space.
  void setCoordSpace(const ConstDroskSmartPtr<ImaXyCoordSpace> &space);
  // The region's own space, selecting w by h pixels; copies keep theirs.
  ConstDroskSmartPtr<ImaXyCoordSpace> toPixels(std::uint32_t width, std::uint32_t height);

  const ImaValueRange &getXRange(std::int32_t unit);
  const ImaValueRange &getYRange(std::int32_t unit);
  ImaValue getXMin(std::int32_t unit) { return getXRange(unit).getMin(); }
  ImaValue getYMin(std::int32_t unit) { return getYRange(unit).getMin(); }
  ImaValue getWidth(std::int32_t unit) { return getXRange(unit).getWidth(); }
  ImaValue getHeight(std::int32_t unit) { return getYRange(unit).getWidth(); }

 protected:
  ImaXyRegion() = default;
  // Makes the body this region's alone and drops the caches.
  void makeOwnBody();
  void replaceBody(const ConstDroskSmartPtr<ImaXyCoordSpace> &space, const ConstDroskSmartPtr<ImaXyBox> &box);
  // The box clipped to the extent of the space.
  static ConstDroskSmartPtr<ImaXyBox> clipped(const ImaXyBox &box, const ImaXyCoordSpace &space);
  static ConstDroskSmartPtr<ImaXyCoordSpace> cloneOf(const ConstDroskSmartPtr<ImaXyCoordSpace> &space);

  DroskSmartPtr<ImaXyRegionBody> body;

 private:
  const ImaValueRange &rangeIn(std::uint32_t side, std::int32_t unit);

  std::unique_ptr<ImaValueRange> xCache;
  std::unique_ptr<ImaValueRange> yCache;
};
