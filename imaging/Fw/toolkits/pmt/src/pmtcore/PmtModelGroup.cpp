/*
 * Manages the elements and nested groups of one content group and finds, creates and removes
 * children by name. Each lookup tries the group's own entries first and then descends into the
 * nested groups in order. Elements live in the group's list, while the owning composite holds
 * pointers to the same entries, so both sides work on one set of occurrences. Creation first asks
 * the subclass's accepts, for which indexOf, getGroupAt and hasOtherBranch supply the position of
 * a name and the state of the other alternatives.
 */
#include "PmtModelGroup.h"

#include "DroskPlatform.h"
#include "PmtCompositeMetadata.h"

PmtModelGroup::PmtModelGroup(const PmtModelGroup &source, PmtCompositeMetadata *owner)
    : ZnRefCount<ZnMutex>(), mOwner(owner) {
  for (const PmtElementEntry &entry : source.mElements) {
    mElements.push_back(PmtElementEntry{entry.name, entry.element->cloneFor(owner)});
    // Registers the address of the entry just stored in this group, not of the source's. The owner
    // must not be null when the source has elements.
    owner->mEntries.push_back(&mElements.back());
  }
  for (const ZnSmartPtr<PmtModelGroup> &group : source.mGroups) mGroups.push_back(group->cloneFor(owner));
}

void PmtModelGroup::addElement(const ptstring<char> &name, const ptstring<char> &path, const std::int32_t &minOccurs,
                               const std::int32_t &maxOccurs, const ptstring<char> &nillable) {
  mElements.push_back(PmtElementEntry{name, createElement(path, minOccurs, maxOccurs, nillable)});
  if (mOwner != nullptr) mOwner->mEntries.push_back(&mElements.back());
}

// Only the owner pointers change, through all nested levels. Entries reach an owner's list in
// addElement, using the owner the group has at that moment.
void PmtModelGroup::setOwner(PmtCompositeMetadata *owner) {
  mOwner = owner;
  for (const ZnSmartPtr<PmtModelGroup> &group : mGroups) group->setOwner(owner);
}

void PmtModelGroup::addGroup(const ZnSmartPtr<PmtModelGroup> &group) {
  group->setOwner(mOwner);
  mGroups.push_back(group);
}

PmtElementEntry *PmtModelGroup::findEntry(const ptstring<char> &name) {
  for (PmtElementEntry &entry : mElements)
    if (entry.name == name) return &entry;
  return nullptr;
}

bool PmtModelGroup::holds(const ptstring<char> &name) const { return indexOf(name) >= 0; }

// Elements and groups share one numbering. With elements A and B and one group holding C and D, A
// is 0, B is 1, and both C and D are 2.
std::int32_t PmtModelGroup::indexOf(const ptstring<char> &name) const {
  std::int32_t position = 0;
  for (const PmtElementEntry &entry : mElements) {
    if (entry.name == name) return position;
    ++position;
  }
  for (const ZnSmartPtr<PmtModelGroup> &group : mGroups) {
    if (group->holds(name)) return position;
    ++position;
  }
  return -1;
}

ZnSmartPtr<PmtModelGroup> PmtModelGroup::getGroupAt(std::int32_t index) const {
  // Signed 64-bit arithmetic keeps an element's position, or -1, negative instead of wrapping
  // round. With two elements, index 2 gives group 0 and index 1 gives -1, so an empty reference.
  const std::int64_t at = static_cast<std::int64_t>(index) - static_cast<std::int64_t>(mElements.size());
  if (at < 0 || at >= static_cast<std::int64_t>(mGroups.size())) return ZnSmartPtr<PmtModelGroup>();
  return mGroups[static_cast<std::size_t>(at)];
}

bool PmtModelGroup::hasOtherBranch(std::int32_t skip) const {
  std::int32_t position = 0;
  for (const PmtElementEntry &entry : mElements) {
    if (position != skip && !entry.element->getOccurrence(0, false, mOwner).isNull()) return true;
    ++position;
  }
  for (const ZnSmartPtr<PmtModelGroup> &group : mGroups) {
    // Inside a nested group nothing is skipped, since an instance at any depth makes that whole
    // alternative count as taken.
    if (position != skip && group->hasOtherBranch(-1)) return true;
    ++position;
  }
  return false;
}

ZnSmartPtr<PmtMetadata> PmtModelGroup::createChild(const ptstring<char> &name, std::uint32_t index) {
  if (!accepts(name)) return ZnSmartPtr<PmtMetadata>();
  // An own entry's answer is final, even if empty; the nested groups are asked only when the name
  // is not held here.
  if (PmtElementEntry *entry = findEntry(name)) return entry->element->getOccurrence(index, true, mOwner);
  for (const ZnSmartPtr<PmtModelGroup> &group : mGroups) {
    // The nested call checks that group's own accepts, so every level down to the element must
    // admit the name. A refusal only moves the search on to the next group.
    ZnSmartPtr<PmtMetadata> child = group->createChild(name, index);
    if (!child.isNull()) return child;
  }
  return ZnSmartPtr<PmtMetadata>();
}

// True means the name was found in this group or below it, not that an occurrence with that index
// existed.
bool PmtModelGroup::removeOccurrence(const ptstring<char> &name, std::uint32_t index) {
  if (PmtElementEntry *entry = findEntry(name)) {
    entry->element->removeOccurrence(index);
    return true;
  }
  for (const ZnSmartPtr<PmtModelGroup> &group : mGroups)
    if (group->removeOccurrence(name, index)) return true;
  return false;
}

void PmtModelGroup::show(bool withAddress, std::int32_t indent, bool withGroups) const {
  const std::string margin(static_cast<std::size_t>(indent > 0 ? indent : 0) * 2, ' ');
  drosk_platform::writeStandardOutputLine(margin + "-PmtModelGroup - " + getKind());
  for (const PmtElementEntry &entry : mElements) {
    drosk_platform::writeStandardOutput(margin + "  " + entry.name.str());
    entry.element->show(withAddress, indent + 1);
  }
  for (const ZnSmartPtr<PmtModelGroup> &group : mGroups) group->show(withAddress, indent + 1, withGroups);
}
