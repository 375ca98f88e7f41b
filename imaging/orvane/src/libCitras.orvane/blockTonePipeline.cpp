/*
 * Runs the stages that block-average tone operations share: it checks the image, derives a
 * smoothed block mean and a blend weight for each pixel, and finally adds a tone change to the
 * output. The caller supplies the neutral and weight calculations as functions, and computes the
 * tone change itself between blockToneSmoothMean and blockToneAddDelta. The output buffer holds
 * the input pixels from early on and is changed in place at the end. One scratch plane is reused
 * by successive stages, so their order matters.
 */
#include "blockTonePipeline.h"

#include <cmath>
#include <string>
#include <vector>

#include "ImaBlockAverageOpTT.h"
#include "ImaConvolutionSeparableOpT.h"
#include "ImaError.h"
#include "ImaPlaneView.h"
#include "ImaPadOpT.h"
#include "ImaSimpleDataOrg.h"
#include "blockToneSteps.h"
#include "imaCountedView.h"
#include "upsampleBlocks.h"

namespace block_tone_pipeline {

const char *const kBlockTonePipelineFile = "blockTonePipeline";

std::int32_t bandsOf(const ImaDataOrg &org) { return org.numBands; }

// `source` enlarged by mirrored pads into `destination`.
void padMirror(const DroskSmartPtr<ImaRectBuffer> &source, const DroskSmartPtr<ImaRectBuffer> &destination,
               std::int32_t left, std::int32_t right, std::int32_t top, std::int32_t bottom) {
  ImaPadOpT<short> pad(DroskSmartPtr<Ima2DImage>(new Ima2DImage(source)), left, right, top, bottom, ImaPadOp::MIRROR,
                        static_cast<short>(0));
  pad.genRect(*destination, 0);
}

// The Gaussian of sigma over both directions of `source`, where the kernel
// fits, into `destination`: double precision, rounded half away from zero,
// not clamped.
void blurShrinking(const DroskSmartPtr<ImaRectBuffer> &source, const ImaCitrasParams &p,
                   const DroskSmartPtr<ImaRectBuffer> &destination) {
  // The result is smaller than the source by the kernel's radius on each side, so the source must
  // already carry a frame that wide.
  ImaConvolutionSeparableOpT<short> blur(DroskSmartPtr<Ima2DImage>(new Ima2DImage(source)),
                                         blockToneGaussian(p.sigma), true, true, true, false, p.minValue, p.maxValue);
  blur.genRect(*destination, 0);
}

}  // namespace block_tone_pipeline

// Without storage this allocates a new one-band plane. With storage it lays a view over the
// storage's first samples, keeping its strides, so the plane must fit inside it and have the same
// sample type. Writing to such a view overwrites what earlier views of the same storage showed,
// and the storage must outlive the view.
DroskSmartPtr<ImaRectBuffer> blockTonePlane(std::int32_t width, std::int32_t height, ImaDataType::ImaType type,
                                            const DroskSmartPtr<ImaRectBuffer> &storage) {
  if (storage.isNull())
    return DroskSmartPtr<ImaRectBuffer>(new ImaRectBuffer(width, height, 1, PixelInterleaved, ImaDataType(type)));
  // Throws std::bad_cast when the storage is not laid out as an ImaSimpleDataOrg.
  const auto &org = dynamic_cast<const ImaSimpleDataOrg &>(*storage->getDataOrg());
  const ImaSimpleDataOrg view(width, height, ImaDataType(type), std::vector<std::int32_t>{0}, org.pixelStride,
                              org.lineStride);
  return DroskSmartPtr<ImaRectBuffer>(new ImaRectBuffer(view, 0, 0, width, height, storage->data(), false));
}

bool blockToneDescribe(const Ima2DImage &image, ImaOutputInfo &info, DroskError &status) {
  using block_tone_pipeline::kBlockTonePipelineFile;
  const ConstDroskSmartPtr<ImaDataOrg> org = image.dataOrg();
  // The type is tested before the bands, so an image wrong in both reports 603.
  if (org->getDataType() != ImaDataType::Short) {
    status = ImaError(603, "This op only works with I16 data.", kBlockTonePipelineFile, __LINE__);
  } else if (org->numBands != 3) {
    status = ImaError(414, "This op only works with 3 band data.", kBlockTonePipelineFile, __LINE__);
  } else {
    info.dataOrg = org;
    info.setSize(image.imageRect().width, image.imageRect().height);
    return true;
  }
  info.setError(status);
  return false;
}

// Compares sizes only; where the buffer's rectangle starts does not matter here, while
// blockToneCheckShapes also requires it to start at (0, 0).
bool blockToneFitsImage(const Ima2DImage &image, const ImaRectBuffer &buffer) {
  return buffer.getRect().width == image.imageRect().width && buffer.getRect().height == image.imageRect().height;
}

// Throws at the first mismatch, output bands before input bands before the rectangle. The output
// has to span the whole image because the mean of a block draws on blocks far around it, so a tile
// could not be worked out alone.
void blockToneCheckShapes(const Ima2DImage &image, const ImaRectBuffer &output, const char *wholeImageText) {
  using block_tone_pipeline::bandsOf;
  using block_tone_pipeline::kBlockTonePipelineFile;
  const std::string should = " bands. It should have 3 bands.";
  if (bandsOf(*output.getDataOrg()) != 3)
    throw ImaError(203, "The output image has " + std::to_string(bandsOf(*output.getDataOrg())) + should,
                   kBlockTonePipelineFile, __LINE__);
  if (bandsOf(*image.dataOrg()) != 3)
    throw ImaError(203, "The input image has " + std::to_string(bandsOf(*image.dataOrg())) + should,
                   kBlockTonePipelineFile, __LINE__);
  const ImaRect &whole = image.imageRect();
  const ImaRect &rect = output.getRect();
  if (rect.x != 0 || rect.y != 0 || rect.width != whole.width || rect.height != whole.height)
    throw ImaError(203, wholeImageText, kBlockTonePipelineFile, __LINE__);
}

// Reduces the neutral plane to one average per block, blurs those averages, derives a weight per
// block and enlarges both to pixel size. blockSize must be at least 1, as it is a divisor. The
// sigma test is written as a negation so that NaN is refused too.
BlockTonePlanes blockToneSmoothMean(Ima2DImage &image, ImaRectBuffer &output, const ImaCitrasParams &p,
                                    const BlockToneStep &neutral, const BlockToneStep &gradientWeights) {
  using namespace block_tone_pipeline;
  // A radius beyond a million blocks would only exhaust memory (and beyond
  // 32 bits not be a number of blocks at all).
  if (!(3.0 * p.sigma < 1048576.0)) throw ImaError(719, "sigma is too large.", kBlockTonePipelineFile, __LINE__);
  // The records carry the block side in 16 bits; a wider one would only
  // overflow the rounded-up image size.
  if (p.blockSize > 32767) throw ImaError(719, "blockSize is too large.", kBlockTonePipelineFile, __LINE__);
  // The input is read straight into the output's own pixels, which is why the tone change can
  // later be added there in place.
  const DroskSmartPtr<ImaRectBuffer> rgb = imaCountedView(output);
  if (!image.getRect(rgb, true))
    throw ImaError(3, "The input image could not be read.", kBlockTonePipelineFile, __LINE__);
  const std::int32_t w = output.getRect().width, h = output.getRect().height, t = p.blockSize;
  // Rounds up so that a partial block at the right or bottom counts. With w = 1001 and t = 8, bw
  // is 126 and the padded width 1008.
  const std::int32_t bw = (w + t - 1) / t, bh = (h + t - 1) / t;
  const std::int32_t paddedWidth = bw * t, paddedHeight = bh * t;
  // The default sigma 8.25 gives 24.75, cut to 24 blocks. The kernel from blockToneGaussian must
  // have this same radius, or the blurred plane would not come out at bw by bh.
  const auto r = static_cast<std::int32_t>(std::trunc(3.0 * p.sigma));

  BlockTonePlanes planes;
  planes.neutral = blockTonePlane(w, h, ImaDataType::Short);
  neutral(rgb, planes.neutral);
  // Scratch must hold either the padded image or the framed blocks, whichever is larger in each
  // direction. A 40-pixel width with t = 8 and r = 24 has 5 blocks: padded it is 40, framed it is
  // 53, so 53 is taken.
  const std::int32_t scratchWidth = paddedWidth > bw + 2 * r ? paddedWidth : bw + 2 * r;
  const std::int32_t scratchHeight = paddedHeight > bh + 2 * r ? paddedHeight : bh + 2 * r;
  planes.scratch = blockTonePlane(scratchWidth, scratchHeight, ImaDataType::Short);

  DroskSmartPtr<ImaRectBuffer> padded = planes.neutral;
  // When the size is already a multiple of the block side, the neutral plane is averaged directly.
  // Otherwise only the right and bottom grow, which keeps the block grid starting at the image's
  // origin.
  if (paddedWidth != w || paddedHeight != h) {
    padded = blockTonePlane(paddedWidth, paddedHeight, ImaDataType::Short, planes.scratch);
    padMirror(planes.neutral, padded, 0, paddedWidth - w, 0, paddedHeight - h);
  }
  // Needs storage of its own: the averages are read from padded, which may lie in scratch, and are
  // then mirrored into scratch again.
  const DroskSmartPtr<ImaRectBuffer> blocks = blockTonePlane(bw, bh, ImaDataType::Short);
  ImaBlockAverageOpTT<short, double>(DroskSmartPtr<Ima2DImage>(new Ima2DImage(padded)), t).compute(*blocks);

  DroskSmartPtr<ImaRectBuffer> framed = blocks;
  if (r > 0) {
    // Overwrites the padded image in scratch, which is finished with once the averages exist.
    framed = blockTonePlane(bw + 2 * r, bh + 2 * r, ImaDataType::Short, planes.scratch);
    padMirror(blocks, framed, r, r, r, r);
  }
  const DroskSmartPtr<ImaRectBuffer> smoothed = blockTonePlane(bw, bh, ImaDataType::Short);
  // A sigma below one third gives r = 0, so there is no frame to blur over and the averages pass
  // through unchanged.
  if (r > 0)
    blurShrinking(framed, p, smoothed);
  else
    smoothed->copyFrom(*blocks, blocks->getRect());

  const DroskSmartPtr<ImaRectBuffer> blockWeights = blockTonePlane(bw, bh, ImaDataType::UnsignedChar);
  // Works on blocks rather than pixels, so it has to come before the enlargement.
  gradientWeights(smoothed, blockWeights);
  // Scratch is free again here, as the blur has already consumed the framed blocks. The enlarged
  // mean is left in it for the view made below.
  upsampleBlocks<short>(smoothed, blockTonePlane(paddedWidth, paddedHeight, ImaDataType::Short, planes.scratch));
  // Stays at the padded size; readers index it by the image's own width and height and never reach
  // the surplus.
  planes.weights = blockTonePlane(paddedWidth, paddedHeight, ImaDataType::UnsignedChar);
  upsampleBlocks<std::uint8_t>(blockWeights, planes.weights);
  // No samples are copied: this is a window of the image's size onto the enlarged mean, valid
  // because both views share start and strides. Scratch must not be written while the mean is
  // still needed.
  planes.mean = blockTonePlane(w, h, ImaDataType::Short, planes.scratch);
  return planes;
}

std::int32_t blockToneAddDelta(const DroskSmartPtr<ImaRectBuffer> &delta, const DroskSmartPtr<ImaRectBuffer> &scratch,
                               const DroskSmartPtr<ImaRectBuffer> &output, bool clip, std::int16_t low,
                               std::int16_t high) {
  using block_tone_pipeline::bandsOf;
  // Everything is tested before the first write, so a negative result leaves the output untouched.
  if (delta.isNull() || output.isNull()) return -1;
  const auto isShort = [](const ImaRectBuffer &buffer) {
    return buffer.getDataOrg()->getDataType() == ImaDataType::Short;
  };
  if (!isShort(*delta) || !isShort(*output)) return -2;
  const bool sameSize = delta->getRect().width == output->getRect().width &&
                        delta->getRect().height == output->getRect().height;
  if (!sameSize || bandsOf(*output->getDataOrg()) != 3 || bandsOf(*delta->getDataOrg()) > 3) return -3;
  const std::int32_t deltaBands = bandsOf(*delta->getDataOrg());
  // Over large images one look-up per sum beats two comparisons; both give
  // the same result.
  std::vector<std::int16_t> clamp;
  // The product is taken in 64 bits to avoid overflow. A 256 by 256 scratch plane has 65536
  // samples and gets the table; a smaller one, or none, means direct comparisons.
  if (clip && !scratch.isNull() &&
      static_cast<std::int64_t>(scratch->getRect().width) * scratch->getRect().height > 65535) {
    clamp.resize(65536);
    // The counter is wider than 16 bits because a 16-bit one could never pass 32767 and end the
    // loop. Value s sits at s + 32768, so -32768 is entry 0.
    for (std::int32_t s = -32768; s <= 32767; ++s)
      clamp[s + 32768] = static_cast<std::int16_t>(s < low ? low : s >= high ? high : s);
  }
  for (std::int32_t band = 0; band < 3; ++band) {
    // A one-band delta serves all three channels; with two bands, the third channel reuses the
    // second.
    const ImaPlaneView<std::int16_t> o(*output, band), d(*delta, band < deltaBands ? band : deltaBands - 1);
    for (std::int32_t y = 0; y < o.height; ++y)
      for (std::int32_t x = 0; x < o.width; ++x) {
        // Wrapping comes before clamping: 32000 + 1000 becomes -32536 and is then held to low, not
        // high.
        const auto sum = static_cast<std::int16_t>(o.at(x, y) + d.at(x, y));
        if (!clip)
          o.at(x, y) = sum;
        else if (!clamp.empty())
          o.at(x, y) = clamp[sum + 32768];
        else
          o.at(x, y) = sum < low ? low : sum > high ? high : sum;
      }
  }
  return 0;
}
