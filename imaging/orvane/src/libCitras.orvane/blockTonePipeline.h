// The pipeline that the Citras and Asea kernels share up to the look-up of
// their tables: the checks before anything is written, then from the
// image's pixels (copied into the output buffer) the neutral plane N, the
// smoothed mean M (block means of N blurred by a Gaussian over the block
// grid and enlarged back) and the full-size weights Wf.
#pragma once

#include <cstdint>
#include <functional>

#include "DroskSmartPtr.h"
#include "Ima2DImage.h"
#include "ImaCitrasParams.h"
#include "ImaOutputInfo.h"
#include "ImaRectBuffer.h"

// The planes after the smoothing. `scratch` owns the storage that `mean`
// views (W x H at its top-left corner, its line stride); `neutral` is W x
// H, `weights` W' x H' (the size rounded up to whole blocks).
struct BlockTonePlanes {
  DroskSmartPtr<ImaRectBuffer> neutral;
  DroskSmartPtr<ImaRectBuffer> scratch;
  DroskSmartPtr<ImaRectBuffer> mean;
  DroskSmartPtr<ImaRectBuffer> weights;
};

using BlockToneStep = std::function<void(DroskSmartPtr<ImaRectBuffer>, DroskSmartPtr<ImaRectBuffer>)>;

// The output description of the kernels: the image's organisation over
// (0, 0, W, H); 603 "This op only works with I16 data." and 414 "This op
// only works with 3 band data." in `status` (and the description) else.
bool blockToneDescribe(const Ima2DImage &image, ImaOutputInfo &info, DroskError &status);

// Whether the buffer has the image's width and height.
bool blockToneFitsImage(const Ima2DImage &image, const ImaRectBuffer &buffer);

// Throws ImaError 203 for an output or input of other than 3 bands ("The
// output image has <n> bands. It should have 3 bands.") or an output that
// is not the whole image (`wholeImageText`).
void blockToneCheckShapes(const Ima2DImage &image, const ImaRectBuffer &output, const char *wholeImageText);

// Fills the output with the image's pixels and makes the planes: `neutral`
// computes N from the output, `gradientWeights` the block weights from the
// smoothed block means.
BlockTonePlanes blockToneSmoothMean(Ima2DImage &image, ImaRectBuffer &output, const ImaCitrasParams &params,
                                    const BlockToneStep &neutral, const BlockToneStep &gradientWeights);

// A one-band plane of `width` x `height` samples of the type lying in
// `storage` from its top-left corner with its line stride (none: its own).
DroskSmartPtr<ImaRectBuffer> blockTonePlane(std::int32_t width, std::int32_t height, ImaDataType::ImaType type,
                                            const DroskSmartPtr<ImaRectBuffer> &storage = DroskSmartPtr<ImaRectBuffer>());

// O_j = O_j + D (D's band j, or its last band) wrapping to 16 bits, then
// held to [low, high] when `clip`. 0; -1 without delta or output; -2 for
// either not signed 16-bit; -3 for sizes that differ, an output of other
// than 3 bands or a delta of more. The scratch plane only tells whether a
// clamp table pays.
std::int32_t blockToneAddDelta(const DroskSmartPtr<ImaRectBuffer> &delta, const DroskSmartPtr<ImaRectBuffer> &scratch,
                               const DroskSmartPtr<ImaRectBuffer> &output, bool clip, std::int16_t low,
                               std::int16_t high);
