// What every dye-fade kernel holds: the input image and its own copy of
// the values.
#pragma once

#include "DroskSmartPtr.h"
#include "Ima2DImage.h"
#include "ImaDyefadeParams.h"
#include "ImaImageOp.h"

class ImaDyefadeOpBase : public ImaImageOp {
 public:
  // Null params give the defaults.
  ImaDyefadeOpBase(const DroskSmartPtr<Ima2DImage> &image, const ImaDyefadeParams *params);
  ~ImaDyefadeOpBase() override;

  const ImaDyefadeParams &getParams() const { return params; }

 protected:
  DroskSmartPtr<Ima2DImage> image;
  ImaDyefadeParams params;
};
