// An image input: it sees the image stream data of the output it is
// connected to and answers questions about that image, or throws the error
// that explains why it cannot.
#pragma once

#include <cstdint>
#include <string>

#include "DroskSmartPtr.h"
#include "ImaDataType.h"
#include "ImaInputConnectionPoint.h"

class ImaColorSpace;
class ImaDataOrg;
class Ima2DImage;
class ImaImageStreamData;
class ImaTileId;
class ImaXyCoordSpace;
class ImaXyRegion;

class ImaImageInputCP : public ImaInputConnectionPoint {
 public:
  static constexpr bool imageCachingDefault = false;

  explicit ImaImageInputCP(const std::string &name);

  ImaImageInputCP *clone() const override;
  ImaImageInputCP *clone(const std::string &newName) const override;
  ImaInputConnectionPoint *createAlias(const std::string &newName) const override;
  const std::type_info &valueType() const override;
  void setStreamData(ImaStreamData *data) override;

  // Each throws the status error when the input's status is bad, and
  // ImaError 4 without an image stream data.
  ConstDroskSmartPtr<ImaXyCoordSpace> getCoordSpace();
  ConstDroskSmartPtr<ImaDataOrg> getDefaultDataOrg();
  ConstDroskSmartPtr<ImaColorSpace> getColorSpace();
  void getMaxAvailableResolution(std::int32_t &width, std::int32_t &height);
  DroskSmartPtr<ImaXyRegion> getMaxResRegion();
  std::int32_t numBands();
  ImaDataType commonPrecision();
  // The images of the output this input sees, made when missing; ImaError
  // 4 naming "get2DImage" without its stream data.
  Ima2DImage *get2DImage(const ImaTileId &id);
  Ima2DImage *get2DImage(std::int32_t width, std::int32_t height);
  Ima2DImage *get2DImage();
  ConstDroskSmartPtr<ImaDataOrg> getDataOrg(const DroskSmartPtr<ImaXyRegion> &region);

  ImaImageStreamData *imageStreamData = nullptr;

 private:
  ImaImageStreamData *checkedStreamData(const char *operation);
};
