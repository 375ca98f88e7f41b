/*
 * Prepares and partly runs convolutions whose kernel splits into a row and a column of
 * coefficients. A derived constructor calls one of the build functions, which fills a horizontal
 * and a vertical table in real, integer or packed form and sets the two table pointers. For each
 * request prepareRect then works out which pixels have a whole window, fetches the samples they
 * need and copies the edges when asked. genRect and genRectPadded differ only in how they fetch
 * those samples. The passes then run over the prepared source and output, for the four-lane forms
 * in laneConvolutionRect.
 */
#include "ImaConvolutionSeparableOp.h"

#include <algorithm>
#include <typeinfo>
#include <vector>

#include "DroskEnv.h"
#include "ImaError.h"
#include "ImaKernelQuantization.h"
#include "ImaMmxPacking.h"
#include "imaMmxPasses.h"
#include "imaWindowRect.h"

namespace ima_convolution_separable_op {

const char *const kImaConvolutionSeparableOpFile = "ImaConvolutionSeparableOp";

// Reversing here lets the passes walk both tables forwards in either mode: with n = 3 the entries
// come from values 2, 1, 0. The cast narrows the coefficients when A is float.
template <class A>
void copyTable(const double *values, std::int32_t n, bool reverse, A *table) {
  for (std::int32_t i = 0; i < n; ++i) table[i] = static_cast<A>(values[reverse ? n - 1 - i : i]);
}

// int64 words that hold `bytes`.
std::size_t wordsFor(std::size_t bytes) { return (bytes + sizeof(std::int64_t) - 1) / sizeof(std::int64_t); }

}  // namespace ima_convolution_separable_op

using ima_convolution_separable_op::kImaConvolutionSeparableOpFile;

// separableKernel is a plain pointer into the object that `kernel` holds, so the two must stay
// together; it is null when the kernel is of another class. The anchors can be initialised from
// the sizes because the class declares the sizes first.
ImaConvolutionSeparableOp::ImaConvolutionSeparableOp(const DroskSmartPtr<Ima2DImage> &image_,
                                                     const ConstDroskSmartPtr<TscKernel> &kernel_, bool enlarge_,
                                                     bool copyEdges_, bool convolve_)
    : separableKernel(dynamic_cast<const TscSeparableKernel *>(kernel_.get())),
      kernel(kernel_),
      image(image_),
      enlarge(enlarge_),
      copyEdges(copyEdges_),
      convolve(convolve_),
      kernelWidth(kernel_.isNull() ? 0 : kernel_->getWidth()),
      kernelHeight(kernel_.isNull() ? 0 : kernel_->getHeight()),
      anchorX(convolve_ ? kernelWidth - kernelWidth / 2 - 1 : kernelWidth / 2),
      anchorY(convolve_ ? kernelHeight - kernelHeight / 2 - 1 : kernelHeight / 2),
      bandCount(image_.isNull() || image_->dataOrg().isNull() ? 0 : image_->dataOrg()->numBands) {}

ImaConvolutionSeparableOp::~ImaConvolutionSeparableOp() = default;

bool ImaConvolutionSeparableOp::outputInfo(ImaOutputInfo &info, const ImaDataType &expected) {
  if (!fillOutputInfoFromImage(info, image.get())) return false;
  // A kernel of another class still has a width and height, so this test must come before the size
  // is worked out from them.
  if (separableKernel == nullptr) {
    info.setError(ImaError(13, "Kernel must be a Separable Kernel", kImaConvolutionSeparableOpFile, 208));
    return false;
  }
  if (info.getDataType() != expected) {
    info.setError(ImaError(603, "Input data type does not match expected type", kImaConvolutionSeparableOpFile, 215));
    return false;
  }
  if (!imaWindowOutputSize(info, enlarge, kernelWidth, kernelHeight, kImaConvolutionSeparableOpFile, 229)) return false;
  imaCentreDataOrg(info);
  return true;
}

// The build functions return quietly without a separable kernel and leave horizontalTable null.
// The flag needs its own test, since the fixed-point builders set the table pointers even when the
// kernel has no usable form.
void ImaConvolutionSeparableOp::requireUsableTables() const {
  if (image.isNull())
    throw ImaError(3, "The op does not refer to any Ima2DImage", kImaConvolutionSeparableOpFile, __LINE__);
  if (separableKernel == nullptr)
    throw ImaError(13, "Kernel must be a Separable Kernel", kImaConvolutionSeparableOpFile, __LINE__);
  if (tablesUnusable || horizontalTable == nullptr)
    throw ImaError(3, "The kernel has no usable coefficient tables", kImaConvolutionSeparableOpFile, __LINE__);
}

void ImaConvolutionSeparableOp::requirePixelLanes() const {
  requireUsableTables();
  if (bandCount != 3 && bandCount != 4)
    throw ImaError(129, "The MMX kernels require 3 or 4 bands interleaved per pixel", kImaConvolutionSeparableOpFile,
                   __LINE__);
}

// The sample checks come first, so a wrong type is reported ahead of a missing platform setting.
bool ImaConvolutionSeparableOp::laneOutputInfo(ImaOutputInfo &info, const ImaDataType &expected, const char *mmxMessage,
                                               const char *file, std::int32_t line) {
  if (!outputInfo(info, expected)) return false;
  if (DroskEnv::isIntelMmx()) return true;
  info.setError(ImaError(16, mmxMessage, file, line));
  return false;
}

// The padded source gets 8 bytes per column for the intermediate line, one word of four 16-bit
// lanes. `prepared` must live until the passes end, because its block holds the samples that the
// source points to.
template <class T>
void ImaConvolutionSeparableOp::laneConvolutionRect(ImaRectBuffer &buffer) {
  requirePixelLanes();
  const Prepared prepared = genRectPadded(buffer, ImaDataType(typeid(T), sizeof(T)), sizeof(T), 8);
  if (prepared.output.isNull()) return;
  const auto *h = static_cast<const std::uint64_t *>(horizontalTable);
  ima_mmx_passes::mmxPasses<T>(*prepared.source, *prepared.output, bandCount, kernelWidth, kernelHeight, h,
                               static_cast<const std::uint64_t *>(verticalTable), [h](std::int32_t sum, const T *) {
                                 // The order matters: a sum of 40000 is first saturated to 32767,
                                 // then clamped through the words in h, and only then narrowed to
                                 // the sample type.
                                 const std::int16_t v =
                                     ima_mmx_arithmetic::clampWords(ima_mmx_arithmetic::saturate16(sum), h);
                                 if constexpr (sizeof(T) == 1)
                                   return static_cast<T>(ima_mmx_arithmetic::saturateByte(v));
                                 else
                                   return static_cast<T>(v);
                               });
}

// Only these two sample types are instantiated, so a derived class in another source can link to
// no others.
template void ImaConvolutionSeparableOp::laneConvolutionRect<unsigned char>(ImaRectBuffer &);
template void ImaConvolutionSeparableOp::laneConvolutionRect<short>(ImaRectBuffer &);

// Takes the source straight from the image, so `block` and `intermediate` stay null.
ImaConvolutionSeparableOp::Prepared ImaConvolutionSeparableOp::genRect(ImaRectBuffer &buffer) {
  return prepareRect(buffer, 397, [this](const ImaRect &s) {
    Prepared prepared;
    prepared.source = image->getData(s, true);
    if (prepared.source.isNull())
      throw ImaError(3, "Error in copying buffer", kImaConvolutionSeparableOpFile, __LINE__);
    return prepared;
  });
}

ImaConvolutionSeparableOp::Prepared ImaConvolutionSeparableOp::genRectPadded(ImaRectBuffer &buffer,
                                                                             const ImaDataType &type,
                                                                             std::int32_t elementSize,
                                                                             std::int32_t intermediateSize) {
  return prepareRect(buffer, 309, [&](const ImaRect &s) {
    Prepared prepared;
    // One block: an intermediate line (8-byte aligned, 16 bytes to spare),
    // the pixels with their bands side by side, 16 spare bytes so that a
    // loop may read a whole 4-sample pixel at the last 3-band pixel.
    const std::size_t line = static_cast<std::size_t>(s.width) * intermediateSize + 16;
    // For a source of 10 x 4 pixels with three bands of short and 8 intermediate bytes per column,
    // line is 96 and pixels is 2 * 10 * 4 * 3 = 240, so (96 + 240 + 16 + 24) / 8 = 47 words are
    // allocated. The block starts zeroed, spare bytes included.
    const std::size_t pixels = static_cast<std::size_t>(elementSize) * s.width * s.height * bandCount;
    prepared.block.reset(new std::int64_t[(line + pixels + 16 + 8 * 3) / 8]());
    auto *start = reinterpret_cast<std::uint8_t *>(prepared.block.get());
    prepared.intermediate = start;
    // Rounding the line up to a multiple of 8 keeps the first sample on an 8-byte boundary.
    std::uint8_t *samples = start + (line + 7) / 8 * 8;
    prepared.source =
        DroskSmartPtr<ImaRectBuffer>(new ImaRectBuffer(s, bandCount, PixelInterleaved, type, samples, false));
    const DroskSmartPtr<ImaRectBuffer> inside = prepared.source->subBuffer(image->imageRect());
    // The view is cut to the image, so a different rectangle means that some needed samples lie
    // outside it. That throws instead of leaving zeros in the window.
    if (inside->getRect() != s || !image->getRect(inside, true))
      throw ImaError(3, "Error in copying buffer", kImaConvolutionSeparableOpFile, __LINE__);
    return prepared;
  });
}

// Splits a request into pixels with a whole window and the edge around them. A null output in the
// result tells the caller that nothing is left to compute, whether or not edges were copied.
template <class Fetch>
ImaConvolutionSeparableOp::Prepared ImaConvolutionSeparableOp::prepareRect(ImaRectBuffer &buffer,
                                                                           std::int32_t errorLine, Fetch &&fetch) {
  requireUsableTables();
  const ImaRect &whole = image->imageRect();
  // With an input 10 wide and a kernel 5 wide, 10 - 5 + 1 = 6 columns have a whole window: 2 to 7
  // when anchorX is 2, or 0 to 5 with `enlarge`, where output coordinates start at the window's
  // first sample.
  const ImaRect valid(enlarge ? 0 : anchorX, enlarge ? 0 : anchorY, whole.width - kernelWidth + 1,
                      whole.height - kernelHeight + 1);
  // An input smaller than the kernel is an error here even without `enlarge`; one of exactly the
  // kernel's size leaves one valid pixel.
  if (valid.isEmpty())
    throw ImaError(602, "the image size is less than the kernel size", kImaConvolutionSeparableOpFile, errorLine);
  const ImaRect r0 = buffer.getRect();
  if (r0.isEmpty()) return Prepared();
  const bool inside = valid.contains(r0);
  const ImaRect r = inside ? r0 : r0.intersect(valid);
  // The request lies wholly on the edge, so it is either copied from the input or left as it was.
  if (r.isEmpty()) {
    if (copyEdges) {
      const DroskSmartPtr<ImaRectBuffer> edges = buffer.subBuffer(whole);
      if (!edges->getRect().isEmpty() && !image->getRect(edges, true))
        throw ImaError(3, "Error in copying the edges", kImaConvolutionSeparableOpFile, __LINE__);
    }
    return Prepared();
  }
  // Grows the rectangle to the samples its windows cover: columns 2 to 7 with anchorX 2 and width
  // 5 start at 0 and span 6 + 5 - 1 = 10.
  const ImaRect s(enlarge ? r.x : r.x - anchorX, enlarge ? r.y : r.y - anchorY, r.width + kernelWidth - 1,
                  r.height + kernelHeight - 1);
  // Fetching comes before the allocation, so a failed fetch throws before the output is allocated
  // or any edge is copied.
  Prepared prepared = fetch(s);
  buffer.allocate();
  if (!inside && copyEdges) {
    // Each turn copies one piece of the request outside `valid`, cut to the input's bounds, and
    // carries on with the remainder.
    ImaRect rest = r0, part, next;
    while (!rest.isEmpty() && rest.difference(valid, part, next)) {
      const DroskSmartPtr<ImaRectBuffer> edge = buffer.subBuffer(part.intersect(whole));
      if (!edge->getRect().isEmpty() && !image->getRect(edge, true))
        throw ImaError(3, "Error in copying the edges", kImaConvolutionSeparableOpFile, __LINE__);
      rest = next;
    }
  }
  prepared.output = buffer.subBuffer(r);
  return prepared;
}

template <class A>
void ImaConvolutionSeparableOp::buildRealTables() {
  if (separableKernel == nullptr) return;
  // Whole int64 words give the block an alignment that suits double as well as float: 5 + 4 floats
  // take 36 bytes, rounded up to 5 words.
  tableBlock.reset(new std::int64_t[ima_convolution_separable_op::wordsFor(
      sizeof(A) * static_cast<std::size_t>(kernelWidth + kernelHeight))]);
  auto *h = reinterpret_cast<A *>(tableBlock.get());
  ima_convolution_separable_op::copyTable(separableKernel->getHorizontalKernel(), kernelWidth, convolve, h);
  ima_convolution_separable_op::copyTable(separableKernel->getVerticalKernel(), kernelHeight, convolve,
                                          h + kernelWidth);
  // The passes get untyped pointers, so they must cast them back to the same A.
  horizontalTable = h;
  verticalTable = h + kernelWidth;
}

template void ImaConvolutionSeparableOp::buildRealTables<float>();
template void ImaConvolutionSeparableOp::buildRealTables<double>();

void ImaConvolutionSeparableOp::buildIntegerTables() {
  if (separableKernel == nullptr) return;
  // Each table has its own header, so the vertical one starts after the first header and
  // kernelWidth coefficients.
  const std::size_t ints = 2 * kKernelTableHeaderWords + static_cast<std::size_t>(kernelWidth + kernelHeight);
  tableBlock.reset(new std::int64_t[ima_convolution_separable_op::wordsFor(sizeof(std::int32_t) * ints)]());
  auto *h = reinterpret_cast<std::int32_t *>(tableBlock.get());
  std::int32_t *v = h + kKernelTableHeaderWords + kernelWidth;
  // True means failure. The pointers are set regardless, so users must consult tablesUnusable and
  // not just test for null.
  tablesUnusable = prepareSeparableKernels(separableKernel->getHorizontalKernel(), kernelWidth, 0,
                                           separableKernel->getVerticalKernel(), kernelHeight, 0, convolve, false, h, v,
                                           nullptr, nullptr);
  horizontalTable = h;
  verticalTable = v;
}

// low and high must fit in signed 16 bits, since each is repeated in 16-bit lanes.
void ImaConvolutionSeparableOp::buildMmxTables(std::int32_t low, std::int32_t high) {
  if (separableKernel == nullptr) return;
  void *block = nullptr;
  std::uint64_t *h = nullptr, *v = nullptr;
  // Coefficients are stored in pairs, and an odd count rounds up: 5 taps need 3 pairs.
  allocKernelBlock((kernelWidth + 1) / 2, (kernelHeight + 1) / 2, block, h, v);
  if (block == nullptr)
    throw ImaError(10, "Failed to allocate the kernel's packed tables", kImaConvolutionSeparableOpFile, __LINE__);
  // Ownership is taken before anything else can throw; the block goes back through std::free, as
  // the deleter of packedBlock is set.
  packedBlock.reset(block);
  tablesUnusable = prepareSeparableKernels(separableKernel->getHorizontalKernel(), kernelWidth, 0,
                                           separableKernel->getVerticalKernel(), kernelHeight, 0, convolve, true,
                                           nullptr, nullptr, h, v);
  // For limits 0 and 255 the next three words repeat 32767 - 255 = 32512, 0 - 255 - 1 = -256 and
  // 0.
  h[5] = repeat16x4(0x8000);
  h[6] = repeat16x4(0x7fff - high);
  h[7] = repeat16x4(low - high - 1);
  h[8] = repeat16x4(low);
  horizontalTable = h;
  verticalTable = v;
}
