#include "ImaTransform.h"

#include <memory>
#include <algorithm>
#include <type_traits>

#include "DroskPlatform.h"
#include "ImaCoreMisc.h"
#include "ImaError.h"
#include "ImaGraphIterator.h"
#include "ImaImageOutputCP.h"
#include "ImaXyCoordSpace.h"
#include "ImaInputConnectionPoint.h"
#include "ImaOutputConnectionPoint.h"
#include "ImaRenderContext.h"
#include "ImaRenderLocalStorage.h"
#include "ImaStreamData.h"
#include "ImaTransformAggregate.h"
#include "imaHexDigits.h"

namespace ima_transform {

const char *const kImaTransformFile = "ImaTransform";

std::string named(const ImaTransform &transform) {
  return transform.label + "(" + transform.className() + ")";
}

// Finds a point on a list by pointer.
template <class Point, class List>
std::int32_t indexOf(const List &list, const Point *cp) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == cp) return static_cast<std::int32_t>(i);
  return -1;
}

template <class List>
std::int32_t indexOfName(const List &list, const std::string &name) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i]->name == name) return static_cast<std::int32_t>(i);
  return -1;
}

// "... of transform <label>(<class>)" or "... which does not belong to a
// transform", as the not-on-the-list messages describe a foreign point.
std::string foreignOwner(const ImaConnectionPoint &cp, const std::string &ownedForm, const std::string &orphanForm) {
  return cp.owner == nullptr ? orphanForm : ownedForm + named(*cp.owner);
}

// A member's change reaches the aggregate around it, unless that one is
// going away.
void tellAggregate(ImaTransform &member) {
  auto *aggregate = dynamic_cast<ImaTransformAggregate *>(member.aggregate);
  if (aggregate != nullptr && !aggregate->isBeingDestroyed()) aggregate->memberChanged(&member);
}

}  // namespace ima_transform

ImaTransform::ImaTransform() : label(imaHexDigits(reinterpret_cast<std::uintptr_t>(this), 8)) {}

ImaTransform::ImaTransform(const ImaTransform &other)
    : DroskRefCount<DroskMutex>(),
      ImaAttributeBased(other),
      metadataModeOverride(other.metadataModeOverride),
      metadataModeOverrideSet(other.metadataModeOverrideSet),
      label(other.label),
      madeByCopy(true) {
  for (const DroskSmartPtr<ImaInputConnectionPoint> &input : other.inputs)
    addConnectionPoint(input->cloneWithName(input->name));
  for (const DroskSmartPtr<ImaOutputConnectionPoint> &output : other.outputs) {
    ImaOutputConnectionPoint *copy = addConnectionPoint(output->cloneWithName(output->name));
    if (copy->caching != output->caching) {
      copy->caching = output->caching;
      if (copy->streamData != nullptr) copy->streamData->setCaching(output->caching);
    }
  }
}

ImaTransform::~ImaTransform() {
  renderStorage.release();
  // Points that somebody else still holds must not reach this transform.
  for (const DroskSmartPtr<ImaOutputConnectionPoint> &output : outputs) output->owner = nullptr;
  for (const DroskSmartPtr<ImaInputConnectionPoint> &input : inputs) input->owner = nullptr;
  outputs.clear();
  inputs.clear();
  outputNames.clear();
  inputNames.clear();
  auxiliary.release();
}

std::int32_t ImaTransform::maxInputs() const { return static_cast<std::int32_t>(inputs.size()); }

std::int32_t ImaTransform::maxOutputs() const { return static_cast<std::int32_t>(outputs.size()); }

const char *ImaTransform::className() const { return ImaCoreMisc::className(typeid(*this)); }

bool ImaTransform::dependsOnInput(std::int32_t, std::int32_t) const { return true; }

void ImaTransform::prepareInputsForItem(const DroskSmartPtr<ImaRenderedItem> &item,
                                        ImaSmartRenderedItemVector &dependencies, ImaRenderedItem *) {
  prepareInputsForItem(item, dependencies);
}

void ImaTransform::computeData(ImaRenderedItem *, ImaRenderedItem *) {
  throw ImaError(3, "Should not be calling ImaTransform::computeData", ima_transform::kImaTransformFile, __LINE__);
}

void ImaTransform::threadStarting(std::uint32_t, bool, ThreadList &) {}

void ImaTransform::threadHook(std::uint32_t, bool) {}

void ImaTransform::threadFinished(std::uint32_t, bool) {}

void ImaTransform::setLabel(const std::string &newLabel) {
  using namespace ima_transform;
  const std::string start = std::string("An illegal label was provided to a ") + className() + " transform.  ";
  if (newLabel.size() > 255)
    throw ImaError(13, start + "A transform label cannot contain more than 255 characters.", kImaTransformFile,
                   __LINE__);
  if (newLabel.find('"') != std::string::npos)
    throw ImaError(13, start + "A transform label cannot contain double-quotes.", kImaTransformFile, __LINE__);
  label = newLabel;
}

void ImaTransform::requireCopyConstructed() const {
  if (!madeByCopy)
    throw ImaError(117,
                   "The ImaTransform derivative's copy constructor did not initialize it's ImaTransform part via the "
                   "ImaTransform copy constructor.",
                   ima_transform::kImaTransformFile, __LINE__);
}

ImaInputConnectionPoint *ImaTransform::getInputCP(std::int32_t index) const {
  if (static_cast<std::uint32_t>(index) >= inputs.size())
    throw ImaError(51,
                   "Transform " + label + " does not have an input CP with index " + std::to_string(index) +
                       "; there are only " + std::to_string(inputs.size()) + " connection points",
                   ima_transform::kImaTransformFile, __LINE__);
  return inputs[index].get();
}

ImaOutputConnectionPoint *ImaTransform::getOutputCP(std::int32_t index) const {
  if (static_cast<std::uint32_t>(index) >= outputs.size())
    throw ImaError(51,
                   "Transform " + label + " does not have an output CP with index " + std::to_string(index) +
                       "; there are only " + std::to_string(outputs.size()) + " connection points",
                   ima_transform::kImaTransformFile, __LINE__);
  return outputs[index].get();
}

bool ImaTransform::hasInputNamed(const std::string &name) const { return inputNames.count(name) != 0; }

bool ImaTransform::hasOutputNamed(const std::string &name) const { return outputNames.count(name) != 0; }

std::int32_t ImaTransform::findInputIndex(const std::string &name) const {
  using namespace ima_transform;
  const std::int32_t index = indexOfName(inputs, name);
  if (index < 0)
    throw ImaError(52,
                   "The argument (string value: " + name +
                       ") of ImaTransform::findInputIndex is not an input connection point of transform " +
                       named(*this),
                   kImaTransformFile, __LINE__);
  return index;
}

std::int32_t ImaTransform::findInputIndex(const ImaInputConnectionPoint *cp) const {
  using namespace ima_transform;
  const std::int32_t index = cp == nullptr ? -1 : indexOf(inputs, cp);
  if (index >= 0) return index;
  const std::string start = "The argument of ImaTransform::findInputIndex (called on transform " + named(*this) + ") ";
  if (cp == nullptr) throw ImaError(53, start + "is a NULL pointer", kImaTransformFile, __LINE__);
  throw ImaError(53,
                 start + "does not belong to the transform; it is a pointer to input CP " + cp->name +
                     foreignOwner(*cp, " of transform ", " which does not belong to a transform"),
                 kImaTransformFile, __LINE__);
}

std::int32_t ImaTransform::findOutputIndex(const std::string &name) const {
  using namespace ima_transform;
  const std::int32_t index = indexOfName(outputs, name);
  if (index < 0)
    throw ImaError(52,
                   "String " + name +
                       " (the argument of findOutputIndex) is not the name of an output connection point for "
                       "transform " +
                       named(*this),
                   kImaTransformFile, __LINE__);
  return index;
}

std::int32_t ImaTransform::findOutputIndex(const ImaOutputConnectionPoint *cp) const {
  using namespace ima_transform;
  const std::int32_t index = cp == nullptr ? -1 : indexOf(outputs, cp);
  if (index >= 0) return index;
  const std::string start = "The argument of findOutputIndex, called against transform " + named(*this) + " ";
  if (cp == nullptr) throw ImaError(108, start + "is a NULL pointer", kImaTransformFile, __LINE__);
  throw ImaError(108,
                 start + "actually is connection point " + cp->name +
                     foreignOwner(*cp, " of transform ", " which does not belong to a transform"),
                 kImaTransformFile, __LINE__);
}

// The two lists take points by the same rules; they differ in the kind's
// word, the codes of two refusals and the role the point gets.
template <class Point>
Point *ImaTransform::addPoint(std::vector<DroskSmartPtr<Point>> &list, const DroskSmartPtr<Point> &cp) {
  using namespace ima_transform;
  constexpr bool input = std::is_same_v<Point, ImaInputConnectionPoint>;
  const std::string kind = input ? "input" : "output";
  if (cp.isNull())
    throw ImaError(4, "NULL connection point pointer passed to transform " + label, kImaTransformFile, __LINE__);
  if (isRendering())
    throw ImaError(input ? 110 : 109,
                   "Cannot add an " + kind + " connection point to transform " + named(*this) +
                       " because it is rendering (call of addConnectionPoint with CP named " + cp->name + ")",
                   kImaTransformFile, __LINE__);
  if (cp->owner != nullptr)
    throw ImaError(input ? 111 : 112,
                   "Cannot add an " + kind + " connection point (via ImaTransform::addConnectionPoint) to transform " +
                       named(*this) + " because the connection point (named " + cp->name +
                       ") already belongs to transform " + named(*cp->owner),
                   kImaTransformFile, __LINE__);
  std::unordered_set<std::string> &names = input ? inputNames : outputNames;
  if (names.count(cp->name) != 0)
    throw ImaError(52,
                   "Cannot add " + kind + " connection point named " + cp->name + " to transform " + label +
                       " -- connection point name is already in use by this transform",
                   kImaTransformFile, __LINE__);
  names.insert(cp->name);
  list.push_back(cp);
  cp->owner = this;
  cp->isInput = input;
  return cp.get();
}

ImaInputConnectionPoint *ImaTransform::addConnectionPoint(const DroskSmartPtr<ImaInputConnectionPoint> &cp) {
  return addPoint(inputs, cp);
}

ImaOutputConnectionPoint *ImaTransform::addConnectionPoint(const DroskSmartPtr<ImaOutputConnectionPoint> &cp) {
  return addPoint(outputs, cp);
}

template <class Point>
void ImaTransform::removePoint(std::vector<DroskSmartPtr<Point>> &list, Point *cp) {
  using namespace ima_transform;
  constexpr bool input = std::is_same_v<Point, ImaInputConnectionPoint>;
  const std::string kind = input ? "input" : "output";
  const std::int32_t index = cp == nullptr ? -1 : indexOf(list, cp);
  if (index < 0) {
    const std::string start = std::string("In a call of ImaTransform::remove") + (input ? "Input" : "Output") +
                              "ConnectionPoint for transform " + named(*this) + " the " + kind + " connection point ";
    if (cp == nullptr) throw ImaError(input ? 113 : 115, start + "is NULL", kImaTransformFile, __LINE__);
    throw ImaError(input ? 113 : 115,
                   start + "(named " + cp->name + ") is not on the transforms " + kind + " CP list; " +
                       foreignOwner(*cp, "the " + kind + " CP claims to belong to transform ",
                                    "the " + kind + " CP has no owning transform"),
                   kImaTransformFile, __LINE__);
  }
  DroskSmartPtr<Point> removed = list[index];
  // The list's reference and this one: anything more is somebody else's.
  if (removed->refCount() > 2)
    drosk_platform::writeStandardOutputLine((input ? "Input" : "Output") +
                                            std::string(" connection point being removed will be dangling"));
  list.erase(list.begin() + index);
  (input ? inputNames : outputNames).erase(removed->name);
  removed->owner = nullptr;
}

void ImaTransform::removeInputConnectionPoint(ImaInputConnectionPoint *cp) { removePoint(inputs, cp); }

void ImaTransform::removeInputConnectionPoint(std::int32_t index) { removeInputConnectionPoint(getInputCP(index)); }

void ImaTransform::removeOutputConnectionPoint(ImaOutputConnectionPoint *cp) { removePoint(outputs, cp); }

ImaOutputConnectionPoint *ImaTransform::connect(std::int32_t inputIndex, const DroskSmartPtr<ImaTransform> &source,
                                                std::int32_t outputIndex) {
  ImaInputConnectionPoint *input = getInputCP(inputIndex);
  if (source.isNull()) return input->connect(nullptr);
  return input->connect(source->getOutputCP(outputIndex));
}

void ImaTransform::ensureSetUp() {
  using namespace ima_transform;
  if (setUp) return;
  try {
    setupTransform();
  } catch (const DroskError &e) {
    setStatus(ImaError(125,
                       "SetupTransform in transform " + named(*this) + " failed with an exception and this message:\n" +
                           e.getMessage(),
                       kImaTransformFile, __LINE__));
  } catch (...) {
    setStatus(ImaError(125, "SetupTransform failed with a non-Drosk exception", kImaTransformFile, __LINE__));
  }
  setUp = true;
}

void ImaTransform::clearStatus() {
  for (const DroskSmartPtr<ImaOutputConnectionPoint> &output : outputs) output->setStatusOK(true);
  statusGood = true;
  statusError.reset();
  setUp = true;
}

void ImaTransform::setStatus(const DroskError &error) {
  for (const DroskSmartPtr<ImaOutputConnectionPoint> &output : outputs) output->setStatusOK(false);
  statusGood = false;
  statusError = std::make_unique<DroskError>(error);
  setUp = true;
}

bool ImaTransform::isStatusGood() {
  ensureSetUp();
  return statusGood;
}

DroskError &ImaTransform::getStatusError(DroskError &out) {
  ensureSetUp();
  if (statusError != nullptr)
    out = *statusError;
  else
    out = ImaError(100, "There is no status message in transform " + ima_transform::named(*this),
                   ima_transform::kImaTransformFile, __LINE__);
  return out;
}

void ImaTransform::resetSetup() {
  setUp = false;
  statusGood = false;
  statusError.reset();
}

void ImaTransform::invalidate(bool reset) {
  if (reset) resetSetup();
  const std::vector<DroskSmartPtr<ImaOutputConnectionPoint>> current = outputs;
  for (const DroskSmartPtr<ImaOutputConnectionPoint> &output : current) output->changed(reset);
}

ConstDroskSmartPtr<ImaCoordSpace> ImaTransform::getOutputCoordSpace(std::int32_t index) {
  ensureSetUp();
  ImaOutputConnectionPoint *output = getOutputCP(index);
  auto *image = dynamic_cast<ImaImageOutputCP *>(output);
  if (image == nullptr)
    throw ImaError(105,
                   "Requested the CoordSpace of output connection point with index " + std::to_string(index) +
                       " of transform " + ima_transform::named(*this) +
                       " which is not an image connection point; it has type " + output->valueType().name(),
                   ima_transform::kImaTransformFile, __LINE__);
  return ConstDroskSmartPtr<ImaCoordSpace>(image->getCoordSpace());
}

DroskSmartPtr<ImaRenderLocalStorage> ImaTransform::getRenderLocalStorage() const { return renderStorage; }

void ImaTransform::preRender(const DroskSmartPtr<ImaRenderContext> &context) {
  if (rendering) return;
  rendering = true;
  renderStorage = new ImaRenderLocalStorage(context);
  for (const DroskSmartPtr<ImaInputConnectionPoint> &input : inputs) {
    ImaOutputConnectionPoint *upstream = input->getConnectedOutput(false);
    if (upstream != nullptr && upstream->owner != nullptr) upstream->owner->preRender(context);
  }
}

void ImaTransform::postRender() {
  using namespace ima_transform;
  if (!rendering) return;
  for (const DroskSmartPtr<ImaInputConnectionPoint> &input : inputs) {
    ImaOutputConnectionPoint *upstream = input->getConnectedOutput(false);
    if (upstream == nullptr || upstream->owner == nullptr) continue;
    // The transform stays rendering, with its storage, after a failure.
    const auto failed = [&] {
      return ImaError(3, std::string("Post render error in transform ") + className() + " with label " + label,
                      kImaTransformFile, __LINE__);
    };
    try {
      upstream->owner->postRender();
    } catch (const DroskError &error) {
      DroskSmartPtr<ImaRenderContext> context = renderStorage->getRenderContext();
      context->addError(error);
      context->addError(failed());
      return;
    } catch (...) {
      renderStorage->getRenderContext()->addError(failed());
      return;
    }
  }
  renderStorage.release();
  rendering = false;
}

void ImaTransform::notifyChanged(const DroskSmartPtr<ImaAttribute> &) {
  if (!setUp) return;
  invalidate(true);
  ima_transform::tellAggregate(*this);
}

void ImaTransform::inputChanged(ImaInputConnectionPoint *, bool) {
  if (!setUp) return;
  invalidate(true);
  ima_transform::tellAggregate(*this);
}

void ImaTransform::throwNoSuchAttribute(const std::string &name, const std::type_info &requested) const {
  std::string text = std::string("Transform class ") + className() + " does not have an attribute named " + name;
  DroskSmartPtr<ImaAttribute> held = findAttribute(name);
  if (!held.isNull())
    text += std::string(" of type ") + requested.name() + "\n     The attribute has type " + held->valueType().name();
  throw ImaError(3, text, ima_transform::kImaTransformFile, __LINE__);
}

void ImaTransform::cloneForRender(const std::string &outputName, ImaInputConnectionPoint *downstream,
                                  ImaTransform *) {
  if (renderClone == nullptr) {
    DroskSmartPtr<ImaTransform> made = clone();
    for (const DroskSmartPtr<ImaOutputConnectionPoint> &output : made->outputs) {
      if (!output->caching) continue;
      output->caching = false;
      if (output->streamData != nullptr) output->streamData->setCaching(false);
    }
    // The downstream input's counted reference keeps the clone alive from
    // here on.
    downstream->connect(made, outputName);
    // Only a clone that something holds is remembered.
    renderClone = made.get();
    for (std::size_t i = 0; i < inputs.size(); ++i) {
      ImaOutputConnectionPoint *upstream = inputs[i]->getConnectedOutput(false);
      if (upstream == nullptr || upstream->owner == nullptr) continue;
      upstream->owner->cloneForRender(upstream->name, made->inputs[i].get(), this);
    }
    return;
  }
  downstream->connect(DroskSmartPtr<ImaTransform>(renderClone), outputName);
}

void ImaTransform::clearClonePtr(ImaTransform *) {
  if (renderClone == nullptr) return;
  renderClone = nullptr;
  for (const DroskSmartPtr<ImaInputConnectionPoint> &input : inputs) {
    ImaOutputConnectionPoint *upstream = input->getConnectedOutput(false);
    if (upstream != nullptr && upstream->owner != nullptr) upstream->owner->clearClonePtr(this);
  }
}

void ImaTransform::callThreadStarting(ImaTransform *start, std::uint32_t threadId, bool worker, ThreadList &list) {
  for (ImaGraphIterator walk(start, true, true); walk.current() != nullptr; walk.next())
    walk.current()->threadStarting(threadId, worker, list);
}

void ImaTransform::callThreadFinished(std::uint32_t threadId, bool worker, ThreadList &list) {
  for (ImaTransform *transform : list) transform->threadFinished(threadId, worker);
}
