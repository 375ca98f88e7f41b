// The skin-coloured regions of a picture, where the red-eye detector looks
// for eyes: a reduced copy in the L, S, T colour axes is segmented into
// colour-coherent regions, those whose mean colour the skin table calls
// skin are kept, touching regions of similar colour are merged and thin
// joins split, the label maps are enlarged back to the picture's size and
// every region is rated as a face. One object serves one picture.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "JImage.h"
#include "RE_SegmentLST.h"
#include "RE_SkinRegion.h"

class RE_Parameters;

class RE_Select {
 public:
  explicit RE_Select(const RE_Parameters *parameters);
  RE_Select(const RE_Select &) = delete;
  RE_Select &operator=(const RE_Select &) = delete;
  ~RE_Select();

  // 0, or -1 on any failure. `regions` is a list from New_Regions.
  std::int16_t Find_Faces(const JImage16 &picture, RE_SkinRegion *regions);
  std::int16_t Find_Faces(const JImage8 &picture, RE_SkinRegion *regions);
  // The region list of a picture, or null (see RE_SkinRegion::New_List).
  static RE_SkinRegion *New_Regions(const RE_Parameters *parameters, const char *name, std::int16_t width,
                                    std::int16_t height, std::int16_t flag);

  // 0; -1 a label map cannot be enlarged; -2 an image or list cannot be
  // made; -3 the L, S, T values are out of range or the alternative
  // segmentation failed; -4 the plane toolkit raised its error there; -5
  // any other exception there. With the alternative segmentation off, both
  // maps are never made.
  std::int32_t Segment_Skin(const JImage16 &picture, RE_SkinRegion *regions, std::ostream *log);
  std::int32_t Segment_Skin(const JImage8 &picture, RE_SkinRegion *regions, std::ostream *log);
  // The number of skin regions written into the list from the label map.
  std::int32_t Skin_Colored_Regions(const JImage16 &lst, JImage16 &labelMap, RE_SkinRegion *regions, bool relabel,
                                    std::ostream *log);
  // Regions 1..count of the list; 0, or -1 when the work tables cannot be
  // had.
  std::int32_t Merge_Skin_Regions(JImage16 &labelMap, RE_SkinRegion *regions, std::int32_t count,
                                  std::ostream *log);
  // The number of regions afterwards, or -1 when a work image cannot be
  // made.
  std::int32_t Split_Skin_Regions(const JImage16 &lst, JImage16 &labelMap, RE_SkinRegion *regions,
                                  std::ostream *log);
  // 0, or -1 when a face mask cannot be made.
  std::int32_t Find_All_Faces(RE_SkinRegion *regions, std::ostream *log);
  // The face's box of `value` in the map, sampled every `sampleFactor`.
  void Region_Bounds(const JImage8 &map, std::uint8_t value, Face &face) const;

  // The picture's skin probabilities (0..255) at half the L, S, T image's
  // size (unless it has one row), or null.
  JImage16 *Skin_Probability_Map(const JImage16 &lst) const;
  // The two maps' region lists into the caller's, larger regions first.
  void Join_Regions(RE_SkinRegion *regions, RE_SkinRegion *list1, RE_SkinRegion *list2, std::ostream *log);
  // The skin-colour probability of an (L, S, T) triple.
  double Skin_Probability(double l, double s, double t) const;

  const RE_Parameters *parameters;
  JImage8 *skinMap1;
  std::int16_t sampleFactor;
  std::int16_t regionCount;
  std::int16_t faceCount;
  std::int16_t regionCount2;
  JImage8 *skinMap2;

  // Fixed-point L, S, T of a reduced picture of maximum `maxValue` in
  // place, with the extremes of each plane.
  static void LST_Convert(JImage16 &image, std::int32_t maxValue, RE_SegmentLST::Extremes &extremes);

  // The fast forms, four or eight samples at a time in packed 16 and 8-bit
  // lanes (RE_Lanes.h). Chosen under "UseMMX" where their conditions hold;
  // on pictures within their maximum they give the plain forms' results.
  //
  // Three planes at half the size, each sample the 2 x 2 block's sum
  // (added with unsigned 16-bit saturation), shifted right by two and
  // doubled; null when the image cannot be made.
  static JImage16 *Reduce2_Fast(const JImage16 &picture);
  // LST_Convert of such doubled means, each product halved with rounding;
  // for maxima from 511 to 4095.
  static void LST_Convert_Fast(JImage16 &image, std::int32_t maxValue, RE_SegmentLST::Extremes &extremes);
  // A label map twice as wide and high, each label clamped to 0..255 (the
  // plain form keeps the low byte) in a 2 x 2 block; null when it cannot be
  // made.
  static JImage8 *Enlarge2_Fast(const JImage16 &map);
  // Region_Bounds with the left and right sides from every column, eight
  // at a time, over the rows from top to bottom.
  void Region_Bounds_Fast(const JImage8 &map, std::uint8_t value, Face &face) const;
  // Whether the extremes lie within the axes' ranges for pictures of
  // nominal maximum `nominal` at the scale 255 / maxValue.
  static bool LST_In_Range(const RE_SegmentLST::Extremes &extremes, std::int32_t maxValue, std::int32_t nominal);

 private:
  // The steps after the reduction to L, S, T, shared by both pixel types.
  std::int32_t segmentLST(JImage16 *lst, const RE_SegmentLST::Extremes &extremes, std::int32_t nominal,
                          RE_SkinRegion *regions, std::ostream *log);
  std::int16_t findFaces(const char *name, std::int32_t width, std::int32_t height, const JImage16 *wide,
                         const JImage8 *narrow, RE_SkinRegion *regions);
  // Map 1 of the alternative path: 0, or the status of Segment_Skin.
  std::int32_t alternativeMap(const JImage16 &lst, JImage16 *&map) const;
  // Where a debug image goes; empty when none is written.
  std::string debugPath(const char *imageName) const;
  void writeDebug(const JImage16 &image, const char *imageName) const;
  // A random-colour view of a label map.
  void writePseudo(const JImage16 &map, const char *imageName) const;
  void writeDebug(const JImage8 &image, const char *imageName) const;

  std::string pictureName_;
};
