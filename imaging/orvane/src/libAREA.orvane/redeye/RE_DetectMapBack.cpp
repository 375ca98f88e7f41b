#include "RE_Detect.h"
#include "RE_Round.h"
#include "RE_SkinRegion.h"

namespace RE_DetectMapBack_file {

// Detection pixels to picture pixels: the face box's origin, the offset of
// the padded detection image, the prescale.
struct Mapping {
  double left, top, offset, scale;
  bool reciprocal;  // the pair's candidates multiply by 1 / scale
  double x(double v) const { return left + (reciprocal ? (v - offset) * (1.0 / scale) : (v - offset) / scale) - 1.0; }
  double y(double v) const { return top + (reciprocal ? (v - offset) * (1.0 / scale) : (v - offset) / scale) - 1.0; }
  void point(std::int16_t *at) const {
    at[0] = static_cast<std::int16_t>(RE_Round(x(at[0])));
    at[1] = static_cast<std::int16_t>(RE_Round(y(at[1])));
  }
  void candidate(RE_Candidate &c, std::int16_t width, std::int16_t height) const {
    point(c.satPosition);
    point(c.peakPosition);
    point(c.seed);
    point(c.eye);
    c.center[0] = x(c.center[0]);
    c.center[1] = y(c.center[1]);
    c.detectionImageSize[0] = width;
    c.detectionImageSize[1] = height;
  }
};

}  // namespace RE_DetectMapBack_file

template <class T>
void RE_Detect<T>::Map_Back(RE_SkinRegion &region, std::int32_t pad, std::int16_t pictureWidth,
                            std::int16_t pictureHeight, bool withPair) {
  const Face &face = region.face;
  RE_DetectMapBack_file::Mapping m{static_cast<double>(face.left), static_cast<double>(face.top),
                                   static_cast<double>(pad), face.prescale, true};
  if (withPair) {
    m.candidate(region.pair.leftDefect, pictureWidth, pictureHeight);
    m.candidate(region.pair.rightDefect, pictureWidth, pictureHeight);
  }
  m.reciprocal = false;
  if (face.candidates == nullptr) return;
  for (std::int32_t i = 0; i < face.candidateCount; ++i) m.candidate(face.candidates[i], pictureWidth, pictureHeight);
}

template void RE_Detect<unsigned char>::Map_Back(RE_SkinRegion &, std::int32_t, std::int16_t, std::int16_t, bool);
template void RE_Detect<short>::Map_Back(RE_SkinRegion &, std::int32_t, std::int16_t, std::int16_t, bool);
