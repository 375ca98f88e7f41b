/*
 * Turns the positions a detection left in padded detection-image coordinates into picture
 * coordinates, in place. One mapping, built from the face box, its prescale and the pad, serves
 * the candidate list and, on request, the pair's two defects. Since values are overwritten, it
 * must run once per detection and with the pad that detection used.
 */
#include "RE_Detect.h"
#include "RE_DetectionMapping.h"
#include "RE_Round.h"
#include "RE_SkinRegion.h"

namespace RE_DetectMapBack_file {

// With left 11, width 100, prescale 0.5 and pad 10, the step is 99 / 49: column 11 becomes 10 and
// column 60 becomes 109.
void point(const RE_DetectionMapping &m, std::int16_t *at) {
  at[0] = static_cast<std::int16_t>(RE_Round(m.x(at[0])));
  at[1] = static_cast<std::int16_t>(RE_Round(m.y(at[1])));
}

void candidate(const RE_DetectionMapping &m, RE_Candidate &c, std::int16_t width, std::int16_t height) {
  point(m, c.satPosition);
  point(m, c.peakPosition);
  point(m, c.seed);
  point(m, c.eye);
  // The centre is not rounded and keeps its fraction.
  c.center[0] = m.x(c.center[0]);
  c.center[1] = m.y(c.center[1]);
  c.detectionImageSize[0] = width;
  c.detectionImageSize[1] = height;
}

}  // namespace RE_DetectMapBack_file

template <class T>
void RE_Detect<T>::Map_Back(RE_SkinRegion &region, std::int32_t pad, std::int16_t pictureWidth,
                            std::int16_t pictureHeight, bool withPair) {
  using RE_DetectMapBack_file::candidate;
  const Face &face = region.face;
  const RE_DetectionMapping m(face, pad);
  // Handled before the null test below, so the pair is converted even when the face has no
  // candidate list.
  if (withPair) {
    candidate(m, region.pair.leftDefect, pictureWidth, pictureHeight);
    candidate(m, region.pair.rightDefect, pictureWidth, pictureHeight);
  }
  if (face.candidates == nullptr) return;
  for (std::int32_t i = 0; i < face.candidateCount; ++i) candidate(m, face.candidates[i], pictureWidth, pictureHeight);
}

template void RE_Detect<unsigned char>::Map_Back(RE_SkinRegion &, std::int32_t, std::int16_t, std::int16_t, bool);
template void RE_Detect<short>::Map_Back(RE_SkinRegion &, std::int32_t, std::int16_t, std::int16_t, bool);
