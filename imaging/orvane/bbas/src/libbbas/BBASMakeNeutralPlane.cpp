/*
 * Averages the three bands of an image into one 16-bit plane. The plane count is checked before
 * any band is read; short images are then read as short and every other type as unsigned char.
 */
#include "BBAS.h"
#include "IemError.h"
#include "IemTImage.h"
#include "iemFormat.h"

namespace bbas_make_neutral_plane {

// Bands of 10, 10 and 12 give 11. Even three samples of 32767 keep the scaled sum, 98301 * 21845 +
// 32768, within a signed 32-bit integer.
template <class T>
void meanOfBands(IemTPlane<short> &out, const IemImage &input) {
  const IemTImage<T> image(input);
  const IemTPlane<T> &b0 = image.getTPlane(0), &b1 = image.getTPlane(1), &b2 = image.getTPlane(2);
  for (std::int32_t y = 0; y < out.getRows(); ++y) {
    const T *r = b0.getRow(y), *g = b1.getRow(y), *b = b2.getRow(y);
    short *n = out.getRow(y);
    // 21845 / 65536 is a third: the rounded mean in 32-bit integers.
    for (std::int32_t x = 0; x < out.getCols(); ++x)
      n[x] = static_cast<short>(((r[x] + g[x] + b[x]) * 21845 + 32768) >> 16);
  }
}

}  // namespace bbas_make_neutral_plane

void BBAS::makeNeutralPlane(IemTPlane<short> &out, const IemImage &input) const {
  if (input.getNumPlanes() != 3)
    throw IemError(IemErrMismatchedPlaneCount, iemFormat("inImage: (%d)", input.getNumPlanes()), "BBAS", 1033);
  if (input.getType() == IemElement<short>::type)
    bbas_make_neutral_plane::meanOfBands<short>(out, input);
  else
    bbas_make_neutral_plane::meanOfBands<unsigned char>(out, input);
}
