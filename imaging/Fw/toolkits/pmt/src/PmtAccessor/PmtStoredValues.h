// The values of one tag on their way between a file and a translator.
//
// A file's tag may hold another element type than its table entry says
// (a crafted file, or a table that names an unusual translator), so the
// accessors never hand a translator the file's buffer as it stands: the
// values are taken out of the tag by their actual type and count, and a
// fresh buffer is made in the element type of the translator's own class.
// Numbers are held as doubles, which every stored type fits exactly; 8-bit
// values keep their bits between the two 8-bit types. Text stays text.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "PmtTranslator.h"
#include "pmtConvertStored.h"

class PmtStoredValues;

// Whether the translator's export is text or raw bytes (what a text tag
// can hold), not numbers.
bool pmtExportsText(const PmtTranslator &translator);

class PmtStoredValues {
 public:
  // The element type of a translator's stored data.
  enum Kind { kInt8, kUInt8, kInt16, kUInt16, kInt32, kUInt32, kFloat, kDouble, kStringHolder, kBytes };

  static Kind kindOf(const PmtTranslator &translator);

  static PmtStoredValues ofText(const std::string &text);
  template <class E>
  static PmtStoredValues ofNumbers(const E *values, std::size_t count) {
    PmtStoredValues out;
    out.mBytes = sizeof(E) == 1;
    out.mNumbers.reserve(count);
    for (std::size_t i = 0; i < count; ++i) out.mNumbers.push_back(static_cast<double>(values[i]));
    return out;
  }

  // Whether a translator of the kind can take the values: text goes only
  // to string holders and byte translators, numbers to all but holders.
  bool fits(Kind kind) const { return kind == kStringHolder ? mIsText : (!mIsText || kind == kBytes); }
  // A new buffer for a translator of the kind; false (nothing made) when
  // text meets numbers or numbers a string holder.
  bool toTranslator(Kind kind, void *&data, std::uint32_t &count) const;
  // The values of a translator's export; the buffer is freed.
  static PmtStoredValues fromTranslator(Kind kind, void *&data, std::uint32_t count);

  // Hands the values to the translator as an import into the node; false
  // when they do not fit its kind. The translator's own errors pass on.
  bool translateInto(PmtTranslator &translator, PmtMetadata *node) const;
  // The node's value as the translator exports it.
  static PmtStoredValues translateFrom(PmtTranslator &translator, PmtMetadata *node);

  bool isText() const { return mIsText; }
  // The text, or the bytes a byte translator exported.
  const std::string &text() const { return mText; }
  std::size_t size() const { return mNumbers.size(); }
  // The numbers as elements of E.
  template <class E>
  std::vector<E> as() const {
    std::vector<E> out;
    out.reserve(mNumbers.size());
    for (const double number : mNumbers) out.push_back(element<E>(number));
    return out;
  }

 private:
  template <class E>
  E element(double number) const {
    if constexpr (sizeof(E) == 1 && std::is_integral_v<E>) {
      if (mBytes) return static_cast<E>(static_cast<std::int64_t>(number));
    }
    return pmtConvertStored<E>(number);
  }

  bool mIsText = false;
  bool mBytes = false;
  std::string mText;
  std::vector<double> mNumbers;
};
