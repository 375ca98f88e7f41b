/*
 * Copies, walks, prints and searches an inner node of the metadata tree. Visits, printing and
 * lookups run over mEntries, the flat view of the elements, while creation goes through
 * mModelGroup, which applies its own rules. findChild only looks; getChild starts with it and
 * turns to the group when nothing was found and the caller allows creation.
 */
#include "PmtCompositeMetadata.h"

#include "DroskPlatform.h"

PmtCompositeMetadata::PmtCompositeMetadata(const ptstring<char> &name, const ptstring<char> &typeName,
                                           std::int32_t typeCode)
    : PmtMetadata(name, typeName, typeCode) {}

PmtCompositeMetadata::PmtCompositeMetadata(const PmtCompositeMetadata &source) : PmtCompositeMetadata(source, nullptr) {}

PmtCompositeMetadata::PmtCompositeMetadata(const PmtCompositeMetadata &source, PmtMetadata *parent)
    : PmtMetadata(source, parent) {
  // The clone gets this node as its owner. mEntries is not copied from the source, because those
  // pointers belong to the source's groups.
  if (!source.mModelGroup.isNull()) mModelGroup = source.mModelGroup->cloneFor(this);
}

PmtCompositeMetadata::~PmtCompositeMetadata() {
  // The entries are plain pointers into the groups, so they are dropped before the group that owns
  // them is released.
  mEntries.clear();
  mModelGroup.release();
}

ZnSmartPtr<PmtMetadata> PmtCompositeMetadata::cloneWithParent(PmtMetadata *parent) const {
  return ZnSmartPtr<PmtMetadata>(new PmtCompositeMetadata(*this, parent));
}

PmtMetadata *PmtCompositeMetadata::clone() const { return new PmtCompositeMetadata(*this); }

bool PmtCompositeMetadata::isComposite() const { return true; }

void PmtCompositeMetadata::acceptImpl(PmtMdVisitorImpl *visitor) {
  for (PmtElementEntry *entry : mEntries) entry->element->acceptImpl(visitor);
}

void PmtCompositeMetadata::accept(PmtMetadataVisitor *visitor) {
  for (PmtElementEntry *entry : mEntries) entry->element->accept(visitor);
}

void PmtCompositeMetadata::appendValue(std::string &out) const {
  for (const PmtElementEntry *entry : mEntries) entry->element->appendValue(out);
}

void PmtCompositeMetadata::show(bool withAddress, std::int32_t indent, bool withGroups) const {
  // A negative indent counts as 0, since a cast to size_t would otherwise ask for a huge string.
  // At indent 2 the header line starts with 6 blanks and each child line with 4 + 2.
  const auto levels = static_cast<std::size_t>(indent > 0 ? indent : 0);
  drosk_platform::writeStandardOutputLine(std::string(levels * 3, ' ') + "-PmtMetadataComposite  " +
                                          getPath(true).str() + " " + mTypeName.str());
  showAttributes(indent + 1);
  for (const PmtElementEntry *entry : mEntries) {
    drosk_platform::writeStandardOutput(std::string(levels * 2, ' ') + "  " + entry->name.str());
    entry->element->show(withAddress, indent + 1);
  }
  if (!withGroups) return;
  if (mModelGroup.isNull()) drosk_platform::writeStandardOutputLine(" NULL mModelGroup");
  else mModelGroup->show(withAddress, indent + 1, withGroups);
}

ZnSmartPtr<PmtMetadata> PmtCompositeMetadata::findChild(const ptstring<char> &name, std::uint32_t index) const {
  for (const PmtElementEntry *entry : mEntries) {
    if (!(entry->name == name)) continue;
    // With create false only an existing occurrence is wanted; the cast is there because
    // getOccurrence takes a non-const owner.
    ZnSmartPtr<PmtMetadata> child =
        entry->element->getOccurrence(index, false, const_cast<PmtCompositeMetadata *>(this));
    // An entry of the right name without this occurrence does not end the search, so a later entry
    // of the same name can still answer.
    if (!child.isNull()) return child;
  }
  return ZnSmartPtr<PmtMetadata>();
}

ZnSmartPtr<PmtMetadata> PmtCompositeMetadata::getChild(const ptstring<char> &name, bool create, std::uint32_t index) {
  ZnSmartPtr<PmtMetadata> child = findChild(name, index);
  // Without a model group nothing can be created, and the result stays empty even when create is
  // true.
  if (child.isNull() && create && !mModelGroup.isNull()) child = mModelGroup->createChild(name, index);
  return child;
}

std::int32_t PmtCompositeMetadata::getOccurrenceCount(const ptstring<char> &name) const {
  for (const PmtElementEntry *entry : mEntries) {
    if (!(entry->name == name)) continue;
    const std::int32_t limit = entry->element->getOccurrenceLimit();
    // A limit of 0 passes the question on: two entries of the same name with limits 0 and 3 give
    // 3.
    if (limit != 0) return limit;
  }
  return 0;
}
