/*
 * Turns a runtime element type into a typed image body. Both factories switch on the type code and
 * instantiate IemTImageData for the matching C++ type, one over caller blocks or fresh planes, the
 * other over an existing plane. A code outside the three cases throws before anything is
 * allocated.
 */
#include "IemImageData.h"

#include "IemError.h"
#include "IemTImageData.h"

IemImageData::~IemImageData() = default;

namespace iem_image_data {

template <class T>
IemImageData *make(std::int32_t numPlanes, std::int32_t rows, std::int32_t cols, void *const *blocks,
                   bool ownsBlocks, IemMemMgr *memMgr) {
  // Only the table of pointers is reinterpreted, so each block must already hold elements of T. A
  // null table stays null.
  return new IemTImageData<T>(numPlanes, rows, cols, reinterpret_cast<T *const *>(blocks), ownsBlocks, memMgr);
}

}  // namespace iem_image_data

IemImageData *iemNewImageData(const IemType &type, std::int32_t numPlanes, std::int32_t rows, std::int32_t cols,
                              void *const *blocks, bool ownsBlocks, IemMemMgr *memMgr) {
  using iem_image_data::make;
  switch (type.getCode()) {
    case 2:
      return make<unsigned char>(numPlanes, rows, cols, blocks, ownsBlocks, memMgr);
    case 3:
      return make<short>(numPlanes, rows, cols, blocks, ownsBlocks, memMgr);
    case 4:
      return make<float>(numPlanes, rows, cols, blocks, ownsBlocks, memMgr);
    default:
      throw IemError(IemErrUnsupportedPixelType, type.getName(), "IemImageData", __LINE__);
  }
}

IemImageData *iemNewImageData(const IemPlane &plane) {
  // Checked before the switch, which asks the plane for its element type.
  if (plane.getBody() == nullptr) throw IemError(IemErrInvalidObject, "", "IemImageData", __LINE__);
  switch (plane.dataType().getCode()) {
    case 2:
      return new IemTImageData<unsigned char>(plane);
    case 3:
      return new IemTImageData<short>(plane);
    case 4:
      return new IemTImageData<float>(plane);
    default:
      throw IemError(IemErrUnsupportedPixelType, plane.dataType().getName(), "IemImageData", __LINE__);
  }
}
