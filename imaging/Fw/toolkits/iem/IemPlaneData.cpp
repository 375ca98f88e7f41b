/*
 * Turns a run-time type code into a concrete typed plane body. The untyped block is simply cast to
 * the chosen element type, so its contents must really be of the type passed in.
 */
#include "IemPlaneData.h"

#include "IemError.h"
#include "IemTPlaneData.h"

IemPlaneData::~IemPlaneData() = default;

IemPlaneData *iemNewPlaneData(const IemType &type, std::int32_t rows, std::int32_t cols, void *block, bool owns) {
  switch (type.getCode()) {
    case 2:
      return new IemTPlaneData<unsigned char>(rows, cols, static_cast<unsigned char *>(block), owns);
    case 3:
      return new IemTPlaneData<short>(rows, cols, static_cast<short *>(block), owns);
    case 4:
      return new IemTPlaneData<float>(rows, cols, static_cast<float *>(block), owns);
    default:
      throw IemError(IemErrUnsupportedPixelType, type.getName(), "IemPlaneData", __LINE__);
  }
}
