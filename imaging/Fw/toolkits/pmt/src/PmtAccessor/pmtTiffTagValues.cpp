/*
 * Converts between TIFF tag entries and PmtStoredValues. Reading tries the classes an entry may
 * have, text first and then the number types, until one matches. Making an entry goes the other
 * way and picks the element type from the field type code.
 */
#include "pmtTiffTagValues.h"

#include <cstring>
#include <string>
#include <vector>

#include "TiffTagEntryT.h"

namespace pmt_tiff_tag_values {

// Matches E exactly, without conversion: an entry of unsigned short fails for short. When neither
// the single nor the vector form fits, out stays untouched and the caller tries the next type.
template <class E>
bool numbers(const TiffTagEntry &entry, PmtStoredValues &out) {
  if (const auto *one = dynamic_cast<const TiffTagEntryT<E> *>(&entry)) {
    out = PmtStoredValues::ofNumbers(&one->value(), 1);
    return true;
  }
  if (const auto *many = dynamic_cast<const TiffTagEntryT<std::vector<E>> *>(&entry)) {
    out = PmtStoredValues::ofNumbers(many->value().data(), many->value().size());
    return true;
  }
  return false;
}

template <class E>
std::unique_ptr<TiffTagEntry> entryOf(std::uint16_t tag, std::uint16_t type, const PmtStoredValues &values) {
  std::vector<E> elements = values.as<E>();
  // Taken before the vector is moved from below.
  const auto count = static_cast<std::uint32_t>(elements.size());
  // An empty value is an empty vector: a single value of count 0 would
  // not write.
  if (count == 1) return std::make_unique<TiffTagEntryT<E>>(tag, type, 1, elements[0]);
  return std::make_unique<TiffTagEntryT<std::vector<E>>>(tag, type, count, std::move(elements));
}

}  // namespace pmt_tiff_tag_values

bool pmtTiffTagValues(const TiffTagEntry &entry, PmtStoredValues &out) {
  using pmt_tiff_tag_values::numbers;
  if (const auto *text = dynamic_cast<const TiffTagEntryT<std::string> *>(&entry)) {
    // At most count - 1 characters, up to the first NUL.
    const std::string &value = text->value();
    // With count 4 and the value "abcdef" the length is 3, as the count includes the closing NUL.
    // Count 0 is handled first because there is nothing to subtract from.
    std::size_t length = entry.count() == 0 ? 0 : std::min<std::size_t>(value.size(), entry.count() - 1);
    const void *nul = length == 0 ? nullptr : std::memchr(value.data(), 0, length);
    if (nul != nullptr) length = static_cast<std::size_t>(static_cast<const char *>(nul) - value.data());
    out = PmtStoredValues::ofText(value.substr(0, length));
    return true;
  }
  // char, signed char and unsigned char are three distinct types in C++, so all of them are tried.
  return numbers<unsigned char>(entry, out) || numbers<char>(entry, out) || numbers<signed char>(entry, out) ||
         numbers<unsigned short>(entry, out) || numbers<short>(entry, out) || numbers<unsigned int>(entry, out) ||
         numbers<int>(entry, out) || numbers<float>(entry, out) || numbers<double>(entry, out);
}

std::unique_ptr<TiffTagEntry> pmtMakeTiffTag(std::uint16_t tag, std::uint16_t type, const PmtStoredValues &values) {
  using pmt_tiff_tag_values::entryOf;
  switch (type) {
    case 1: return entryOf<unsigned char>(tag, type, values);
    // The text ends at its first NUL and the count includes the terminator: "ab", NUL, "cd" is
    // stored as "ab" with count 3, which pmtTiffTagValues reads back as "ab".
    case 2: {
      const std::string &text = values.text();
      const std::string cut = text.substr(0, std::min(text.size(), std::strlen(text.c_str())));
      return std::make_unique<TiffTagEntryT<std::string>>(tag, type, static_cast<std::uint32_t>(cut.size()) + 1, cut);
    }
    case 3: return entryOf<unsigned short>(tag, type, values);
    case 4: return entryOf<unsigned int>(tag, type, values);
    case 6:
    case 7: return entryOf<char>(tag, type, values);
    case 8: return entryOf<short>(tag, type, values);
    case 9: return entryOf<int>(tag, type, values);
    case 12: return entryOf<double>(tag, type, values);
    // Types 5, 10 and 11 arrive here; the entry still keeps the type code it was given.
    default: return entryOf<float>(tag, type, values);
  }
}
