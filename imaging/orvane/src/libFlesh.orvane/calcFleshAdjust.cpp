/*
 * Turns the flesh tones of a frame into one shift. Working copies of both images are reduced on
 * request and balanced through clip tables, the installed skin seam finds the regions, and the
 * measurement image is averaged over the flesh pixels inside the margins. In the plain mode the
 * region map serves directly as the flesh map; in the advanced mode regionBeliefs replaces each
 * label by a belief from a registered network. The margins come from fleshMargin, as in
 * generateWeightMap, so the weights line up only when both were given the same size and
 * parameters.
 */
#include "calcFleshAdjust.h"

#include <memory>
#include <vector>

#include "BnTree.h"
#include "ClipLut.h"
#include "OrvFleshRegistry.h"
#include "OrvFleshSkinSeam.h"
#include "applyCollectorEvidence.h"
#include "generateWeightMap.h"
#include "iemAggregate.h"
#include "iemConvert.h"
#include "orvNoError.h"

namespace calc_flesh_adjust {

// 1 / 1.732 as the analysis has always used it, not 1 / √3.
constexpr double kOneOverRoot3 = 0.5773672055427251;
constexpr double kOneThird = 1.0 / 3.0;

const char *const kCalcFleshAdjustFile = "src\\libFlesh.orvane\\calcFleshAdjust";

// A 16-bit copy of the image (8-bit samples converted), or false for any
// other sample type.
bool asShortImage(const IemImage &in, IemImage &out) {
  if (in.getType() == IemShort) {
    // A clone is needed because applyTables writes in place and would otherwise change the
    // caller's image.
    out = in.clone();
  } else if (in.getType() == IemByte) {
    out = iemConvert(in, IemShort);
  } else {
    return false;
  }
  return true;
}

// Every sample of the first three planes replaced by its band's table
// entry; samples outside the 12-bit range take the nearest entry instead
// of reading past the tables.
void applyTables(IemImage &image, short *const tables[3]) {
  for (std::int32_t b = 0; b < 3 && b < image.getNumPlanes(); ++b) {
    IemTPlane<short> plane(image.getPlane(b));
    const short *const table = tables[b];
    for (std::int32_t r = 0; r < plane.getRows(); ++r) {
      short *const row = plane.getRow(r);
      for (std::int32_t c = 0; c < plane.getCols(); ++c) {
        const std::int32_t v = row[c];
        row[c] = table[v < 0 ? 0 : (v >= kFleshCodeValues ? kFleshCodeValues - 1 : v)];
      }
    }
  }
}

// The advanced mode's flesh map: each region's belief from its own copy of
// the network, scaled to 0 to 255.
OrvErrorPtr regionBeliefs(const FleshParams &params, const IemTPlane<short> &regionMap,
                          const IemTPlane<short> &probability, IemTPlane<short> &fleshMap) {
  const char *const function = "calcFleshAdjust";
  std::shared_ptr<const BnTree> network;
  if (params.bayesianNetKey[0] == '\0' ||
      !OrvFleshRegistry::instance().findBnTree(params.bayesianNetKey, network))
    return OrvError::createFromString(8, function,
                                      std::string("Can't find BnTree with key '") + params.bayesianNetKey + "'",
                                      kCalcFleshAdjustFile, __LINE__);
  // The largest label sizes the arrays below, so a label can index them directly even when some
  // numbers in between do not occur in the map.
  std::int32_t regions = 0;
  for (std::int32_t r = 0; r < regionMap.getRows(); ++r)
    for (std::int32_t c = 0; c < regionMap.getCols(); ++c)
      if (regionMap.getRow(r)[c] > regions) regions = regionMap.getRow(r)[c];
  std::vector<std::vector<OrvFleshEvidence>> evidence;
  if (regions > 0)
    if (OrvErrorPtr error = OrvFleshSkinSeam::installed()->regionEvidence(regionMap, probability, regions, evidence);
        error != orvNoError)
      return error;
  std::vector<short> level(static_cast<std::size_t>(regions) + 1, 0);
  for (std::int32_t region = 1; region <= regions; ++region) {
    // Each region starts from a fresh copy, so the evidence of one cannot carry over into the next
    // and the shared network stays unchanged.
    BnTree copy(*network);
    // The result of applyCollectorEvidence is passed over: evidence that the network refuses is
    // skipped and the region is judged on the rest.
    if (static_cast<std::size_t>(region) < evidence.size())
      for (const OrvFleshEvidence &one : evidence[region]) applyCollectorEvidence(copy, one);
    copy.propagate();
    const BnNode *root = copy.getRoot();
    const double belief = root != nullptr && !root->belief.empty() ? root->belief[0] : 0.0;
    // Rounded to the nearest level: a belief of 0.25 gives 63.75 + 0.5, stored as 64.
    level[region] = static_cast<short>(static_cast<std::int32_t>(255.0 * belief + 0.5));
  }
  for (std::int32_t r = 0; r < regionMap.getRows(); ++r) {
    const short *in = regionMap.getRow(r);
    short *out = fleshMap.getRow(r);
    for (std::int32_t c = 0; c < regionMap.getCols(); ++c) out[c] = in[c] > 0 ? level[in[c]] : 0;
  }
  return orvNoError;
}

}  // namespace calc_flesh_adjust

std::int16_t calcFleshAdjust(const FleshParams &params, const Iem3DLut *table, const IemImage &detection,
                             const IemImage &measurement, const IemTPlane<short> &weights, const std::int16_t *shifts,
                             float exposure, bool clipDetectionImage, DebugHandler *writer,
                             const std::string &prefix, FleshResults &results, bool wantBeliefMap,
                             OrvErrorPtr &failure) {
  using namespace calc_flesh_adjust;
  // Only the -8 returns set an error here; -6 and -7 leave it at no error, so the return code has
  // to be looked at as well.
  failure = orvNoError;
  IemImage detect, measure;
  if (!asShortImage(detection, detect) || !asShortImage(measurement, measure)) return -6;
  if (params.useSmallAnalysisImage) {
    detect = iemAggregate(detect, 2, 2, true);
    measure = iemAggregate(measure, 2, 2, true);
  }
  // Read after the optional reduction, since generateWeightMap also halves its size before it
  // works out the margins.
  const std::int32_t rows = detect.getRows();
  const std::int32_t cols = detect.getCols();
  const std::int32_t mR = fleshMargin(rows, params.clipAmount);
  const std::int32_t mC = fleshMargin(cols, params.clipAmount);

  {
    const ClipLut<short> clip(12, 0, kFleshCodeValues - 1);
    short *tables[3] = {nullptr, nullptr, nullptr};
    if (clip.getShiftedLuts(tables[0], tables[1], tables[2], kFleshCodeValues, static_cast<std::int16_t>(shifts[0]),
                            static_cast<std::int16_t>(shifts[1]), static_cast<std::int16_t>(shifts[2])) != 0)
      return -7;
    // The tables arrive as raw arrays; these owners free them at the end of the block, after both
    // images have been mapped.
    const std::unique_ptr<short[]> owned[3] = {std::unique_ptr<short[]>(tables[0]), std::unique_ptr<short[]>(tables[1]),
                                               std::unique_ptr<short[]>(tables[2])};
    applyTables(measure, tables);
    // The measurement image is balanced in every case, the detection image only on request.
    if (clipDetectionImage) applyTables(detect, tables);
  }

  IemTPlane<short> regionMap, probability;
  std::int32_t threshold = 0;
  failure =
      OrvFleshSkinSeam::installed()->detect(detect, params, table, writer, prefix, regionMap, probability, threshold);
  if (failure != orvNoError) return -8;
  // The loops below index the region map by the image's rows and columns, so a map of another size
  // would be read out of bounds.
  if (!regionMap.isValid() || regionMap.getRows() != rows || regionMap.getCols() != cols) {
    failure = OrvError::create(1, "calcFleshAdjust", "The skin-region map does not have the image's size.",
                               kCalcFleshAdjustFile, __LINE__);
    return -8;
  }
  results.threshold = threshold;

  IemTPlane<short> fleshMap(rows, cols);
  if (params.useAdvanced != 0) {
    failure = regionBeliefs(params, regionMap, probability, fleshMap);
    if (failure != orvNoError) return -8;
  } else {
    for (std::int32_t r = 0; r < rows; ++r) {
      const short *in = regionMap.getRow(r);
      short *out = fleshMap.getRow(r);
      for (std::int32_t c = 0; c < cols; ++c) out[c] = in[c];
    }
  }
  // Levels are brought into 0 to 255 and faint ones dropped: 300 becomes 255 and 9 becomes 0. A
  // level of 15 is kept but does not count as flesh being present; without a level above 20 the
  // averaging is skipped and the mean stays at the aim.
  bool present = false;
  for (std::int32_t r = 0; r < rows; ++r) {
    short *row = fleshMap.getRow(r);
    for (std::int32_t c = 0; c < cols; ++c) {
      short &v = row[c];
      if (v > 255) v = 255;
      if (v < 10) v = 0;
      if (v > 20) present = true;
    }
  }

  double sum = 0.0, weightSum = 0.0;
  std::int32_t count = 0, largest = 0;
  double mean = params.fleshNeutralAim;
  if (present) {
    largest = -1;
    // The weight map centred on the image, its edges repeated where the
    // image is larger (the plane toolkit's pad to size).
    const std::int32_t top = (rows - weights.getRows()) / 2;
    // For a map of the window's own size the offset equals the margin: 100 columns with a
    // clipAmount of 0.25 have a margin of 11 and 78 weights, and (100 - 78) / 2 is 11 again.
    const std::int32_t left = (cols - weights.getCols()) / 2;
    const auto clampTo = [](std::int32_t v, std::int32_t n) { return v < 0 ? 0 : (v >= n ? n - 1 : v); };
    IemTPlane<short> red(measure.getPlane(0)), green(measure.getPlane(1)), blue(measure.getPlane(2));
    for (std::int32_t r = mR; r < rows - mR; ++r) {
      short *flesh = fleshMap.getRow(r);
      const short *weightRow = weights.getRow(clampTo(r - top, weights.getRows()));
      const short *R = red.getRow(r), *G = green.getRow(r), *B = blue.getRow(r);
      for (std::int32_t c = mC; c < cols - mC; ++c) {
        const std::int32_t v = flesh[c];
        std::int32_t weight = 0;
        // The advanced mode weights a pixel by its belief alone and leaves the centre weights
        // unused. The plain mode takes only pixels above the detection's threshold, weights them
        // by position, and rewrites the flesh map to 255 or 0 so that it shows which pixels
        // counted.
        if (params.useAdvanced != 0) {
          if (v <= 0) continue;
          weight = v;
        } else {
          if (!(v > results.threshold)) {
            flesh[c] = 0;
            continue;
          }
          weight = weightRow[clampTo(c - left, weights.getCols())];
          flesh[c] = 255;
        }
        // The product is formed in 32-bit integers: three samples of 32767 with a weight of 1000
        // give 98,301,000, which fits.
        sum += static_cast<double>((R[c] + G[c] + B[c]) * weight);
        weightSum += weight;
        ++count;
        if (v > largest) largest = v;
      }
    }
    // With R, G and B all at 1000 the sum is 3000, which gives a mean of 1000, or about 1732 when
    // tSpace is set. The aim must be on the same scale.
    if (count != 0) mean = sum / weightSum * (params.tSpace ? kOneOverRoot3 : kOneThird);
  }

  const double d = mean - params.fleshNeutralAim;
  // The sign is turned so that flesh above the aim gives a negative value. With a beta of 0.5, a
  // mean 100 above the aim gives -50 and one 100 below gives 50.
  const double raw = -(d * (d >= 0.0 ? params.frontLitBeta : params.backLitBeta));
  const double area = static_cast<double>(rows - 2 * mR) * static_cast<double>(cols - 2 * mC);
  results.weightedAverage = mean;
  results.sumOfWeights = weightSum;
  // A fraction of the analysed window from 0 to 1, not a percentage; fleshCountThresh is compared
  // with it on that scale.
  results.percentFlesh = count / area;
  results.fleshAdj = -raw / 130.0;
  results.maxProb = largest / 255.0;
  std::int32_t shift = 0;
  if (results.percentFlesh >= params.fleshCountThresh && static_cast<double>(exposure) >= params.exposureLimit) {
    // Truncated towards zero before the preference is taken off: a raw value of -50 with
    // percentFleshAdj 1 gives -28.87, so -28, and a fleshPrefAdj of 3 makes the shift -31. When
    // either gate fails the preference is not applied either.
    const std::int32_t q = static_cast<std::int32_t>(raw * params.percentFleshAdj * kOneOverRoot3);
    shift = static_cast<std::int32_t>(q - params.fleshPrefAdj);
  }
  // A raw value above 0 means flesh below the aim; darkenOnly then drops the whole shift,
  // preference included.
  if (params.darkenOnly && raw > 0.0) shift = 0;
  for (std::int16_t &s : results.fleshShift) s = static_cast<std::int16_t>(shift);

  if (params.writeIntermediateImages != 0 && writer != nullptr) {
    // This is the caller's image as it came in, before reduction and balance, so its size can
    // differ from that of the two maps.
    writer->writeImage(detection, (prefix + ".original").c_str());
    writer->writePlane(fleshMap, (prefix + ".beliefMap").c_str());
    writer->writePlane(regionMap, (prefix + ".regMap").c_str());
  }
  if (wantBeliefMap) {
    auto *map = new IemTPlane<unsigned char>(rows, cols);
    for (std::int32_t r = 0; r < rows; ++r) {
      const short *in = fleshMap.getRow(r);
      unsigned char *out = map->getRow(r);
      for (std::int32_t c = 0; c < cols; ++c) out[c] = static_cast<unsigned char>(in[c] & 0xff);
    }
    // The results own the map: the one from an earlier call is freed here, and pointers to it end
    // with this call.
    delete results.beliefMap;
    results.beliefMap = map;
  }
  return 0;
}
