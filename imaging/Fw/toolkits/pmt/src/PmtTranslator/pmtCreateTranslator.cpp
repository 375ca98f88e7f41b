/*
 * Chooses a translator class from two characters of a name: keyOf turns them into a number, make
 * maps that number to a class, and pmtCreateTranslator returns the new object in a smart pointer.
 * Names that are short or match no case get the raw-byte translator.
 */
#include "pmtCreateTranslator.h"

#include <cstdint>
#include <new>

#include "PmtBuiltin2Undefined.h"
#include "PmtTranslatorTBool.h"
#include "PmtTranslatorTString.h"
#include "PmtTranslatorTText.h"

namespace pmt_create_translator {

// Twice the (signed) code of character 8 plus that of character 9.
std::int32_t keyOf(const ptstring<char> &name) {
  // Keeps text[8] and text[9] in range; 0 matches no case and so reaches the default.
  if (name.length() < 10) return 0;
  const char *text = name.c_str();
  // For "builtin2ushort", u (117) and s (115) give 234 + 115 = 349, the std::uint16_t class.
  return 2 * static_cast<std::int32_t>(static_cast<signed char>(text[8])) +
         static_cast<std::int32_t>(static_cast<signed char>(text[9]));
}

PmtTranslator *make(std::int32_t key) {
  // The nothrow form gives null instead of an exception when memory runs out, so the returned
  // smart pointer can be null.
  switch (key) {
    case 302: return new (std::nothrow) PmtTranslatorT<char>;
    case 307: return new (std::nothrow) PmtTranslatorT<bool>;
    case 309: return new (std::nothrow) PmtTranslatorT<char *>;
    case 311: return new (std::nothrow) PmtTranslatorT<double>;
    case 312: return new (std::nothrow) PmtTranslatorT<float>;
    case 327: return new (std::nothrow) PmtTranslatorT<std::int32_t>;
    case 333: return new (std::nothrow) PmtTranslatorT<unsigned char>;
    case 334: return new (std::nothrow) PmtTranslatorT<std::int16_t>;
    case 342: return new (std::nothrow) PmtTranslatorT<std::uint32_t>;
    case 346: return new (std::nothrow) PmtTranslatorT<ptstring<char>>;
    case 349: return new (std::nothrow) PmtTranslatorT<std::uint16_t>;
    default: return new (std::nothrow) PmtBuiltin2Undefined;
  }
}

}  // namespace pmt_create_translator

ZnSmartPtr<PmtTranslator> pmtCreateTranslator(const ptstring<char> &name) {
  return ZnSmartPtr<PmtTranslator>(pmt_create_translator::make(pmt_create_translator::keyOf(name)));
}
