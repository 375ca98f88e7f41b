// The library's own skin detection behind the flesh analysis's seam: the
// skin region detection of a frame, and for each region the word of the
// eight evidence collectors. The seam hands it out whenever no other
// detection was installed, so the analysis finds it in both builds without
// any start-up code.
#pragma once

#include "OrvFleshSkinSeam.h"

class OrvFleshSkinDetector : public OrvFleshSkinSeam {
 public:
  // Failures of the detection (the plane toolkit's errors, a missing 3-D
  // table or probability tables) are raised to the analysis, whose handlers
  // turn them into its error.
  OrvErrorPtr detect(const IemImage &image, const FleshParams &params, const Iem3DLut *table, DebugHandler *writer,
                     const std::string &prefix, IemTPlane<short> &regionMap, IemTPlane<short> &probability,
                     std::int32_t &threshold) override;
  // The evidence of regions 1 to the smaller of `regions` and the map's
  // largest label, from the collectors in the analysis's order: BorderA and
  // BorderC (strips of 5), skin, Centrality, Ellipticity, Aspect,
  // ExtremeAspect and ComplexShape; all of them likelihoods.
  OrvErrorPtr regionEvidence(const IemTPlane<short> &regionMap, const IemTPlane<short> &probability,
                             std::int32_t regions, std::vector<std::vector<OrvFleshEvidence>> &evidence) override;

  // The process's one detector, made on first use.
  static OrvFleshSkinDetector &instance();
};
