/*
 * Turns landmarks and an eye pair into one scored face with its geometry. setFromLandmarks has to
 * succeed first, because it alone sets the valid flag that setEyes and getEyes test.
 */
#include "FDFaceCandidate.h"

#include <cmath>

FDFaceCandidate::FDFaceCandidate() : landmarkCount(FDFaceShape::instance().landmarkCount()) {}

void FDFaceCandidate::setFromLandmarks(const std::vector<FDLandmark> &landmarks, double newScore) {
  // The contours index landmarks by number, so a shorter vector would be read past its end.
  if (static_cast<std::int64_t>(landmarks.size()) < landmarkCount) return;
  const FDFaceShape &shape = FDFaceShape::instance();
  for (std::int32_t c = 0; c < FDFaceShape::kContours; ++c) {
    const std::vector<std::int32_t> &contour = shape.contour(c);
    std::vector<float> &rows = contourRows[static_cast<std::size_t>(c)];
    std::vector<float> &columns = contourColumns[static_cast<std::size_t>(c)];
    rows.resize(contour.size());
    columns.resize(contour.size());
    for (std::size_t i = 0; i < contour.size(); ++i) {
      rows[i] = landmarks[static_cast<std::size_t>(contour[i])].row;
      columns[i] = landmarks[static_cast<std::size_t>(contour[i])].column;
    }
  }
  score = newScore;
  valid = true;
}

void FDFaceCandidate::setEyes(const FDEye &first, const FDEye &second, double newScore) {
  if (!valid) return;
  eye1 = first;
  eye2 = second;
  score = newScore;
  const float dr = first.row - second.row;
  const float dc = first.column - second.column;
  eyeDistance = std::sqrt(dr * dr + dc * dc);
  faceSize = 1.5f * eyeDistance;
  // In radians; 0 when both eyes share a row and the second has the larger column.
  angle = std::atan2(second.row - first.row, second.column - first.column);
  // The centre snaps to half pixels: rows 10.2 and 13.1 sum to 23.3, plus 0.5 truncates to 23,
  // giving 11.5. Truncation goes toward zero, so negative sums round differently.
  centreRow = 0.5f * std::trunc(first.row + second.row + 0.5f);
  centreColumn = 0.5f * std::trunc(first.column + second.column + 0.5f);
}

bool FDFaceCandidate::getEyes(FDEye &first, FDEye &second, double &outScore) const {
  if (!valid) return false;
  first = eye1;
  second = eye2;
  outScore = score;
  return true;
}
