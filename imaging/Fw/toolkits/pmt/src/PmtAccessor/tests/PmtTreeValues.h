// Typed values of a tree by key, for the accessor suites.
#pragma once

#include <gtest/gtest.h>

#include "PmtMetadataT.h"

namespace pmt_tree_values {

template <class T>
PmtMetadataT<T> *typedNode(const ZnSmartPtr<PmtMetadata> &root, const char *key, bool create) {
  const ZnSmartPtr<PmtMetadata> node = root->getMetadata(key, create);
  auto *typed = dynamic_cast<PmtMetadataT<T> *>(node.get());
  if (create) {
    EXPECT_NE(typed, nullptr) << key << " is not a " << PmtValueTraits<T>::typeName();
  }
  return typed;
}

template <class T>
void setValue(const ZnSmartPtr<PmtMetadata> &root, const char *key, const T &value) {
  if (PmtMetadataT<T> *typed = typedNode<T>(root, key, true)) {
    typed->mValue = value;
    typed->mValueSet = true;
  }
}

// The value, or `absent` when the tree has no such leaf.
template <class T>
T valueOr(const ZnSmartPtr<PmtMetadata> &root, const char *key, const T &absent) {
  PmtMetadataT<T> *typed = typedNode<T>(root, key, false);
  return typed == nullptr ? absent : typed->mValue;
}

inline bool hasLeaf(const ZnSmartPtr<PmtMetadata> &root, const char *key) {
  return !root->getMetadata(key, false).isNull();
}

}  // namespace pmt_tree_values
