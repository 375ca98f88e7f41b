#include "PmtOptionalOrSingularElement.h"

#include "DroskPlatform.h"
#include "PmtCompositeMetadata.h"

PmtOptionalOrSingularElement::PmtOptionalOrSingularElement(const PmtOptionalOrSingularElement &source,
                                                           PmtCompositeMetadata *owner)
    : PmtElement(source) {
  if (!source.mInstance.isNull()) mInstance = source.mInstance->cloneWithParent(owner);
}

ZnSmartPtr<PmtMetadata> PmtOptionalOrSingularElement::getOccurrence(std::uint32_t index, bool create,
                                                                    PmtCompositeMetadata *owner) {
  if (index != 0) return ZnSmartPtr<PmtMetadata>();
  if (mInstance.isNull() && create) mInstance = instantiateOccurrence(owner, 0);
  return mInstance;
}

void PmtOptionalOrSingularElement::removeOccurrence(std::uint32_t) { mInstance.release(); }

void PmtOptionalOrSingularElement::removeAllOccurrences() { mInstance.release(); }

ZnSmartPtr<PmtElement> PmtOptionalOrSingularElement::cloneFor(PmtCompositeMetadata *owner) const {
  return ZnSmartPtr<PmtElement>(new PmtOptionalOrSingularElement(*this, owner));
}

void PmtOptionalOrSingularElement::appendValue(std::string &out) const {
  if (!mInstance.isNull()) mInstance->appendValue(out);
}

void PmtOptionalOrSingularElement::acceptImpl(PmtMdVisitorImpl *visitor) {
  if (!mInstance.isNull()) mInstance->acceptImpl(visitor);
}

void PmtOptionalOrSingularElement::accept(PmtMetadataVisitor *visitor) {
  if (!mInstance.isNull()) mInstance->accept(visitor);
}

void PmtOptionalOrSingularElement::show(bool withAddress, std::int32_t indent) const {
  drosk_platform::writeStandardOutput("  - optional or singular element - ");
  if (mInstance.isNull()) {
    drosk_platform::writeStandardOutputLine("it's pointer is NULL");
  } else if (mInstance->isComposite()) {
    drosk_platform::writeStandardOutputLine("");
    mInstance->show(withAddress, indent, false);
  } else {
    std::string line;
    if (withAddress) line += "it's pointer is: " + pmtAddressText(mInstance.get());
    line += "   it's value is: ";
    mInstance->appendValue(line);
    drosk_platform::writeStandardOutputLine(line);
  }
}
