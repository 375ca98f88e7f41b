/*
 * Carries tag values between the neutral PmtStoredValues form and the raw buffers that translators
 * exchange. For an import, translateInto picks the element kind from the translator's class,
 * toTranslator builds a buffer of that kind, and assign hands it to the translator. For an export,
 * translateFrom runs assign the other way, and fromTranslator turns the buffer into values and
 * frees it. Both directions take the kind from kindOf, so a buffer is read and freed as the type
 * it was made with.
 */
#include "PmtStoredValues.h"

#include <cstring>
#include <typeinfo>

#include "PmtBuiltin2Undefined.h"
#include "PmtTranslatorTBool.h"
#include "PmtTranslatorTString.h"
#include "PmtTranslatorTText.h"

namespace pmt_stored_values {

// The count comes from the values held, so it always matches the buffer made here. The copy is
// skipped for no elements, because an empty vector may have a null data pointer.
template <class E>
void *buffer(const PmtStoredValues &values, std::uint32_t &count) {
  const std::vector<E> elements = values.as<E>();
  E *data = pmtNewStoredData<E>(elements.size());
  if (!elements.empty()) std::memcpy(data, elements.data(), elements.size() * sizeof(E));
  count = static_cast<std::uint32_t>(elements.size());
  return data;
}

// Null data yields no elements, whatever the count says.
template <class E>
PmtStoredValues numbersOf(const void *data, std::uint32_t count) {
  return PmtStoredValues::ofNumbers(static_cast<const E *>(data), data == nullptr ? 0 : count);
}

}  // namespace pmt_stored_values

// typeid compares the exact dynamic class, so a translator derived from one of these classes falls
// through to kBytes. A new numeric translator needs its own line here, or its elements are handled
// as single bytes.
PmtStoredValues::Kind PmtStoredValues::kindOf(const PmtTranslator &translator) {
  const std::type_info &type = typeid(translator);
  if (type == typeid(PmtTranslatorT<char>)) return kInt8;
  if (type == typeid(PmtTranslatorT<unsigned char>) || type == typeid(PmtTranslatorT<bool>)) return kUInt8;
  if (type == typeid(PmtTranslatorT<std::int16_t>)) return kInt16;
  if (type == typeid(PmtTranslatorT<std::uint16_t>)) return kUInt16;
  if (type == typeid(PmtTranslatorT<std::int32_t>)) return kInt32;
  if (type == typeid(PmtTranslatorT<std::uint32_t>)) return kUInt32;
  if (type == typeid(PmtTranslatorT<float>)) return kFloat;
  if (type == typeid(PmtTranslatorT<double>)) return kDouble;
  if (type == typeid(PmtTranslatorT<ptstring<char>>)) return kStringHolder;
  return kBytes;
}

bool pmtExportsText(const PmtTranslator &translator) {
  const PmtStoredValues::Kind kind = PmtStoredValues::kindOf(translator);
  return kind == PmtStoredValues::kStringHolder || kind == PmtStoredValues::kBytes;
}

PmtStoredValues PmtStoredValues::ofText(const std::string &text) {
  PmtStoredValues out;
  out.mIsText = true;
  out.mText = text;
  return out;
}

// The fit is tested before anything is allocated, so a false return leaves data and count as they
// were.
bool PmtStoredValues::toTranslator(Kind kind, void *&data, std::uint32_t &count) const {
  using pmt_stored_values::buffer;
  if (!fits(kind)) return false;
  if (kind == kStringHolder) {
    data = new ptstring<char>(mText.c_str());
    // The count includes the closing NUL: "abc" gives 4.
    count = static_cast<std::uint32_t>(mText.size()) + 1;
    return true;
  }
  // Only kBytes gets this far with text, since fits has refused text for the numeric kinds.
  if (mIsText) {
    // Text bytes and their NUL, which the text translator puts last anyway.
    char *bytes = pmtNewStoredData<char>(mText.size() + 1);
    std::memcpy(bytes, mText.data(), mText.size());
    data = bytes;
    count = static_cast<std::uint32_t>(mText.size()) + 1;
    return true;
  }
  switch (kind) {
    case kInt8: data = buffer<char>(*this, count); break;
    case kUInt8: data = buffer<unsigned char>(*this, count); break;
    case kInt16: data = buffer<std::int16_t>(*this, count); break;
    case kUInt16: data = buffer<std::uint16_t>(*this, count); break;
    case kInt32: data = buffer<std::int32_t>(*this, count); break;
    case kUInt32: data = buffer<std::uint32_t>(*this, count); break;
    case kFloat: data = buffer<float>(*this, count); break;
    case kDouble: data = buffer<double>(*this, count); break;
    default: data = buffer<unsigned char>(*this, count); break;
  }
  return true;
}

PmtStoredValues PmtStoredValues::fromTranslator(Kind kind, void *&data, std::uint32_t count) {
  using pmt_stored_values::numbersOf;
  PmtStoredValues out;
  switch (kind) {
    case kInt8: out = numbersOf<char>(data, count); break;
    case kUInt8: out = numbersOf<unsigned char>(data, count); break;
    case kInt16: out = numbersOf<std::int16_t>(data, count); break;
    case kUInt16: out = numbersOf<std::uint16_t>(data, count); break;
    case kInt32: out = numbersOf<std::int32_t>(data, count); break;
    case kUInt32: out = numbersOf<std::uint32_t>(data, count); break;
    case kFloat: out = numbersOf<float>(data, count); break;
    case kDouble: out = numbersOf<double>(data, count); break;
    case kStringHolder: {
      // A string holder is a single object, not an array from pmtNewStoredData, so it is deleted
      // as its own type and returns before the common release below.
      auto *holder = static_cast<ptstring<char> *>(data);
      out = ofText(holder == nullptr ? std::string() : std::string(holder->c_str()));
      delete holder;
      data = nullptr;
      return out;
    }
    case kBytes: {
      out = numbersOf<unsigned char>(data, count);
      // A byte export is kept twice, as numbers and as text, while isText stays false. Either a
      // text tag or a numeric tag can then be made from it.
      out.mText.assign(static_cast<const char *>(data), data == nullptr ? 0 : count);
      break;
    }
  }
  pmtDeleteStoredData(data);
  data = nullptr;
  return out;
}

bool PmtStoredValues::translateInto(PmtTranslator &translator, PmtMetadata *node) const {
  const Kind kind = kindOf(translator);
  void *data = nullptr;
  std::uint32_t count = 0;
  if (!toTranslator(kind, data, count)) return false;
  // Once assign returns, the buffer is no longer this method's to free; only the failure path
  // releases it, by the kind it was built as.
  try {
    translator.assign(node, data, count, true);
  } catch (...) {
    // A refusing translator leaves the buffer with its caller.
    if (kind == kStringHolder) delete static_cast<ptstring<char> *>(data);
    else pmtDeleteStoredData(data);
    throw;
  }
  return true;
}

PmtStoredValues PmtStoredValues::translateFrom(PmtTranslator &translator, PmtMetadata *node) {
  const Kind kind = kindOf(translator);
  void *data = nullptr;
  std::uint32_t count = 0;
  translator.assign(node, data, count, false);
  return fromTranslator(kind, data, count);
}
