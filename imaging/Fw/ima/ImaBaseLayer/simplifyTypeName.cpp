#include "simplifyTypeName.h"

#include <cstring>
#include <string>

namespace simplify_type_name {

void removeAll(std::string &text, const char *word) {
  const std::size_t length = std::strlen(word);
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at)) text.erase(at, length);
}

bool isNamePart(char c) {
  return c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Removes the qualifier `name` ("__debug::") wherever it starts a name
// part, so that "x__debug::" is left alone.
void removeQualifier(std::string &text, const char *name) {
  const std::size_t length = std::strlen(name);
  for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at)) {
    if (at > 0 && isNamePart(text[at - 1]))
      at += length;
    else
      text.erase(at, length);
  }
}

// From just after "allocator", the end of its template argument list: just
// after the ">" that brings the bracket count back to 0, or the end.
std::size_t argumentListEnd(const std::string &text, std::size_t from) {
  int depth = 0;
  for (std::size_t i = from; i < text.size(); ++i) {
    if (text[i] == '<') ++depth;
    if (text[i] == '>' && --depth == 0) return i + 1;
  }
  return text.size();
}

}  // namespace simplify_type_name

std::string simplifiedTypeName(const char *raw) {
  using namespace simplify_type_name;
  std::string text(raw);
  for (const char *word : {"class ", "struct ", "enum ", "__cdecl", "std::"}) removeAll(text, word);
  // The standard library's inline namespaces (the string and list ABI, the
  // checked containers of its debug mode and the plain ones they wrap, the
  // versioned namespace, another library's ABI namespace) name no class of
  // their own: a type reads the same whichever library build made it.
  for (const char *name : {"__cxx11::", "__debug::", "__cxx1998::", "__8::", "__1::"}) removeQualifier(text, name);

  static const char kAllocator[] = "allocator";
  for (std::size_t at = text.find(kAllocator); at != std::string::npos; at = text.find(kAllocator, at)) {
    const std::size_t end = argumentListEnd(text, at + sizeof kAllocator - 1);
    text.replace(at, end - at, "A");
  }

  for (std::size_t at = text.find(">>"); at != std::string::npos; at = text.find(">>", at + 2)) text.insert(at + 1, " ");
  return text;
}

char *simplifyTypeName(const char *raw, char *buffer, std::size_t size) {
  const std::string text = simplifiedTypeName(raw);
  const std::size_t n = text.size() < size ? text.size() : size - 1;
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return buffer;
}
