/*
 * Scales each high-pass sample by its mask over 128, dropping fractions toward zero for both
 * signs: -5 under a mask of 64 gives -2, where a plain shift would give -3.
 */
#include "BBAS.h"

void BBAS::maskHighPass(IemTPlane<short> &out, const IemTPlane<short> &highPass,
                        const IemTPlane<short> &edgeMask) const {
  for (std::int32_t y = 0; y < out.getRows(); ++y) {
    const short *hp = highPass.getRow(y), *mask = edgeMask.getRow(y);
    short *masked = out.getRow(y);
    for (std::int32_t x = 0; x < out.getCols(); ++x) {
      const std::int32_t p = hp[x] * mask[x];
      masked[x] = static_cast<short>(p >= 0 ? p >> 7 : -((-p) >> 7));
    }
  }
}
