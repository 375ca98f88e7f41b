/*
 * Delegates all image work to a source chosen by file recognition, replacing that member at each
 * set-up. The file name and keep_open are attributes that setupTransform reads, so it has to run
 * before the alias output leads anywhere or getFileSource can return a member. The later overrides
 * settle which of the two transform bases answers a call, and it is the aggregate throughout.
 */
#include "ImaAnyImageSource.h"

#include "ImaAliasCP.h"
#include "ImaError.h"
#include "ImaImageInputCP.h"
#include "ImaImageOp.h"
#include "ImaImageOutputCP.h"
#include "ImaTransformFactoryEntry.h"
#include "ImaXyRegion.h"
#include "declareAttribute.h"
#include "getAttributeValue.h"
#include "imaRecognizeImageFile.h"

namespace ima_any_image_source {

const char *const kImaAnyImageSourceFile = "ImaAnyImageSource";

DroskSmartPtr<ImaTransform> makeSource() { return DroskSmartPtr<ImaTransform>(new ImaAnyImageSource()); }

const ImaTransformFactoryEntry ImaAnyImageSourceRegistryEntry("ImaAnyImageSource", "Any Image Source", 0, 8,
                                                              makeSource);

}  // namespace ima_any_image_source

using ima_any_image_source::kImaAnyImageSourceFile;

ImaAnyImageSource::ImaAnyImageSource() : ImaOperation(nullptr, nullptr), ImaFilenameAttribute(std::u16string()) {
  makeOutput(true);
}

ImaAnyImageSource::ImaAnyImageSource(const std::u16string &fileName, bool keepOpen)
    : ImaOperation(nullptr, nullptr), ImaFilenameAttribute(fileName) {
  makeOutput(keepOpen);
}

// The attribute pointer is looked up by name in the copy's own attributes, because copying the
// other object's pointer would tie this one to an attribute it does not own. The lookup works here
// since members are initialised after all bases.
ImaAnyImageSource::ImaAnyImageSource(const ImaAnyImageSource &other)
    : DroskRefCount<DroskMutex>(),
      ImaTransform(other),
      ImaOperation(other),
      ImaTransformAggregate(other),
      ImaFilenameAttribute(other),
      keepOpenAttribute(findSimpleAttribute<bool>(this, "keep_open")) {}

ImaAnyImageSource::~ImaAnyImageSource() = default;

void ImaAnyImageSource::makeOutput(bool keepOpen) {
  ImaOutputConnectionPoint *out = addOutputCP(
      DroskSmartPtr<ImaOutputConnectionPoint>(new ImaAliasCP<ImaImageInputCP, ImaImageOutputCP>("out")));
  // There is no primary input, as the image comes from a file.
  setPrimaryIO(nullptr, out);
  // Read at the next set-up; a change needs no notice of its own.
  keepOpenAttribute = new ImaSimpleAttribute<bool>("keep_open", keepOpen);
  // The smart pointer passed on takes ownership, and the raw member stays usable only while the
  // attribute remains in the map.
  addAttribute(DroskSmartPtr<ImaAttribute>(keepOpenAttribute));
}

DroskSmartPtr<ImaTransform> ImaAnyImageSource::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaAnyImageSource(*this));
}

void ImaAnyImageSource::setupTransform() {
  // Done before any check, so a set-up that fails on the name or on recognition does not leave the
  // previous file's source as a member.
  removeAll(false);
  if (getWideName().empty()) {
    setStatus(ImaError(153, "No file name given", kImaAnyImageSourceFile, __LINE__));
    return;
  }
  const DroskSmartPtr<ImaImageFileSource> source = imaRecognizeImageFile(getWideName(), keepOpenAttribute->getValue());
  if (source.isNull()) {
    setStatus(ImaError(153, "Failed to open the given file: " + getName(), kImaAnyImageSourceFile, __LINE__));
    return;
  }
  // The reference count lives in the object itself, so this second smart pointer, made from a raw
  // one, shares ownership with source.
  const DroskSmartPtr<ImaTransform> member(static_cast<ImaTransform *>(source.get()));
  add(member, false);
  // Connected before the status is examined, so the output leads to the member even when the
  // member reports a failure.
  aliasOutput(source->getOutputCP(0), 0);
  if (source->isStatusGood()) {
    clearStatus();
    return;
  }
  // The member's own error is passed on, which tells the caller more than a general 153 would. The
  // member stays held, but getFileSource hides it while the status is bad.
  DroskError status;
  setStatus(source->getStatusError(status));
}

// The status alone is tested first, then the count, which protects getMember(0). The cast gives
// null if the member is no file source.
DroskSmartPtr<ImaImageFileSource> ImaAnyImageSource::getFileSource() {
  if (!isStatusGood() || memberCount() == 0) return DroskSmartPtr<ImaImageFileSource>();
  return DroskSmartPtr<ImaImageFileSource>(dynamic_cast<ImaImageFileSource *>(getMember(0).get()));
}

// Both bases derive from the same ImaTransform, so this class must name one version itself. The
// overrides below do likewise.
void ImaAnyImageSource::inputChanged(ImaInputConnectionPoint *input, bool resetSetup) {
  ImaTransformAggregate::inputChanged(input, resetSetup);
}

DroskSmartPtr<ImaImageOp> ImaAnyImageSource::determineOp(const ImaTileId &id, std::int32_t n) {
  return ImaTransformAggregate::determineOp(id, n);
}

DroskSmartPtr<ImaXyRegion> ImaAnyImageSource::backwardTransformRegion(const DroskSmartPtr<ImaXyRegion> &region,
                                                                      std::int32_t outputIndex,
                                                                      std::int32_t inputIndex) {
  return ImaTransformAggregate::backwardTransformRegion(region, outputIndex, inputIndex);
}

DroskSmartPtr<ImaXyRegion> ImaAnyImageSource::forwardTransformRegion(const DroskSmartPtr<ImaXyRegion> &region,
                                                                     std::int32_t inputIndex,
                                                                     std::int32_t outputIndex) {
  return ImaTransformAggregate::forwardTransformRegion(region, inputIndex, outputIndex);
}

void ImaAnyImageSource::prepareInputsForItem(const DroskSmartPtr<ImaRenderedItem> &item,
                                             ImaSmartRenderedItemVector &dependencies) {
  ImaTransformAggregate::prepareInputsForItem(item, dependencies);
}

void ImaAnyImageSource::computeData(ImaRenderedItem *item, ImaRenderedItem *requester) {
  ImaTransformAggregate::computeData(item, requester);
}
