#include "PmtAccessor.h"

#include "PmtMetadataListIterator.h"
#include "PmtTranslationTable.h"
#include "pmtCreateMetadataTree.h"
#include "pmtLoadTranslationTables.h"

namespace pmt_accessor {

// Restores the error policy however a walk ends.
class ThrowErrorsScope {
 public:
  ThrowErrorsScope(bool &flag, bool value) : mFlag(flag), mSaved(flag) { flag = value; }
  ~ThrowErrorsScope() { mFlag = mSaved; }
  ThrowErrorsScope(const ThrowErrorsScope &) = delete;
  ThrowErrorsScope &operator=(const ThrowErrorsScope &) = delete;

 private:
  bool &mFlag;
  bool mSaved;
};

// Every existing occurrence of every leaf below a composite; nothing is made.
PmtMetadataListIterator leavesBelow(PmtMetadata &composite) {
  return composite.getMetadataList(ptstring<char>(), true, 2);
}

}  // namespace pmt_accessor

PmtAccessor::PmtAccessor(std::int32_t accessorId) : mAccessorId(accessorId) {}

PmtAccessor::~PmtAccessor() = default;

void PmtAccessor::report(const PmtError &error) {
  if (mThrowErrors) throw error;
  if (mErrors.size() < kPmtMaxRecordedErrors) mErrors.push_back(error);
}

ZnSmartPtr<PmtMetadata> PmtAccessor::getMdValue(const ZnSmartPtr<PmtMetadata> &node) {
  if (node.isNull()) return node;
  pmtLoadTranslationTables();
  if (node->isComposite()) {
    const PmtMetadataListIterator leaves = pmt_accessor::leavesBelow(*node);
    for (const ZnSmartPtr<PmtMetadata> &leaf : leaves.list()) getMdValue(leaf);
    return node;
  }
  bool read = false;
  try {
    read = readLeaf(node.get());
  } catch (const PmtError &error) {
    report(error);
    return node;
  } catch (...) {
    report(PMT_ACCESSOR_ERROR(1203, "Generic Exception Caught"));
    return node;
  }
  if (!read) report(PMT_ACCESSOR_ERROR(1, "Error in getMdValue()"));
  return node;
}

ZnSmartPtr<PmtMetadata> PmtAccessor::readMetadata(const ptstring<char> &definitionName) {
  pmt_accessor::ThrowErrorsScope throwing(mThrowErrors, true);
  const ZnSmartPtr<PmtMetadata> root = pmtCreateMetadataTree(definitionName);
  if (root.isNull()) return root;
  const PmtMetadataListIterator nodes = root->getMetadataList("*", true, 0);
  // Leaves only: a composite whose read failed would take the leaves that
  // did read out of the tree with it.
  for (const ZnSmartPtr<PmtMetadata> &node : nodes.list()) {
    if (node->isComposite()) continue;
    try {
      getMdValue(node);
    } catch (...) {
      root->removeMetadata(node->getPath(false), 2);
    }
  }
  return root;
}

void PmtAccessor::setMdValue(const ZnSmartPtr<PmtMetadata> &node, bool fromRoot) {
  pmtLoadTranslationTables();
  if (node.isNull()) return;
  PmtMetadata *target = node.get();
  if (fromRoot)
    while (target->mParent != nullptr) target = target->mParent;
  if (target->isComposite()) {
    const PmtMetadataListIterator leaves = pmt_accessor::leavesBelow(*target);
    for (const ZnSmartPtr<PmtMetadata> &leaf : leaves.list()) setMdValue(leaf, false);
    return;
  }
  try {
    writeLeaf(target);
  } catch (const PmtError &error) {
    report(error);
  }
}

void PmtAccessor::removeMdValue(const ZnSmartPtr<PmtMetadata> &node) {
  pmtLoadTranslationTables();
  if (node.isNull()) return;
  if (node->isComposite()) {
    const PmtMetadataListIterator leaves = pmt_accessor::leavesBelow(*node);
    for (const ZnSmartPtr<PmtMetadata> &leaf : leaves.list()) removeMdValue(leaf);
    return;
  }
  removeLeaf(node.get());
}

void PmtAccessor::close() { mErrors.clear(); }

void PmtAccessor::removeLeaf(PmtMetadata *) {}

void PmtAccessor::load(const ptstring<char> &path) { pmtTranslationTable().loadFromFile(path); }
