/*
 * Sharpens a three-band image on its neutral plane and adds the neutral's change to every band.
 * apply wraps run, which checks the input, noise table and tuning before it allocates or computes
 * anything. It then builds sigma tables, a gain plane, and low and high passes of the neutral; the
 * low pass yields the edge mask, and the masked high pass yields the signal-to-noise map and from
 * it the noise belief. These planes meet in one sharpening call, whose result is turned into a
 * difference from the neutral. The Gaussian's tap count is reused as window size for the edge mask
 * and the noise map.
 */
#include "BBAS.h"

#include <algorithm>
#include <cmath>

#include "COptimize.h"
#include "GaussianKernel.h"
#include "IemError.h"
#include "IemKernelPlane.h"
#include "IemTImage.h"
#include "IemType.h"
#include "blockAverage.h"
#include "highPassNoiseGain.h"
#include "iemAggregate.h"
#include "iemConvert.h"
#include "iemFormat.h"
#include "iemInterpolate.h"
#include "planeMinimum.h"
#include "subOpsGen.h"
#include "timesOpsGen.h"

namespace bbas_filter {

const char *const kBBASFile = "BBAS";
// Windows and blocks beyond this would overflow the 32-bit window sums.
constexpr std::int32_t kLargestWindow = 255;

// The sigma scale of a signal-to-noise map made on a reduced image: 10/17
// per doubling of the block size.
double reducedSigmaScale(double scale, std::int32_t averageDown) {
  // Doublings are counted upwards, so a block size between two powers of two scales like the
  // larger: 3 and 4 both multiply twice (scale 1 becomes about 0.346), while 1 leaves the scale
  // alone.
  for (std::int32_t k = 1; k < averageDown; k *= 2) scale *= 0.5882352941176471;
  return scale;
}

// The edge-mask index where the mask reaches its far value; -1 chooses it
// from the Gaussian's width. Held to the core table's last entry.
std::int32_t coreOf(float core, float sigma) {
  // Truncation comes before the test for -1, so -1.5 also selects the derived value. With sigma 2
  // that is 8350 / (4 * 40) = 52.19, hence index 52.
  double value = std::trunc(static_cast<double>(core));
  if (value == -1.0) value = std::trunc(8350.0 / (static_cast<double>(sigma) * sigma * 40.0));
  // The negated comparison also catches NaN and the huge quotients of a tiny sigma, so the cast
  // below only sees values that fit an int32.
  if (!(value < 2250.0)) return 2250;
  return value < -2250.0 ? -2250 : static_cast<std::int32_t>(value);
}

std::vector<double> scaled(const std::vector<double> &values, double scale) {
  // Works on a copy because the caller's sigma lists are const and are still needed unscaled.
  std::vector<double> result(values);
  for (double &v : result) v *= scale;
  return result;
}

}  // namespace bbas_filter

using bbas_filter::kBBASFile;

BBAS::BBAS(const BBASParameters &parameters, DebugHandler *debugHandler)
    : parameters(parameters), debugHandler(debugHandler) {}

BBAS::~BBAS() = default;

std::string BBAS::debugFileName(const DebugHandler &handler, const char *dumpName, const char *suffix) {
  // No separator is inserted after the directory, so it has to bring its own. Prefix "a", dump
  // name "snrMap" and suffix ".txt" append "a-snrMap.txt".
  std::string name = handler.getDirectory();
  const std::string prefix = handler.getPrefix();
  if (!prefix.empty()) name += prefix + "-";
  name += dumpName != nullptr ? dumpName : "DebugHandler";
  if (suffix != nullptr) name += suffix;
  return name;
}

void BBAS::apply(IemImage &output, const IemImage &input, const std::vector<double> &noiseMeans,
                 const std::vector<double> &noiseRedSigmas, const std::vector<double> &noiseGreenSigmas,
                 const std::vector<double> &noiseBlueSigmas, const std::vector<BBASSharpenBelief> &beliefs) {
  try {
    run(output, input, noiseMeans, noiseRedSigmas, noiseGreenSigmas, noiseBlueSigmas, beliefs);
  } catch (const IemError &error) {
    // Type and message survive the rethrow, but source and line become those of this statement, so
    // the message has to identify the failed check on its own.
    throw IemError(error.getErrorType(), error.message, kBBASFile, __LINE__);
  } catch (...) {
    // Standard library exceptions such as std::bad_alloc end here too, so callers have only
    // IemError to handle.
    throw IemError(IemErrUnspecified, "Caught unknown exception in apply", kBBASFile, __LINE__);
  }
}

// Values outside the working range would divide by zero, index past the
// tables or overflow the window sums; they are refused before any work.
void BBAS::checkTuning(const IemImage &input) const {
  const BBASParameters &p = parameters;
  const auto refuse = [](const std::string &text, std::int32_t line) {
    throw IemError(IemErrBadArgument, text, kBBASFile, line);
  };
  // Written as a negated test so that NaN, which fails every comparison, is refused as well.
  if (!(p.gaussianFilterSize > 0.0f) || p.gaussianFilterSize > 100.0f)
    refuse(iemFormat("The Gaussian size %g is outside 0 (excluded) to 100.", p.gaussianFilterSize), __LINE__);
  const struct {
    const char *name;
    std::int32_t value;
  } windows[] = {{"noiseAverageDown", p.noiseAverageDown}, {"noiseBlur", p.noiseBlur},
                 {"amosWindowSize", p.amosWindowSize}};
  for (const auto &w : windows)
    if (w.value < 1 || w.value > bbas_filter::kLargestWindow)
      refuse(iemFormat("%s %d is outside 1 to %d.", w.name, w.value, bbas_filter::kLargestWindow), __LINE__);
  // The window check above has already excluded a divisor of 0. Integer division gives 0 when a
  // side is shorter than one block, for example 7 rows with blocks of 8.
  if (input.getRows() / p.noiseAverageDown < 1 || input.getCols() / p.noiseAverageDown < 1)
    refuse(iemFormat("A %dx%d image has no %d x %d blocks to average.", input.getRows(), input.getCols(),
                     p.noiseAverageDown, p.noiseAverageDown),
           __LINE__);
  const float snrLimits[] = {p.noisySNRLow, p.noisySNRHigh, p.noiseAverageDownScale, p.amosSlope,
                             p.minNoiseTableValue, p.backGroundGain, p.noisyGain, p.core};
  for (float v : snrLimits)
    if (!std::isfinite(v)) refuse("The tuning holds a value that is not a finite number.", __LINE__);
  // The noise-belief table covers ratios up to 10 (255 on the map's scale).
  if (p.noisySNRHigh > 10.0f)
    refuse(iemFormat("noisySNRHigh %g is above 10, the largest ratio the signal-to-noise map holds.",
                     p.noisySNRHigh),
           __LINE__);
}

void BBAS::run(IemImage &output, const IemImage &input, const std::vector<double> &noiseMeans,
               const std::vector<double> &noiseRedSigmas, const std::vector<double> &noiseGreenSigmas,
               const std::vector<double> &noiseBlueSigmas, const std::vector<BBASSharpenBelief> &beliefs) {
  // An empty input has no element type at all.
  if (!input.isValid())
    throw IemError(IemErrUnsupportedPixelType, "Unknown input data type, not IemShort or IemByte", kBBASFile, 1510);
  if (output.isValid() && (output.getRows() != input.getRows() || output.getCols() != input.getCols() ||
                           output.getType() != input.getType()))
    throw IemError(IemErrDimensionMismatch, "Provided output image does not match input in size and type", kBBASFile,
                   1503);
  // Decides the sample type once; the reduced image and the final band loop both branch on it, and
  // past the next check false means bytes.
  const bool shorts = input.getType() == IemElement<short>::type;
  if (!shorts && input.getType() != IemElement<unsigned char>::type)
    throw IemError(IemErrUnsupportedPixelType, "Unknown input data type, not IemShort or IemByte", kBBASFile, 1510);
  // The noise tables interpolate between knots: fewer than two define none.
  const std::size_t knots = noiseMeans.size();
  // This must precede the table building, which passes one knot count for the means and all three
  // sigma lists.
  if (knots < 2 || noiseRedSigmas.size() != knots || noiseGreenSigmas.size() != knots ||
      noiseBlueSigmas.size() != knots)
    throw IemError(IemErrBadArgument, "The noise table needs at least two knots, as many sigmas as means per band.",
                   kBBASFile, __LINE__);
  for (const std::vector<double> *list : {&noiseMeans, &noiseRedSigmas, &noiseGreenSigmas, &noiseBlueSigmas})
    for (double v : *list)
      if (!std::isfinite(v) || std::fabs(v) > 1e9)
        throw IemError(IemErrBadArgument, "The noise table holds a value that is not a usable number.", kBBASFile,
                       __LINE__);
  checkTuning(input);
  const BBASParameters &p = parameters;
  const std::int32_t rows = input.getRows(), columns = input.getCols();

  dumpImage(input, "inputImage");
  dumpArray(noiseMeans, "inputNoiseMeans.txt");
  dumpArray(noiseRedSigmas, "inputNoiseRedSigmas.txt");
  dumpArray(noiseGreenSigmas, "inputNoiseGreenSigmas.txt");
  dumpArray(noiseBlueSigmas, "inputNoiseBlueSigmas.txt");

  // Noise sigmas per code value; a reduced image has less noise.
  const double scale = bbas_filter::reducedSigmaScale(p.noiseAverageDownScale, p.noiseAverageDown);
  const auto count = static_cast<std::int32_t>(knots);
  std::vector<double> red, green, blue;
  // Only the sigmas are scaled; the means stay code values, since averaging blocks lowers the
  // noise but not the level it belongs to.
  makeNoiseSigmaTable(red, noiseMeans, bbas_filter::scaled(noiseRedSigmas, scale), count);
  makeNoiseSigmaTable(green, noiseMeans, bbas_filter::scaled(noiseGreenSigmas, scale), count);
  makeNoiseSigmaTable(blue, noiseMeans, bbas_filter::scaled(noiseBlueSigmas, scale), count);

  // The gain plane.
  IemTPlane<float> gain;
  // Without belief maps the gain is the background gain at every pixel, so the later stages need
  // no separate case.
  if (!beliefs.empty()) {
    gain = computeBetaPlane(rows, columns, beliefs, p.backGroundGain, p.bApplySqrt);
    if (p.bSharpenMaxBelief) gain.getBody()->fill(planeMinimum(gain));
  } else {
    gain = IemTPlane<float>(rows, columns);
    gain.getBody()->fill(p.backGroundGain);
  }
  dumpScaled(gain, "gainMap0");

  IemTPlane<short> neutral(rows, columns);
  makeNeutralPlane(neutral, input);
  dumpPlane(neutral, "neutralPlane");

  // Low and high pass.
  std::vector<double> taps;
  GaussianKernel::build(taps, p.gaussianFilterSize);
  const auto n = static_cast<std::int32_t>(taps.size());
  // Derived from the same taps that split the neutral below, so the noise expected in the high
  // pass matches the filter in use; both signal-to-noise routes take it.
  const double noiseGain = highPassNoiseGain(IemKernelPlane(n, 1, taps.data()));
  IemTPlane<short> lowPass(rows, columns);
  GaussianKernel::apply(lowPass, taps, neutral);
  const IemTPlane<short> highPass(neutral - lowPass);
  dumpPlane(lowPass, "lowPassPlane");
  dumpPlane(highPass, "highPassPlane");

  const std::int32_t core = bbas_filter::coreOf(p.core, p.gaussianFilterSize);
  IemTPlane<short> edgeMask(rows, columns);
  // The first true flag wins, so bAmosOnly overrides bNoAmos. The mask runs on a scale of 128: at
  // 128 the high pass enters the noise measurement whole, at 0 it vanishes.
  if (p.bAmosOnly)
    edgeMask.getBody()->fill(0);
  else if (p.bNoAmos)
    edgeMask.getBody()->fill(128);
  else if (p.bBetterEdge)
    makeEdgeMaskBetter(edgeMask, lowPass, core, p.minEdgeValue, n);
  else
    makeEdgeMask(edgeMask, lowPass, core, p.minEdgeValue);
  dumpBytes(edgeMask, "edgeMask");

  // The signal-to-noise map, on a reduced image when asked.
  const std::int32_t v = p.noiseAverageDown;
  IemTPlane<short> snr;
  // Both routes mask the high pass with the edge mask at full size and only then reduce it by v.
  // They differ in the noise reference: this one keeps the three bands of the reduced image, the
  // other looks noise up from the reduced neutral alone.
  if (p.bBetterSNR) {
    IemImage reduced;
    IemTPlane<short> texture(rows, columns);
    maskHighPass(texture, highPass, edgeMask);
    if (v == 1) {
      // Only read: 16-bit input serves as it is.
      reduced = shorts ? input : iemConvert(input, IemElement<short>::type);
    } else {
      blockAverageImage(reduced, input, v);
      dumpPlane(texture, "blendedPlane");
      IemTPlane<short> blocks;
      // The averages go into a plane of their own, which then replaces the full-size texture, so
      // that texture and reduced image cover the same blocks.
      blockAverage(blocks, texture, v);
      texture = blocks;
    }
    snr = makeSnrMapMoreExact(texture, reduced, noiseGain, red, green, blue, n);
    dumpPlane(snr, "snrMapBeforeInterpolating");
  } else {
    const IemTPlane<short> reducedNeutral(iemAggregate(iemConvert(neutral, IemElement<short>::type), v, v, true));
    // The factor is 1/128, the mask's full value: a high pass of 40 under a mask of 64 contributes
    // 20.
    const IemPlane product = (highPass * edgeMask) * 0.0078125;
    const IemTPlane<short> reducedTexture(iemAggregate(iemConvert(product, IemElement<short>::type), v, v, true));
    snr = makeSnrMap(reducedTexture, reducedNeutral, noiseGain, red, green, blue, n);
  }
  // The map may have been made on blocks of v x v pixels; the noise belief is combined with
  // full-size planes below, so it is brought back to the image's size first.
  snr = IemTPlane<short>(iemInterpolate(snr, rows, columns));
  dumpBytes(snr, "snrMap");

  const IemTPlane<short> noiseBelief = makeNoiseBelief(snr, p.noisySNRLow, p.noisySNRHigh, p.noiseBlur);
  // The map has served its purpose; this handle lets go of it before the sharpening planes are
  // allocated.
  snr = IemTPlane<short>();

  IemTPlane<short> sharp(rows, columns);
  // Agrees with the order of the mask flags: with both set, Amos stays in use. A negative
  // hpAttenuate takes the general routine, which still receives the amos flag.
  const bool amos = p.bAmosOnly || !p.bNoAmos;
  if (amos && p.hpAttenuate >= 0)
    sharpenNeutralAmos(sharp, neutral, noiseBelief, lowPass, highPass, gain, p.noisyGain, edgeMask, p.amosSlope,
                       p.amosWindowSize, p.hpAttenuate);
  else
    sharpenNeutral(sharp, neutral, noiseBelief, lowPass, highPass, gain, p.noisyGain, edgeMask, amos, p.amosSlope,
                   p.amosWindowSize, p.hpAttenuate);
  dumpPlane(sharp, "sharpNeutralAfterBlendAmos");

  // The neutral's change, added to every band.
  IemImage result = output.isValid() ? output : IemImage(input.getType(), 3, rows, columns);
  {
    const COptimize arithmetic;
    // The sharpened plane is overwritten with its difference from the neutral, row by row, so no
    // further plane is needed. From here on it no longer holds an image.
    for (std::int32_t y = 0; y < rows; ++y)
      arithmetic.Sub16(sharp.getRow(y), neutral.getRow(y), sharp.getRow(y), columns);
    // One difference serves all bands: if the neutral goes from 1000 to 1030, bands of 1200, 1000
    // and 800 become 1230, 1030 and 830, keeping their spacing unless clipped. The neutral was
    // computed earlier, so writing into the input itself does not disturb the difference.
    for (std::int32_t b = 0; b < 3; ++b) {
      if (shorts) {
        const IemTPlane<short> in(input.getPlane(b)), out(result.getPlane(b));
        for (std::int32_t y = 0; y < rows; ++y) arithmetic.Add16Clip(in.getRow(y), sharp.getRow(y), out.getRow(y), columns);
      } else {
        const IemTPlane<unsigned char> in(input.getPlane(b)), out(result.getPlane(b));
        // The argument order differs from the 16-bit call: here the difference comes first and the
        // band second.
        for (std::int32_t y = 0; y < rows; ++y)
          arithmetic.Add16to8Clip(sharp.getRow(y), in.getRow(y), out.getRow(y), columns);
      }
    }
  }
  // An output that came in empty is assigned only here, so an exception from any earlier stage
  // leaves it empty.
  output = result;
  dumpImage(output, "outputImage");
}
