// One piece of a region sink's render region: the engine computes the tiles
// under it, then hands it to the sink's writeItem.
#pragma once

#include <iosfwd>

#include "DroskSmartPtr.h"
#include "ImaSinkRenderedItem.h"
#include "ImaXyRegion.h"

class ImaInputRgnSinkRenderedItem : public ImaSinkRenderedItem {
 public:
  ImaInputRgnSinkRenderedItem(const DroskSmartPtr<ImaSink> &sink, const DroskSmartPtr<ImaXyRegion> &region)
      : ImaSinkRenderedItem(sink), region(region) {}
  ~ImaInputRgnSinkRenderedItem() override;

  DroskSmartPtr<ImaXyRegion> getRegion() const { return region; }
  void print(std::ostream &stream) const override;

  // "(x,y)wxh" in pixels; in the space's unit when no pixel grid is
  // selected; "<null rgn>" for none. ImaError 10 when neither works.
  static void printBoundingBox(std::ostream &stream, const DroskSmartPtr<ImaXyRegion> &region);

 private:
  DroskSmartPtr<ImaXyRegion> region;
};
