#include "PmtVectorElement.h"

#include "DroskPlatform.h"
#include "PmtCompositeMetadata.h"
#include "PmtValueTraits.h"

PmtVectorElement::PmtVectorElement(const PmtVectorElement &source, PmtCompositeMetadata *owner) : PmtElement(source) {
  for (const ZnSmartPtr<PmtMetadata> &instance : source.mInstances) mInstances.push_back(instance->cloneWithParent(owner));
}

bool PmtVectorElement::fillTo(std::uint32_t count, PmtCompositeMetadata *owner) {
  for (auto i = static_cast<std::uint32_t>(mInstances.size()); i < count; ++i) {
    ZnSmartPtr<PmtMetadata> node = instantiateOccurrence(owner, i);
    if (node.isNull()) return false;
    mInstances.push_back(node);
  }
  return true;
}

ZnSmartPtr<PmtMetadata> PmtVectorElement::getOccurrence(std::uint32_t index, bool create, PmtCompositeMetadata *owner) {
  if (index < mInstances.size()) return mInstances[index];
  if (!create) return ZnSmartPtr<PmtMetadata>();
  if (static_cast<std::int64_t>(index) + 1 > mMaxOccurs) return ZnSmartPtr<PmtMetadata>();
  if (mMaxOccurs == kUnbounded && index >= kFillLimit) return ZnSmartPtr<PmtMetadata>();
  if (static_cast<std::int64_t>(mMinOccurs) > static_cast<std::int64_t>(mInstances.size()) &&
      !fillTo(static_cast<std::uint32_t>(mMinOccurs < static_cast<std::int32_t>(kFillLimit) ? mMinOccurs : kFillLimit), owner))
    return ZnSmartPtr<PmtMetadata>();
  if (index + 1 > mInstances.size() && !fillTo(index + 1, owner)) return ZnSmartPtr<PmtMetadata>();
  return mInstances[index];
}

void PmtVectorElement::removeOccurrence(std::uint32_t index) {
  if (mInstances.empty()) return;
  for (std::size_t i = index; i + 1 < mInstances.size(); ++i) {
    mInstances[i] = mInstances[i + 1];
    mInstances[i]->mOccurrence = static_cast<std::uint32_t>(i);
  }
  mInstances.pop_back();
}

std::int32_t PmtVectorElement::getOccurrenceLimit() const {
  if (mMaxOccurs != kUnbounded) return mMaxOccurs;
  return mInstances.empty() ? 1 : static_cast<std::int32_t>(mInstances.size());
}

ZnSmartPtr<PmtElement> PmtVectorElement::cloneFor(PmtCompositeMetadata *owner) const {
  return ZnSmartPtr<PmtElement>(new PmtVectorElement(*this, owner));
}

void PmtVectorElement::appendValue(std::string &out) const {
  for (const ZnSmartPtr<PmtMetadata> &instance : mInstances) instance->appendValue(out);
}

void PmtVectorElement::acceptImpl(PmtMdVisitorImpl *visitor) {
  for (const ZnSmartPtr<PmtMetadata> &instance : mInstances) instance->acceptImpl(visitor);
}

void PmtVectorElement::accept(PmtMetadataVisitor *visitor) {
  for (const ZnSmartPtr<PmtMetadata> &instance : mInstances) instance->accept(visitor);
}

void PmtVectorElement::show(bool withAddress, std::int32_t indent) const {
  if (mInstances.empty()) {
    drosk_platform::writeStandardOutputLine("  all occurrences are NULL");
    return;
  }
  std::string text = "  - multiple occurrence element -";
  for (const ZnSmartPtr<PmtMetadata> &instance : mInstances) {
    text += "\n" + std::string(static_cast<std::size_t>(indent > 0 ? indent : 0) * 2, ' ') + "  occurrence ";
    PmtValueTraits<std::uint32_t>::write(text, instance->mOccurrence);
    if (withAddress) text += " it's pointer is: " + pmtAddressText(instance.get());
    text += "   it's value is: ";
    instance->appendValue(text);
  }
  drosk_platform::writeStandardOutputLine(text);
}
