/*
 * Implements the image handle over a counted body. Construction goes through iemNewImageData,
 * which picks the element type, and assignment only shares the body. Validity is worked out afresh
 * on each call, because callers can replace planes inside the body through getPlane.
 */
#include "IemImage.h"

#include "IemError.h"

IemImage::IemImage(const IemType &type, std::int32_t numPlanes, std::int32_t rows, std::int32_t cols,
                   void *const *blocks, bool ownsBlocks, IemMemMgr *memMgr)
    : body(iemNewImageData(type, numPlanes, rows, cols, blocks, ownsBlocks, memMgr)) {}

IemImage::IemImage(const IemPlane &plane) : body(iemNewImageData(plane)) {}

IemImage &IemImage::operator=(const IemImage &other) {
  body = other.body;
  return *this;
}

IemImage::~IemImage() = default;

bool IemImage::isValid() const {
  // The body test must come first, since a default-constructed handle has none to ask.
  if (!body || body->getNumPlanes() <= 0) return false;
  const IemImageData &data = *body;
  for (std::int32_t i = 0; i < data.getNumPlanes(); ++i) {
    const IemPlane &plane = data.getPlane(i);
    // A 4x4 image whose plane 1 was replaced by a 4x5 plane fails here.
    if (!plane.isValid() || plane.getRows() != data.getRows() || plane.getCols() != data.getCols()) return false;
  }
  return true;
}

void IemImage::checkValid(const char *) const {
  if (!isValid()) throw IemError(IemErrInvalidObject, "", "IemImage", __LINE__);
}

IemImage IemImage::clone() const { return IemImage(body->clone()); }
