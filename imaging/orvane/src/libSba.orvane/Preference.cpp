/*
 * Turns an exposure record into channel shifts and a balance point. It first copies the frame's
 * measurements to the output, then picks a density and a colour estimate, measures their distance
 * from the film aim and scales it into a correction. Two groups of four bits in `sources` choose
 * the estimates independently of each other. The order statistics are needed only by the choices
 * that read them, one of which takes its colour from sbaRollColourAt.
 */
#include "SbaAxes.h"
#include "SbaCodes.h"
#include "SbaEntries.h"

namespace sba_preference {

void floatingAxes(double r, double g, double b, double &n, double &gm, double &ill) {
  n = (r + g + b) * SbaAxes::kN;
  gm = (2 * g - r - b) * SbaAxes::kGM;
  ill = (b - r) * SbaAxes::kILL;
}

}  // namespace sba_preference

// The point alone is the grey of one density; on a film whose layers differ
// in contrast the greys of a frame a stop over or under lie elsewhere on the
// line.
void sbaRollColourAt(const SbaFOSResults &roll, double frameN, double &gm, double &ill) {
  // The line passes through the order's point: at frameN equal to orderFpo[0] the result is that
  // point's own colour, and elsewhere each axis adds its lean times the distance in N.
  double leanGM, leanILL;
  SbaAxes::leanOf(roll.gmSlope, roll.illSlope, leanGM, leanILL);
  const double along = frameN - roll.orderFpo[0];
  gm = roll.orderFpo[1] + leanGM * along, ill = roll.orderFpo[2] + leanILL * along;
}

using sba_preference::floatingAxes;

extern "C" std::int32_t IMA_CDECL Preference(const SbaExposureRecord *exposure, const SbaFOSResults *fosResults,
                                             SbaPreferenceRecord *record, const SbaPrefsRecord *parameters,
                                             std::int32_t sources) {
  // For example 0x32 gives s = 2 and k = 0x30: density from the frame's mean, colour from the
  // roll's line.
  const std::int32_t s = sources & 0x0F, k = sources & 0xF0;
  // Tested before the first write, so this return leaves the caller's record as it was.
  if ((s == 3 || s == 4 || k == 0x30 || k == 0x40) && fosResults == nullptr) return kSbaNoOrderStatistics;
  const SbaExposureRecord &x = *exposure;
  const SbaPrefsRecord &prm = *parameters;
  SbaPreferenceRecord &out = *record;
  double na, gma, illa;
  floatingAxes(prm.fpo[0], prm.fpo[1], prm.fpo[2], na, gma, illa);

  out.fb_prnt = x.fb_prnt;
  out.lrc = x.lrc, out.lbc = x.lbc, out.rrc = x.rrc, out.rbc = x.rbc;
  out.exposureLevel = x.exposureLevel;
  out.ave_sat = x.ave_sat;
  out.ave_hue = x.ave_hue;
  out.numpred = x.numpred;
  out.tsxd[0] = x.tsxd[1], out.tsxd[1] = x.tsxd[2];
  out.unweighted[0] = x.unweighted[0], out.unweighted[1] = x.unweighted[1];
  for (int i = 0; i < 5; ++i) out.modelUsed[i] = x.modelUsed[i], out.classification[i] = x.classification[i];
  // The record holds 150 predictors whatever count the exposure claims.
  const std::int32_t predictors = x.numpred < 0 ? 0 : x.numpred > 150 ? 150 : x.numpred;
  for (std::int32_t i = 0; i < predictors; ++i) out.pred[i] = x.pred[i];
  for (int i = 0; i < 4; ++i) out.ave_den[i] = x.ave_den[i], out.min_den[i] = x.min_den[i], out.max_den[i] = x.max_den[i];
  out.zero[0] = out.zero[1] = 0;

  double f;
  switch (s) {
    case 1: f = na; break;
    case 2:
      f = x.ave_den[3] * SbaAxes::kRoot3;
      break;
    case 3: f = fosResults->orderFpo[0]; break;
    case 4: f = x.framefpo[0] + na; break;
    default: f = x.tsxd[0]; break;
  }
  double h, l, unusedN;
  switch (k) {
    case 0x10: h = gma, l = illa; break;
    case 0x20: floatingAxes(x.ave_den[0], x.ave_den[1], x.ave_den[2], unusedN, h, l); break;
    case 0x30: sbaRollColourAt(*fosResults, x.tsxd[0], h, l); break;
    case 0x40: h = x.framefpo[1], l = x.framefpo[2]; break;
    default: h = x.tsxd[1], l = x.tsxd[2]; break;
  }
  const double dN = f + prm.pcls - na, dGM = h - gma, dILL = l - illa;
  // Densities at or below the aim use the neu factors, those above it neo; dN = 0 counts as below.
  const std::int16_t *t = dN <= 0 ? prm.neu : prm.neo;
  const double k0 = (t[0] + t[1] + t[2]) * SbaAxes::kThousandth * 0.3333333333333333;
  const double k1 = (t[1] * SbaAxes::kThousandth - k0) * SbaAxes::kILL;
  const double k2 = (t[2] * SbaAxes::kThousandth - t[0] * SbaAxes::kThousandth) * SbaAxes::kGM;
  const double iN = SbaAxes::truncated(dN), iG = SbaAxes::truncated(dGM), iI = SbaAxes::truncated(dILL);
  const double g = prm.cmm * SbaAxes::kThousandth;
  double nf, gmf, illf;
  floatingAxes(prm.fpa[0], prm.fpa[1], prm.fpa[2], nf, gmf, illf);
  const double nn = na + nf + k0 * iN;
  const double gg = gma + gmf + g * iG + k1 * iN;
  const double ii = illa + illf + g * iI + k2 * iN;
  const double p = prm.balancePoint;
  double nCorr = p + prm.pcls - nn;
  // Only the density correction is limited, colour is not. With limits of −100 and 100 a
  // correction of 130 becomes 100.
  if (nCorr < prm.lowerLimit) nCorr = prm.lowerLimit;
  if (nCorr > prm.upperLimit) nCorr = prm.upperLimit;
  double point[3], shifts[3];
  // What is taken out of the point goes into the shifts: nCorr is subtracted here and used
  // directly below, where both colour terms change sign.
  SbaAxes::channelsOf(p - nCorr, gg, ii, point);
  SbaAxes::channelsOf(nCorr, -gg, -ii, shifts);
  for (int c = 0; c < 3; ++c) {
    out.balancePoint[c] = SbaAxes::truncatedShort(point[c]);
    out.shifts[c] = SbaAxes::truncatedShort(shifts[c]);
  }
  return kSbaOk;
}
