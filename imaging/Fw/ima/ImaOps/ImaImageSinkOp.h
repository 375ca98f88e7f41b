// The kernel base of file sinks: the image whose pixels it writes, and the
// two ways of writing them (a whole rectangle by itself, or one item of a
// render the sink drives).
#pragma once

#include "DroskSmartPtr.h"
#include "Ima2DImage.h"
#include "ImaOp.h"
#include "ImaRect.h"

class ImaImageSinkOp : public ImaOp {
 public:
  explicit ImaImageSinkOp(Ima2DImage *image) : inputImage(image) {}
  ~ImaImageSinkOp() override;

  virtual void writeImage(const ImaRect &rect) = 0;
  virtual void outputRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) = 0;

 protected:
  // Not counted: the image lives in its output's container for the render
  // that hands it over, and the sink sets it anew at each render.
  Ima2DImage *inputImage;
};
