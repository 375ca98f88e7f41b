// Free-standing typed nodes and one-call imports and exports through a
// translator named as in a translation table.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "PmtMetadataT.h"
#include "pmtCreateTranslator.h"

namespace pmt_translator_test_support {

// T follows the argument's exact type, so -1.5 makes a double node and 1.5f a float one. Without a
// type name the value type's own is used.
template <class T>
ZnSmartPtr<PmtMetadataT<T>> makeNode(const T &value = T(), const char *name = "Node", const char *typeName = nullptr) {
  return ZnSmartPtr<PmtMetadataT<T>>(new PmtMetadataT<T>(
      name, typeName != nullptr ? typeName : PmtValueTraits<T>::typeName(), PmtValueTraits<T>::typeCode, value,
      "false"));
}

// S must not be larger than the stored element, as count * sizeof(S) bytes are copied. The
// string-holder class cannot be used here, since it leaves the count unset.
template <class S>
std::vector<S> exportThrough(const char *translator, PmtMetadata &node) {
  void *data = nullptr;
  std::uint32_t count = 0xFFFFFFFFu;
  pmtCreateTranslator(translator)->assign(&node, data, count, false);
  EXPECT_NE(data, nullptr);
  std::vector<S> stored(count);
  if (count != 0) std::memcpy(stored.data(), data, count * sizeof(S));
  pmtDeleteStoredData(data);
  return stored;
}

// Copies `stored` into a fresh buffer that the translator then owns and frees, so the caller's
// vector stays usable.
template <class S>
void importThrough(const char *translator, PmtMetadata &node, const std::vector<S> &stored) {
  S *buffer = pmtNewStoredData<S>(stored.size());
  if (!stored.empty()) std::memcpy(buffer, stored.data(), stored.size() * sizeof(S));
  void *data = buffer;
  std::uint32_t count = static_cast<std::uint32_t>(stored.size());
  pmtCreateTranslator(translator)->assign(&node, data, count, true);
  EXPECT_EQ(data, nullptr) << "the translator takes the buffer";
}

}  // namespace pmt_translator_test_support
