// The pedestal filter: splits a plane of 12-bit samples into a smooth,
// edge-preserving "pedestal" and the "texture" around it (input minus
// pedestal), through a Laplacian pyramid that is rebuilt from coarse to
// fine while flat areas are smoothed and strong steps are kept. All sample
// arithmetic is 32-bit integer with 16-bit samples; right shifts are
// arithmetic. Every routine raises IemError.
#pragma once

#include <cstdint>
#include <vector>

#include "DebugHandler.h"
#include "IemTPlane.h"
#include "PfdParams.h"

class Pfd {
 public:
  using Plane = IemTPlane<short>;

  // The record is the caller's copy validated against the image
  // (PfdParams::validate); the debug handler, when given, receives the
  // intermediate planes and stays the caller's.
  explicit Pfd(const PfdParams &params, DebugHandler *debug = nullptr);
  virtual ~Pfd();

  // New planes of the input's size; the handles are set only when the
  // whole call succeeded.
  void generatePedestal(const Plane &input, Plane &pedestal, Plane &texture);
  // nLevels planes: band-pass levels 0 ... nLevels - 2, then the low-pass
  // remainder. The input is not changed.
  void makePyramid(const Plane &input, std::vector<Plane> &pyramid);
  // Consumes the pyramid (its levels are overwritten); the pedestal shares
  // its samples with level 0.
  void reconstructPedestal(std::vector<Plane> &pyramid, Plane &pedestal);

  // 2 x 2 block averages with a half-sample shift into a destination of
  // ((n + 1) / 2) + 1 samples per axis of n; at least 3 of each needed.
  void downSample(const Plane &source, Plane &destination);
  // Bilinear doubling (weights 9, 3, 3, 1 out of 16) to the destination's
  // size, which the source must cover.
  void upSample(const Plane &source, Plane &destination);
  // The weights 0 ... 128 of the smooth value, at the plane's size, in
  // `control`; with a previous control, `control` first receives it
  // up-sampled and the threshold rises where it was smooth.
  void computeControlSignal(const Plane &plane, const Plane &previousControl, double sigma, std::int32_t threshold,
                            bool havePrevious, std::int32_t controlSignalThreshold, double controlSignalGain,
                            Plane &control);
  // output = plane blended towards its Gaussian blur by the control.
  void filterBase(const Plane &plane, const Plane &control, double sigma, Plane &blurScratch, Plane &output);
  // output = plane damped by the control.
  void filterResidual(const Plane &plane, const Plane &control, Plane &output);
  void applyGaussianKernel(const Plane &plane, double sigma, Plane &scratch, Plane &output);
  // `width` normalised Gaussian taps of the sigma; a sigma of 0 is the one
  // tap 1.
  void makeKernel(double sigma, std::int32_t width, std::vector<double> &taps);

  PfdParams params;
  DebugHandler *debug;
};

// destination = a + b, destination = a - b, sample by sample with 16-bit
// wrap-around; "Dimension mismatch" when a plane's size differs from the
// destination's.
void fastAdd(const IemTPlane<short> &a, const IemTPlane<short> &b, IemTPlane<short> &destination);
void fastSubtract(const IemTPlane<short> &a, const IemTPlane<short> &b, IemTPlane<short> &destination);
