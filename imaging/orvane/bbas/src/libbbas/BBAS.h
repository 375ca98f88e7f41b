// The belief-driven adaptive sharpening filter: one call sharpens a whole
// three-band image (16-bit or 8-bit) on its neutral plane and adds the
// neutral's change back to every band. How strongly each pixel is
// sharpened comes from a gain plane (belief maps over a background gain),
// a noise belief (local detail against the scan's noise) and an edge mask
// that blends unsharp masking with local contrast stretching on edges.
// Failures are thrown as IemError of source "BBAS"; nothing is written to
// the output before the last stage.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "BBASParameters.h"
#include "BBASSharpenBelief.h"
#include "DebugHandler.h"
#include "IemImage.h"
#include "IemLinearArray.h"
#include "IemTPlane.h"

class BBAS {
 public:
  static constexpr std::int32_t kCodeValues = 4096;

  // The tuning is copied; the handler (may be null) is not owned. Every
  // dump goes to the handler only when one is attached.
  BBAS(const BBASParameters &parameters, DebugHandler *debugHandler);
  virtual ~BBAS();

  // `output` may be empty or the input itself; it ends up holding the
  // result. IemError "Provided output image does not match input in size
  // and type" for a valid output of another size or type, "Unknown input
  // data type, not IemShort or IemByte" for other samples, "inImage: (n)"
  // for an input without three planes; the noise knots must be at least
  // two, all four lists of one length.
  void apply(IemImage &output, const IemImage &input, const std::vector<double> &noiseMeans,
             const std::vector<double> &noiseRedSigmas, const std::vector<double> &noiseGreenSigmas,
             const std::vector<double> &noiseBlueSigmas, const std::vector<BBASSharpenBelief> &beliefs);

  const BBASParameters &getParameters() const { return parameters; }
  DebugHandler *getDebugHandler() const { return debugHandler; }

  // The stages of `apply`, in the order used.

  // 4096 sigmas interpolated between the knots, held to minNoiseTableValue.
  void makeNoiseSigmaTable(std::vector<double> &table, const std::vector<double> &means,
                           const std::vector<double> &sigmas, std::int32_t count) const;
  // The gain at every pixel: the beliefs' gains weighted by their
  // probabilities over the background gain.
  IemTPlane<float> computeBetaPlane(std::int32_t rows, std::int32_t columns,
                                    const std::vector<BBASSharpenBelief> &beliefs, float backGroundGain,
                                    bool applySqrt) const;
  // The rounded mean of the three bands.
  void makeNeutralPlane(IemTPlane<short> &out, const IemImage &input) const;
  // The core table of the edge masks with near value 128.
  void makeCoreTable(IemLinearArray &table, std::int32_t core, std::int32_t minEdgeValue) const;
  void makeEdgeMask(IemTPlane<short> &out, const IemTPlane<short> &lowPass, std::int32_t core,
                    std::int32_t minEdgeValue) const;
  // A k x k gradient window, k from the Gaussian's length n.
  void makeEdgeMaskBetter(IemTPlane<short> &out, const IemTPlane<short> &lowPass, std::int32_t core,
                          std::int32_t minEdgeValue, std::int32_t n) const;
  // highPass x edgeMask / 128, rounded toward zero.
  void maskHighPass(IemTPlane<short> &out, const IemTPlane<short> &highPass, const IemTPlane<short> &edgeMask) const;
  // The signal-to-noise map from the local variance of the texture against
  // the noise of the neutral (whose sigma comes from the three bands').
  IemTPlane<short> makeSnrMap(const IemTPlane<short> &texture, const IemTPlane<short> &neutral, double noiseGain,
                              const std::vector<double> &red, const std::vector<double> &green,
                              const std::vector<double> &blue, std::int32_t window) const;
  // The same against each pixel's own band noise; written over `texture`.
  IemTPlane<short> makeSnrMapMoreExact(IemTPlane<short> &texture, const IemImage &image, double noiseGain,
                                       const std::vector<double> &red, const std::vector<double> &green,
                                       const std::vector<double> &blue, std::int32_t window) const;
  // 255 where the detail is no stronger than noise, 0 where it is clearly
  // stronger, then box-blurred.
  IemTPlane<short> makeNoiseBelief(const IemTPlane<short> &snrMap, float noisySNRLow, float noisySNRHigh,
                                   std::int32_t noiseBlur) const;
  // Box mean of an h x w window, written over `plane`, which is returned.
  IemTPlane<short> &meanFilter(IemTPlane<short> &out, IemTPlane<short> &plane, std::int32_t h,
                               std::int32_t w) const;
  // The sharpened neutral: unsharp masking with the per-pixel gain,
  // blended toward the Amos result where the edge mask says so.
  void sharpenNeutral(IemTPlane<short> &out, const IemTPlane<short> &neutral, const IemTPlane<short> &noiseBelief,
                      const IemTPlane<short> &lowPass, const IemTPlane<short> &highPass, const IemTPlane<float> &gain,
                      float noisyGain, const IemTPlane<short> &edgeMask, bool amosInUse, float amosSlope,
                      std::int32_t amosWindowSize, std::int32_t hpAttenuate) const;
  void sharpenNeutralAmos(IemTPlane<short> &out, const IemTPlane<short> &neutral,
                          const IemTPlane<short> &noiseBelief, const IemTPlane<short> &lowPass,
                          const IemTPlane<short> &highPass, const IemTPlane<float> &gain, float noisyGain,
                          const IemTPlane<short> &edgeMask, float amosSlope, std::int32_t amosWindowSize,
                          std::int32_t hpAttenuate) const;

  // The handler's directory, "<name>-" for a handler name, the dump name
  // ("DebugHandler" without one) and the suffix.
  static std::string debugFileName(const DebugHandler &handler, const char *dumpName, const char *suffix);

 private:
  void run(IemImage &output, const IemImage &input, const std::vector<double> &noiseMeans,
           const std::vector<double> &noiseRedSigmas, const std::vector<double> &noiseGreenSigmas,
           const std::vector<double> &noiseBlueSigmas, const std::vector<BBASSharpenBelief> &beliefs);
  void checkTuning(const IemImage &input) const;
  // Writes the core table as text next to the other dumps (handler level
  // above 0).
  void writeCoreTable(const IemLinearArray &table) const;

  // Dumps: nothing without a handler; the copies are made only for it.
  void dumpImage(const IemImage &image, const char *name) const;
  void dumpPlane(const IemPlane &plane, const char *name) const;
  void dumpBytes(const IemPlane &plane, const char *name) const;
  void dumpScaled(const IemPlane &plane, const char *name) const;
  void dumpArray(const std::vector<double> &values, const char *name) const;

  BBASParameters parameters;
  DebugHandler *debugHandler;
};
