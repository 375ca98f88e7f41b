// The adaptive sharpening kernel over samples of type T (signed 16-bit:
// short). It sharpens the luminance of a 3-band image by a factor that is
// strong where the local signal stands well above the noise expected at
// that grey level and weak in flat, noisy areas, optionally from a
// morphological ("amos") base near edges, and adds the same luminance
// change to the three bands within [minValue, maxValue]. Each request is
// computed from the input over exactly its rectangle, borders mirrored.
#pragma once

#include <atomic>
#include <cstdint>

#include "DroskMutex.h"
#include "DroskSmartPtr.h"
#include "Ima2DImage.h"
#include "ImaAdaptSharpOpBase.h"
#include "ImaAdaptSharpParams.h"
#include "ImaImageOp.h"
#include "ImaPlaneView.h"
#include "Tsc1DLutT.h"

template <class T>
class ImaAdaptSharpOpT : public ImaAdaptSharpOpBase, public ImaImageOp {
 public:
  ImaAdaptSharpOpT(const DroskSmartPtr<Ima2DImage> &image, const ImaAdaptSharpParams &params);
  ~ImaAdaptSharpOpT() override;

  // The input's description; false with the check's 719 for invalid
  // settings, 603 "This op only works with I16 data." for other samples,
  // 414 "This op only works with 3 band data." for other band counts.
  bool outputInfo(ImaOutputInfo &info, int n) override;
  // The settings' check (719), then the sharpened rectangle.
  void genRect(ImaRectBuffer &buffer, int n) override;

  const ImaAdaptSharpParams &getParams() const { return params; }

  // The steps of genRect, each over planes of samples.

  // (b0 + b1 + b2 + 1) / 3 into the one-band target; nothing unless the
  // source has three bands and both are of one size.
  static void computeLuminance(ImaRectBuffer &source, ImaRectBuffer &target);
  // Fills the margins around the plane's centre by mirroring it, the edge
  // sample repeated (columns first, then whole rows, so corners mirror both
  // ways). A margin wider than the centre repeats the far edge beyond it.
  static void mirrorPad(const ImaPlaneView<std::int16_t> &plane, std::int32_t left, std::int32_t right,
                        std::int32_t top, std::int32_t bottom);
  // The Gaussian blur of the centre of `padded`, whose margins are at
  // least trunc(3 sigma) wide: a W x H one-band buffer at (0, 0).
  static DroskSmartPtr<ImaRectBuffer> blur(ImaRectBuffer &padded, std::int32_t margin, const ImaAdaptSharpParams &p);
  // The same with the Gaussian of p.sigma already made.
  static DroskSmartPtr<ImaRectBuffer> blur(ImaRectBuffer &padded, std::int32_t margin, const ImaAdaptSharpParams &p,
                                           const ConstDroskSmartPtr<TscKernel> &gaussian);
  // The weights G (100 flat to 0 on strong edges, by a raised cosine
  // between the gradient thresholds) of the blurred luminance's gradient,
  // and Mc, the luminance moved towards the blur by them. False, with Mc
  // the blur and G untouched, when maxGradient lies below the low
  // threshold (no morphological base).
  static bool computeGradientWeights(const ImaAdaptSharpParams &p, const ImaPlaneView<std::int16_t> &luminance,
                                     const ImaPlaneView<std::int16_t> &blurred, const ImaPlaneView<std::int16_t> &mc,
                                     const ImaPlaneView<std::uint8_t> &weights);
  // The luminance change D of every pixel (D may be the blurred plane
  // itself). `noisePadded` carries a margin of noiseBlockSize / 2 and
  // `morph`, when given, one of morphWindowSize / 2. `noise` is the noise
  // table as doubles, looked up at the luminance (held to its ends); it
  // may be null unless the factor is adaptive (719 "noiseTablePtr is
  // NULL.").
  static void computeSharpeningDelta(const ImaAdaptSharpParams &p, const Tsc1DLutT<double> *noise,
                                     const ImaPlaneView<std::int16_t> &luminance,
                                     const ImaPlaneView<std::int16_t> &blurred, const ImaPlaneView<std::int16_t> &mc,
                                     const ImaPlaneView<std::uint8_t> &weights,
                                     const ImaPlaneView<std::int16_t> &noisePadded,
                                     const ImaPlaneView<std::int16_t> *morph, const ImaPlaneView<std::int16_t> &delta);

 private:
  // The settings never change, so their check, the noise table read as
  // doubles and the Gaussian are made on the first tile that needs them and
  // shared by every later tile and render thread. A failure leaves nothing
  // behind: the next tile fails the same way.
  void checkOnce();
  void prepareOnce();

  DroskSmartPtr<Ima2DImage> image;
  ImaAdaptSharpParams params;
  DroskMutex prepareLock;
  std::atomic<bool> checked{false}, prepared{false};
  ConstDroskSmartPtr<Tsc1DLut> noiseTable;
  ConstDroskSmartPtr<TscKernel> gaussian;
};

extern template class ImaAdaptSharpOpT<short>;
