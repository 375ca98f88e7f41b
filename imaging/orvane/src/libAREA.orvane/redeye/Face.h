// A skin region rated as a face: where it lies, the ellipse of its second
// moments, its colour, the five score terms and their product, the
// face/non-face discriminant from the trained clusters, its rank among the
// accepted faces and, once the detector has looked at it, its ranked
// red-eye candidates. Map positions are 1-based.
#pragma once

#include <cstdint>
#include <ostream>

#include "JImage.h"
#include "RE_Candidate.h"
#include "RE_Vector.h"

class RE_Parameters;

class Face {
 public:
  static constexpr std::size_t kRegionNameLength = 48;

  Face();
  Face(const Face &other);
  Face &operator=(const Face &other);
  ~Face();

  // Binds the set and makes the cleared feature vector over 0..6; 0, or -1
  // when the vector cannot be allocated.
  std::int32_t Bind(const RE_Parameters *parameters);
  // Every field to zero or null; the feature vector keeps its storage.
  void Clear();
  // Geometry, colour gates, discriminant and scores of the region whose
  // pixels are 255 in the mask (cut from a W x H label map at the face's
  // box). Always 0.
  std::int32_t Measure(const JImage8 &mask, std::int32_t mapWidth, std::int32_t mapHeight);
  double Discriminant();
  void Fill_Features();
  double Score();
  // Orders the candidates in place by Score1, largest first, and keeps a
  // numbered copy; `candidateCount` must already give their number. 0, or
  // -1 when the copy cannot be allocated.
  std::int32_t Set_Candidates(RE_Candidate *list, std::ostream *log);
  std::ostream &Print(std::ostream &out) const;
  // "map_<map>_label_<label>", held by this face until its next call.
  const char *Region_Name() const;
  // A new 8-bit image of the mask's size: 244 inside the face ellipse
  // scaled by `EllipseRadius`, 0 outside; null when it cannot be made.
  JImage8 *Ellipse_Mask(const JImage8 &mask) const;

  const RE_Parameters *parameters;
  std::int32_t map;
  std::int32_t label;
  std::int32_t rank;
  std::int16_t centerX, centerY;
  std::int16_t left, right, top, bottom;
  double meanX, meanY;
  double varY, varX, covXY;
  std::int32_t area;
  std::int32_t imageArea;
  double areaFraction;
  double lst[3];
  double yhs[3];
  double major, minor;
  double faceAspectRatio;
  double theta;
  double faceFit;
  double holes;
  double prescale;
  double jpf;
  double offCenter;
  double sCenter, sAreaFraction, sColor, sAspectRatio, sFit;
  double score;
  std::int16_t candidateCount;
  RE_Candidate *candidates;
  RE_Vector features;
  double discriminant;

 private:
  void copyScalars(const Face &other);
  // Written by Region_Name, which reads only map and label.
  mutable char regionName_[kRegionNameLength];
};

inline std::ostream &operator<<(std::ostream &out, const Face &face) { return face.Print(out); }
