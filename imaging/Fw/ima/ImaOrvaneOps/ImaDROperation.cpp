/*
 * Holds what the defect-removal operations do outside the kernel: the text form of "rects", the
 * connection points and attributes, the checks on the input, and the conversion of boxes to
 * pixels. setupTransform has to succeed first, since it derives the bitDepth that the kernels are
 * later given. When a kernel is made without a connected "inparams", pixelRects turns the boxes
 * into regions at the size of the image at hand.
 */
#include "ImaDROperation.h"

#include <cmath>
#include <istream>
#include <memory>
#include <ostream>

#include "ImaColorSpace.h"
#include "ImaColorSpaceFamily.h"
#include "ImaError.h"
#include "ImaImageInputCP.h"
#include "ImaImageOutputCP.h"
#include "ImaSimpleDataOrg.h"
#include "ImaUnits.h"
#include "ImaXyCoordSpace.h"
#include "declareAttribute.h"
#include "getAttributeValue.h"

namespace ima_d_r_operation {

const char *const kImaDROperationFile = "ImaDROperation";

std::int32_t rounded(double value) {
  // The cast cuts toward zero, so the half takes the sign of the value: 2.5 gives 3, -2.5 gives -3
  // and -2.4 gives -2.
  return static_cast<std::int32_t>(value >= 0 ? value + 0.5 : value - 0.5);
}

}  // namespace ima_d_r_operation

void writeAttributeValue(std::ostream &stream, const ImaDRrects &value) {
  stream << "[";
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (i != 0) stream << ";";
    // A null box keeps its place in the text; pixelRects leaves it out later.
    if (value[i].isNull())
      stream << "NULL";
    else
      stream << *value[i];
  }
  stream << "]";
}

void readAttributeValue(std::istream &stream, ImaDRrects &value) {
  // Boxes are gathered here and swapped in at the closing bracket, so on malformed text the
  // caller's value stays as it was and the stream is left failed.
  ImaDRrects read;
  char c = 0;
  if (!(stream >> c) || c != '[') {
    stream.setstate(std::ios::failbit);
    return;
  }
  if (stream.peek() == ']') {
    stream.get();
    value.swap(read);
    return;
  }
  for (;;) {
    DroskSmartPtr<ImaXyBox> box;
    stream >> box;
    if (!stream) return;
    read.push_back(box);
    if (!(stream >> c)) return;
    if (c == ']') break;
    if (c != ';') {
      stream.setstate(std::ios::failbit);
      return;
    }
  }
  value.swap(read);
}

ImaDROperation::ImaDROperation(const DroskSmartPtr<ImaTransform> &source) : ImaOperation("in", "out") {
  addInputCP(DroskSmartPtr<ImaInputConnectionPoint>(new ImaSimpleInputCP<ImaDRparamsList>("inparams")));
  addOutputCP(DroskSmartPtr<ImaOutputConnectionPoint>(new ImaSimpleOutputCP<ImaDRparamsList>("outparams")));
  declareAttribute<ImaDRrects>("rects", ImaDRrects(), this);
  declareAttribute<bool>("restrictedColor", true, this);
  if (!source.isNull()) setPrimaryInput(source, 0);
}

// The virtual bases are named because the most derived class has to construct them. The reference
// count starts afresh, and paramsLock is not shared with the other operation.
ImaDROperation::ImaDROperation(const ImaDROperation &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaOperation(other), bitDepth(other.bitDepth) {}

ImaDROperation::~ImaDROperation() = default;

// Null when the point is not of the expected type; the callers ask paramsConnected before they use
// the result.
ImaSimpleInputCP<ImaDRparamsList> *ImaDROperation::paramsInput() const {
  return dynamic_cast<ImaSimpleInputCP<ImaDRparamsList> *>(getInputCP(findInputIndex("inparams")));
}

// Decides between the two ways of working: adopt a finished detection, or detect on the input.
bool ImaDROperation::paramsConnected() const {
  ImaSimpleInputCP<ImaDRparamsList> *input = paramsInput();
  return input != nullptr && input->getConnectedOutput(true) != nullptr;
}

void ImaDROperation::setupTransform() {
  using ima_d_r_operation::kImaDROperationFile;
  ImaOperation::setupTransform();
  // Each failed check records its status and returns, so the first failure is the one reported.
  if (!hasGoodStatus()) return;
  if (paramsConnected() && !paramsInput()->isStatusGood()) {
    DroskError error;
    paramsInput()->getStatusError(error);
    setStatus(error);
    return;
  }
  ImaImageInputCP *in = getPrimaryImageInput();
  const ImaDataType type = in->commonPrecision();
  if (type != ImaDataType::UnsignedChar && type != ImaDataType::Short) {
    setStatus(ImaError(50, "InputCP can't provide unsigned char image data. ImaDateRemovalOperation::setupTransform()",
                       kImaDROperationFile, __LINE__));
    return;
  }
  const ConstDroskSmartPtr<ImaColorSpace> colors = in->getColorSpace();
  std::int64_t maximum = colors.isNull() ? 0 : static_cast<std::int64_t>(colors->maxValue);
  std::int32_t bits = 0;
  // Counts the bits needed for the largest code value: 255 takes 8 rounds and 4095 takes 12, while
  // 4096 takes 13 and is refused. Without a colour space the maximum is 0, which gives 0 bits and
  // is refused too.
  while (maximum > 0) {
    maximum >>= 1;
    ++bits;
  }
  if (bits == 0 || bits > 12) {
    setStatus(ImaError(600, "DR library operation only supports 8-12 bit data", kImaDROperationFile, __LINE__));
    return;
  }
  bitDepth = bits;
  if (getAttributeValue<bool>(this, "restrictedColor") &&
      dynamic_cast<const ImaRVDRGBColorSpace *>(colors.get()) == nullptr &&
      dynamic_cast<const ImaRVDYCCColorSpace *>(colors.get()) == nullptr) {
    setStatus(ImaError(600,
                       "A DR library transform must either be set for unrestricted color, or have an input color "
                       "space of ImaRVDRGBColorSpace or ImaRVDYCCColorSpace",
                       kImaDROperationFile, __LINE__));
    return;
  }
  ImaImageOutputCP *out = getPrimaryImageOutput();
  const ConstDroskSmartPtr<ImaDataOrg> org = out->getDefaultDataOrg();
  // An output whose default organisation is of another kind keeps it.
  if (const auto *simple = dynamic_cast<const ImaSimpleDataOrg *>(org.get()); simple != nullptr)
    out->setDataOrg(simple->simpleWithLayout(PixelInterleaved)->withSize(0, 0));
}

void ImaDROperation::addRect(std::int32_t unit, double x, double y, double width, double height) {
  auto *rects = findSimpleAttribute<ImaDRrects>(this, "rects");
  // Works on a copy and sets the whole list back, so the change goes through the attribute's
  // setValue.
  ImaDRrects boxes = rects->getValue();
  boxes.push_back(ConstDroskSmartPtr<ImaXyBox>(new ImaXyBox(ImaValueRange(ImaValue(x, unit), ImaValue(width, unit)),
                                                            ImaValueRange(ImaValue(y, unit), ImaValue(height, unit)))));
  rects->setValue(boxes);
}

std::vector<ImaRect> ImaDROperation::pixelRects(std::uint32_t width, std::uint32_t height) {
  using ima_d_r_operation::rounded;
  std::vector<ImaRect> result;
  const ImaDRrects &boxes = getAttributeValue<ImaDRrects>(this, "rects");
  if (boxes.empty()) return result;
  const ConstDroskSmartPtr<ImaXyCoordSpace> inputSpace = getPrimaryImageInput()->getCoordSpace();
  // Choosing a resolution changes the space, so this is done on a private clone and the input's
  // own space stays untouched.
  const std::unique_ptr<ImaXyCoordSpace> space(inputSpace->cloneXy());
  // Ties the boxes to the requested size, so the same boxes cover the same part of the picture at
  // each resolution.
  space->selectResolutionByPixels(width, height);
  for (const ConstDroskSmartPtr<ImaXyBox> &box : boxes) {
    if (box.isNull()) continue;
    // Start and length are rounded separately: a start of 10.4 and a width of 5.4 give 10 and 5,
    // pixels 10 to 14. A width of 0.4 becomes 0, and the kernel then drops that region.
    const ImaValueRange x = space->horizontalRangeToPixels(box->getRange(0), IMA_UNIT_PIXEL, false);
    const ImaValueRange y = space->verticalRangeToPixels(box->getRange(1), IMA_UNIT_PIXEL, false);
    result.emplace_back(rounded(x.getMin().number), rounded(y.getMin().number), rounded(x.getWidth().number),
                        rounded(y.getWidth().number));
  }
  return result;
}

// Taken from the output's colour space; without one the answer is 0.
std::int32_t ImaDROperation::colourEncoding() {
  const ConstDroskSmartPtr<ImaColorSpace> colors = getPrimaryImageOutput()->getColorSpace();
  return !colors.isNull() && colors->isYCCLike() ? 1 : 0;
}
