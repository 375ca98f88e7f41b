// One skin-coloured region of a picture as the red-eye detector sees it:
// its number and merge history from the skin selection, its face, the eye
// pair found in it and the detection results. A picture's regions live in
// one list, numbered from 1; entry 0 heads the result ranking.
#pragma once

#include <cstdint>
#include <ostream>

#include "Face.h"
#include "RE_Cube.h"
#include "RE_EyePair.h"
#include "RE_EyeRegion.h"
#include "RE_Vector.h"

class RE_Parameters;

class RE_SkinRegion {
 public:
  static constexpr std::size_t kNameLength = 1023;

  RE_SkinRegion();
  RE_SkinRegion(const RE_SkinRegion &other);
  // Every field; the LVQ input is shared, not copied.
  RE_SkinRegion &operator=(const RE_SkinRegion &other);
  ~RE_SkinRegion();

  // The scalars back to 0 (`candidatePairIndex` -1); name, face, pair,
  // result features and LVQ input stay.
  void Reset();
  // 0, or -1 with everything it made undone.
  std::int32_t Initialize(const RE_Parameters *parameters, const char *name, std::int16_t width,
                          std::int16_t height, std::int16_t number, std::int16_t flag);
  void Take_Pair_Score() { score = pair.score; }
  double Pair_Discriminant() { return pair.Discriminant(); }
  std::ostream &Print(std::ostream &out);
  // What the eye-pair search reads of this region (its face's ranked
  // candidates and prescale), and the taking back of its results.
  RE_EyeRegion To_Eye_Region() const;
  void Take_Eye_Region(const RE_EyeRegion &searched);

  // A list of `MaxSkinRegions` + 1 records, 1.. initialised; null when one
  // cannot be. Free it with Delete_List.
  static RE_SkinRegion *New_List(const RE_Parameters *parameters, const char *name, std::int16_t width,
                                 std::int16_t height, std::int16_t flag);
  static void Delete_List(RE_SkinRegion *list);
  // The number of records after entry 0 of a list made by New_List.
  static std::int32_t List_Size(const RE_SkinRegion *list);

  const RE_Parameters *parameters;
  double compositeDiscriminant;
  char name[kNameLength + 1];
  std::int16_t noPixels, noLines;
  std::int16_t sourceFlag;
  std::int16_t regionNumber;
  std::int16_t resultRank;
  std::int16_t nextRegion;
  std::int16_t lastRegion;
  std::int16_t confirmed;
  double level;
  std::int32_t noPairs;
  std::int16_t mergePartner;
  std::int16_t mergeRoot;
  double mergeFraction;
  double mergeColorDistance;
  double interEyeDistance;
  double symmetry;
  std::int16_t noExtraDefects;
  Face face;
  std::int16_t candidatePairIndex;
  RE_EyePair pair;
  RE_Vector resultFeatures;
  RE_CubeRef lvqInput;
  double sSym, sNoExtraDefects;
  double score;
  std::int16_t isRedeye;
  double selectionTime, detectionTime, correctionTime, totalTime;

 private:
  void setName(const char *text);
};
