/*
 * Builds a tone scale from the edge pixels of an image, so that the contrast found on either side
 * of a pivot is brought to a fitted spread. analyze checks the parameters, allocates the arrays
 * and starts runAnalysis, which passes its data from step to step through the arrays in results;
 * several of them are reused, so the order of the steps matters. When there are too few edges to
 * judge, the result is an identity table and not an error. A failed run releases all arrays, and
 * exportPack takes a missing tone scale as the sign that no analysis was done.
 */
#include "OrvCnaCapabilityImpl.h"

#include <new>
#include <string>
#include <type_traits>

#include "OrvCache.h"
#include "OrvCnaDPI.h"
#include "OrvDump.h"
#include "OrvOrder.h"
#include "cnaExpandLut.h"
#include "cnaFindKnee.h"
#include "cnaFitSigmas.h"
#include "cnaSmoothHistogram.h"
#include "cnaToneScale.h"
#include "orvEngineState.h"
#include "orvExportToneTable.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvRecordOfScene.h"
#include "orvPrintTable.h"
#include "orvRoundHalfUp.h"

namespace orv_cna_capability_impl {

const char *const kOrvCnaCapabilityImplFile = "src\\libCna.orvane\\OrvCnaCapabilityImpl";

OrvErrorPtr fail(std::uint32_t code, const char *function, const std::string &message, std::int32_t line) {
  return OrvError::createFromString(code, function, message, kOrvCnaCapabilityImplFile, line);
}

template <class T>
void release(T *&array) {
  // Setting the pointer to null after the delete lets the release functions run any number of
  // times, as delete[] on null does nothing.
  delete[] array;
  array = nullptr;
}

// Sums wrap as 32-bit words, so that no count can make them undefined.
std::int32_t sum(const std::int32_t *values, std::int32_t first, std::int32_t last) {
  // Both ends are included, and a range with last below first gives 0.
  std::uint32_t total = 0;
  for (std::int32_t i = first; i <= last; ++i) total += static_cast<std::uint32_t>(values[i]);
  return static_cast<std::int32_t>(total);
}

// The first index whose running sum reaches `need`, or `none`.
std::int32_t reaching(const std::int32_t *values, std::int32_t n, std::int32_t need, std::int32_t none) {
  std::uint32_t running = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    running += static_cast<std::uint32_t>(values[i]);
    // With the values 1, 0, 4 and a need of 3 the sums are 1, 1, 5, so the index is 2. A need of 0
    // is met at index 0 already if the counts are not negative.
    if (static_cast<std::int32_t>(running) >= need) return i;
  }
  return none;
}

}  // namespace orv_cna_capability_impl

using namespace orv_cna_capability_impl;

OrvCnaCapabilityImpl::OrvCnaCapabilityImpl(const OrvCnaParams &record)
    : params(record), results(OrvCnaResults::fresh()) {
  std::int32_t field = 0;
  // A bad record does not stop the construction. The object carries error 105 with the number of
  // the field, and the caller has to look at the status.
  if (OrvCnaParams::validate(params, field) != 0)
    setStatus(fail(105, "OrvCnaCapabilityImpl::OrvCnaCapabilityImpl",
                   "Bad field(#" + std::to_string(field) + ") in OrvCnaParams structure!", __LINE__));
}

OrvCnaCapabilityImpl::OrvCnaCapabilityImpl(const OrvScenePtr &scene, const std::string &, const OrvCnaParams *record)
    : params(record != nullptr ? *record : OrvCnaParams::cleared()), results(OrvCnaResults::fresh()) {
  const char *const function = "OrvCnaCapabilityImpl::OrvCnaCapabilityImpl";
  // Errors of the lookup and of the validation are both returned from the guarded function and end
  // up in the status. A record passed in skips the lookup but not the validation.
  setStatus(orvGuard({function, kOrvCnaCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (record == nullptr) {
      const OrvErrorPtr error =
          orvRecordOfScene<OrvCnaDPI>(scene, "cna-default-default", params, function, kOrvCnaCapabilityImplFile);
      if (error != orvNoError) return error;
    }
    std::int32_t field = 0;
    if (OrvCnaParams::validate(params, field) != 0)
      return fail(105, function, "Bad field(#" + std::to_string(field) + ") in OrvCnaParams structure!", __LINE__);
    return orvNoError;
  }));
}

OrvCnaCapabilityImpl::~OrvCnaCapabilityImpl() { freeAll(); }

OrvErrorPtr OrvCnaCapabilityImpl::analyze(const OrvScenePtr &, OrvCapability *facade, const OrvImageData &image) {
  const char *const function = "OrvCnaCapabilityImpl::analyze";
  return orvGuard({function, kOrvCnaCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    std::int32_t field = 0;
    // Checked anew on every run, before the old results are freed: a refusal here leaves the
    // tables of the previous analysis in place.
    if (OrvCnaParams::validate(params, field) != 0)
      return fail(105, function, "Bad field(#" + std::to_string(field) + ") in OrvCnaParams structure!", __LINE__);
    freeAll();
    OrvErrorPtr error;
    // allocateMemory returns a reference to the same error variable that it fills, so the test and
    // the return see one value.
    if (allocateMemory(error, image.width, image.height) != orvNoError) return error;
    // An image without width or height counts as having samples, since no pixel of it is ever
    // read. It has no interior and so no edges, and ends with the identity table.
    const bool samples = image.image != nullptr || image.width < 1 || image.height < 1;
    if (!samples) {
      freeAll();
      return fail(105, function, "The analysis image has no samples.", __LINE__);
    }
    runAnalysis(error, image);
    if (error != orvNoError) {
      freeAll();
      return error;
    }
    // The work arrays stay when there is no facade or when its diagnostics are enabled. The two
    // histograms and the tone scale are kept in either case, for print and export.
    if (facade != nullptr && !facade->isDiagnosticsEnabled) freeWork();
    return orvNoError;
  });
}

OrvErrorPtr OrvCnaCapabilityImpl::exportPack(OrvCapabilityParameterPackPtr &pack) {
  const char *const function = "OrvCnaCapabilityImpl::export";
  // Cleared before any check, so a failed export never leaves an older pack in the caller's hands.
  pack = OrvCapabilityParameterPackPtr();
  if (results.ToneScaleLut == nullptr) return fail(1, function, "CNA analysis has not been performed.", __LINE__);
  std::int16_t table[4096];
  // The exported table has 4096 entries whatever histSize is; beyond the end the last value
  // repeats. With a histSize of 1024, entries 1024 to 4095 all take entry 1023.
  for (std::int32_t i = 0; i < 4096; ++i) table[i] = results.ToneScaleLut[i < params.histSize ? i : params.histSize - 1];
  return orvExportToneTable("cna", "cnaFwdMat", "cnaLut", "cnaInvMat", table, function, kOrvCnaCapabilityImplFile,
                            pack);
}

OrvErrorPtr OrvCnaCapabilityImpl::getParams(OrvCnaParams &record) const {
  record = params;
  return orvNoError;
}

OrvErrorPtr OrvCnaCapabilityImpl::getResults(OrvCnaResults &record) const {
  record = results;
  return orvNoError;
}

std::ostream &OrvCnaCapabilityImpl::printResults(std::ostream &stream, const OrvCnaResults &r, std::int32_t histSize) {
  stream << "OrvCnaResults:\n  nPixels = " << r.nPixels << "\n  threshold = " << r.threshold
         << "\n  nEdgePixels = " << r.nEdgePixels << "\n  darkInSigma = " << r.darkInSigma
         << "\n  lightInSigma = " << r.lightInSigma << "\n  darkOutSigma = " << r.darkOutSigma
         << "\n  lightOutSigma = " << r.lightOutSigma << "\n  elmoPercent = " << r.elmoPercent
         << "\n  bElmoOccured = " << (r.bElmoOccured ? 1 : 0) << "\n";
  // Limits the rows to 4096 entries. The caller must pass the histSize that the tables were
  // allocated with, as nothing here can check it.
  const std::int32_t shown = histSize < 4096 ? histSize : 4096;
  // Generic in the element type, because the histograms and the tone scale hold integers of
  // different widths. A null table is reported as NULL before the dump level is considered.
  const auto table = [&](const char *name, const auto *values, bool detailed) {
    stream << "  " << name << " = ";
    if (values == nullptr) stream << "NULL";
    else if (!detailed) stream << orvNotDumpedText();
    else orvPrintTable(stream, values, shown);
    stream << "\n";
  };
  table("LuminanceHist", r.LuminanceHist, orvIsDumpLevel(4));
  table("EdgeHist", r.EdgeHist, orvIsDumpLevel(4));
  table("ToneScaleLut", r.ToneScaleLut, OrvDump::isDetailed());
  return stream;
}

OrvErrorPtr &OrvCnaCapabilityImpl::allocateMemory(OrvErrorPtr &error, std::int32_t width, std::int32_t height) {
  const char *const function = "OrvCnaCapabilityImpl::allocateMemory";
  // The old arrays must go before results is replaced in the next step, otherwise their only
  // pointers would be lost.
  freeAll();
  results = OrvCnaResults::fresh();
  const OrvCnaParams &p = params;
  // Multiplied in 64 bits, because width times height can exceed 32.
  const std::int64_t pixels = static_cast<std::int64_t>(width) * height;
  // One kernel and one smoothing buffer serve all the smoothing steps, so they are sized for the
  // largest of the four sigmas.
  float widest = p.laplacianHistSmoothingSigma;
  for (const float sigma : {p.coarseHistSmoothingSigma, p.toneScaleSmoothingSigma, p.maxGaussSigma})
    if (sigma > widest) widest = sigma;
  const std::int64_t X = static_cast<std::int64_t>(p.histSize) + 2 * cnaHalfWidth(p, p.maxGaussSigma);
  // Twice the half width of the widest kernel. A half width of 5 gives V = 10, and the kernel
  // allocated below gets V + 1 = 11 entries, five on each side of the centre.
  const std::int64_t V = 2 * static_cast<std::int64_t>(cnaHalfWidth(p, widest));
  // Avoids a division by zero for a bucket size below 1. The same quotient is the number of
  // buckets in runAnalysis, so the two must stay in step.
  const std::int32_t nB = p.bucketSize >= 1 ? p.histSize / p.bucketSize : 0;
  error = orvGuardPlain({function, kOrvCnaCapabilityImplFile, __LINE__}, true, [&]() -> OrvErrorPtr {
    bool made = true;
    const auto make = [&](auto *&array, std::int64_t n) {
      using T = std::remove_reference_t<decltype(*array)>;
      // After the first failure the flag keeps later calls from allocating anything. A length of 0
      // or less still gets one element, so a pointer is null only when its allocation failed, and
      // the trailing parentheses set the elements to zero.
      if (made) made = (array = new (std::nothrow) T[static_cast<std::size_t>(n > 0 ? n : 1)]()) != nullptr;
    };
    OrvCnaResults &r = results;
    make(r.lumImage, pixels);
    make(r.LuminanceHist, p.histSize);
    make(r.lapImage, pixels);
    make(r.EdgeHist, p.histSize);
    make(r.smoothBuffer, V + X);
    make(r.kernel, V + 1);
    make(r.fitBuffer, X);
    make(r.intWork, p.histSize);
    make(r.coarseHist, nB);
    make(r.toneWork, p.histSize);
    make(r.inputDensity, p.histSize);
    make(r.darkTarget, p.histSize);
    make(r.lightTarget, p.histSize);
    make(r.ToneScaleLut, p.histSize);
    return made ? orvNoError : fail(202, function, "Failed in 'new'.", __LINE__);
  });
  // Some arrays may exist when a later one fails; they are released here, so the caller finds
  // either all of them or none.
  if (error != orvNoError) freeAll();
  return error;
}

// Releases what only the analysis itself needs. The histograms and the tone scale are left out on
// purpose of print and export, which read them later.
void OrvCnaCapabilityImpl::freeWork() {
  OrvCnaResults &r = results;
  release(r.lumImage);
  release(r.lapImage);
  delete[] static_cast<std::uint8_t *>(r.unusedArray);
  r.unusedArray = nullptr;
  release(r.smoothBuffer);
  release(r.kernel);
  release(r.fitBuffer);
  release(r.intWork);
  release(r.coarseHist);
  release(r.toneWork);
  release(r.inputDensity);
  release(r.darkTarget);
  release(r.lightTarget);
}

void OrvCnaCapabilityImpl::freeAll() {
  freeWork();
  release(results.LuminanceHist);
  release(results.EdgeHist);
  release(results.ToneScaleLut);
}

void OrvCnaCapabilityImpl::identityToneScale() {
  // Maps each level to itself, so the image would pass unchanged. The array must already hold
  // histSize entries.
  for (std::int32_t i = 0; i < params.histSize; ++i) results.ToneScaleLut[i] = static_cast<std::int16_t>(i);
}

// Counts the pixels whose Laplacian lies beyond t on either side and enters their luminance into
// EdgeHist. It starts from zero each time, so it can be repeated with a lower threshold, and
// nEdgePixels and threshold describe the last call.
std::int32_t OrvCnaCapabilityImpl::countEdges(std::int32_t width, std::int32_t height, std::int32_t t) {
  OrvCnaResults &r = results;
  const std::int32_t N = params.histSize;
  for (std::int32_t i = 0; i < N; ++i) r.EdgeHist[i] = 0;
  std::int32_t count = 0;
  const std::int32_t lapWidth = width - 2;
  for (std::int32_t y = 1; y + 1 < height; ++y) {
    for (std::int32_t x = 1; x + 1 < width; ++x) {
      // The Laplacian covers only the interior and is packed with rows of width - 2, while
      // lumImage has full rows. For a width of 5, pixel x = 2, y = 3 is found at 2 * 3 + 1 = 7.
      const std::int32_t v = r.lapImage[(y - 1) * lapWidth + (x - 1)];
      // The comparison is strict: with t = 10 a value of 10 or -10 is no edge, 11 or -11 is.
      if (v > t || v < -t) {
        ++r.EdgeHist[orvClamp(r.lumImage[y * width + x], 0, N - 1)];
        ++count;
      }
    }
  }
  r.nEdgePixels = count;
  r.threshold = t;
  return count;
}

// Handles one side of the pivot: fits the spread, turns the coarse histogram and the fitted one
// into densities, and derives that side's tone scale from the pair. Both sides write to toneWork
// and reuse intWork and inputDensity, so the calls must run one after the other.
void OrvCnaCapabilityImpl::fitSide(std::int32_t nB, std::int32_t pivotBucket, float share, bool dark) {
  OrvCnaResults &r = results;
  const OrvCnaParams &p = params;
  // The mean sigmas are given in histogram bins, but the fit works on buckets. A sigma of 40 with
  // a bucket size of 8 becomes 5.
  const float bs = static_cast<float>(p.bucketSize);
  if (dark)
    cnaFitSigmas(p, r, r.coarseHist, nB, pivotBucket, p.darkMeanSigma / bs, p.darkMaxContrastGain, r.darkInSigma,
                 r.darkOutSigma, r.intWork);
  else
    cnaFitSigmas(p, r, r.coarseHist, nB, pivotBucket, p.lightMeanSigma / bs, p.lightMaxContrastGain, r.lightInSigma,
                 r.lightOutSigma, r.intWork);
  const std::int32_t fittedSum = sum(r.intWork, 0, nB - 1);
  // Finds the bucket where the fitted histogram reaches the same share of its total that the edges
  // reach at the pivot. With a sum of 1000 and a share of 0.4 this is the first bucket with a
  // running sum of 400 or more; if none gets there, the last bucket is taken.
  const std::int32_t m = reaching(r.intWork, nB, orvRoundHalfUp(static_cast<float>(fittedSum) * share), nB - 1);
  const float coarseSum = static_cast<float>(sum(r.coarseHist, 0, nB - 1));
  float *const target = dark ? r.darkTarget : r.lightTarget;
  for (std::int32_t j = 0; j < nB; ++j) {
    // Each histogram is divided by its own sum, so the two can be compared although their totals
    // differ.
    r.inputDensity[j] = static_cast<float>(r.coarseHist[j]) / coarseSum;
    target[j] = static_cast<float>(r.intWork[j]) / static_cast<float>(fittedSum);
  }
  if (dark)
    cnaToneScaleBelowPivot(p, r.inputDensity, target, pivotBucket, m, nB, r.toneWork);
  else
    cnaToneScaleAbovePivot(p, r.inputDensity, target, pivotBucket, m, nB, r.toneWork);
}

void OrvCnaCapabilityImpl::elmoTest(const OrvImageData &image) {
  OrvCnaResults &r = results;
  const OrvCnaParams &p = params;
  // The value -1 means that the test was not made, as opposed to 0 for an image in which no pixel
  // qualified.
  r.elmoPercent = -1.0f;
  r.bElmoOccured = false;
  // Runs only if the fit made the light side narrower, so lightInSigma and lightOutSigma must be
  // set first. A critical percentage of 100 or more switches the test off, since the share of
  // pixels cannot exceed 100.
  if (!(r.lightInSigma > r.lightOutSigma && p.elmoCriticalPercent < 100.0f)) return;
  const std::int64_t n = static_cast<std::int64_t>(image.width) * image.height;
  if (image.width < 1 || image.height < 1) return;
  // The square of the threshold, compared with the squared distance below, which saves a square
  // root. The 64-bit type leaves room for the products.
  const std::int64_t radius = static_cast<std::int64_t>(p.elmoSatThreshold) * p.elmoSatThreshold;
  std::int64_t count = 0;
  for (std::int64_t i = 0; i < n; ++i) {
    const std::int32_t red = image.image[3 * i], green = image.image[3 * i + 1], blue = image.image[3 * i + 2];
    if (!(red > p.elmoRedLimit || green > p.elmoGreenLimit || blue > p.elmoBlueLimit)) continue;
    // Bright in at least one channel, yet with a rounded mean below the neutral limit: only such
    // pixels go on to the saturation test.
    if (!((red + green + blue + 1) / 3 < p.elmoNeutralLimit)) continue;
    // Two colour differences that are both 0 for a grey pixel. Red 3000, green 1000 and blue 1000
    // give c1 = -499 and c2 = -999, whose squares add up to 1247002; that is beyond a threshold of
    // 1000 but within one of 1200.
    const std::int64_t c1 = static_cast<std::int16_t>((2 * green - red - blue + 2) / 4);
    const std::int64_t c2 = static_cast<std::int16_t>((blue - red + 1) / 2);
    if (c1 * c1 + c2 * c2 > radius) ++count;
  }
  const double percent = static_cast<double>(count) * 100.0 / static_cast<double>(n);
  r.elmoPercent = static_cast<float>(percent);
  // Strictly greater: 50 of 1000 pixels are 5 percent and do not trip a critical value of 5.
  r.bElmoOccured = percent > static_cast<double>(p.elmoCriticalPercent);
}

OrvErrorPtr &OrvCnaCapabilityImpl::runAnalysis(OrvErrorPtr &error, const OrvImageData &image) {
  OrvCnaResults &r = results;
  const OrvCnaParams &p = params;
  error = orvNoError;
  const std::int32_t W = image.width, H = image.height;
  const std::int32_t N = p.histSize, half = N / 2, bs = p.bucketSize;
  // Multiplied as unsigned words, so that an oversized image wraps and does not overflow a signed
  // type.
  r.nPixels = static_cast<std::int32_t>(static_cast<std::uint32_t>(W) * static_cast<std::uint32_t>(H));
  // Geometry that validation refuses leaves no histogram to shape.
  if (N < 8 || bs < 1 || N / bs < 1) {
    if (N > 0) identityToneScale();
    return error;
  }
  const std::int32_t nB = N / bs;
  const bool pixels = W >= 1 && H >= 1;

  // 1. Luminance of every pixel.
  const std::int32_t shift = p.redShift + p.greenShift + p.blueShift;
  if (pixels) {
    const std::int64_t n = static_cast<std::int64_t>(W) * H;
    for (std::int64_t i = 0; i < n; ++i) {
      const orvPixel_t *s = image.image + 3 * i;
      // The added 1 rounds the mean to the nearest level: 100, 101 and 101 give 303 / 3 = 101. The
      // three shifts are added to the sum and so move the mean by a third of their total.
      std::int32_t L = (s[0] + s[1] + s[2] + 1 + shift) / 3;
      if (shift != 0) L = orvClamp(L, 0, 4095);
      r.lumImage[i] = static_cast<std::int16_t>(L);
    }
  }

  // 2. and 3. Luminance histogram and Laplacian of the interior.
  for (std::int32_t i = 0; i < N; ++i) r.LuminanceHist[i] = 0;
  const std::int32_t lapWidth = W - 2;
  // The outermost rows and columns are left out because they lack a neighbour. They are missing
  // from the luminance histogram as well, though nPixels counts them.
  for (std::int32_t y = 1; y + 1 < H; ++y) {
    for (std::int32_t x = 1; x + 1 < W; ++x) {
      const std::int16_t *L = r.lumImage + y * W + x;
      ++r.LuminanceHist[orvClamp(*L, 0, N - 1)];
      // Sum of the four neighbours minus four times the pixel. For luminances from 0 to 4095 it
      // stays between -16380 and 16380, which fits the 16-bit type.
      r.lapImage[(y - 1) * lapWidth + (x - 1)] = static_cast<std::int16_t>(L[-1] + L[-W] + L[1] + L[W] - 4 * L[0]);
    }
  }

  // 4. Laplacian histogram, smoothed.
  for (std::int32_t i = 0; i < N; ++i) r.intWork[i] = 0;
  // The size test is needed because two negative factors would give a positive product: a 1 by 1
  // image would otherwise count one interior pixel.
  const std::int32_t interior = (W > 2 && H > 2) ? (W - 2) * (H - 2) : 0;
  for (std::int32_t i = 0; i < interior; ++i) {
    const std::int32_t v = r.lapImage[i];
    // The value 0 falls into the middle bin. With N = 4096 the bins cover -2048 to 2047; values
    // outside are dropped and not gathered in the end bins, where they would form false peaks.
    if (-half <= v && v <= N - half - 1) ++r.intWork[half + v];
  }
  for (std::int32_t i = 0; i < N; ++i) r.toneWork[i] = static_cast<float>(r.intWork[i]);
  cnaSmoothHistogram(p, r, r.toneWork, N, p.laplacianHistSmoothingSigma, r.toneWork);

  // 5. to 7. Edge threshold from the knee, lowered until enough edges.
  const std::int32_t knee = cnaFindKnee(r.toneWork, half + 1, N - 3);
  // The distance of the knee from the middle is the Laplacian value it stands for. A knee at 2088
  // with half = 2048 and a multiplier of 1.5 gives a threshold of 60.
  std::int32_t t = orvRoundHalfUp(static_cast<float>(knee - half) * p.thresholdMultiplier);
  const std::int32_t needed = orvRoundHalfUp(static_cast<float>(interior) * p.minLapPixelRatio);
  std::int32_t count = countEdges(W, H, t);
  while (count < needed) {
    const std::int32_t lowered = static_cast<std::int16_t>(orvRoundHalfUp(static_cast<float>(t) * p.thresholdReductionFactor));
    // Forces a drop of at least 1, or the loop might never end: with a factor of 0.9, t = 3 gives
    // 2.7, which rounds to 3 again, so 2 is taken.
    t = lowered < t ? lowered : t - 1;
    // The threshold may not sink below this limit, where the image has too few edges to judge. The
    // analysis still counts as successful, with an identity table.
    if (t < p.minPosThreshold) {
      identityToneScale();
      return error;
    }
    count = countEdges(W, H, t);
  }
  // No edge at all (a ratio of 0 asks for none): nothing to normalise.
  if (count == 0) {
    identityToneScale();
    return error;
  }

  // 8. Share of edges at or below the pivot, held within the percentiles.
  const std::int32_t P = orvClamp(p.pivot, 0, N - 1);
  // The division relies on the return above for a count of 0.
  const float f = static_cast<float>(sum(r.EdgeHist, 0, P)) / static_cast<float>(count);
  float share = f;
  std::int32_t pivotBin = P;
  // A pivot too far out among the edges is replaced for the fits. With f = 0.05, a lower limit of
  // 0.2 and 1000 edges, pivotBin becomes the first bin whose running sum reaches 200. P itself is
  // kept for the final shift.
  if (f < p.minPivotPercentile || f > p.maxPivotPercentile) {
    share = f < p.minPivotPercentile ? p.minPivotPercentile : p.maxPivotPercentile;
    pivotBin = reaching(r.EdgeHist, N, orvRoundHalfUp(static_cast<float>(count) * share), P);
  }

  // 9. Coarse edge histogram, smoothed and rounded back.
  for (std::int32_t j = 0; j < nB; ++j) r.coarseHist[j] = sum(r.EdgeHist, j * bs, j * bs + bs - 1);
  // The clamp covers those left-over bins: in the same example a pivot bin of 98 gives 98 / 8 =
  // 12, which is held at 11.
  const std::int32_t pivotBucket = orvClamp(pivotBin / bs, 0, nB - 1);
  for (std::int32_t j = 0; j < nB; ++j) r.toneWork[j] = static_cast<float>(r.coarseHist[j]);
  cnaSmoothHistogram(p, r, r.toneWork, nB, p.coarseHistSmoothingSigma, r.toneWork);
  // Rounded back into coarseHist because both fits read it from there, while toneWork is about to
  // be overwritten with the tone scale.
  for (std::int32_t j = 0; j < nB; ++j) r.coarseHist[j] = orvRoundHalfUp(r.toneWork[j]);

  // 10. and 11. The two sides' fits and tone scales.
  fitSide(nB, pivotBucket, share, true);
  fitSide(nB, pivotBucket, share, false);

  // 12. Saturation test.
  elmoTest(image);

  // 13. and 14. Smoothed, expanded, and shifted so the pivot stays.
  cnaSmoothHistogram(p, r, r.toneWork, nB, p.toneScaleSmoothingSigma, r.toneWork);
  // Up to here the curve has one value per bucket; this spreads it over the N entries of the final
  // table.
  cnaExpandLut(r.toneWork, nB, r.ToneScaleLut, N);
  // Measured at the configured pivot P and not at pivotBin. If entry 500 holds 520, the offset is
  // -20 and level 500 maps to itself again; the clamp then holds the shifted ends within 0 to
  // 4095.
  const std::int32_t offset = P - r.ToneScaleLut[P];
  for (std::int32_t i = 0; i < N; ++i)
    r.ToneScaleLut[i] = static_cast<std::int16_t>(orvClamp(r.ToneScaleLut[i] + offset, 0, 4095));
  return error;
}
