/*
 * Runs the defect engine over a whole image, first detection, then repair, for kernels that supply
 * their regions through setRegion. fix reads the input into a work buffer, has detect look at
 * those still unrepaired pixels, then repairs them in place region by region. detect adopts the
 * list of paramsSource or fills params with one context per region, and is skipped while detected
 * is set. The contexts stay in params, so later repairs by the same kernel reuse them. lock guards
 * the detection, and each context's own lock guards its repair.
 */
#include "ImaDROp.h"

#include <exception>

#include "DRstatus.h"
#include "DroskMutexLock.h"
#include "ImaError.h"
#include "ImaSimpleDataOrg.h"
#include "imaCountedView.h"

namespace ima_d_r_op {

const char *const kImaDROpFile = "ImaDROp";

// The image arguments the engine takes for one buffer, and the buffer it
// works in (the caller's, or a packed copy when the caller's strides run
// backwards or its bands descend).
struct Geometry {
  std::int32_t width = 0, height = 0, sampleSize = 1, bitDepth = 8;
  // Offsets, pixel stride and line skip count samples, not bytes, and are relative to base, the
  // first band's first sample.
  std::int32_t offset1 = 1, offset2 = 2, pixelStride = 3, lineSkip = 0;
  std::uint8_t *base = nullptr;
  DroskSmartPtr<ImaRectBuffer> copy;  // null: the caller's buffer is the work buffer
  ImaRectBuffer *work = nullptr;
};

bool usable(const ImaSimpleDataOrg *org) {
  if (org == nullptr || org->numBands != 3) return false;
  if (org->pixelStride < 0 || org->lineStride < 0) return false;
  const std::int32_t b0 = org->offsetOf(0, 0, 0), b1 = org->offsetOf(0, 0, 1), b2 = org->offsetOf(0, 0, 2);
  // Turned down when neither later band lies above the one before it, as with offsets 2, 1, 0; a
  // mixed order such as 1, 0, 2 passes and gives a negative offset1.
  return !(b1 <= b0 && b2 <= b1);
}

// Describes the buffer but moves no pixels: when copy is set its contents are still undefined, and
// the caller has to fill it before the engine runs and copy it back if the result is wanted.
Geometry geometry(ImaRectBuffer &buffer, const ImaDataType &type, std::int32_t bitDepth) {
  Geometry g;
  g.sampleSize = type == ImaDataType::UnsignedChar ? 1 : 2;
  g.bitDepth = bitDepth != 0 ? bitDepth : (g.sampleSize == 1 ? 8 : 12);
  g.width = buffer.getRect().width;
  g.height = buffer.getRect().height;
  g.work = &buffer;
  const auto *org = dynamic_cast<const ImaSimpleDataOrg *>(buffer.getDataOrg().get());
  if (!usable(org)) {
    g.copy = DroskSmartPtr<ImaRectBuffer>(new ImaRectBuffer(buffer.getRect(), 3, PixelInterleaved, type));
    g.work = g.copy.get();
    org = dynamic_cast<const ImaSimpleDataOrg *>(g.copy->getDataOrg().get());
  }
  const std::int32_t b0 = org->offsetOf(0, 0, 0);
  g.offset1 = (org->offsetOf(0, 0, 1) - b0) / g.sampleSize;
  g.offset2 = (org->offsetOf(0, 0, 2) - b0) / g.sampleSize;
  g.pixelStride = org->pixelStride / g.sampleSize;
  // The samples between the end of one row and the start of the next. A 16-bit packed image 100
  // pixels wide with 640-byte lines has a pixel stride of 6 / 2 = 3, so the skip is 320 - 300 =
  // 20.
  g.lineSkip = org->lineStride / g.sampleSize - g.pixelStride * g.width;
  g.base = g.work->data() + b0;
  return g;
}

// Of whole just the size counts; the buffer itself has to start at 0, 0, which is where outputInfo
// places the output.
void requireWholeThreeBands(const ImaRectBuffer &buffer, const ImaRect &whole, std::int32_t bands) {
  const ImaRect &r = buffer.getRect();
  if (r.x != 0 || r.y != 0 || r.width != whole.width || r.height != whole.height)
    throw ImaError(203, "A DR library operation can only produce the entire image", kImaDROpFile, __LINE__);
  if (bands != 3)
    throw ImaError(203, "A DR library operation can only produce 3-band output", kImaDROpFile, __LINE__);
}

std::int32_t bandsOf(const ImaRectBuffer &buffer) {
  const ImaDataOrg *org = buffer.getDataOrg().get();
  // A buffer without an organisation counts as 0 bands, so the three-band test refuses it.
  return org == nullptr ? 0 : org->numBands;
}

}  // namespace ima_d_r_op

ImaDROp::ImaDROp(const DroskSmartPtr<Ima2DImage> &image) : image(image) {}

ImaDROp::ImaDROp(const DroskSmartPtr<Ima2DImage> &image, const ParamsSource &paramsSource)
    : paramsSource(paramsSource), image(image) {}

ImaDROp::~ImaDROp() = default;

bool ImaDROp::outputInfo(ImaOutputInfo &info, int) {
  using ima_d_r_op::kImaDROpFile;
  if (!fillOutputInfoFromImage(info, image.get())) return false;
  const ImaDataType type = info.getDataType();
  if (type != ImaDataType::UnsignedChar && type != ImaDataType::Short) {
    status = ImaError(123, "Data buffers have unsupported data types", kImaDROpFile, __LINE__);
    info.setError(status);
    return false;
  }
  if (info.numBands() != 3) {
    status = ImaError(123, "A DR library operation can only produce 3-band output", kImaDROpFile, __LINE__);
    info.setError(status);
    return false;
  }
  const ImaRect whole = image->imageRect();
  info.setRect(ImaRect(0, 0, whole.width, whole.height));
  return true;
}

bool ImaDROp::acceptsDataOrg(const ImaDataOrg &org, int n) {
  const ImaRect whole = image->imageRect();
  return ImaImageOp::acceptsDataOrg(org, n) && org.width == whole.width && org.height == whole.height;
}

bool ImaDROp::acceptsBuffer(const ImaRectBuffer &buffer, int n) {
  const ImaRect whole = image->imageRect();
  const ImaRect &r = buffer.getRect();
  return ImaImageOp::acceptsBuffer(buffer, n) && r.x == 0 && r.y == 0 && r.width == whole.width &&
         r.height == whole.height;
}

ImaDataType ImaDROp::inputType() {
  // The description is the input's, so its element type is the input's.
  ImaImageOp::prepare(0);
  return description.getDataType();
}

void ImaDROp::setKernel(const ConstDroskSmartPtr<TscKernel> &) {}

void ImaDROp::afterFix(ImaDRContext &, ImaRectBuffer &, std::int32_t) {}

void ImaDROp::detect(std::int32_t type, std::int32_t regions, ImaRectBuffer *buffer) {
  using ima_d_r_op::kImaDROpFile;
  // Published with release after params is filled, so a reader that sees it
  // set without the lock also sees the contexts.
  if (detected.load(std::memory_order_acquire)) return;
  // The flag is tested again under the lock because another thread may have finished the detection
  // while this one waited.
  DroskMutexLock hold(&lock);
  if (detected.load(std::memory_order_relaxed)) return;
  if (!paramsSource.isNull()) {
    params = paramsSource->getValue();
    detected.store(true, std::memory_order_release);
    return;
  }
  // A null buffer is acceptable up to here, since an adopted list needs no pixels.
  if (buffer == nullptr)
    throw ImaError(203, "A DR library operation can only produce the entire image", kImaDROpFile, __LINE__);
  ima_d_r_op::requireWholeThreeBands(*buffer, image->imageRect(), ima_d_r_op::bandsOf(*buffer));
  ima_d_r_op::Geometry g = ima_d_r_op::geometry(*buffer, inputType(), bitDepth);
  if (!g.copy.isNull()) g.copy->copyFrom(*buffer, buffer->getRect());
  // A detection that threw leaves detected unset and may leave contexts behind, so each attempt
  // starts from an empty list.
  params.contexts.clear();
  for (std::int32_t i = 0; i < regions; ++i)
    params.contexts.push_back(DroskSmartPtr<ImaDRContext>(new ImaDRContext()));
  for (std::int32_t i = 0; i < regions; ++i) {
    DRcontext *context = &params.contexts[static_cast<std::size_t>(i)]->context;
    try {
      if (DRinitDetect(context, g.width, g.height, g.sampleSize, g.bitDepth, 0, g.offset1, g.offset2, g.pixelStride,
                       g.lineSkip, type, 1, colourEncoding) != kDRok)
        throw ImaError(3, "error in DRinitDetect", kImaDROpFile, __LINE__);
      if (setRegion(i)) {
        if (DRdetect(context, g.base) != kDRok) throw ImaError(3, "error in DRdetect", kImaDROpFile, __LINE__);
      } else {
        // The slot is emptied, not erased, so that index k in fix still means region k; fix passes
        // over empty slots.
        params.contexts[static_cast<std::size_t>(i)].release();
      }
    } catch (const DroskError &) {
      // Errors that already carry their own code and text pass unchanged; other exceptions become
      // a general error 3.
      throw;
    } catch (...) {
      throw ImaError(3, "Unknown error thrown in a DR routine", kImaDROpFile, __LINE__);
    }
  }
  // Size and type are kept with the contexts so that a kernel adopting this list can check them
  // against its own image.
  params.width = g.width;
  params.height = g.height;
  params.functionType = type;
  detected.store(true, std::memory_order_release);
}

void ImaDROp::fix(std::int32_t type, std::int32_t regions, ImaRectBuffer &output) {
  using ima_d_r_op::kImaDROpFile;
  const ImaDataType outType = output.getDataOrg()->getDataType();
  if (outType != inputType())
    throw ImaError(203, "Input and output buffers have different data types", kImaDROpFile, __LINE__);
  ima_d_r_op::requireWholeThreeBands(output, image->imageRect(), ima_d_r_op::bandsOf(output));
  ima_d_r_op::Geometry g = ima_d_r_op::geometry(output, outType, bitDepth);
  // The input lands straight in the work buffer, so the repair never writes to the input image.
  if (!image->getRect(imaCountedView(*g.work), true))
    throw ImaError(3, "The input image could not be read.", kImaDROpFile, __LINE__);
  // Detection has to come before the first DRfix, which changes these same pixels. The work buffer
  // is passed, not the output, because the output is still unfilled when a packed copy is in use.
  detect(type, regions, g.work);
  // An adopted list may come from a kernel of another defect type, whose contexts do not fit this
  // repair.
  if (type != params.functionType)
    throw ImaError(3, "DR parameters structure has an incorrect function type", kImaDROpFile, __LINE__);
  params.checkCorrectionSize(g.width, g.height);
  for (std::size_t k = 0; k < params.contexts.size(); ++k) {
    const DroskSmartPtr<ImaDRContext> &holder = params.contexts[k];
    if (holder.isNull()) continue;
    // Locked per region, so two kernels sharing a list can repair different regions at the same
    // time.
    DroskMutexLock hold(&holder->lock);
    try {
      // The context is set up again for this buffer, whose size and strides may differ from those
      // it was detected with.
      if (DRinitFix(&holder->context, g.width, g.height, g.sampleSize, g.bitDepth, 0, g.offset1, g.offset2,
                    g.pixelStride, g.lineSkip, type, 1, colourEncoding) != kDRok)
        throw ImaError(3, "error in DRinitFix", kImaDROpFile, __LINE__);
      if (DRfix(&holder->context, g.base) != kDRok) throw ImaError(3, "error in DRfix", kImaDROpFile, __LINE__);
      afterFix(*holder, *g.work, static_cast<std::int32_t>(k));
    } catch (const DroskError &) {
      throw;
    } catch (...) {
      throw ImaError(3, "Unknown error thrown in DRinitFix or DRfix", kImaDROpFile, __LINE__);
    }
  }
  // Without a copy the work buffer is the output itself and already holds the result.
  if (!g.copy.isNull()) output.copyFrom(*g.copy, output.getRect());
}
