/*
 * Joins several ICC transforms into one with JxCombineXforms, either as a node in the transform
 * graph or directly through the static combineXforms. The constructor makes the output, lets the
 * change callback of the count attribute build the inputs, and only then connects the sources.
 * setupTransform reports the first connected input that is in error; computeData then pulls the
 * values in input order, collects their library handles and stores the result in the rendered
 * item. Both ways of joining end in the same helper, which turns a library failure into an
 * ImaError.
 */
#include "ImaXformCombineTransform.h"

#include <string>
#include <vector>

#include "ImaAttributeChangedRegistration.h"
#include "ImaError.h"
#include "ImaICCClassNames.h"
#include "ImaICCInitializer.h"
#include "ImaICCThreadRegistration.h"
#include "ImaSimpleInputCP.h"
#include "ImaSimpleOutputCP.h"
#include "ImaSimpleRenderedItem.h"
#include "ImaTransformFactoryEntry.h"
#include "declareAttribute.h"

namespace ima_xform_combine_transform {

const char *const kImaXformCombineTransformFile = "ImaXformCombineTransform";

DroskSmartPtr<ImaTransform> makeCombine() { return DroskSmartPtr<ImaTransform>(new ImaXformCombineTransform()); }

const ImaTransformFactoryEntry ImaXformCombineTransformRegistryEntry(ima_icc_class_names::kCombineClass,
                                                                     ima_icc_class_names::kCombineName, 2, 9,
                                                                     makeCombine);

// The library's join of the handles into a new transform that owns the
// result.
ImaXformCombineTransform::XformValue join(const std::vector<JxHandle> &handles, std::int32_t line) {
  JxHandle combined = 0;
  std::int32_t failing = 0;
  // On failure the library's item index and status both go into the error text, so a bad profile
  // can be traced to its place in the handle list. That place counts live handles, not inputs:
  // with "in0" empty, the first handle is that of "in1".
  const JxStatus status =
      JxCombineXforms(static_cast<std::int32_t>(handles.size()), handles.data(), &combined, &failing, 0, 0);
  if (status != 0)
    throw ImaError(600,
                   "JxCombineXforms in ImaXformCombineTransform::computeData has failed at item " +
                       std::to_string(failing) + " with status " + std::to_string(status),
                   kImaXformCombineTransformFile, line);
  return ImaXformCombineTransform::XformValue(new ImaICCXForm(combined));
}

}  // namespace ima_xform_combine_transform

using namespace ima_xform_combine_transform;

ImaXformCombineTransform::ImaXformCombineTransform(const DroskSmartPtr<ImaTransform> &source0,
                                                   const DroskSmartPtr<ImaTransform> &source1,
                                                   const DroskSmartPtr<ImaTransform> &source2,
                                                   const DroskSmartPtr<ImaTransform> &source3) {
  // Paired with the release in the destructor; each instance, clones included, takes its own use.
  ImaICCInitializer::acquire();
  addConnectionPoint(DroskSmartPtr<ImaOutputConnectionPoint>(new ImaSimpleOutputCP<XformValue>("out")));
  // Declared with 0 and raised to 4 only once the callback is registered, so that the change from
  // 0 to 4 runs maxICCProfilesChanged and creates "in0" to "in3". The connections below need those
  // inputs to exist already.
  maxICCProfiles = declareAttribute<std::int32_t>("MaxICCProfiles", 0, this);
  maxICCProfiles->addRegistration(new ImaAttributeChangedRegistration<ImaXformCombineTransform>(
      this, &ImaXformCombineTransform::maxICCProfilesChanged));
  maxICCProfiles->setValue(4);
  const DroskSmartPtr<ImaTransform> sources[4] = {source0, source1, source2, source3};
  for (std::int32_t i = 0; i < 4; ++i)
    if (!sources[i].isNull()) connect(i, sources[i], 0);
}

ImaXformCombineTransform::~ImaXformCombineTransform() { ImaICCInitializer::release(); }

DroskSmartPtr<ImaTransform> ImaXformCombineTransform::clone() const {
  DroskSmartPtr<ImaTransform> copy(new ImaXformCombineTransform());
  copy->setLabel(label);
  return copy;
}

// Brings the inputs in line with the count. Going from 4 to 2 removes input 3 and then 2, from the
// end, so the remaining indices and names do not shift; going from 4 to 6 adds "in4" and "in5". A
// negative count removes every input, as the removal stops at zero.
void ImaXformCombineTransform::maxICCProfilesChanged(const DroskSmartPtr<ImaAttribute> &attribute) {
  const auto *count = dynamic_cast<const ImaSimpleAttribute<std::int32_t> *>(attribute.get());
  if (count == nullptr)
    throw ImaError(2,
                   "ImaXformCombineTransform::MaxICCProfilesChanged: dynamic_cast for attribute MaxICCProfiles failed",
                   kImaXformCombineTransformFile, 153);
  const std::int32_t n = count->getValue();
  auto m = static_cast<std::int32_t>(inputCount());
  // Must come before both loops: the call throws, so a refused count leaves the inputs untouched.
  if (n > kMostProfiles) refuseProfileCount(*maxICCProfiles, m, kImaXformCombineTransformFile);
  while (m > 0 && m > n) removeInputConnectionPoint(--m);
  for (std::int32_t j = m; j < n; ++j)
    addConnectionPoint(
        DroskSmartPtr<ImaInputConnectionPoint>(new ImaSimpleInputCP<XformValue>("in" + std::to_string(j))));
}

// Reads the refused count before overwriting it, as the message quotes it. With 4 inputs and a
// request for 300, the attribute goes back to 4 and the error names 300.
void ImaXformCombineTransform::refuseProfileCount(ImaSimpleAttribute<std::int32_t> &count, std::int32_t kept,
                                                  const char *file) {
  const std::int32_t asked = count.getValue();
  count.value() = kept;
  throw ImaError(3, "MaxICCProfiles of " + std::to_string(asked) + " is more than the " +
                        std::to_string(kMostProfiles) + " profiles one transform can join",
                 file, __LINE__);
}

// Starts from the input's own error and replaces only the message, keeping the earlier text in
// front of the note.
DroskError ImaXformCombineTransform::inputNotOk(ImaInputConnectionPoint &input, std::int32_t index) {
  DroskError error;
  input.getStatusError(error);
  error.setMessage(std::string(error.getMessage()) + "Input " + std::to_string(index) +
                   " to ImaXformCombineTransform is not ok: ");
  return error;
}

// An input without a connection is no error here, since computeData passes over it. The search
// ends at the first bad input, so the status names the lowest index, and the status is cleared
// only when the loop finds none.
void ImaXformCombineTransform::setupTransform() {
  for (std::size_t i = 0; i < inputCount(); ++i) {
    ImaInputConnectionPoint *input = getInputCP(static_cast<std::int32_t>(i));
    if (input->getConnectedOutput(false) == nullptr || input->isStatusGood()) continue;
    setStatus(inputNotOk(*input, static_cast<std::int32_t>(i)));
    return;
  }
  clearStatus();
}

void ImaXformCombineTransform::computeData(ImaRenderedItem *item, ImaRenderedItem *) {
  auto *typed = dynamic_cast<ImaSimpleRenderedItem<XformValue> *>(item);
  if (typed == nullptr)
    throw ImaError(3, "ICC Xform Combine asked for a value it does not make", kImaXformCombineTransformFile, __LINE__);
  // Emptied first, so that an old result cannot remain when no input delivers a transform.
  typed->value.release();
  if (inputCount() > 0) {
    // Lives until the end of this block, so it covers fetching the inputs as well as the join.
    ImaICCThreadRegistration registration;
    std::vector<JxHandle> handles;
    XformValue last;
    for (std::size_t i = 0; i < inputCount(); ++i) {
      auto *input = dynamic_cast<ImaSimpleInputCP<XformValue> *>(getInputCP(static_cast<std::int32_t>(i)));
      ImaOutputConnectionPoint *source = input == nullptr ? nullptr : input->getConnectedOutput(true);
      // The source's value type is checked before getValue, so a connection that carries another
      // kind of value is passed over like a missing one.
      if (source == nullptr || source->valueType() != typeid(XformValue)) continue;
      const XformValue value = input->getValue(item);
      if (value.isNull()) continue;
      // Called for its effect, which is to load the transform before its handle is read on the
      // next line.
      value->isValid();
      handles.push_back(value->xformHandle);
      last = value;
    }
    // With only "in1" and "in3" live there are two handles, joined in that order. A single live
    // input shares its object with the output instead of going through the library.
    if (handles.size() == 1)
      typed->value = last;
    else if (handles.size() > 1)
      typed->value = join(handles, 312);
  }
  // Set for an empty value too: having no live input is a result, not a failure.
  typed->setValid(true);
}

// Needs no graph node. Unlike computeData it sends even a single transform through join, so a
// non-empty result is a new object and not one of the arguments.
ImaXformCombineTransform::XformValue ImaXformCombineTransform::combineXforms(const XformValue &x0, const XformValue &x1,
                                                                             const XformValue &x2,
                                                                             const XformValue &x3) {
  ImaICCThreadRegistration registration;
  std::vector<JxHandle> handles;
  // Goes over addresses so that the counted pointers themselves are not copied into the list.
  for (const XformValue *x : {&x0, &x1, &x2, &x3}) {
    if (x->isNull()) continue;
    (*x)->isValid();
    handles.push_back((*x)->xformHandle);
  }
  if (handles.empty()) return XformValue();
  return join(handles, 232);
}

const char *ImaXformCombineTransform::className() const { return ima_icc_class_names::kCombineClass; }
