// Removing the occurrences that keys match.
#include "PmtCompositeMetadata.h"
#include "PmtKeyListRegistry.h"
#include "pmtSplitKey.h"
#include "pmtStartsWith.h"

// Modes work as in listing: 0 for the key as a path, 1 for a registered key list, 2 for both.
// Listed keys go straight to removeKey, so they are not looked up as list names again.
void PmtCompositeMetadata::removeMetadata(const PmtKeyList &keys, std::int32_t mode) {
  for (const ptstring<char> &key : keys) {
    if (mode == 0 || mode == 2) removeKey(key);
    if (mode == 1 || mode == 2) {
      PmtKeyList listed;
      pmtMetadataRegistry().getKeys(key, listed);
      for (const ptstring<char> &each : listed) removeKey(each);
    }
  }
}

void PmtCompositeMetadata::removeMetadata(const ptstring<char> &key, std::int32_t mode) {
  if (key.empty() || key.equals("*[*]")) {
    // In mode 1 alone, the empty key and "*[*]" remove nothing, as they name no key list.
    if (mode == 0 || mode == 2)
      for (PmtElementEntry *entry : mEntries) entry->element->removeAllOccurrences();
    return;
  }
  removeMetadata(PmtKeyList{key}, mode);
}

void PmtCompositeMetadata::removeKey(const ptstring<char> &key) {
  const PmtKeyStep step = pmtSplitKey(key);
  if (!step.valid) return;
  const ptstring<char> &name = step.name;
  const ptstring<char>::size_type length = name.length();
  // The null character stands in for an empty name, which has no last character to read. Such a
  // name then acts as an empty prefix and matches every entry.
  const char last = length == 0 ? '\0' : name.c_str()[length - 1];
  if (length == 0 || last == '*' || last == '?') {
    // The whole occurrences go; the rest of the key is not used.
    const ptstring<char> prefix = length == 0 ? name : name.substr(0, length - 1);
    for (PmtElementEntry *entry : mEntries)
      if (pmtStartsWith(entry->name, prefix)) removeNamed(entry->name, step.occurrences);
    return;
  }
  if (step.occurrences.mAll) {
    // "A[*]" empties the elements named A, whereas "A[*].B" keeps the occurrences of A and removes
    // only B beneath them.
    if (step.rest.empty()) {
      for (PmtElementEntry *entry : mEntries)
        if (entry->name == name) entry->element->removeAllOccurrences();
      return;
    }
    // No upper limit is needed, because the first index without an occurrence ends the walk.
    // Leaves are stepped over, having nothing below for the rest of the key to match.
    for (std::uint32_t i = 0;; ++i) {
      const ZnSmartPtr<PmtMetadata> child = findChild(name, i);
      if (child.isNull()) return;
      if (child->isComposite()) static_cast<PmtCompositeMetadata *>(child.get())->removeKey(step.rest);
    }
  }
  for (const std::int32_t index : step.indexes()) {
    const ZnSmartPtr<PmtMetadata> child = findChild(name, static_cast<std::uint32_t>(index));
    if (!step.rest.empty()) {
      if (child.isNull() || !child->isComposite()) return;
      static_cast<PmtCompositeMetadata *>(child.get())->removeKey(step.rest);
    } else if (!child.isNull() && !mModelGroup.isNull()) {
      mModelGroup->removeOccurrence(name, static_cast<std::uint32_t>(index));
    }
  }
}

// Removes occurrences of one exact name. The whole set is cleared on the entries directly, single
// indexes go through the model group, and a step without an index removes occurrence 0.
void PmtCompositeMetadata::removeNamed(const ptstring<char> &name, const PmtOccurrenceSet &set) {
  if (set.mAll) {
    for (PmtElementEntry *entry : mEntries)
      if (entry->name == name) entry->element->removeAllOccurrences();
    return;
  }
  if (mModelGroup.isNull()) return;
  for (const std::int32_t index : (set.mNone ? std::vector<std::int32_t>{0} : set.mIndexes))
    mModelGroup->removeOccurrence(name, static_cast<std::uint32_t>(index));
}
