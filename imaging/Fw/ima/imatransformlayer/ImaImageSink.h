// The end of a graph that receives an image: an operation with one image
// input "in" and no output, rendered like every sink. Its items each cover
// a region of the input and depend on the input tiles under that region
// (and, while inOrder holds, on the item before them).
#pragma once

#include <cstdint>
#include <vector>

#include "DroskSmartPtr.h"
#include "ImaOperation.h"
#include "ImaRect.h"
#include "ImaSink.h"
#include "ImaXyCoordSpace.h"
#include "ImaXyRegion.h"

class ImaImageInputCP;
class ImaImageOutputCP;

using ImaRegionVector = std::vector<DroskSmartPtr<ImaXyRegion>>;

class ImaImageSink : public ImaOperation, public ImaSink {
 public:
  ImaImageSink();
  ImaImageSink(const ImaImageSink &other);
  ~ImaImageSink() override;

  void render(const DroskSmartPtr<ImaDataDesc> &desc, const DroskSmartPtr<ImaRenderContext> &context) override;
  // Writes one finished item; called by the engine, possibly on several
  // render threads at once.
  virtual void writeItem(ImaRenderedItem &item) = 0;
  void consumeItem(ImaSinkRenderedItem &item) override;
  void generateDependencies(ImaSmartRenderedItemVector &items) override;
  void generateItemDependencies(ImaSmartRenderedItemVector &items) { generateDependencies(items); }

  virtual ConstDroskSmartPtr<ImaXyCoordSpace> getInputCoordSpace() = 0;
  // The whole input (or a pixel rectangle of it) at width x height pixels.
  virtual void renderAtSize(std::uint32_t width, std::uint32_t height, const DroskSmartPtr<ImaRenderContext> &context);
  virtual void renderRectAtSize(std::uint32_t width, std::uint32_t height, const ImaRect &rect,
                                const DroskSmartPtr<ImaRenderContext> &context);
  // Appends the cells of a tileWidth x tileHeight grid laid from the
  // region's origin, row by row, the last column and row clipped.
  virtual void splitRegion(std::uint32_t tileWidth, std::uint32_t tileHeight, const DroskSmartPtr<ImaXyRegion> &region,
                           ImaRegionVector &regions);

  // The operation's set-up once the input is connected; the sink's render
  // steps.
  void setupTransform() override;
  void printTransform(std::ostream &stream, const std::string &indent, std::int32_t level,
                      bool followAliases) override;
  void preRender(const DroskSmartPtr<ImaRenderContext> &context) override;
  void postRender() override;

  ImaImageInputCP *input() const { return getPrimaryImageInput(); }
  // The image output the input is connected to, through aliases; null when
  // there is none.
  ImaImageOutputCP *connectedImageOutput() const;

 protected:
  // Throws a copy of the status error when the status is bad.
  void requireGoodStatus();
};
