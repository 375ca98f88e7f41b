// The alternative segmentation of the skin-region stage: the probable skin
// blobs of a skin-probability map, split where narrow necks join them, so
// that a face touching a hand or another face becomes regions of its own.
#pragma once

#include <string>

#include "IemImage.h"
#include "RegionSplitter.h"
#include "thCCA.h"

class JDseg : public thCCA {
 public:
  JDseg();

  // Null on success, `output` then a one-plane short image holding region
  // number + 1 at every pixel; else an error text valid while this object
  // lives. The input handle is left referring to the thresholded map.
  const char *process_image(IemImage &output, IemImage &input);

  RegionSplitter splitter;

 private:
  std::string errorText;
};
