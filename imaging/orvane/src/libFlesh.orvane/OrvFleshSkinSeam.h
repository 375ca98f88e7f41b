// Where the flesh analysis meets the skin-region detection: the detection
// of skin in an image and the evidence that the collectors give for each
// region found. The library's own detection (OrvFleshSkinDetector) answers
// unless another one is installed in its place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DebugHandler.h"
#include "FleshParams.h"
#include "Iem3DLut.h"
#include "IemImage.h"
#include "IemTPlane.h"
#include "OrvError.h"

// One collector's word on one region: a named likelihood (or, with `hard`,
// a state) for the network node of that name.
struct OrvFleshEvidence {
  std::string name;
  bool hard = false;
  std::vector<double> values;
};

class OrvFleshSkinSeam {
 public:
  virtual ~OrvFleshSkinSeam();

  // Skin in a three-plane 16-bit image: a region map (without the advanced
  // mode a mask of 255 inside skin and 0 outside; with it region labels 1 to
  // at most 255), the skin probability (0 to 255) and the threshold chosen.
  virtual OrvErrorPtr detect(const IemImage &image, const FleshParams &params, const Iem3DLut *table,
                             DebugHandler *writer, const std::string &prefix, IemTPlane<short> &regionMap,
                             IemTPlane<short> &probability, std::int32_t &threshold) = 0;
  // The evidence of the eight collectors, in their fixed order, for each
  // region 1 to `regions` (entry 0 unused).
  virtual OrvErrorPtr regionEvidence(const IemTPlane<short> &regionMap, const IemTPlane<short> &probability,
                                     std::int32_t regions, std::vector<std::vector<OrvFleshEvidence>> &evidence) = 0;

  // Puts `seam` (not owned) in the library detection's place; null puts
  // the library's own detection back.
  static void install(OrvFleshSkinSeam *seam);
  // The installed detection, else the library's own; never null.
  static OrvFleshSkinSeam *installed();
};
