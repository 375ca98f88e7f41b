// Records of scene balance cross into the emulated DLL as bytes, so their
// 32-bit layouts are fixed; these checks hold them in the cross build,
// where addresses are 32-bit words (the host build has wider pointers).
#pragma once

#include <cstddef>

#if defined(__i386__)
#define SBA_GUEST_LAYOUT(type, size) static_assert(sizeof(type) == (size), #type " layout")
#define SBA_GUEST_OFFSET(type, member, offset) \
  static_assert(offsetof(type, member) == (offset), #type "::" #member " offset")
#else
#define SBA_GUEST_LAYOUT(type, size) static_assert(true, "")
#define SBA_GUEST_OFFSET(type, member, offset) static_assert(true, "")
#endif
