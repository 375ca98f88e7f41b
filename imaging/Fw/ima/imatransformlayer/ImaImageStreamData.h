// The stream data of an image output: the image's description (coordinate
// space, default data organisation, colour space) and its tile container.
// Every change of the description throws the container's tiles away.
#pragma once

#include <cstdint>

#include "DroskSmartPtr.h"
#include "ImaDataType.h"
#include "ImaStreamData.h"
#include "ImaTileContainer.h"
#include "ImaTileId.h"
#include "ImaVectorTileContainer.h"

class ImaColorSpace;
class ImaDataOrg;
class ImaImageOutputCP;
class ImaXyCoordSpace;
class ImaXyRegion;

class ImaImageStreamData : public ImaStreamData {
 public:
  explicit ImaImageStreamData(ImaImageOutputCP *owner);
  ~ImaImageStreamData() override;

  ImaRenderedItemContainer *getRenderedItemContainer() override { return tileContainer.get(); }
  void print(std::ostream &stream, const char *prefix) const override;
  void resetContents() override;
  // Each stores its part of the description (when it differs) and then
  // always drops the tiles.
  virtual void setDataOrg(const ConstDroskSmartPtr<ImaDataOrg> &org);
  virtual void setDataType(const ImaDataType &type);
  virtual void setLayout(std::int32_t layout);
  virtual void setCoordSpace(const ConstDroskSmartPtr<ImaXyCoordSpace> &space);
  virtual void setColorSpace(std::int32_t bands, const ConstDroskSmartPtr<ImaColorSpace> &space);

  void setColorSpace(const ConstDroskSmartPtr<ImaColorSpace> &space);
  // The whole description and the status at once; the data is then current.
  void setAttributes(bool good, const ConstDroskSmartPtr<ImaXyCoordSpace> &space,
                     const ConstDroskSmartPtr<ImaColorSpace> &colors, const ConstDroskSmartPtr<ImaDataOrg> &org);

  // Readers bring the data up to date first.
  ConstDroskSmartPtr<ImaXyCoordSpace> getCoordSpace();
  ConstDroskSmartPtr<ImaDataOrg> getDefaultDataOrg();
  ConstDroskSmartPtr<ImaColorSpace> getColorSpace();
  // The pixel size of the largest resolution; (0, 0) when any is available.
  void getMaxAvailableResolution(std::int32_t &width, std::int32_t &height);
  // -1 while the status is bad.
  std::int32_t numBands();
  // The error type while the status is bad.
  ImaDataType commonPrecision();
  ImaTileContainer<ImaTileId> *getTileContainer() const { return tileContainer.get(); }
  // The container of one image per resolution; null while another kind of
  // container serves.
  ImaVectorTileContainer<ImaTileId> *getImageContainer() const {
    return dynamic_cast<ImaVectorTileContainer<ImaTileId> *>(tileContainer.get());
  }
  // The image at the region's resolution, made when missing; null without
  // an image container.
  Ima2DImage *get2DImage(const DroskSmartPtr<ImaXyRegion> &region);
  // The tile organisation of that image.
  ConstDroskSmartPtr<ImaDataOrg> getDataOrg(const DroskSmartPtr<ImaXyRegion> &region);
  using ImaStreamData::generateDependencies;
  // Every tile under the region goes into the list, in rows, and each
  // one's inputs are prepared once. Nothing while the status is bad.
  void generateDependencies(const DroskSmartPtr<ImaXyRegion> &region, ImaRenderedItemContainer &list);
  // Every tile of the largest resolution; "No available resolutions" on
  // standard output when the space lists none. Nothing while the status is
  // bad.
  void generateDependencies(ImaRenderedItemContainer &list) override;
  // The buffer's rectangle of the image at the largest resolution (or at
  // the region's, writing only the part inside the region); false, with a
  // line on standard output, while the status is bad, and false without
  // such an image.
  bool fillRWBuffer(const DroskSmartPtr<ImaRectBuffer> &buffer, std::int32_t option);
  bool fillRWBuffer(const DroskSmartPtr<ImaRectBuffer> &buffer, const DroskSmartPtr<ImaXyRegion> &region,
                    std::int32_t option);
  // Nothing is made; null when the container holds no such tile.
  DroskSmartPtr<ImaTile> findTile(const ImaTileId &id);
  // The tile, made when absent, not computed.
  DroskSmartPtr<ImaTile> createTile(const ImaTileId &id);
  // The tile with its data; null outside the grid, and null with a line on
  // standard output while the status is bad.
  DroskSmartPtr<ImaTile> getTile(const ImaTileId &id);
  // The whole image at its largest resolution; ImaError 127 when any
  // resolution is available.
  DroskSmartPtr<ImaXyRegion> getMaxResRegion();

  DroskSmartPtr<ImaTileContainer<ImaTileId>> tileContainer;
  ConstDroskSmartPtr<ImaXyCoordSpace> coordSpace;
  ConstDroskSmartPtr<ImaDataOrg> dataOrg;
  ConstDroskSmartPtr<ImaColorSpace> colorSpace;

 private:
  void bringUpToDate() {
    if (outOfDate) update();
  }
  // Says so on standard output while the status is bad.
  bool goodFor(const char *operation);
};
