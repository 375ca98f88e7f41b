#ifndef KORVEL_DR_RED_EYE_RECOLOUR_H
#define KORVEL_DR_RED_EYE_RECOLOUR_H

// Takes found red pupils to grey: no saturation, darkened by the body and
// border factors, enclosed reddish holes filled and the ring around them
// softened.

#include "DRbitPlane.h"
#include "DRredCandidate.h"

#include <cstdint>

struct DRredEyeRecolourJob {
  int16_t* image;  // three planes R, G, B of width x height, changed in place
  int16_t* hsl;    // three work planes: hue, lightness, saturation
  int32_t width, height;
  int32_t low, high;  // sample range of the image
  const DRbitPlane* classMap;
  DRbitPlane* ring;
  DRbitPlane* holes;
  DRbitPlane* affected;  // class map, ring and holes
  const DRredCandidate* candidates;
  int32_t count;  // boxes used, stopping at the first empty record
  float bodyLightnessFactor;
  float borderLightnessFactor;
};

int32_t DRredEyeRecolour(const DRredEyeRecolourJob* job);

#endif
