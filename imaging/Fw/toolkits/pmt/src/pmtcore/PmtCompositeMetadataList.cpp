// Listing the nodes that keys match, with occurrence indexes, wildcards
// and key lists.
#include "PmtCompositeMetadata.h"
#include "PmtKeyListRegistry.h"
#include "pmtSplitKey.h"
#include "pmtStartsWith.h"
#include "pmtValidateKey.h"

namespace pmt_composite_metadata_list {

// The text must not be empty, or length() - 1 would wrap around; callers test endsWith first,
// which is false for empty text.
ptstring<char> withoutLast(const ptstring<char> &text) { return text.substr(0, text.length() - 1); }

bool endsWith(const ptstring<char> &text, char c) {
  return !text.empty() && text.c_str()[text.length() - 1] == c;
}

}  // namespace pmt_composite_metadata_list

using pmt_composite_metadata_list::endsWith;
using pmt_composite_metadata_list::withoutLast;

// Appends the matches key by key into one answer. An empty key in the list is not widened to
// "*[*]" as the single-key overload does.
PmtMetadataListIterator PmtCompositeMetadata::getMetadataList(const PmtKeyList &keys, bool create, std::int32_t mode) {
  PmtMetadataListIterator answer;
  for (const ptstring<char> &key : keys) handleListKey(key, create, mode, answer);
  return answer;
}

PmtMetadataListIterator PmtCompositeMetadata::getMetadataList(const ptstring<char> &key, bool create,
                                                              std::int32_t mode) {
  PmtMetadataListIterator answer;
  // The caller's create and mode are set aside here: the empty key is a plain listing with mode 0.
  if (key.empty()) handleListKey("*[*]", false, 0, answer);
  else handleListKey(key, create, mode, answer);
  return answer;
}

// Mode 0 reads the key as a path, mode 1 as the name of a registered key list, and mode 2 does
// both, the path first. Other modes list nothing.
void PmtCompositeMetadata::handleListKey(const ptstring<char> &key, bool create, std::int32_t mode,
                                         PmtMetadataListIterator &into) {
  ptstring<char> checked = key;
  if (!pmtValidateKey(checked)) return;
  if (mode == 0 || mode == 2) listKey(checked, create, into);
  if (mode == 1 || mode == 2) {
    PmtKeyList keys;
    pmtMetadataRegistry().getKeys(checked, keys);
    // Listed keys run with mode 0, so a list name inside a list is not expanded and the recursion
    // stops after one level.
    for (const ptstring<char> &listed : keys) handleListKey(listed, create, 0, into);
  }
}

void PmtCompositeMetadata::listKey(const ptstring<char> &key, bool create, PmtMetadataListIterator &into) {
  if (key.empty()) return;
  const PmtKeyStep step = pmtSplitKey(key);
  if (!step.valid) return;
  // A trailing "*" matches by prefix and descends to the leaves, without using step.rest: "Ab*"
  // takes each entry whose name starts with "Ab", and "*" alone has an empty prefix that fits them
  // all.
  if (endsWith(step.name, '*')) {
    const ptstring<char> prefix = withoutLast(step.name);
    // Looping over a copy keeps the walk independent of mEntries while listDeeply creates
    // children.
    const std::vector<PmtElementEntry *> entries = mEntries;
    for (const PmtElementEntry *entry : entries)
      if (pmtStartsWith(entry->name, prefix)) listDeeply(entry->name, step.occurrences, create, into);
  } else if (step.occurrences.mAll) {
    for (std::int64_t i = 0; i < getOccurrenceCount(step.name); ++i)
      listAt(step.name, static_cast<std::uint32_t>(i), step.rest, create, into);
  } else {
    for (const std::int32_t index : step.indexes())
      listAt(step.name, static_cast<std::uint32_t>(index), step.rest, create, into);
  }
}

// Lists one occurrence of a name, or of each entry matching a "?" prefix. Unlike "*", this goes
// down only as far as the rest of the key leads.
void PmtCompositeMetadata::listAt(const ptstring<char> &name, std::uint32_t index, const ptstring<char> &rest,
                                  bool create, PmtMetadataListIterator &into) {
  // Names are collected first, so the walk over mEntries is over before getChild may create
  // anything.
  PmtKeyList names;
  if (endsWith(name, '?')) {
    const ptstring<char> prefix = withoutLast(name);
    for (const PmtElementEntry *entry : mEntries)
      if (pmtStartsWith(entry->name, prefix)) names.push_back(entry->name);
  } else {
    names.push_back(name);
  }
  for (const ptstring<char> &each : names) {
    const ZnSmartPtr<PmtMetadata> child = getChild(each, create, index);
    if (child.isNull()) continue;
    // Only leaves enter the answer: a composite on which the key ends adds nothing itself. The
    // cast below relies on isComposite being true just for this class and its descendants.
    if (!child->isComposite()) into.add(child);
    else if (!rest.empty()) static_cast<PmtCompositeMetadata *>(child.get())->listKey(rest, create, into);
  }
}

// Goes depth first and applies the same occurrence set at each level: with index 1 it visits
// occurrence 1 of this name, then occurrence 1 of each element beneath it.
void PmtCompositeMetadata::listDeeply(const ptstring<char> &name, const PmtOccurrenceSet &set, bool create,
                                      PmtMetadataListIterator &into) {
  const auto visit = [&](std::uint32_t index) {
    const ZnSmartPtr<PmtMetadata> child = getChild(name, create, index);
    if (child.isNull()) return;
    if (!child->isComposite()) {
      into.add(child);
      return;
    }
    auto *composite = static_cast<PmtCompositeMetadata *>(child.get());
    for (const PmtElementEntry *entry : composite->mEntries) composite->listDeeply(entry->name, set, create, into);
  };
  if (set.mAll) {
    for (std::int64_t i = 0; i < getOccurrenceCount(name); ++i) visit(static_cast<std::uint32_t>(i));
  } else {
    // A step without an index means occurrence 0.
    for (const std::int32_t index : (set.mNone ? std::vector<std::int32_t>{0} : set.mIndexes))
      visit(static_cast<std::uint32_t>(index));
  }
}
