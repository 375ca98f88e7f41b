// The image body of one element type: an array of typed plane handles.
#pragma once

#include <cstdint>

#include "IemImageData.h"
#include "IemTPlane.h"

template <class T>
class IemTImageData : public IemImageData {
 public:
  // See iemNewImageData for who frees the blocks. With 0 rows or columns
  // the image has `numPlanes` empty planes.
  IemTImageData(std::int32_t numPlanes, std::int32_t rows, std::int32_t cols, T *const *blocks, bool ownsBlocks,
                IemMemMgr *memMgr);
  // One plane sharing `plane`'s body; "Type mismatch" for another type.
  explicit IemTImageData(const IemPlane &plane);
  ~IemTImageData() override;

  IemImageData *clone() const override { return duplicate(); }
  IemPlane &getPlane(std::int32_t index) override { return getTPlane(index); }
  const IemPlane &getPlane(std::int32_t index) const override { return getTPlane(index); }
  void print() const override;
  void reallocate(std::int32_t numPlanes, std::int32_t rows, std::int32_t cols) override;
  void freePlanes() override;
  virtual IemTImageData *duplicate() const;
  // Every non-empty plane holds the value stored by the element rule.
  virtual void fill(double value);

  IemTPlane<T> &getTPlane(std::int32_t index);
  const IemTPlane<T> &getTPlane(std::int32_t index) const;

 private:
  struct EmptyPlanes {};
  IemTImageData(EmptyPlanes, std::int32_t numPlanes, std::int32_t rows, std::int32_t cols, bool ownsBlocks);
  void checkIndex(std::int32_t index) const;
  void buildPlanes(T *const *blocks, bool firstOwnsBlock);

  IemTPlane<T> *planes = nullptr;
};

extern template class IemTImageData<unsigned char>;
extern template class IemTImageData<short>;
extern template class IemTImageData<float>;
