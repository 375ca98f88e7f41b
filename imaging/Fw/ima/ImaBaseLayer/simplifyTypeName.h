// Simplifies a type name into a readable class name: drops "class ",
// "struct ", "enum ", "__cdecl", "std::" and the standard library's inline
// namespaces ("__cxx11::", "__debug::", ...), turns every allocator argument
// list into the letter A and separates adjacent closing brackets with a
// blank (so the result can be longer than the name: "a<b<c>>>" gives
// "a<b<c> > >").
#pragma once

#include <cstddef>
#include <string>

std::string simplifiedTypeName(const char *raw);
// The same into `buffer` of `size` bytes (at least 1), cut to fit and always
// zero-terminated; returns `buffer`.
char *simplifyTypeName(const char *raw, char *buffer, std::size_t size);
