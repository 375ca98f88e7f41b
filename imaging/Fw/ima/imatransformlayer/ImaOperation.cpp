/*
 * Keeps the primary points of an image operation and gives it a default set-up. The primaries are
 * plain pointers into the point lists of the transform base, so construction, copying, replacement
 * and removal all keep them pointing at points this operation owns. Set-up first brings the inputs
 * up to date, then copies the attributes of the image reaching the primary input to the image
 * outputs. Misuse of points is thrown as ImaError, while missing or bad inputs and type mismatches
 * are mostly recorded as the transform's status, which callers have to look at.
 */
#include "ImaOperation.h"

#include <string>

#include "ImaColorSpace.h"
#include "ImaError.h"
#include "ImaImageInputCP.h"
#include "ImaImageOutputCP.h"
#include "ImaXyRegion.h"

namespace ima_operation {

const char *const kImaOperationFile = "ImaOperation";

std::string named(const ImaTransform &transform) { return transform.label + "(" + transform.className() + ")"; }

// The text of a data-type check: "<Kind> data type (<found>) ...".
std::string typeText(const char *kind, const ImaDataType &found) {
  return std::string(kind) + " data type (" + found.name() + ")";
}

}  // namespace ima_operation

// The smart pointer hands each new point over to the transform's list, and only a plain pointer is
// kept here. The static casts rely on addInputCP and addOutputCP returning the point they were
// given.
ImaOperation::ImaOperation(const char *inputName, const char *outputName) {
  if (inputName != nullptr) {
    auto *input = static_cast<ImaImageInputCP *>(
        addInputCP(DroskSmartPtr<ImaInputConnectionPoint>(new ImaImageInputCP(inputName))));
    primaryInput = input;
    primaryImageInput = input;
  }
  if (outputName != nullptr) {
    auto *output = static_cast<ImaImageOutputCP *>(
        addOutputCP(DroskSmartPtr<ImaOutputConnectionPoint>(new ImaImageOutputCP(outputName))));
    primaryOutput = output;
    primaryImageOutput = output;
  }
}

// ImaTransform is a virtual base, so the most derived class constructs it, and the
// ImaTransform(other) written here is ignored when this is a base part. A derived copy constructor
// must therefore name ImaTransform(other) itself, which requireCopyConstructed checks before the
// points are looked up. The reference count starts afresh.
ImaOperation::ImaOperation(const ImaOperation &other) : DroskRefCount<DroskMutex>(), ImaTransform(other) {
  requireCopyConstructed();
  if (other.primaryInput != nullptr) {
    // The source's pointer leads to the source's own point, so the matching point of the copy is
    // found by name.
    primaryInput = getInputCP(findInputIndex(other.primaryInput->name));
    // The cast may give null, because setPrimaryIO also accepts primaries that are compatible with
    // image points without being of the image class.
    primaryImageInput = dynamic_cast<ImaImageInputCP *>(primaryInput);
  }
  if (other.primaryOutput != nullptr) {
    primaryOutput = getOutputCP(findOutputIndex(other.primaryOutput->name));
    primaryImageOutput = dynamic_cast<ImaImageOutputCP *>(primaryOutput);
  }
}

ImaOperation::~ImaOperation() = default;

void ImaOperation::setPrimaryIO(ImaInputConnectionPoint *in, ImaOutputConnectionPoint *out) {
  using ima_operation::kImaOperationFile;
  const std::string start = "ImaOperation::setPrimaryIO( ) was passed an ";
  if (in != nullptr) {
    // A point of another class passes if it would connect to an image output; the temporary probe
    // exists only to ask that question.
    if (dynamic_cast<ImaImageInputCP *>(in) == nullptr) {
      const DroskSmartPtr<ImaImageOutputCP> probe(new ImaImageOutputCP("probe"));
      if (!in->isCompatible(probe.get()))
        throw ImaError(50, start + "input connection point which is not compatible with image connection points",
                       kImaOperationFile, __LINE__);
    }
    if (in->owner != this)
      throw ImaError(68, start + "input connection point which is not owned by the operation", kImaOperationFile,
                     __LINE__);
  }
  if (out != nullptr) {
    // Compatibility is asked of the input side, so here the probe is an input and the candidate
    // output is the argument.
    if (dynamic_cast<ImaImageOutputCP *>(out) == nullptr) {
      const DroskSmartPtr<ImaImageInputCP> probe(new ImaImageInputCP("probe"));
      if (!probe->isCompatible(out))
        throw ImaError(50, start + "output connection point which is not compatible with image connection points",
                       kImaOperationFile, __LINE__);
    }
    if (out->owner != this)
      throw ImaError(68, start + "output connection point which is not owned by the operation", kImaOperationFile,
                     __LINE__);
  }
  // Nothing is assigned until both points have passed, so a throw leaves the old pair whole. The
  // image pointers are derived from the same arguments and must change together with them; they
  // become null for a compatible point of a non-image class.
  primaryInput = in;
  primaryOutput = out;
  primaryImageInput = dynamic_cast<ImaImageInputCP *>(in);
  primaryImageOutput = dynamic_cast<ImaImageOutputCP *>(out);
}

ImaOutputConnectionPoint *ImaOperation::connectPrimaryInput(ImaOutputConnectionPoint *source) {
  if (primaryInput == nullptr)
    throw ImaError(70, "There is no primary input on operation " + ima_operation::named(*this),
                   ima_operation::kImaOperationFile, __LINE__);
  return primaryInput->connect(source);
}

ImaOutputConnectionPoint *ImaOperation::setPrimaryInput(const DroskSmartPtr<ImaTransform> &source,
                                                        std::int32_t outputIndex) {
  // A null source is passed on as a null output point, so it still needs a primary input on this
  // operation and raises ImaError 70 without one.
  if (source.isNull()) return connectPrimaryInput(nullptr);
  return connectPrimaryInput(source->getOutputCP(outputIndex));
}

ImaOutputConnectionPoint *ImaOperation::setPrimaryInput(const DroskSmartPtr<ImaOperation> &source) {
  // A source operation that has no primary output is treated just like a null source.
  return connectPrimaryInput(source.isNull() ? nullptr : source->primaryOutput);
}

// The primary is held uncounted, so removing its point could leave primaryInput and
// primaryImageInput dangling. To remove it, first make another point, or null, the primary through
// setPrimaryIO. A null argument goes on to the base class.
void ImaOperation::removeInputConnectionPoint(ImaInputConnectionPoint *cp) {
  if (cp != nullptr && cp == primaryInput)
    throw ImaError(69,
                   "It is illegal to remove the primary input connection point:  input CP " + cp->name +
                       " of operation " + label + " (" + className() + ")",
                   ima_operation::kImaOperationFile, __LINE__);
  ImaTransform::removeInputConnectionPoint(cp);
}

void ImaOperation::removeOutputConnectionPoint(ImaOutputConnectionPoint *cp) {
  if (cp != nullptr && cp == primaryOutput)
    throw ImaError(69,
                   "It is illegal to remove the primary output connection point:  output CP " + cp->name +
                       " of operation " + label + " (" + className() + ")",
                   ima_operation::kImaOperationFile, __LINE__);
  ImaTransform::removeOutputConnectionPoint(cp);
}

namespace ima_operation {

// Image point index of the transform, or the primary one for -1; ImaError
// 3 naming the kind ("Input", "Output") for any other point.
template <class Image, class Points>
Image &imagePoint(const ImaTransform &transform, std::int32_t index, Image *primary, std::size_t count,
                  Points points, const char *kind, const char *what) {
  // Stays null when the primary is null, the index is out of range or the point is not an image
  // point, so one check below covers all three. With two points, index 1 is looked up, while 2 and
  // -2 raise ImaError 3. The range is tested before points is called, so the lookup gets only
  // valid indices.
  Image *found = nullptr;
  if (index == -1)
    found = primary;
  else if (index >= 0 && static_cast<std::size_t>(index) < count)
    found = dynamic_cast<Image *>(points(index));
  if (found == nullptr)
    throw ImaError(3,
                   std::string(kind) + " " + std::to_string(index) + " of transform " + transform.className() +
                       " is not an image " + what,
                   kImaOperationFile, __LINE__);
  return *found;
}

}  // namespace ima_operation

ImaImageInputCP &ImaOperation::imageInput(std::int32_t index) {
  return ima_operation::imagePoint(*this, index, primaryImageInput, inputCount(),
                                   [this](std::int32_t i) { return getInputCP(i); }, "Input", "input");
}

ImaImageOutputCP &ImaOperation::imageOutput(std::int32_t index) {
  return ima_operation::imagePoint(*this, index, primaryImageOutput, outputCount(),
                                   [this](std::int32_t o) { return getOutputCP(o); }, "Output", "output");
}

namespace ima_operation {

// Equal types answer true; otherwise the mismatch becomes the status.
bool sameType(ImaOperation &operation, const char *kind, const ImaDataType &found, const ImaDataType &expected) {
  // The status is touched only on a mismatch; a match does not clear an error set earlier.
  if (found == expected) return true;
  operation.setStatus(ImaError(603,
                               typeText(kind, found) + " does not match the template data type (" + expected.name() +
                                   ") in " + operation.label + "(" + operation.className() + ")",
                               kImaOperationFile, __LINE__));
  return false;
}

// As in sameType, a failure is recorded and not thrown, so the caller has to test the result
// before it dispatches on the type.
bool switchable(ImaOperation &operation, const char *kind, const ImaDataType &found) {
  if (found.isTypeSwitchSupported()) return true;
  operation.setStatus(ImaError(
      603, typeText(kind, found) + " is not a run-time supported (typeswitch) type: transform " + named(operation),
      kImaOperationFile, __LINE__));
  return false;
}

}  // namespace ima_operation

bool ImaOperation::checkInputDataType(const ImaDataType &expected, std::int32_t index) {
  return ima_operation::sameType(*this, "Input", imageInput(index).commonPrecision(), expected);
}

bool ImaOperation::checkInputTypeSwitchable(std::int32_t index) {
  return ima_operation::switchable(*this, "Input", imageInput(index).commonPrecision());
}

bool ImaOperation::checkOutputDataType(const ImaDataType &expected, std::int32_t index) {
  return ima_operation::sameType(*this, "Output", imageOutput(index).commonPrecision(), expected);
}

bool ImaOperation::checkOutputTypeSwitchable(std::int32_t index) {
  return ima_operation::switchable(*this, "Output", imageOutput(index).commonPrecision());
}

// The results of the first loop are dropped on purpose: it runs for its effect upstream, and only
// the primary input's status decides below. An override that needs its other inputs good must test
// them itself, as ImaPointOperation does. Both loops count an unsigned index down, testing before
// the decrement, so they end properly at zero and do nothing for an empty list.
void ImaOperation::setupTransform() {
  using namespace ima_operation;
  // Asking every input sets the transforms upstream up first.
  for (std::size_t i = inputCount(); i-- > 0;) getInputCP(static_cast<std::int32_t>(i))->isStatusGood();
  if (primaryInput == nullptr) {
    setStatus(ImaError(70, "There is no primary input on which to base output attributes for operation " + named(*this),
                       kImaOperationFile, __LINE__));
    return;
  }
  if (!primaryInput->isStatusGood()) {
    // The input's own error is taken and extended, so the first cause stays in the message while
    // each transform along the chain adds its line.
    DroskError error;
    primaryInput->getStatusError(error);
    // The line break comes with the appending.
    error.appendMessage("Transform " + named(*this) + " has invalid inputs");
    setStatus(error);
    return;
  }
  for (std::size_t o = outputCount(); o-- > 0;) {
    ImaOutputConnectionPoint *output = getOutputCP(static_cast<std::int32_t>(o));
    if (output != primaryOutput) output->setStatusOK(false);
    auto *image = dynamic_cast<ImaImageOutputCP *>(output);
    if (image == nullptr) continue;
    // The source may lie behind further connections. It is looked up only when there is an image
    // output to describe, so an operation without image outputs does not need an image upstream.
    auto *source = primaryInput->getConnectedImageOutput(true);
    if (source == nullptr)
      throw ImaError(3,
                     "default implementation of ImaOperation::setupTransform requires that primary input be directly "
                     "or indirectly connected to an ImaImageOutputCP",
                     kImaOperationFile, __LINE__);
    // Each image output gets its own clone of the space, so a later change to one output's space
    // does not reach the source or the other outputs. A null space is passed on as null.
    const ConstDroskSmartPtr<ImaXyCoordSpace> space = source->getCoordSpace();
    image->setAttributes(true, space.isNull() ? space : ConstDroskSmartPtr<ImaXyCoordSpace>(space->cloneXy()),
                         source->getColorSpace(), source->getDefaultDataOrg());
  }
  // Reached only when every image output has been described; the early returns above leave their
  // error as the status.
  clearStatus();
}

DroskSmartPtr<ImaXyRegion> ImaOperation::mapRegionToInput(const DroskSmartPtr<ImaXyRegion> &region,
                                                          ImaImageInputCP *input, std::int32_t width,
                                                          std::int32_t height, const ImaRect &box) {
  if (region.isNull() || input == nullptr)
    throw ImaError(4, "NULL argument passed to ImaOperation::mapRegionToInput", ima_operation::kImaOperationFile,
                   __LINE__);
  // Works on a clone, so the caller's region keeps its space and rectangle. The order matters: the
  // input's space comes first, then the pixel grid within it, and last the box, which is counted
  // in pixels of that grid. With width 512, height 256 and box (0,0)64x64, the result covers the
  // first 64 by 64 pixels of a 512 by 256 grid.
  const DroskSmartPtr<ImaXyRegion> copy = region->cloneXy();
  copy->setCoordSpace(input->getCoordSpace());
  copy->toPixels(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
  copy->setPixelRect(box);
  return copy;
}
