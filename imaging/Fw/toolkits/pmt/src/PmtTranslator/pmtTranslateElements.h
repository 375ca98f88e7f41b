// The import and export of element arrays, shared by the numeric, boolean
// and undefined-byte translators: a node of V or vector<V> against stored
// elements of S, each converted by `in` (stored to value) or `out`.
//
// An import replaces a vector only once every element is converted; a
// scalar takes the first element. Without any element (no data or a count
// of 0) a scalar keeps its value; a vector becomes empty. The buffer is
// freed either way and the caller's pointer cleared.
#pragma once

#include <cstdint>
#include <vector>

#include "PmtMetadataT.h"
#include "PmtTranslator.h"

template <class V>
bool pmtServesNode(PmtMetadata *node) {
  return dynamic_cast<PmtMetadataT<V> *>(node) != nullptr ||
         dynamic_cast<PmtMetadataT<std::vector<V>> *>(node) != nullptr;
}

// False, with nothing touched, when the node holds neither V nor vector<V>.
template <class S, class V, class In, class Out>
bool pmtTranslateElements(PmtMetadata *node, void *&data, std::uint32_t &count, bool toMetadata, In in, Out out) {
  auto *many = dynamic_cast<PmtMetadataT<std::vector<V>> *>(node);
  auto *one = dynamic_cast<PmtMetadataT<V> *>(node);
  if (many == nullptr && one == nullptr) return false;
  if (toMetadata) {
    const S *stored = static_cast<const S *>(data);
    const std::uint32_t available = stored == nullptr ? 0 : count;
    if (many != nullptr) {
      std::vector<V> values;
      values.reserve(available);
      for (std::uint32_t i = 0; i < available; ++i) values.push_back(in(stored[i]));
      many->mValue.swap(values);
      many->mValueSet = true;
    } else if (available != 0) {
      one->mValue = in(stored[0]);
      one->mValueSet = true;
    }
    pmtDeleteStoredData(data);
    data = nullptr;
    return true;
  }
  if (many != nullptr) {
    const std::size_t size = many->mValue.size();
    S *stored = pmtNewStoredData<S>(size);
    for (std::size_t i = 0; i < size; ++i) stored[i] = out(many->mValue[i]);
    many->mValueSet = true;
    data = stored;
    count = static_cast<std::uint32_t>(size);
  } else {
    S *stored = pmtNewStoredData<S>(1);
    stored[0] = out(one->mValue);
    one->mValueSet = true;
    data = stored;
    count = 1;
  }
  return true;
}
