// Entries of the graph's base layer: readable type names.
#include "KorvelIMAuEntries.h"
#include "readableTypeName.h"
#include "simplifyTypeName.h"

extern "C" {

char *IMA_CDECL DroskSimplifyTypeName(const char *raw, char *buffer, std::uint32_t size) {
  return simplifyTypeName(raw, buffer, size);
}

const char *IMA_CDECL DroskReadableTypeName(const char *raw) { return readableTypeName(raw); }

}  // extern "C"
