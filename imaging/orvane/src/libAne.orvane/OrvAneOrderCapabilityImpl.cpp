/*
 * Collects pairs of sample and residual images from an order's scenes, estimates noise over all of
 * them together and turns the resulting sigma plane into a table with one entry per code value.
 * Construction selects the settings and builds the estimator; if it fails, the error is stored and
 * the later calls return it before they touch the estimator. Each analysis drops the cached table,
 * and the next successful request for results builds it again. The conversion walks the bin
 * centres in ascending order and joins them with straight lines.
 */
#include "OrvAneOrderCapabilityImpl.h"

#include "OrvDump.h"
#include "OrvPortfolioImage.h"
#include "orvAneGuard.h"
#include "orvNoError.h"
#include "orvSelectAneDpi.h"

namespace orv_ane_order_capability_impl {

const char *const kOrvAneOrderCapabilityImplFile = "src\\libAne.orvane\\OrvAneOrderCapabilityImpl";

// |x - x'| within this is one centre, which draws no line.
constexpr float kSameCentre = 1.1920929e-7f;

// The scene's portfolio image as planes; an image that is missing is
// false, one that is not band-interleaved an empty image.
bool viewOf(const OrvScenePtr &scene, const char *name, IemTImage<short> &planes) {
  // The cast also gives null for an item of another type, so such an item counts as missing.
  const auto *item = dynamic_cast<const OrvPortfolioImage *>(scene->getPortfolioItem(name));
  if (item == nullptr) return false;
  planes = IemTImage<short>();
  OrvImageData record = item->image;
  if (record.layout == ORV_BAND_INTERLEAVED && record.shareToIemImage(planes) != orvNoError)
    planes = IemTImage<short>();
  // An unreadable image still returns true, so the scene is not skipped and its empty image goes
  // to the estimator.
  return true;
}

// Band b of the table from the rows of the sigma plane: entries up to the
// first centre hold the first sigma, entries between two centres lie on the
// line joining them, entries past the last centre hold the last sigma.
void fillBand(const IemTPlane<float> &sigmas, std::int32_t b, float *entries, std::int32_t codeCount) {
  // Column 0 of each row holds the bin centre and column 1 + b the sigma of band b. With centres 2
  // and 6 and sigmas 4 and 8, entries 0 to 2 become 4, entries 3 to 6 become 5, 6, 7 and 8, and
  // the rest stay at 8.
  const std::int32_t rows = sigmas.getRows();
  // Starting at x = 0 with the first row's own sigma makes the first slope 0, which gives the flat
  // stretch up to the first centre.
  float lastX = 0.0f, lastY = sigmas.getRow(0)[1 + b];
  std::int32_t next = 0;
  for (std::int32_t k = 0; k < rows; ++k) {
    const float x = sigmas.getRow(k)[0], y = sigmas.getRow(k)[1 + b];
    // This test also keeps the division below away from zero. A row that repeats a centre draws
    // nothing, but its sigma becomes the start of the next line.
    if (x - lastX > kSameCentre) {
      const float slope = (y - lastY) / (x - lastX);
      float running = lastY;
      // The bound on next stops the writing at the table's end even when a centre lies beyond the
      // last code.
      while (x >= static_cast<float>(next) && next < codeCount) {
        running += slope;
        entries[next++] = running;
      }
    }
    lastX = x;
    lastY = y;
  }
  while (next < codeCount) entries[next++] = lastY;
}

}  // namespace orv_ane_order_capability_impl

using orv_ane_order_capability_impl::kOrvAneOrderCapabilityImplFile;

OrvAneOrderCapabilityImpl::OrvAneOrderCapabilityImpl(const OrvOrderPtr &order) {
  const char *const function = "OrvAneOrderCapabilityImpl::OrvAneOrderCapabilityImpl";
  const OrvErrorPtr error = orvAneGuard({function, kOrvAneOrderCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    // This must come before the selection below, which dereferences the first scene's iterator.
    if (!order || order->getSceneCount() == 0)
      return OrvError::create(1, function, "Cannot construct with zero scenes.", kOrvAneOrderCapabilityImplFile,
                              __LINE__);
    if (OrvErrorPtr error = orvSelectAneDpi(*order->beginScenes(), dpi); error != orvNoError)
      return orvPropagateError(error, function, kOrvAneOrderCapabilityImplFile, __LINE__);
    ane.emplace(dpi.params);
    return orvNoError;
  });
  if (error != orvNoError) setStatus(error);
}

OrvAneOrderCapabilityImpl::~OrvAneOrderCapabilityImpl() = default;

OrvErrorPtr OrvAneOrderCapabilityImpl::analyze(const OrvOrderPtr &order) {
  using namespace orv_ane_order_capability_impl;
  const char *const function = "OrvAneOrderCapabilityImpl::analyze";
  const OrvErrorPtr result = orvAneGuard({function, kOrvAneOrderCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    // After a failed construction ane is empty, so this return also protects the dereference
    // further down.
    if (OrvErrorPtr status = getError(); status != orvNoError) return status;
    if (!order)
      return OrvError::create(105, function, "The order is NULL.", kOrvAneOrderCapabilityImplFile, __LINE__);
    Ane::Images samples, residuals;
    for (auto scene = order->beginScenes(); scene != order->endScenes(); ++scene) {
      if (!*scene) continue;
      IemTImage<short> sampled, residual;
      // Both images must be present before either is pushed, which keeps the two lists equally
      // long and each sample image at the same index as its residual image.
      if (!viewOf(*scene, "AneSampledImage", sampled) || !viewOf(*scene, "AneResidualImage", residual)) continue;
      samples.push_back(sampled);
      residuals.push_back(residual);
    }
    // With no pairs the analysis still succeeds without running the estimator, so success alone
    // does not promise a table; getResults applies its own checks.
    if (!samples.empty()) ane->estimateNoise(samples, residuals);
    return orvNoError;
  });
  // Standing outside the guarded body, this runs after errors and exceptions too. Otherwise
  // getResults could hand out a table from before the latest analysis.
  noiseTable = OrvNoiseTablePtr();
  return result;
}

OrvErrorPtr OrvAneOrderCapabilityImpl::getResults(OrvNoiseTablePtr &table) {
  const char *const function = "OrvAneOrderCapabilityImpl::getResults";
  return orvAneGuard({function, kOrvAneOrderCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (OrvErrorPtr status = getError(); status != orvNoError) return status;
    if (ane->getResults().nInputImages < dpi.params.minNumImages)
      return OrvError::create(1, function, "Too few images used for ANE.", kOrvAneOrderCapabilityImplFile, __LINE__);
    if (noiseTable) {
      table = noiseTable;
      return orvNoError;
    }
    IemTPlane<float> sigmas;
    ane->getNoiseTable(sigmas);
    // Two columns are the least that can be used: the centres and one band of sigmas.
    if (sigmas.getBody() == nullptr || sigmas.getRows() < 1 || sigmas.getCols() < 2)
      return OrvError::create(101, function, "No noise table was estimated.", kOrvAneOrderCapabilityImplFile,
                              __LINE__);
    // Codes run from 0 to codeValueMax inclusive, so a maximum of 4095 needs 4096 entries. Bands
    // lie one after another in the values, band b starting at b * codeCount.
    const std::int32_t codeCount = ane->getParams().codeValueMax + 1, bands = sigmas.getCols() - 1;
    OrvNoiseTablePtr made(new OrvNoiseTable(codeCount, bands));
    if (OrvErrorPtr status = made->getError(); status != orvNoError)
      return orvPropagateError(status, function, kOrvAneOrderCapabilityImplFile, __LINE__);
    for (std::int32_t b = 0; b < bands; ++b)
      orv_ane_order_capability_impl::fillBand(sigmas, b, made->getValues() + static_cast<std::size_t>(b) * codeCount,
                                              codeCount);
    made->setKey("ANE Generated");
    // The table is cached only once every band is filled, so a failure above leaves no partial
    // table for the next call.
    noiseTable = made;
    table = noiseTable;
    return orvNoError;
  });
}

std::ostream &OrvAneOrderCapabilityImpl::print(std::ostream &stream) {
  stream << "OrvAneDpi:\n";
  stream << "  key = " << dpi.dpiKey << "\n";
  stream << "  Debug = " << (dpi.getFlag() ? "ON" : "OFF") << "  " << dpi.getKey() << "\n";
  // The estimator is absent after a failed construction; the header lines above are printed
  // regardless.
  if (ane) ane->print(stream, orvGetDumpLevel());
  return stream;
}
