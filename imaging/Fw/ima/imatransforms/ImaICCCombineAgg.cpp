/*
 * Keeps numbered profile attributes in step with "MaxICCProfiles" and builds from them the inner
 * graph that converts the image. A change of the count adds or removes attributes at once, and a
 * later set-up reads them, discards the old members and wires the new ones together. After a
 * render the same graph is walked backwards from the output to drop held profile values.
 * declaredSets must agree with the attributes that exist, because the loops look them up by number
 * and use the result directly.
 */
#include "ImaICCCombineAgg.h"

#include <string>

#include "ImaAliasCP.h"
#include "ImaAttributeChangedRegistration.h"
#include "ImaError.h"
#include "ImaICCClassNames.h"
#include "ImaICCEffectOperation.h"
#include "ImaICCXForm.h"
#include "ImaImageInputCP.h"
#include "ImaImageOutputCP.h"
#include "ImaTransformFactoryEntry.h"
#include "ImaXformCombineTransform.h"
#include "ImaXformTransform.h"
#include "declareAttribute.h"
#include "getAttributeValue.h"
#include "imaProfileNameFromText.h"

namespace ima_icc_combine_agg {

const char *const kImaICCCombineAggFile = "ImaICCCombineAgg";

DroskSmartPtr<ImaTransform> makeAggregate() { return DroskSmartPtr<ImaTransform>(new ImaICCCombineAgg()); }

const ImaTransformFactoryEntry ImaICCCombineAggRegistryEntry(ima_icc_class_names::kAggregateClass,
                                                             ima_icc_class_names::kAggregateName, 2, 9, makeAggregate);

// The stem and the index are joined without a separator: "transType" and 2 give "transType2".
std::string numbered(const char *stem, std::int32_t index) { return stem + std::to_string(index); }

// An input and the output feeding it share the value's retention: with
// both switched off the value is dropped; then both are switched back.
void dropHeldValues(ImaInputConnectionPoint *input) {
  if (input == nullptr) return;
  ImaOutputConnectionPoint *output = input->getConnectedOutput(false);
  // The settings are remembered so that a point which was not caching is not switched on
  // afterwards.
  const bool inputWas = input->caching;
  const bool outputWas = output != nullptr && output->caching;
  input->setCaching(false);
  if (output != nullptr) output->setCaching(false);
  input->setCaching(inputWas);
  if (output != nullptr) output->setCaching(outputWas);
}

}  // namespace ima_icc_combine_agg

using namespace ima_icc_combine_agg;

ImaICCCombineAgg::ImaICCCombineAgg(const DroskSmartPtr<ImaTransform> &input) : ImaOperation(nullptr, nullptr) {
  ImaInputConnectionPoint *in =
      addInputCP(DroskSmartPtr<ImaInputConnectionPoint>(new ImaAliasCP<ImaImageInputCP, ImaImageOutputCP>("in")));
  ImaOutputConnectionPoint *out =
      addOutputCP(DroskSmartPtr<ImaOutputConnectionPoint>(new ImaAliasCP<ImaImageInputCP, ImaImageOutputCP>("out")));
  setPrimaryIO(in, out);
  maxICCProfiles = declareAttribute<std::int32_t>("MaxICCProfiles", 0, this);
  // The registration must be in place before the value is set, as the change notice is what
  // declares the numbered sets.
  maxICCProfiles->addRegistration(
      new ImaAttributeChangedRegistration<ImaICCCombineAgg>(this, &ImaICCCombineAgg::maxICCProfilesChanged));
  // Going from 0 to 4 runs maxICCProfilesChanged, which declares sets 0 to 3.
  maxICCProfiles->setValue(4);
  colorSpace = declareColorSpaceAttribute("colorSpace", ConstDroskSmartPtr<ImaColorSpace>(), this);
  outputPrecision = declareAttribute<ImaDataType::ImaType>("outputPrecision", ImaDataType::Error, this);
  cacheProfiles = declareAttribute<bool>("cacheProfiles", true, this);
  if (!input.isNull()) connect(0, input, 0);
}

// The base copies bring the attributes, and the pointers are then looked up by name in this
// object. Copying the other object's pointers would tie the two together and leave them dangling
// once it is gone. declaredSets comes along so that the next change of the count starts from the
// sets already present.
ImaICCCombineAgg::ImaICCCombineAgg(const ImaICCCombineAgg &other)
    : DroskRefCount<DroskMutex>(),
      ImaTransform(other),
      ImaTransformAggregate(other),
      ImaOperation(other),
      maxICCProfiles(findSimpleAttribute<std::int32_t>(this, "MaxICCProfiles")),
      colorSpace(findColorSpaceAttribute("colorSpace", this)),
      outputPrecision(findSimpleAttribute<ImaDataType::ImaType>(this, "outputPrecision")),
      cacheProfiles(findSimpleAttribute<bool>(this, "cacheProfiles")),
      declaredSets(other.declaredSets) {}

ImaICCCombineAgg::~ImaICCCombineAgg() = default;

void ImaICCCombineAgg::restoreAttributes(ImaSaveTransformVector &list, std::istream &stream) {
  ImaTransformAggregate::restoreAttributes(list, stream);
  // Runs after the base has read the text, since the names and the number of sets are known only
  // then.
  for (std::int32_t i = 0; i < declaredSets; ++i) {
    const std::string attribute = ima_icc_combine_agg::numbered("profileName", i);
    imaRefuseProfileAttributeOutside(attribute, findSimpleAttribute<std::u16string>(this, attribute.c_str())->getValue());
  }
}

DroskSmartPtr<ImaTransform> ImaICCCombineAgg::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaICCCombineAgg(*this));
}

void ImaICCCombineAgg::maxICCProfilesChanged(const DroskSmartPtr<ImaAttribute> &attribute) {
  const auto *count = dynamic_cast<const ImaSimpleAttribute<std::int32_t> *>(attribute.get());
  if (count == nullptr)
    throw ImaError(2, "ImaICCCombineAgg::MaxICCProfilesChanged: dynamic_cast for attribute MaxICCProfiles failed",
                   kImaICCCombineAggFile, 98);
  const std::int32_t n = count->getValue();
  // Too large a count goes to refuseProfileCount, with the number of sets now declared, before any
  // attribute is added or removed.
  if (n > ImaXformCombineTransform::kMostProfiles)
    ImaXformCombineTransform::refuseProfileCount(*maxICCProfiles, declaredSets, kImaICCCombineAggFile);
  // Going from 4 to 2 removes sets 2 and 3, and the loop below does nothing. A negative count is
  // treated as 0, so no negative index is formed.
  for (std::int32_t i = std::max(n, 0); i < declaredSets; ++i) {
    removeAttribute(numbered("profileName", i));
    removeAttribute(numbered("transType", i));
    removeAttribute(numbered("transRender", i));
  }
  // Going from 4 to 6 declares sets 4 and 5 and leaves the values of the first four alone. After a
  // negative count the numbering starts again at 0.
  for (std::int32_t j = std::max(declaredSets, 0); j < n; ++j) {
    declareAttribute<std::u16string>(numbered("profileName", j), std::u16string(), this);
    declareAttribute<std::int32_t>(numbered("transType", j), 1, this);
    declareAttribute<std::int32_t>(numbered("transRender", j), 0, this);
  }
  declaredSets = n;
}

void ImaICCCombineAgg::setupTransform() {
  // Each set-up builds new members, so the old ones have to go first or they would pile up.
  removeAll(false);
  ImaInputConnectionPoint *in = getPrimaryInput();
  if (!in->isStatusGood()) {
    DroskError error;
    in->getStatusError(error);
    setStatus(ImaError(error.getCode(),
                       std::string("ImaICCCombineAgg input connection point has bad status:\n") + error.getMessage(),
                       kImaICCCombineAggFile, 176));
    return;
  }
  const std::int32_t n = maxICCProfiles->getValue();
  std::int32_t k = 0;
  // Sets with an empty name are gaps and are skipped. The named ones are counted beforehand
  // because the combine needs its count before anything is connected.
  for (std::int32_t i = 0; i < n; ++i)
    if (!findSimpleAttribute<std::u16string>(this, numbered("profileName", i).c_str())->getValue().empty()) ++k;
  if (k == 0) {
    // What enters "in" leaves by "out".
    aliasOutput(dynamic_cast<ImaOutputConnectionPoint *>(in), "out");
    clearStatus();
    return;
  }
  const DroskSmartPtr<ImaXformCombineTransform> combine(new ImaXformCombineTransform());
  combine->maxICCProfiles->setValue(k);
  // i walks the attribute sets and q the inputs of the combine, so gaps close up: names in sets 0
  // and 2 give k = 2 and go to inputs 0 and 1.
  for (std::int32_t i = 0, q = 0; i < n; ++i) {
    const std::u16string &name =
        findSimpleAttribute<std::u16string>(this, numbered("profileName", i).c_str())->getValue();
    if (name.empty()) continue;
    const std::int32_t type = findSimpleAttribute<std::int32_t>(this, numbered("transType", i).c_str())->getValue();
    const std::int32_t style = findSimpleAttribute<std::int32_t>(this, numbered("transRender", i).c_str())->getValue();
    // Nothing has been added to the aggregate at this point, so it is left without members and
    // with the bad status.
    if (type == JxTransTypeUnknown) {
      setStatus(ImaError(600,
                         "\ntransType attribute should not be set to JxTransTypeUnknown when generating a transform "
                         "from an ICC Profile.",
                         kImaICCCombineAggFile, 235));
      return;
    }
    // The constructor takes the rendering style before the type, the reverse of the order in which
    // they are read above. Both are plain integers, so a swap would still compile.
    const DroskSmartPtr<ImaTransform> xform(
        new ImaXformTransform(ConstDroskSmartPtr<ImaICCXForm>(new ImaICCXForm(name, style, type))));
    combine->connect(q++, xform, 0);
  }
  // The image source is left null because the effect's own input becomes "in" through the alias
  // below; the combine feeds its "xform" input.
  const DroskSmartPtr<ImaICCEffectOperation> effect(
      new ImaICCEffectOperation(DroskSmartPtr<ImaTransform>(), DroskSmartPtr<ImaTransform>(combine.get())));
  effect->colorSpace->setValue(colorSpace->getValue());
  effect->outPrecision->setValue(outputPrecision->getValue());
  add(DroskSmartPtr<ImaTransform>(effect.get()), false);
  aliasInput(effect->getPrimaryInput(), "in");
  aliasOutput(effect->getPrimaryOutput(), "out");
  // The members are set up only behind a good effect; otherwise its error becomes the aggregate's
  // own status.
  if (effect->isStatusGood()) {
    ImaTransformAggregate::setupTransform();
    return;
  }
  DroskError status;
  setStatus(effect->getStatusError(status));
}

void ImaICCCombineAgg::postRender() {
  ImaTransformAggregate::postRender();
  if (cacheProfiles->getValue()) return;
  ImaTransform *owner = nullptr;
  // The members are not kept in fields, so the effect is found again through the output alias. If
  // the owner is no ICC effect, there is no chain to drop.
  resolveOutputAlias(getPrimaryOutput(), false, owner);
  auto *effect = dynamic_cast<ImaICCEffectOperation *>(owner);
  if (effect == nullptr) return;
  // Values are held at each link, so both levels are dropped: the combined transform first, then
  // each input of the combine. With two profiles that makes three connections.
  dropHeldValues(effect->xformInput);
  ImaOutputConnectionPoint *combined = effect->xformInput->getConnectedOutput(false);
  ImaTransform *combine = combined == nullptr ? nullptr : combined->owner;
  if (combine == nullptr) return;
  for (std::size_t i = 0; i < combine->inputCount(); ++i)
    dropHeldValues(combine->getInputCP(static_cast<std::int32_t>(i)));
}

const char *ImaICCCombineAgg::className() const { return ima_icc_class_names::kAggregateClass; }
