// The typed handle of an image: its body is absent or of element type T.
#pragma once

#include <cstdint>

#include "DroskPlatform.h"
#include "IemError.h"
#include "IemImage.h"
#include "IemTImageData.h"
#include "droskFormat.h"
#include "iemFormat.h"

template <class T>
class IemTImage : public IemImage {
 public:
  IemTImage() = default;
  IemTImage(std::int32_t numPlanes, std::int32_t rows, std::int32_t cols, T *const *blocks = nullptr,
            bool ownsBlocks = false, IemMemMgr *memMgr = nullptr)
      : IemImage(new IemTImageData<T>(numPlanes, rows, cols, blocks, ownsBlocks, memMgr)) {}
  IemTImage(const IemTImage &other) = default;
  // Throws "Type mismatch" for an image of another type.
  IemTImage(const IemImage &other) : IemImage(other) {
    if (body && body->getType() != IemElement<T>::type) {
      const char *theirs = body->getType().getName();
      body.release();
      throw IemError(IemErrTypeMismatch,
                     iemFormat("Can't construct an %s IemTImage from an %s IemImage", IemElement<T>::type.getName(),
                               theirs),
                     "IemTImage", __LINE__);
    }
  }
  IemTImage &operator=(const IemTImage &other) {
    IemImage::operator=(other);
    return *this;
  }
  // Throws "Type mismatch" for an image of another type; the handle then
  // keeps its old body.
  IemTImage &operator=(const IemImage &other) {
    if (other.getBody() != nullptr && other.getType() != IemElement<T>::type)
      throw IemError(IemErrTypeMismatch,
                     iemFormat("Can't assign an %s IemImage to an %s IemTImage", other.getType().getName(),
                               IemElement<T>::type.getName()),
                     "IemTImage", __LINE__);
    IemImage::operator=(other);
    return *this;
  }
  ~IemTImage() override = default;

  // "@IemTImage<type>address{" on the error stream, the body's dump, "}".
  void print() const override {
    drosk_platform::writeStandardError(droskFormat("@IemTImage<%s>%lu{\n", IemElement<T>::type.getName(),
                                                   static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(this))));
    if (body) body->print();
    drosk_platform::writeStandardError("}\n");
  }

  IemTPlane<T> &getTPlane(std::int32_t index) const {
    return static_cast<IemTImageData<T> *>(body.get())->getTPlane(index);
  }
};
