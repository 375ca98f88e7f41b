// The untyped handle of an image: copies share the body, clone copies the
// planes' elements.
#pragma once

#include <cstdint>

#include "DroskSmartPtr.h"
#include "IemImageData.h"

class IemImage {
 public:
  IemImage() = default;
  explicit IemImage(IemImageData *body_) : body(body_) {}
  // A new body through iemNewImageData (see there for the blocks and the
  // manager, which the body deletes).
  IemImage(const IemType &type, std::int32_t numPlanes, std::int32_t rows, std::int32_t cols,
           void *const *blocks = nullptr, bool ownsBlocks = false, IemMemMgr *memMgr = nullptr);
  // One plane sharing the plane's elements.
  explicit IemImage(const IemPlane &plane);
  IemImage(const IemImage &other) = default;
  IemImage &operator=(const IemImage &other);
  virtual ~IemImage();
  virtual void print() const {}

  const IemType &getType() const { return body->getType(); }
  std::int32_t getRows() const { return body->getRows(); }
  std::int32_t getCols() const { return body->getCols(); }
  std::int32_t getNumPlanes() const { return body->getNumPlanes(); }
  // The handle inside the body: assigning to it replaces that plane.
  IemPlane &getPlane(std::int32_t index) const { return body->getPlane(index); }
  double getValue(std::int32_t plane, std::int32_t row, std::int32_t col) const {
    return getPlane(plane).getValue(row, col);
  }
  // At least one plane, every plane valid and of the image's size.
  bool isValid() const;
  // Throws "Invalid object" (empty user text) unless valid.
  void checkValid(const char *context = "") const;
  IemImage clone() const;

  IemImageData *getBody() const { return body.get(); }

 protected:
  DroskSmartPtr<IemImageData> body;
};
