// What the face verification keeps between eye pairs: the training folder,
// the canonical eye positions of each view inside a 56 x 56 patch, the
// flags that decide how many patches one eye pair is cut into, the patch
// buffers the verifier scores and the verifier's constants.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "IemTPlane.h"
#include "PointPairList.h"
#include "warpPatches.h"

class FDTFVDataBase {
 public:
  static constexpr std::int32_t kPatchBuffers = 12;
  static constexpr std::int32_t kPatchSize = 56;

  FDTFVDataBase() = default;
  FDTFVDataBase(const FDTFVDataBase &) = delete;
  FDTFVDataBase &operator=(const FDTFVDataBase &) = delete;
  virtual ~FDTFVDataBase() = default;

  // The verifier's score of the patch buffers from `first` on; the larger,
  // the more face-like.
  virtual double score(std::int32_t first) = 0;
  // Patch buffer k shares a fresh copy of the plane's samples. Throws
  // std::out_of_range for a k outside the buffers.
  virtual void setPatch(const IemTPlane<short> &plane, std::int32_t k);
  virtual bool isReady() const = 0;
  virtual void useRedEyeSettings() = 0;
  // No trained data of this kind needs several passes.
  virtual bool isMultiPass() const { return false; }

  // The twelve 56 x 56 patch buffers and the work plane.
  void allocatePatches();
  // At least three views, each with the eyes on row 28 at columns 20 and 35.
  void setViews();
  // Three pairs, pair v the eyes of view v; none while the tables hold
  // fewer than three views.
  PointPairList makePointPairs() const;

  bool loaded = false;
  std::array<std::int32_t, 3> windowSizes{128, 128, 128};
  std::string trainingDir;
  // Canonical eye positions, one entry per view.
  std::vector<std::int32_t> viewNumbers;
  std::vector<std::int32_t> eye1Rows;
  std::vector<std::int32_t> eye1Columns;
  std::vector<std::int32_t> eye2Rows;
  std::vector<std::int32_t> eye2Columns;
  std::int32_t firstScale = 0;
  double acceptLevel = 200.0;
  // The verifier's rejection level; its score never falls below a floor
  // derived from it.
  double rejectBase = 0.0;
  std::array<double, 7> searchTuning{1e-268, 1.0, 0.2, 0.5, 10.0, 3.0, -0.55};
  // Views (canonical eye pairs) cut and scored per eye pair.
  std::int32_t views = 0;
  std::int32_t requestedViews = 0;
  // Every view also scored left-right mirrored.
  bool mirroredViews = true;
  // When clear, every pair is also cut with its eyes swapped and the
  // better score counts.
  bool eyeOrderKnown = false;
  // Reorientation code applied to the image before cutting; 0 none.
  std::int32_t reorientation = 0;
  bool redEyeTuned = false;
  bool wideSearch = false;
  std::array<std::int32_t, 3> searchCounters{0, 0, 0};
  // The number of buffers the last cut wrote (12 before any cut).
  std::int32_t patchSlots = 0;
  FDPatchBuffers patches;
  IemTPlane<float> workPlane;
};
