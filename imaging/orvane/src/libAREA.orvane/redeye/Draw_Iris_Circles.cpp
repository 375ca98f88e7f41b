/*
 * Draws the iris circles of both eyes, and on request the pupil circles, in colours chosen by each
 * eye's trim class.
 */
#include "RE_Marks.h"
#include "RE_Parameters.h"

template <class T>
void Draw_Iris_Circles(JImage<T> &picture, const RE_Parameters &parameters, const IrisPair &pair) {
  // The colour scale follows the sample range: 1 up to a range of 256, 16 above it.
  const std::int32_t scale = parameters.Iris_dataRange <= 256 ? 1 : 16;
  const float halfWidth = 0.7f;
  const IrisStats *const eyes[] = {&pair.eye1, &pair.eye2};
  const std::int32_t trimClasses[] = {pair.trimClass1, pair.trimClass2};
  for (int e = 0; e < 2; ++e) {
    const RE_MarkColor iris = Iris_Circle_Color(scale, trimClasses[e]);
    Draw_Circle_Ring(picture, eyes[e]->iris, halfWidth, iris.r, iris.g, iris.b);
    // A setting of 1 gives the iris rings alone; from 2 on the pupil rings are added.
    if (parameters.Iris_drawCircles > 1) {
      const RE_MarkColor pupil = Pupil_Circle_Color(scale, trimClasses[e]);
      Draw_Circle_Ring(picture, eyes[e]->pupil, halfWidth, pupil.r, pupil.g, pupil.b);
    }
  }
}

template void Draw_Iris_Circles<std::uint8_t>(JImage<std::uint8_t> &, const RE_Parameters &, const IrisPair &);
template void Draw_Iris_Circles<std::int16_t>(JImage<std::int16_t> &, const RE_Parameters &, const IrisPair &);
