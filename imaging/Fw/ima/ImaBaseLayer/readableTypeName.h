// The readable class name of a raw runtime type name, simplified once and
// cached for the life of the process.
//
// GCC's raw names are mangled ("17ImaTransformGroup"): they are demangled
// first, so a plain class comes out as its bare name on every target. A name
// that does not demangle (an already readable one) is simplified as it is.
#pragma once

// The text stays valid for the life of the process. Raises ImaError 3 when
// the cache loses the entry it has just stored.
const char *readableTypeName(const char *raw);
