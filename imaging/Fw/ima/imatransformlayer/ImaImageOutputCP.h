// An image output: it makes and owns its image stream data, and hands the
// questions about its image to it once the producer's status is good.
#pragma once

#include <cstdint>
#include <string>

#include "DroskSmartPtr.h"
#include "ImaAliasConnectionPoint.h"
#include "ImaDataType.h"
#include "ImaOutputConnectionPoint.h"
#include "ImaTileContainer.h"
#include "ImaXyCoordSpace.h"
#include "ImaTileId.h"

class ImaColorSpace;
class ImaDataOrg;
class ImaImageStreamData;
class Ima2DImage;
class ImaXyRegion;

class ImaImageOutputCP : public ImaOutputConnectionPoint {
 public:
  static constexpr bool imageCachingDefault = false;

  explicit ImaImageOutputCP(const std::string &name);

  ImaImageOutputCP *clone(const std::string &newName) const override;
  ImaOutputConnectionPoint *createAlias(const std::string &newName) const override;
  const std::type_info &valueType() const override;

  // The image, after the status check; ImaError 4 without stream data.
  ConstDroskSmartPtr<ImaXyCoordSpace> getCoordSpace();
  ConstDroskSmartPtr<ImaDataOrg> getDefaultDataOrg();
  ConstDroskSmartPtr<ImaColorSpace> getColorSpace();
  std::int32_t numBands();
  ImaDataType commonPrecision();
  void getMaxAvailableResolution(std::int32_t &width, std::int32_t &height);
  DroskSmartPtr<ImaXyRegion> getMaxResRegion();
  ImaTileContainer<ImaTileId> *getTileContainer();
  // The image of a resolution, made when missing, after the status check;
  // the stream data keeps it alive.
  Ima2DImage *get2DImage(const DroskSmartPtr<ImaXyRegion> &region);
  Ima2DImage *get2DImage(const ImaXyCoordSpace::Resolution &resolution);
  Ima2DImage *get2DImage(const ImaTileId &id);
  Ima2DImage *get2DImage(std::int32_t width, std::int32_t height);
  // At the largest resolution; null when any size is available.
  Ima2DImage *get2DImage();
  ConstDroskSmartPtr<ImaDataOrg> getDataOrg(const DroskSmartPtr<ImaXyRegion> &region);
  bool fillRWBuffer(const DroskSmartPtr<ImaRectBuffer> &buffer, std::int32_t option);
  bool fillRWBuffer(const DroskSmartPtr<ImaRectBuffer> &buffer, const DroskSmartPtr<ImaXyRegion> &region,
                    std::int32_t option);
  DroskSmartPtr<ImaTile> createTile(const ImaTileId &id);
  DroskSmartPtr<ImaTile> getTile(const ImaTileId &id);
  DroskSmartPtr<ImaTile> findTile(const ImaTileId &id);
  // Prepares one item of this output for computing.
  void generateDependencies(const DroskSmartPtr<ImaRenderedItem> &item);
  // The description, without the status check.
  void setDataOrg(const ConstDroskSmartPtr<ImaDataOrg> &org);
  void setCoordSpace(const ConstDroskSmartPtr<ImaXyCoordSpace> &space);
  void setColorSpace(const ConstDroskSmartPtr<ImaColorSpace> &space);
  void setAttributes(bool good, const ConstDroskSmartPtr<ImaXyCoordSpace> &space,
                     const ConstDroskSmartPtr<ImaColorSpace> &colors, const ConstDroskSmartPtr<ImaDataOrg> &org);
  ImaImageStreamData *getImageStreamData(const char *operation);

  void adoptStreamData(ImaStreamData *data);

  ImaImageStreamData *imageStreamData = nullptr;

 protected:
  // The output face of an alias: no stream data of its own.
  ImaImageOutputCP(const std::string &name, ImaAliasFace);
};
