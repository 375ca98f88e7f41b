// Entries of the base layer: shared strings and reference counts.
#include <cstring>
#include <new>
#include <vector>

#include "DroskCountFamilies.h"
#include "DroskSmartPtr.h"
#include "ImaCoreMisc.h"
#include "KorvelIMAuEntries.h"
#include "ptstring.h"

namespace drosk_guest_entries {

void putWord(std::uint8_t *out, std::uint32_t word) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(word >> (8 * i));
}

std::uint32_t writeRepresentation(const ptstring<char> &text, std::uint8_t *out) {
  putWord(out, static_cast<std::uint32_t>(text.useCount()));
  putWord(out + 4, text.length());
  std::memcpy(out + 8, text.c_str(), text.length() + 1);
  return static_cast<std::uint32_t>(text.capacityBytes());
}

// The holders of one probe object; the handle that the entries hand out.
struct Holders {
  virtual ~Holders() = default;
  virtual const char *className() const = 0;
};

template <class T>
struct HoldersOf : Holders {
  const char *className() const override { return ImaCoreMisc::className(typeid(*pointers.front())); }
  std::vector<DroskSmartPtr<T>> pointers;
};

template <class T>
void *hold(std::uint32_t holders, void **object) {
  if (holders == 0) return nullptr;  // an object nobody holds would never be deleted
  auto *made = new T();
  auto *handle = new HoldersOf<T>();
  for (std::uint32_t i = 0; i < holders; ++i) handle->pointers.emplace_back(made);
  *object = made;
  return handle;
}

}  // namespace drosk_guest_entries

using drosk_guest_entries::writeRepresentation;

extern "C" {

std::uint32_t IMA_CDECL DroskPtstringRepresent(const char *text, std::uint32_t length, std::uint8_t *out) {
  return writeRepresentation(ptstring<char>(text, length), out);
}

std::uint32_t IMA_CDECL DroskPtstringAppend(const char *text, std::uint32_t length, const char *tail,
                                            std::uint32_t tailLength, std::uint8_t *out) {
  const ptstring<char> original(text, length);
  ptstring<char> copy(original);
  copy.append(tail, tailLength);
  return writeRepresentation(copy, out);
}

std::uint32_t IMA_CDECL DroskPtstringInsert(const char *inserted, std::uint32_t insertedLength, const char *target,
                                            std::uint32_t targetLength, std::uint32_t position, std::uint8_t *out) {
  ptstring<char> result(target, targetLength);
  ptstring<char>::insert(ptstring<char>(inserted, insertedLength), result, position);
  return writeRepresentation(result, out);
}

std::uint32_t IMA_CDECL DroskPtstringErase(const char *text, std::uint32_t length, std::uint32_t position,
                                           std::uint32_t count, std::uint8_t *out) {
  ptstring<char> result(text, length);
  result.erase(position, count);
  return writeRepresentation(result, out);
}

std::uint32_t IMA_CDECL DroskPtstringSubstr(const char *text, std::uint32_t length, std::uint32_t position,
                                            std::uint32_t count, std::uint8_t *out) {
  return writeRepresentation(ptstring<char>(text, length).substr(position, count), out);
}

std::uint32_t IMA_CDECL DroskPtstringFind(const char *text, std::uint32_t length, const char *pattern,
                                          std::uint32_t patternLength, std::uint32_t start) {
  return ptstring<char>(text, length).find(ptstring<char>(pattern, patternLength), start);
}

void *IMA_CDECL DroskCountFamilyHold(std::uint32_t family, std::uint32_t holders, void **object) {
  using drosk_guest_entries::hold;
  switch (family) {
    case 0: return hold<DroskCountAfterVtable>(holders, object);
    case 1: return hold<DroskCountAfterWord>(holders, object);
    case 2: return hold<DroskCountAfterError>(holders, object);
    case 3: return hold<DroskCountVirtualBase>(holders, object);
    case 4: return hold<DroskCountPolymorphic>(holders, object);
    default: return nullptr;
  }
}

void IMA_CDECL DroskCountFamilyRelease(void *handle) { delete static_cast<drosk_guest_entries::Holders *>(handle); }

const char *IMA_CDECL DroskCountFamilyClassName(void *handle) {
  return static_cast<drosk_guest_entries::Holders *>(handle)->className();
}

}  // extern "C"
