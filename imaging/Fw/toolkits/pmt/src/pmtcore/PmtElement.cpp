/*
 * Makes new occurrence nodes from the owner's prototypes and picks the element class that fits a
 * pair of occurrence limits.
 */
#include "PmtElement.h"

#include "PmtCompositeMetadata.h"
#include "PmtOptionalOrSingularElement.h"
#include "PmtPrototypeDictionary.h"
#include "PmtVectorElement.h"

ZnSmartPtr<PmtMetadata> PmtElement::instantiateOccurrence(PmtCompositeMetadata *owner, std::uint32_t index) const {
  PmtElementPrototypes *prototypes = owner->getElementPrototypes();
  if (prototypes == nullptr) return ZnSmartPtr<PmtMetadata>();
  ZnSmartPtr<PmtMetadata> node = prototypes->instantiate(mPath);
  if (node.isNull()) return node;
  // The clone is tied to its place in the tree here; storing it is left to the caller, as this
  // method is const.
  node->mParent = owner;
  node->mOccurrence = index;
  node->mMultiple = mMaxOccurs > 1;
  return node;
}

ZnSmartPtr<PmtElement> createElement(const ptstring<char> &path, std::int32_t minOccurs, std::int32_t maxOccurs,
                                     const ptstring<char> &nillable) {
  // Limits 0..1 and 1..1 give the single-instance kind; 0..5 or 2..2 give a vector.
  if ((minOccurs == 0 || minOccurs == 1) && maxOccurs == 1)
    return ZnSmartPtr<PmtElement>(new PmtOptionalOrSingularElement(path, minOccurs, maxOccurs, nillable));
  return ZnSmartPtr<PmtElement>(new PmtVectorElement(path, minOccurs, maxOccurs, nillable));
}
