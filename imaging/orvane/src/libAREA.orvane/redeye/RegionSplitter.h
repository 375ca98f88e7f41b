// Cuts skin regions along their narrow necks: the outer contour of a region
// is traced on the crack grid, smoothed and reduced to its critical points;
// from each strongly concave point a short chord to the opposite side is
// drawn as a line of 0 into the region plane and the cut mask, so that a
// later labelling gives the parts regions of their own.
#pragma once

#include <cstdint>
#include <vector>

#include "ContourPoint.h"
#include "IemTImage.h"
#include "IemTPlane.h"

class RegionSplitter {
 public:
  struct CutCandidate {
    std::int32_t x, y;
    double distanceSquared;
    std::int32_t contourIndex;
  };
  struct RegionCut {
    std::int32_t concaveIndex;
    CutCandidate candidate;
  };

  // The labelled blobs of `input` (0 for no blob) split at their necks: a
  // plane of the same size holding region number + 1 at every pixel, the
  // parts between cuts regions of their own. Diagonal contacts of equal
  // blobs are closed in `input` itself. All 0 when anything fails inside.
  IemTPlane<short> process(IemTPlane<short> &input);
  // The cuts of one region, drawn into regionPlane and cutMask.
  void splitRegion(std::int32_t region);
  // The region's outer contour on the crack grid, the region mostly on the
  // right of the walk; false when it has no boundary pixel or does not
  // close within rows x columns steps.
  bool followContour(std::int32_t region, std::vector<ContourPoint> &points) const;
  void smoothContour(std::vector<ContourPoint> &traced, std::vector<ContourPoint> &smoothed) const;
  // Ascending positions in the smoothed contour.
  std::vector<std::int32_t> findCriticalPoints(std::vector<ContourPoint> &smoothed, double threshold,
                                               std::int32_t mode) const;
  static double vertexSignificance(std::vector<ContourPoint> &points, std::int32_t previous, std::int32_t current,
                                   std::int32_t next, std::int32_t mode);
  static void computeDerivatives(ContourPoint &point, std::vector<ContourPoint> &smoothed, std::int32_t index);
  static double curvature(ContourPoint &point);
  static double tangentAngle(ContourPoint &point);
  static void drawLine(IemTPlane<short> &plane, std::int32_t r1, std::int32_t c1, std::int32_t r2, std::int32_t c2,
                       short value);

  std::int32_t smoothingSpan = 50;
  std::uint8_t diagnostics = 0;
  IemTPlane<short> boundaryPlane;
  IemTPlane<short> cutMask;
  IemTPlane<short> regionPlane;
  // Made three-plane, the plane's size, only with diagnostics on: traced
  // contours in plane 0, critical points in plane 1, cuts in plane 2, all
  // 255 on 0.
  IemTImage<unsigned char> diagnosticImage;
  double significanceThreshold = 60.0;
  std::int32_t significanceMode = 1;
  std::int32_t minContourPoints = 30;
  double neckRadiusSquared = 0.0;
  double neckRadius = 0.0;
  double halfPi = 1.5707963267948966;
  double threeQuarterPi = 2.356194490192345;
  double curvatureForWideTolerance = 0.2;
  double minArcSpan = 0.0;

 private:
  IemTPlane<short> splitBlobs(IemTPlane<short> &input);
  // Sets the pixel in a plane of diagnosticImage when diagnostics are on
  // and it lies in the image.
  void markDiagnostic(std::int32_t plane, std::int32_t row, std::int32_t column);
  std::vector<CutCandidate> cutCandidates(std::vector<ContourPoint> &smoothed,
                                          const std::vector<std::int32_t> &critical, std::int32_t criticalIndex);
  bool passesDirections(std::vector<ContourPoint> &smoothed, std::int32_t v, const CutCandidate &candidate);
};
