// One red-eye candidate of a skin region: where its red peak lies, the
// colour, size and shape of the defect grown from it, its template
// correlations, and the scores and discriminants that rank it.
#pragma once

#include <cstdint>
#include <ostream>

#include "RE_RowTable.h"
#include "RE_Vector.h"

class RE_Parameters;

class RE_Candidate {
 public:
  RE_Candidate();
  explicit RE_Candidate(const RE_Parameters *parameters);
  RE_Candidate(const RE_Candidate &other);
  RE_Candidate &operator=(const RE_Candidate &other);
  ~RE_Candidate() { Release(); }

  // Binds the set and sizes the three vectors, cleared; 0, or -1 when one
  // cannot be allocated.
  std::int32_t Bind(const RE_Parameters *parameters);
  // Every scalar and the parameter pointer to 0; the vectors stay.
  void Reset();
  // Every scalar and the vectors' contents to 0, keeping their sizes.
  void Clear();
  void Release();
  // `MaxCandidates` bound candidates (at least one), or null.
  static RE_Candidate *New_Array(const RE_Parameters *parameters);

  // Kind 1 or 2; any other kind returns 0 and changes nothing.
  double Score(std::int32_t kind);
  double Discriminant(std::int32_t kind);
  void Fill_Features(std::int32_t kind);
  std::ostream &Print(std::ostream &out) const;

  const RE_Parameters *parameters;
  std::int16_t detectionImageSize[2];
  std::int16_t number;
  std::int16_t satPosition[2];
  std::int16_t peakPosition[2];
  double center[2];
  std::int16_t seed[2];
  std::int16_t eye[2];
  double yhs[3];
  double sigmaYhs[3];
  double jpf;
  double peak;
  double size;
  double defectAspectRatio;
  double defectFit;
  double sigma;
  double corr;
  RE_Vector zcorr;
  double sPeak, sColor, sDefectAspectRatio, sDefectFit, sSize, sSigma, sCorr, sZCorr;
  RE_Vector features1;
  RE_Vector features2;
  double score1, score2;
  double discriminant1, discriminant2;
  RE_RowTable<std::int32_t> pixelList;
  std::int32_t noRedeyePixels;
  std::int32_t maxRedeyePixels;
  std::int16_t whichGrowMethod;

 private:
  void copyScalars(const RE_Candidate &other);
};

inline std::ostream &operator<<(std::ostream &out, const RE_Candidate &candidate) { return candidate.Print(out); }
