/*
 * Runs the deblocking engine over a whole 3-band byte image. outputInfo checks the input and the
 * thresholds and describes a pixel-interleaved result; genRect then has the input written into the
 * output buffer and deblocks it there. The engine takes only gapless RGB rows, so any other
 * arrangement takes a detour through a packed copy. Each run uses a context of its own, which is
 * released before a failure is reported.
 */
#include "ImaJpegDeblockOp.h"

#include <cstring>

#include "ImaError.h"
#include "ImaJpegDeblockOperationBase.h"
#include "ImaSimpleDataOrg.h"
#include "deblock.h"
#include "imaCountedView.h"

namespace ima_jpeg_deblock_op {

const char *const kImaJpegDeblockOpFile = "ImaJpegDeblockOp";

// Three bytes a pixel, rows without gaps: what the engine reads.
bool isPacked(const ImaRectBuffer &buffer) {
  // An organisation of another class gives null here and counts as not packed, which sends genRect
  // through the copy.
  const auto *org = dynamic_cast<const ImaSimpleDataOrg *>(buffer.getDataOrg().get());
  if (org == nullptr || org->numBands != 3 || org->getDataType() != ImaDataType::UnsignedChar) return false;
  std::int32_t pixel = 0, line = 0, band = 0;
  buffer.getStrides(pixel, line, band);
  // A buffer 100 pixels wide must have a line stride of exactly 300; padded rows fail the test.
  return pixel == 3 && band == 1 && line == 3 * buffer.getRect().width;
}

}  // namespace ima_jpeg_deblock_op

ImaJpegDeblockOp::ImaJpegDeblockOp(const DroskSmartPtr<Ima2DImage> &image, std::int32_t gradDirThresh,
                                   double blockMeanThresh, double lowDetailThresh, std::int32_t chromaSwitch)
    : image(image),
      gradDirThresh(gradDirThresh),
      blockMeanThresh(blockMeanThresh),
      lowDetailThresh(lowDetailThresh),
      chromaSwitch(chromaSwitch) {}

ImaJpegDeblockOp::~ImaJpegDeblockOp() = default;

bool ImaJpegDeblockOp::outputInfo(ImaOutputInfo &info, int) {
  using ima_jpeg_deblock_op::kImaJpegDeblockOpFile;
  if (!fillOutputInfoFromImage(info, image.get())) return false;
  // Records the error both in the op's status and in the description, and returns false so that
  // each check can return its result directly.
  const auto refuse = [&](std::uint32_t code, const std::string &message, std::int32_t line) {
    status = ImaError(code, message, kImaJpegDeblockOpFile, line);
    info.setError(status);
    return false;
  };
  if (info.numBands() != 3) return refuse(152, "Only works on 3 band images.", __LINE__);
  if (info.getDataType() != ImaDataType::UnsignedChar)
    return refuse(54, "Only works on unsigned char images.", __LINE__);
  const std::string refusal =
      ImaJpegDeblockOperationBase::checkParameters(gradDirThresh, blockMeanThresh, lowDetailThresh, chromaSwitch);
  if (!refusal.empty()) return refuse(719, refusal, __LINE__);
  const ImaRect whole = image->imageRect();
  info.setRect(ImaRect(0, 0, whole.width, whole.height));
  info.setLayout(PixelInterleaved);
  return true;
}

bool ImaJpegDeblockOp::acceptsDataOrg(const ImaDataOrg &org, int) {
  const ImaRect whole = image->imageRect();
  if (org.width != whole.width || org.height != whole.height || org.numBands != 3) return false;
  const auto *simple = dynamic_cast<const ImaSimpleDataOrg *>(&org);
  // Other organisation classes are accepted because genRect can copy them to packed rows and back.
  return simple == nullptr || simple->layout == PixelInterleaved;
}

void ImaJpegDeblockOp::genRect(ImaRectBuffer &output, int) {
  // Errors raised by the input pass on as they are.
  if (!image->getRect(imaCountedView(output), true))
    throw ImaError(3, "The input image could not be read.", ima_jpeg_deblock_op::kImaJpegDeblockOpFile, __LINE__);
  const std::int32_t width = output.getRect().width, height = output.getRect().height;
  if (ima_jpeg_deblock_op::isPacked(output)) {
    deblock(output.data(), width, height);
    return;
  }
  // An organisation the engine cannot read in place is deblocked in a
  // packed copy.
  ImaRectBuffer packed(output.getRect(), 3, PixelInterleaved, ImaDataType(ImaDataType::UnsignedChar));
  // The samples travel both ways: the input already read into the output goes to the packed copy,
  // and the deblocked result comes back.
  packed.copyFrom(output, output.getRect());
  deblock(packed.data(), width, height);
  output.copyFrom(packed, output.getRect());
}

void ImaJpegDeblockOp::deblock(std::uint8_t *rgb, std::int32_t width, std::int32_t height) const {
  DeblockContext context;
  // Fields not set below start at zero, so the release at the end also finds defined values when
  // the initialisation stops early.
  std::memset(&context, 0, sizeof context);
  context.gradDirThresh = gradDirThresh;
  context.blockMeanThresh = blockMeanThresh;
  context.lowDetailThresh = lowDetailThresh;
  context.chromaMode = static_cast<std::uint8_t>(chromaSwitch & 0xFF);
  bool failed = false;
  try {
    deblockInit(&context);
    // The stages depend on each other in this order, and the first non-zero result stops the
    // chain.
    failed = deblockReorg(rgb, width, height, &context) != 0 || deblockImage(&context) != 0 ||
             deblockUnReorg(rgb, &context) != 0;
  } catch (...) {
    failed = true;
  }
  // Reached on success, on an error code and after an exception alike, which is why the catch only
  // sets a flag and the throw comes last.
  deblockRelease(&context);
  if (failed)
    throw ImaError(3, "JPEG Deblock failed in its internal toolkit.", ima_jpeg_deblock_op::kImaJpegDeblockOpFile,
                   __LINE__);
}
