// The face as 82 landmarks in 16 contours; closed contours repeat their
// first landmark at the end. Landmark 0 (contour 0) is eye 1 and landmark 1
// (contour 3) eye 2.
#pragma once

#include <cstdint>
#include <vector>

class FDFaceShape {
 public:
  static constexpr std::int32_t kContours = 16;

  // Built on first use; constant afterwards.
  static const FDFaceShape &instance();

  const std::vector<std::int32_t> &contour(std::int32_t c) const { return contours[static_cast<std::size_t>(c)]; }
  // One more than the largest landmark number.
  std::int32_t landmarkCount() const { return landmarks; }

 private:
  FDFaceShape();

  std::vector<std::vector<std::int32_t>> contours;
  std::int32_t landmarks = 0;
};
