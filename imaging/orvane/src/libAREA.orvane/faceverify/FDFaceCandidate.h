// One face found by the verification: its landmarks by contour of the face
// shape, the eyes, the geometry that follows from them and its score.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "FDFaceShape.h"

struct FDLandmark {
  float row = 0.0f;
  float column = 0.0f;
};

struct FDEye {
  float row = 0.0f;
  float column = 0.0f;
  float third = 0.0f;
};

class FDFaceCandidate {
 public:
  FDFaceCandidate();

  // Needs one (row, column) per landmark; with fewer nothing changes.
  // Otherwise fills every contour and the score and makes the candidate
  // valid.
  void setFromLandmarks(const std::vector<FDLandmark> &landmarks, double score);
  // Ignored unless valid: the eyes, the score and the geometry they give.
  void setEyes(const FDEye &eye1, const FDEye &eye2, double score);
  // False unless valid.
  bool getEyes(FDEye &eye1, FDEye &eye2, double &score) const;

  float faceSize = 0.0f;
  float eyeDistance = 0.0f;
  float angle = 0.0f;
  float centreRow = 0.0f;
  float centreColumn = 0.0f;
  std::int32_t landmarkCount = 0;
  std::array<std::vector<float>, FDFaceShape::kContours> contourRows;
  std::array<std::vector<float>, FDFaceShape::kContours> contourColumns;
  double score = 0.0;
  bool valid = false;
  FDEye eye1;
  FDEye eye2;
};
