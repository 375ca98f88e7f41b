/*
 * Runs skin detection on a frame and then gathers, region by region, what eight collectors say
 * about the resulting map. detect fills the region map and a short copy of the likelihood, and
 * regionEvidence takes those two planes back to build one list of named values per label. Both
 * report orvNoError when they return, so a failure leaves them as an exception.
 */
#include "OrvFleshSkinDetector.h"

#include "DroskProcessWide.h"
#include "orvNoError.h"
#include "sRGBSkinDetectionEvCollector.h"
#include "sRGBSkinRegionDetection.h"
#include "sdAspectEvCollector.h"
#include "sdBorderEvCollectorA.h"
#include "sdBorderEvCollectorC.h"
#include "sdComplexShapeEvCollector.h"
#include "sdEllipticityEvCollector.h"
#include "sdExtremeAspectEvCollector.h"
#include "sdMeanCentrEvCollector.h"

namespace orv_flesh_skin_detector {

// The width of the frame-border strips that both border collectors look at.
constexpr std::int32_t kBorderStrip = 5;
// The detection collector's mode word, kept by it but not used.
constexpr std::int32_t kSkinMode = 0;

// Made on first use: the emulated DLL runs no start-up code.
DroskProcessWide<OrvFleshSkinDetector> detector;

// The hard flag keeps its default of false, so applyCollectorEvidence enters these values as
// likelihoods.
OrvFleshEvidence evidenceOf(sdEvidence &one) {
  OrvFleshEvidence out;
  out.name = one.getName();
  const std::int32_t count = one.getNumValues();
  for (std::int32_t k = 0; k < count; ++k) out.values.push_back(one.getValue(k));
  return out;
}

}  // namespace orv_flesh_skin_detector

OrvErrorPtr OrvFleshSkinDetector::detect(const IemImage &image, const FleshParams &params, const Iem3DLut *table,
                                         DebugHandler *writer, const std::string &prefix,
                                         IemTPlane<short> &regionMap, IemTPlane<short> &probability,
                                         std::int32_t &threshold) {
  regionMap = IemTPlane<short>(image.getRows(), image.getCols());
  IemPlane likelihood;
  // The constructor does the work: it is handed the region map, the likelihood plane and the
  // threshold, and the object is not used afterwards. A null table is passed on as a default-made
  // Iem3DLut.
  const sRGBSkinRegionDetection detection(image, regionMap, likelihood, &threshold,
                                          table != nullptr ? *table : Iem3DLut(),
                                          sRGBSkinRegionDetection::settingsOf(params), writer, prefix);
  (void)detection;
  probability = IemTPlane<short>(likelihood);
  return orvNoError;
}

OrvErrorPtr OrvFleshSkinDetector::regionEvidence(const IemTPlane<short> &regionMap, const IemTPlane<short> &probability,
                                                 std::int32_t regions,
                                                 std::vector<std::vector<OrvFleshEvidence>> &evidence) {
  using namespace orv_flesh_skin_detector;
  const std::int32_t n = sdEvCollector::maxLabel(regionMap);
  // One measure per region number for the shape collectors that read them
  // after the two that write them.
  std::vector<float> ellipticity(static_cast<std::size_t>(n) + 1, 0.0f), aspect(ellipticity);
  sdBorderEvCollectorA borderA(regionMap, kBorderStrip);
  sdBorderEvCollectorC borderC(regionMap, kBorderStrip);
  sRGBSkinDetectionEvCollector skin(regionMap, probability, kSkinMode);
  sdMeanCentrEvCollector centrality(regionMap);
  sdEllipticityEvCollector ellipse(regionMap, ellipticity.data());
  sdAspectEvCollector axes(regionMap, aspect.data());
  sdExtremeAspectEvCollector extreme(regionMap, aspect.data());
  sdComplexShapeEvCollector complex(regionMap, ellipticity.data());
  // The order matters to the shared arrays: ellipse must run before complex, and axes before
  // extreme, for the same region. It is also the order in which the evidence reaches the network.
  sdEvCollector *const collectors[] = {&borderA, &borderC, &skin, &centrality, &ellipse, &axes, &extreme, &complex};

  // Labels above the map's largest have nothing to collect: 300 regions asked of a map that ends
  // at 12 give 12. A negative count leaves just the empty entry 0.
  const std::int32_t last = regions < n ? regions : n;
  evidence.assign(static_cast<std::size_t>(last < 0 ? 0 : last) + 1, {});
  for (std::int32_t r = 1; r <= last; ++r)
    for (sdEvCollector *collector : collectors) evidence[r].push_back(evidenceOf(collector->getEvidence(r)));
  return orvNoError;
}

OrvFleshSkinDetector &OrvFleshSkinDetector::instance() { return orv_flesh_skin_detector::detector.get(); }
