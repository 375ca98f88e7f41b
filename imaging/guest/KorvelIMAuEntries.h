// The entry table of the imaging library: every routine that the native
// library (and the tests that compare the two builds) runs in the emulated
// process, as an extern "C" function with its calling convention. The same
// names, in the same order, are the exports of KorvelIMAu.def; a test checks
// the DLL's export directory against this list both ways.
//
// Arguments and results are 32-bit words in the DLL; texts and output
// buffers are addresses in the caller's memory. Each entry unpacks its words
// and calls the library's own C++ code.
#pragma once

#include <cstdint>

#if defined(__i386__)
#define IMA_CDECL __attribute__((cdecl))
#define IMA_THISCALL __attribute__((thiscall))
#else
#define IMA_CDECL
#define IMA_THISCALL
#endif

// Every entry name, in the order of the .def file.
#define KORVEL_IMAU_ENTRY_NAMES                                                                       \
  "DroskPtstringRepresent", "DroskPtstringAppend", "DroskPtstringInsert", "DroskPtstringErase",       \
      "DroskPtstringSubstr", "DroskPtstringFind", "DroskCountFamilyHold", "DroskCountFamilyRelease",  \
      "DroskCountFamilyClassName", "DroskSimplifyTypeName", "DroskReadableTypeName", "KorvelIMAuLayout"

extern "C" {

// ---- shared strings ----
//
// The result string's representation is written to `out` as its count and
// length (little-endian 32-bit words), the characters and the zero byte;
// the result is the representation's size class in bytes (0 for the shared
// empty representation).

// A string made from `length` bytes of `text`.
std::uint32_t IMA_CDECL DroskPtstringRepresent(const char *text, std::uint32_t length, std::uint8_t *out);
// A copy of the first text with the second appended to the copy.
std::uint32_t IMA_CDECL DroskPtstringAppend(const char *text, std::uint32_t length, const char *tail,
                                            std::uint32_t tailLength, std::uint8_t *out);
// The target with the inserted text inserted before `position`.
std::uint32_t IMA_CDECL DroskPtstringInsert(const char *inserted, std::uint32_t insertedLength, const char *target,
                                            std::uint32_t targetLength, std::uint32_t position, std::uint8_t *out);
std::uint32_t IMA_CDECL DroskPtstringErase(const char *text, std::uint32_t length, std::uint32_t position,
                                           std::uint32_t count, std::uint8_t *out);
std::uint32_t IMA_CDECL DroskPtstringSubstr(const char *text, std::uint32_t length, std::uint32_t position,
                                            std::uint32_t count, std::uint8_t *out);
// The position of the pattern at or after `start`, or 0xFFFFFFFF.
std::uint32_t IMA_CDECL DroskPtstringFind(const char *text, std::uint32_t length, const char *pattern,
                                          std::uint32_t patternLength, std::uint32_t start);

// ---- reference counts ----

// Makes one object of a count family (0 count after the virtual table
// pointer, 1 after a further word, 2 after an embedded error, 3 virtual base,
// 4 polymorphic count) held by `holders` (at least 1) smart pointers;
// *object receives its address. Returns a handle for DroskCountFamilyRelease
// and DroskCountFamilyClassName, or null for an unknown family or no holders.
void *IMA_CDECL DroskCountFamilyHold(std::uint32_t family, std::uint32_t holders, void **object);
// Releases the holders (the last release deletes the object).
void IMA_CDECL DroskCountFamilyRelease(void *handle);
// The readable class name of a probe object's dynamic type, from the
// runtime's own type descriptor.
const char *IMA_CDECL DroskCountFamilyClassName(void *handle);

// ---- readable type names ----

// The simplified form of a type name as it stands (no demangling), written
// into `buffer` of `size` bytes (at least 1), cut to fit; returns `buffer`.
char *IMA_CDECL DroskSimplifyTypeName(const char *raw, char *buffer, std::uint32_t size);
// The cached readable class name of a raw (mangled or readable) type name.
const char *IMA_CDECL DroskReadableTypeName(const char *raw);

}  // extern "C"
