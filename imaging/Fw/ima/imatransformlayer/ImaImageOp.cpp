/*
 * Supplies the shared steps around a kernel's outputInfo and genRect. prepare stores the
 * description and its result, and the acceptance checks, checkOutputBuffer and computeOutput all
 * rest on that stored answer. Refusals by checkOutputBuffer are left in the status member, while
 * computeOutput throws.
 */
#include "ImaImageOp.h"

#include <algorithm>
#include <string>

#include "Ima2DImage.h"
#include "ImaCoreMisc.h"
#include "ImaError.h"

namespace ima_image_op {

const char *const kImaImageOpFile = "ImaImageOp";

}  // namespace ima_image_op

using ima_image_op::kImaImageOpFile;

ImaImageOp::ImaImageOp() = default;

ImaImageOp::~ImaImageOp() = default;

// Only the first call's n reaches outputInfo; later calls return the stored result whatever they
// pass. The filled flag is set after outputInfo returns, so if that throws, the next call
// evaluates again.
bool ImaImageOp::prepare(int n) {
  if (!description.filled) {
    descriptionResult = outputInfo(description, n);
    description.filled = true;
    status = description.status;
  }
  return descriptionResult;
}

void ImaImageOp::getTile(ImaTile &tile, int n) {
  if (tile.testFlags(ImaRenderedItem::computed)) return;
  genRect(tile, n);
  // Marked only after genRect returns, so a tile whose computation threw still counts as not
  // computed.
  tile.setComputed(true);
}

bool ImaImageOp::getOutputInfo(ImaOutputInfo &info, int n) {
  prepare(n);
  // Copied even when the result is false, because callers read the reason from info.status.
  info = description;
  return descriptionResult;
}

bool ImaImageOp::checkOutputBuffer(const ImaRectBuffer *buffer, int n) {
  ImaOutputInfo info;
  if (!getOutputInfo(info, n)) {
    // A kernel may fail without setting a code. Code 123 then stands in, so a refusal never leaves
    // a status of 0.
    if (info.status.getCode() != 0)
      status = info.status;
    else
      status = ImaError(123, "Input is invalid for an unknown reason", kImaImageOpFile, __LINE__);
    return false;
  }
  if (buffer == nullptr) return true;
  const ConstDroskSmartPtr<ImaDataOrg> &org = buffer->getDataOrg();
  if (org.isNull() || org->getDataType() != info.getDataType()) {
    status = ImaError(119, "Output buffer has invalid precision for Op", kImaImageOpFile, __LINE__);
    return false;
  }
  if (org->numBands != info.numBands()) {
    status = ImaError(119, "Output buffer has wrong number of bands for Op", kImaImageOpFile, __LINE__);
    return false;
  }
  return true;
}

bool ImaImageOp::acceptsDataOrg(const ImaDataOrg &org, int n) {
  if (!prepare(n)) return descriptionResult;
  // A size of 0 by 0 passes this test as no particular tile size. For a 512 by 256 output, tiles
  // of 128 by 128 are refused, while 512 by 256 goes on to the description's own check.
  if (producesWholeImageOnly() && !(org.width == 0 && org.height == 0) &&
      (org.width != description.width || org.height != description.height))
    return false;
  return description.accepts(org);
}

bool ImaImageOp::acceptsBuffer(const ImaRectBuffer &buffer, int n) {
  return !buffer.getDataOrg().isNull() && acceptsDataOrg(*buffer.getDataOrg(), n);
}

DroskSmartPtr<ImaRectBuffer> ImaImageOp::computeOutput() {
  ImaOutputInfo info;
  if (!getOutputInfo(info, 0)) {
    status = info.status;
    if (status.getCode() == 0)
      status = ImaError(
          203, std::string("Bad status reported by ") + ImaCoreMisc::className(typeid(*this)) + " with no reason given",
          kImaImageOpFile, __LINE__);
    throw DroskError(*getStatus(0));
  }
  ConstDroskSmartPtr<ImaDataOrg> org = info.getDataOrg();
  // The organisation is enlarged until one tile covers the output, and a larger side is kept. An
  // output of 300 by 200 with tiles of 512 by 128 gets 512 by 200.
  if (org->width < info.width || org->height < info.height)
    org = org->withSize(std::max(org->width, info.width), std::max(org->height, info.height));
  org = org->withOrigin(0, 0);
  const DroskSmartPtr<ImaRectBuffer> buffer(new ImaRectBuffer(org.get(), ImaRect(0, 0, info.width, info.height)));
  buffer->setFullImageSize(info.width, info.height);
  genRect(*buffer, 0);
  return buffer;
}

bool ImaImageOp::fillOutputInfoFromImage(ImaOutputInfo &info, const Ima2DImage *image) {
  if (image == nullptr || image->dataOrg().isNull()) {
    info.setError(ImaError(3, "The op does not refer to any Ima2DImage", kImaImageOpFile, __LINE__));
    return false;
  }
  info.dataOrg = image->dataOrg();
  // The size comes from the image's rectangle and not from its organisation, whose width and
  // height are those of a tile.
  info.setSize(image->imageRect().width, image->imageRect().height);
  return true;
}
