// Converts the values of one file tag between the element type a file
// stores them in and the typed value of one metadata node. A translator is
// stateless: the accessors make one per tag, call assign once and drop it.
//
// Stored data crosses the interface as a buffer from pmtNewStoredData (a
// string-holder translator's as one heap ptstring): on import the
// translator takes the buffer and frees it, on export it makes a new one
// that the caller frees with pmtDeleteStoredData.
#pragma once

#include <cstddef>
#include <cstdint>

#include "PmtMetadata.h"
#include "ZnSmartPtr.h"

class PmtTranslator : public ZnRefCount<ZnMutex> {
 public:
  PmtTranslator() = default;
  PmtTranslator(const PmtTranslator &) = delete;
  PmtTranslator &operator=(const PmtTranslator &) = delete;
  virtual ~PmtTranslator() = default;

  virtual ZnSmartPtr<PmtTranslator> self();
  // `toMetadata` set: `count` stored elements of `data` become the node's
  // value; clear: the value becomes a new `data` of `count` elements. A
  // node type the class does not serve throws PmtError 3003 and leaves the
  // node, `data` and `count` as they were.
  virtual void assign(PmtMetadata *metadata, void *&data, std::uint32_t &count, bool toMetadata) = 0;
};

// A buffer of `count` elements of S; the elements are zero.
template <class S>
S *pmtNewStoredData(std::size_t count) {
  return reinterpret_cast<S *>(new unsigned char[count * sizeof(S) + (count == 0 ? 1 : 0)]());
}

// Frees a buffer of pmtNewStoredData; null is allowed.
void pmtDeleteStoredData(void *data);
