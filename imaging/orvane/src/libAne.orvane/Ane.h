// The roll-wide noise estimator: collects the residuals of every sampled
// image into one histogram per band and code-value bin, takes a robust
// sigma of each (pooling neighbour bins until enough samples), corrects the
// sigmas for the predictor and scales them; with masking it repeats the
// collection on the pixels whose residuals are not correlated across bands,
// since detail is correlated between bands and noise is not. Errors are
// thrown as IemError; no global state, the caller's thread.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "AneParams.h"
#include "AneResults.h"
#include "IemTImage.h"
#include "IemTPlane.h"

class Ane {
 public:
  using Images = std::vector<IemTImage<short>>;

  // The default settings.
  Ane();
  // Built for `params` as `configure` takes them, with the same refusal.
  explicit Ane(const AneParams &params);
  virtual ~Ane();

  // Takes every field (derived ones too), rebuilds the tables and clears
  // the image count. Throws "Bad argument" for settings whose layout
  // cannot be built (AneParams::layoutFault).
  void configure(const AneParams &params);
  // The sigma table from the pairs in order (one sample and one residual
  // image of 3 planes and one size each). "Empty or mismatched
  // sample/residual vectors." for no pairs or lengths that differ.
  void estimateNoise(const Images &samples, const Images &residuals);
  // codeValueBins rows of the bin centre and the band sigmas, as floats;
  // the plane is left alone when there is no table.
  void getNoiseTable(IemTPlane<float> &table) const;
  // Marks (1 in all three planes) the pixels whose normalised residual
  // correlation q satisfies |q| <= tau, with the current sigmas; a pixel
  // with a sigma of 0 has no defined correlation and is not marked.
  void color_correlation_mask(const IemTImage<short> &x, const IemTImage<short> &r, IemTImage<unsigned char> &mask);
  // The parameters, then the results, at the given dump level.
  void print(std::ostream &stream, std::int32_t level) const;

  const AneParams &getParams() const { return params; }
  const AneResults &getResults() const { return results; }

 private:
  void setup();
  void clearHistograms();
  // Adds one pair to the histograms; with a mask, residuals (and the mask
  // histogram) only where it is 1.
  void accumulate(const IemTImage<short> &x, const IemTImage<short> &r, const IemTImage<unsigned char> *mask);
  void computeSigmas(double scale, bool correct);
  std::int32_t binOf(std::int32_t value) const;
  double sigmaAt(std::int32_t band, std::int32_t value) const;

  AneParams params;
  AneResults results;
  // The estimator's bin and the image histograms' bin of every 16-bit
  // sample, from -32768 on: one look-up per sample instead of two
  // divisions.
  std::vector<std::int32_t> codeBins;
  std::vector<std::int32_t> histogramBins;
};
