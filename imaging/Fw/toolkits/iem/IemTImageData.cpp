/*
 * Holds an image as an array of typed plane handles and builds, copies, fills and releases them
 * together. Construction and reallocation both go through buildPlanes, which publishes the array
 * only when it is complete. Element memory belongs to the plane bodies, to the caller or to the
 * memory manager, so planes are released before the manager. The plane count and the array must
 * change together, because loops and index checks rely on the count alone.
 */
#include "IemTImageData.h"

#include <memory>
#include <new>

#include "DroskPlatform.h"
#include "droskFormat.h"

namespace iem_t_image_data {

template <class T>
IemTPlane<T> *newPlaneArray(std::int32_t numPlanes) {
  // A negative count cast to size_t would become a huge one, so it is refused before the cast.
  if (numPlanes < 0) throw std::bad_array_new_length();
  return new IemTPlane<T>[static_cast<std::size_t>(numPlanes)];
}

}  // namespace iem_t_image_data

template <class T>
IemTImageData<T>::IemTImageData(std::int32_t numPlanes_, std::int32_t rows_, std::int32_t cols_, T *const *blocks,
                                bool ownsBlocks_, IemMemMgr *memMgr_)
    : IemImageData(IemElement<T>::type, rows_, cols_, numPlanes_) {
  // Plane 0 of an owned array deletes it; the others only borrow theirs.
  buildPlanes(blocks, blocks != nullptr && memMgr_ == nullptr && ownsBlocks_);
  // Taken only once the planes stand: a failed build leaves the manager
  // (and the blocks) the caller's.
  ownsBlocks = ownsBlocks_;
  // From here the destructor deletes the manager.
  memMgr = memMgr_;
}

template <class T>
IemTImageData<T>::IemTImageData(const IemPlane &plane) : IemImageData(IemElement<T>::type, 0, 0, 1) {
  // This test comes first because dataType, getRows and getCols all dereference the body.
  if (plane.getBody() == nullptr) throw IemError(IemErrInvalidObject, "", "IemTImageData", __LINE__);
  if (plane.dataType() != IemElement<T>::type)
    throw IemError(IemErrTypeMismatch,
                   iemFormat("Can't construct an %s IemTImageData from an %s IemPlane", IemElement<T>::type.getName(),
                             plane.dataType().getName()),
                   "IemTImageData", __LINE__);
  ownsBlocks = true;
  rows = plane.getRows();
  cols = plane.getCols();
  planes = iem_t_image_data::newPlaneArray<T>(1);
  // Handle assignment shares the body, so writes through this image show in the source plane too.
  planes[0] = plane;
}

template <class T>
IemTImageData<T>::IemTImageData(EmptyPlanes, std::int32_t numPlanes_, std::int32_t rows_, std::int32_t cols_,
                                bool ownsBlocks_)
    : IemImageData(IemElement<T>::type, rows_, cols_, numPlanes_) {
  ownsBlocks = ownsBlocks_;
  planes = iem_t_image_data::newPlaneArray<T>(numPlanes);
}

template <class T>
IemTImageData<T>::~IemTImageData() {
  freePlanes();
  delete memMgr;
}

// Without blocks every plane allocates and owns its own.
template <class T>
void IemTImageData<T>::buildPlanes(T *const *blocks, bool firstOwnsBlock) {
  // The smart pointer destroys the handles built so far if a later plane throws, and the member is
  // left untouched.
  std::unique_ptr<IemTPlane<T>[]> built(iem_t_image_data::newPlaneArray<T>(numPlanes));
  // With a zero size the handles stay without a body, which is why fill, print and duplicate test
  // getBody for each plane.
  if (rows != 0 && cols != 0) {
    for (std::int32_t i = 0; i < numPlanes; ++i)
      built[i] = IemTPlane<T>(rows, cols, blocks != nullptr ? blocks[i] : nullptr, firstOwnsBlock && i == 0);
  }
  planes = built.release();
}

template <class T>
void IemTImageData<T>::freePlanes() {
  delete[] planes;
  planes = nullptr;
  rows = 0;
  cols = 0;
  numPlanes = 0;
}

template <class T>
void IemTImageData<T>::reallocate(std::int32_t numPlanes_, std::int32_t rows_, std::int32_t cols_) {
  // The old planes may point into the manager's memory, so they go first. This call also zeroes
  // the sizes, so the new ones can be stored only afterwards.
  freePlanes();
  delete memMgr;
  memMgr = nullptr;
  ownsBlocks = false;
  rows = rows_;
  cols = cols_;
  numPlanes = numPlanes_;
  try {
    buildPlanes(nullptr, false);
  } catch (...) {
    // The array is null after a failed build. A count left at 3, say, would let checkIndex accept
    // plane 0 and index a null pointer.
    rows = 0;
    cols = 0;
    numPlanes = 0;
    throw;
  }
}

template <class T>
IemTImageData<T> *IemTImageData<T>::duplicate() const {
  // This constructor makes handles without bodies, so no elements are allocated just to be
  // replaced by the clones. The copy gets no manager, as its planes own their elements.
  std::unique_ptr<IemTImageData<T>> copy(new IemTImageData<T>(EmptyPlanes{}, numPlanes, rows, cols, ownsBlocks));
  for (std::int32_t i = 0; i < numPlanes; ++i)
    if (planes[i].getBody() != nullptr) copy->planes[i] = planes[i].clone();
  return copy.release();
}

template <class T>
void IemTImageData<T>::fill(double value) {
  for (std::int32_t i = 0; i < numPlanes; ++i)
    if (planes[i].getBody() != nullptr) planes[i].getBody()->fill(value);
}

template <class T>
void IemTImageData<T>::checkIndex(std::int32_t index) const {
  // After freePlanes the count is 0, so any index throws here before the null array is touched.
  if (index < 0 || index >= numPlanes)
    throw IemError(IemErrDepthMismatch, iemFormat("Attempt to access plane %d in a %d-plane image", index, numPlanes),
                   "IemTImageData", __LINE__);
}

template <class T>
IemTPlane<T> &IemTImageData<T>::getTPlane(std::int32_t index) {
  checkIndex(index);
  return planes[index];
}

template <class T>
const IemTPlane<T> &IemTImageData<T>::getTPlane(std::int32_t index) const {
  checkIndex(index);
  return planes[index];
}

template <class T>
void IemTImageData<T>::print() const {
  if (planes == nullptr) {
    drosk_platform::writeStandardOutput("planes=NULL\n");
    return;
  }
  drosk_platform::writeStandardOutput(
      droskFormat("planes=0x%08lx\n{\n", static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(planes))));
  for (std::int32_t i = 0; i < numPlanes; ++i)
    if (planes[i].getBody() != nullptr) planes[i].getBody()->print();
  drosk_platform::writeStandardOutput("}\n");
}

// The header declares these instantiations extern, so a further element type needs a line both
// here and there.
template class IemTImageData<unsigned char>;
template class IemTImageData<short>;
template class IemTImageData<float>;
