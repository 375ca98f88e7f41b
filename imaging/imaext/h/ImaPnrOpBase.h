// The kernel of the pyramid noise reduction, shared by its sample types:
// the whole input as signed 16-bit planes is split into a Laplacian
// pyramid, each level is filtered with the sigma filter on the way back up
// (level k with the noise table divided by NFactor to the power k), and in
// the scrub mode part of the unfiltered image is blended back and
// re-rendered.
//
// Every level is a signed 16-bit buffer, one plane per band, at (0, 0);
// RGB samples are 12-bit code values. The noise tables are the kernel's own
// copies, rescaled level by level while a computation runs, so the
// computation holds the kernel's lock: one kernel never runs two at once.
// The result of the whole image is kept, and every later request (the
// other tiles of a tiled render) is served from it.
#pragma once

#include <cstdint>
#include <string>

#include "C3DLutT.h"
#include "DroskMutex.h"
#include "DroskSmartPtr.h"
#include "Ima2DImage.h"
#include "ImaDataType.h"
#include "ImaImageOp.h"
#include "ImaPnrSettings.h"
#include "ImaRectBuffer.h"
#include "Tsc1DLutT.h"

class ImaPnrOpBase : public ImaImageOp {
 public:
  using Level = DroskSmartPtr<ImaRectBuffer>;
  static constexpr std::int32_t kMaxLevels = 16;

  // Copies the noise table (the caller's is never changed) and builds the
  // working tables: the 16-bit table scaled by scaleFactor (modes 0 and
  // 2) or the 3-D sigma tables (mode 1). A table that cannot serve the
  // input is recorded and refused by outputInfo and genRect.
  ImaPnrOpBase(const DroskSmartPtr<Ima2DImage> &input, const ConstDroskSmartPtr<Tsc1DLut> &noiseTable,
               const ImaPnrSettings &settings);
  ~ImaPnrOpBase() override;

  // The output tile's rectangle of the filtered image.
  void genRect(ImaRectBuffer &outTile, int n) override;

  // Why the table cannot serve an image of `bands` bands in the settings'
  // mode, or an empty text: none, not float, fewer channels than bands,
  // mode 1 without three bands and three channels, or fewer entries than
  // the 3-D tables read.
  static std::string checkNoiseTable(const Tsc1DLut *table, std::int32_t bands, const ImaPnrSettings &settings);
  // Why an image of width x height cannot be split into the levels: each
  // level that is reduced must be at least 2 x 2 samples. Empty when it can.
  static std::string checkLevelSizes(std::int32_t width, std::int32_t height, std::int32_t pyrLevels);

  // The working tables times f: the float table and the 16-bit one
  // truncated from it (modes 0 and 2), or the six 3-D tables (mode 1).
  void scaleNoiseTables(float f);

  // The pyramid (levels[0] is the whole image on entry).
  void ConstructPyramid(Level (&levels)[kMaxLevels]);
  void ReConstructPyramid(Level (&levels)[kMaxLevels], std::int32_t &iLoc);
  // 3 x 3 filtered and 2 x 2 decimated: ceil(W / 2) x ceil(H / 2).
  static Level conv2x(const Level &level);
  // Twice the width and height, interpolated.
  static Level mag2x(const Level &level);
  // a - b over the smaller width and height, 16-bit wrap-around.
  static Level sub2x_MMX(const Level &a, const Level &b);
  // a + b over the smaller width and height, held to 0 .. 4095 when
  // clamped, else 16-bit wrap-around.
  static Level add2x_MMX(const Level &a, const Level &b, bool clamp = true);

  // A new signed 16-bit level, one plane per band; ImaError 4 "Unable to
  // allocate memory for ImaRectBuffer" when it cannot be had.
  static Level makeLevel(std::int32_t width, std::int32_t height, std::int32_t bands);

  // Row routines; false for arguments they cannot serve.
  static bool conv2xRow(const std::int16_t *up, const std::int16_t *mid, const std::int16_t *low, std::int16_t *o,
                        std::int32_t n, std::int32_t oddW);
  static bool mag2xHorizontalWord(const std::int16_t *s, std::int16_t *o, std::int32_t n);
  static bool mag2xVerticalWord(const std::int16_t *a, const std::int16_t *b, std::int16_t *o, std::int32_t n);

  // One level filtered: padded by mirroring, filtered, cut back.
  Level filterLevel(const Level &level, const Tsc1DLutT<short> &table);
  // Filters a level padded by windowSize / 2 on every side in place; the
  // filtered level is its top-left part.
  void applyFilter_MMX(ImaRectBuffer &padded, const Tsc1DLutT<short> &table);
  void applyFilter(ImaRectBuffer &padded, const Tsc1DLutT<short> &table) { applyFilter_MMX(padded, table); }

  // clamp(F + s (U - F)), s the scrubbing factor.
  Level AddBackScaledResidual(const Level &unfiltered, const Level &filtered, std::int32_t &iLoc);
  // clamp(FUGC(ICC(B)) + s (U - B)).
  Level ApplyScrubbingMode(const Level &unfiltered, const Level &blended, std::int32_t &iLoc);
  // The scrub mode's re-rendering of B through the profile, 3 signed
  // 16-bit bands.
  Level iccRendered(const Level &blended) const;
  // A rendered level through the FUGC table (the LUT kernel).
  Level fugcMapped(const Level &rendered) const;
  // Every sample times f (truncated, held to 16 bits); nothing for 1.0.
  void ScaleImaRectBuffer(ImaRectBuffer &buffer, float f);

  const ImaPnrSettings &getSettings() const { return settings; }
  const std::string &getModeText() const { return modeText; }
  const Tsc1DLutT<float> &getNoiseTable() const { return *noiseTable; }
  const Tsc1DLutT<short> &getShortNoiseTable() const { return *shortNoiseTable; }
  const C3DLutT<float> &sigmaCube(std::int32_t which) const { return floatCubes[which]; }
  const C3DLutT<short> &shortSigmaCube(std::int32_t which) const { return shortCubes[which]; }

 protected:
  // The output description for input samples of `type`: the input's
  // description, the settings' and table's checks (719), the sample type
  // (603), the output rectangle; true for signed 16-bit output.
  bool describe(ImaOutputInfo &info, const ImaDataType &type);

 private:
  void build3DLuts();
  // The first reason this kernel cannot compute its input, or empty: the
  // settings, the noise table, the level sizes.
  std::string refusal() const;
  // The filtered image of the whole input (steps 1 to 4 of a request).
  Level computeWhole(std::int32_t &iLoc);
  // s (U - F), the steps counted from firstStep.
  Level scaledResidual(const Level &unfiltered, const Level &filtered, std::int32_t &iLoc, std::int32_t firstStep);

  DroskSmartPtr<Ima2DImage> input;
  DroskSmartPtr<Tsc1DLutT<float>> noiseTable;
  DroskSmartPtr<Tsc1DLutT<short>> shortNoiseTable;
  ImaPnrSettings settings;
  // L, GM, ILL sigmas of mode 1, float and 16-bit.
  C3DLutT<float> floatCubes[3];
  C3DLutT<short> shortCubes[3];
  std::string modeText;
  std::string tableProblem;

  DroskMutex computeLock;
  Level result;
};
