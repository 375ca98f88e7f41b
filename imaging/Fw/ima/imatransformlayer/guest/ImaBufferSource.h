// A source whose image is a buffer held in memory, served in tiles of the
// size asked for through a copying kernel: the start of the probe graphs
// through which the tests hold operations of the host build against the
// emulated DLL.
#pragma once

#include "ImaColorSpace.h"
#include "ImaImageOutputCP.h"
#include "ImaImageSource.h"
#include "ImaPairCopyOp.h"
#include "ImaSimpleDataOrg.h"
#include "ImaXyCoordSpace.h"

class ImaBufferSource : public ImaImageSource {
 public:
  ImaBufferSource(const DroskSmartPtr<ImaRectBuffer> &image_, std::int32_t tileWidth, std::int32_t tileHeight)
      : image(image_) {
    options.tileWidth = tileWidth;
    options.tileHeight = tileHeight;
  }
  ImaBufferSource(const ImaBufferSource &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaImageSource(other), image(other.image),
        options(other.options) {
    requireCopyConstructed();
  }
  DroskSmartPtr<ImaTransform> clone() const override {
    return DroskSmartPtr<ImaTransform>(new ImaBufferSource(*this));
  }

  // A pixel space of the buffer's size, the buffer's bands and type in
  // tiles of the size asked for.
  void setupTransform() override {
    const ImaRect &rect = image->getRect();
    const ImaDataOrg &org = *image->getDataOrg();
    if (rect.isEmpty()) {
      setStatus(ImaError(3, "ImaBufferSource has an empty image", "ImaBufferSource", __LINE__));
      return;
    }
    const ConstDroskSmartPtr<ImaXyCoordSpace> space(
        new ImaXyCoordSpace(static_cast<std::uint32_t>(rect.width), static_cast<std::uint32_t>(rect.height)));
    const ConstDroskSmartPtr<ImaDataOrg> tiles(
        new ImaSimpleDataOrg(options.tileWidth > 0 ? options.tileWidth : rect.width,
                             options.tileHeight > 0 ? options.tileHeight : rect.height, org.getDataType(),
                             org.numBands, PixelInterleaved));
    primaryOutput()->setAttributes(true, space, ConstDroskSmartPtr<ImaColorSpace>(), tiles);
    clearStatus();
  }
  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &, std::int32_t) override {
    return DroskSmartPtr<ImaImageOp>(new ImaPairCopyOp(image, options));
  }

 private:
  DroskSmartPtr<ImaRectBuffer> image;
  ImaPairCopyOp::Options options;
};
