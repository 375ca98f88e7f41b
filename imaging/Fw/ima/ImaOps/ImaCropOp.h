// The crop kernel: its output is a rectangle of its source image, moved to
// the origin. It computes nothing; it only shares or copies source pixels.
#pragma once

#include <cstdint>

#include "DroskSmartPtr.h"
#include "Ima2DImage.h"
#include "ImaImageOp.h"
#include "ImaRect.h"

class ImaCropOp : public ImaImageOp {
 public:
  // The rectangle is in the source image's pixel coordinates.
  ImaCropOp(const DroskSmartPtr<Ima2DImage> &source, const ImaRect &rect);
  ~ImaCropOp() override;

  // The source's description cut to the rectangle; ImaError 13 in the
  // description when the rectangle leaves the source image.
  bool outputInfo(ImaOutputInfo &info, int n) override;
  // The source pixels under the buffer's rectangle moved by the crop
  // origin; ImaError 602 when the source can neither share nor fill them.
  void genRect(ImaRectBuffer &buffer, int n) override;

 private:
  DroskSmartPtr<Ima2DImage> source;
  std::int32_t x;
  std::int32_t y;
  std::int32_t w;
  std::int32_t h;
};
